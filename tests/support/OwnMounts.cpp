#include "OwnMounts.h"

#include <cerrno>
#include <cstring>

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vrx::test
{
    std::string mountFault(const std::string& what) { return "skip: " + what + ": " + std::strerror(errno); }

    std::string inOwnMounts(const std::function<std::string()>& body)
    {
        int answer[2];
        if (pipe(answer) != 0)
            return std::string("no pipe for the child's answer: ") + std::strerror(errno);
        const pid_t child = fork();
        if (child == -1)
            return std::string("no child: ") + std::strerror(errno);
        if (child == 0)
        {
            close(answer[0]);
            std::string fault;
            if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            {
                fault = mountFault("no mount namespace of its own here");
            }
            else
            {
                try
                {
                    fault = body();
                }
                catch (...)
                {
                    fault = "the child threw";
                }
            }
            const ssize_t written = ::write(answer[1], fault.data(), fault.size());
            _exit(written == static_cast<ssize_t>(fault.size()) ? 0 : 1);
        }
        close(answer[1]);
        std::string fault;
        char buffer[512];
        for (ssize_t got; (got = ::read(answer[0], buffer, sizeof(buffer))) > 0;)
            fault.append(buffer, static_cast<size_t>(got));
        close(answer[0]);
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            fault += "; the child did not end by answering";
        return fault;
    }
}
