// The menu over a paused level in the running game with its own data: every button and every answer
// of its question in one table, checked by the screen that follows and the level's state; a restart
// on frames of 0.05 s and of 0.1 s, building the level again from its record as the old level held
// it; one question box for Map and Restart, its callbacks and text changed each time; the Escape
// that opens the menu leaves it open; the options bring the menu back whole; and the lost focus
// opens the menu only while the level is played. Quitting over the menu keeps the level in play and
// takes the menu down with the game; leaving a continued street for the map or the main menu gives
// its save up.
#include "Game.h"
#include "LevelSave.h"
#include "GameFixture.h"
#include "Menus/FadeScreen.h"
#include "Tutorial/TutorialManager.h"
#include "UI/GCYesNo.h"
#include "UI/GameMenu.h"
#include "UI/Map/MapView.h"
#include "UI/Options.h"
#include "UI/YesNoExit.h"
#include "ui/input/uiInputManager.h"
#include "ui/utils/uiScavenger.h"
#include "ui/utils/uiUI.h"
#include "ui/views/uiAlphaBack.h"
#include "ui/views/uiMultilineText.h"
#include "ui/views/uiTextAnimButton.h"
#include "ui/views/uiTextLine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace vrx::test
{
    namespace
    {
        class GameMenuTest : public GameFixture
        {
        protected:
            void SetUp() override
            {
                GameFixture::SetUp();
                seasonedPlayerWithoutMenu("Iona");
            }

            // Level 7 (no tip of its own), or the one already there, played: its clock runs.
            void playSeven()
            {
                if (!level())
                    playLevel(7);
                ASSERT_NE(nullptr, level());
                level()->runLevel();
                ASSERT_EQ(PLAYING, level()->m_game_state);
            }

            static cGame* level() { return cGame::getSingletonPtr(); }
            static cUGameMenu* menu() { return cUGameMenu::getSingletonPtr(); }
            cView* current() const { return m_game.getCurrentScreen(); }

            // The menu on screen as the player can use it: shown, enabled, the current screen,
            // taking Escape, the dimming layer under it, the level paused.
            void expectMenuUp()
            {
                ASSERT_NE(nullptr, menu());
                EXPECT_FALSE(cScavenger::isInGarbage(menu()));
                EXPECT_TRUE(menu()->isVisible());
                EXPECT_TRUE(menu()->isEnabled());
                EXPECT_EQ(static_cast<cView*>(menu()), current());
                EXPECT_TRUE(cInputManagerUI::getSingleton().isKeyPressBound(menu(), &cUGameMenu::onEscapeKey));
                EXPECT_TRUE(cFadeScreen::getSingleton().isVisible());
                EXPECT_LT(cFadeScreen::getSingleton().getDeep(), menu()->continueButton()->getDeep());
                ASSERT_NE(nullptr, level());
                EXPECT_FALSE(level()->m_active);
            }

            static void escape() { cInputManagerUI::getSingleton().keyPressed(OIS::KeyEvent(nullptr, OIS::KC_ESCAPE, 0)); }
            static void press(vrx::cTextAnimButton* button)
            {
                ASSERT_TRUE(button->getOnClick());
                button->getOnClick()(button);
            }

            // Escape in play, then frames: the menu is up.
            void openMenu()
            {
                escape();
                ASSERT_TRUE(m_app.frames(2));
                expectMenuUp();
            }

            // The question box over the dimming layer, once its Yes takes clicks (it waits a moment).
            cGCYesNo* questionUp()
            {
                cGCYesNo* box = menu() ? menu()->yesNo() : nullptr;
                EXPECT_NE(nullptr, box);
                if (!box)
                    return nullptr;
                EXPECT_EQ(static_cast<cView*>(box), current());
                EXPECT_FALSE(menu()->isVisible());
                EXPECT_TRUE(framesUntil([box] { return box->m_yes_button->isEnabled(); }, 120, false));
                return box;
            }
        };
    }

    // Each button, and each answer of the question where there is one: the screen that follows and
    // the level's state.
    TEST_F(GameMenuTest, EachButtonAndAnswerLeadsWhereThePlayerExpects)
    {
        enum eAfter
        {
            LEVEL_PLAYS,
            MENU_AGAIN,
            MAIN_MENU,
            MAP,
            SAME_LEVEL_AGAIN
        };
        enum eAnswer
        {
            NONE,
            YES,
            NO
        };
        struct Case
        {
            const char* name;
            vrx::cTextAnimButton* (cUGameMenu::*button)() const;
            eAnswer answer;
            eAfter after;
            // Level 1's goals tip is up under the menu.
            Bool tip_up = false;
        } cases[] = {
            {"Continue", &cUGameMenu::continueButton, NONE, LEVEL_PLAYS},
            {"Escape", nullptr, NONE, LEVEL_PLAYS},
            {"Help", &cUGameMenu::helpButton, NONE, LEVEL_PLAYS},
            {"Map, No", &cUGameMenu::mapButton, NO, MENU_AGAIN},
            {"Restart, No", &cUGameMenu::restartButton, NO, MENU_AGAIN},
            {"Restart, Yes", &cUGameMenu::restartButton, YES, SAME_LEVEL_AGAIN},
            {"Map, Yes", &cUGameMenu::mapButton, YES, MAP},
            {"Main menu", &cUGameMenu::mainMenuButton, NONE, MAIN_MENU},
            {"Main menu with a tip up", &cUGameMenu::mainMenuButton, NONE, MAIN_MENU, true},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            if (c.tip_up)
            {
                // A player who has launched no level beyond the first meets its goals tip.
                cProfile::setIntProperty("MaxLaunchedLvl", 0);
                playLevel(1);
                ASSERT_TRUE(framesUntil([] { return cTutorialManager::getSingleton().currentTip() == 0; }, 300, false));
                // The menu over the tip: its buttons take clicks.
                escape();
                ASSERT_TRUE(m_app.frames(2));
                ASSERT_NE(nullptr, menu());
                EXPECT_EQ(static_cast<cView*>(menu()), current());
                EXPECT_TRUE(menu()->isEnabled());
            }
            else
            {
                if (!level() || level()->m_game_state != PLAYING)
                    playSeven();
                openMenu();
            }
            cGame* before = level();
            const std::uint64_t serial = before->serial();
            const Float clock = before->m_level_time;
            if (c.button)
                press((menu()->*c.button)());
            else
                escape();
            if (c.answer != NONE)
            {
                cGCYesNo* box = questionUp();
                ASSERT_NE(nullptr, box);
                EXPECT_EQ(c.button == &cUGameMenu::mapButton ? menu()->mapText() : menu()->replayText(),
                          box->m_text->getText());
                press(c.answer == YES ? box->m_yes_button : box->m_no_button);
            }
            ASSERT_TRUE(m_app.frames(3));
            switch (c.after)
            {
            case LEVEL_PLAYS:
                ASSERT_EQ(before, level());
                EXPECT_TRUE(level()->m_active);
                EXPECT_TRUE(level()->m_menu_button->isEnabled());
                EXPECT_EQ(static_cast<cView*>(level()), current()) << "never the discarded menu";
                EXPECT_EQ(nullptr, menu()) << "gone after the frame";
                EXPECT_FALSE(cFadeScreen::getSingleton().isVisible());
                ASSERT_TRUE(m_app.frames(10));
                EXPECT_LT(clock, level()->m_level_time) << "the clock moves again";
                break;
            case MENU_AGAIN:
                expectMenuUp();
                EXPECT_TRUE(framesUntil([] { return !menu()->yesNo()->isVisible(); }, 60, false)) << "the question goes";
                EXPECT_EQ(before, level());
                EXPECT_FLOAT_EQ(clock, level()->m_level_time);
                press(menu()->continueButton());
                ASSERT_TRUE(m_app.frames(2));
                break;
            case MAIN_MENU:
                EXPECT_EQ(nullptr, level()) << "left without a question";
                EXPECT_TRUE(menuArmed());
                EXPECT_EQ(nullptr, menu());
                // The exit question answered No gives the menu back, buttons and all.
                m_game.onClose();
                EXPECT_FALSE(cMainMenu::getSingleton().isEnabled());
                onExitDecline(nullptr);
                EXPECT_TRUE(menuArmed());
                cScavenger::discard(cMainMenu::getSingletonPtr());
                ASSERT_TRUE(m_app.frames(1));
                break;
            case MAP:
                EXPECT_EQ(nullptr, level());
                ASSERT_NE(nullptr, cMapView::current());
                EXPECT_EQ(static_cast<cView*>(cMapView::current()), current());
                EXPECT_EQ(nullptr, menu());
                cScavenger::discard(cMapView::current());
                ASSERT_TRUE(m_app.frames(1));
                break;
            case SAME_LEVEL_AGAIN:
                EXPECT_TRUE(framesUntil([&] { return level() && level()->serial() != serial && level()->m_game_state >= READY; }));
                ASSERT_NE(nullptr, level());
                EXPECT_NE(serial, level()->serial()) << "a new level";
                EXPECT_EQ(7, level()->m_level_num);
                EXPECT_EQ(static_cast<cView*>(level()), current());
                EXPECT_EQ(nullptr, menu());
                level()->runLevel();
                break;
            }
        }
    }

    // Yes on Restart: two steps of 0.1 s while the menu is hidden and the level paused, the new
    // loading screen current at once; with frames of 0.1 s both steps fall in one frame. The new
    // level is built from the record as the old one held it when it went.
    TEST_F(GameMenuTest, RestartTearsDownAndBuildsAgainInTwoSteps)
    {
        const struct
        {
            Float dt;
            int teardown_frame, new_level_frame;
        } cases[] = {{0.05f, 2, 3}, {0.1f, 1, 1}};
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.dt);
            playSeven();
            openMenu();
            press(menu()->restartButton());
            cGCYesNo* box = questionUp();
            ASSERT_NE(nullptr, box);
            cGame* old_level = level();
            const std::uint64_t old_serial = old_level->serial();
            press(box->m_yes_button);
            EXPECT_TRUE(menu()->isRestarting());
            EXPECT_EQ(static_cast<cView*>(menu()), current()) << "the hidden menu, until the loading screen";
            // Changed after Yes: the new level takes what the old one holds when it goes.
            old_level->m_level_info.m_reputation = 23;
            int frame = 0;
            while (level() && level()->serial() == old_serial)
            {
                ASSERT_FALSE(menu()->isVisible());
                ASSERT_FALSE(level()->m_active);
                ASSERT_TRUE(m_app.frames(1, c.dt));
                ++frame;
                ASSERT_LE(frame, c.teardown_frame);
            }
            EXPECT_EQ(c.teardown_frame, frame) << "the old level goes";
            while (!level())
            {
                ASSERT_TRUE(m_app.frames(1, c.dt));
                ++frame;
                ASSERT_LE(frame, c.new_level_frame);
            }
            EXPECT_EQ(c.new_level_frame, frame) << "the new level comes";
            EXPECT_NE(nullptr, currentPreloader()) << "the new loading screen is the current screen";
            EXPECT_EQ(23, level()->m_level_info.m_reputation);
            EXPECT_EQ(7, level()->m_level_info.m_level);
            EXPECT_FALSE(level()->m_level_info.m_continue) << "a fresh level, not the save";
            ASSERT_TRUE(framesUntil([] { return level()->m_game_state >= READY; }));
            EXPECT_EQ(nullptr, menu());
        }
    }

    // Map asked and declined, then Restart: the same box with the other text and callbacks, so
    // that its Yes restarts the level rather than opening the map.
    TEST_F(GameMenuTest, TheQuestionBoxIsReusedWithNewCallbacksAndText)
    {
        playSeven();
        openMenu();
        press(menu()->mapButton());
        cGCYesNo* first = questionUp();
        ASSERT_NE(nullptr, first);
        press(first->m_no_button);
        ASSERT_TRUE(m_app.frames(2));
        expectMenuUp();
        press(menu()->restartButton());
        cGCYesNo* second = questionUp();
        EXPECT_EQ(first, second);
        ASSERT_NE(nullptr, second);
        EXPECT_EQ(menu()->replayText(), second->m_text->getText());
        EXPECT_NE(menu()->mapText(), menu()->replayText());
        press(second->m_yes_button);
        EXPECT_TRUE(framesUntil([] { return level() && level()->m_game_state >= READY && !menu(); }));
        EXPECT_EQ(nullptr, cMapView::current()) << "no map: the restart's Yes";
    }

    // The Escape that opens the menu is not also the menu's Escape: the menu stays until the next.
    TEST_F(GameMenuTest, TheEscapeThatOpensTheMenuLeavesItOpen)
    {
        playSeven();
        escape();
        ASSERT_NE(nullptr, menu());
        EXPECT_TRUE(menu()->isVisible()) << "within the same key press";
        ASSERT_TRUE(m_app.frames(10));
        expectMenuUp();
        escape();
        ASSERT_TRUE(m_app.frames(2));
        EXPECT_EQ(nullptr, menu());
        EXPECT_TRUE(level()->m_active);
    }

    // Options over the menu take Escape; their close brings the menu back with its Escape and the
    // dimming layer under it. Opened again, they come afresh over the menu.
    TEST_F(GameMenuTest, OptionsCloseBackToTheMenuWithItsEscapeAndDimming)
    {
        playSeven();
        openMenu();
        for (int round = 0; round < 2; ++round)
        {
            SCOPED_TRACE(round);
            press(menu()->optionsButton());
            ASSERT_NE(nullptr, cOptions::getSingletonPtr());
            cOptions* options = cOptions::getSingletonPtr();
            EXPECT_EQ(static_cast<cView*>(options), current());
            EXPECT_FALSE(menu()->isVisible());
            EXPECT_FALSE(cInputManagerUI::getSingleton().isKeyPressBound(menu(), &cUGameMenu::onEscapeKey))
                << "Escape belongs to the options";
            EXPECT_LT(cFadeScreen::getSingleton().getDeep(), options->okButton()->getDeep());
            ASSERT_TRUE(m_app.frames(30));
            escape();
            ASSERT_TRUE(m_app.frames(1));
            expectMenuUp();
            ASSERT_TRUE(framesUntil([] { return cOptions::getSingletonPtr() == nullptr; }, 120, false));
            expectMenuUp();
        }
    }

    // The lost focus opens the menu while the level is played, over the menu's own question or
    // options too; not in READY and not under the exit question.
    TEST_F(GameMenuTest, LostFocusOpensTheMenuOnlyInPlay)
    {
        playLevel(7);
        ASSERT_EQ(READY, level()->m_game_state);
        m_game.onFocusChanged(false);
        m_game.onFocusChanged(true);
        EXPECT_EQ(nullptr, menu()) << "not in READY";
        EXPECT_TRUE(level()->m_active);

        level()->runLevel();
        m_game.onClose();
        m_game.onFocusChanged(false);
        m_game.onFocusChanged(true);
        EXPECT_EQ(nullptr, menu()) << "not under the exit question";
        onExitDecline(nullptr);
        ASSERT_TRUE(m_app.frames(30));
        EXPECT_TRUE(level()->m_active);

        m_game.onFocusChanged(false);
        m_game.onFocusChanged(true);
        ASSERT_TRUE(m_app.frames(2));
        expectMenuUp();

        press(menu()->mapButton());
        ASSERT_NE(nullptr, questionUp());
        m_game.onFocusChanged(false);
        ASSERT_TRUE(m_app.frames(30));
        expectMenuUp();
        EXPECT_FALSE(menu()->yesNo()->isVisible()) << "the question faded out";

        press(menu()->optionsButton());
        ASSERT_TRUE(m_app.frames(2));
        m_game.onFocusChanged(false);
        ASSERT_TRUE(framesUntil([] { return cOptions::getSingletonPtr() == nullptr; }, 120, false));
        expectMenuUp();
        escape();
        ASSERT_TRUE(m_app.frames(2));
        EXPECT_TRUE(level()->m_active);
    }

    // The exit question over the menu: No gives the menu back with its Escape; the level in play is
    // saved before the question is asked, Yes keeps it for the next visit, and the menu goes with
    // the game.
    TEST_F(GameMenuTest, QuittingOverTheMenuKeepsTheLevelAndTakesTheMenuDown)
    {
        playSeven();
        openMenu();
        const auto exitQuestion = [] {
            for (cView* view : cUI::getProcessSet())
                if (cYesNoExit* box = dynamic_cast<cYesNoExit*>(view))
                    return box;
            return static_cast<cYesNoExit*>(nullptr);
        };
        m_game.onClose();
        EXPECT_FALSE(menu()->isEnabled()) << "no click reaches the menu under the question";
        onExitDecline(nullptr);
        ASSERT_TRUE(m_app.frames(30));
        expectMenuUp();

        m_game.onClose();
        ASSERT_TRUE(m_app.frames(1));
        ASSERT_NE(nullptr, exitQuestion());
        EXPECT_TRUE(hasBinarySave()) << "the paused level is saved before the question";
        cYesNoExit::onYesButton(exitQuestion()->yesButton());
        EXPECT_TRUE(hasBinarySave()) << "the paused level was in play";
        EXPECT_EQ(nullptr, level());
        m_app.shutdown();
        EXPECT_EQ(nullptr, menu());
    }
}

namespace vrx::test
{
    // A street continued from its save, then left through the menu. Map asks whether to leave, as
    // the town built here is not kept: its Yes gives the save up, and so does Main menu, which asks
    // nothing, so that neither map brings up the street as it stood before. No keeps the save.
    TEST_F(GameMenuTest, LeavingAContinuedStreetGivesItsSaveUp)
    {
        enum eWay
        {
            MAP_YES,
            MAP_NO,
            MAIN_MENU
        };
        const struct
        {
            const char* name;
            eWay way;
        } cases[] = {{"Map, No", MAP_NO}, {"Map, Yes", MAP_YES}, {"Main menu", MAIN_MENU}};
        const auto offer = [this] { return dynamic_cast<cGCYesNo*>(current()); };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            // Level 7 played and saved, then continued as the map's offer continues it.
            if (!level())
            {
                playSeven();
                ASSERT_TRUE(level()->save());
                endLevel();
                ASSERT_TRUE(m_app.frames(2));
                sLevelInfo saved;
                ASSERT_TRUE(getBinarySaveInfo(saved));
                startLevel(saved);
                ASSERT_TRUE(framesUntil([] { return level() && level()->m_game_state >= READY; }));
                ASSERT_TRUE(level()->m_continued);
                level()->runLevel();
            }
            openMenu();
            if (c.way == MAIN_MENU)
            {
                press(menu()->mainMenuButton());
                ASSERT_TRUE(menuArmed());
                ASSERT_TRUE(startWhenOffered()) << "the player has played: Start opens the map";
            }
            else
            {
                press(menu()->mapButton());
                cGCYesNo* box = questionUp();
                ASSERT_NE(nullptr, box);
                EXPECT_EQ("Leave this street for the map? The town built here is not kept.",
                          box->m_text->getText().asUTF8());
                press(c.way == MAP_YES ? box->m_yes_button : box->m_no_button);
            }
            if (c.way == MAP_NO)
            {
                ASSERT_TRUE(m_app.frames(3));
                expectMenuUp();
                EXPECT_TRUE(hasBinarySave()) << "the street is played on from its save";
                press(menu()->continueButton());
                ASSERT_TRUE(m_app.frames(2));
                continue;
            }
            ASSERT_TRUE(framesUntil(
                [] { return cMapView::current() && cMapView::current()->getAlphaFade() == cAlphaBack::AF_NONE; }, 300,
                false));
            ASSERT_TRUE(m_app.frames(10));
            EXPECT_EQ(nullptr, level());
            EXPECT_EQ(nullptr, offer()) << "no offer of the street left behind: "
                                        << (offer() ? offer()->m_text->getText().asUTF8() : "");
            EXPECT_EQ(static_cast<cView*>(cMapView::current()), current());
            EXPECT_FALSE(hasBinarySave());
            cScavenger::discard(cMapView::current());
            ASSERT_TRUE(m_app.frames(1));
        }
    }
}
