// The whole game under a running engine with the game's data, as the player meets it: the game's
// delegate makes its components (and its first screen) and takes them down; the logos are left
// out, so the main menu comes at once; levels start from the menu's Start and through the loading
// screen, whose buttons a test presses as the player would, and a new player's comics, which a
// test skips as the player may.
#pragma once

#include "AppDelegate.h"
#include "PlayerSteps.h"
#include "TestApplication.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

namespace vrx::test
{
    // The game's constants with the logos off, laid in the per-user folder before the game starts.
    inline void withoutLogos(TestApplication& app)
    {
        std::string constants = readFile(std::string(VRX_TEST_SOURCE_DIR) + "/data/game/common/constants.xml");
        const std::string on = "Logo=\"true\"";
        ASSERT_NE(std::string::npos, constants.find(on));
        constants.replace(constants.find(on), on.size(), "Logo=\"false\"");
        const std::string folder = app.sharedDir() + "common";
        ASSERT_EQ(0, std::system(("mkdir -p '" + folder + "'").c_str()));
        std::ofstream(folder + "/constants.xml") << constants;
    }

    class GameFixture : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            setenv("ALSOFT_DRIVERS", "null", 1);
            withoutLogos(m_app);
            m_app.delegate().onCreateComponents = [this] { m_game.createComponents(); };
            m_app.delegate().onShutdownCall = [this] { m_game.onShutdown(); };
            m_app.start();
        }

        // Frames until the condition holds, at most `most`; the player presses Start on the menu
        // and Continue on the loading screen as soon as they are offered, unless press_continue is
        // off.
        Bool framesUntil(const std::function<Bool()>& condition, int most = 600, Bool press_continue = true)
        {
            for (int i = 0; i < most && !condition(); ++i)
            {
                if (press_continue)
                {
                    startWhenOffered();
                    continueWhenLoaded();
                }
                if (!m_app.frames(1))
                    return false;
            }
            return condition();
        }

        TestApplication m_app;
        cAppDelegate m_game;
    };
}
