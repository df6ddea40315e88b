// The game's own components under a running engine: the configuration and the sounds exist from
// start-up to shutdown, and start-up without the configuration file ends with the file named.
#include "AppDelegate.h"
#include "GameConfig.h"
#include "GameSounds.h"
#include "LooseData.h"
#include "TestApplication.h"
#include "ui/utils/uiUI.h"
#include "vrxEntryPoint.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace vrx::test
{
    namespace
    {
        // The test's delegate hands the game's part of start-up and shutdown to the game's delegate.
        void playTheGame(TestApplication& app, cAppDelegate& game)
        {
            app.delegate().onCreateComponents = [&game] { game.createComponents(); };
            app.delegate().onShutdownCall = [&game] { game.onShutdown(); };
        }
    }

    TEST(GameStartUp, ConfigurationAndSoundsLiveFromStartUpToShutdown)
    {
        setenv("ALSOFT_DRIVERS", "null", 1);
        TestApplication app;
        cAppDelegate game;
        playTheGame(app, game);
        app.start();
        ASSERT_NE(nullptr, cGameConfig::getSingletonPtr());
        ASSERT_NE(nullptr, cGameSounds::getSingletonPtr());
        EXPECT_EQ(1, cGameConfig::getSingleton().m_houses_rent_kk);
        EXPECT_EQ(1u, cUI::getAbsoluteSet().count(cGameSounds::getSingletonPtr()));
        cGameSounds::getSingleton().playMenuMusic(true);
        EXPECT_TRUE(app.frames(3));
        app.shutdown();
        EXPECT_EQ(nullptr, cGameSounds::getSingletonPtr());
        EXPECT_EQ(nullptr, cGameConfig::getSingletonPtr());
        EXPECT_EQ(std::string::npos, app.readLog().find("Unknown sound id"));
    }

    TEST(GameStartUp, WithoutItsConfigurationTheGameStopsNamingTheFile)
    {
        setenv("ALSOFT_DRIVERS", "null", 1);
        TestApplication app;
        cAppDelegate game;
        playTheGame(app, game);
        // The game's data without the configuration: the engine's pack, the sounds, and the rest of
        // the game's files loose in the data folder.
        const LooseData data({"GameConfig.xml"});
        data.use(app);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(1, runApplication()) << "a start that cannot go on is no normal end";
        const std::string message = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(std::string::npos, message.find("The game can't start: ")) << message;
        const std::string log = app.readLog();
        EXPECT_NE(std::string::npos, log.find("The game cannot go on without \"GameConfig.xml\"")) << log;
        EXPECT_NE(std::string::npos, log.find("cGameConfig::cGameConfig()\nvoid cAppDelegate::createComponents()"));
        EXPECT_EQ(nullptr, cGameConfig::getSingletonPtr());
        EXPECT_EQ(nullptr, cGameSounds::getSingletonPtr());
    }
}
