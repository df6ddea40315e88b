// The game program itself, run as a player runs it: started from the build folder on the display
// DISPLAY names, driven through xdotool, and watched through its log and its window.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>
#include <sys/resource.h>
#include <sys/types.h>

namespace vrx::test
{
    // Starts the game program from the build folder, or from another folder that holds its "Data";
    // its process id. What the game writes to standard error goes to the file errors, when given.
    // unprivileged: the game runs as the user AnotherUser.h names, with XDG_DATA_HOME as it is here
    // and its home there too; it exits at once with 125 when that user can't be had. The program,
    // and for the build folder its "Data" too, come from GameCopy.h's copy that user can reach.
    // beforeRun, when given, readies the game's process just before the program runs (a file size
    // limit, mounts of its own, calls refused), and answers "" or why it could not: the process
    // then exits at once with 124, and the reason goes to errors.
    pid_t startGame(const std::string& folder = VRX_TEST_BINARY_DIR, const std::string& errors = std::string(),
                    bool unprivileged = false, const std::function<std::string()>& beforeRun = nullptr);
    // Waits up to the given time for the child to end: its exit code (128 + the signal when a
    // signal ended it), or -1 when it is still running. usage, when given, gets what the child
    // used once it has ended (its peak memory, ru_maxrss, among it).
    int waitForExit(pid_t pid, std::chrono::seconds limit, struct rusage* usage = nullptr);
    // Sends the signal and waits for the game to end: its exit code, or -1 when it had to be killed.
    // usage as for waitForExit.
    int stopGame(pid_t pid, int signal, struct rusage* usage = nullptr);
    // Whether the file at log holds line within the given time.
    bool waitForLogLine(const std::string& log, const std::string& line, std::chrono::seconds limit);
    // Whether, within the given time, the log tells that a save of the profile file at path (the
    // player list, a player's properties) is done: the file and then its backup are written one
    // after the other, so a test that waits for the file's words alone acts while the backup is
    // still being written. The game logs the save's end once both are, or once one stands for both.
    bool waitForProfileSave(const std::string& log, const std::string& path, std::chrono::seconds limit);
    // What the shell command printed.
    std::string run(const std::string& command);
    void pause(int ms);
    // The game's window, found by its class; empty when there is none.
    std::string gameWindow();
    // Waits up to the given time for the game's window: the window, or empty.
    std::string waitForGameWindow(std::chrono::seconds limit);
    // One key while each logo is up: the log tells when each one's picture has loaded.
    void skipLogos(const std::string& log, const std::string& window);
    // A start that goes past the logos with a key each; a new player's name is typed then.
    pid_t startPastTheLogos(const std::string& log, const char* new_player = nullptr, bool unprivileged = false);
    // The close request a window manager sends when the player closes the window.
    void sendCloseRequest(unsigned long window);
    // Where the window lies on the screen and how large it is, as xdotool tells; all zero when it
    // cannot tell.
    struct sGeometry
    {
        int x = 0, y = 0, width = 0, height = 0;
    };
    sGeometry windowGeometry(const std::string& window);
    // The colours (0xRRGGBB) of the screen's pixels in the rectangle, row by row; empty when the
    // display cannot be read.
    std::vector<unsigned long> screenPixels(int x, int y, int width, int height);
    // The share of pixels that differ between two pictures of one rectangle (none when they can't
    // be told apart).
    double changedShare(const std::vector<unsigned long>& before, const std::vector<unsigned long>& after);
    // Clicks there, in the window's own coordinates, the pointer resting on it a moment first: a
    // press read in the same frame as the motion comes to the game before the motion does.
    void clickAt(const std::string& window, const char* place);
    // Looks again every fifth of a second until what the window shows holds, at most the limit.
    bool untilShown(const std::function<bool()>& shown, std::chrono::seconds limit = std::chrono::seconds(30));
    // Waits until the window's picture differs from the one before by more than the share, at
    // most the limit; the picture before is taken when the call starts, then act runs.
    bool untilTheWindowChanges(const std::string& window, double share, const std::function<void()>& act,
                               std::chrono::seconds limit = std::chrono::seconds(30));
    // Waits until two pictures of the window a moment apart barely differ (a screen has faded in),
    // at most the limit.
    bool waitUntilStill(const std::string& window, std::chrono::seconds limit = std::chrono::seconds(30));
    // Clicks there, once the window stands still, until its picture changes much: a screen that
    // takes clicks only once it has faded in gets another click a few seconds later.
    bool clickUntilTheWindowChanges(const std::string& window, const char* place);
    // Clicks the question's Yes, where the window shows it, until the game ends (the question
    // takes clicks once it has faded in); the game's exit code, or -1 when it had to be killed.
    int yesUntilTheEnd(pid_t game, const std::string& window);
}
