#include "GameProcess.h"
#include "TestApplication.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <X11/Xlib.h>

namespace vrx::test
{
    pid_t startGame(const std::string& folder)
    {
        const pid_t pid = fork();
        if (pid == 0)
        {
            if (chdir(folder.c_str()) != 0)
                _exit(126);
            execl(VRX_GAME_BINARY, VRX_GAME_BINARY, static_cast<char*>(nullptr));
            _exit(127);
        }
        return pid;
    }

    int waitForExit(pid_t pid, std::chrono::seconds limit)
    {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until)
        {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid)
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }

    int stopGame(pid_t pid, int signal)
    {
        kill(pid, signal);
        const int code = waitForExit(pid, std::chrono::seconds(30));
        if (code == -1)
        {
            kill(pid, SIGKILL);
            waitForExit(pid, std::chrono::seconds(5));
        }
        return code;
    }

    bool waitForLogLine(const std::string& log, const std::string& line, std::chrono::seconds limit)
    {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until)
        {
            if (readFile(log).find(line) != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

    std::string run(const std::string& command)
    {
        std::string out;
        if (FILE* pipe = popen(command.c_str(), "r"))
        {
            char buffer[256];
            while (fgets(buffer, sizeof(buffer), pipe))
                out += buffer;
            pclose(pipe);
        }
        return out;
    }

    void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

    std::string gameWindow()
    {
        const std::string window = run("xdotool search --classname 'Sorvane_Sorvane/TessalyBloom' | head -1");
        return window.substr(0, window.find('\n'));
    }

    void skipLogos(const std::string& log, const std::string& window)
    {
        for (const char* logo : {"Logo.png", "Logo/Logo2.png", "Logo/Logo3.png"})
        {
            const std::string line = std::string("Texture '") + logo + "'";
            for (int i = 0; i < 100 && readFile(log).find(line) == std::string::npos; ++i)
                pause(100);
            EXPECT_NE(std::string::npos, readFile(log).find(line)) << logo;
            pause(300);
            run("xdotool key --window " + window + " space");
        }
    }

    void sendCloseRequest(unsigned long window)
    {
        Display* display = XOpenDisplay(nullptr);
        ASSERT_NE(nullptr, display);
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        XSendEvent(display, window, False, NoEventMask, &event);
        XCloseDisplay(display);
    }
}
