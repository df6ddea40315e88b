// Plays each shipped level's solution (tests/solutions) twice and prints a table of its times: every
// step given as soon as it can be (the windowless replay), and at a player's pace, as a new player
// meets the level with the tutorial on, reading each tip and goal and moving the pointer to each
// click (tests/support/LevelCommands.h gives the pace). Beside them stand the level's GoldTime and
// SilverTime and what they come to from that pace: gold a little above it (x1.15), silver generous
// (x2), both rounded up to ten seconds. A level that is not won within three times its gold time
// says so in its row.
// Run from the build folder on a display:
//   xvfb-run -a -s "-screen 0 1280x1024x24" ./tools/level_pace [levels: 1 to 40 by default]
#include "ShippedLevelFixture.h"
#include "vrxRandom.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
    using namespace vrx;
    using namespace vrx::test;

    constexpr Float kFrame = 0.1f;
    constexpr UInt kSeed = 11;

    Int roundUpToTen(Float seconds) { return static_cast<Int>(std::ceil(seconds / 10.0f)) * 10; }

    // The harness of the level tests, run outside the test framework.
    class PaceRun : public ShippedLevelFixture
    {
    public:
        void begin() { SetUp(); }
        void end() { TearDown(); }

        // One row of the table; false when the level cannot be played.
        Bool row(Int level)
        {
            const sSolution solution = parseSolution(readShippedSolution(level));
            if (!solution.error.empty())
            {
                std::printf("| %2d | solution: %s |\n", level, solution.error.c_str());
                return false;
            }
            seedRandom(kSeed);
            loadShippedLevel(level);
            if (!startLevel())
            {
                std::printf("| %2d | does not start |\n", level);
                return false;
            }
            const Float gold = static_cast<Float>(m_game->m_results.GoldTime);
            const Float silver = static_cast<Float>(m_game->m_results.SilverTime);
            const sSolutionRun quick = playSolution(solution, 3.0f * gold, kFrame);

            seedRandom(kSeed);
            loadShippedLevelWithTutorial(level);
            if (!startLevel())
                return false;
            const sSolutionRun paced = playSolution(solution, 3.0f * gold, kFrame, true, true);
            std::printf("| %2d | %6.1f%s | %6.1f%s | %4.0f | %4.0f | %4d | %4d |\n", level, quick.time,
                        quick.won ? "" : " (not won)", paced.time, paced.won ? "" : " (not won)", gold, silver,
                        roundUpToTen(1.15f * paced.time), roundUpToTen(2.0f * paced.time));
            for (const sSolutionRun* run : {&quick, &paced})
                if (!run->won)
                    std::printf("|    | %s: %s |\n", run == &quick ? "replay" : "player's pace", run->stuck.c_str());
            std::fflush(stdout);
            return quick.won && paced.won;
        }

    private:
        void TestBody() override {}
    };
}

int main(int argc, char** argv)
{
    std::vector<Int> levels;
    for (int i = 1; i < argc; ++i)
    {
        const int level = std::atoi(argv[i]);
        if (level < 1 || level > ShippedLevelFixture::kShippedLevels)
        {
            std::fprintf(stderr, "no level \"%s\": the levels are 1 to %d\n", argv[i], ShippedLevelFixture::kShippedLevels);
            return 2;
        }
        levels.push_back(level);
    }
    if (levels.empty())
        for (Int level = 1; level <= ShippedLevelFixture::kShippedLevels; ++level)
            levels.push_back(level);

    std::printf("| level | replay s | player's pace s | gold | silver | gold from pace | silver from pace |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    Bool all_won = true;
    for (Int level : levels)
    {
        // A harness of its own per level, as each level test has.
        PaceRun run;
        run.begin();
        all_won = run.row(level) && all_won;
        run.end();
    }
    return all_won ? 0 : 1;
}
