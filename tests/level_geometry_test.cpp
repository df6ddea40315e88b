// The level's lattice on a skewed grid: cell points and the cell under a point (borders, points off
// the field), cell keys and the positions that have none, footprints, touching rectangles and the
// bit of each road neighbour.
#include "LevelGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <utility>

namespace
{
    using vrx::Vector2;

    // Neither axis follows the screen's, and down leans against right.
    const Vector2 F(400.0f, 100.0f);
    // One cell right lies 32 px right and 16 px down from the origin F.
    const Vector2 R(32.0f, 16.0f);
    // One cell down lies 24 px left and 12 px down.
    const Vector2 D(-24.0f, 12.0f);

    // Every case uses the same origin and steps, so only the point varies.
    Vector2 cellUnder(const Vector2& point) { return latticeCell(F, R, D, point); }

    TEST(LevelGeometry, PointsAndCellsOfASkewedLattice)
    {
        struct sCase
        {
            const char* what;
            Vector2 point;
            Vector2 cell;
        };
        // Cells are centred on their lattice points, and coordinates round half up. F + R/2 + D/2
        // sits at (0.5, 0.5) and lands in (1, 1), while F - R/2 - D/2 at (-0.5, -0.5) stays in (0,
        // 0). Points before the origin give negative cells rather than failing.
        const sCase cases[] = {
            {"F", F, Vector2(0, 0)},
            {"F + R", F + R, Vector2(1, 0)},
            {"F + D", F + D, Vector2(0, 1)},
            {"border toward larger cells", F + R * 0.5f + D * 0.5f, Vector2(1, 1)},
            {"border toward smaller cells", F - R * 0.5f - D * 0.5f, Vector2(0, 0)},
            {"left of the field", F - R, Vector2(-1, 0)},
            {"above the field", F - D, Vector2(0, -1)},
            {"just inside a cell's far border", F + R * 0.49f + D * 0.49f, Vector2(0, 0)},
        };
        for (const sCase& c : cases)
            EXPECT_EQ(c.cell, cellUnder(c.point)) << c.what;

        EXPECT_EQ(F, latticePoint(F, R, D, Vector2(0, 0)));
        EXPECT_EQ(F + R, latticePoint(F, R, D, Vector2(1, 0)));
        EXPECT_EQ(F + D, latticePoint(F, R, D, Vector2(0, 1)));
        // The round trip over a block that reaches below zero shows that each cell's point lies
        // inside that same cell.
        for (int x = -3; x <= 20; ++x)
            for (int y = -3; y <= 20; ++y)
            {
                const Vector2 cell(static_cast<float>(x), static_cast<float>(y));
                EXPECT_EQ(cell, cellUnder(latticePoint(F, R, D, cell))) << x << ", " << y;
            }
    }

    // The cases refuse zero steps, a NaN component and parallel steps such as (2,1) with (-4,-2).
    // They also refuse a right step with no x part, as (0,5) with (3,1), even though those two are
    // independent.
    TEST(LevelGeometry, OnlyStepsThatSpanAPlaneMakeALattice)
    {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        EXPECT_TRUE(isLatticeUsable(R, D));
        EXPECT_TRUE(isLatticeUsable(Vector2(1, 0), Vector2(0, 1)));
        EXPECT_FALSE(isLatticeUsable(Vector2(0, 5), Vector2(3, 1))) << "no x in right";
        EXPECT_FALSE(isLatticeUsable(Vector2(2, 1), Vector2(-4, -2))) << "down along right";
        EXPECT_FALSE(isLatticeUsable(Vector2(0, 0), Vector2(0, 0)));
        EXPECT_FALSE(isLatticeUsable(Vector2(nan, 1), D));
    }

    // floorToInt rounds toward minus infinity and clamps to ±2000000000, so huge values stay
    // within an int; NaN takes the lower bound.
    TEST(LevelGeometry, FloorOfValuesFarOffTheField)
    {
        EXPECT_EQ(-1, floorToInt(-0.25f));
        EXPECT_EQ(2, floorToInt(2.99f));
        EXPECT_EQ(-2000000000, floorToInt(-1e30f));
        EXPECT_EQ(2000000000, floorToInt(1e30f));
        EXPECT_EQ(-2000000000, floorToInt(std::numeric_limits<float>::quiet_NaN()));
    }

    // A key packs a cell as x * 1000 + y: (3, 7) gives 3007 and (-2, 5) gives -2000 + 5 = -1995.
    // Keys exist only for y from 0 to 999 and x below 10000. NaN and -1e30 get none.
    TEST(LevelGeometry, CellKeysExistOnlyWhereTheyAreUnique)
    {
        struct sCase
        {
            Vector2 pos;
            bool keyed;
            int key;
        };
        const float nan = std::numeric_limits<float>::quiet_NaN();
        const sCase cases[] = {
            {Vector2(3, 7), true, 3007},
            {Vector2(0, 0), true, 0},
            {Vector2(4, 999), true, 4999},
            {Vector2(-2, 5), true, -1995},
            {Vector2(9999, 999), true, 9999999},
            // (5, -1) would take the key of (4, 999), and (4, 1000) that of (5, 0).
            {Vector2(5, -1), false, 0},
            {Vector2(4, 1000), false, 0},
            {Vector2(10000, 0), false, 0},
            {Vector2(-1e30f, 0), false, 0},
            {Vector2(nan, 3), false, 0},
            {Vector2(3, nan), false, 0},
        };
        std::set<int> keys;
        for (const sCase& c : cases)
        {
            // Starting from -7 shows that a refused position leaves the key as it was.
            int key = -7;
            EXPECT_EQ(c.keyed, cellKey(c.pos, key)) << c.pos;
            EXPECT_EQ(c.keyed ? c.key : -7, key) << c.pos;
        }
        // Both ends of the y range, over negative and positive x, must give distinct keys: (-1,
        // 999) gives -1, which stays apart from (0, 1) at 1.
        for (int x = -3; x <= 3; ++x)
            for (int y : {0, 1, 998, 999})
            {
                int key = 0;
                ASSERT_TRUE(cellKey(Vector2(static_cast<float>(x), static_cast<float>(y)), key));
                EXPECT_TRUE(keys.insert(key).second) << x << ", " << y;
            }
    }

    // The cases step back from the cell by half of one less than the footprint, rounded down. A 3
    // by 3 footprint at (5, 5) starts at (4, 4), a 2 by 2 starts at (5, 5), and a 3 by 1 starts at
    // (4, 5).
    TEST(LevelGeometry, FootprintsAndTouchingRectangles)
    {
        const std::pair<Vector2, Vector2> footprints[] = {
            {Vector2(1, 1), Vector2(5, 5)},
            {Vector2(2, 2), Vector2(5, 5)},
            {Vector2(3, 3), Vector2(4, 4)},
            {Vector2(4, 4), Vector2(4, 4)},
            {Vector2(3, 1), Vector2(4, 5)},
        };
        for (const auto& f : footprints)
            EXPECT_EQ(f.second, getTopLeftCell(Vector2(5, 5), f.first)) << f.first;

        struct sCase
        {
            vrx::FloatRect a, b;
            bool meet;
        };
        // Shared edges and containment count as meeting. The table also expects (-0.9..0) and
        // (0.5..1) to meet across a half-unit gap, while gaps of 0.6 and 1 do not.
        const sCase cases[] = {
            {{0, 0, 2, 2}, {2, 0, 4, 2}, true},
            {{0, 0, 2, 2}, {0, 2, 2, 4}, true},
            {{0, 0, 2, 2}, {3, 0, 4, 2}, false},
            {{0, 0, 0.9f, 0.9f}, {0.5f, 0.5f, 1, 1}, true},
            {{0, 0, 0.9f, 0.9f}, {1.5f, 0, 2, 1}, false},
            {{-0.9f, 0, 0, 1}, {0.5f, 0, 1, 1}, true},
            {{0, 0, 5, 5}, {1, 1, 2, 2}, true},
        };
        for (const sCase& c : cases)
        {
            // Each pair is tried both ways round, so the answer must not depend on argument order.
            EXPECT_EQ(c.meet, rectsIntersect(c.a, c.b)) << c.a << " " << c.b;
            EXPECT_EQ(c.meet, rectsIntersect(c.b, c.a)) << c.b << " " << c.a;
        }
    }

    // The x neighbours at offsets -2, -1, +1 and +2 take bits 1, 2, 4 and 8, and the y neighbours
    // at the same offsets take 16, 32, 64 and 128.
    TEST(LevelGeometry, EachRoadNeighbourHasItsOwnBit)
    {
        const Vector2 cell(10, 20);
        const std::pair<Vector2, unsigned> neighbours[] = {
            {Vector2(8, 20), 1},   {Vector2(9, 20), 2},   {Vector2(11, 20), 4},  {Vector2(12, 20), 8},
            {Vector2(10, 18), 16}, {Vector2(10, 19), 32}, {Vector2(10, 21), 64}, {Vector2(10, 22), 128},
        };
        unsigned all = 0;
        for (const auto& n : neighbours)
        {
            // The predicate is true for one cell only, so the mask must be exactly that cell's
            // bit.
            EXPECT_EQ(n.second, roadNeighbourMask(cell, [&](const Vector2& at) { return at == n.first; })) << n.first;
            all |= n.second;
        }
        // The eight bits are distinct and together fill a byte.
        EXPECT_EQ(255u, all);
        // Diagonals, cells three away and the cell itself count for nothing.
        const std::set<std::pair<float, float>> others = {{9, 19}, {11, 21}, {13, 20}, {10, 17}, {10, 20}};
        EXPECT_EQ(0u, roadNeighbourMask(cell, [&](const Vector2& at) { return others.count({at.x, at.y}) != 0; }));
    }
}
