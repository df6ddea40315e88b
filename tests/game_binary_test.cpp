// The game program itself on a private display: it starts, opens its window with the game's
// class, a second start while it runs exits at once, and the signals of a logout, kill or Ctrl+C
// end it through its shutdown, which saves the settings and keeps a level in play for the next
// start; whatever lies at the save's path, a start reaches level 1. A new player, driven by
// xdotool alone, skips the logos, types a name, meets the main menu and starts level 1 from it;
// once the player has played, Start opens the map, whose Back leads to the menu again, and the
// menu's Exit and Yes end the program. Files that cannot be written (the save, the profile) are
// logged and the game plays on, the old save kept; a start that fails still shuts down. A player
// list that no file gives back sets the players' files aside, and a save whose level file is
// damaged waits, whole, for the file to be mended. A per-user file that can't be read (a list
// behind a link, settings without permissions, another user's list files, these two for a game run
// unprivileged) is left as it stands while a new player plays; one of a gibibyte over the game's
// own is never read, and the start's peak memory shows it. No per-user folder ends a start (one on
// a read-only disk, one whose mode can't be changed), and neither does a file size limit.
#include "AnotherUser.h"
#include "ChildAnswer.h"
#include "FolderSnapshot.h"
#include "GameProcess.h"
#include "OwnMounts.h"
#include "RefusedCalls.h"
#include "TestApplication.h"
#include "vrxXml.h"

#include <OggSoundManager.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <functional>
#include <ostream>
#include <regex>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/types.h>
#include <fstream>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace vrx
{
    using namespace vrx::test;

    namespace
    {
        // What the last log line holding marker says after it, up to the line's end.
        std::string lastAfter(const std::string& log, const std::string& marker)
        {
            const size_t at = log.rfind(marker);
            if (at == std::string::npos)
                return std::string();
            const size_t from = at + marker.size();
            return log.substr(from, log.find('\n', from) - from);
        }

        int secondsOfPlay(const std::string& kept)
        {
            std::smatch match;
            return std::regex_search(kept, match, std::regex("at (\\d+) s of play")) ? std::stoi(match[1]) : -1;
        }

        // The one save in the profiles' folder, or empty.
        std::string saveIn(const std::string& profiles)
        {
            std::string found;
            if (DIR* dir = opendir(profiles.c_str()))
            {
                while (dirent* entry = readdir(dir))
                {
                    const std::string name = entry->d_name;
                    if (name.size() > 5 && name.compare(name.size() - 5, 5, ".save") == 0)
                        found = profiles + name;
                }
                closedir(dir);
            }
            return found;
        }

        const char* kPlayed = "Levels/n1.xml: the level is played";
        const char* kSaved = "Levels/n1.xml: saved ";
        const char* kContinued = "Levels/n1.xml: continued from its save ";

        // Where the map takes the click that starts a level: Yes to its offer to continue the level
        // saved in play, or level 1's button.
        const char* kContinueOnMap = "400 465";
        const char* kLevelOneOnMap = "251 298";

        // Clicks through what comes before play as a player does: the main menu's Start and, for a
        // player who has played, the map's click, until the loading screen shows; then its Continue
        // once it is offered and the skip of the opening comics, until the log tells the level is
        // played.
        bool clickUntilPlayed(const std::string& log, std::chrono::seconds limit, const char* on_map)
        {
            const auto until = std::chrono::steady_clock::now() + limit;
            for (int n = 0; std::chrono::steady_clock::now() < until; ++n)
            {
                const std::string text = test::readFile(log);
                if (text.find(kPlayed) != std::string::npos)
                    return true;
                const bool loading = text.find("Texture 'UI/Preloader/") != std::string::npos;
                const char* before[] = {"512 310", on_map};
                const char* after[] = {"512 610", "140 737"};
                const std::string id = gameWindow();
                if (!id.empty())
                    run("xdotool mousemove --window " + id + " " + (loading ? after[n % 2] : before[n % 2]) +
                        " click 1 2>/dev/null");
                pause(250);
            }
            return false;
        }

        // The time on the clock of a level in play, at the window's top right: its text shows each
        // new second of play, and nothing else in the box moves.
        const int kClockText[] = {856, 24, 96, 30}; // left, top, width, height

        // Waits until the clock of the level in play has turned to a new second the given number of
        // times, each new time held on the window: that much play, however slowly the frames come.
        // A change of most of the box is the level's panel coming in, not the clock.
        bool untilTheClockTurns(const std::string& window, int turns, std::chrono::seconds limit = std::chrono::seconds(60))
        {
            const sGeometry at = windowGeometry(window);
            if (at.width <= 0)
                return false;
            auto clock = [&] {
                return screenPixels(at.x + kClockText[0], at.y + kClockText[1], kClockText[2], kClockText[3]);
            };
            std::vector<unsigned long> last = clock(), held;
            int turned = 0;
            return untilShown(
                [&] {
                    const std::vector<unsigned long> now = clock();
                    const bool still = now == last;
                    last = now;
                    if (still && now != held)
                    {
                        if (!held.empty() && changedShare(held, now) < 0.5)
                            ++turned;
                        held = now;
                    }
                    return turned >= turns;
                },
                limit);
        }

        // Clicks there, the pointer resting on it first, until the log holds line; a try every few
        // seconds, since a screen takes clicks only once it has faded in.
        bool clickUntilLogged(const std::string& window, const char* place, const std::string& log, const std::string& line)
        {
            for (int tries = 0; tries < 10; ++tries)
            {
                clickAt(window, place);
                if (waitForLogLine(log, line, std::chrono::seconds(3)))
                    return true;
            }
            return false;
        }

        // A new player's level 1, played until its clock has turned and saved by a stop signal: the
        // save's path, or empty.
        std::string newPlayersLevelSavedBySignal(const std::string& shared)
        {
            const std::string log = shared + "vrx.log";
            const pid_t game = startPastTheLogos(log, "Ada");
            const bool played = clickUntilPlayed(log, std::chrono::seconds(60), kLevelOneOnMap) &&
                                untilTheClockTurns(gameWindow(), 1);
            if (stopGame(game, played ? SIGTERM : SIGKILL) != 0 || !played)
                return std::string();
            return saveIn(shared + "Profiles/");
        }
    }

    // Each game run on a display of its own, with an empty per-user folder: "shared" is the game's
    // folder in it and "log" its log.
    class GameBinary : public ::testing::Test
    {
    protected:
        void SetUp() override { ASSERT_TRUE(display.isRunning()); }

        test::XvfbDisplay display;
        test::TemporaryUserFolder folder;
        const std::string shared = folder.path() + "/Sorvane/TessalyBloom/";
        const std::string log = shared + "vrx.log";
    };

    TEST_F(GameBinary, StartsAndRefusesASecondInstance)
    {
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
        // delegate): the question's picture loads, no screen before it has one, and the game runs
        // on under it; a stop signal then ends the game through its shutdown.
        const size_t asked = test::readFile(log).size();
        sendCloseRequest(std::stoul(window));
        EXPECT_TRUE(untilShown([&] {
            return test::readFile(log).find("Texture 'UI/Dialogs/yesno.png'", asked) != std::string::npos;
        })) << "the question comes up\n" << test::readFile(log);
        EXPECT_EQ(-1, waitForExit(first, std::chrono::seconds(0))) << "the game asks before it ends";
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

    TEST_F(GameBinary, ANewPlayerSkipsTheLogosNamesHimselfAndStartsFromTheMenu)
    {
        setenv("ALSOFT_DRIVERS", "null", 1);
        auto xdotool = [](const std::string& window, const std::string& arguments) {
            return run("xdotool " + arguments.substr(0, arguments.find(' ')) + " --window " + window +
                       arguments.substr(arguments.find(' ')) + " 2>&1");
        };
        auto endWithExit = [&](pid_t game, const std::string& window) {
            // The menu's Exit, once the menu stands still and takes clicks, then Yes on the question.
            EXPECT_TRUE(clickUntilTheWindowChanges(window, "512 620")) << "Exit brings the question";
            return yesUntilTheEnd(game, window);
        };

        // First run: three keys, one a logo, then the name and Enter.
        pid_t game = startGame();
        ASSERT_TRUE(waitForLogLine(log, "-*- Initialize main loop -*-", std::chrono::seconds(60))) << test::readFile(log);
        std::string window = run("xdotool search --classname 'Sorvane_Sorvane/TessalyBloom'");
        window = window.substr(0, window.find('\n'));
        ASSERT_FALSE(window.empty());
        skipLogos(log, window);
        EXPECT_TRUE(waitForLogLine(log, "Texture 'UI/Dialogs/field.png'", std::chrono::seconds(60))) << "the name dialog shows";
        xdotool(window, "type --delay 60 Ada");
        xdotool(window, "key Return");
        EXPECT_TRUE(waitForLogLine(shared + "Profiles/profiles.xml", "CurrentUser=\"Ada\"", std::chrono::seconds(20)))
            << "the typed name made the player";
        // Start, once the menu takes clicks: level 1's loading screen, where Escape asks to quit too.
        EXPECT_TRUE(clickUntilLogged(window, "512 310", log, "Texture 'UI/Preloader/")) << "Start opens the loading screen";
        EXPECT_TRUE(waitForLogLine(log, "Texture 'Levels/", std::chrono::seconds(20))) << "level 1 loads";
        // A stop signal while it loads: the shutdown saves the level's start in the profile, and the
        // exit waits for that save.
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
            const size_t props = text.find('>', text.find("<Props"));
            ASSERT_NE(std::string::npos, props) << text;
            text.insert(props + 1, "<prop Name=\"Counter\" Val=\"3\" Type=\"Int\" />");
            std::ofstream(path, std::ios::trunc) << text;
        }
        game = startGame();
        ASSERT_TRUE(waitForLogLine(log, "-*- Initialize main loop -*-", std::chrono::seconds(60)));
        window = run("xdotool search --classname 'Sorvane_Sorvane/TessalyBloom'");
        window = window.substr(0, window.find('\n'));
        skipLogos(log, window);
        EXPECT_TRUE(clickUntilLogged(window, "512 310", log, "Texture 'UI/Map/Town.png'")) << "Start opens the map";
        // Back, at the map's lower left.
        EXPECT_TRUE(clickUntilTheWindowChanges(window, "130 715")) << "Back leaves the map";
        EXPECT_EQ(std::string::npos, test::readFile(log).find("Texture 'Levels/")) << "no level starts";
        EXPECT_EQ(0, endWithExit(game, window)) << "the menu is back: its Exit and Yes end the program";
        const std::string text = test::readFile(log);
        EXPECT_TRUE(test::containsInOrder(text, {"-*- Shutdown main loop -*-", "-*- Shutdown engine -*-"})) << text;
        EXPECT_EQ(std::string::npos, text.find("Error")) << text;
        EXPECT_EQ(std::string::npos, text.find("Can't")) << text;
    }

    TEST(GameBinarySignals, StopSignalsEndTheGameThroughItsShutdown)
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

    TEST_F(GameBinary, ALevelInPlayEndedByASignalIsContinuedNextStart)
    {
        std::string kept;
        for (int signal : {SIGTERM, SIGHUP, SIGINT, 0})
        {
            SCOPED_TRACE(signal);
            std::remove(log.c_str());
            const pid_t game = startPastTheLogos(log, kept.empty() ? "Ada" : nullptr);
            ASSERT_TRUE(clickUntilPlayed(log, std::chrono::seconds(60), kContinueOnMap)) << test::readFile(log);
            if (!kept.empty())
            {
                EXPECT_EQ(kept, lastAfter(test::readFile(log), kContinued))
                    << "the level comes back with the money, clock and units it was saved with";
            }
            if (signal == 0)
            {
                stopGame(game, SIGTERM);
                break;
            }
            // Some play, so that the clock runs on from where the last start left it: two new
            // seconds shown are past the second the save rounds to.
            EXPECT_TRUE(untilTheClockTurns(gameWindow(), 2)) << "the level plays";
            EXPECT_EQ(0, stopGame(game, signal));
            const std::string text = test::readFile(log);
            EXPECT_TRUE(test::containsInOrder(text, {"Signal " + std::to_string(signal) + " received: the game ends",
                                                     kSaved, "-*- Shutdown engine -*-"}))
                << text;
            const std::string now = lastAfter(text, kSaved);
            ASSERT_FALSE(now.empty()) << text;
            EXPECT_GT(secondsOfPlay(now), kept.empty() ? 0 : secondsOfPlay(kept)) << now << " after " << kept;
            kept = now;
        }
    }

    // What may lie at the save's path in place of a file: each a case of its own, with the new
    // player's start that makes the save, so that no case waits on four starts.
    struct sInTheWay
    {
        const char* kind;
        mode_t type;
        const char* what; // as the log names it
    };

    void PrintTo(const sInTheWay& in_the_way, std::ostream* out) { *out << in_the_way.kind; }

    // Makes a thing of that type at path; whether it could.
    bool makeAt(const std::string& path, mode_t type)
    {
        if (type == S_IFIFO)
            return mkfifo(path.c_str(), 0600) == 0;
        if (type == S_IFDIR)
            return mkdir(path.c_str(), 0700) == 0;
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path.size() >= sizeof(address.sun_path))
            return false;
        std::snprintf(address.sun_path, sizeof(address.sun_path), "%s", path.c_str());
        const int s = socket(AF_UNIX, SOCK_STREAM, 0);
        const bool bound = bind(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
        close(s);
        return bound;
    }

    class GameBinaryInTheWay : public GameBinary, public ::testing::WithParamInterface<sInTheWay>
    {
    };

    TEST_P(GameBinaryInTheWay, IsLeftAloneAndLevelOneStarts)
    {
        const std::string save = newPlayersLevelSavedBySignal(shared);
        ASSERT_FALSE(save.empty()) << "a level in play is saved at the end\n" << test::readFile(log);

        run("rm -rf '" + save + "'");
        ASSERT_TRUE(makeAt(save, GetParam().type));
        std::remove(log.c_str());
        const pid_t game = startPastTheLogos(log);
        EXPECT_TRUE(clickUntilPlayed(log, std::chrono::seconds(60), kLevelOneOnMap)) << test::readFile(log);
        const std::string text = test::readFile(log);
        EXPECT_EQ(std::string::npos, text.find(kContinued)) << "the level starts afresh";
        EXPECT_NE(std::string::npos, text.find("Save " + save + " can't be read: it is " + GetParam().what +
                                               ", which is left as it is")) << text;
        struct stat info{};
        EXPECT_EQ(0, lstat(save.c_str(), &info));
        EXPECT_EQ(GetParam().type, info.st_mode & S_IFMT) << "what lies there is left alone";
        EXPECT_NE(-1, stopGame(game, SIGKILL));
    }

    INSTANTIATE_TEST_SUITE_P(AtTheSavesPath, GameBinaryInTheWay,
                             ::testing::Values(sInTheWay{"Pipe", S_IFIFO, "a pipe"},
                                               sInTheWay{"Socket", S_IFSOCK, "a socket"},
                                               sInTheWay{"Folder", S_IFDIR, "a folder"}),
                             [](const ::testing::TestParamInfo<sInTheWay>& in_the_way) {
                                 return std::string(in_the_way.param.kind);
                             });
}

namespace vrx
{
    using namespace vrx::test;

    namespace
    {
        // The exit question's Yes, when the window manager's close request has brought it up.
        int answerYesToTheClose(pid_t game)
        {
            const std::string window = gameWindow();
            if (window.empty())
                return -1;
            waitUntilStill(window);
            EXPECT_TRUE(untilTheWindowChanges(window, 0.3, [&] { sendCloseRequest(std::stoul(window)); }))
                << "the question comes up";
            return yesUntilTheEnd(game, window);
        }

        // Where the save's new bytes go first: a folder there stops the write, as a full disk or a
        // folder made read-only does, and stops root as well.
        bool blockWrite(const std::string& file)
        {
            std::error_code error;
            return std::filesystem::create_directories(file + ".tmp", error);
        }
    }

    // A continued level is played on and quit with Yes while its new save cannot be written: the
    // exit says so in the log and goes through the shutdown, the old save stays whole, and the next
    // start continues it.
    TEST_F(GameBinary, AContinuedLevelWhoseNewSaveCannotBeWrittenKeepsTheOldSave)
    {
        const std::string save = newPlayersLevelSavedBySignal(shared);
        ASSERT_FALSE(save.empty()) << test::readFile(log);
        const std::string kept = lastAfter(test::readFile(log), kSaved);
        const std::string bytes = test::readFile(save);

        std::remove(log.c_str());
        pid_t game = startPastTheLogos(log);
        ASSERT_TRUE(clickUntilPlayed(log, std::chrono::seconds(60), kContinueOnMap)) << test::readFile(log);
        EXPECT_EQ(kept, lastAfter(test::readFile(log), kContinued));
        ASSERT_TRUE(blockWrite(save));
        // Played on, the street's new save would differ from the old one.
        EXPECT_TRUE(untilTheClockTurns(gameWindow(), 1)) << "the continued level plays";
        EXPECT_EQ(0, answerYesToTheClose(game));
        const std::string text = test::readFile(log);
        EXPECT_TRUE(test::containsInOrder(text, {"The level is not saved", "-*- Shutdown engine -*-"})) << text;
        EXPECT_EQ(bytes, test::readFile(save)) << "the old save is whole";
        rmdir((save + ".tmp").c_str());

        std::remove(log.c_str());
        game = startPastTheLogos(log);
        EXPECT_TRUE(clickUntilPlayed(log, std::chrono::seconds(60), kContinueOnMap)) << test::readFile(log);
        EXPECT_EQ(kept, lastAfter(test::readFile(log), kContinued)) << "the old save is continued";
        stopGame(game, SIGTERM);
    }

    // The profile cannot be written from the moment the new player has named himself: starting the
    // level, which saves the profile, is logged, the session keeps nothing from then on, and the
    // level plays; the end is a normal one.
    TEST_F(GameBinary, AProfileThatCannotBeWrittenIsLoggedAndTheGamePlaysOn)
    {
        const pid_t game = startPastTheLogos(log, "Ada");
        // The typed name saves the list alone, the list and then its backup: the folders go in
        // once both are written, or one would stand where the backup's save is still going on.
        ASSERT_TRUE(waitForProfileSave(log, shared + "Profiles/profiles.xml", std::chrono::seconds(60)))
            << "the typed name makes the player\n" << test::readFile(log);
        ASSERT_NE(std::string::npos, test::readFile(shared + "Profiles/profiles.xml").find("CurrentUser=\"Ada\""));
        for (const char* file : {"profiles.xml", "b_profiles.xml", "00000001.xml", "00000001_b.xml"})
            ASSERT_TRUE(blockWrite(shared + "Profiles/" + file)) << file;
        ASSERT_TRUE(clickUntilPlayed(log, std::chrono::seconds(60), kLevelOneOnMap)) << test::readFile(log);
        EXPECT_TRUE(untilTheClockTurns(gameWindow(), 1)) << "the level plays on";
        EXPECT_EQ(0, stopGame(game, SIGTERM));
        const std::string text = test::readFile(log);
        EXPECT_TRUE(test::containsInOrder(text, {"This session's progress is not kept from now on, as '" + shared +
                                                     "Profiles/profiles.xml' can't be saved: its temporary",
                                                 kPlayed,
                                                 "-*- Shutdown engine -*-"}))
            << text;
        EXPECT_EQ(std::string::npos, text.find("The game stopped on an error")) << text;
    }

    // A start that fails once the window and the sound are up (the game's data without its
    // configuration) still goes through the shutdown: the exit is the failure's, not an abort.
    TEST_F(GameBinary, AStartThatFailsWithTheWindowOpenStillShutsDown)
    {
        const std::string binary = VRX_TEST_BINARY_DIR;
        const std::string data = folder.path() + "/run/Data";
        ASSERT_EQ(0, std::system(("mkdir -p '" + data + "' && cp '" + binary + "/Data/engine.pack' '" + binary +
                                  "/Data/Sounds.pack' '" + data + "/' && cd '" + binary +
                                  "/data-stage/Data.pack' && zip -qr '" + data + "/Data.pack' . -x GameConfig.xml")
                                     .c_str()));
        const pid_t game = startGame(folder.path() + "/run");
        int code = waitForExit(game, std::chrono::seconds(60));
        if (code == -1)
            stopGame(game, SIGKILL);
        EXPECT_EQ(1, code);
        const std::string text = test::readFile(shared + "vrx.log");
        EXPECT_TRUE(test::containsInOrder(text, {"The game cannot go on without \"GameConfig.xml\"",
                                                 "-*- Shutdown main loop -*-", "-*- Shutdown engine -*-"}))
            << text;
    }

    // Whatever stands at the instance lock's name, one copy runs: a second start exits at once, as
    // it does beside a plain lock file, and the log says what was done with the thing there.
    struct sAtTheLock
    {
        const char* kind;
        const char* plant; // run in the per-user folder, beside a file of the player's "notes.txt"
        const char* logged;
    };

    class GameBinaryAtTheLock : public GameBinary, public ::testing::WithParamInterface<sAtTheLock>
    {
    };

    TEST_P(GameBinaryAtTheLock, OneCopyRuns)
    {
        ASSERT_EQ(0, std::system(("mkdir -p '" + shared + "' && chmod 0700 '" + shared + "' && cd '" + shared +
                                  "' && echo mine > notes.txt && " + GetParam().plant)
                                     .c_str()));
        const pid_t first = startGame();
        ASSERT_TRUE(waitForLogLine(log, "-*- Initialize main loop -*-", std::chrono::seconds(60))) << test::readFile(log);
        const pid_t second = startGame();
        const int second_code = waitForExit(second, std::chrono::seconds(10));
        EXPECT_EQ(0, second_code) << "the second start exits at once";
        if (second_code == -1)
            stopGame(second, SIGKILL);
        EXPECT_EQ(-1, waitForExit(first, std::chrono::seconds(0))) << "the first keeps running";
        EXPECT_EQ("mine\n", test::readFile(shared + "notes.txt")) << "the player's file is left alone";
        EXPECT_NE(std::string::npos, test::readFile(log).find(shared + "instance.lock" + GetParam().logged))
            << test::readFile(log);
        kill(first, SIGTERM);
        if (waitForExit(first, std::chrono::seconds(20)) == -1)
        {
            kill(first, SIGKILL);
            waitForExit(first, std::chrono::seconds(5));
        }
    }

    INSTANTIATE_TEST_SUITE_P(
        Planted, GameBinaryAtTheLock,
        ::testing::Values(sAtTheLock{"Link", "ln -s notes.txt instance.lock", "' was removed"},
                          sAtTheLock{"Folder", "mkdir instance.lock", "' is a folder: it is left alone"},
                          sAtTheLock{"Pipe", "mkfifo instance.lock", "' is a pipe: it is left alone"}),
        [](const ::testing::TestParamInfo<sAtTheLock>& at_the_lock) { return std::string(at_the_lock.param.kind); });

    TEST_F(GameBinary, ASecondStopSignalDuringTheShutdownEndsNothingHalfWay)
    {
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

    // Whatever lies in the per-user folder, the window comes up as soon as on a clean start: a pipe
    // where the log goes is left alone (the game says so on standard error and keeps no log), and
    // links in the folder (two back to the folder itself, one to a large system folder) are not
    // followed when the game lists the folder. The game then ends by a stop signal as usual.
    TEST_F(GameBinary, AStrangePerUserFolderNeverHoldsTheStartUp)
    {
        const struct
        {
            const char* what;
            const char* prepare; // shell commands in the per-user folder
            bool logged;         // whether the game keeps its log
        } cases[] = {
            {"a pipe at the log", "mkfifo vrx.log", false},
            {"two links to the folder itself", "ln -s . a && ln -s . b", true},
            {"a link to a large system folder", "ln -s /usr system", true},
        };
        const std::string errors = folder.path() + "/errors.txt";
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.what);
            ASSERT_EQ(0, std::system(("rm -rf '" + shared + "' && mkdir -p '" + shared + "' && chmod 0700 '" + shared +
                                      "' && cd '" + shared + "' && " + c.prepare)
                                         .c_str()));
            const pid_t game = startGame(VRX_TEST_BINARY_DIR, errors);
            const std::string window = waitForGameWindow(std::chrono::seconds(60));
            EXPECT_FALSE(window.empty()) << "the window comes up";
            if (c.logged && !window.empty())
            {
                EXPECT_TRUE(waitForLogLine(log, "-*- Initialize main loop -*-", std::chrono::seconds(60)))
                    << test::readFile(log);
            }
            const int code = stopGame(game, window.empty() ? SIGKILL : SIGTERM);
            if (window.empty())
                continue;
            EXPECT_EQ(0, code) << "a stop signal ends the game as usual";
            const std::string said = test::readFile(errors);
            if (c.logged)
            {
                EXPECT_TRUE(test::containsInOrder(test::readFile(log), {"-*- Shutdown engine -*-"}));
                continue;
            }
            EXPECT_NE(std::string::npos, said.find("The log '" + log + "' is a pipe, not a file")) << said;
            struct stat info{};
            EXPECT_EQ(0, lstat(log.c_str(), &info));
            EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "the pipe is left alone";
        }
    }

    // A file of a gibibyte in the per-user folder over the game's configuration and over the main
    // menu's music (sparse: it costs no disk) is told by its size and never read: the log names
    // each once, the start reaches the main menu on the game's own copies, and its peak memory
    // stays within that of a start without them plus what one per-user read may take.
    TEST_F(GameBinary, AGibibyteOverTheGamesOwnFilesIsNotReadAndTheMenuComesUp)
    {
        setenv("ALSOFT_DRIVERS", "null", 1);
        const size_t gibibyte = size_t(1) << 30;
        const struct
        {
            const char* name;
            size_t most; // the most of it that would be read
        } large[] = {
            {"GameConfig.xml", cXml::kMaxFileBytes},
            {"Sounds/main_menu.ogg", oggsound::kMaxSoundFileBytes},
        };
        // A new player's start until the main menu takes a click (its Options opens the options):
        // the game's peak memory, in kB.
        auto peakUpToTheMenu = [this]() -> long {
            const pid_t game = startPastTheLogos(log, "Ada");
            EXPECT_TRUE(waitForLogLine(shared + "Profiles/profiles.xml", "CurrentUser=\"Ada\"", std::chrono::seconds(60)))
                << "the typed name makes the player\n" << test::readFile(log);
            const std::string window = gameWindow();
            EXPECT_TRUE(!window.empty() && clickUntilLogged(window, "512 372", log, "Texture 'UI/Options/Back.png'"))
                << "the main menu is up\n" << test::readFile(log);
            struct rusage usage{};
            EXPECT_EQ(0, stopGame(game, SIGTERM, &usage));
            return usage.ru_maxrss;
        };
        const long usual = peakUpToTheMenu();
        ASSERT_GT(usual, 0);

        ASSERT_EQ(0, std::system(("rm -rf '" + shared + "' && mkdir -p '" + shared + "Sounds' && chmod 0700 '" + shared + "'")
                                     .c_str()));
        size_t most = 0;
        for (const auto& file : large)
        {
            std::ofstream(shared + file.name, std::ios::binary);
            ASSERT_EQ(0, truncate((shared + file.name).c_str(), static_cast<off_t>(gibibyte))) << file.name;
            most = std::max(most, file.most);
        }
        const long peak = peakUpToTheMenu();
        const long slack = 32 << 10;
        EXPECT_LE(peak, usual + static_cast<long>(most >> 10) + slack)
            << "kB at the peak, against " << usual << " kB of a start without the large files";

        const std::string text = test::readFile(log);
        for (const auto& file : large)
        {
            SCOPED_TRACE(file.name);
            const std::string line = "Error: '" + shared + file.name + "' is too large (" + std::to_string(gibibyte) +
                                     " bytes; at most " + std::to_string(file.most) +
                                     " are read): it is left as it is, and the game reads its own copy, if any";
            size_t lines = 0;
            for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
                ++lines;
            EXPECT_EQ(1u, lines) << "the log names it once\n" << text;
            struct stat info{};
            EXPECT_EQ(0, lstat((shared + file.name).c_str(), &info));
            EXPECT_EQ(static_cast<off_t>(gibibyte), info.st_size) << "it stays as it is";
        }
    }

    // A stop signal while the game starts (when the log has just begun, before the window opens, and
    // when the input is up, before the data is indexed, the sound opened and the first screen made)
    // ends it through its shutdown as one in play does: the log ends with the shutdown, the settings
    // are saved and the exit is a normal one.
    TEST(GameBinarySignals, AStopSignalWhileTheGameStartsEndsItThroughItsShutdown)
    {
        for (const char* moment : {"-*- Initialize engine version", "-*- Initialize Input manager -*-"})
        {
            SCOPED_TRACE(moment);
            test::XvfbDisplay display;
            ASSERT_TRUE(display.isRunning());
            test::TemporaryUserFolder folder;
            const std::string log = folder.path() + "/Sorvane/TessalyBloom/vrx.log";
            const pid_t game = startGame();
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (test::readFile(log).find(moment) == std::string::npos && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            kill(game, SIGTERM);
            ASSERT_NE(std::string::npos, test::readFile(log).find(moment)) << test::readFile(log);
            int code = waitForExit(game, std::chrono::seconds(60));
            if (code == -1)
            {
                kill(game, SIGKILL);
                waitForExit(game, std::chrono::seconds(5));
            }
            EXPECT_EQ(0, code);
            const std::string text = test::readFile(log);
            EXPECT_TRUE(test::containsInOrder(text, {"Signal 15 received: the game ends", "-*- Shutdown main loop -*-",
                                                     "-*- Shutdown engine -*-"}))
                << text;
            EXPECT_NE(std::string::npos,
                      test::readFile(folder.path() + "/Sorvane/TessalyBloom/common/settings.xml").find("</main>"));
        }
    }
}

namespace vrx
{
    using namespace vrx::test;

    namespace
    {
        void writeBytes(const std::string& path, const std::string& bytes)
        {
            std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        }

        bool fileThere(const std::string& path)
        {
            struct stat info{};
            return lstat(path.c_str(), &info) == 0;
        }
    }

    namespace
    {
        // A returning player's files in the profiles folder: the list as given, the properties,
        // their backup and a level save of 4,142 bytes. Answers the files and their bytes.
        std::vector<std::pair<std::string, std::string>> plantAPlayer(const std::string& shared, const std::string& list)
        {
            const std::string profiles = shared + "Profiles/";
            EXPECT_EQ(0, std::system(("mkdir -p '" + profiles + "' && chmod 0700 '" + shared + "'").c_str()));
            std::string props = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Props>";
            for (const char* key : {"Counter\" Val=\"4", "OpenedLevel\" Val=\"2", "CurrentLevel\" Val=\"2", "LR1\" Val=\"3",
                                    "comics1\" Val=\"1", "MaxLaunchedLvl\" Val=\"2"})
                props += std::string("<prop Name=\"") + key + "\" Type=\"Int\" />";
            props += "</Props>";
            std::string street(4142, '\0');
            for (size_t k = 0; k < street.size(); ++k)
                street[k] = static_cast<char>(k * 31 + 7);
            const std::vector<std::pair<std::string, std::string>> files = {
                {"profiles.xml", list}, {"00000001.xml", props}, {"00000001_b.xml", props}, {"00000001.save", street}};
            for (const auto& file : files)
                writeBytes(profiles + file.first, file.second);
            return files;
        }
    }

    // A returning player whose list is cut to its first 70 bytes, its backup gone: the start asks
    // for a name as for a new player, and the player's files, the level save among them, are set
    // aside whole in a folder the log names; the new player overwrites none of them.
    TEST_F(GameBinary, ADamagedPlayerListSetsThePlayersFilesAsideAndTheStartAsksForAName)
    {
        const std::string profiles = shared + "Profiles/";
        const std::string list = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<Profiles NextID=\"2\" CurrentUser=\"Ada\" NowPlaying=\"0\" >\n"
                                 "<Profile Name=\"Ada\" ID=\"1\" />\n</Profiles>";
        const auto before = plantAPlayer(shared, list.substr(0, 70));

        const pid_t game = startPastTheLogos(log, "Ben");
        EXPECT_TRUE(waitForLogLine(profiles + "profiles.xml", "CurrentUser=\"Ben\"", std::chrono::seconds(60)))
            << "the typed name makes the player\n" << test::readFile(log);
        EXPECT_EQ(0, stopGame(game, SIGTERM));
        const std::string text = test::readFile(log);
        EXPECT_NE(std::string::npos, text.find("set aside in '" + profiles + "set-aside-1/'")) << text;
        for (const auto& file : before)
            EXPECT_EQ(file.second, test::readFile(profiles + "set-aside-1/" + file.first)) << file.first;
        EXPECT_FALSE(fileThere(profiles + "00000001.save")) << "the new player has no street in play";
        EXPECT_EQ(std::string::npos, test::readFile(profiles + "00000001.xml").find("LR1"))
            << "the new player starts afresh";
    }

    // The same with every name for a set-aside folder taken: the player's files stay where they
    // are, byte for byte, the damaged list is kept beside under a name of its own, and the new
    // player, under an ID of his own, plays; a file at the last ID that stays too leaves him the
    // lowest free one, and the next start knows him.
    TEST_F(GameBinary, APlayerListThatCannotBeSetAsideStaysAndTheGamePlaysOn)
    {
        const std::string profiles = shared + "Profiles/";
        auto before = plantAPlayer(shared, "<Profiles NextID=\"2\" Curr");
        before.push_back({"4294967295.xml", "<Props/>"});
        writeBytes(profiles + before.back().first, before.back().second);
        for (int number = 1; number <= 1000; ++number)
            ASSERT_EQ(0, mkdir((profiles + "set-aside-" + std::to_string(number)).c_str(), 0700));

        const pid_t game = startPastTheLogos(log, "Ben");
        EXPECT_TRUE(waitForLogLine(profiles + "profiles.xml", "<Profile Name=\"Ben\" ID=\"2\" />", std::chrono::seconds(60)))
            << "the typed name makes the player\n" << test::readFile(log);
        EXPECT_TRUE(clickUntilPlayed(log, std::chrono::seconds(60), kLevelOneOnMap)) << "and he plays\n" << test::readFile(log);
        EXPECT_EQ(0, stopGame(game, SIGTERM));
        const std::string text = test::readFile(log);
        EXPECT_NE(std::string::npos, text.find("'" + profiles + "00000001.save' can't be set aside (every name")) << text;
        EXPECT_EQ(std::string::npos, text.find("Restart game")) << "no restart can help";
        EXPECT_EQ(std::string::npos, text.find("progress is not kept")) << text;
        for (const auto& file : before)
        {
            const std::string kept = file.first == "profiles.xml" ? "profiles.xml.damaged-1" : file.first;
            EXPECT_EQ(file.second, test::readFile(profiles + kept)) << kept;
        }
        EXPECT_NE(std::string::npos, test::readFile(profiles + "profiles.xml").find("CurrentUser=\"Ben\""))
            << "the next start asks for no name";
    }

    // A level in play saved, then 4 KB of garbage over the per-user copy of its level file: the
    // game's own copy is read in its place, so the save is kept, the map offers the street and
    // continues it from the save. (A level file that no copy gives is kept apart from its save in
    // the level save's own tests.)
    TEST_F(GameBinary, ASaveWhoseLevelFileIsDamagedIsContinuedOnTheGamesOwnCopy)
    {
        const std::string save = newPlayersLevelSavedBySignal(shared);
        ASSERT_FALSE(save.empty()) << test::readFile(log);
        const std::string kept = lastAfter(test::readFile(log), kSaved);
        const std::string level = shared + "Levels/n1.xml";
        ASSERT_EQ(0, mkdir((shared + "Levels").c_str(), 0700));
        std::string garbage(4096, '\0');
        for (size_t k = 0; k < garbage.size(); ++k)
            garbage[k] = static_cast<char>(k * 7919 + 13);
        writeBytes(level, garbage);

        std::remove(log.c_str());
        const pid_t game = startPastTheLogos(log);
        EXPECT_TRUE(clickUntilPlayed(log, std::chrono::seconds(60), kContinueOnMap)) << test::readFile(log);
        const std::string text = test::readFile(log);
        EXPECT_EQ(kept, lastAfter(text, kContinued)) << "the street comes back from its save";
        EXPECT_NE(std::string::npos, text.find("\"Levels/n1.xml\" in '")) << "the damaged copy is named in the log";
        EXPECT_FALSE(fileThere(save + ".bad"));
        stopGame(game, SIGTERM);
    }
}

namespace vrx
{
    using namespace vrx::test;

    namespace
    {
        // What stands at a name, as one line: its kind, mode, owner, a link's target, a file's bytes.
        std::string standing(const std::string& path)
        {
            struct stat info{};
            if (lstat(path.c_str(), &info) != 0)
                return "nothing";
            std::string text = "mode " + std::to_string(info.st_mode) + " owner " + std::to_string(info.st_uid);
            if (S_ISLNK(info.st_mode))
            {
                char target[4096];
                const ssize_t length = readlink(path.c_str(), target, sizeof(target));
                text += " to '" + std::string(target, length > 0 ? static_cast<size_t>(length) : 0) + "'";
            }
            if (S_ISREG(info.st_mode))
                text += " holding '" + test::readFile(path) + "'";
            return text;
        }

        // What one start finds at a per-user file that it can't read: a game run as root or as
        // another user, given the per-user folder "shared" to plant in; answers the names below it
        // that must stand unchanged.
        struct sUnreadable
        {
            const char* name;
            bool unprivileged;
            std::function<std::vector<std::string>(const std::string& shared)> plant;
            const char* logged; // SHARED stands for the per-user folder
            const char* notMade; // below the per-user folder; null: none
        };

        void PrintTo(const sUnreadable& row, std::ostream* out) { *out << row.name; }

        // Ada's list, properties, their backup and her level save, with a backup of the list.
        std::vector<std::string> plantAda(const std::string& shared)
        {
            const std::string list = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                     "<Profiles NextID=\"2\" CurrentUser=\"Ada\" NowPlaying=\"0\" >\n"
                                     "<Profile Name=\"Ada\" ID=\"1\" />\n</Profiles>";
            std::vector<std::string> names;
            for (const auto& file : plantAPlayer(shared, list))
                names.push_back("Profiles/" + file.first);
            writeBytes(shared + "Profiles/b_profiles.xml", list);
            names.push_back("Profiles/b_profiles.xml");
            return names;
        }

        const sUnreadable kUnreadable[] = {
            {"ListLinkedToAGoodList", false,
             [](const std::string& shared) {
                 std::vector<std::string> names = plantAda(shared);
                 std::remove((shared + "Profiles/b_profiles.xml").c_str());
                 names.pop_back();
                 EXPECT_EQ(0, std::system(("mkdir -p '" + shared + "lists' && mv '" + shared + "Profiles/profiles.xml' '" +
                                           shared + "lists/' && ln -s '" + shared + "lists/profiles.xml' '" + shared +
                                           "Profiles/profiles.xml'")
                                              .c_str()));
                 names.push_back("lists/profiles.xml");
                 return names;
             },
             "The player list can't be read: 'SHARED/Profiles/profiles.xml' is a link to 'SHARED/lists/profiles.xml', "
             "which can't be read, and its backup 'SHARED/Profiles/b_profiles.xml' is missing",
             "Profiles/b_profiles.xml"},
            {"SettingsWithoutPermissions", true,
             [](const std::string& shared) {
                 const std::string settings = shared + "common/settings.xml";
                 EXPECT_EQ(0, std::system(("mkdir -p '" + shared + "common'").c_str()));
                 writeBytes(settings, "<main><sound music_volume=\"20\"/></main>");
                 EXPECT_TRUE(giveToAnotherUser(shared.substr(0, shared.find("/Sorvane/"))));
                 EXPECT_EQ(0, chmod(settings.c_str(), 0));
                 return std::vector<std::string>{"common/settings.xml"};
             },
             "The per-user settings 'SHARED/common/settings.xml' can't be read: it is a file that can't be read "
             "(Permission denied)",
             nullptr},
            {"ListFilesOfRoot", true,
             [](const std::string& shared) {
                 const std::vector<std::string> names = plantAda(shared);
                 EXPECT_TRUE(giveToAnotherUser(shared.substr(0, shared.find("/Sorvane/"))));
                 for (const char* list : {"Profiles/profiles.xml", "Profiles/b_profiles.xml"})
                 {
                     EXPECT_EQ(0, lchown((shared + list).c_str(), 0, 0));
                     EXPECT_EQ(0, chmod((shared + list).c_str(), 0600));
                 }
                 return names;
             },
             "The player list can't be read: 'SHARED/Profiles/profiles.xml' is a file of another user, which can't be "
             "read, and its backup 'SHARED/Profiles/b_profiles.xml' is a file of another user",
             nullptr},
        };

        std::string inShared(std::string text, const std::string& shared)
        {
            for (size_t at; (at = text.find("SHARED/")) != std::string::npos;)
                text.replace(at, 7, shared);
            return text;
        }
    }

    class GameBinaryUnreadable : public GameBinary, public ::testing::WithParamInterface<sUnreadable>
    {
    };

    // A per-user file the game can't read is left as it stands: the start asks for a name, the new
    // player plays level 1 held in memory (or on the shipped settings), and after the end signal
    // every planted file stands as it stood, nothing is set aside or written in its place, and the
    // log says what stands there.
    TEST_P(GameBinaryUnreadable, IsLeftAsItStandsAndTheGamePlays)
    {
        const sUnreadable& row = GetParam();
        if (row.unprivileged && !whyNoOtherUser().empty())
            GTEST_SKIP() << whyNoOtherUser();
        const std::vector<std::string> names = row.plant(shared);
        std::vector<std::string> before;
        for (const std::string& name : names)
            before.push_back(standing(shared + name));

        const pid_t game = startPastTheLogos(log, "Ben", row.unprivileged);
        const bool played = clickUntilPlayed(log, std::chrono::seconds(60), kLevelOneOnMap);
        EXPECT_TRUE(played) << test::readFile(log);
        EXPECT_EQ(0, stopGame(game, played ? SIGTERM : SIGKILL));
        const std::string text = test::readFile(log);
        EXPECT_NE(std::string::npos, text.find(inShared(row.logged, shared))) << text;
        EXPECT_EQ(std::string::npos, text.find("can't start")) << text;
        EXPECT_TRUE(test::containsInOrder(text, {"-*- Shutdown engine -*-"})) << text;
        for (size_t k = 0; k < names.size(); ++k)
            EXPECT_EQ(before[k], standing(shared + names[k])) << names[k];
        EXPECT_FALSE(fileThere(shared + "Profiles/set-aside-1")) << "nothing is set aside";
        if (row.notMade)
        {
            EXPECT_FALSE(fileThere(shared + row.notMade)) << "nothing is written in its place";
        }
    }

    INSTANTIATE_TEST_SUITE_P(AtThePerUserFiles, GameBinaryUnreadable, ::testing::ValuesIn(kUnreadable),
                             [](const ::testing::TestParamInfo<sUnreadable>& row) { return std::string(row.param.name); });
}

namespace vrx
{
    using namespace vrx::test;

    namespace
    {
        // A per-user folder that no start may end on: one on a disk mounted read-only, or one whose
        // mode the disk can't change (here the kernel refuses every change of mode to the game's
        // process, as a FAT disk mounted with a umask does).
        struct sHardFolder
        {
            const char* name;
            unsigned mode; // the folder's, with Ada's files in it
            bool readOnlyDisk;
            const char* told;  // the log's words after "The per-user folder 'SHARED' "
            bool kept;         // the session keeps what it saves; else its log goes to standard error
        };

        void PrintTo(const sHardFolder& row, std::ostream* out) { *out << row.name; }

        const sHardFolder kHardFolders[] = {
            {"ReadOnlyDisk", 0700, true,
             "is not writable (Read-only file system): the game plays, and this session's settings and progress are "
             "not kept",
             false},
            {"OpenToReadModeFixed", 0755, false,
             "is open to other users to read, and its mode can't be changed (Operation not permitted): it is used as it is",
             true},
            {"OpenToWriteModeFixed", 0777, false,
             "is open to other users to write, and its mode can't be changed (Operation not permitted): the game plays, "
             "and this session's settings and progress are not kept",
             false},
        };
    }

    class GameBinaryHardFolder : public GameBinary, public ::testing::WithParamInterface<sHardFolder>
    {
    };

    // The returning player Ada meets the main menu, which takes a click, and the exit question's Yes
    // ends the game as usual. Where the folder keeps nothing, the log (on standard error) says why,
    // Ada's progress is not kept and nothing in the folder changes; a folder open to others only to
    // read is used as it is, the log there saying so.
    TEST_P(GameBinaryHardFolder, EndsNoStart)
    {
        const sHardFolder& row = GetParam();
        setenv("ALSOFT_DRIVERS", "null", 1);
        plantAda(shared);
        ASSERT_EQ(0, chmod(shared.c_str(), row.mode));
        const std::string folderPath = shared.substr(0, shared.size() - 1);
        if (row.readOnlyDisk)
        {
            const std::string fault = inOwnMounts([&] { return mountReadOnly(folderPath); });
            if (fault.rfind("skip: ", 0) == 0)
                GTEST_SKIP() << fault;
        }
        else if (const std::string fault = answerFromChild([] { return std::string(); }, refuseModeChanges);
                 fault.rfind("skip: ", 0) == 0)
            GTEST_SKIP() << fault;
        const tSnapshot before = snapshot(shared);

        const std::string errors = folder.path() + "/errors.txt";
        const std::string said = row.kept ? log : errors;
        const pid_t game = startGame(VRX_TEST_BINARY_DIR, errors, false, [&]() -> std::string {
            if (!row.readOnlyDisk)
                return refuseModeChanges();
            const std::string fault = ownMountsHere();
            return fault.empty() ? mountReadOnly(folderPath) : fault;
        });
        ASSERT_TRUE(waitForLogLine(said, "-*- Initialize main loop -*-", std::chrono::seconds(60)))
            << readFile(said) << readFile(errors);
        const std::string window = gameWindow();
        ASSERT_FALSE(window.empty());
        skipLogos(said, window);
        EXPECT_TRUE(clickUntilLogged(window, "512 372", said, "Texture 'UI/Options/Back.png'"))
            << "the main menu is up\n" << readFile(said);
        EXPECT_EQ(0, answerYesToTheClose(game)) << readFile(said);

        const std::string text = readFile(said);
        EXPECT_TRUE(containsInOrder(text, {"The per-user folder '" + shared + "' " + row.told, "-*- Shutdown engine -*-"}))
            << text;
        EXPECT_EQ(row.kept, text.find("This session's progress is not kept") == std::string::npos) << text;
        if (row.kept)
        {
            EXPECT_NE(std::string::npos, readFile(shared + "common/settings.xml").find("</main>")) << "the settings are kept";
            struct stat info{};
            EXPECT_EQ(0, stat(shared.c_str(), &info));
            EXPECT_EQ(row.mode, info.st_mode & 0777u) << "the mode stays as the disk keeps it";
        }
        else
        {
            EXPECT_EQ(before, snapshot(shared)) << "nothing in the folder changes";
        }
    }

    INSTANTIATE_TEST_SUITE_P(PerUserFolder, GameBinaryHardFolder, ::testing::ValuesIn(kHardFolders),
                             [](const ::testing::TestParamInfo<sHardFolder>& row) { return std::string(row.param.name); });

    // A file size limit of a kibibyte (ulimit -f 1) is no end of the game: the log stops at it and
    // says so on standard error, and the start runs on to its end, which the stop variable sets
    // after so many frames.
    TEST_F(GameBinary, AFileSizeLimitEndsNoStart)
    {
        const std::string errors = folder.path() + "/errors.txt";
        setenv("VRX_STOP_AFTER_FRAMES", "30", 1);
        const pid_t game = startGame(VRX_TEST_BINARY_DIR, errors, false, [] {
            const struct rlimit limit = {1024, RLIM_INFINITY};
            return setrlimit(RLIMIT_FSIZE, &limit) == 0 ? std::string() : std::string("no file size limit here");
        });
        unsetenv("VRX_STOP_AFTER_FRAMES");
        int code = waitForExit(game, std::chrono::seconds(120));
        if (code == -1)
            code = stopGame(game, SIGKILL);
        EXPECT_EQ(0, code) << "the start runs to its end\n" << readFile(errors);
        const std::string text = readFile(log);
        EXPECT_LE(text.size(), 1024u);
        EXPECT_NE(std::string::npos, text.find("Creating resource group General")) << "the log opens as usual\n" << text;
        EXPECT_NE(std::string::npos,
                  readFile(errors).find("The log '" + log + "' can't be written (File too large): it stops here"))
            << readFile(errors);
    }
}
