// Every shipped level is won: its solution, kept beside the tests, is played on the level as the
// data build packs it, with three seeds of the game's generator, and reaches the results within
// the level's GoldTime without a single error or warning in the log. Each level prints its row of
// the table of times against GoldTime and SilverTime.
#include "ShippedLevelFixture.h"
#include "GameGoals.h"
#include "vrxRandom.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace vrx::test
{
    namespace
    {
        constexpr Int kLevels = 40;
        const UInt kSeeds[] = {11, 4242, 90001};
        // Frames of a tenth of a second: the actions, timers and rents run on the game clock at any
        // step, and a level of several minutes plays in a moment.
        constexpr Float kFrame = 0.1f;

        std::string readSolution(Int level)
        {
            std::ifstream in(std::string(VRX_TEST_SOURCE_DIR) + "/tests/solutions/n" + std::to_string(level) +
                             ".solution");
            std::stringstream text;
            text << in.rdbuf();
            return in ? text.str() : std::string();
        }

        class LevelSolutions : public ShippedLevelFixture, public ::testing::WithParamInterface<Int>
        {
        };
    }

    TEST(LevelSolutionText, CommandsAndStandingOrdersAreReadAndFaultsNamed)
    {
        const sSolution read = parseSolution("rent  # collect\nbuild SmallHouse 3 4\n\nbuy 1 2\nbuilders\n"
                                             "wait 2.5\nrepair\nsellfast 7 0\n");
        EXPECT_TRUE(read.error.empty()) << read.error;
        EXPECT_TRUE(read.rent);
        EXPECT_TRUE(read.repair);
        ASSERT_EQ(5u, read.steps.size());
        EXPECT_EQ("SmallHouse", read.steps[0].type);
        EXPECT_EQ(Vector2(3, 4), read.steps[0].cell);
        EXPECT_EQ(4, read.steps[1].line);
        EXPECT_FLOAT_EQ(2.5f, read.steps[3].seconds);
        EXPECT_EQ("sellfast", read.steps[4].verb);

        const struct
        {
            const char* text;
            const char* error;
        } faults[] = {{"build 3 4", "line 1"}, {"buy 3", "line 1"}, {"rent\nfly 1 1", "line 2"},
                      {"builders 5", "line 1"}, {"wait soon", "line 1"}};
        for (const auto& f : faults)
            EXPECT_EQ(0u, parseSolution(f.text).error.find(f.error)) << f.text;
    }

    TEST_P(LevelSolutions, WinsWithinGoldTimeOnThreeSeeds)
    {
        const Int level = GetParam();
        const std::string text = readSolution(level);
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

    INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelSolutions, ::testing::Range(1, kLevels + 1));
}
