// The tips and the goals panel in the running engine's window, driven by mouse events through the
// engine's own input: resting on a house shows its tip beside it after its delay, on a building
// that is not the player's the problem tip that says so; a click on a goal line opens the goal over
// the paused level, whose clock stands still until OK.
#include "LevelWindowFixture.h"
#include "GameConstants.h"
#include "Tips/Tip.h"
#include "Tips/TooltipManager.h"
#include "UI/GoalBrief.h"
#include "UI/GoalItem.h"
#include "UI/GoalsPanel.h"
#include "UI/UIButton.h"
#include "Units/Unit.h"
#include "ui/views/uiMultilineText.h"
#include "vrxInputManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace vrx
{
    namespace
    {
        const char* kConfig = R"(<GameConfig><UI tips_flip_screen_pos="700 450" UsePyro="false"/></GameConfig>)";

        const char* kTypes = R"(<Units><U Name="Money"/><U Name="Men"/>
            <U Name="Knob" Category="house" Size="1 1"><Upgrades><L><Plan Name="Red roof"/></L></Upgrades></U>
            </Units>)";

        // A white square that is all button, its tip 40 px above its centre.
        const char* kKnobLook = R"(<Look tip_offset="0 -40">
            <UpStatesMatrix><A idle="Idle" enemy="Idle"/></UpStatesMatrix>
            <ViewStates>
                <S Name="Idle" Size="2 2" Enable="true">
                    <B type="abtn" Picture="UI/Test/white.png" Size="40 40" Visible="true" Enable="true"/>
                </S>
            </ViewStates></Look>)";

        // The normal tip red, the problem tip blue, each 100 x 30 and whole after a fifth of a second.
        const char* kTooltip = R"(<Tooltip>
            <NormalUnitTip Visible="false" Enable="true" Picture="UI/Test/red.png" Size="100 30" Offset="4 4"
                ShowDelay="0.2" ShowTime="0" Deep="90">
              <Texts><N Tag="UnitName" Visible="false" Enable="true" Localized="false" Deep="91"/></Texts>
            </NormalUnitTip>
            <ProblemUnitTip Visible="false" Enable="true" Picture="UI/Test/blue.png" Size="100 30" Offset="4 4"
                ShowDelay="0.2" ShowTime="0" Deep="90">
              <Texts><N Tag="UnitName" Visible="false" Enable="true" Localized="false" Deep="91"/>
                <E Tag="EnemyUnit" Visible="false" Enable="true" Localized="false" Deep="91"/>
                <P Tag="NoPower" Visible="false" Enable="true" Localized="false" Deep="91"/></Texts>
            </ProblemUnitTip></Tooltip>)";

        // A goal line of 40 x 40 at 900 100; its description all red, its OK button white.
        const char* kGoals = R"(<GoalsPanel Visible="true" Enable="true" Position="900 100" Size="1 1">
            <GoalBrief Visible="false" Enable="true" Picture="UI/Test/red.png" Size="300 200" Position="512 384"
                Deep="97">
              <OkBtn Visible="true" Enable="true" Active="true" Picture="UI/Test/white.png" Size="80 40"
                Position="512 450" Deep="98"/>
            </GoalBrief>
            <GoalItem Visible="true" Enable="true" Active="true" Size="40 40" Deep="70"/>
            </GoalsPanel>)";

        const Ogre::ColourValue kBlack(0, 0, 0), kWhite(1, 1, 1), kRed(1, 0, 0), kBlue(0, 0, 1);

        class TipsWindowTest : public test::LevelWindowFixture
        {
        protected:
            void SetUp() override
            {
                startLevel({{"Units/Knob.xml", kKnobLook}, {"UI/Tooltip.xml", kTooltip}}, kConfig, kTypes);
                sGoal goal;
                goal.m_type = GOAL_BUILD;
                goal.m_number = 3;
                goal.m_icon = "goal_build";
                goal.m_title = "Builder";
                goal.m_recount = false;
                m_game->m_goals.m_goals.push_back(goal);
                // The level's tips, as its start makes them.
                m_game->m_tooltip_manager = new TooltipManager();
                m_game->m_game_state = PLAYING;
                m_game->show();
                m_game->enable();
                m_game->setPause(false);
            }

            cUnitPtr make(Vector2 at, Bool player)
            {
                cUnitPtr unit = cUnit::createUnit("", m_units->unitIntType("Knob"), 0, at);
                unit->setPlayer(player);
                unit->setState(US_IDLE, true);
                m_game->m_units.push_back(unit);
                return unit;
            }

            cInputManager& input() { return static_cast<cInputManager&>(iInputManager::getSingleton()); }

            void move(const Vector2& point)
            {
                input().mouseMoved(test::mouseAt(m_mouse, static_cast<int>(point.x), static_cast<int>(point.y)));
                ASSERT_TRUE(m_app.frames(1, 0.05f));
            }

            void click(const Vector2& point)
            {
                const int x = static_cast<int>(point.x), y = static_cast<int>(point.y);
                input().mouseMoved(test::mouseAt(m_mouse, x, y));
                ASSERT_TRUE(m_app.frames(1, 0.05f));
                input().mousePressed(test::mouseAt(m_mouse, x, y), OIS::MB_Left);
                ASSERT_TRUE(m_app.frames(1, 0.05f));
                input().mouseReleased(test::mouseAt(m_mouse, x, y), OIS::MB_Left);
                ASSERT_TRUE(m_app.frames(1, 0.05f));
            }

            ::testing::AssertionResult shows(const Ogre::ColourValue& expected, const Vector2& at)
            {
                return test::sameColour(expected, pixel(at), 4.0f / 255.0f);
            }

            OIS::MouseState m_mouse;
        };
    }

    TEST_F(TipsWindowTest, RestingOnABuildingShowsItsTipBesideItAfterTheDelay)
    {
        cUnitPtr house = make(Vector2(300, 300), true);
        cUnitPtr enemy = make(Vector2(300, 600), false);
        TooltipManager* tips = TooltipManager::getSingletonPtr();
        ASSERT_NE(nullptr, tips);
        ASSERT_TRUE(m_app.frames(2, 0.05f));

        // Tip point 300 260, left of and above the flip point: the tip's centre 354 279.
        move(Vector2(300, 300));
        EXPECT_TRUE(tips->normalUnitTip()->isOwnVisible());
        EXPECT_EQ("Red roof", tips->normalUnitTip()->text("UnitName")->getText().asUTF8());
        EXPECT_TRUE(shows(kBlack, Vector2(354, 279))) << "still waiting";
        ASSERT_TRUE(m_app.frames(6, 0.05f));
        EXPECT_TRUE(shows(kRed, Vector2(354, 279)));
        EXPECT_TRUE(shows(kWhite, Vector2(300, 300))) << "the house itself";

        // Away and onto the building that is not the player's: its tip is below the flip point, so
        // it opens upwards, centred at 354 541.
        move(Vector2(50, 50));
        EXPECT_FALSE(tips->normalUnitTip()->isOwnVisible());
        move(Vector2(300, 600));
        ASSERT_TRUE(m_app.frames(6, 0.05f));
        cTip* problem = tips->problemUnitTip();
        EXPECT_TRUE(problem->isOwnVisible());
        EXPECT_TRUE(problem->text("EnemyUnit")->isOwnVisible());
        EXPECT_FALSE(problem->text("NoPower")->isOwnVisible());
        EXPECT_TRUE(shows(kBlue, Vector2(354, 541)));
        EXPECT_TRUE(shows(kBlack, Vector2(354, 279))) << "the house's tip is gone";
    }

    TEST_F(TipsWindowTest, ClickingAGoalPausesTheLevelUntilOk)
    {
        cGoalsPanel* panel = new cGoalsPanel(m_game.get());
        panel->loadXML(element(kGoals));
        ASSERT_NE(nullptr, panel->getGoalItem(0));
        ASSERT_TRUE(m_app.frames(4, 0.05f));
        const Float running = m_game->m_level_time;
        EXPECT_GT(running, 0.0f);

        click(Vector2(900, 100));
        EXPECT_FALSE(m_game->m_active);
        EXPECT_TRUE(panel->brief()->isOwnVisible());
        const Float paused_at = m_game->m_level_time;
        ASSERT_TRUE(m_app.frames(10, 0.05f));
        EXPECT_FLOAT_EQ(paused_at, m_game->m_level_time) << "the clock stands still";
        EXPECT_TRUE(shows(kRed, Vector2(420, 384)));

        click(Vector2(512, 450));
        EXPECT_FALSE(panel->brief()->isOwnVisible());
        EXPECT_TRUE(m_game->m_active);
        ASSERT_TRUE(m_app.frames(4, 0.05f));
        EXPECT_GT(m_game->m_level_time, paused_at);
        EXPECT_TRUE(shows(kBlack, Vector2(420, 384)));
    }
}
