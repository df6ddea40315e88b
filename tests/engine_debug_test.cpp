// The debug overlay in a running engine on a private display: its panels from the engine's data,
// the "show_fps" constant, and its developer keys sent as real X11 key presses through the
// engine's input path (panels, text colour, polygon mode, time speed, screenshots).
#include "TestApplication.h"
#include "vrxEngine.h"
#include "vrxEngineDebug.h"
#include "vrxTime.h"

#include <OgreCamera.h>
#include <OgreRenderWindow.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayElement.h>
#include <Overlay/OgreOverlayManager.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <string>
#include <vector>

namespace vrx
{
    using test::TestApplication;

    namespace
    {
        // getByName's result is used directly, so the overlay must exist.
        Bool shown(const char* overlay) { return Ogre::OverlayManager::getSingleton().getByName(overlay)->isVisible(); }

        String caption(const char* element)
        {
            return Ogre::OverlayManager::getSingleton().getOverlayElement(element)->getCaption().asUTF8();
        }

        // The text colour is read from the small panel's text element, even while that panel is
        // hidden.
        Color textColor() { return Ogre::OverlayManager::getSingleton().getOverlayElement("Core/MinFpsDebugText")->getColour(); }

        // A started engine with the debug overlay; constants, when given, replace the shipped ones
        // from the per-user folder, which wins every lookup.
        class EngineDebug : public ::testing::Test
        {
        protected:
            void start(const std::string& constants = "")
            {
                // Must be set before app.start so that the engine creates its debug overlay.
                app.delegate().engineDebug = true;
                if (!constants.empty())
                {
                    // mkdir -p succeeds even if the folder exists; the path is single-quoted for
                    // the shell.
                    ASSERT_EQ(0, std::system(("mkdir -p '" + app.sharedDir() + "common'").c_str()));
                    // The temporary stream is flushed and closed at the end of this statement,
                    // before app.start reads the file.
                    std::ofstream(app.sharedDir() + "common/constants.xml") << constants;
                }
                app.start();
                ASSERT_TRUE(app.frames(2));
                // Stores the native X window id, which the key command needs as its target.
                cEngine::getSingleton().getRenderWindow()->getCustomAttribute("WINDOW", &window);
                // A zero id would mean that no window was found.
                ASSERT_NE(0ul, window);
            }

            // Sends keys to the game's window and renders frames until check holds (a bounded
            // number of frames), then a few more so that nothing arrives twice.
            template <class Check>
            bool keys(const std::string& names, Check check)
            {
                // --window sends the keys to the game's window alone; xdotool's errors are
                // discarded.
                const std::string line = "xdotool key --window " + std::to_string(window) + " " + names + " 2>/dev/null";
                // Fails if xdotool is missing or cannot reach the window.
                if (std::system(line.c_str()) != 0)
                    return false;
                // Up to 200 frames for the key to travel through X11 into the engine's input path.
                for (int i = 0; i < 200 && !check(); ++i)
                    app.frames(1);
                // Three extra frames, so that a late event is handled before the next key.
                app.frames(3);
                return check();
            }

            // Keys that must change nothing: a fixed number of frames is enough for them to arrive.
            void keysIgnored(const std::string& names)
            {
                // The check never holds, so this always runs 200 + 3 frames, and the result is
                // ignored.
                keys(names, [] { return false; });
            }

            TestApplication app;
            // Native window id, filled by start; 0 until then.
            unsigned long window = 0;
        };
    }

    TEST_F(EngineDebug, PanelsComeFromTheEngineDataAndShowFpsHidesTheSmallOne)
    {
        start();
        ASSERT_NE(nullptr, cEngine::getSingleton().getEngineDebug());
        EXPECT_FALSE(shown("Core/DebugOverlay"));
        EXPECT_FALSE(shown("Core/DebugOverlayMin")) << "the shipped constants say show_fps false";
        EXPECT_FALSE(cEngine::getSingleton().getEngineDebug()->isVisible());
        // Blue is the last of the eight colours walked by alt+F2, so the cycle comes back to it.
        EXPECT_EQ(Color(0, 0, 1, 1), textColor()) << "the first colour is blue";
    }

    TEST_F(EngineDebug, ShowFpsTrueShowsTheSmallPanelFromTheFirstFrame)
    {
        start("<constants><debug show_fps='true'/></constants>");
        EXPECT_TRUE(shown("Core/DebugOverlayMin"));
        const String text = caption("Core/MinFpsDebugText");
        // The panel text must begin with the speed line, at speed 1, followed by the FPS line.
        EXPECT_EQ(0u, text.find("Speed: 1x\nFPS: ")) << text;
        EXPECT_NE(String::npos, text.find("\nBatch: ")) << text;
        EXPECT_NE(String::npos, text.find("\nTexMem: ")) << text;
    }

    TEST_F(EngineDebug, WithoutShowFpsTheSmallPanelIsHiddenAndTheMissingKeyLogged)
    {
        start("<constants><debug/></constants>");
        EXPECT_FALSE(shown("Core/DebugOverlayMin"));
        const std::string log = app.readLog();
        // A missing key is logged and defaults to false.
        EXPECT_NE(std::string::npos, log.find("Can't get property 'show_fps' from section 'debug' set it to default"));
    }

    TEST_F(EngineDebug, F2WalksThePanelsAndTheDebugText)
    {
        start();
        cEngineDebug& debug = *cEngine::getSingleton().getEngineDebug();
        // Two lines of debug text, which only the second F2 state shows.
        debug.addDebugText("first note");
        debug.addDebugText("second note");

        ASSERT_TRUE(keys("F2", [] { return shown("Core/DebugOverlayMin"); })) << "small panel";
        EXPECT_FALSE(shown("Core/DebugOverlay"));
        EXPECT_EQ(String::npos, caption("Core/MinFpsDebugText").find("-------"));

        ASSERT_TRUE(keys("F2", [] { return caption("Core/MinFpsDebugText").find("-------") != String::npos; }))
            << "small panel with the debug text";
        const String text = caption("Core/MinFpsDebugText");
        // The notes follow a dashed separator, one per line, in the order they were added.
        EXPECT_NE(String::npos, text.find("\n-------\nfirst note\nsecond note\n")) << text;

        ASSERT_TRUE(keys("F2", [] { return shown("Core/DebugOverlay"); })) << "full panel";
        EXPECT_FALSE(shown("Core/DebugOverlayMin"));
        EXPECT_EQ(0u, caption("Core/AverageFps").find("Average FPS: "));
        EXPECT_EQ(0u, caption("Core/CurrFps").find("Current FPS: "));
        EXPECT_NE(String::npos, caption("Core/BestFps").find(" ms"));
        EXPECT_NE(String::npos, caption("Core/WorstFps").find(" ms"));
        EXPECT_EQ(0u, caption("Core/NumTris").find("Triangle Count: "));
        EXPECT_EQ(0u, caption("Core/NumBatches").find("Batch Count: "));

        ASSERT_TRUE(keys("F2", [] { return !shown("Core/DebugOverlay"); })) << "nothing";
        EXPECT_FALSE(debug.isVisible());

        // The fifth press returns to the first state, so F2 cycles through four states.
        ASSERT_TRUE(keys("F2", [] { return shown("Core/DebugOverlayMin"); })) << "and round again, without the text";
        EXPECT_EQ(String::npos, caption("Core/MinFpsDebugText").find("-------"));
    }

    TEST_F(EngineDebug, AltF2WalksTheEightTextColours)
    {
        start();
        // Red first, blue last: eight presses end on the starting blue.
        const Color colors[] = {Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(1, 1, 0, 1), Color(1, 0, 1, 1),
                                Color(0, 1, 1, 1), Color(1, 1, 1, 1), Color(0, 0, 0, 1), Color(0, 0, 1, 1)};
        for (const Color& color : colors)
            EXPECT_TRUE(keys("alt+F2", [&] { return textColor() == color; })) << color;
        EXPECT_FALSE(shown("Core/DebugOverlayMin")) << "the colour keys switch no panel";
    }

    TEST_F(EngineDebug, AltCommaAndFullStopChangeTheTimeSpeed)
    {
        start();
        iTime& time = iTime::getSingleton();
        struct sCase
        {
            Float before;
            const char* keys;
            Float after;
        };
        // The speed stays within 0.5..2. Only the left Alt key changes it here; right Alt still
        // does, and a key without Alt does nothing.
        const sCase cases[] = {
            {2.0f, "alt+comma", 1.0f},    {1.0f, "alt+comma", 0.5f},      {0.5f, "alt+comma", 0.5f},
            {0.5f, "alt+period", 1.0f},   {1.0f, "alt+period", 2.0f},     {2.0f, "alt+period", 2.0f},
            {2.0f, "Alt_R+comma", 1.0f},  {1.0f, "comma", 1.0f},          {1.0f, "period", 1.0f},
        };
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(c.keys);
            // Each case sets its own starting speed, so no case depends on the one before.
            time.setTimeSpeed(c.before);
            // A key that must change nothing has no condition to wait for, so it gets a fixed
            // number of frames.
            if (c.before == c.after)
                keysIgnored(c.keys);
            else
                keys(c.keys, [&] { return time.getTimeSpeed() == c.after; });
            EXPECT_EQ(c.after, time.getTimeSpeed()) << "from " << c.before;
        }
    }

    TEST_F(EngineDebug, LeftAltTCyclesThePolygonMode)
    {
        start();
        Ogre::Camera* camera = cEngine::getSingleton().getCamera();
        ASSERT_EQ(Ogre::PM_SOLID, camera->getPolygonMode());
        // The right Alt key must not change the mode.
        keysIgnored("Alt_R+t");
        EXPECT_EQ(Ogre::PM_SOLID, camera->getPolygonMode()) << "only the left Alt key";
        keysIgnored("t");
        EXPECT_EQ(Ogre::PM_SOLID, camera->getPolygonMode());
        // The left Alt+t cycles wireframe, points, then solid again.
        for (Ogre::PolygonMode mode : {Ogre::PM_WIREFRAME, Ogre::PM_POINTS, Ogre::PM_SOLID})
            EXPECT_TRUE(keys("Alt_L+t", [&] { return camera->getPolygonMode() == mode; })) << mode;
    }

    TEST_F(EngineDebug, F3WritesAScreenshotIntoThePerUserFolder)
    {
        start();
        // Lists files in the per-user folder named screen…png, longer than 10 characters.
        auto screenshots = [this] {
            std::vector<std::string> found;
            if (DIR* folder = opendir(app.sharedDir().c_str()))
            {
                while (dirent* entry = readdir(folder))
                {
                    const std::string name = entry->d_name;
                    // rfind with position 0 tests only the prefix.
                    if (name.rfind("screen", 0) == 0 && name.size() > 10 && name.substr(name.size() - 4) == ".png")
                        found.push_back(app.sharedDir() + name);
                }
                closedir(folder);
            }
            return found;
        };
        ASSERT_TRUE(screenshots().empty());
        ASSERT_TRUE(keys("F3", [&] { return !screenshots().empty(); }));
        // Exactly one file, so a single F3 press writes a single screenshot.
        ASSERT_EQ(1u, screenshots().size());
        std::ifstream png(screenshots().front(), std::ios::binary);
        // Zero-initialised, so a short file fails the comparison instead of reading garbage.
        char signature[4] = {};
        png.read(signature, 4);
        // Compares against the first four bytes of the standard PNG file signature.
        EXPECT_EQ(std::string("\x89PNG", 4), std::string(signature, 4));
    }
}
