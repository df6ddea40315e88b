// Every shipped level is won: its solution, kept beside the tests, is played on the level as the
// data build packs it, with three seeds of the game's generator, and reaches the results within
// the level's GoldTime without a single error or warning in the log. Each level prints its row of
// the table of times against GoldTime and SilverTime. Played in order on one profile at a player's
// pace, the forty earn every award. Played by a new player with the tutorial on, answering each tip as it comes and
// clicking only what the tip on screen lets through, every level is still won and meets its tips.
#include "ShippedLevelFixture.h"
#include "Awards/AwardManager.h"
#include "GameGoals.h"
#include "Units/Unit.h"
#include "Units/UnitType.h"
#include "vrxRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace vrx::test
{
    namespace
    {
        constexpr Int kLevels = ShippedLevelFixture::kShippedLevels;

        // A case of a table of levels is named by its level.
        std::string levelName(const ::testing::TestParamInfo<Int>& info) { return "Level" + std::to_string(info.param); }

        const UInt kSeeds[] = {11, 4242, 90001};
        // Frames of a tenth of a second: the actions, timers and rents run on the game clock at any
        // step, and a level of several minutes plays in a moment.
        constexpr Float kFrame = 0.1f;

        class LevelSolutions : public ShippedLevelFixture, public ::testing::WithParamInterface<Int>
        {
        protected:
            // Reads the level's solution and starts the level as a new player meets it, tutorial on.
            void startForANewPlayer(Int level, sSolution& solution)
            {
                solution = parseSolution(readShippedSolution(level));
                ASSERT_TRUE(solution.error.empty()) << "n" << level << ".solution " << solution.error;
                seedRandom(kSeeds[0]);
                loadShippedLevelWithTutorial(level);
                ASSERT_TRUE(startLevel()) << "level " << level;
            }
        };

        // The levels report their deeds to the profile's award manager.
        class AwardsOnOneProfile : public ShippedLevelFixture
        {
        protected:
            void SetUp() override
            {
                ShippedLevelFixture::SetUp();
                m_awards.reset(new cAwardManager());
                m_award_manager = m_awards.get();
            }
            void TearDown() override
            {
                m_game.reset();
                m_award_manager = nullptr;
                m_awards.reset();
                ShippedLevelFixture::TearDown();
            }
            std::unique_ptr<cAwardManager> m_awards;
        };
    }

    TEST(LevelSolutionText, CommandsAndStandingOrdersAreReadAndFaultsNamed)
    {
        const sSolution read = parseSolution("rent  # collect\nbuild SmallHouse 3 4\n\nbuy 1 2\nbuilders\n"
                                             "wait 2.5\nrepair\nsellfast 7 0\ngoal 1\nmenu\n");
        EXPECT_TRUE(read.error.empty()) << read.error;
        EXPECT_TRUE(read.rent);
        EXPECT_TRUE(read.repair);
        ASSERT_EQ(7u, read.steps.size());
        EXPECT_EQ("SmallHouse", read.steps[0].type);
        EXPECT_EQ(Vector2(3, 4), read.steps[0].cell);
        EXPECT_EQ(4, read.steps[1].line);
        EXPECT_FLOAT_EQ(2.5f, read.steps[3].seconds);
        EXPECT_EQ("sellfast", read.steps[4].verb);
        EXPECT_EQ(1, read.steps[5].number);
        EXPECT_EQ("menu", read.steps[6].verb);

        const struct
        {
            const char* text;
            const char* error;
        } faults[] = {{"build 3 4", "line 1"}, {"buy 3", "line 1"}, {"rent\nfly 1 1", "line 2"},
                      {"builders 5", "line 1"}, {"wait soon", "line 1"},
                      {"goal", "line 1"},      {"goal -1", "line 1"},   {"menu 2", "line 1"}};
        for (const auto& f : faults)
            EXPECT_EQ(0u, parseSolution(f.text).error.find(f.error)) << f.text;
    }

    TEST_P(LevelSolutions, WinsWithinGoldTimeOnThreeSeeds)
    {
        const Int level = GetParam();
        const std::string text = readShippedSolution(level);
        ASSERT_FALSE(text.empty()) << "no solution for level " << level;
        const sSolution solution = parseSolution(text);
        ASSERT_TRUE(solution.error.empty()) << "n" << level << ".solution " << solution.error;

        std::ostringstream row;
        char head[64];
        std::snprintf(head, sizeof head, "level %2d", level);
        row << head;
        for (UInt seed : kSeeds)
        {
            seedRandom(seed);
            loadShippedLevel(level);
            if (seed == kSeeds[0])
            {
                std::snprintf(head, sizeof head, "  gold %4d  silver %4d  times", m_game->m_results.GoldTime,
                              m_game->m_results.SilverTime);
                row << head;
            }
            ASSERT_TRUE(startLevel()) << "level " << level;
            for (sGoal& goal : m_game->m_goals.m_goals)
                EXPECT_FALSE(goal.isDone()) << "level " << level << ": goal \"" << goal.m_text.asUTF8()
                                                << "\" is met before play";
            const Float gold = static_cast<Float>(m_game->m_results.GoldTime);
            const sSolutionRun run = playSolution(solution, 2.0f * gold, kFrame);
            EXPECT_TRUE(run.won) << "level " << level << " seed " << seed << ": " << run.stuck;
            EXPECT_LE(run.time, gold) << "level " << level << " seed " << seed;
            std::snprintf(head, sizeof head, " %6.1f", run.time);
            row << head;
        }
        std::printf("%s\n", row.str().c_str());
        EXPECT_TRUE(m_warnings.empty()) << m_warnings.size() << " warnings, the first: " << m_warnings.front();
    }

    // The tutorial never locks a new player: each tip of the level shows, is answered, and the
    // solution, given by clicks that the tips let through, still wins, and within the gold time at
    // a player's pace (each tip and goal read, each click aimed). Only the tips for a second house
    // on the first level (they wait for a house carried too long or a street still short of homes)
    // need not come.
    TEST_P(LevelSolutions, WinsWithTheTutorialOnForANewPlayer)
    {
        const Int level = GetParam();
        sSolution solution;
        ASSERT_NO_FATAL_FAILURE(startForANewPlayer(level, solution));
        const Float gold = static_cast<Float>(m_game->m_results.GoldTime);
        const sSolutionRun run = playSolution(solution, 3.0f * gold, kFrame, true, true);
        std::string shown;
        for (Int tip : run.tips)
            shown += " " + std::to_string(tip);
        EXPECT_TRUE(run.won) << "level " << level << ": " << run.stuck << "; tips shown:" << shown;
        EXPECT_LE(run.time, gold) << "level " << level << " at a player's pace";
        std::printf("level %2d  gold %4.0f  at a player's pace %6.1f\n", level, gold, run.time);
        for (Int tip : run.unanswered)
            ADD_FAILURE() << "level " << level << ": tip " << tip << " cannot be answered; tips shown:" << shown;
        for (Int tip = 0; tip < TIPS_COUNT; ++tip)
        {
            if (m_tutorial->tipData(static_cast<eTips>(tip)).m_level != level || tip == 4 || tip == 5)
                continue;
            EXPECT_NE(run.tips.end(), std::find(run.tips.begin(), run.tips.end(), tip))
                << "level " << level << ": tip " << tip << " never shows; tips shown:" << shown;
        }
    }

    // Breakdowns a player finds fair: played as above, by a new player at a player's pace, no
    // building of the player's breaks within half a minute of the work on it (building it, an
    // upgrade, a feature, a repair) being done.
    TEST_P(LevelSolutions, NothingBreaksJustAfterItsWorkIsDone)
    {
        constexpr Float kGraceSeconds = 30.0f;
        const Int level = GetParam();
        sSolution solution;
        ASSERT_NO_FATAL_FAILURE(startForANewPlayer(level, solution));
        struct sSeen
        {
            Int state;
            Bool damaged;
            // When the last work on the unit was done; the units of the level's start before it.
            Float done;
        };
        std::map<cUnitPtr, sSeen> seen;
        for (const cUnitPtr& unit : m_game->m_units)
            seen[unit] = {unit->getState(), unit->isDamaged(), -kGraceSeconds};
        Float clock = 0.0f;
        std::vector<std::string> unfair;
        cSolutionPlayer player(*m_game, [&](Float step) {
            frame(step);
            clock += step;
            for (const cUnitPtr& unit : m_game->m_units)
            {
                auto it = seen.find(unit);
                if (it == seen.end())
                    it = seen.insert({unit, {unit->getState(), unit->isDamaged(), clock}}).first;
                sSeen& was = it->second;
                const Bool work_done =
                    ((was.state == US_BUILD || was.state == US_UPGRADE) && unit->getState() == US_IDLE) ||
                    (was.damaged && !unit->isDamaged());
                if (work_done)
                    was.done = clock;
                if (!was.damaged && unit->isDamaged() && unit->isPlayer() && clock - was.done < kGraceSeconds)
                    unfair.push_back(unit->unitType()->m_name + " broke " + std::to_string(clock - was.done) +
                                     " s after its work was done, at " + std::to_string(clock) + " s");
                was.state = unit->getState();
                was.damaged = unit->isDamaged();
            }
        });
        player.atPlayersPace();
        const sSolutionRun run = player.play(solution, 3.0f * static_cast<Float>(m_game->m_results.GoldTime), kFrame);
        EXPECT_TRUE(run.won) << "level " << level << ": " << run.stuck;
        for (const std::string& breakdown : unfair)
            ADD_FAILURE() << "level " << level << ": " << breakdown;
    }

    // The levels the tutorial speaks on, played as above: no tip's card, faded in, lies over the
    // control, the building or the glowing lot its tip points at.
    class TipCards : public LevelSolutions
    {
    };

    TEST_P(TipCards, NeverCoverWhatTheirTipPointsAt)
    {
        const Int level = GetParam();
        seedRandom(kSeeds[0]);
        loadShippedLevelWithTutorial(level);
        ASSERT_TRUE(startLevel()) << "level " << level;
        const Float gold = static_cast<Float>(m_game->m_results.GoldTime);
        const sSolutionRun run = playSolution(parseSolution(readShippedSolution(level)), 3.0f * gold, kFrame, true);
        EXPECT_FALSE(run.tips.empty()) << "level " << level << " shows no tip";
        for (const std::string& cover : run.covering)
            ADD_FAILURE() << "level " << level << ", " << cover;
    }

    INSTANTIATE_TEST_SUITE_P(TutorialLevels, TipCards, ::testing::Values(1, 2, 3, 4, 5, 6, 13, 23), levelName);

    // A new player who plays the forty levels in order on one profile, each by its solution at a
    // player's pace, earns every award of the awards file: no award asks for a deed the shipped
    // levels cannot give.
    TEST_F(AwardsOnOneProfile, TheFortyInOrderEarnEveryAward)
    {
        cAwardManager* awards = m_awards.get();
        for (Int level = 1; level <= kLevels; ++level)
        {
            // Each level meets the generator as the level's own test of the tutorial does.
            seedRandom(kSeeds[0]);
            const sSolution solution = parseSolution(readShippedSolution(level));
            loadShippedLevelWithTutorial(level);
            ASSERT_TRUE(startLevel()) << "level " << level;
            const Float gold = static_cast<Float>(m_game->m_results.GoldTime);
            const sSolutionRun run = playSolution(solution, 3.0f * gold, kFrame, true, true);
            ASSERT_TRUE(run.won) << "level " << level << ": " << run.stuck;
        }
        for (size_t award = 0; award < AWARDS_COUNT; ++award)
            EXPECT_TRUE(awards->getAward(static_cast<eAwards>(award)).earned)
                << "award " << award << " \"" << awards->getAward(static_cast<eAwards>(award)).name.asUTF8()
                << "\" is not earned, counted " << awards->statParameter(static_cast<eAwards>(award));
    }

    // What a tip or a tooltip says of a street holds where it shows. The buildings the tutorial's
    // tips point at are, once the street is ready, as their tips say: the old house "falling apart"
    // and the house that "has broken down" are broken, and the cafe that "has no power" has none
    // (power goes to the units in their order, and the cafe must not be served first). A house's
    // first eco feature raises the town's ecology by the "+N" its button's tooltip shows (the
    // feature's ecology less the house's own), gardens on the street or not.
    using ShippedStreets = ShippedLevelFixture;

    TEST_F(ShippedStreets, TheTutorsBuildingsAreAsTheirTipsSay)
    {
        const struct
        {
            Int level;
            Int tip;
            const char* id;
            Bool damaged;
            Bool powered;
        } tutors[] = {{3, 11, "OldHouseSmall_tutor", true, true},
                      {4, 14, "SmallHouse_tutor", true, true},
                      {13, 21, "CafeGood_tutor", false, false}};
        for (const auto& t : tutors)
        {
            SCOPED_TRACE("level " + std::to_string(t.level) + ", tip " + std::to_string(t.tip));
            seedRandom(kSeeds[0]);
            loadShippedLevelWithTutorial(t.level);
            ASSERT_TRUE(startLevel());
            EXPECT_EQ(t.level, m_tutorial->tipData(t.tip).m_level);
            const cUnitPtr unit = m_game->getUnitById(t.id);
            ASSERT_TRUE(unit) << t.id;
            EXPECT_EQ(t.damaged, unit->isDamaged()) << m_tutorial->tipData(t.tip).m_text.asUTF8();
            EXPECT_EQ(t.powered, unit->isPowerOn()) << m_tutorial->tipData(t.tip).m_text.asUTF8();
        }
    }

    TEST_F(ShippedStreets, AnEcoFeatureRaisesTheTownsEcologyByWhatItsTooltipShows)
    {
        const struct
        {
            Int level;
            const char* type;
        } houses[] = {{2, "SmallHouse"}, {6, "HousingComplex"}};
        for (const auto& h : houses)
        {
            SCOPED_TRACE("level " + std::to_string(h.level) + ", " + h.type);
            seedRandom(kSeeds[0]);
            loadShippedLevel(h.level);
            ASSERT_TRUE(startLevel());
            cUnitPtr house;
            for (const cUnitPtr& unit : m_game->m_units)
                if (!house && unit->isTypeOf(h.type) && unit->isPlayer() && unit->isNormalState() &&
                    unit->ecoUpLevel() < 0)
                    house = unit;
            ASSERT_TRUE(house);
            const cUnitTypePtr type = house->unitType();
            const Int shown = type->ecoParamValue(0) - type->ecoParamValue(-1);
            ASSERT_LT(0, shown);
            const Int before = m_game->ecoValue();
            house->setEcoFeatureLevel(0, true);
            m_game->onActionFinished();
            EXPECT_EQ(before + shown, m_game->ecoValue()) << "the town's ecology was " << before;
        }
    }

    INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelSolutions, ::testing::Range(1, kLevels + 1), levelName);
}
