// The goals panel: a line's progress text and its signal when its goal is done (on a bare level),
// the pictures and the bar's share, the goal tip; and with the renderer, where the lines go with
// their icons, the description that pauses the level, a panel file without its parts, and a panel
// that leaves nothing behind.
#include "AppDelegate.h"
#include "LevelWindowFixture.h"
#include "UnitWorldFixture.h"
#include "Tips/ToolTip.h"
#include "Tips/TooltipManager.h"
#include "UI/GoalBrief.h"
#include "UI/GoalItem.h"
#include "UI/GoalsPanel.h"
#include "UI/LevelUI.h"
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
        // goalSounds counts the plays of goal.ogg, the one file mapped here to game_goal.
        const char* kSounds = "<GameSounds><Sounds><Sound id='game_goal' path='goal.ogg'/></Sounds></GameSounds>";
        const char* kTypes = "<Units><U Name='Money'/><U Name='Men'/></Units>";
        // The least an item needs for its done icon and progress text to be found.
        const char* kItem = "<GoalItem Visible='true' Enable='true'><DoneIcon Visible='true'/><Text Visible='true'/></GoalItem>";
        // Trace: Position 900,100 plus first_goal_pos -50,-60 puts the first line at 850,40, and
        // each next_goal_offset adds 0,50. The item template's own Position 1,1 does not appear in
        // those places.
        const char* kPanel = R"(<GoalsPanel Visible="true" Enable="true" Position="900 100" first_goal_pos="-50 -60"
                next_goal_offset="0 50">
              <GoalBrief Visible="true" Enable="true"><OkBtn Visible="true" Enable="true"/>
                <Progress Visible="true" Enable="true"><Text Visible="true" Enable="true"/></Progress></GoalBrief>
              <GoalItem Visible="true" Enable="true" Position="1 1"><DoneIcon Visible="true"/><Text Visible="true"/></GoalItem>
            </GoalsPanel>)";

        // The default icon name goal_build maps to UI/Images/goal_build.png. Text, title and
        // description are fixed, so the tip and brief tests can compare them.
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

        // The bare world is put into PLAYING because a done line signals only in some game states.
        class GoalsPanelTest : public UnitWorldFixture
        {
        protected:
            void SetUp() override
            {
                UnitWorldFixture::SetUp();
                makeWorld(kSounds, "<GameConfig/>", kTypes);
                m_game->m_game_state = PLAYING;
            }

            // A line of the goal, as the panel makes it, without the goal's picture.
            cGoalItem* line(sGoal& g)
            {
                // The item holds the caller's goal by reference: later changes to g.m_current show
                // after update(), so g must outlive the item. The caller deletes the item.
                cGoalItem* item = new cGoalItem(m_root.get(), g);
                item->loadXML(element(kItem));
                return item;
            }

            Int goalSounds() const
            {
                // The sound manager records the file of every play, so this counts the game_goal
                // effect.
                return static_cast<Int>(std::count(m_sound_manager->played.begin(), m_sound_manager->played.end(),
                                                   String("goal.ogg")));
            }
        };

        class GoalsPanelWindowTest : public LevelWindowFixture
        {
        protected:
            void SetUp() override
            {
                // Pyro effects are switched off for these window tests.
                startLevel({}, "<GameConfig><UI UsePyro='false'/></GameConfig>", kTypes);
                m_game->m_game_state = PLAYING;
            }

            void TearDown() override
            {
                // The panel goes before the level it was loaded into is torn down.
                m_panel.reset();
                LevelWindowFixture::TearDown();
            }

            cGoalsPanel* load(const std::string& xml = kPanel)
            {
                // The panel has no parent and is owned by m_panel, so tests can destroy it at a
                // chosen moment.
                m_panel.reset(new cGoalsPanel(nullptr));
                m_panel->loadXML(element(xml));
                return m_panel.get();
            }

            std::unique_ptr<cGoalsPanel> m_panel;
        };
    }

    TEST_F(GoalsPanelTest, ALineShowsItsProgressInShortForm)
    {
        struct sCase
        {
            Int type, current, number;
            const char* label;
        };
        // The goal of no free lot has no target: its line counts the lots still free.
        const sCase cases[] = {{GOAL_MONEY, 1000, 2000, "1.0k/2k"},     {GOAL_MONEY, 1, 3, "1/3"},
                               {GOAL_MONEY, 12345, 100000, "12.3k/100k"}, {GOAL_MONEY, 0, 1500, "0/1.5k"},
                               {GOAL_NO_FREE_PLOT, 1, 0, "1 left"},       {GOAL_NO_FREE_PLOT, 12, 0, "12 left"}};
        for (const sCase& c : cases)
        {
            sGoal g = goal(c.type, c.current, c.number);
            cGoalItem* item = line(g);
            EXPECT_EQ(c.label, item->label()->getText().asUTF8());
            EXPECT_TRUE(item->label()->isOwnVisible());
            EXPECT_FALSE(item->doneIcon()->isOwnVisible());
            // line() returns a raw pointer, so each case deletes its item before making the next.
            delete item;
        }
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
        sGoal g = goal(GOAL_BUILD, 0, 3);
        cGoalItem* item = line(g);
        Int n = 0;
        for (const sStep& s : steps)
        {
            SCOPED_TRACE(n++);
            g.m_current = s.current;
            m_game->m_game_state = s.state;
            item->update();
            // The 0.2 s frame passes the sound's quiet time, so a sound due in the next step is
            // not held back.
            frame(0.2f);
            EXPECT_EQ(s.done_icon, item->doneIcon()->isOwnVisible());
            EXPECT_EQ(!s.done_icon, item->label()->isOwnVisible());
            EXPECT_EQ(s.sounds, goalSounds());
        }
    }

    TEST_F(GoalsPanelTest, PicturesAndTheBarsShare)
    {
        EXPECT_EQ("UI/Images/goal_money.png", goalIconPicture("goal_money"));
        // An empty icon name falls back to the bad goal picture.
        EXPECT_EQ("UI/Images/bad_goal_icon.png", goalIconPicture(""));
        struct sCase
        {
            sGoal goal;
            Float share;
        };
        // A goal without a target is full once done and empty before.
        const sCase cases[] = {
            {goal(GOAL_NO_FREE_PLOT, 0, 0), 1.0f},
            {goal(GOAL_NO_FREE_PLOT, 4, 0), 0.0f},
            {goal(GOAL_BUILD, 0, 0), 1.0f},
            {goal(GOAL_BUILD, 1, 4), 0.25f},
            {goal(GOAL_MONEY, 1000, 2000), 0.5f},
        };
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(std::to_string(c.goal.m_type) + " " + std::to_string(c.goal.m_current));
            EXPECT_FLOAT_EQ(c.share, goalShare(c.goal));
        }
    }

    TEST_F(GoalsPanelTest, ALevelWithoutGoalsHasAnEmptyPanel)
    {
        std::unique_ptr<cGoalsPanel> panel(new cGoalsPanel(nullptr));
        panel->loadXML(element(kPanel));
        EXPECT_TRUE(panel->goalItems().empty());
        EXPECT_EQ(nullptr, panel->getGoalItem(0));
    }

    TEST_F(GoalsPanelTest, HoveringALineShowsTheGoalTip)
    {
        // The tip file is written before the manager is made. Its info panel starts hidden and
        // holds the GoalMsg text the goal's m_text goes into.
        writeGameFile("UI/Tooltip.xml", "<Tooltip><InfoTip><Panel Visible='false' Enable='true'/>"
                                        "<Texts><G Tag='GoalMsg'/></Texts></InfoTip></Tooltip>");
        TooltipManager manager;
        sGoal g = goal(GOAL_BUILD, 0, 3);
        cGoalItem* item = line(g);
        // Hovering shows the tip and attaches it to the line; unhovering hides it and detaches it.
        cGoalsPanel::onGoalHover_s(item);
        EXPECT_TRUE(manager.infoTip()->isOwnVisible());
        EXPECT_EQ(item, manager.infoTip()->getParent());
        EXPECT_EQ("Build them", manager.infoTip()->text("GoalMsg")->getText().asUTF8());
        cGoalsPanel::onGoalUnhover_s(item);
        EXPECT_FALSE(manager.infoTip()->isOwnVisible());
        EXPECT_EQ(nullptr, manager.infoTip()->getParent());
    }

    TEST_F(GoalsPanelWindowTest, LinesStepFromTheFirstPlaceWithTheirIcons)
    {
        // The second goal's empty icon gives the bad goal picture, and the third uses the default
        // goal_build.
        m_game->m_goals.m_goals = {goal(GOAL_MONEY, 1000, 2000, "goal_money"), goal(GOAL_BUILD, 1, 3, ""),
                                   goal(GOAL_BUILD, 12345, 100000)};
        cGoalsPanel* panel = load();
        ASSERT_EQ(3u, panel->goalItems().size());
        const Vector2 places[] = {{850, 40}, {850, 90}, {850, 140}};
        const char* pictures[] = {"UI/Images/goal_money.png", "UI/Images/bad_goal_icon.png",
                                  "UI/Images/goal_build.png"};
        for (size_t i = 0; i < 3; ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(places[i], panel->getGoalItem(i)->getPosition());
            EXPECT_EQ(pictures[i], panel->getGoalItem(i)->getPictureName());
            EXPECT_FALSE(panel->getGoalItem(i)->isPictureMissing());
        }
        // An index past the last line returns null.
        EXPECT_EQ(nullptr, panel->getGoalItem(3));
    }

    TEST_F(GoalsPanelWindowTest, TheDescriptionPausesTheLevelAndOkLetsItRunOn)
    {
        m_game->m_goals.m_goals = {goal(GOAL_MONEY, 1000, 2000, "goal_money"), goal(GOAL_NO_FREE_PLOT, 4, 0)};
        cGoalsPanel* panel = load();
        // The level is unpaused first, so the click's pause shows as m_active turning false.
        m_game->setPause(false);
        ASSERT_TRUE(m_game->m_active);
        cGoalsPanel::onGoalClick_s(panel->getGoalItem(0));
        cGoalBrief* brief = panel->brief();
        EXPECT_FALSE(m_game->m_active);
        EXPECT_TRUE(brief->isOwnVisible());
        EXPECT_EQ("Builder", brief->title()->getText().asUTF8());
        EXPECT_EQ("UI/Images/goal_money.png", brief->icon()->getPictureName());
        // Unlike the line's short form, the description shows the full numbers.
        EXPECT_EQ("1000/2000", brief->progress()->text()->getText().asUTF8());
        EXPECT_FLOAT_EQ(0.5f, brief->progress()->getCurrent());
        EXPECT_FALSE(brief->progress()->cancelButton()->isOwnVisible());
        ASSERT_NE(nullptr, brief->okButton()->getOnClick());
        // OK closes the description, resumes the level and clears its own handler.
        gameCall("a click on OK", [brief] { brief->okButton()->getOnClick()(brief->okButton()); });
        EXPECT_FALSE(brief->isOwnVisible());
        EXPECT_TRUE(m_game->m_active);
        EXPECT_EQ(nullptr, brief->okButton()->getOnClick());

        // The in-level menu closes it and keeps the level paused.
        cGoalsPanel::onGoalClick_s(panel->getGoalItem(0));
        // hideBrief closes the description without resuming the level.
        panel->hideBrief();
        EXPECT_FALSE(brief->isOwnVisible());
        EXPECT_FALSE(m_game->m_active);

        // A goal without a target that is not done: an empty bar.
        panel->showGoalBrief(panel->getGoalItem(1));
        EXPECT_FLOAT_EQ(0.0f, brief->progress()->getCurrent());
        EXPECT_EQ("4 left", brief->progress()->text()->getText().asUTF8());
    }

    // While open, the description is the application's current screen: OK and the menu's close give
    // it back to the level, and a description that goes is forgotten. Opening it ends the tutorial's
    // tip 0, which points at the goals, and no other tip.
    TEST_F(GoalsPanelWindowTest, TheOpenDescriptionIsTheCurrentScreenAndEndsTipZero)
    {
        // The stub counts stopCurrentTip calls and clears the tip, as if it had ended.
        struct TipOnScreen : iLevelTutorial
        {
            Int tip = -1;
            Int stopped = 0;
            Int currentTip() const override { return tip; }
            void stopCurrentTip() override
            {
                ++stopped;
                tip = -1;
            }
        } tutorial;
        // The tutorial stub is a local, so the interfaces are reset at the end before it goes out
        // of scope.
        m_game->setInterfaces({m_game->m_level_ui, nullptr, &tutorial, nullptr, nullptr, nullptr, nullptr});
        cAppDelegate delegate;
        delegate.setCurrentScreen(m_game.get());
        m_game->m_goals.m_goals = {goal(GOAL_BUILD, 0, 3)};
        cGoalsPanel* panel = load();
        cGoalBrief* brief = panel->brief();
        const struct
        {
            Int tip, stopped;
        } cases[] = {{-1, 0}, {0, 1}, {3, 0}};
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.tip);
            tutorial.tip = c.tip;
            tutorial.stopped = 0;
            cGoalsPanel::onGoalClick_s(panel->getGoalItem(0));
            EXPECT_EQ(c.stopped, tutorial.stopped);
            EXPECT_EQ(brief, delegate.getCurrentScreen());
            gameCall("a click on OK", [brief] { brief->okButton()->getOnClick()(brief->okButton()); });
            EXPECT_EQ(m_game.get(), delegate.getCurrentScreen());
        }
        cGoalsPanel::onGoalClick_s(panel->getGoalItem(0));
        panel->hideBrief();
        EXPECT_EQ(m_game.get(), delegate.getCurrentScreen()) << "the menu's close";
        cGoalsPanel::onGoalClick_s(panel->getGoalItem(0));
        // Destroying the panel while its description is open leaves no current screen.
        m_panel.reset();
        EXPECT_EQ(nullptr, delegate.getCurrentScreen()) << "a description that goes";
        m_game->setInterfaces({m_game->m_level_ui, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr});
    }

    TEST_F(GoalsPanelWindowTest, APanelFileWithoutItsPartsStillListsTheGoals)
    {
        m_game->m_goals.m_goals = {goal(GOAL_BUILD, 0, 3), goal(GOAL_BUILD, 0, 3)};
        // The file has no first_goal_pos, so lines start at Position. The second line is at
        // 100,100 plus one 0,10 offset. Without GoalBrief or GoalItem children, a click still
        // opens a description.
        cGoalsPanel* panel = load("<GoalsPanel Position='100 100' next_goal_offset='0 10'/>");
        ASSERT_EQ(2u, panel->goalItems().size());
        EXPECT_EQ(Vector2(100, 110), panel->getGoalItem(1)->getPosition());
        cGoalsPanel::onGoalClick_s(panel->getGoalItem(1));
        EXPECT_TRUE(panel->brief()->isOwnVisible());
    }

    TEST_F(GoalsPanelWindowTest, APanelLeavesNoViewsBehind)
    {
        m_game->m_goals.m_goals = {goal(GOAL_BUILD, 0, 3)};
        const size_t processed = cUI::getProcessSet().size();
        const size_t absolute = cUI::getAbsoluteSet().size();
        load();
        m_panel->showGoalBrief(m_panel->getGoalItem(0));
        m_panel.reset();
        // After the panel is gone and the scavenger's freeAll has run, the process and absolute
        // sets must be back to their sizes before loading.
        cScavenger::freeAll();
        EXPECT_EQ(processed, cUI::getProcessSet().size());
        EXPECT_EQ(absolute, cUI::getAbsoluteSet().size());
    }
}
