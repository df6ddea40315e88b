/*
 * Lets a test run code as the unprivileged user 65534 when the process is root. asAnotherUser
 * checks for root with whyNoOtherUser, then gives answerFromChild a preparation that calls
 * becomeAnotherUser in the forked child, so the drop never reaches the test's own process.
 * withFolderMode builds on this for permission tests: as root it first gives each listed path to
 * that user, sets the folder's mode, runs body in the child and sets 0700 back; unprivileged, it
 * runs body right here.
 */
#include "AnotherUser.h"
#include "ChildAnswer.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vrx::test
{
    std::string whyNoOtherUser()
    {
        return geteuid() == 0 ? std::string() : "the tests run unprivileged, and may not become another user";
    }

    bool becomeAnotherUser()
    {
        // Groups go before the user, because once setuid leaves root, setgroups and setgid would
        // be refused.
        if (setgroups(0, nullptr) != 0 || setgid(kAnotherGroup) != 0 || setuid(kAnotherUser) != 0)
            return false;
        // Checks the real and effective ids, and that setuid(0) now fails, so the drop can't be
        // undone.
        return getuid() == kAnotherUser && geteuid() == kAnotherUser && getegid() == kAnotherGroup && setuid(0) != 0;
    }

    std::string asAnotherUser(const std::function<std::string()>& body)
    {
        const std::string why = whyNoOtherUser();
        if (!why.empty())
            return "skip: " + why;
        const auto drop = []() {
            if (becomeAnotherUser())
                return std::string();
            return "the child can't become the user " + std::to_string(kAnotherUser) + ": " + std::strerror(errno);
        };
        return answerFromChild(drop, body);
    }

    bool giveToAnotherUser(const std::string& path)
    {
        bool given = lchown(path.c_str(), kAnotherUser, kAnotherGroup) == 0;
        std::error_code error;
        // symlink_status keeps a link to a folder from being walked as a folder.
        if (!std::filesystem::is_directory(std::filesystem::symlink_status(path, error)))
            return given;
        // A refused entry doesn't stop the walk: given turns false and later entries are still
        // handed over, while an iteration error ends the loop and fails the result.
        for (auto entry = std::filesystem::recursive_directory_iterator(path, error);
             !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error))
            given = lchown(entry->path().c_str(), kAnotherUser, kAnotherGroup) == 0 && given;
        return given && !error;
    }

    std::string withFolderMode(const std::vector<std::string>& given, const std::string& folder, mode_t mode,
                               const std::function<std::string()>& body)
    {
        const bool root = geteuid() == 0;
        for (const std::string& path : given)
        {
            if (root && !giveToAnotherUser(path))
                return "the folders can't be given to another user";
        }
        if (chmod(folder.c_str(), mode) != 0)
            return "the folder's mode can't be set";
        const std::string answer = root ? asAnotherUser(body) : body();
        chmod(folder.c_str(), 0700);
        return answer;
    }
}
