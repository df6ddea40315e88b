// The goals panel over a bare level: where its lines go, what they show, the goal's signal when it
// is done, the description pop-up that pauses the level, a goal without a target, a panel file
// without its parts, and a panel that leaves nothing behind.
#include "UnitWorldFixture.h"
#include "Tips/TooltipManager.h"
#include "Tips/ToolTip.h"
#include "UI/GoalBrief.h"
#include "UI/GoalItem.h"
#include "UI/GoalsPanel.h"
#include "UI/UIButton.h"
#include "UI/UnitProgress.h"
#include "ui/utils/uiUI.h"
#include "ui/views/uiMultilineText.h"
#include "ui/views/uiPicture.h"
#include "ui/views/uiTextLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace vrx::test
{
    namespace
    {
        const char* kSounds = "<GameSounds><Sounds><Sound id='game_goal' path='goal.ogg'/></Sounds></GameSounds>";
        const char* kConfig = "<GameConfig/>";
        const char* kTypes = "<Units><U Name='Money'/><U Name='Men'/></Units>";
        const char* kPanel = R"(<GoalsPanel Visible="true" Enable="true" Position="900 100" first_goal_pos="-50 -60"
                next_goal_offset="0 50">
              <GoalBrief Visible="true" Enable="true"><OkBtn Visible="true" Enable="true"/>
                <Progress Visible="true" Enable="true"><Text Visible="true" Enable="true"/></Progress></GoalBrief>
              <GoalItem Visible="true" Enable="true" Position="1 1"><DoneIcon Visible="true"/><Text Visible="true"/></GoalItem>
            </GoalsPanel>)";

        sGoal goal(Int type, Int current, Int number, const char* icon = "goal_build")
        {
            sGoal g;
            g.m_type = type;
            g.m_current = current;
            g.m_number = number;
            g.m_icon = icon;
            g.m_text = "Build them";
            g.m_title = "Builder";
            g.m_descr = "Put up the houses.";
            g.m_recount = false;
            return g;
        }

        class GoalsPanelTest : public UnitWorldFixture
        {
        protected:
            void SetUp() override
            {
                UnitWorldFixture::SetUp();
                makeWorld(kSounds, kConfig, kTypes);
                m_game->m_game_state = PLAYING;
            }

            void TearDown() override
            {
                m_panel.reset();
                UnitWorldFixture::TearDown();
            }

            cGoalsPanel* load(const std::string& xml = kPanel)
            {
                m_panel.reset(new cGoalsPanel(m_root.get()));
                m_panel->setParent(nullptr);
                m_panel->loadXML(element(xml));
                return m_panel.get();
            }

            Int goalSounds() const
            {
                return static_cast<Int>(std::count(m_sound_manager->played.begin(), m_sound_manager->played.end(),
                                                   String("goal.ogg")));
            }

            std::unique_ptr<cGoalsPanel> m_panel;
        };
    }

    TEST_F(GoalsPanelTest, LinesStepFromTheFirstPlaceAndShowIconAndProgress)
    {
        m_game->m_goals.m_goals = {goal(GOAL_MONEY, 1000, 2000, "goal_money"), goal(GOAL_BUILD, 1, 3, ""),
                                   goal(GOAL_BUILD, 12345, 100000)};
        cGoalsPanel* panel = load();
        ASSERT_EQ(3u, panel->goalItems().size());
        const Vector2 places[] = {{850, 40}, {850, 90}, {850, 140}};
        const char* pictures[] = {"UI/Images/goal_money.png", "UI/Images/bad_goal_icon.png",
                                  "UI/Images/goal_build.png"};
        const char* labels[] = {"1.0k/2k", "1/3", "12.3k/100k"};
        for (size_t i = 0; i < 3; ++i)
        {
            SCOPED_TRACE(i);
            cGoalItem* line = panel->getGoalItem(i);
            EXPECT_EQ(places[i], line->getPosition());
            EXPECT_EQ(pictures[i], line->getPictureName());
            EXPECT_EQ(labels[i], line->label()->getText());
            EXPECT_TRUE(line->label()->isOwnVisible());
            EXPECT_FALSE(line->doneIcon()->isOwnVisible());
        }
        EXPECT_EQ(nullptr, panel->getGoalItem(3));
    }

    TEST_F(GoalsPanelTest, ALevelWithoutGoalsHasAnEmptyPanel)
    {
        cGoalsPanel* panel = load();
        EXPECT_TRUE(panel->goalItems().empty());
        EXPECT_EQ(nullptr, panel->getGoalItem(0));
    }

    TEST_F(GoalsPanelTest, ADoneGoalSignalsOnceWhileTheLevelIsPlayed)
    {
        struct sStep
        {
            Int current;
            Int state;
            Bool done_icon;
            Int sounds;
        };
        // One goal of 3, refreshed step by step; the sound keeps its 0.1 s quiet time between steps.
        const sStep steps[] = {
            {1, PLAYING, false, 0}, {3, PLAYING, true, 1}, {3, PLAYING, true, 1}, {4, GOALS_DONE, true, 1},
            {2, PLAYING, false, 1}, {3, GOALS_DONE, true, 2}, {1, PLAYING, false, 2}, {3, READY, true, 2},
            {3, PLAYING, true, 2},
        };
        m_game->m_goals.m_goals = {goal(GOAL_BUILD, 0, 3)};
        cGoalsPanel* panel = load();
        Int n = 0;
        for (const sStep& s : steps)
        {
            SCOPED_TRACE(n++);
            m_game->m_goals.m_goals[0].m_current = s.current;
            m_game->m_game_state = s.state;
            panel->update();
            frame(0.2f);
            EXPECT_EQ(s.done_icon, panel->getGoalItem(0)->doneIcon()->isOwnVisible());
            EXPECT_EQ(!s.done_icon, panel->getGoalItem(0)->label()->isOwnVisible());
            EXPECT_EQ(s.sounds, goalSounds());
        }
    }

    TEST_F(GoalsPanelTest, AClickPausesTheLevelAndOpensTheGoalOkLetsItRunOn)
    {
        m_game->m_goals.m_goals = {goal(GOAL_MONEY, 1000, 2000, "goal_money")};
        cGoalsPanel* panel = load();
        m_game->setPause(false);
        ASSERT_TRUE(m_game->m_active);
        cGoalsPanel::onGoalClick_s(panel->getGoalItem(0));
        cGoalBrief* brief = panel->brief();
        EXPECT_FALSE(m_game->m_active);
        EXPECT_TRUE(brief->isOwnVisible());
        EXPECT_EQ("Builder", brief->title()->getText());
        EXPECT_EQ("UI/Images/goal_money.png", brief->icon()->getPictureName());
        EXPECT_EQ("1000/2000", brief->progress()->text()->getText());
        EXPECT_FLOAT_EQ(0.5f, brief->progress()->getCurrent());
        EXPECT_FALSE(brief->progress()->cancelButton()->isOwnVisible());
        ASSERT_NE(nullptr, brief->okButton()->getOnClick());
        brief->okButton()->getOnClick()(brief->okButton());
        EXPECT_FALSE(brief->isOwnVisible());
        EXPECT_TRUE(m_game->m_active);
        EXPECT_EQ(nullptr, brief->okButton()->getOnClick());

        // The in-level menu closes it and keeps the level paused.
        cGoalsPanel::onGoalClick_s(panel->getGoalItem(0));
        panel->hideBrief();
        EXPECT_FALSE(brief->isOwnVisible());
        EXPECT_FALSE(m_game->m_active);
    }

    TEST_F(GoalsPanelTest, AGoalWithoutATargetFillsItsBarOnlyWhenDone)
    {
        struct sCase
        {
            sGoal goal;
            Float share;
        };
        const sCase cases[] = {
            {goal(GOAL_NO_FREE_PLOT, 0, 0), 1.0f},
            {goal(GOAL_NO_FREE_PLOT, 4, 0), 0.0f},
            {goal(GOAL_BUILD, 0, 0), 1.0f},
            {goal(GOAL_BUILD, 1, 4), 0.25f},
        };
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(std::to_string(c.goal.m_type) + " " + std::to_string(c.goal.m_current));
            EXPECT_FLOAT_EQ(c.share, goalShare(c.goal));
        }
        m_game->m_goals.m_goals = {goal(GOAL_NO_FREE_PLOT, 4, 0)};
        cGoalsPanel* panel = load();
        panel->showGoalBrief(panel->getGoalItem(0));
        EXPECT_FLOAT_EQ(0.0f, panel->brief()->progress()->getCurrent());
        EXPECT_EQ("4/0", panel->brief()->progress()->text()->getText());
    }

    TEST_F(GoalsPanelTest, HoveringALineShowsTheGoalTip)
    {
        writeGameFile("UI/Tooltip.xml", "<Tooltip><InfoTip><Panel Visible='false' Enable='true'/>"
                                        "<Texts><G Tag='GoalMsg'/></Texts></InfoTip></Tooltip>");
        TooltipManager manager;
        m_game->m_goals.m_goals = {goal(GOAL_BUILD, 0, 3)};
        cGoalsPanel* panel = load();
        cGoalsPanel::onGoalHover_s(panel->getGoalItem(0));
        EXPECT_TRUE(manager.infoTip()->isOwnVisible());
        EXPECT_EQ(panel->getGoalItem(0), manager.infoTip()->getParent());
        EXPECT_EQ("Build them", manager.infoTip()->text("GoalMsg")->getText());
        cGoalsPanel::onGoalUnhover_s(panel->getGoalItem(0));
        EXPECT_FALSE(manager.infoTip()->isOwnVisible());
        EXPECT_EQ(nullptr, manager.infoTip()->getParent());
    }

    TEST_F(GoalsPanelTest, APanelFileWithoutItsPartsStillListsTheGoals)
    {
        m_game->m_goals.m_goals = {goal(GOAL_BUILD, 0, 3), goal(GOAL_BUILD, 0, 3)};
        cGoalsPanel* panel = load("<GoalsPanel Position='100 100' next_goal_offset='0 10'/>");
        ASSERT_EQ(2u, panel->goalItems().size());
        EXPECT_EQ(Vector2(100, 110), panel->getGoalItem(1)->getPosition());
        cGoalsPanel::onGoalClick_s(panel->getGoalItem(1));
        EXPECT_TRUE(panel->brief()->isOwnVisible());
    }

    TEST_F(GoalsPanelTest, APanelLeavesNoViewsBehind)
    {
        m_game->m_goals.m_goals = {goal(GOAL_BUILD, 0, 3)};
        const size_t processed = cUI::getProcessSet().size();
        const size_t absolute = cUI::getAbsoluteSet().size();
        load();
        m_panel->showGoalBrief(m_panel->getGoalItem(0));
        m_panel.reset();
        cScavenger::freeAll();
        EXPECT_EQ(processed, cUI::getProcessSet().size());
        EXPECT_EQ(absolute, cUI::getAbsoluteSet().size());
    }
}
