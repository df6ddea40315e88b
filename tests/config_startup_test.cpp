// The configuration at engine start-up and shutdown under a real window: every key the engine reads
// is in the shipped data, the per-user settings override the shipped ones and are written back at
// shutdown, and a broken per-user file still lets the game start on the shipped values.
#include "TestApplication.h"
#include "vrxConstants.h"
#include "vrxEngine.h"
#include "vrxStringManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace vrx
{
    namespace
    {
        void writeUserSettings(const test::TestApplication& app, const std::string& text)
        {
            const std::string folder = app.sharedDir() + "common";
            ASSERT_EQ(0, std::system(("mkdir -p '" + folder + "'").c_str()));
            std::ofstream(folder + "/settings.xml", std::ios::binary) << text;
        }

        std::string savedSettings(const test::TestApplication& app)
        {
            return test::readFile(app.sharedDir() + "common/settings.xml");
        }
    }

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
        EXPECT_TRUE(iConstants::getSingleton().getProperty("game", "profiles", profiles));
        EXPECT_EQ("Leave Tessaly Bloom?", iStringManager::getSingleton().getString(UTFString("Quit the game?")).asUTF8());
        app.shutdown();

        const std::string saved = savedSettings(app);
        EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\"?><main>"
                  "<graph fsaa=\"0\" full_screen=\"0\" resolution=\"1024 768\" vsync=\"1\" />"
                  "<sound music_volume=\"50\" sound_volume=\"50\" />"
                  "</main>",
                  saved);
    }

    TEST(ConfigStartup, PerUserSettingsOverrideTheShippedOnes)
    {
        test::TestApplication app;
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
        writeUserSettings(app, "<main><graph vsync='1' fsaa='0' resolution='800 6");
        app.start();
        EXPECT_TRUE(app.frames(2));
        EXPECT_EQ(Vector2(1024, 768), cEngine::getSingleton().getResolution());
        const std::string log = app.readLog();
        EXPECT_TRUE(test::containsInOrder(log, {
            "Error: Error while parsing 'common/settings.xml' xml: ",
            "Error: The per-user settings '" + app.sharedDir() + "common/settings.xml' are unreadable: the shipped settings are used",
        })) << log;
        EXPECT_EQ(std::string::npos, log.find("Can't get property")) << log;
        app.shutdown();
        EXPECT_NE(std::string::npos, savedSettings(app).find("</main>")) << "shutdown writes a whole file again";
    }
}
