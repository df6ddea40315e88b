/*
 * Forks a child that runs prepare, then body if prepare answered empty, and writes the answer into
 * a pipe. The parent reads the pipe to its end, waits for the child, and adds a note unless the
 * child exited with status 0.
 */
#include "ChildAnswer.h"

#include <cerrno>
#include <cstring>

#include <sys/wait.h>
#include <unistd.h>

namespace vrx::test
{
    std::string answerFromChild(const std::function<std::string()>& prepare, const std::function<std::string()>& body)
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
            std::string said;
            try
            {
                said = prepare();
                if (said.empty())
                    said = body();
            }
            catch (...)
            {
                said = "the child threw";
            }
            size_t done = 0;
            while (done < said.size())
            {
                const ssize_t written = ::write(answer[1], said.data() + done, said.size() - done);
                // A failed write ends the child with status 1, which the parent reports after
                // whatever part arrived.
                if (written <= 0)
                    _exit(1);
                done += static_cast<size_t>(written);
            }
            // _exit skips the exit handlers and buffered output the child inherited from the
            // test's process.
            _exit(0);
        }
        // Closing the write end here lets read return 0 once the child is done; without it the
        // loop would never end.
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
}
