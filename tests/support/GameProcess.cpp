/*
 * Runs the game program as a child process and drives it from outside, the way a player would.
 * startGame forks and execs it, as another user from GameCopy's copy when asked, and waitForExit
 * and stopGame reap it. The log helpers reread the whole log file on a timer, and the window
 * helpers find the window with xdotool, send X events and compare screen grabs taken through Xlib.
 * startPastTheLogos shows the order the game needs: the main loop line in the log, then the
 * window, then one key per logo, then the player's name.
 */
#include "GameProcess.h"
#include "AnotherUser.h"
#include "GameCopy.h"
#include "TestApplication.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <iterator>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace vrx::test
{
    // Only the parent returns from here; the child either becomes the game or ends with its own
    // code. 125 means the other user or its home could not be had, 126 the folder or the errors
    // file, 124 that beforeRun refused, and 127 that exec failed. A failed fork gives -1.
    pid_t startGame(const std::string& folder, const std::string& errors, bool unprivileged,
                    const std::function<std::string()>& beforeRun)
    {
        std::string where = folder;
        std::string program = VRX_GAME_BINARY;
        if (unprivileged)
        {
            // The other user may not reach the build folder: wherever the checkout lies, the game
            // then starts from a copy that user can reach.
            const GameCopy& copy = GameCopy::forAnotherUser();
            // EXPECT rather than ASSERT, so the fork still happens and the test goes on to see how
            // the game fails.
            EXPECT_EQ("", copy.fault()) << "the game can't be had for another user";
            program = copy.program();
            // Only the build folder is swapped for the copy's folder; any other folder is used as
            // given, so it must already be reachable by that user.
            if (folder == VRX_TEST_BINARY_DIR)
                where = copy.folder();
        }
        const pid_t pid = fork();
        if (pid == 0)
        {
            if (unprivileged)
            {
                // HOME is set before the user changes, so the game's home is this process's
                // XDG_DATA_HOME. A missing variable also ends the child with 125.
                const char* data = std::getenv("XDG_DATA_HOME");
                if (!data || setenv("HOME", data, 1) != 0 || !becomeAnotherUser())
                    _exit(125);
            }
            if (chdir(where.c_str()) != 0)
                _exit(126);
            // Standard error is redirected before beforeRun runs, so that a refusal printed below
            // lands in the errors file.
            if (!errors.empty())
            {
                const int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                if (fd < 0 || dup2(fd, 2) < 0)
                    _exit(126);
                close(fd);
            }
            if (beforeRun)
            {
                const std::string refused = beforeRun();
                if (!refused.empty())
                {
                    std::fprintf(stderr, "%s\n", refused.c_str());
                    _exit(124);
                }
            }
            // No arguments beyond the program's own name; the environment, including DISPLAY and
            // HOME, is inherited.
            execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        return pid;
    }

    int waitForExit(pid_t pid, std::chrono::seconds limit, struct rusage* usage)
    {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until)
        {
            int status = 0;
            // WNOHANG with a 50 ms sleep turns the blocking wait into one bounded by the limit. A
            // game ended by SIGTERM (15) gives 128 + 15 = 143. If wait4 fails, polling simply goes
            // on until the limit.
            if (wait4(pid, &status, WNOHANG, usage) == pid)
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }

    int stopGame(pid_t pid, int signal, struct rusage* usage)
    {
        // The code returned is the first wait's. After SIGKILL the second wait only reaps the
        // child, so the result stays -1.
        kill(pid, signal);
        const int code = waitForExit(pid, std::chrono::seconds(30), usage);
        if (code == -1)
        {
            kill(pid, SIGKILL);
            waitForExit(pid, std::chrono::seconds(5), usage);
        }
        return code;
    }

    namespace
    {
        // Reads the log every tenth of a second until its text holds what is waited for, at most
        // the limit.
        bool untilTheLogHolds(const std::string& log, const std::function<bool(const std::string&)>& holds,
                              std::chrono::seconds limit)
        {
            const auto until = std::chrono::steady_clock::now() + limit;
            // The log is checked at least once even with a zero limit, and it is read whole on
            // each pass.
            while (true)
            {
                if (holds(readFile(log)))
                    return true;
                if (std::chrono::steady_clock::now() >= until)
                    return false;
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        }
    }

    bool waitForLogLine(const std::string& log, const std::string& line, std::chrono::seconds limit)
    {
        return untilTheLogHolds(log, [&line](const std::string& text) { return text.find(line) != std::string::npos; },
                                limit);
    }

    bool waitForProfileSave(const std::string& log, const std::string& path, std::chrono::seconds limit)
    {
        // These are the three ways the game ends a save. The trailing newline in the third ties
        // path to the end of a line, so a longer path that begins with it does not match.
        const std::string lines[] = {"The profile file " + path + " and its backup are saved",
                                     "The profile file " + path + " is saved, and its backup is not",
                                     " is saved in place of " + path + "\n"};
        return untilTheLogHolds(
            log,
            [&lines](const std::string& text) {
                return std::any_of(std::begin(lines), std::end(lines),
                                   [&text](const std::string& line) { return text.find(line) != std::string::npos; });
            },
            limit);
    }

    std::string run(const std::string& command)
    {
        std::string out;
        // A failed popen gives an empty string. fgets appends 256-byte pieces, so long lines still
        // arrive whole.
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
        // head -1 keeps the first match, and the substr drops its newline; with no match, find
        // gives npos and the result is empty.
        const std::string window = run("xdotool search --classname 'Sorvane_Sorvane/TessalyBloom' | head -1");
        return window.substr(0, window.find('\n'));
    }

    std::string waitForGameWindow(std::chrono::seconds limit)
    {
        const auto until = std::chrono::steady_clock::now() + limit;
        std::string window = gameWindow();
        while (window.empty() && std::chrono::steady_clock::now() < until)
        {
            pause(100);
            window = gameWindow();
        }
        return window;
    }

    void skipLogos(const std::string& log, const std::string& window)
    {
        for (const char* logo : {"Logo.png", "Logo/Logo2.png", "Logo/Logo3.png"})
        {
            const std::string line = std::string("Texture '") + logo + "'";
            // Each logo is waited for at most 100 × 100 ms, about 10 s. The key is sent even when
            // the line never came, after the EXPECT has reported it.
            for (int i = 0; i < 100 && readFile(log).find(line) == std::string::npos; ++i)
                pause(100);
            EXPECT_NE(std::string::npos, readFile(log).find(line)) << logo;
            // The screen takes keys from its start: a key read after the picture's load goes on
            // to the next logo.
            run("xdotool key --window " + window + " space");
        }
    }

    pid_t startPastTheLogos(const std::string& log, const char* new_player, bool unprivileged)
    {
        const pid_t game = startGame(VRX_TEST_BINARY_DIR, std::string(), unprivileged);
        // Early returns still hand back the pid, so the caller can stop a game that started but
        // stalled.
        if (!waitForLogLine(log, "-*- Initialize main loop -*-", std::chrono::seconds(60)))
            return game;
        const std::string id = gameWindow();
        if (id.empty())
            return game;
        skipLogos(log, id);
        if (new_player)
        {
            // The name dialog takes keys from the frame after its picture has loaded; keys typed
            // before would go to the logos' screen.
            EXPECT_TRUE(waitForLogLine(log, "Texture 'UI/Dialogs/field.png'", std::chrono::seconds(60)))
                << "the name dialog shows";
            run("xdotool type --delay 60 --window " + id + " " + new_player);
            run("xdotool key --window " + id + " Return");
        }
        return game;
    }

    void sendCloseRequest(unsigned long window)
    {
        Display* display = XOpenDisplay(nullptr);
        // ASSERT_NE returns from this void function without sending anything when no display
        // opens.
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

    sGeometry windowGeometry(const std::string& window)
    {
        sGeometry geometry;
        const std::string text = run("xdotool getwindowgeometry " + window + " 2>/dev/null");
        // The pattern skips the window id and everything up to the "G" of "Geometry". A missing
        // field makes the count short of 4 and yields all zeros, which later callers read as "no
        // window".
        if (std::sscanf(text.c_str(), "Window %*s Position: %d,%d%*[^G]Geometry: %dx%d", &geometry.x, &geometry.y,
                        &geometry.width, &geometry.height) != 4)
            return sGeometry();
        return geometry;
    }

    std::vector<unsigned long> screenPixels(int x, int y, int width, int height)
    {
        std::vector<unsigned long> pixels;
        Display* display = XOpenDisplay(nullptr);
        if (!display)
            return pixels;
        if (XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, static_cast<unsigned>(width),
                                      static_cast<unsigned>(height), AllPlanes, ZPixmap))
        {
            pixels.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
            for (int row = 0; row < height; ++row)
                for (int column = 0; column < width; ++column)
                    pixels.push_back(XGetPixel(image, column, row) & 0xFFFFFFul);
            XDestroyImage(image);
        }
        XCloseDisplay(display);
        return pixels;
    }

    double changedShare(const std::vector<unsigned long>& before, const std::vector<unsigned long>& after)
    {
        // An empty or mismatched pair counts as unchanged, so a failed grab never looks like a
        // change.
        if (before.empty() || before.size() != after.size())
            return 0.0;
        size_t changed = 0;
        for (size_t i = 0; i < before.size(); ++i)
            changed += before[i] != after[i] ? 1 : 0;
        return static_cast<double>(changed) / static_cast<double>(before.size());
    }

    void clickAt(const std::string& window, const char* place)
    {
        run("xdotool mousemove --window " + window + " " + place + " 2>/dev/null");
        pause(500);
        run("xdotool click --window " + window + " 1 2>/dev/null");
    }

    bool untilShown(const std::function<bool()>& shown, std::chrono::seconds limit)
    {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (!shown() && std::chrono::steady_clock::now() < until)
            pause(200);
        return shown();
    }

    bool untilTheWindowChanges(const std::string& window, double share, const std::function<void()>& act,
                               std::chrono::seconds limit)
    {
        const sGeometry at = windowGeometry(window);
        // A width of zero means the geometry could not be read; act is then not run at all.
        if (at.width <= 0)
            return false;
        const std::vector<unsigned long> before = screenPixels(at.x, at.y, at.width, at.height);
        act();
        return untilShown([&] { return changedShare(before, screenPixels(at.x, at.y, at.width, at.height)) > share; },
                          limit);
    }

    bool waitUntilStill(const std::string& window, std::chrono::seconds limit)
    {
        const sGeometry at = windowGeometry(window);
        return untilShown(
            [&] {
                // A fresh before/after pair is taken on each try, 300 ms apart. Under 5 % changed
                // counts as still, so a small animation does not block it.
                const std::vector<unsigned long> before = screenPixels(at.x, at.y, at.width, at.height);
                pause(300);
                return changedShare(before, screenPixels(at.x, at.y, at.width, at.height)) < 0.05;
            },
            limit);
    }

    bool clickUntilTheWindowChanges(const std::string& window, const char* place)
    {
        // Up to 10 rounds, each waiting up to 30 s for stillness and then 5 s for a change of more
        // than 30 %.
        for (int tries = 0; tries < 10; ++tries)
        {
            waitUntilStill(window);
            if (untilTheWindowChanges(window, 0.3, [&] { clickAt(window, place); }, std::chrono::seconds(5)))
                return true;
        }
        return false;
    }

    int yesUntilTheEnd(pid_t game, const std::string& window)
    {
        for (int tries = 0; tries < 10; ++tries)
        {
            // "400 480" is the Yes button's place in window coordinates. The game gets up to 10
            // clicks with 3 s after each before it is killed.
            clickAt(window, "400 480");
            const int code = waitForExit(game, std::chrono::seconds(3));
            if (code != -1)
                return code;
        }
        stopGame(game, SIGKILL);
        return -1;
    }
}
