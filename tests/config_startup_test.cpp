// The configuration at engine start-up and shutdown under a real window: every key the engine reads
// is in the shipped data, the per-user settings override the shipped ones and are written back at
// shutdown, a broken per-user file still lets the game start on the shipped values, missing keys
// take their defaults, sizes that can't be a window are replaced, and one the desktop can't hold
// starts in full screen.
#include "TestApplication.h"
#include "vrxConstants.h"
#include "vrxEngine.h"
#include "vrxSoundManager.h"
#include "vrxStringManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>

#include <X11/Xlib.h>
#undef Bool
#undef Status

namespace vrx
{
    namespace
    {
        // Writes the text as given, in binary mode, to common/settings.xml under the app's shared
        // folder; `mkdir -p` also succeeds when the folder exists. A failed ASSERT here returns
        // only from this helper, so the calling test goes on. The text may be broken XML on
        // purpose.
        void writeUserSettings(const test::TestApplication& app, const std::string& text)
        {
            const std::string folder = app.sharedDir() + "common";
            ASSERT_EQ(0, std::system(("mkdir -p '" + folder + "'").c_str()));
            // The temporary stream is flushed and closed at the end of this statement, so the
            // whole file is on disk before `app.start()` reads it.
            std::ofstream(folder + "/settings.xml", std::ios::binary) << text;
        }

        // Reads back what shutdown wrote, so callers use it only after `app.shutdown()`.
        std::string savedSettings(const test::TestApplication& app)
        {
            return test::readFile(app.sharedDir() + "common/settings.xml");
        }

        size_t countOf(const std::string& text, const std::string& part)
        {
            size_t count = 0;
            // The search resumes one character past the last match, so overlapping matches count:
            // "aa" in "aaa" counts 2.
            for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
                ++count;
            return count;
        }

        // Asks the X server for the name of the engine's render window, so the test sees the title
        // the window really shows. It gives an empty string when the window has no name, and XFree
        // releases the copy Xlib allocated.
        std::string windowTitle()
        {
            const test::sNativeWindow native = test::nativeWindow(cEngine::getSingleton().getRenderWindow());
            char* name = nullptr;
            std::string title;
            if (XFetchName(static_cast<Display*>(native.display), native.handle, &name) && name)
            {
                title = name;
                XFree(name);
            }
            return title;
        }
    }

    // Runs on the shipped data alone, with no per-user file. The log must have no missing-key line
    // and no "Error", and shutdown must write exactly the graph and sound sections.
    TEST(ConfigStartup, ShippedDataHoldsEveryKeyTheEngineReads)
    {
        test::TestApplication app;
        app.start();
        const std::string log = app.readLog();
        EXPECT_EQ(std::string::npos, log.find("Can't get property")) << log;
        EXPECT_EQ(std::string::npos, log.find("Error")) << log;
        EXPECT_EQ(Vector2(1024, 768), cEngine::getSingleton().getResolution());
        UTFString title;
        EXPECT_TRUE(iConstants::getSingleton().getProperty("game", "window_title", title));
        EXPECT_EQ("Tessaly Bloom", title.asUTF8());
        String profiles;
        // Only the key's presence is checked; its value is not.
        EXPECT_TRUE(iConstants::getSingleton().getProperty("game", "profiles", profiles));
        EXPECT_EQ("Leave Tessaly Bloom?", iStringManager::getSingleton().getString(UTFString("Quit the game?")).asUTF8());
        app.shutdown();

        const std::string saved = savedSettings(app);
        // Compared as a whole string, so attribute order, spacing and the volumes written as 50
        // all matter.
        EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\"?><main>"
                  "<graph fsaa=\"0\" full_screen=\"0\" resolution=\"1024 768\" vsync=\"1\" />"
                  "<sound music_volume=\"50\" sound_volume=\"50\" />"
                  "</main>",
                  saved);
    }

    TEST(ConfigStartup, PerUserSettingsOverrideTheShippedOnes)
    {
        test::TestApplication app;
        // The player section is unknown to the engine. Its text reads as "kept & escaped" and must
        // come back out escaped again as &amp;.
        writeUserSettings(app, "<main><graph vsync='1' fsaa='0' resolution='800 600' full_screen='0'/>"
                               "<player note='kept &amp; escaped'/></main>");
        app.start();
        EXPECT_EQ(Vector2(800, 600), cEngine::getSingleton().getResolution());
        EXPECT_EQ(Vector2(800, 600), cEngine::getSingleton().getWindowSize());
        app.shutdown();
        const std::string saved = savedSettings(app);
        EXPECT_NE(std::string::npos, saved.find("resolution=\"800 600\"")) << saved;
        EXPECT_NE(std::string::npos, saved.find("<player note=\"kept &amp; escaped\" />")) << saved;
        EXPECT_EQ(std::string::npos, app.readLog().find("Can't get property"));
    }

    TEST(ConfigStartup, TruncatedPerUserSettingsStartOnTheShippedValues)
    {
        test::TestApplication app;
        // The text is cut inside resolution, so vsync and fsaa are its only whole attributes. That
        // matches the "2 values" in the logged message, and the resolution falls back to the
        // shipped 1024 768.
        writeUserSettings(app, "<main><graph vsync='1' fsaa='0' resolution='800 6");
        app.start();
        EXPECT_TRUE(app.frames(2));
        EXPECT_EQ(Vector2(1024, 768), cEngine::getSingleton().getResolution());
        const std::string log = app.readLog();
        // Order matters: the parse error comes first, then the report naming the .bad copy.
        EXPECT_TRUE(test::containsInOrder(log, {
            "Error: Error while parsing 'common/settings.xml' xml: ",
            "Error: The per-user settings '" + app.sharedDir() + "common/settings.xml' are damaged (kept as '" +
                app.sharedDir() + "common/settings.xml.bad'): 2 values that still read are kept, the shipped settings give the rest",
        })) << log;
        EXPECT_EQ(std::string::npos, log.find("Can't get property")) << log;
        app.shutdown();
        EXPECT_NE(std::string::npos, savedSettings(app).find("</main>")) << "shutdown writes a whole file again";
    }
}

namespace vrx
{
    TEST(ConfigStartup, ShutdownStoresTheWindowModeAndTheVolumesBeforeSaving)
    {
        test::TestApplication app;
        // The player switches to full screen, which the file learns only now.
        writeUserSettings(app, "<main><graph vsync='1' fsaa='0' resolution='800 600' full_screen='0'/></main>");
        app.start();
        // These changes are made only after start. The saved file can hold them only if shutdown
        // reads them back from the engine and the sound manager.
        cEngine::getSingleton().setFullScreen(true);
        iSoundManager::getSingleton().setMusicVolume(0.3f);
        iSoundManager::getSingleton().setSoundVolume(0.8f);
        ASSERT_TRUE(app.frames(1));
        app.shutdown();
        const std::string saved = savedSettings(app);
        EXPECT_NE(std::string::npos, saved.find("full_screen=\"1\"")) << saved;
        // Volumes are written as percentages: 0.3 becomes 30 and 0.8 becomes 80.
        EXPECT_NE(std::string::npos, saved.find("<sound music_volume=\"30\" sound_volume=\"80\" />")) << saved;
    }

    TEST(ConfigStartup, WithoutGraphKeysOrTitleEveryDefaultIsTakenAndLogged)
    {
        test::TestApplication app;
        const std::string common = app.sharedDir() + "common";
        ASSERT_EQ(0, std::system(("mkdir -p '" + common + "'").c_str()));
        // This constants file has no graph section and no game title, so every graph key and the
        // window title must take their defaults.
        std::ofstream(common + "/constants.xml") << "<constants><sound no_play='true'/></constants>";
        writeUserSettings(app, "<main><sound music_volume='50' sound_volume='50'/></main>");
        app.start();
        ASSERT_TRUE(app.frames(1));
        const std::string log = app.readLog();
        // The total of 10 equals the ten keys listed below, so no other graph key may log a
        // default.
        EXPECT_EQ(10u, countOf(log, "' from section 'graph' set it to default")) << log;
        for (const char* key : {"vsync_interval", "color_depth", "depth_buffer", "outer_dimension", "default_mip_maps",
                                "back_color", "vsync", "fsaa", "resolution", "full_screen"})
            EXPECT_EQ(1u, countOf(log, std::string("Can't get property '") + key + "' from section 'graph'")) << key;
        EXPECT_EQ(1u, countOf(log, "Can't get property 'window_title' from section 'game' set it to default"));
        EXPECT_EQ(Vector2(1024, 768), cEngine::getSingleton().getResolution());
        EXPECT_EQ(Vector2(1024, 768), cEngine::getSingleton().getWindowSize());
        EXPECT_FALSE(cEngine::getSingleton().isFullScreen());
        EXPECT_EQ("VRX: Engine", windowTitle());
        // A period of 1/60 shows that vsync defaults to on at the display's 60 Hz rate.
        EXPECT_FLOAT_EQ(1.0f / 60.0f, cEngine::getSingleton().getFramePeriod()) << "vsync on, at the display's rate";
    }

    TEST(ConfigStartup, AWindowTheDesktopCantHoldStartsInFullScreen)
    {
        test::TestApplication app; // a 1280 x 1024 desktop
        // 1600 x 1200 is larger than the 1280 x 1024 desktop in both directions.
        writeUserSettings(app, "<main><graph vsync='0' fsaa='0' resolution='1600 1200' full_screen='0'/></main>");
        app.start();
        ASSERT_TRUE(app.frames(1));
        EXPECT_TRUE(cEngine::getSingleton().isFullScreen());
        EXPECT_EQ(Vector2(1280, 1024), cEngine::getSingleton().getWindowSize());
        EXPECT_EQ(0.0f, cEngine::getSingleton().getFramePeriod()) << "vsync off: no pacing";
        // Switching back has no effect because no window size fits.
        cEngine::getSingleton().setFullScreen(false);
        EXPECT_TRUE(cEngine::getSingleton().isFullScreen()) << "no window to go back to";
        app.shutdown();
        EXPECT_NE(std::string::npos, savedSettings(app).find("resolution=\"1600 1200\"")) << "the size is the player's";
        // Full screen is forced only for this run. The file keeps the player's size with
        // full_screen 0, so the next start decides again.
        EXPECT_NE(std::string::npos, savedSettings(app).find("full_screen=\"0\"")) << "full screen for that run only";
    }

    // Each size is read at start-up, so each takes a start of its own: one case each, the starts of
    // a whole run on one display.
    struct sRefusedSize
    {
        // Becomes the end of the gtest test name through the name generator in
        // INSTANTIATE_TEST_SUITE_P.
        const char* name;
        // The raw text put into the resolution attribute; it is also checked verbatim in the log.
        const char* resolution;
    };

    // A failure names the size as written.
    void PrintTo(const sRefusedSize& size, std::ostream* out) { *out << '\'' << size.resolution << '\''; }

    // One Xvfb display is shared by every case, made before the first and destroyed after the
    // last. Each case still starts its own TestApplication on it.
    class ConfigStartupSizes : public ::testing::TestWithParam<sRefusedSize>
    {
    protected:
        static void SetUpTestSuite() { s_display.reset(new test::XvfbDisplay()); }
        static void TearDownTestSuite() { s_display.reset(); }
        static std::unique_ptr<test::XvfbDisplay> s_display;
    };

    std::unique_ptr<test::XvfbDisplay> ConfigStartupSizes::s_display;

    TEST_P(ConfigStartupSizes, ASizeThatCantBeAWindowIsReplacedAndLogged)
    {
        const std::string resolution = GetParam().resolution;
        test::TestApplication app(*s_display);
        writeUserSettings(app, "<main><graph vsync='1' fsaa='0' resolution='" + resolution + "' full_screen='0'/></main>");
        app.start();
        ASSERT_TRUE(app.frames(1));
        EXPECT_EQ(Vector2(1024, 768), cEngine::getSingleton().getResolution());
        EXPECT_EQ(Vector2(1024, 768), cEngine::getSingleton().getWindowSize());
        EXPECT_FALSE(cEngine::getSingleton().isFullScreen());
        // The bounds in the message are 640 480 to 16384 16384. For example, "639 480" is one
        // pixel short in width, and "20000 768" is over 16384 wide.
        EXPECT_EQ(1u, countOf(app.readLog(), "Resolution '" + resolution +
                                                 "' is out of bounds (640 480 to 16384 16384): 1024 768 is used"))
            << "logged as written: " << app.readLog();
        app.shutdown();
        EXPECT_NE(std::string::npos, savedSettings(app).find("</main>")) << "shutdown writes a whole file again";
        // The fallback 1024 768 replaces the refused text in the saved file.
        EXPECT_NE(std::string::npos, savedSettings(app).find("resolution=\"1024 768\""))
            << "the refused size is not written back to be refused again";
    }

    // The cases cover zero, negative, too large, fractional, non-numeric, infinite and too small
    // sizes, and a wrong count of numbers.
    INSTANTIATE_TEST_SUITE_P(Refused, ConfigStartupSizes,
                             ::testing::Values(sRefusedSize{"Zero", "0 0"}, sRefusedSize{"NegativeWidth", "-800 600"},
                                               sRefusedSize{"NegativeHeight", "800 -1"},
                                               sRefusedSize{"WiderThanAnyScreen", "20000 768"},
                                               sRefusedSize{"Huge", "1e30 1e30"}, sRefusedSize{"Fraction", "0.5 600"},
                                               sRefusedSize{"NotANumber", "nan nan"},
                                               sRefusedSize{"Infinite", "inf 600"}, sRefusedSize{"OnePixel", "1 1"},
                                               sRefusedSize{"JustTooSmall", "639 480"},
                                               sRefusedSize{"OneNumber", "1024"},
                                               sRefusedSize{"ThreeNumbers", "1024 768 1"}),
                             [](const ::testing::TestParamInfo<sRefusedSize>& size) { return std::string(size.param.name); });

    TEST(ConfigStartup, ASettingsFileThatCantBeWrittenIsLoggedAndShutdownGoesOn)
    {
        test::TestApplication app;
        app.start();
        ASSERT_TRUE(app.frames(1));
        // A file where the settings' folder should be.
        std::ofstream(app.sharedDir() + "common") << "in the way";
        app.shutdown();
        // The engine's shutdown line comes after the two failure lines, so a failed save does not
        // stop shutdown.
        EXPECT_TRUE(test::containsInOrder(app.readLog(), {
            "Can't create file '" + app.sharedDir() + "common/settings.xml.tmp': Not a directory",
            "The settings were not saved",
            "-*- Shutdown engine -*-",
        })) << app.readLog();
    }
}
