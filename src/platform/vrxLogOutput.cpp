/*
 * Sends each logged line, stamped with the local time, to the log file opened at construction, or
 * to standard error when there is none. The constructor opens the file without following a link
 * and without blocking on a pipe, then checks that it is a regular file the player may write.
 * Otherwise the path is cleared and every line goes to standard error. messageLogged holds a
 * mutex, so two threads' lines never share one write.
 */
#include "vrxLogOutput.h"
#include "vrxUserFiles.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vrx
{
    namespace
    {
        // Every byte of text to fd, taking up a write a signal interrupts; the error that stopped it,
        // or 0.
        int writeAll(int fd, const String& text)
        {
            // A short write leaves done before the end, so the loop writes the remainder from
            // there.
            for (size_t done = 0; done < text.size();)
            {
                const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
                if (written < 0 && errno != EINTR)
                    return errno;
                if (written > 0)
                    done += static_cast<size_t>(written);
            }
            return 0;
        }

        void sayOnStandardError(const String& line) { writeAll(STDERR_FILENO, line + "\n"); }

        // "14:03:27: " as the rendering library's own log opens each line.
        String timeStamp()
        {
            const std::time_t now = std::time(nullptr);
            struct tm local;
            char text[16] = "";
            // If localtime_r fails, the stamp stays empty and the line goes out without one.
            if (localtime_r(&now, &local))
                std::strftime(text, sizeof(text), "%H:%M:%S: ", &local);
            return text;
        }
    }

    cLogOutput::cLogOutput(const String& path) : m_path(path)
    {
        if (m_path.empty())
            return;
        // O_NONBLOCK keeps a pipe at the name from holding this open up waiting for a reader.
        m_fd = open(m_path.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        struct stat info;
        String refused;
        if (m_fd < 0)
            refused = "can't be opened (" + String(std::strerror(errno)) + ")";
        else if (fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode))
            refused = "is no longer a file";
        else if (const String what = unwritableFile(info); !what.empty())
            refused = "is now " + what;
        if (refused.empty())
            return;
        if (m_fd >= 0)
            close(m_fd);
        m_fd = -1;
        sayOnStandardError("The log '" + m_path + "' " + refused + ": this session's log goes to standard error");
        // Clearing the path makes path() report that lines go to standard error from the start.
        m_path.clear();
    }

    cLogOutput::~cLogOutput()
    {
        if (m_fd >= 0)
            close(m_fd);
    }

    void cLogOutput::messageLogged(const String& message, Ogre::LogMessageLevel, bool, const String&, bool&)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        const String line = timeStamp() + message + "\n";
        if (m_fd >= 0)
        {
            const int error = writeAll(m_fd, line);
            if (error == 0)
                return;
            // What the file holds so far stays; the rest of the session is not lost with it.
            close(m_fd);
            // With m_fd at -1, this line and every later one fall through to standard error below.
            m_fd = -1;
            sayOnStandardError("The log '" + m_path + "' can't be written (" + std::strerror(error) +
                               "): it stops here, and the rest of this session's log goes to standard error");
        }
        writeAll(STDERR_FILENO, line);
    }
}
