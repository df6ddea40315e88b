// The scaffolding of repairs and new features on its own: which side of the border each tile of a
// ring stands on, how far each ring is lifted, the depths of the depth table, and the frame by
// frame timetable (tiles up, the new look at half time, tiles down newest first), including a
// work time or tiles time of zero, which must still end.
#include "Controllers/RepairTiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
    using vrx::Float;
    using vrx::UInt;

    TEST(RepairTiles, ARingRunsDownTheLeftAlongTheBottomUpTheRightAndBackAlongTheTop)
    {
        // A unit 2 cells wide and 3 deep: 10 tiles a ring, 3 on each column, 2 on each row.
        const eRepairSide expected[] = {REPAIR_SIDE_LEFT,  REPAIR_SIDE_LEFT,   REPAIR_SIDE_LEFT,  REPAIR_SIDE_BOTTOM,
                                        REPAIR_SIDE_BOTTOM, REPAIR_SIDE_RIGHT, REPAIR_SIDE_RIGHT, REPAIR_SIDE_RIGHT,
                                        REPAIR_SIDE_TOP,   REPAIR_SIDE_TOP};
        for (UInt k = 0; k < 10; ++k)
            EXPECT_EQ(expected[k], repairTileSide(k, 2, 3)) << "tile " << k;
        // A one-cell unit: its one cell is on every side.
        for (UInt k = 0; k < 4; ++k)
            EXPECT_EQ(static_cast<eRepairSide>(k + 1), repairTileSide(k, 1, 1));
    }

    TEST(RepairTiles, EachRingIsLiftedByTheOffsetOfItsSide)
    {
        const vrx::Vector2 offset(-10.0f, -14.0f);
        struct Case { eRepairSide side; UInt ring; Float lift; };
        const Case cases[] = {
            {REPAIR_SIDE_LEFT, 0, 0.0f},    {REPAIR_SIDE_LEFT, 1, -14.0f},  {REPAIR_SIDE_RIGHT, 2, -28.0f},
            {REPAIR_SIDE_BOTTOM, 1, -10.0f}, {REPAIR_SIDE_TOP, 2, -20.0f},
        };
        for (const Case& c : cases)
            EXPECT_FLOAT_EQ(c.lift, repairTileLift(c.side, c.ring, offset)) << c.side << " ring " << c.ring;
    }

    TEST(RepairTiles, TheBackSidesStandBehindTheUnitAndTheFrontSidesBeforeItRingAboveRing)
    {
        // Unit depth 10, 2 rings, a ring depth of 0.1 and 0.5 more for the right side: back = 9.7.
        sRepairDepths d;
        d.unit_deep = 10.0f;
        d.rows = 2;
        d.row_deep = 0.1f;
        d.right_side_deep = 0.5f;
        struct Case { UInt k; UInt ring; Float deep; };
        const Case cases[] = {
            {0, 0, 9.8f},   {2, 0, 9.82f},  {3, 0, 10.13f}, {4, 0, 10.14f}, {5, 0, 10.67f},
            {7, 0, 10.69f}, {8, 0, 9.72f},  {9, 0, 9.71f},  {0, 1, 9.9f},   {3, 1, 10.23f},
            {5, 1, 10.77f}, {9, 1, 9.81f},
        };
        for (const Case& c : cases)
            EXPECT_NEAR(c.deep, repairTileDeep(d, repairTileSide(c.k, 2, 3), c.k, c.ring), 1e-4f)
                << "tile " << c.k << " of ring " << c.ring;
        for (UInt k = 0; k < 10; ++k)
        {
            const Float deep = repairTileDeep(d, repairTileSide(k, 2, 3), k, 0);
            const eRepairSide side = repairTileSide(k, 2, 3);
            if (side == REPAIR_SIDE_LEFT || side == REPAIR_SIDE_TOP)
                EXPECT_LT(deep, d.unit_deep) << k;
            else
                EXPECT_GT(deep, d.unit_deep) << k;
        }
    }

    // The work as the repair and feature actions run it: the clock stops at the work's time, and a
    // tile goes up or down as the step says, at most one a frame.
    struct Timeline
    {
        Float first_lay = -1.0f, last_lay = -1.0f, visual = -1.0f, first_remove = -1.0f, last_remove = -1.0f,
              done = -1.0f;
        UInt most_shown = 0;
        int visuals = 0;
    };

    Timeline run(const sRepairTiming& timing, Float dt, int max_frames = 100000)
    {
        Timeline t;
        Float elapsed = 0.0f, clock = 0.0f;
        UInt shown = 0;
        bool visual_done = false;
        for (int f = 0; f < max_frames && t.done < 0.0f; ++f)
        {
            clock += dt;
            elapsed = std::min(elapsed + dt, timing.time);
            const sRepairStep s = timing.step(elapsed, shown, visual_done);
            EXPECT_LE(int(s.lay) + int(s.remove) + int(s.done), 1);
            if (s.lay)
            {
                if (t.first_lay < 0.0f)
                    t.first_lay = clock;
                t.last_lay = clock;
                ++shown;
            }
            if (s.visual)
            {
                visual_done = true;
                t.visual = clock;
                ++t.visuals;
            }
            if (s.remove)
            {
                if (t.first_remove < 0.0f)
                    t.first_remove = clock;
                t.last_remove = clock;
                --shown;
            }
            if (s.done)
                t.done = clock;
            t.most_shown = std::max(t.most_shown, shown);
        }
        return t;
    }

    TEST(RepairTiles, TenSecondsOfRepairWithTwoSecondsOfTilesPutsThemUpThenShowsTheRepairThenTakesThemDown)
    {
        const Timeline t = run(sRepairTiming(10.0f, 2.0f, 20), 0.01f);
        EXPECT_NEAR(0.1f, t.first_lay, 0.011f);
        EXPECT_NEAR(2.0f, t.last_lay, 0.011f);
        EXPECT_EQ(20u, t.most_shown);
        EXPECT_NEAR(5.0f, t.visual, 0.011f);
        EXPECT_EQ(1, t.visuals);
        // Down over the last 2 s: one tile each time the schedule allows, the last just before 10 s.
        EXPECT_GT(t.first_remove, 8.0f);
        EXPECT_LT(t.first_remove, 8.05f);
        EXPECT_GT(t.last_remove, 9.7f);
        EXPECT_GT(t.done, 9.8f);
        EXPECT_LE(t.done, 10.01f);
    }

    TEST(RepairTiles, OneTileAFrameStretchesASlowFrameRateAndTheNewLookWaitsForTheLastTile)
    {
        // 40 tiles at 10 frames a second with a tiles time of 1 s: laying needs 4 s.
        const Timeline slow = run(sRepairTiming(30.0f, 1.0f, 40), 0.1f);
        EXPECT_NEAR(4.0f, slow.last_lay, 1e-3f);
        EXPECT_NEAR(15.0f, slow.visual, 0.11f);
        // A 2 s job: the half time has long passed when the last tile is up.
        const Timeline short_job = run(sRepairTiming(2.0f, 1.0f, 40), 0.1f);
        EXPECT_NEAR(4.0f, short_job.last_lay, 1e-3f);
        EXPECT_NEAR(4.1f, short_job.visual, 1e-3f);
        EXPECT_NEAR(8.1f, short_job.done, 1e-3f) << "40 tiles down at one a frame, then done";
    }

    TEST(RepairTiles, ATilesTimeLongerThanHalfTheWorkIsCutToHalf)
    {
        const sRepairTiming timing(4.0f, 3.0f, 10);
        EXPECT_FLOAT_EQ(2.0f, timing.tiles_time);
        const Timeline t = run(timing, 0.01f);
        EXPECT_NEAR(2.0f, t.last_lay, 0.011f);
        EXPECT_NEAR(2.01f, t.visual, 0.02f);
        EXPECT_GT(t.done, 3.8f);
        EXPECT_LE(t.done, 4.01f);
    }

    TEST(RepairTiles, NoTilesTimeOrNoWorkTimeStillPutsUpShowsTakesDownAndEnds)
    {
        struct Case { Float time; Float tiles_time; UInt count; };
        const Case cases[] = {
            {10.0f, 0.0f, 6},  {10.0f, -1.0f, 6}, {0.0f, 0.6f, 6}, {-2.0f, 0.6f, 6},
            {10.0f, std::numeric_limits<Float>::quiet_NaN(), 6}, {10.0f, 2.0f, 0}, {0.0f, 0.0f, 0},
        };
        for (const Case& c : cases)
        {
            const Timeline t = run(sRepairTiming(c.time, c.tiles_time, c.count), 0.1f, 2000);
            EXPECT_GE(t.done, 0.0f) << "work " << c.time << " s, tiles " << c.tiles_time << " s: never ends";
            EXPECT_EQ(c.count, t.most_shown) << c.time << " " << c.tiles_time;
            EXPECT_EQ(1, t.visuals) << c.time << " " << c.tiles_time;
        }
        // Zero tiles time on 10 s of work: all up in the first frames, down from the end on.
        const Timeline t = run(sRepairTiming(10.0f, 0.0f, 6), 0.1f);
        EXPECT_NEAR(0.6f, t.last_lay, 1e-3f);
        EXPECT_NEAR(5.0f, t.visual, 0.11f);
        EXPECT_NEAR(10.0f, t.first_remove, 0.11f);
        EXPECT_NEAR(t.first_remove + 0.6f, t.done, 1e-3f);
    }
}
