// The results of a won level in the running game with its own data: the time and badge by the
// level's gold and silver times, the district's reputation, the best finished level, and the ways
// on by real clicks: Ok to the map at the level, Replay asked and declined, Replay confirmed into
// the same level again, and Ok and Replay pressed together taking one path. A level left before
// its results, or during them, leaves no results screen behind. With a map file the game refuses,
// Ok and a replay that cannot build the level bring the main menu rather than a black window.
#include "Game.h"
#include "GameFixture.h"
#include "UI/GCYesNo.h"
#include "UI/IconText.h"
#include "UI/LevelAchievements.h"
#include "UI/LevelStart.h"
#include "UI/MainMenu.h"
#include "UI/Map/MapView.h"
#include "ui/utils/uiScavenger.h"
#include "ui/utils/uiUI.h"
#include "ui/views/uiMultilineText.h"
#include "ui/views/uiTextLine.h"
#include "vrxProfile.h"

#include <gtest/gtest.h>

#include <string>

namespace vrx::test
{
    namespace
    {
        class LevelResultsTest : public GameFixture
        {
        protected:
            // A player who has seen every comics, so that a level starts at once.
            void SetUp() override
            {
                GameFixture::SetUp();
                seasonedPlayerWithoutMenu("Rhea");
            }

            // The level won after `seconds`, with a gold time of 120 s and a silver time of 300 s.
            void win(Float seconds)
            {
                level()->m_level_time = seconds;
                level()->m_results.GoldTime = 120;
                level()->m_results.SilverTime = 300;
                level()->showAchievements();
            }

            // The results screen on screen, its fade-in over, as the current screen.
            cLevelAchievements* resultsUp()
            {
                cLevelAchievements* screen = level() ? level()->m_achievements : nullptr;
                EXPECT_NE(nullptr, screen);
                if (!screen)
                    return nullptr;
                EXPECT_TRUE(framesUntil([screen] { return screen->getAlphaFade() == cAlphaBack::AF_NONE; }, 120, false));
                EXPECT_EQ(screen, m_game.getCurrentScreen());
                return screen;
            }

            static cGame* level() { return cGame::getSingletonPtr(); }

            static cGCYesNo* question()
            {
                cAppDelegate* delegate = cAppDelegate::getSingletonPtr();
                return delegate ? dynamic_cast<cGCYesNo*>(delegate->getCurrentScreen()) : nullptr;
            }
        };
    }

    // The time in whole seconds and exactly one badge: the limits count as inside.
    TEST_F(LevelResultsTest, TheTimeAndTheBadgeFollowTheLevelsTimes)
    {
        playLevel(1);
        cProfile::setIntProperty("DR0", 7);
        struct Case
        {
            Float seconds;
            cLevelAchievements::eBadge badge;
            const char* time;
        } cases[] = {{119.9f, cLevelAchievements::BADGE_GOLD, "01:59"},   {120.0f, cLevelAchievements::BADGE_GOLD, "02:00"},
                     {120.5f, cLevelAchievements::BADGE_SILVER, "02:00"}, {300.0f, cLevelAchievements::BADGE_SILVER, "05:00"},
                     {300.5f, cLevelAchievements::BADGE_PLAIN, "05:00"},  {59.9f, cLevelAchievements::BADGE_GOLD, "00:59"}};
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.seconds);
            win(c.seconds);
            cLevelAchievements* screen = level()->m_achievements;
            ASSERT_NE(nullptr, screen);
            EXPECT_EQ(c.badge, screen->badge());
            EXPECT_EQ(c.time, screen->m_time_text->getText().asUTF8());
            EXPECT_EQ(c.badge == cLevelAchievements::BADGE_GOLD, screen->m_gold_text->isOwnVisible());
            EXPECT_EQ(c.badge == cLevelAchievements::BADGE_SILVER, screen->m_silver_text->isOwnVisible());
            EXPECT_EQ(c.badge == cLevelAchievements::BADGE_PLAIN, screen->m_normal_text->isOwnVisible());
            EXPECT_EQ("7/30", screen->m_local_repute->getText().asUTF8()) << "the district's reputation over its most";
        }
        EXPECT_EQ("District reputation", level()->m_achievements->m_level_repute->getText().asUTF8())
            << "the file's own text stays";
    }

    // "MaxFinishedLvl" grows to the level won and is kept; a replay of an earlier level leaves it.
    TEST_F(LevelResultsTest, TheBestFinishedLevelOnlyGrows)
    {
        const struct
        {
            Int before, after;
        } cases[] = {{0, 2}, {1, 2}, {2, 2}, {9, 9}};
        playLevel(2);
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.before);
            cProfile::setIntProperty("MaxFinishedLvl", c.before);
            win(100.0f);
            EXPECT_EQ(c.after, cProfile::getIntProperty("MaxFinishedLvl"));
            const std::string file = cProfile::getProfilesDir() + cProfile::getSingleton().getProfileID() + ".xml";
            EXPECT_NE(std::string::npos, readFile(file).find("Name=\"MaxFinishedLvl\" Val=\"" + std::to_string(c.after) + "\""))
                << "saved";
        }
    }

    // Ok: the level goes and the map opens at it; the last level of a district turns the page.
    TEST_F(LevelResultsTest, OkEndsTheLevelAndOpensTheMapAtIt)
    {
        playLevel(10);
        win(100.0f);
        cLevelAchievements* screen = resultsUp();
        ASSERT_NE(nullptr, screen);
        click(screen->m_ok_btn->getPosition());
        ASSERT_TRUE(framesUntil([] { return cMapView::current() != nullptr; }, 120, false));
        EXPECT_EQ(nullptr, level()) << "the level is gone";
        EXPECT_EQ(1, cMapView::current()->currentDistrict()) << "level 10 ends the first district";
        ASSERT_TRUE(m_app.frames(2));
        for (cView* view : cUI::getProcessSet())
            EXPECT_EQ(nullptr, dynamic_cast<cLevelAchievements*>(view)) << "the results screen is gone";
    }

    // Replay asks; No brings the results back with both buttons working, and Ok then leaves.
    TEST_F(LevelResultsTest, ReplayDeclinedBringsTheResultsBackWhole)
    {
        playLevel(1);
        win(100.0f);
        cLevelAchievements* screen = resultsUp();
        ASSERT_NE(nullptr, screen);
        click(screen->m_replay_btn->getPosition());
        ASSERT_NE(nullptr, question());
        EXPECT_EQ("Play this street again?", question()->m_text->getText().asUTF8());
        EXPECT_FALSE(screen->isOwnVisible());
        click(question()->m_no_button->getPosition());
        screen = resultsUp();
        ASSERT_NE(nullptr, screen);
        EXPECT_TRUE(screen->m_ok_btn->getOnClick());
        EXPECT_TRUE(screen->m_replay_btn->getOnClick());
        click(screen->m_ok_btn->getPosition());
        EXPECT_TRUE(framesUntil([] { return cMapView::current() != nullptr; }, 120, false)) << "Ok still works";
    }

    // Yes: the same level and district load again from the finished level's record.
    TEST_F(LevelResultsTest, ReplayConfirmedLoadsTheSameLevelAgain)
    {
        playLevel(12);
        win(100.0f);
        cLevelAchievements* screen = resultsUp();
        ASSERT_NE(nullptr, screen);
        click(screen->m_replay_btn->getPosition());
        ASSERT_NE(nullptr, question());
        ASSERT_TRUE(framesUntil([] { return question()->m_yes_button->isEnabled(); }, 120, false));
        click(question()->m_yes_button->getPosition(), 1);
        // The finished level goes before the new one is made, which may take the same address.
        ASSERT_TRUE(framesUntil([] { return level() == nullptr; }, 120, false));
        ASSERT_TRUE(framesUntil([] { return level() != nullptr; }, 120, false));
        EXPECT_EQ(12, level()->m_level_num);
        EXPECT_EQ(1, level()->m_district_num);
        EXPECT_EQ(30, level()->m_level_info.m_max_reputation) << "the record copied";
        EXPECT_NE(nullptr, currentPreloader()) << "through the loading screen";
        EXPECT_EQ(nullptr, cMapView::current());
    }

    // Ok and Replay pressed in the same moment: Ok leaves, and Replay does nothing.
    TEST_F(LevelResultsTest, OkThenReplayAtOnceTakesOnePath)
    {
        playLevel(1);
        win(100.0f);
        cLevelAchievements* screen = resultsUp();
        ASSERT_NE(nullptr, screen);
        cLevelAchievements::onOkButton(screen->m_ok_btn);
        if (screen->m_replay_btn->getOnClick())
            screen->m_replay_btn->getOnClick()(screen->m_replay_btn);
        EXPECT_EQ(nullptr, question()) << "no question during Ok's fade-out";
        ASSERT_TRUE(framesUntil([] { return cMapView::current() != nullptr; }, 120, false));
        EXPECT_EQ(nullptr, level());
    }

    // A level quit before its end, or during its results, takes its results screen along: playing
    // and quitting again leaves no more views than the first time.
    TEST_F(LevelResultsTest, ALevelLeftBeforeItsResultsLeavesNoResultsScreen)
    {
        const auto playAndQuit = [this](Bool won) {
            playLevel(1);
            if (won)
                win(100.0f);
            delete level();
            cScavenger::freeAll();
            return cView::getLiveCount();
        };
        const UInt once = playAndQuit(false);
        EXPECT_EQ(once, playAndQuit(false)) << "a level quit in play";
        EXPECT_EQ(once, playAndQuit(true)) << "a level quit over its results";
    }

    namespace
    {
        // The map file of one district, which the map refuses.
        class ResultsOverARefusedMapTest : public LevelResultsTest
        {
        protected:
            void beforeStart() override
            {
                writeUserFile("UI/Map.xml",
                              "<Map lvl_rows='2' lvl_columns='5'><Districts><D><Levels><L/></Levels></D></Districts></Map>");
            }
        };
    }

    // Ok, and a replay whose level cannot be built again, by real clicks: the main menu comes up
    // and takes clicks.
    TEST_F(ResultsOverARefusedMapTest, OkAndAFailedReplayBringTheMainMenu)
    {
        for (const Bool replay : {false, true})
        {
            SCOPED_TRACE(replay ? "Replay of a level that cannot be built" : "Ok");
            playLevel(1);
            win(100.0f);
            cLevelAchievements* screen = resultsUp();
            ASSERT_NE(nullptr, screen);
            if (replay)
            {
                click(screen->m_replay_btn->getPosition());
                ASSERT_NE(nullptr, question());
                ASSERT_TRUE(framesUntil([] { return question()->m_yes_button->isEnabled(); }, 120, false));
                // No level of that number exists.
                level()->m_level_info.m_level = 99;
                click(question()->m_yes_button->getPosition(), 1);
            }
            else
                click(screen->m_ok_btn->getPosition());
            ASSERT_TRUE(framesUntil([] { return level() == nullptr; }, 120, false));
            ASSERT_TRUE(menuArmed()) << "the main menu, not a black window";
            EXPECT_EQ(nullptr, cMapView::current());
            EXPECT_NE(std::string::npos, m_app.readLog().find("fewer than two"));
            cScavenger::discard(cMainMenu::getSingletonPtr());
            ASSERT_TRUE(m_app.frames(2));
        }
    }
}
