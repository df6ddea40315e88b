// The whole game under a running engine with the game's data, as the player meets it: the game's
// delegate makes its components (and its first screen) and takes them down; the logos are left
// out, so the main menu comes at once; levels start from the menu's Start and through the loading
// screen, whose buttons a test presses as the player would, and a new player's comics, which a
// test skips as the player may.
#pragma once

#include "AppDelegate.h"
#include "PlayerSteps.h"
#include "TestApplication.h"
#include "Game.h"
#include "UI/LevelStart.h"
#include "ui/input/uiInputManager.h"
#include "ui/utils/uiScavenger.h"
#include "vrxProfile.h"

#include <gtest/gtest.h>

#include <cstdlib>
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
        app.writeUserFile("common/constants.xml", constants);
    }

    class GameFixture : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            setenv("ALSOFT_DRIVERS", "null", 1);
            withoutLogos(m_app);
            beforeStart();
            m_app.delegate().onCreateComponents = [this] { m_game.createComponents(); };
            m_app.delegate().onShutdownCall = [this] { m_game.onShutdown(); };
            m_app.start();
        }

        // The game shuts down while its delegate lives: members go in reverse order, the delegate
        // before the application that would shut it down.
        // What one game leaves behind, a next start in the same process meets (the next case, when
        // a binary runs whole): nothing may outlive it.
        void TearDown() override
        {
            m_app.shutdown();
            EXPECT_EQ(0u, cView::getLiveCount()) << "views outlived the game";
            EXPECT_EQ(nullptr, cInputManagerUI::getSingletonPtr()) << "the interface did not come down whole";
        }

        // Runs before the game starts: the place to lay files into the per-user folder.
        virtual void beforeStart() {}

        // A file in the per-user folder, which the game's resources read first.
        void writeUserFile(const std::string& name, const std::string& text) { m_app.writeUserFile(name, text); }

        // The main menu up, its buttons acting and it the current screen, within `most` frames.
        Bool menuArmed(int most = 180)
        {
            return framesUntil(
                [this] {
                    const cMainMenu* menu = cMainMenu::getSingletonPtr();
                    return menu && menu->isVisible() && menu->isEnabled() && menu->startButton()->getOnClick() &&
                           m_game.getCurrentScreen() == menu;
                },
                most, false);
        }

        // A player who has played before and seen every comics, so that a level starts at once; the
        // main menu goes, as it does when a level starts from it.
        void seasonedPlayerWithoutMenu(const char* name)
        {
            new cProfile(UTFString(name));
            cProfile::setIntProperty("Counter", 1);
            for (Int comics = 1; comics <= 5; ++comics)
                cProfile::setIntProperty("comics" + std::to_string(comics), 1);
            ASSERT_TRUE(menuArmed());
            cScavenger::discard(cMainMenu::getSingletonPtr());
            ASSERT_TRUE(m_app.frames(1));
        }

        // Level `number` loaded and ready to play, started as the map starts it.
        void playLevel(Int number)
        {
            sLevelInfo info;
            info.m_level = number;
            info.m_district = (number - 1) / 10;
            info.m_max_reputation = 30;
            info.m_last_level = 40;
            gameCall("the level's start", [&info] { startLevel(info); });
            ASSERT_TRUE(framesUntil([] { return cGame::getSingletonPtr() && cGame::getSingleton().m_game_state >= READY; }));
            ASSERT_TRUE(m_app.frames(2));
        }

        // The pointer moves there and rests a few frames, so that a button hovers in a frame of its
        // own, then clicks; `after` frames follow the click.
        void click(const Vector2& at, int after = 8)
        {
            ASSERT_TRUE(m_app.xdotool("mousemove --window W " + std::to_string(static_cast<int>(at.x)) + " " +
                                      std::to_string(static_cast<int>(at.y))));
            ASSERT_TRUE(m_app.frames(5));
            ASSERT_TRUE(m_app.xdotool("click --window W 1"));
            ASSERT_TRUE(m_app.frames(after));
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
