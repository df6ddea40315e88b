#include "AnotherUser.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vrx::test
{
    std::string whyNoOtherUser()
    {
        return geteuid() == 0 ? std::string() : "the tests run unprivileged, and may not become another user";
    }

    bool becomeAnotherUser()
    {
        if (setgroups(0, nullptr) != 0 || setgid(kAnotherGroup) != 0 || setuid(kAnotherUser) != 0)
            return false;
        return getuid() == kAnotherUser && geteuid() == kAnotherUser && getegid() == kAnotherGroup && setuid(0) != 0;
    }

    std::string asAnotherUser(const std::function<std::string()>& body)
    {
        const std::string why = whyNoOtherUser();
        if (!why.empty())
            return "skip: " + why;
        int answer[2];
        if (pipe(answer) != 0)
            return std::string("no pipe for the child's answer: ") + std::strerror(errno);
        const pid_t child = fork();
        if (child == -1)
            return std::string("no child: ") + std::strerror(errno);
        if (child == 0)
        {
            close(answer[0]);
            std::string said;
            if (!becomeAnotherUser())
            {
                said = std::string("the child can't become the user ") + std::to_string(kAnotherUser) + ": " +
                       std::strerror(errno);
            }
            else
            {
                try
                {
                    said = body();
                }
                catch (...)
                {
                    said = "the child threw";
                }
            }
            size_t done = 0;
            while (done < said.size())
            {
                const ssize_t written = ::write(answer[1], said.data() + done, said.size() - done);
                if (written <= 0)
                    _exit(1);
                done += static_cast<size_t>(written);
            }
            _exit(0);
        }
        close(answer[1]);
        std::string said;
        char buffer[4096];
        for (ssize_t got; (got = ::read(answer[0], buffer, sizeof(buffer))) > 0;)
            said.append(buffer, static_cast<size_t>(got));
        close(answer[0]);
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            said += "; the child did not end by answering";
        return said;
    }

    bool giveToAnotherUser(const std::string& path)
    {
        bool given = lchown(path.c_str(), kAnotherUser, kAnotherGroup) == 0;
        std::error_code error;
        if (!std::filesystem::is_directory(std::filesystem::symlink_status(path, error)))
            return given;
        for (auto entry = std::filesystem::recursive_directory_iterator(path, error);
             !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error))
            given = lchown(entry->path().c_str(), kAnotherUser, kAnotherGroup) == 0 && given;
        return given && !error;
    }
}
