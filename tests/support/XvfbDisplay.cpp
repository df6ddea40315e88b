/*
 * Starts Xvfb as a child process, learns its display number through a pipe and points DISPLAY at
 * it; the destructor stops the child and restores DISPLAY. When the pipe, the fork or the server
 * fails, m_pid stays -1 and the name stays empty.
 */
#include "XvfbDisplay.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#undef Bool
#undef Status

namespace vrx::test
{
    XvfbDisplay::XvfbDisplay(int width, int height)
    {
        // DISPLAY is saved before anything else, so the destructor can restore or unset it even
        // when the start fails.
        if (const char* previous = std::getenv("DISPLAY"))
        {
            m_previous = previous;
            m_had_previous = true;
        }

        int fds[2];
        if (pipe(fds) != 0)
            return;
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        // The child gets the pipe's write end by its descriptor number through -displayfd.
        const std::string fd = std::to_string(fds[1]);
        m_pid = fork();
        if (m_pid == 0)
        {
            // The display goes with the test, even when the test dies.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            close(fds[0]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                   "+extension", "GLX", "-noreset", static_cast<char*>(nullptr));
            // If exec fails, the child exits without running the parent's exit handlers, and the
            // parent reads an empty number.
            _exit(127);
        }
        // The parent closes its write end, so the read below sees end of file if Xvfb dies instead
        // of blocking.
        close(fds[1]);
        if (m_pid < 0)
        {
            close(fds[0]);
            return;
        }

        // Xvfb writes its display number and a line feed once it accepts clients.
        std::string number;
        char c;
        // Reads up to the line feed: "5\n" gives ":5".
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (number.empty())
        {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
            m_pid = -1;
            return;
        }
        m_name = ":" + number;
        setenv("DISPLAY", m_name.c_str(), 1);
    }

    XvfbDisplay::~XvfbDisplay()
    {
        if (m_pid > 0)
        {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_had_previous)
            setenv("DISPLAY", m_previous.c_str(), 1);
        else
            unsetenv("DISPLAY");
    }

    bool XvfbDisplay::addKeys(const std::vector<unsigned long>& symbols) const
    {
        Display* display = XOpenDisplay(m_name.c_str());
        if (!display)
            return false;
        int first = 0, last = 0, per_key = 0;
        XDisplayKeycodes(display, &first, &last);
        KeySym* map = XGetKeyboardMapping(display, static_cast<KeyCode>(first), last - first + 1, &per_key);
        size_t placed = 0;
        // Codes are tried from the top down, only while symbols remain and the map was read.
        for (int code = last; code >= first && placed < symbols.size() && map; --code)
        {
            bool spare = true;
            for (int i = 0; i < per_key; ++i)
                spare = spare && map[(code - first) * per_key + i] == NoSymbol;
            if (!spare)
                continue;
            KeySym both[2];
            // Each symbol is split into lower and upper case, so 'a' becomes a and Shift gives A.
            XConvertCase(symbols[placed], &both[0], &both[1]);
            XChangeKeyboardMapping(display, code, 2, both, 1);
            ++placed;
        }
        if (map)
            XFree(map);
        // XSync waits until the server has applied the changes before the connection closes.
        XSync(display, False);
        XCloseDisplay(display);
        // An empty list counts as success.
        return placed == symbols.size();
    }
}
