#include "GameCopy.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace fs = std::filesystem;

namespace vrx::test
{
    namespace
    {
        // A folder every user may enter and list, made when it is not there; why not, empty when it is.
        std::string enterableFolder(const fs::path& path)
        {
            std::error_code error;
            fs::create_directory(path, error);
            if (!error)
                fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                          fs::perms::others_read | fs::perms::others_exec,
                                error);
            return error ? "no folder " + path.string() + " that every user may enter: " + error.message() : std::string();
        }
    }

    const GameCopy& GameCopy::forAnotherUser()
    {
        static const GameCopy copy;
        return copy;
    }

    GameCopy::GameCopy() : m_maker(getpid())
    {
        char pattern[] = "/tmp/vrx-game-XXXXXX";
        if (!mkdtemp(pattern))
        {
            m_fault = std::string("no folder for the game below /tmp: ") + std::strerror(errno);
            return;
        }
        m_folder = pattern;
        m_program = m_folder + "/" + fs::path(VRX_GAME_BINARY).filename().string();
        m_fault = enterableFolder(m_folder);
        if (m_fault.empty())
            m_fault = place(VRX_GAME_BINARY, m_program, true);
        // The game looks for its data in the folder it starts in.
        const fs::path data = VRX_TEST_DATA_DIR;
        const fs::path into = fs::path(m_folder) / "Data";
        if (m_fault.empty())
            m_fault = enterableFolder(into);
        std::error_code error;
        for (auto entry = fs::recursive_directory_iterator(data, error);
             m_fault.empty() && !error && entry != fs::recursive_directory_iterator(); entry.increment(error))
        {
            const fs::path to = into / fs::relative(entry->path(), data);
            m_fault = entry->is_directory() ? enterableFolder(to) : place(entry->path().string(), to.string(), false);
        }
        if (m_fault.empty() && error)
            m_fault = "the game's data in " + data.string() + " can't be listed: " + error.message();
    }

    GameCopy::~GameCopy()
    {
        if (getpid() != m_maker || m_folder.empty())
            return;
        std::error_code error;
        fs::remove_all(m_folder, error);
    }

    std::string GameCopy::place(const std::string& from, const std::string& to, bool program)
    {
        const fs::perms others = program ? fs::perms::others_read | fs::perms::others_exec : fs::perms::others_read;
        std::error_code error;
        // A link is the build's very file, its mode too: it serves only where every user may read it
        // already, and spares copying the large program for each test process.
        const fs::perms mode = fs::status(from, error).permissions();
        if (!error && (mode & others) == others)
        {
            fs::create_hard_link(from, to, error);
            if (!error)
                return std::string();
        }
        error.clear();
        fs::copy_file(from, to, error);
        if (!error)
            fs::permissions(to, others, fs::perm_options::add, error);
        return error ? "no copy of " + from + " at " + to + ": " + error.message() : std::string();
    }
}
