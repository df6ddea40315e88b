// A level played through the windowless level fixture: the states from the start to the results,
// the goals' reports and recounts, the results with their profile keys and awards, the damage
// draw, and the same play twice from one seed.
#include "LevelFixture.h"
#include "Awards/AwardManager.h"
#include "GameGoals.h"
#include "Units/UnitType.h"
#include "vrxRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vrx::test
{
    namespace
    {
        const char* kConfig = R"(<GameConfig critical_eco_value="10" eco_effect_distance="1" houses_rent_kk="1"
            gold_rep="5" silver_rep="3" weak_rep="1" show_eco_param_lvl="100" show_worker_param_lvl="100"
            show_ppl_param_lvl="100" show_power_param_lvl="100" auto_rent_time="0"
            max_money_value="100000" max_workers_value="50">
            <EcoUpgradeK><L value="1"/></EcoUpgradeK></GameConfig>)";

        const char* kTypes = R"(<Units><U Name="Money"/><U Name="Men"/>
            <U Name="LotCell" Category="cell" Size="1 1"/><U Name="RoadCell" Category="cell" Size="1 1"/>
            <U Name="Hut" Category="house" Rent="true" Population="true" Damage="1" Size="1 1">
                <Upgrades><L RentValue="40" PplValue="10" UpgradeTime="4"/></Upgrades></U>
            <U Name="Garden" Category="eco_unit" Ecology="true" Damage="1" Size="1 1">
                <Upgrades><L EcoParam="4" UpgradeTime="4"/></Upgrades></U>
            <U Name="Garden_G" Category="eco_unit" Ecology="true" Size="1 1"><Upgrades><L EcoParam="4"/></Upgrades></U>
            <U Name="Orchard" Category="eco_unit" Ecology="true" Size="1 1"><Upgrades><L EcoParam="4"/></Upgrades></U>
            <U Name="Park" Category="eco_unit" Ecology="true" Size="1 1"><Upgrades><L EcoParam="4"/></Upgrades></U>
            <U Name="ForestReserve" Category="eco_unit" Ecology="true" Size="1 1"><Upgrades><L EcoParam="4"/></Upgrades></U>
            <U Name="Junk" Category="dynwaste" Ecology="true" Size="1 1"><Upgrades><L EcoParam="-1"/></Upgrades></U>
            <U Name="Cottage" Category="house" Population="true" Size="1 1"><Upgrades>
                <L PplValue="10" UpgradeTime="2"><ResUp><Res Name="Money" Count="60"/><Res Name="Men" Count="2"/></ResUp></L>
            </Upgrades></U>
            </Units>)";

        // A level of four lots, two waste cells, a hut and a garden of the player's and one hut of
        // another owner.
        std::string level(const std::string& goals, const std::string& root = "")
        {
            return "<Level Power='5' " + root + R"(>
                <Goals>)" + goals + R"(</Goals>
                <Results GoldTime="120" SilverTime="300"/>
                <Cells>
                    <C Type="LotCell" Pos="0 0"/><C Type="LotCell" Pos="1 0"/><C Type="LotCell" Pos="2 0"/>
                    <C Type="LotCell" Pos="3 0"/><C Type="LotCell" Pos="0 1" Waste="true"/>
                    <C Type="LotCell" Pos="1 1" Waste="true"/>
                </Cells>
                <Units>
                    <U Type="Hut" Id="hut" Cell="0 0" IsPlayer="true"/>
                    <U Type="Garden" Id="garden" Cell="1 0" IsPlayer="true"/>
                    <U Type="Hut" Id="theirs" Cell="2 0"/>
                </Units></Level>)";
        }

        // A goal done from the start: the level is won at its first action.
        const char* kDoneAtOnce = R"(<G type="1" number="0"/>)";

        class LevelRunTest : public LevelFixture
        {
        protected:
            void load(const std::string& goals, Int number = 7, const std::string& root = "")
            {
                loadLevel(kConfig, kTypes, level(goals, root), number);
            }
        };
    }

    // Loading leaves the level in LOADING, and only startLevel moves it to READY. From READY, the
    // first runLevel starts play and the level clock. The start also counts a launch in the
    // profile, records level 7 as the highest launched, and puts the other owner's hut up for sale
    // while the player's own hut is not.
    TEST_F(LevelRunTest, ALevelOpensToReadyAndItsFirstActionStartsPlay)
    {
        load(R"(<G type="12" unit_type="Garden" number="1"/>)");
        ASSERT_EQ(LOADING, m_game->m_game_state);
        EXPECT_EQ(1, static_cast<Int>(m_game->m_goals.m_goals.size()));
        EXPECT_EQ(120, m_game->m_results.GoldTime);
        // The gold points come from the config's gold_rep of 5, not from anything in the level.
        EXPECT_EQ(5, m_game->m_results.m_gold_points);

        m_game->runLevel();
        EXPECT_EQ(LOADING, m_game->m_game_state) << "runLevel acts only in READY";
        ASSERT_TRUE(startLevel());
        EXPECT_EQ(READY, m_game->m_game_state);
        // A fresh profile is assumed here, so this is the first launch counted.
        EXPECT_EQ(1, profileInt("Counter"));
        EXPECT_EQ(7, profileInt("MaxLaunchedLvl"));
        EXPECT_TRUE(m_game->m_active);
        EXPECT_EQ(FOR_SELL, unit("theirs")->getSellState());
        EXPECT_EQ(NOT_FOR_SELL, unit("hut")->getSellState());
        EXPECT_EQ(5, m_game->m_power_supply);

        // Thirty frames in READY go by without any action, so the clock must still read zero after
        // them.
        runFrames(30);
        EXPECT_FLOAT_EQ(0.0f, m_game->m_level_time) << "the clock waits for the first action";
        m_game->runLevel();
        EXPECT_EQ(PLAYING, m_game->m_game_state);
        m_game->runLevel();
        EXPECT_EQ(PLAYING, m_game->m_game_state);
    }

    TEST_F(LevelRunTest, TheTutorialLevelsStartPlayAtReady)
    {
        // Levels 3 and 7 are the only ones in this list that stay at READY after their start;
        // every other number goes straight on to PLAYING.
        for (Int number : {1, 2, 4, 5, 6, 13, 23, 3, 7})
        {
            load(kDoneAtOnce, number);
            // A second goal that needs one keeps the level from being won at once, so the state
            // read below is the one the start itself leaves.
            m_game->m_goals.m_goals.push_back(sGoal());
            m_game->m_goals.m_goals.back().m_number = 1;
            ASSERT_TRUE(startLevel());
            const Bool plays = number != 3 && number != 7;
            EXPECT_EQ(plays ? PLAYING : READY, m_game->m_game_state) << number;
        }
    }

    TEST_F(LevelRunTest, PauseStopsTheClockAndTheActions)
    {
        // The goal needs five, which is never reached here, so the level keeps playing throughout
        // the test.
        load(R"(<G type="1" number="5"/>)");
        ASSERT_TRUE(startLevel());
        m_game->runLevel();
        // Sixty frames make one second of level time, as the near-equal check against 1.0 shows.
        runFrames(60);
        const Float played = m_game->m_level_time;
        EXPECT_NEAR(1.0f, played, 0.001f);
        m_game->setPause(true);
        EXPECT_FALSE(m_game->m_active);
        runFrames(60);
        // While paused, the sixty frames add nothing to the clock.
        EXPECT_FLOAT_EQ(played, m_game->m_level_time);
        m_game->setPause(false);
        runFrames(60);
        // The clock picks up where it stopped: one second before the pause plus one after it gives
        // two.
        EXPECT_NEAR(2.0f, m_game->m_level_time, 0.001f);
        // Paused by the start and by the test, resumed by the opening and by the test.
        EXPECT_EQ(2, m_screens.count("ui pause 1"));
        EXPECT_EQ(2, m_screens.count("ui pause 0"));
    }

    // The level is won after a few frames, well under the gold time of 120 s. So level 7 is stored
    // as gold, level 8 opens, and district 0 gets the 5 gold points.
    TEST_F(LevelRunTest, AllGoalsDoneStoresTheResultAndShowsTheResults)
    {
        load(R"(<G type="12" unit_type="Hut" number="1"/><G type="4" number="4"/>)");
        ASSERT_TRUE(startLevel());
        m_game->runLevel();
        // The waiting here is passed to runUntil; the checks below need RESULTS to be reached
        // within that limit.
        ASSERT_TRUE(runUntil([&] { return m_game->m_game_state == RESULTS; }, 10));
        EXPECT_EQ(LEVEL_GOLD, profileInt("LR7"));
        EXPECT_EQ(LEVEL_OPENED, profileInt("LR8"));
        EXPECT_EQ(5, profileInt("DR0"));
        EXPECT_EQ(1, m_screens.count("results"));
        EXPECT_TRUE(m_game->gameController().startedActions().empty()) << "the actions stop with the results";
        const Float time = m_game->m_level_time;
        // The ten frames run under the results screen must leave the stopped clock exactly where
        // it was.
        runFrames(10);
        EXPECT_FLOAT_EQ(time, m_game->m_level_time) << "nothing moves under the results";
    }

    TEST_F(LevelRunTest, WaitingAwardsShowBeforeTheResults)
    {
        load(kDoneAtOnce);
        // The fixture's screens hold back two awards. After the first frame the level therefore
        // sits in GOALS_DONE, and it only reaches RESULTS once both awards have been shown.
        m_screens.waiting_awards = 2;
        ASSERT_TRUE(startLevel());
        m_game->runLevel();
        frame(1.0f / 60.0f);
        EXPECT_EQ(GOALS_DONE, m_game->m_game_state);
        ASSERT_TRUE(runUntil([&] { return m_game->m_game_state == RESULTS; }, 10));
        EXPECT_EQ(2, m_screens.count("award shown"));
    }

    TEST_F(LevelRunTest, TheLevelJustWonInGoldCountsForTheAllGoldAward)
    {
        load(kDoneAtOnce);
        // Every level before this last one won in gold already.
        const Int level = m_game->m_level_num;
        // Making this level the district's last one is what lets the all-gold check look at every
        // level from 1 to this one.
        m_game->m_level_info.m_last_level = level;
        for (Int i = 1; i < level; ++i)
            cProfile::setIntProperty(cGame::uniqueLvlId(0, i), LEVEL_GOLD);
        ASSERT_TRUE(startLevel());
        m_game->runLevel();
        frame(1.0f / 60.0f);
        // The level's own key must already read gold when the awards are judged; otherwise the
        // award would be missed.
        EXPECT_EQ(LEVEL_GOLD, profileInt(cGame::uniqueLvlId(0, level)));
        EXPECT_NE(m_screens.given_awards.end(),
                  std::find(m_screens.given_awards.begin(), m_screens.given_awards.end(), AWARD_ALL_GOLD));
    }

    TEST_F(LevelRunTest, ResultsByTimeWithInclusiveLimits)
    {
        load(kDoneAtOnce);
        const struct
        {
            Float time;
            // A time exactly on a limit earns that limit's result. 120.0 is gold, 120.5 falls to
            // silver, and 300.1 is only passed.
            Int result;
        } cases[] = {{120.0f, LEVEL_GOLD}, {120.5f, LEVEL_SILVER}, {300.0f, LEVEL_SILVER}, {300.1f, LEVEL_PASSED}};
        for (const auto& c : cases)
            EXPECT_EQ(c.result, m_game->levelResult(c.time)) << c.time;
    }

    TEST_F(LevelRunTest, ABetterResultReplacesTheReputationOfTheWorse)
    {
        load(kDoneAtOnce);
        // LR8 is set to 3 beforehand, so the save below must not lower the next level's entry.
        cProfile::setIntProperty("LR8", 3);
        const struct
        {
            Float time;
            // District reputation is traced step by step. A silver finish gives 0 + 3 = 3. A later
            // gold takes off 3 and adds 5, giving 5. A worse time afterwards leaves both the
            // stored result and the points as they were.
            Int stored, district, reputation;
        } steps[] = {
            {200.0f, LEVEL_SILVER, 3, 3}, // first finish: silver points
            {100.0f, LEVEL_GOLD, 5, 5},   // silver taken off, gold added
            {400.0f, LEVEL_GOLD, 5, 5},   // a worse finish changes nothing
        };
        for (const auto& s : steps)
        {
            m_game->m_level_time = s.time;
            m_game->saveLevelToProfile();
            EXPECT_EQ(s.stored, profileInt("LR7")) << s.time;
            EXPECT_EQ(s.district, profileInt("DR0")) << s.time;
            EXPECT_EQ(s.reputation, m_game->m_level_info.m_reputation) << s.time;
        }
        EXPECT_EQ(3, profileInt("LR8")) << "an opened or better next level stays";

        // An out-of-range stored result is logged and treated as no result at all, so the gold
        // finish is stored in its place.
        cProfile::setIntProperty("LR7", 9);
        m_game->m_level_time = 100.0f;
        m_game->saveLevelToProfile();
        EXPECT_EQ(LEVEL_GOLD, profileInt("LR7")) << "an edited result out of range counts as none";
        EXPECT_FALSE(linesWith("LR7 holds 9").empty());
        EXPECT_EQ(0, m_game->getReputePoints(static_cast<eLevelResults>(7)));
    }

    TEST_F(LevelRunTest, LevelAwards)
    {
        load(kDoneAtOnce);
        // With a window of 10 s below the gold time of 120, times of 110 to 120 earn the award.
        // 115 and 110 are inside it. 100 is 20 s under the gold time and 121 is over it.
        m_screens.thresholds[AWARD_CLOSE_GOLD] = 10.0f;
        const struct
        {
            Float time;
            Bool close_gold;
        } cases[] = {{115.0f, true}, {110.0f, true}, {100.0f, false}, {121.0f, false}};
        for (const auto& c : cases)
        {
            m_screens.given_awards.clear();
            m_game->m_level_time = c.time;
            m_game->giveLevelAwards();
            const Bool given = std::find(m_screens.given_awards.begin(), m_screens.given_awards.end(),
                                         AWARD_CLOSE_GOLD) != m_screens.given_awards.end();
            EXPECT_EQ(c.close_gold, given) << c.time;
        }

        // Free lots left and no park: neither the plots award nor the green one.
        m_screens.given_awards.clear();
        // LR1 and LR2 both at 4 bring the all-gold award for a district ending at level 2. A time
        // of 50 s is 70 s under gold, outside the close-gold window, so the all-gold award is the
        // only one given.
        m_game->m_level_info.m_last_level = 2;
        cProfile::setIntProperty("LR1", 4);
        cProfile::setIntProperty("LR2", 4);
        m_game->m_level_time = 50.0f;
        m_game->giveLevelAwards();
        EXPECT_EQ(std::vector<Int>{AWARD_ALL_GOLD}, m_screens.given_awards);
        // With LR2 dropped to 3, the same call gives no award at all.
        cProfile::setIntProperty("LR2", 3);
        m_screens.given_awards.clear();
        m_game->giveLevelAwards();
        EXPECT_TRUE(m_screens.given_awards.empty());

        // A park and a forest make the green trio with a garden, the country's orchard included; the
        // level's own garden is taken away first.
        m_game->m_units.remove_if([](const cUnitPtr& u) { return u->isTypeOf("Garden"); });
        auto trio = [&] {
            m_screens.given_awards.clear();
            m_game->giveLevelAwards();
            return std::find(m_screens.given_awards.begin(), m_screens.given_awards.end(), AWARD_GREEN_TRIO) !=
                   m_screens.given_awards.end();
        };
        m_game->buildUnit("Park", Vector2(3, 0), Vector2::ZERO);
        m_game->buildUnit("ForestReserve", Vector2(4, 0), Vector2::ZERO);
        // A park and a forest, with no garden of any kind left, are not enough for the trio.
        EXPECT_FALSE(trio());
        m_game->buildUnit("Orchard", Vector2(5, 0), Vector2::ZERO);
        EXPECT_TRUE(trio());
    }

    TEST_F(LevelRunTest, DamageDrawByWeight)
    {
        load(kDoneAtOnce);
        ASSERT_TRUE(startLevel());
        // The player's hut and garden weigh 1 each; the other owner's hut is no candidate.
        EXPECT_EQ(2, m_game->damageWeights(cUnitPtr()));
        const struct
        {
            Int draw;
            const char* damaged;
        } cases[] = {{0, "hut"}, {1, "hut"}, {2, "garden"}, {3, ""}};
        for (const auto& c : cases)
        {
            const cUnitPtr picked = m_game->damageCandidate(c.draw, cUnitPtr());
            EXPECT_EQ(String(c.damaged), picked ? picked->getId() : String()) << c.draw;
        }
        EXPECT_EQ(1, m_game->damageWeights(unit("hut"))) << "the unit damaged last sits out";
        // With the hut excluded, the garden alone carries the total, so a draw of 0 lands on it.
        EXPECT_EQ(unit("garden"), m_game->damageCandidate(0, unit("hut")));
    }

    TEST_F(LevelRunTest, DamageAndGarbageComeByTheirTimers)
    {
        // The root attributes set the damage delay, the garbage delay and the garbage count. Each
        // pair has equal values, so the expected timings are fixed at two seconds and one second.
        load(kDoneAtOnce, 7, R"(no_damage_delay="2 2" dyn_garbage_delay="1 1" dyn_garbage_number="1 1")");
        // A second goal needing one keeps the level from being won before the timers fire.
        m_game->m_goals.m_goals.push_back(sGoal());
        m_game->m_goals.m_goals.back().m_number = 1;
        ASSERT_TRUE(startLevel());
        m_game->runLevel();
        // Seventy frames are just over the one-second garbage delay, leaving a margin of ten
        // frames.
        runFrames(70);
        Int junk = 0;
        for (const cUnitPtr& u : m_game->m_units)
            junk += u->isTypeOf("Junk") ? 1 : 0;
        EXPECT_EQ(1, junk) << "one piece after a second";
        // This brings the total to 130 frames, just over the two-second damage delay. The check
        // does not depend on which of the two units the draw picked.
        runFrames(60);
        EXPECT_TRUE(unit("hut")->isDamaged() || unit("garden")->isDamaged()) << "a unit breaks after two seconds";
    }

    TEST_F(LevelRunTest, GoalReportsAdvanceTheFirstAcceptingGoal)
    {
        // Goals are indexed 0 to 6 in this order. Index 0 takes gardens; 1 names nothing; 2 names
        // the house category and Garden; 3 has an unknown type; 4 to 6 are the three parameter
        // goals.
        load(R"(<G type="1" unit_type="Garden" number="3"/><G type="1" number="2"/>
                <G type="1" category="house" unit_type="Garden" number="2"/>
                <G type="1" category="no" unit_type="Nowhere" number="1"/>
                <G type="0" number="100"/><G type="4" number="5"/><G type="16" number="3"/>)");
        cGameGoals& goals = m_game->m_goals;
        EXPECT_FALSE(linesWith("Nowhere").empty()) << "an unknown unit type is logged";
        EXPECT_NE(-1, goals.m_goals[3].m_unit_type_id);
        const struct
        {
            const char* type;
            std::vector<Int> builds;
        } reports[] = {
            {"Garden_G", {1, 0, 0, 0}}, // a garden goal takes every garden type
            {"Hut", {1, 1, 0, 0}},      // the house category goal comes later
            {"Garden", {2, 1, 0, 0}},
            {"Orchard", {3, 1, 0, 0}},
        };
        for (const auto& r : reports)
        {
            cUnitPtr built = m_game->buildUnit(r.type, Vector2(3, 0), Vector2::ZERO);
            goals.update(GOAL_BUILD, built, 1);
            for (size_t i = 0; i < r.builds.size(); ++i)
                EXPECT_EQ(r.builds[i], goals.m_goals[i].m_current) << r.type << " goal " << i;
        }
        // Goal 0 does not take a report without a unit, so the report reaches goal 1.
        goals.update(GOAL_BUILD, cUnitPtr(), 1);
        EXPECT_EQ(2, goals.m_goals[1].m_current) << "a report without a unit passes a goal that names nothing";

        const struct
        {
            eGoalType type;
            Int value, current;
        } params[] = {{GOAL_MONEY, 80, 80},  {GOAL_MONEY, 50, 80},   {GOAL_ECOLOGY, 9, 9},
                      {GOAL_ECOLOGY, 2, 2},  {GOAL_WORKERS, 4, 4},   {GOAL_WORKERS, 1, 4}};
        // This array gives the goal index that each row of params is checked against.
        const size_t index[] = {4, 4, 5, 5, 6, 6};
        for (size_t i = 0; i < sizeof(params) / sizeof(params[0]); ++i)
        {
            goals.updateOneParamGoal(params[i].value, params[i].type);
            EXPECT_EQ(params[i].current, goals.m_goals[index[i]].m_current) << i;
        }
    }

    TEST_F(LevelRunTest, AGoalNamingACategoryAndATypeTakesReportsByTheCategoryAndRecountsByTheType)
    {
        load(R"(<G type="1" category="house" unit_type="Garden" number="5"/>
                <G type="12" category="house" unit_type="Garden" number="5"/>)");
        ASSERT_TRUE(startLevel());
        cGameGoals& goals = m_game->m_goals;
        const struct
        {
            const char* type;
            Int built;
        } reports[] = {{"Hut", 1}, {"Garden", 1}, {"Hut", 2}};
        for (const auto& r : reports)
        {
            goals.update(GOAL_BUILD, m_game->buildUnit(r.type, Vector2(3, 0), Vector2::ZERO), 1);
            EXPECT_EQ(r.built, goals.m_goals[0].m_current) << r.type;
        }
        // The player's two huts and one garden: the garden is counted.
        unit("theirs")->setPlayer(true);
        // The report only flags the goal. The count is remade at the next isAllGoalsDone, and
        // there the named type decides what is counted.
        goals.update(GOAL_UNIT_COUNT, cUnitPtr(), 0);
        goals.isAllGoalsDone();
        EXPECT_EQ(1, goals.m_goals[1].m_current);
    }

    TEST_F(LevelRunTest, RecountedGoalsCountAtTheirNextTest)
    {
        // The goals are indexed 0 to 4. Goals 2 and 3 have the same type. Goal 4 asks for one eco
        // feature.
        load(R"(<G type="12" unit_type="Garden_G" number="1"/><G type="12" category="house" number="2"/>
                <G type="9"/><G type="9"/><G type="14" count="1" number="1"/>)");
        ASSERT_TRUE(startLevel());
        cGameGoals& goals = m_game->m_goals;
        EXPECT_FALSE(goals.isAllGoalsDone());
        EXPECT_EQ(1, goals.m_goals[0].m_current) << "the player's garden counts for a garden goal";
        EXPECT_EQ(1, goals.m_goals[1].m_current) << "only the player's hut";
        // Lot 3 0 is free, and the two waste lots at 0 1 and 1 1 are free too, which makes 3.
        EXPECT_EQ(3, goals.m_goals[2].m_current) << "one free lot and two free waste lots";
        EXPECT_EQ(0, goals.m_goals[4].m_current) << "no eco feature given";

        unit("theirs")->setPlayer(true);
        // Handing the other hut to the player changes nothing until a report flags the goal.
        EXPECT_EQ(1, goals.m_goals[1].m_current) << "no recount before a report flags it";
        goals.update(GOAL_UNIT_COUNT, cUnitPtr(), 0);
        goals.isAllGoalsDone();
        EXPECT_EQ(2, goals.m_goals[1].m_current);

        cUnitPtr hut = m_game->buildUnit("Hut", Vector2(3, 0), Vector2::ZERO);
        hut->setPlayer(true);
        hut->setState(US_BUILD, true);
        // The hut takes the free lot at 3 0. The report flags goal 2, which recounts 2 at the next
        // test, while goal 3 keeps its 3.
        goals.update(GOAL_NO_FREE_PLOT, hut, 1);
        goals.isAllGoalsDone();
        EXPECT_EQ(2, goals.m_goals[2].m_current);
        EXPECT_EQ(3, goals.m_goals[3].m_current) << "a second free-plot goal is flagged only at construction";
    }

    TEST_F(LevelRunTest, ConvertGoalParam)
    {
        const struct
        {
            Int value;
            Bool floor;
            const char* text;
        } cases[] = {{999, true, "999"},      {999, false, "999"},     {-5, true, "-5"},        {1000, true, "1.0k"},
                     {1000, false, "1k"},     {12345, true, "12.3k"},  {12345, false, "12.3k"}, {12050, false, "12k"},
                     {99999, true, "99.9k"},  {100000, true, "100k"},  {999999, false, "999k"}, {1000000, true, "1m"},
                     {999999999, true, "999m"}, {1000000000, true, "---"}};
        for (const auto& c : cases)
            EXPECT_EQ(UTFString(c.text), convertGoalParam(c.value, c.floor)) << c.value << " " << c.floor;
    }

    TEST_F(LevelRunTest, OneSeedPlaysTheSameTwice)
    {
        const std::string root = R"(no_damage_delay="3 9" dyn_garbage_delay="2 5" dyn_garbage_number="0 2")";
        // Each run fills one row of figures, and the two rows are compared element by element at
        // the end.
        std::vector<Int> figures[2];
        for (auto& run : figures)
        {
            // Seeding before the load means the level's own draws repeat as well as the play's.
            seedRandom(7);
            // The goal needs 100, so the level stays in play for all 10000 frames.
            load(R"(<G type="1" number="100"/>)", 7, root);
            ASSERT_TRUE(startLevel());
            m_game->runLevel();
            runFrames(10000);
            // The figures are ecology, people, rent, unit count and score, followed by one damage
            // flag per unit. A single differing draw would show in one of them.
            run = {m_game->m_eco_value, m_game->m_ppl_value, m_game->m_common_rent,
                   static_cast<Int>(m_game->m_units.size()), m_game->getScore()};
            for (const cUnitPtr& u : m_game->m_units)
                run.push_back(u->isDamaged() ? 1 : 0);
        }
        EXPECT_EQ(figures[0], figures[1]);
    }

    TEST_F(LevelRunTest, PauseUnbindsTheLevelsInputAndResumeBindsIt)
    {
        load(R"(<G type="1" number="5"/>)");
        ASSERT_TRUE(startLevel());
        cGame* game = m_game.get();
        auto bound = [&] {
            return std::vector<Bool>{input()->isKeyPressBound(game, &cGame::onShowGameMenu_key),
                                     input()->isMouseMoveBound(game, &cGame::onMouse_s),
                                     input()->isMousePressBound(game, &cGame::s_onMouseClick),
                                     input()->isMouseReleaseBound(game, &cGame::s_onRightMouseClick)};
        };
        // These are the four handlers in the order that bound lists them.
        const std::vector<Bool> all(4, true), none(4, false);
        EXPECT_EQ(all, bound()) << "a ready level listens";
        m_game->setPause(true);
        EXPECT_EQ(none, bound());
        m_game->setPause(false);
        EXPECT_EQ(all, bound());
        m_game->setPause(false);
        EXPECT_EQ(all, bound()) << "resuming twice binds each handler once";

        // Escape opens the in-level menu over a paused level.
        pressKey(OIS::KC_A);
        EXPECT_EQ(0, m_screens.count("menu"));
        pressKey(OIS::KC_ESCAPE);
        // Escape both opens the in-level menu and pauses the level, and the pause unbinds every
        // handler.
        EXPECT_EQ(1, m_screens.count("menu"));
        EXPECT_FALSE(m_game->m_active);
        EXPECT_EQ(none, bound());
    }

    TEST_F(LevelRunTest, ALevelThatGoesAwayWhilePlayedLeavesNoInputOrMusicBehind)
    {
        // A sound file is added so that the music started by play can be checked after the level
        // is gone.
        loadLevel(kConfig, kTypes, level(R"(<G type="1" number="5"/>)"), 7, kGameXml,
                  R"(<GameSounds><Sounds><Sound id="game_music" path="music.ogg"/></Sounds></GameSounds>)");
        ASSERT_TRUE(startLevel());
        m_game->runLevel();
        EXPECT_EQ(std::vector<String>{"music.ogg"}, m_sound_manager->liveTracks());
        ASSERT_TRUE(input()->isKeyPressBound(m_game.get(), &cGame::onShowGameMenu_key));
        // Destroying the level while it is still playing must stop its track and release its
        // handlers.
        m_game.reset();
        EXPECT_TRUE(m_sound_manager->liveTracks().empty());
        EXPECT_NO_THROW(input()->shutdown()) << "nothing is bound to the level that is gone";
    }

    TEST_F(LevelRunTest, ALevelWonByBuilding)
    {
        // The second goal's count is reached by the people from the two cottages.
        const std::string level = R"(<Level>
            <InitialResources><R Name="Money" Count="200"/><R Name="Men" Count="3"/></InitialResources>
            <Goals><G type="1" unit_type="Cottage" number="2"/><G type="8" number="20"/></Goals>
            <Results GoldTime="120" SilverTime="300"/>
            <Cells><C Type="LotCell" Pos="0 0"/><C Type="LotCell" Pos="1 0"/><C Type="LotCell" Pos="2 0"/></Cells>
            </Level>)";
        loadLevel(kConfig, kTypes, level, 7);
        ASSERT_TRUE(startLevel());
        ASSERT_EQ(READY, m_game->m_game_state);
        auto men = [&] { return m_game->m_resources.getItemValue(RESOURCE_MEN); };
        // Each step: a cottage dropped on the lot and built through the controller.
        const struct
        {
            Float lot;
            Int money_paid, men_busy, built, people;
        } steps[] = {{0.0f, 140, 1, 1, 10}, {2.0f, 80, 1, 2, 20}};
        for (const auto& s : steps)
        {
            const Vector2 cell(s.lot, 0.0f);
            cUnitPtr cottage = m_game->buildUnit("Cottage", cell, m_game->cellCenterPoint(cell));
            ASSERT_TRUE(cottage);
            // The controller's command starts play, spends the price and begins construction.
            controller().buildUnit(cottage, m_game->getCellFromHash(cell));
            EXPECT_EQ(PLAYING, m_game->m_game_state) << "the first command starts play";
            EXPECT_EQ(s.money_paid, m_game->getScore()) << s.lot;
            EXPECT_EQ(s.men_busy, men()) << s.lot;
            EXPECT_EQ(US_BUILD, cottage->getState()) << s.lot;
            // The second cottage ends the level, so the wait also stops once the results are
            // reached.
            ASSERT_TRUE(runUntil([&] { return cottage->getState() == US_IDLE || m_game->m_game_state >= RESULTS; },
                                 3 * 60));
            // The two men come back when construction ends.
            EXPECT_EQ(3, men()) << "the workers come back " << s.lot;
            EXPECT_EQ(s.built, m_game->m_goals.m_goals[0].m_current) << s.lot;
            EXPECT_EQ(s.people, m_game->m_ppl_value) << s.lot;
        }
        ASSERT_TRUE(runUntil([&] { return m_game->m_game_state == RESULTS; }, 10));
        EXPECT_EQ(80, m_game->getScore());
        // Two builds of 2 s each give about 4 s of play, far under the gold time of 120 s.
        EXPECT_NEAR(4.0f, m_game->m_level_time, 0.1f);
        EXPECT_EQ(LEVEL_GOLD, profileInt("LR7"));
        EXPECT_EQ(LEVEL_OPENED, profileInt("LR8"));
        EXPECT_EQ(5, profileInt("DR0"));
        EXPECT_EQ(1, m_screens.count("results"));
    }
}
