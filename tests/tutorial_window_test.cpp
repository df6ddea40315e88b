// The tutorial in the running game's window, on the shipped data and a new player's profile: the
// first level's opening tip points at the first goal and narrows the clicks; the build menu's tips
// lead to the small house, whose ghost lot takes the drop; the workers tip pauses the level, shows
// its card and its OK, and the OK clicked through the window resumes play, each tip written into
// the profile file once done.
#include "DialogFixture.h"
#include "Game.h"
#include "GameConfig.h"
#include "GameSounds.h"
#include "Tutorial/BriefTip.h"
#include "Tutorial/TutorialManager.h"
#include "UI/GoalBrief.h"
#include "UI/GoalsPanel.h"
#include "UI/HousePanel.h"
#include "UI/HouseView.h"
#include "UI/LevelUI.h"
#include "UI/ToolPanel.h"
#include "Units/Unit.h"
#include "Units/UnitsConfig.h"
#include "ui/views/uiTextAnimButton.h"
#include "vrxEngine.h"
#include "vrxFrameChanges.h"

#include <OgreRenderWindow.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace vrx::test
{
    namespace
    {
        class TutorialWindowTest : public DialogFixture
        {
        protected:
            void TearDown() override
            {
                m_tutorial.reset();
                if (m_game)
                {
                    m_game->finishLevel();
                    m_game.reset();
                }
                cScavenger::freeAll();
                m_units.reset();
                m_config.reset();
                m_sounds.reset();
                DialogFixture::TearDown();
            }

            std::unique_ptr<cGameConfig> m_config;
            std::unique_ptr<cUnitsConfig> m_units;
            std::unique_ptr<cGameSounds> m_sounds;
            std::unique_ptr<cTutorialManager> m_tutorial;
            std::unique_ptr<cGame> m_game;
        };

        // Only two pictures are looked at: the window, inactive otherwise, draws no frame, while each
        // frame's input, time, logic and views run as ever.
        void drawNothing() { cEngine::getSingleton().getRenderWindow()->setActive(false); }

        // What the window shows, drawn whole in two frames that take no time.
        Ogre::Image drawnPicture(TestApplication& app, const std::string& file)
        {
            cEngine::getSingleton().getRenderWindow()->setActive(true);
            for (int frame = 0; frame < 2; ++frame)
            {
                cFrameChanges::mark();
                EXPECT_TRUE(app.frames(1, 0.0f));
            }
            Ogre::Image image = app.windowImage(file);
            drawNothing();
            return image;
        }

        Bool near(const Ogre::ColourValue& a, const Ogre::ColourValue& b)
        {
            return std::abs(a.r - b.r) < 0.04f && std::abs(a.g - b.g) < 0.04f && std::abs(a.b - b.b) < 0.04f;
        }
    }

    TEST_F(TutorialWindowTest, ANewPlayersFirstLevelShowsItsTipsAndOkResumesPlay)
    {
        drawNothing();
        new cProfile(UTFString("Newcomer"));
        // Past the story that opens the level: the tips come first here.
        cProfile::setIntProperty("comics1", 1);
        m_config.reset(new cGameConfig());
        m_units.reset(new cUnitsConfig());
        m_sounds.reset(new cGameSounds());
        m_tutorial.reset(new cTutorialManager());
        ASSERT_TRUE(m_tutorial->isTutorialOn());
        sLevelInfo info;
        info.m_level = 1;
        m_game.reset(new cGame(info));
        for (int step = 0; step < 10000 && !m_game->processLoad(); ++step)
        {
        }
        m_game->onLoadFinish();
        m_game->start();
        framesUntil([&] { return m_game->m_game_state == PLAYING && m_tutorial->currentTip() == 0; });

        // Tip 0's arrow points at the first goal line, drawn in its own brick red.
        cBriefTip* window = m_tutorial->window();
        cControl* goal = m_game->m_level_ui->goalItem(0);
        ASSERT_NE(nullptr, goal);
        EXPECT_EQ(goal, window->m_pointed_control);
        framesUntil([&] { return window->getAlphaFade() == cAlphaBack::AF_NONE; });
        EXPECT_TRUE(near(Ogre::ColourValue(0xd9 / 255.0f, 0x55 / 255.0f, 0x3b / 255.0f), [&] {
            const Vector2 arrow = window->m_arrow_pic->getPosition();
            const Ogre::Image image = drawnPicture(m_app, "TutorialWindowTestArrow.png");
            const Bool on_screen = arrow.x >= 0 && arrow.y >= 0 && arrow.x < image.getWidth() && arrow.y < image.getHeight();
            EXPECT_TRUE(on_screen) << "the arrow at " << arrow.x << " " << arrow.y;
            if (!on_screen)
                return Ogre::ColourValue::Black;
            return image.getColourAt(static_cast<size_t>(arrow.x), static_cast<size_t>(arrow.y), 0);
        }()));

        // Tip 0 holds the clicks: a click on the street opens nothing, nor one on the build menu.
        click(Vector2(300, 700), [] { return true; });
        EXPECT_EQ(cUnitPtr(), m_game->m_tool_panel->currentUnit());
        cHousePanel* houses = m_game->m_level_ui->housePanel();
        ASSERT_NE(nullptr, houses);
        click(houses->mainButton()->getPosition(), [] { return true; });
        EXPECT_TRUE(houses->isClosed());
        EXPECT_EQ(0, m_tutorial->currentTip());

        // A click on the goal line opens its description over the paused level and ends tip 0;
        // the description's OK gives the level back.
        cGoalBrief* brief = m_game->m_level_ui->goalsPanel()->brief();
        ASSERT_NE(nullptr, brief);
        click(goal->getPosition(), [&] { return brief->isOwnVisible(); });
        EXPECT_TRUE(m_tutorial->isDone(0));
        EXPECT_FALSE(m_game->m_active) << "the description pauses the level";
        EXPECT_NE(std::string::npos,
                  readFile(cProfile::getProfilesDir() + cProfile::getSingleton().getProfileID() + ".xml").find("tut_0"));
        ASSERT_TRUE(m_app.frames(30)) << "the description fades in";
        click(brief->okButton()->getPosition(), [&] { return m_game->m_active; });
        EXPECT_TRUE(m_game->m_active) << "OK resumes the level";

        // The build menu's main button, then the small house: its build tip and the ghost on the
        // tip's lot; a right click keeps the drag, a click on the ghost builds there.
        framesUntil([&] { return m_tutorial->currentTip() == 1; });
        EXPECT_EQ(static_cast<cControl*>(houses->mainButton()), window->m_pointed_control);
        click(houses->mainButton()->getPosition(), [&] { return m_tutorial->currentTip() == 2; });
        cHouseView* small_house = houses->tabHouses(0).front();
        EXPECT_EQ(static_cast<cControl*>(small_house), window->m_pointed_control);
        framesUntil([&] { return !houses->isMoving(); });
        click(small_house->getPosition(), [&] { return m_tutorial->currentTip() == 3; });
        ASSERT_TRUE(m_game->isDragging());
        ASSERT_TRUE(m_game->m_build_tutor_unit);
        // The ghost is where the dragged house stands when it is dropped on the tip's lot.
        const Vector2 lot = m_game->m_build_tutor_unit->getPosition();
        EXPECT_GT(20.0f, (m_game->cellCenterPoint(m_tutorial->tipData(3).m_arrow) - lot).length());
        xdotool("click --window W 3");
        ASSERT_TRUE(m_app.frames(5));
        EXPECT_TRUE(m_game->isDragging());
        click(lot, [&] { return !m_game->isDragging(); });
        EXPECT_TRUE(m_tutorial->isDone(3));
        EXPECT_TRUE(isTutorAllowedView(houses->mainButton()));

        // No workers left: the workers tip pauses the level over its card.
        m_game->m_resources.addItem("Men", 0);
        m_game->checkWorkersTutorial();
        ASSERT_EQ(TIP_NO_WORKERS, m_tutorial->currentTip());
        EXPECT_FALSE(m_game->m_active);
        framesUntil([&] { return window->getAlphaFade() == cAlphaBack::AF_NONE; });
        const Vector2 card = window->m_brief_pos + Vector2(-170, 60);
        EXPECT_TRUE(near(Ogre::ColourValue(0xf3 / 255.0f, 0xd9 / 255.0f, 0xa4 / 255.0f), [&] {
            return drawnPicture(m_app, "TutorialWindowTest.png")
                .getColourAt(static_cast<size_t>(card.x), static_cast<size_t>(card.y), 0);
        }()));

        click(window->m_ok_button->getPosition(), [&] { return m_tutorial->isDone(TIP_NO_WORKERS); });
        EXPECT_TRUE(m_tutorial->isDone(TIP_NO_WORKERS));
        EXPECT_TRUE(m_game->m_active);
        EXPECT_EQ(1, cProfile::getIntProperty("tut_18"));
    }
}
