// The pause the player asks for, on the windowless level fixture with the real tutorial and the
// level's own menu: Escape or the menu button pauses a ready or a running level, with or without a
// tip on screen; Escape or the menu's Continue goes on, bringing the tip back and keeping a pause the
// tip holds; the exit question's No leaves the menu working; any number of pauses leave the
// level, its tip and its clock as they were. Beside it, the menu button's own rules, the views a
// carried building lets take clicks, the level-2 tab guard with the tutorial off, and the cells
// every level draws.
#include "LevelFixture.h"
#include "AppDelegate.h"
#include "TutorialFiles.h"
#include "TutorialLevelFixture.h"
#include "UI/GameMenu.h"
#include "UI/UIButton.h"
#include "ui/utils/uiScavenger.h"
#include "ui/views/uiPicture.h"
#include "ui/views/uiTextAnimButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace vrx::test
{
    namespace
    {
        const char* kConfig = R"(<GameConfig show_eco_param_lvl="100" show_worker_param_lvl="100"
            show_ppl_param_lvl="100" show_power_param_lvl="100" auto_rent_time="0" max_money_value="100000"
            max_workers_value="50"><EcoUpgradeK><L value="1"/></EcoUpgradeK></GameConfig>)";

        const char* kTypes = R"(<Units><U Name="Money"/><U Name="Men"/>
            <U Name="LotCell" Category="cell" Size="1 1"/><U Name="RoadCell" Category="cell" Size="1 1"/>
            <U Name="GrassCell" Category="cell" Size="1 1"/>
            <U Name="Hut" Category="house" Rent="true" Size="1 1"><Upgrades><L RentValue="40" UpgradeTime="4">
                <ResUp><Res Name="Money" Count="10"/></ResUp></L></Upgrades></U></Units>)";

        // Four lots, a two-track road of four cells and a grass cell; a hut on the first lot.
        const char* kLevel = R"(<Level><Goals><G type="0" number="1000000"/></Goals>
            <InitialResources><Item Name="Money" Count="500"/><Item Name="Men" Count="10"/></InitialResources>
            <Cells><C Type="LotCell" Pos="0 0"/><C Type="LotCell" Pos="1 0"/><C Type="LotCell" Pos="2 0"/>
                <C Type="LotCell" Pos="3 0"/><C Type="RoadCell" Pos="0 1"/><C Type="RoadCell" Pos="1 1"/>
                <C Type="RoadCell" Pos="2 1"/><C Type="RoadCell" Pos="3 1"/><C Type="RoadCell" Pos="0 2"/>
                <C Type="RoadCell" Pos="1 2"/><C Type="RoadCell" Pos="2 2"/><C Type="RoadCell" Pos="3 2"/>
                <C Type="GrassCell" Pos="0 3"/></Cells>
            <Units><U Type="Hut" Id="hut" Cell="0 0" IsPlayer="true"/></Units></Level>)";

        const char* kGame = R"(<Game field_offset='300 300' cell_offset_right='40 0' cell_offset_down='0 40'
            cells_deep='5'>
            <MenuButton Visible="true" Enable="true" Size="40 40" Position="1000 20"/>
            <PausePic Visible="true" Enable="true" Size="40 40" Position="512 384"/></Game>)";

        // The level's menu with its Continue alone.
        const char* kMenu = R"(<GameMenu Enable="true">
            <ContinueButton Visible="true" Enable="true" Size="200 58" Position="512 300"/></GameMenu>)";

        // Pausing, by the key or the menu button; going on, by the key or the menu's Continue.
        enum eWay
        {
            BY_KEY,
            BY_MOUSE
        };

        class LevelPauseTest : public TutorialLevelFixture
        {
        protected:
            // Level 7 (no tip of its own) with the real tutorial and the level's own pause screen.
            void load(const std::string& level = kLevel)
            {
                m_tutorial.reset();
                for (Int tip = 0; tip < TIPS_COUNT; ++tip)
                    cProfile::setIntProperty("tut_" + std::to_string(tip), 0);
                writeGameFile("GameMenu.xml", kMenu);
                loadLevel(kConfig, kTypes, level, 7, kGame);
                m_tutorial.reset(new TestTutorial(
                    [this](const std::string& name, const std::string& text) { writeGameFile(name, text); }));
                m_game->setInterfaces({&m_screens, &m_screens, nullptr, &m_screens, &m_screens, &m_screens, nullptr});
                ASSERT_TRUE(startLevel());
            }

            cUIButton* menuButton() { return m_game->m_menu_button; }
            static cUGameMenu* pauseScreen() { return cUGameMenu::getSingletonPtr(); }
            static Bool menuOpen()
            {
                return pauseScreen() && pauseScreen()->isOwnVisible() && !cScavenger::isInGarbage(pauseScreen());
            }

            void pause(eWay way)
            {
                if (way == BY_KEY)
                    pressKey(OIS::KC_ESCAPE);
                else
                    clickAt(menuButton()->getPosition());
            }
            void goOn(eWay way)
            {
                if (way == BY_KEY)
                    pressKey(OIS::KC_ESCAPE);
                else
                {
                    ASSERT_NE(nullptr, pauseScreen());
                    clickAt(pauseScreen()->continueButton()->getPosition());
                }
            }

            cAppDelegate m_delegate;
        };
    }

    // Every way in and out, in both states and with no tip, a tip that lets the level run and one
    // that holds it (whose pause the menu can only meet when the level opens it itself, as on a lost
    // focus); three rounds each leave the level as it was.
    TEST_F(LevelPauseTest, EscapeOrTheMenuButtonPausesAndEscapeOrAClickGoesOn)
    {
        enum eTip
        {
            NO_TIP,
            RUNNING_TIP,
            HOLDING_TIP
        };
        for (const Bool playing : {false, true})
            for (const eTip tip : {NO_TIP, RUNNING_TIP, HOLDING_TIP})
                for (const eWay in : {BY_KEY, BY_MOUSE})
                    for (const eWay out : {BY_KEY, BY_MOUSE})
                    {
                        SCOPED_TRACE(std::string(playing ? "playing" : "ready") + ", tip " + std::to_string(tip) +
                                     ", in " + std::to_string(in) + ", out " + std::to_string(out));
                        load();
                        if (playing)
                            m_game->runLevel();
                        if (tip != NO_TIP)
                        {
                            ASSERT_TRUE(tutorial().checkAndShow(TIP_NO_WORKERS, TIP_TYPE_OK, tip == HOLDING_TIP, nullptr));
                        }
                        const Bool held = tip == HOLDING_TIP;
                        for (Int round = 0; round < 3; ++round)
                        {
                            SCOPED_TRACE("round " + std::to_string(round));
                            if (held)
                            {
                                pause(in);
                                EXPECT_TRUE(tutorial().isAnyTipVisible()) << "a paused level opens no menu itself";
                                cGame::onShowGameMenu_mouse(nullptr);
                            }
                            else
                                pause(in);
                            ASSERT_FALSE(m_game->m_active);
                            const Float clock = m_game->m_level_time;
                            EXPECT_TRUE(menuOpen());
                            EXPECT_EQ(static_cast<cView*>(pauseScreen()), m_delegate.getCurrentScreen());
                            EXPECT_FALSE(tutorial().isAnyTipVisible());
                            EXPECT_FALSE(menuButton()->isEnabled());
                            EXPECT_EQ(playing, m_game->m_pause_pic->isOwnVisible());
                            runFrames(10);
                            EXPECT_FLOAT_EQ(clock, m_game->m_level_time) << "the clock stands";

                            goOn(out);
                            EXPECT_FALSE(menuOpen());
                            EXPECT_EQ(!held, m_game->m_active);
                            EXPECT_EQ(!held, menuButton()->isEnabled());
                            EXPECT_FALSE(m_game->m_pause_pic->isOwnVisible());
                            EXPECT_EQ(tip != NO_TIP, tutorial().isAnyTipVisible());
                            EXPECT_EQ(tip != NO_TIP ? static_cast<cView*>(tutorial().window()) : m_game.get(),
                                      m_delegate.getCurrentScreen());
                            runFrames(10);
                            if (playing && !held)
                            {
                                EXPECT_LT(clock, m_game->m_level_time) << "the clock moves again";
                            }
                            EXPECT_EQ(held, tutorial().getPausedByTip());
                        }
                        if (tip != NO_TIP)
                        {
                            tutorial().stopCurrentTip();
                            EXPECT_TRUE(m_game->m_active) << "the tip's end lets the level go on";
                        }
                    }
    }

    // The exit question disables the screen the level pauses under, and its No brings the screen
    // back to life: the pause still ends by Escape. A tip window that is the screen is disabled
    // under the question too, and No gives it and the level back.
    TEST_F(LevelPauseTest, TheExitQuestionsNoLeavesThePausedScreenWorking)
    {
        load();
        m_game->runLevel();
        pressKey(OIS::KC_ESCAPE);
        ASSERT_EQ(static_cast<cView*>(pauseScreen()), m_delegate.getCurrentScreen());
        m_delegate.onClose();
        EXPECT_FALSE(pauseScreen()->isEnabled());
        onExitDecline(nullptr);
        EXPECT_TRUE(pauseScreen()->isEnabled());
        EXPECT_FALSE(m_game->m_active);
        pressKey(OIS::KC_ESCAPE);
        EXPECT_TRUE(m_game->m_active);
        EXPECT_EQ(m_game.get(), m_delegate.getCurrentScreen());

        ASSERT_TRUE(tutorial().checkAndShow(TIP_NO_WORKERS, TIP_TYPE_OK, false, nullptr));
        ASSERT_EQ(tutorial().window(), m_delegate.getCurrentScreen());
        m_delegate.onClose();
        EXPECT_FALSE(tutorial().window()->isEnabled()) << "its OK takes no click under the question";
        EXPECT_FALSE(m_game->m_active);
        onExitDecline(nullptr);
        EXPECT_TRUE(tutorial().window()->isEnabled());
        EXPECT_TRUE(m_game->m_active);
    }

    // The menu button stands on its own, out of the level's view tree, and takes clicks only while
    // the level runs; a carried building leaves the clicks to it alone.
    TEST_F(LevelPauseTest, TheMenuButtonIsItsOwnViewAndTheOnlyOneACarriedBuildingLeaves)
    {
        load();
        EXPECT_EQ(nullptr, menuButton()->getParent());
        EXPECT_TRUE(menuButton()->isEnabled());
        m_game->setPause(true);
        EXPECT_FALSE(menuButton()->isEnabled());
        m_game->setPause(false);
        EXPECT_TRUE(menuButton()->isEnabled());

        m_game->startDragHouse(cUnitsConfig::getSingleton().unitType(cUnitsConfig::getSingleton().typeIdOrNone("Hut")));
        ASSERT_TRUE(m_game->isDragging());
        EXPECT_TRUE(isTutorAllowedView(menuButton()));
        EXPECT_FALSE(isTutorAllowedView(m_game->m_tutor_block_view));
        pressKey(OIS::KC_ESCAPE);
        EXPECT_FALSE(m_game->m_active) << "Escape pauses a level with a building carried";
        pressKey(OIS::KC_ESCAPE);
        EXPECT_TRUE(m_game->isDragging()) << "and going on carries it still";
        m_game->stopDragHouse(true);
    }

    // Every cell the level file names is drawn, flat on the ground at the plots' depth; the plots
    // under a building are hidden.
    TEST_F(LevelPauseTest, EveryCellOfTheLevelIsDrawnOnTheGround)
    {
        load();
        Int roads = 0;
        for (const cUnitPtr& cell : m_game->m_cells)
        {
            SCOPED_TRACE(cell->unitText());
            const Bool under_hut = cell->getHolder() != nullptr;
            EXPECT_EQ(!under_hut, cell->isVisible());
            if (!under_hut)
            {
                EXPECT_FLOAT_EQ(5.0f, cell->getDeep());
            }
            roads += cell->isTypeOf("RoadCell") ? 1 : 0;
        }
        EXPECT_EQ(8, roads);
    }
}
