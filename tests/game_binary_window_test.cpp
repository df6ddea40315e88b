// The game program's window on a private display without a window manager, as the player sees it:
// the question that closing the window asks comes in front of the loading screen, and a game that
// starts in full screen leaves it and enters it again with Alt+Enter, its picture filling the
// window each time and the clicks landing on what it shows.
#include "GameProcess.h"
#include "TestApplication.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace vrx
{
    using namespace vrx::test;

    namespace
    {
        // The share of black pixels in the lowest third of the window.
        double blackInLowestThird(const sGeometry& at)
        {
            const int third = at.height / 3;
            const std::vector<unsigned long> pixels = screenPixels(at.x, at.y + at.height - third, at.width, third);
            if (pixels.empty())
                return 1.0;
            size_t black = 0;
            for (unsigned long pixel : pixels)
                black += pixel == 0 ? 1 : 0;
            return static_cast<double>(black) / static_cast<double>(pixels.size());
        }
    }

    TEST(GameBinaryWindow, TheExitQuestionStandsInFrontOfTheLoadingScreen)
    {
        setenv("ALSOFT_DRIVERS", "null", 1);
        XvfbDisplay display;
        ASSERT_TRUE(display.isRunning());
        TemporaryUserFolder folder;
        const std::string log = folder.path() + "/Sorvane/TessalyBloom/vrx.log";
        const pid_t game = startPastTheLogos(log, "Ada");
        const std::string window = gameWindow();
        ASSERT_FALSE(window.empty()) << readFile(log);
        // The menu's Start, once the menu takes clicks: a new player's level 1 loads behind its
        // loading screen.
        bool loads = false;
        for (int tries = 0; tries < 10 && !loads; ++tries)
        {
            clickAt(window, "512 310");
            loads = waitForLogLine(log, "Texture 'UI/Preloader/", std::chrono::seconds(3));
        }
        ASSERT_TRUE(loads) << readFile(log);
        // The loading steps begin once the screen has faded in: the level's first picture says so.
        ASSERT_TRUE(waitForLogLine(log, "Texture 'Levels/", std::chrono::seconds(30))) << readFile(log);
        const sGeometry at = windowGeometry(window);
        ASSERT_GT(at.width, 0);
        const std::vector<unsigned long> loading = screenPixels(at.x, at.y, at.width, at.height);

        sendCloseRequest(std::stoul(window));
        EXPECT_TRUE(untilShown([&] { return changedShare(loading, screenPixels(at.x, at.y, at.width, at.height)) > 0.6; }))
            << "the dimming layer and the question cover the loading screen";

        EXPECT_EQ(0, yesUntilTheEnd(game, window)) << readFile(log);
    }

    TEST(GameBinaryWindow, LeavingTheFullScreenItStartedInGivesAWindowItsPictureFills)
    {
        setenv("ALSOFT_DRIVERS", "null", 1);
        const int screenWidth = 1280, screenHeight = 1024;
        XvfbDisplay display(screenWidth, screenHeight);
        ASSERT_TRUE(display.isRunning());
        TemporaryUserFolder folder;
        const std::string shared = folder.path() + "/Sorvane/TessalyBloom/";
        const std::string log = shared + "vrx.log";
        ASSERT_EQ(0, std::system(("mkdir -p '" + shared + "common' && chmod 0700 '" + shared + "'").c_str()));
        {
            std::string settings = readFile(std::string(VRX_TEST_SOURCE_DIR) + "/data/game/common/settings.xml");
            const std::string windowed = "full_screen=\"0\"";
            ASSERT_NE(std::string::npos, settings.find(windowed));
            settings.replace(settings.find(windowed), windowed.size(), "full_screen=\"1\"");
            std::ofstream(shared + "common/settings.xml") << settings;
        }
        const pid_t game = startPastTheLogos(log, "Ada");
        const std::string window = gameWindow();
        ASSERT_FALSE(window.empty()) << readFile(log);

        const struct
        {
            const char* mode;
            int width, height;
        } modes[] = {{"full screen", screenWidth, screenHeight}, {"a window", 1024, 768},
                     {"full screen again", screenWidth, screenHeight}, {"a window again", 1024, 768}};
        for (const auto& mode : modes)
        {
            SCOPED_TRACE(mode.mode);
            if (&mode != modes)
                run("xdotool key --window " + window + " alt+Return");
            // The switch and the menu's fade-in take what frames they take; the picture must still
            // fill the window once it stands still.
            untilShown([&] {
                const sGeometry at = windowGeometry(window);
                return at.width == mode.width && at.height == mode.height && blackInLowestThird(at) < 0.5;
            });
            EXPECT_TRUE(waitUntilStill(window)) << "the window settles";
            const sGeometry at = windowGeometry(window);
            EXPECT_EQ(mode.width, at.width);
            EXPECT_EQ(mode.height, at.height);
            EXPECT_LT(blackInLowestThird(at), 0.5) << "the menu's picture fills the window";
        }

        // The menu's Exit and the question's Yes, where the window shows them.
        const sGeometry at = windowGeometry(window);
        const std::vector<unsigned long> menu = screenPixels(at.x, at.y, at.width, at.height);
        clickAt(window, "512 620");
        EXPECT_TRUE(untilShown([&] { return changedShare(menu, screenPixels(at.x, at.y, at.width, at.height)) > 0.3; }))
            << "the question comes over the menu";
        EXPECT_EQ(0, yesUntilTheEnd(game, window)) << readFile(log);
        EXPECT_NE(std::string::npos, readFile(shared + "common/settings.xml").find("full_screen=\"0\""))
            << "the window the game ended in is kept";
    }
}
