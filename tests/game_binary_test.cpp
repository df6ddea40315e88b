// The game program itself on a private display: it starts, opens its window with the game's
// class, a second start while it runs exits at once, and the signals of a logout, kill or Ctrl+C
// end it through its shutdown, which saves the settings. A new player, driven by xdotool alone,
// skips the logos, types a name, meets the main menu and starts level 1 from it; once the player has
// played, Start opens the map, whose Back leads to the menu again, and the menu's Exit and Yes end
// the program.
#include "TestApplication.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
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

    TEST(GameBinary, ANewPlayerSkipsTheLogosNamesHimselfAndStartsFromTheMenu)
    {
        setenv("ALSOFT_DRIVERS", "null", 1);
        test::XvfbDisplay display;
        ASSERT_TRUE(display.isRunning());
        test::TemporaryUserFolder folder;
        const std::string shared = folder.path() + "/Sorvane/TessalyBloom/";
        const std::string log = shared + "vrx.log";
        auto xdotool = [](const std::string& window, const std::string& arguments) {
            return run("xdotool " + arguments.substr(0, arguments.find(' ')) + " --window " + window +
                       arguments.substr(arguments.find(' ')) + " 2>&1");
        };
        auto pause = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
        // One key while each logo is up: the log tells when each one's picture has loaded.
        auto skipLogos = [&](const std::string& window, size_t from) {
            for (const char* logo : {"Logo.png", "Logo/Logo2.png", "Logo/Logo3.png"})
            {
                const std::string line = std::string("Texture '") + logo + "'";
                for (int i = 0; i < 100 && test::readFile(log).find(line, from) == std::string::npos; ++i)
                    pause(100);
                EXPECT_NE(std::string::npos, test::readFile(log).find(line, from)) << logo;
                pause(300);
                xdotool(window, "key space");
            }
        };
        auto endWithExit = [&](pid_t game, const std::string& window) {
            // The menu's Exit, then Yes on the question.
            xdotool(window, "mousemove 512 620");
            pause(500);
            xdotool(window, "click 1");
            pause(1500);
            xdotool(window, "mousemove 400 480");
            pause(500);
            xdotool(window, "click 1");
            int code = waitForExit(game, std::chrono::seconds(20));
            if (code == -1)
            {
                kill(game, SIGKILL);
                waitForExit(game, std::chrono::seconds(5));
            }
            return code;
        };

        // First run: three keys, one a logo, then the name and Enter.
        pid_t game = startGame();
        ASSERT_TRUE(waitForLogLine(log, "-*- Initialize main loop -*-", std::chrono::seconds(60))) << test::readFile(log);
        std::string window = run("xdotool search --classname 'Sorvane_Sorvane/TessalyBloom'");
        window = window.substr(0, window.find('\n'));
        ASSERT_FALSE(window.empty());
        skipLogos(window, 0);
        pause(1500);
        xdotool(window, "type --delay 60 Ada");
        pause(500);
        xdotool(window, "key Return");
        pause(2500);
        EXPECT_NE(std::string::npos, test::readFile(shared + "Profiles/profiles.xml").find("CurrentUser=\"Ada\""))
            << "the typed name made the player";
        // Start: level 1's loading screen, where Escape asks to quit too.
        xdotool(window, "mousemove 512 310");
        pause(500);
        xdotool(window, "click 1");
        EXPECT_TRUE(waitForLogLine(log, "Texture 'Levels/", std::chrono::seconds(20))) << "level 1 loads";
        pause(1000);
        kill(game, SIGTERM);
        EXPECT_EQ(0, waitForExit(game, std::chrono::seconds(20)));
        const std::string profile = test::readFile(shared + "Profiles/00000001.xml");
        EXPECT_NE(std::string::npos, profile.find("Name=\"OpenedLevel\" Val=\"1\"")) << profile;
        EXPECT_NE(std::string::npos, profile.find("Name=\"CurrentLevel\" Val=\"1\"")) << profile;

        // Second run: the player is known and has started three levels. The menu comes after the
        // logos; Start opens the map, its Back brings the menu again, and Exit and Yes end it.
        const std::string first_log = test::readFile(log);
        EXPECT_EQ(std::string::npos, first_log.find("Error")) << first_log;
        EXPECT_EQ(std::string::npos, first_log.find("Can't")) << first_log;
        std::remove(log.c_str());
        {
            const std::string path = shared + "Profiles/00000001.xml";
            std::string text = test::readFile(path);
            const size_t props = text.find("<Props>");
            ASSERT_NE(std::string::npos, props) << text;
            text.insert(props + 7, "<prop Name=\"Counter\" Val=\"3\" Type=\"Int\" />");
            std::ofstream(path, std::ios::trunc) << text;
        }
        game = startGame();
        ASSERT_TRUE(waitForLogLine(log, "-*- Initialize main loop -*-", std::chrono::seconds(60)));
        window = run("xdotool search --classname 'Sorvane_Sorvane/TessalyBloom'");
        window = window.substr(0, window.find('\n'));
        skipLogos(window, 0);
        pause(2000);
        xdotool(window, "mousemove 512 310");
        pause(500);
        xdotool(window, "click 1");
        EXPECT_TRUE(waitForLogLine(log, "Texture 'UI/Map/Town.png'", std::chrono::seconds(20))) << "Start opens the map";
        pause(1500);
        // Back, at the map's lower left.
        xdotool(window, "mousemove 130 715");
        pause(500);
        xdotool(window, "click 1");
        pause(2000);
        EXPECT_EQ(std::string::npos, test::readFile(log).find("Texture 'Levels/")) << "no level starts";
        EXPECT_EQ(0, endWithExit(game, window)) << "the menu is back: its Exit and Yes end the program";
        const std::string text = test::readFile(log);
        EXPECT_TRUE(test::containsInOrder(text, {"-*- Shutdown main loop -*-", "-*- Shutdown engine -*-"})) << text;
        EXPECT_EQ(std::string::npos, text.find("Error")) << text;
        EXPECT_EQ(std::string::npos, text.find("Can't")) << text;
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
