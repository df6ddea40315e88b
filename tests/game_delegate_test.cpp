// The game's delegate under a running engine with the game's data: its first screen asks a new
// player's name and opens level 1 a step a frame; closing the window pauses the level under the exit
// question over the dimming layer, a second close adds no second question, No and Escape resume the
// level, Yes ends the level and the main loop; shutdown takes the game's objects down.
#include "AppDelegate.h"
#include "FirstScreen.h"
#include "Game.h"
#include "Menus/FadeScreen.h"
#include "TestApplication.h"
#include "UI/YesNoExit.h"
#include "ui/dialogs/uiNewProfile.h"
#include "ui/input/uiInputManager.h"
#include "ui/utils/uiUI.h"
#include "ui/views/uiTextAnimButton.h"
#include "ui/views/uiTextInput.h"
#include "vrxProfile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace vrx::test
{
    namespace
    {
        class GameDelegateTest : public ::testing::Test
        {
        protected:
            void SetUp() override
            {
                setenv("ALSOFT_DRIVERS", "null", 1);
                m_app.delegate().onCreateComponents = [this] { m_game.createComponents(); };
                m_app.delegate().onShutdownCall = [this] { m_game.onShutdown(); };
                m_app.start();
            }

            Bool framesUntil(const std::function<Bool()>& condition, int most = 600)
            {
                for (int i = 0; i < most && !condition(); ++i)
                    if (!m_app.frames(1))
                        return false;
                return condition();
            }

            static int exitQuestions()
            {
                int n = 0;
                for (cView* view : cUI::getProcessSet())
                    n += dynamic_cast<cYesNoExit*>(view) != nullptr ? 1 : 0;
                return n;
            }
            static cYesNoExit* exitQuestion()
            {
                for (cView* view : cUI::getProcessSet())
                    if (cYesNoExit* box = dynamic_cast<cYesNoExit*>(view))
                        return box;
                return nullptr;
            }

            TestApplication m_app;
            cAppDelegate m_game;
        };
    }

    TEST_F(GameDelegateTest, AFirstStartAsksANameThenLevelOneIsPlayed)
    {
        ASSERT_NE(nullptr, cFadeScreen::getSingletonPtr());
        EXPECT_FALSE(cFadeScreen::getSingleton().isOwnVisible()) << "the dimming layer starts hidden";
        ASSERT_NE(nullptr, cFirstScreen::getSingletonPtr());
        EXPECT_EQ(cFirstScreen::getSingletonPtr(), m_game.getCurrentScreen());

        ASSERT_TRUE(framesUntil([] { return cNewProfile::getSingletonPtr() != nullptr; }, 5)) << "no player yet";
        EXPECT_TRUE(cFadeScreen::getSingleton().isOwnVisible());
        cNewProfile::getSingleton().getNameEdit()->setText(UTFString("Ada"));
        cNewProfile::onOk(nullptr);
        ASSERT_NE(nullptr, cProfile::getSingletonPtr());
        EXPECT_FALSE(cFadeScreen::getSingleton().isOwnVisible());

        ASSERT_TRUE(framesUntil([] { return cGame::getSingletonPtr() && cGame::getSingleton().m_game_state == PLAYING; }));
        EXPECT_EQ(1, cGame::getSingleton().m_level_num);
        EXPECT_FALSE(cGame::getSingleton().m_cells.empty());
        EXPECT_TRUE(framesUntil([] { return cFirstScreen::getSingletonPtr() == nullptr; }, 5)) << "the first screen goes";
        EXPECT_EQ(cGame::getSingletonPtr(), m_game.getCurrentScreen());
    }

    TEST_F(GameDelegateTest, ClosingAsksAndOnlyYesEndsTheGame)
    {
        new cProfile(UTFString("Tester"));
        ASSERT_TRUE(framesUntil([] { return cGame::getSingletonPtr() && cGame::getSingleton().m_game_state == PLAYING; }));
        cGame& level = cGame::getSingleton();
        ASSERT_TRUE(level.m_active);

        const struct
        {
            const char* answer;
            std::function<void(cYesNoExit*)> give;
        } declines[] = {
            {"No", [](cYesNoExit* box) { cYesNoExit::onNoButton(box->noButton()); }},
            {"Escape", [](cYesNoExit*) { cInputManagerUI::getSingleton().keyPressed(OIS::KeyEvent(nullptr, OIS::KC_ESCAPE, 0)); }},
        };
        for (const auto& decline : declines)
        {
            SCOPED_TRACE(decline.answer);
            EXPECT_FALSE(m_game.onClose()) << "the window stays open";
            EXPECT_FALSE(level.m_active) << "the level pauses under the question";
            EXPECT_TRUE(m_game.isExitDialogShown());
            EXPECT_FALSE(m_game.onClose());
            ASSERT_TRUE(m_app.frames(1));
            EXPECT_EQ(1, exitQuestions()) << "a second close adds no second question";
            EXPECT_TRUE(cFadeScreen::getSingleton().isOwnVisible());
            EXPECT_LT(cFadeScreen::getSingleton().getDeep(), 200.0f) << "the layer lies behind the question";
            EXPECT_GT(cFadeScreen::getSingleton().getDeep(), 100.0f) << "and in front of the level";

            decline.give(exitQuestion());
            EXPECT_TRUE(level.m_active) << "the level resumes";
            EXPECT_FALSE(m_game.isExitDialogShown());
            EXPECT_FALSE(cFadeScreen::getSingleton().isOwnVisible());
            ASSERT_TRUE(framesUntil([] { return exitQuestions() == 0; }, 120)) << "the question fades away";
            EXPECT_TRUE(m_app.application().isRunning());
        }

        EXPECT_FALSE(m_game.onClose());
        ASSERT_TRUE(m_app.frames(1));
        cYesNoExit::onYesButton(exitQuestion()->yesButton());
        EXPECT_EQ(nullptr, cGame::getSingletonPtr()) << "Yes ends the level at once";
        EXPECT_EQ(nullptr, m_game.getCurrentScreen());
        EXPECT_FALSE(m_app.application().isRunning());
        m_app.shutdown();
        EXPECT_EQ(nullptr, cFadeScreen::getSingletonPtr());
        EXPECT_EQ(nullptr, cProfile::getSingletonPtr());
    }
}
