// Level 1 as a new player meets it, in the game's window with the game's own start-up: a typed name,
// then only the mouse and Escape through the whole input path, at the places the layouts and the
// lattice give. The loading screen's Continue, the story's Skip, then level 1's solution kept with the
// tests turned into clicks: the goals tip and the goal's description, the build menu, the small house
// and its lot, three houses built with their tips in order; the roads drawn; pointing at a house shows its
// figures; its rent bubble stands over its roof; Escape or the menu button pauses under the level's
// menu, and Escape or its Continue goes on with the clock moving again; a close answered No lets the level go on.
#include "AppDelegate.h"
#include "Effects/FadeEffect.h"
#include "Game.h"
#include "GameFixture.h"
#include "GameConfig.h"
#include "LevelCommands.h"
#include "SpriteWindow.h"
#include "TestApplication.h"
#include "Tips/TooltipManager.h"
#include "Tutorial/BriefTip.h"
#include "Tutorial/TutorialManager.h"
#include "UI/Comics.h"
#include "UI/GameMenu.h"
#include "UI/GoalBrief.h"
#include "UI/GoalsPanel.h"
#include "UI/HousePanel.h"
#include "UI/HouseView.h"
#include "UI/LevelUI.h"
#include "UI/UIButton.h"
#include "UI/YesNoExit.h"
#include "Units/Unit.h"
#include "Units/ViewState.h"
#include "ui/dialogs/uiNewProfile.h"
#include "ui/utils/uiUI.h"
#include "ui/views/uiPicture.h"
#include "ui/views/uiTextAnimButton.h"
#include "ui/views/uiTextInput.h"
#include "vrxProfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

namespace vrx::test
{
    namespace
    {
        bool startButtonArmed()
        {
            const cMainMenu* menu = cMainMenu::getSingletonPtr();
            return menu && menu->isVisible() && menu->startButton()->getOnClick();
        }

        // The game started as the shared fixture starts it; this test presses every button itself.
        class LevelOneWindowTest : public GameFixture
        {
        protected:
            // Frames of dt seconds until done holds, at most most of them; a failure names the
            // caller's line.
            void framesUntil(const std::function<Bool()>& done, int most = 900, Float dt = 1.0f / 30.0f,
                             int line = __builtin_LINE())
            {
                SCOPED_TRACE("waited for at line " + std::to_string(line));
                for (int i = 0; i < most && !done(); ++i)
                    ASSERT_TRUE(m_app.frames(1, dt));
                ASSERT_TRUE(done());
            }

            void xdotool(const std::string& arguments) { ASSERT_TRUE(m_app.xdotool(arguments)); }

            // Moves there in a frame of its own, then clicks.
            void click(const Vector2& at)
            {
                xdotool("mousemove --window W " + std::to_string(static_cast<int>(at.x)) + " " +
                        std::to_string(static_cast<int>(at.y)));
                ASSERT_TRUE(m_app.frames(4));
                xdotool("click --window W 1");
                ASSERT_TRUE(m_app.frames(4));
            }

            cGame& level() { return cGame::getSingleton(); }
            cTutorialManager& tutorial() { return cTutorialManager::getSingleton(); }
            cHousePanel& houses() { return *level().m_level_ui->housePanel(); }

            // Where the pointer goes for a carried building to stand on the cell.
            Vector2 pointerFor(const Vector2& cell)
            {
                return level().cellCenterPoint(cell) + cGameConfig::getSingleton().m_units_drag_offset;
            }

            // The small house from the build menu, put on the first free lot it fits on.
            void buildSmallHouse(const Vector2& lot)
            {
                if (houses().isClosed())
                    click(houses().mainButton()->getPosition());
                framesUntil([&] { return !houses().isMoving(); });
                click(houses().tabHouses(0).front()->getPosition());
                ASSERT_TRUE(level().isDragging());
                click(pointerFor(lot));
                framesUntil([&] { return !level().isDragging(); }, 10);
            }

            // The next step of level 1's solution as the player's clicks: a goal's line and its
            // description's OK, the build menu's button, or a building put on its lot.
            void clickStep(const std::string& verb, int line = __builtin_LINE())
            {
                SCOPED_TRACE("step asked for at line " + std::to_string(line));
                ASSERT_LT(m_next_step, m_solution.steps.size()) << "the solution has no more steps";
                const sSolutionStep& step = m_solution.steps[m_next_step++];
                ASSERT_EQ(verb, step.verb) << "solution line " << step.line;
                if (step.verb == "goal")
                {
                    cGoalBrief* brief = level().m_level_ui->goalsPanel()->brief();
                    click(level().m_level_ui->goalItem(step.number)->getPosition());
                    framesUntil([&] { return brief->isOwnVisible(); }, 30);
                    ASSERT_TRUE(m_app.frames(30));
                    click(brief->okButton()->getPosition());
                    framesUntil([&] { return level().m_active; }, 30);
                }
                else if (step.verb == "menu")
                    click(houses().mainButton()->getPosition());
                else if (step.verb == "build")
                {
                    // Level 1's menu holds the small house alone.
                    ASSERT_EQ("SmallHouse", step.type);
                    buildSmallHouse(step.cell);
                    m_built = step.cell;
                }
            }

            Ogre::Image shot(const std::string& name)
            {
                EXPECT_TRUE(m_app.frames(2, 0.0f));
                return m_app.windowImage(name);
            }

            sSolution m_solution = parseSolution(readShippedSolution(1));
            size_t m_next_step = 0;
            // The lot of the last building put up.
            Vector2 m_built = Vector2(-1, -1);
        };
    }

    TEST_F(LevelOneWindowTest, ANewPlayerBuildsTheFirstStreetPausesAndGoesOn)
    {
        // A typed name, then OK.
        framesUntil([] { return cNewProfile::getSingletonPtr() != nullptr; }, 30);
        framesUntil([] { return cNewProfile::getSingleton().getNameEdit()->isVisible(); }, 60);
        xdotool("type --window W --delay 20 'Newcomer'");
        framesUntil([] { return cNewProfile::getSingleton().getNameEdit()->getText() == UTFString("Newcomer"); }, 60);
        click(cNewProfile::getSingleton().getOkButton()->getPosition());
        // The main menu's Start.
        framesUntil([] { return startButtonArmed(); }, 120);
        click(cMainMenu::getSingleton().startButton()->getPosition());

        // The loading screen, until its button reads Continue; its click starts the level.
        framesUntil([] { return currentPreloader() && currentPreloader()->m_button->getOnClick(); }, 3000);
        EXPECT_EQ(1, cProfile::getIntProperty("OpenedLevel")) << "a new player has level 1 open";
        click(currentPreloader()->m_button->getPosition());

        // The story of the first level plays over it until Skip.
        framesUntil([] {
            const cComics* comics = cComics::getSingletonPtr();
            return comics && comics->isVisible() && comics->getCover()->isFinished();
        });
        click(cComics::getSingleton().getSkipButton()->getPosition());
        framesUntil([] { return cComics::getSingletonPtr() == nullptr; }, 120);
        framesUntil([&] { return cGame::getSingletonPtr() && level().m_game_state >= READY; });

        // The two rows of road are drawn: grey road cells by the hundred, beside the lots.
        framesUntil([&] { return tutorial().currentTip() == 0; });
        const Ogre::Image street = shot("LevelOneStreet.png");
        EXPECT_LT(10000, pixelsOf(street, Ogre::ColourValue(0x8d / 255.0f, 0x92 / 255.0f, 0x9a / 255.0f)));

        // The goals tip: a click on the goal line opens its description, whose OK gives the level
        // back.
        ASSERT_TRUE(m_solution.error.empty()) << m_solution.error;
        clickStep("goal");

        // The build menu, its small house, and the tip's lot: the first house.
        framesUntil([&] { return tutorial().currentTip() == 1; });
        clickStep("menu");
        framesUntil([&] { return tutorial().currentTip() == 2; });
        const Vector2 tip_lot = tutorial().tipData(3).m_arrow;
        clickStep("build");
        EXPECT_EQ(tip_lot, m_built) << "the solution puts the first house where the tip points";
        EXPECT_TRUE(tutorial().isDone(3));
        EXPECT_TRUE(level().getCellFromHash(tip_lot)->getHolder()) << "the house stands on the tip's lot";

        // The tip for the next house comes while the street has fewer than five houses.
        framesUntil([&] { return tutorial().currentTip() == 4; });
        EXPECT_FALSE(houses().isClosed()) << "it opens the menu for the house";
        clickStep("build");
        EXPECT_TRUE(level().getCellFromHash(m_built)->getHolder());
        // Four houses: the street still asks for one more.
        framesUntil([&] { return tutorial().currentTip() == 4; });

        // Pointing at the first house, once built, shows its figures.
        cUnitPtr first = level().getCellFromHash(tip_lot)->getHolder();
        ASSERT_TRUE(first);
        framesUntil([&] { return !first->isLocked(); });
        xdotool("mousemove --window W " + std::to_string(static_cast<int>(first->getPosition().x)) + " " +
                std::to_string(static_cast<int>(first->getPosition().y - 30)));
        framesUntil([&] { return TooltipManager::getSingleton().tipUnit() == first; }, 120);

        // Its rent comes in a bubble just over its roof, once the pointer has left it (pointing at
        // a house whose rent waits collects it).
        xdotool("mousemove --window W 512 200");
        framesUntil([&] { return first->getStatusIcon() == STATUS_RENT; });
        ASSERT_TRUE(m_app.frames(30));
        const vrx::cPicture* bubble = first->statusBubble();
        ASSERT_NE(nullptr, bubble);
        ASSERT_TRUE(first->currentState() && !first->currentState()->elements().empty());
        const cControl* picture = first->currentState()->elements().front().control;
        ASSERT_NE(nullptr, picture);
        shot("LevelOneRentBubble.png");
        const Float bubble_bottom = bubble->getPosition().y + bubble->getSize().y / 2;
        const Float picture_top = picture->getPosition().y - picture->getSize().y / 2;
        EXPECT_LT(picture_top, bubble_bottom) << "not in the sky over the house";
        EXPECT_GT(first->getPosition().y, bubble_bottom) << "over the house, not on its door";
        EXPECT_LT(std::abs(bubble->getPosition().x - first->getPosition().x), 2.0f);

        // Escape pauses: the clock stands; Escape goes on: it moves again.
        const auto clockMoves = [&](Bool expected) {
            const Float before = level().m_level_time;
            ASSERT_TRUE(m_app.frames(20));
            EXPECT_EQ(expected, level().m_level_time > before);
        };
        xdotool("key --window W Escape");
        ASSERT_TRUE(m_app.frames(4));
        EXPECT_FALSE(level().m_active);
        ASSERT_NE(nullptr, cUGameMenu::getSingletonPtr());
        EXPECT_EQ(static_cast<cView*>(cUGameMenu::getSingletonPtr()), m_game.getCurrentScreen());
        clockMoves(false);
        xdotool("key --window W Escape");
        ASSERT_TRUE(m_app.frames(4));
        EXPECT_TRUE(level().m_active);
        clockMoves(true);

        // The menu button pauses; the menu's Continue goes on.
        click(level().m_menu_button->getPosition());
        EXPECT_FALSE(level().m_active);
        EXPECT_FALSE(level().m_menu_button->isEnabled());
        clockMoves(false);
        ASSERT_NE(nullptr, cUGameMenu::getSingletonPtr());
        click(cUGameMenu::getSingleton().continueButton()->getPosition());
        EXPECT_TRUE(level().m_active);
        clockMoves(true);

        // A close answered No: the level goes on.
        m_game.onClose();
        ASSERT_TRUE(m_app.frames(30));
        cYesNoExit* question = nullptr;
        for (cView* view : cUI::getProcessSet())
            if (cYesNoExit* box = dynamic_cast<cYesNoExit*>(view))
                question = box;
        ASSERT_NE(nullptr, question);
        EXPECT_FALSE(level().m_active);
        click(question->noButton()->getPosition());
        EXPECT_TRUE(level().m_active);
        clockMoves(true);

        // The third house ends the street, and the solution.
        clickStep("build");
        EXPECT_EQ(m_solution.steps.size(), m_next_step);
        framesUntil([&] { return level().m_game_state >= RESULTS; });

    }
}
