// The game program itself on a private display: it starts, opens its window with the game's
// class, a second start while it runs exits at once, and the signals of a logout, kill or Ctrl+C
// end it through its shutdown, which saves the settings.
#include "TestApplication.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <X11/Xlib.h>
#undef Bool
#undef Status

namespace vrx
{
    namespace
    {
        pid_t startGame()
        {
            const pid_t pid = fork();
            if (pid == 0)
            {
                if (chdir(VRX_TEST_BINARY_DIR) != 0)
                    _exit(126);
                execl(VRX_GAME_BINARY, VRX_GAME_BINARY, static_cast<char*>(nullptr));
                _exit(127);
            }
            return pid;
        }

        // Waits up to the given time for the child to end; -1 when it is still running.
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

        bool waitForLogLine(const std::string& log, const std::string& line, std::chrono::seconds limit)
        {
            const auto until = std::chrono::steady_clock::now() + limit;
            while (std::chrono::steady_clock::now() < until)
            {
                if (test::readFile(log).find(line) != std::string::npos)
                    return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            return false;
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
    }

    TEST(GameBinary, StartsAndRefusesASecondInstance)
    {
        test::XvfbDisplay display;
        ASSERT_TRUE(display.isRunning());
        test::TemporaryUserFolder folder;
        const std::string log = folder.path() + "/Sorvane/TessalyBloom/vrx.log";

        const pid_t first = startGame();
        ASSERT_TRUE(waitForLogLine(log, "-*- Initialize main loop -*-", std::chrono::seconds(60)))
            << test::readFile(log);
        const std::string window = run("xdotool search --classname 'Sorvane_Sorvane/TessalyBloom'");
        EXPECT_FALSE(window.empty()) << "the game's window carries its class";
        EXPECT_NE(std::string::npos, run("xdotool getwindowname " + window).find("Tessaly Bloom"));

        const std::string before = test::readFile(log);
        const pid_t second = startGame();
        EXPECT_EQ(0, waitForExit(second, std::chrono::seconds(10))) << "the second start exits at once";
        EXPECT_EQ(-1, waitForExit(first, std::chrono::seconds(0))) << "the first keeps running";
        const std::string after = test::readFile(log);
        EXPECT_EQ(before, after.substr(0, before.size())) << "the second start leaves the first one's log alone";
        EXPECT_EQ(std::string::npos, after.find("engine version", before.size())) << "and starts no engine of its own";

        // The window manager's close request asks first (the question's answers are tested with the
        // delegate); a stop signal then ends the game through its shutdown.
        sendCloseRequest(std::stoul(window));
        EXPECT_EQ(-1, waitForExit(first, std::chrono::seconds(2))) << "the game asks before it ends";
        kill(first, SIGTERM);
        int code = waitForExit(first, std::chrono::seconds(20));
        if (code == -1)
        {
            kill(first, SIGKILL);
            waitForExit(first, std::chrono::seconds(5));
        }
        EXPECT_EQ(0, code);
        EXPECT_TRUE(waitForLogLine(log, "-*- Shutdown engine -*-", std::chrono::seconds(1)));
    }

    TEST(GameBinary, StopSignalsEndTheGameThroughItsShutdown)
    {
        for (int signal : {SIGTERM, SIGINT, SIGHUP})
        {
            SCOPED_TRACE(signal);
            test::XvfbDisplay display;
            ASSERT_TRUE(display.isRunning());
            test::TemporaryUserFolder folder;
            const std::string shared = folder.path() + "/Sorvane/TessalyBloom/";
            const pid_t game = startGame();
            ASSERT_TRUE(waitForLogLine(shared + "vrx.log", "-*- Initialize main loop -*-", std::chrono::seconds(60)))
                << test::readFile(shared + "vrx.log");
            EXPECT_TRUE(test::readFile(shared + "common/settings.xml").empty()) << "nothing saved before the end";
            kill(game, signal);
            int code = waitForExit(game, std::chrono::seconds(20));
            if (code == -1)
            {
                kill(game, SIGKILL);
                waitForExit(game, std::chrono::seconds(5));
            }
            EXPECT_EQ(0, code);
            const std::string log = test::readFile(shared + "vrx.log");
            EXPECT_TRUE(test::containsInOrder(log, {"Signal " + std::to_string(signal) + " received: the game ends",
                                                    "-*- Shutdown main loop -*-", "-*- Shutdown engine -*-"}))
                << log;
            EXPECT_NE(std::string::npos, test::readFile(shared + "common/settings.xml").find("</main>"));
        }
    }
}

namespace vrx
{
    TEST(GameBinary, ALinkPlantedAtTheLockStillLeavesOneCopyRunning)
    {
        test::XvfbDisplay display;
        ASSERT_TRUE(display.isRunning());
        test::TemporaryUserFolder folder;
        const std::string shared = folder.path() + "/Sorvane/TessalyBloom/";
        ASSERT_EQ(0, std::system(("mkdir -p '" + shared + "' && chmod 0700 '" + shared + "' && echo mine > '" + shared +
                                  "notes.txt' && ln -s notes.txt '" + shared + "instance.lock'")
                                     .c_str()));
        const pid_t first = startGame();
        ASSERT_TRUE(waitForLogLine(shared + "vrx.log", "-*- Initialize main loop -*-", std::chrono::seconds(60)))
            << test::readFile(shared + "vrx.log");
        const pid_t second = startGame();
        EXPECT_EQ(0, waitForExit(second, std::chrono::seconds(10))) << "the second start exits at once";
        EXPECT_EQ(-1, waitForExit(first, std::chrono::seconds(0))) << "the first keeps running";
        EXPECT_EQ("mine\n", test::readFile(shared + "notes.txt")) << "the file the link named is left alone";
        kill(first, SIGTERM);
        if (waitForExit(first, std::chrono::seconds(20)) == -1)
        {
            kill(first, SIGKILL);
            waitForExit(first, std::chrono::seconds(5));
        }
    }

    TEST(GameBinary, ASecondStopSignalDuringTheShutdownEndsNothingHalfWay)
    {
        test::XvfbDisplay display;
        ASSERT_TRUE(display.isRunning());
        test::TemporaryUserFolder folder;
        const std::string shared = folder.path() + "/Sorvane/TessalyBloom/";
        const pid_t game = startGame();
        ASSERT_TRUE(waitForLogLine(shared + "vrx.log", "-*- Initialize main loop -*-", std::chrono::seconds(60)))
            << test::readFile(shared + "vrx.log");
        // The second signal once the first one has been taken, while the shutdown runs.
        kill(game, SIGTERM);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (test::readFile(shared + "vrx.log").find("received: the game ends") == std::string::npos &&
               std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        kill(game, SIGTERM);
        int code = waitForExit(game, std::chrono::seconds(20));
        if (code == -1)
        {
            kill(game, SIGKILL);
            waitForExit(game, std::chrono::seconds(5));
        }
        EXPECT_EQ(0, code) << "a whole shutdown, not the second signal's end";
        EXPECT_TRUE(test::containsInOrder(test::readFile(shared + "vrx.log"), {"-*- Shutdown engine -*-"}));
        EXPECT_NE(std::string::npos, test::readFile(shared + "common/settings.xml").find("</main>"));
    }
}
