// The game's generator: its range, its repeatability, and indexes that never reach their bound.
#include "vrxRandom.h"

#include <gtest/gtest.h>

#include <set>

namespace vrx
{
    TEST(Random, DrawsStayInRangeAndReachBothEnds)
    {
        seedRandom(7);
        // Both extremes start on the far side, so the first draw moves both of them.
        Int lowest = RANDOM_MAX, highest = 0;
        for (int i = 0; i < 200000; ++i)
        {
            const Int draw = random();
            ASSERT_GE(draw, 0);
            ASSERT_LE(draw, RANDOM_MAX);
            lowest = std::min(lowest, draw);
            highest = std::max(highest, draw);
        }
        // With seed 7, 200000 draws must hit both 0 and RANDOM_MAX exactly.
        EXPECT_EQ(0, lowest);
        EXPECT_EQ(RANDOM_MAX, highest);
    }

    TEST(Random, SameSeedSameSequence)
    {
        seedRandom(12345);
        const Int a = random(), b = random();
        seedRandom(12345);
        EXPECT_EQ(a, random());
        EXPECT_EQ(b, random());
    }

    TEST(Random, IndexBelowNeverReachesItsBound)
    {
        // Includes RANDOM_MAX and RANDOM_MAX + 1, which are bounds at and just past the largest
        // single draw.
        const Int bounds[] = {1, 2, 3, 7, 100, RANDOM_MAX, RANDOM_MAX + 1, 100000};
        for (Int n : bounds)
        {
            // Seeding with the bound gives each bound its own repeatable sequence.
            seedRandom(static_cast<UInt>(n));
            std::set<Int> seen;
            for (int i = 0; i < 50000; ++i)
            {
                const Int index = randomBelow(n);
                ASSERT_GE(index, 0) << n;
                ASSERT_LT(index, n) << n;
                seen.insert(index);
            }
            // Full coverage is checked only for small bounds, where 50000 draws are enough to see
            // every index up to 100.
            if (n <= 100)
            {
                EXPECT_EQ(static_cast<size_t>(n), seen.size()) << "every index of " << n << " comes up";
            }
        }
        // A bound of zero or less yields 0 instead of failing.
        EXPECT_EQ(0, randomBelow(0));
        EXPECT_EQ(0, randomBelow(-3));
    }
}
