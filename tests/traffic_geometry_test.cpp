// The traffic's arithmetic on its own: the ways on at a 2×2 junction for either side of the road,
// the twelve and four view states of a heading, turn times by radius (also without a turn speed),
// where beside the centre line cars and pedestrians are drawn, how far a pedestrian looks, and the
// weighted choice of a vehicle type.
#include "Controllers/TrafficGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace vrx
{
    namespace
    {
        const Float kPi = 3.14159265358979323846f;

        // Road cells drawn as a map from (0, 0): a digit is a road cell of that road type, '#' a plain
        // road cell, anything else no road cell.
        tRoadTypeAt roads(const std::vector<std::string>& rows)
        {
            std::map<std::pair<int, int>, Int> cells;
            for (size_t y = 0; y < rows.size(); ++y)
                for (size_t x = 0; x < rows[y].size(); ++x)
                {
                    const char c = rows[y][x];
                    if (c == '#')
                        cells[{int(x), int(y)}] = ROAD_PLAIN;
                    else if (c >= '0' && c <= '3')
                        cells[{int(x), int(y)}] = c - '0';
                }
            return [cells](const Vector2& at) {
                auto found = cells.find({int(std::lround(at.x)), int(std::lround(at.y))});
                return found == cells.end() ? NO_ROAD_CELL : found->second;
            };
        }

        // A crossing of two-lane roads with its 2×2 junction at (6..7, 4..5).
        const std::vector<std::string> kCrossing = {
            "      ##  ",
            "      ##  ",
            "      ##  ",
            "      ##  ",
            "######33##",
            "######33##",
            "      ##  ",
            "      ##  ",
            "      ##  "};

        std::string text(const std::vector<sWayOn>& ways)
        {
            std::ostringstream out;
            for (const sWayOn& way : ways)
                out << way.kind << " (" << way.cell.x << "," << way.cell.y << ") about (" << way.pivot.x << ","
                    << way.pivot.y << ") r" << way.radius << "; ";
            return out.str();
        }

        Vector2 degrees(Float a) { return Vector2(std::cos(a * kPi / 180.0f), std::sin(a * kPi / 180.0f)); }
    }

    TEST(TrafficGeometry, WaysOnAtAJunctionFollowTheSideOfTheRoad)
    {
        const tRoadTypeAt crossing = roads(kCrossing);
        // Without the straight road beyond the junction: a T.
        std::vector<std::string> t = kCrossing;
        t[4].replace(8, 2, "  ");
        t[5].replace(8, 2, "  ");
        const struct
        {
            Bool right_side;
            const tRoadTypeAt* map;
            std::string expected;
        } cases[] = {
            {true, &crossing, "1 (8,5) about (0,0) r0; 3 (6,6) about (5,6) r1; 2 (7,3) about (5,3) r2; "},
            {false, &crossing, "1 (8,5) about (0,0) r0; 2 (6,4) about (5,4) r1; 3 (7,7) about (5,7) r2; "},
        };
        for (const auto& c : cases)
            EXPECT_EQ(c.expected, text(junctionWaysOn(Vector2(5, 5), Vector2(1, 0), c.right_side, *c.map)))
                << c.right_side;
        const tRoadTypeAt tee = roads(t);
        EXPECT_EQ("3 (6,6) about (5,6) r1; 2 (7,3) about (5,3) r2; ",
                  text(junctionWaysOn(Vector2(5, 5), Vector2(1, 0), true, tee)));
        // Coming down the crossing road (direction +y on x = 6 reaches the junction from (6, 3)).
        EXPECT_EQ("1 (6,6) about (0,0) r0; 3 (5,4) about (5,3) r1; 2 (8,5) about (8,3) r2; ",
                  text(junctionWaysOn(Vector2(6, 3), Vector2(0, 1), true, crossing)));
        EXPECT_TRUE(junctionWaysOn(Vector2(5, 5), Vector2(1, 0), true, roads({})).empty());
    }

    TEST(TrafficGeometry, HeadingsShowTwelveDirectionsForCarsAndFourForPedestrians)
    {
        const struct
        {
            Float degrees;
            eUnitState car;
            eUnitState ped;
        } cases[] = {
            {0.0f, US_MOVE00, US_MOVE00},    {14.9f, US_MOVE00, US_MOVE00}, {15.1f, US_MOVE01, US_MOVE00},
            {30.0f, US_MOVE01, US_MOVE00},   {90.0f, US_MOVE03, US_MOVE03}, {180.0f, US_MOVE06, US_MOVE06},
            {-90.0f, US_MOVE09, US_MOVE09},  {-15.5f, US_MOVE11, US_MOVE00}, {-14.0f, US_MOVE00, US_MOVE00},
            {-46.0f, US_MOVE10, US_MOVE09},  {130.0f, US_MOVE04, US_MOVE03},
        };
        for (const auto& c : cases)
        {
            EXPECT_EQ(c.car, vehicleDirectionState(degrees(c.degrees))) << c.degrees;
            EXPECT_EQ(c.ped, pedDirectionState(degrees(c.degrees))) << c.degrees;
        }
        EXPECT_EQ(US_MOVE00, vehicleDirectionState(Vector2::ZERO));
        EXPECT_FLOAT_EQ(kPi, getDirAngle(Vector2(-3, 0)));
        EXPECT_FLOAT_EQ(-kPi / 2, getDirAngle(Vector2(0, -0.5f)));
        EXPECT_EQ(0.0f, getDirAngle(Vector2::ZERO));
        // Just short of a full turn, and values no heading gives, stay among the sectors.
        EXPECT_EQ(0, directionFromAngle(2 * kPi - 1e-7f, 12));
        EXPECT_EQ(0, directionFromAngle(std::nanf(""), 12));
        EXPECT_EQ(0, directionFromAngle(1.0f, 0));
    }

    TEST(TrafficGeometry, ATurnLastsItsArcAtTheTurnSpeedOrElseAtTheCarsOwnSpeed)
    {
        const struct
        {
            Float radius, max_turn_speed, cap, seconds;
        } cases[] = {
            {1, 6, 2, kPi / 12}, // the near turn
            {2, 6, 2, kPi / 6},  // the far turn: twice as long
            {1, 0, 2, kPi / 4},  // no turn speed: the arc at the car's own speed
            {2, -1, 2, kPi / 2},
            {1, 0, 0, 0},        // neither: the turn ends by reaching its cell
        };
        for (const auto& c : cases)
            EXPECT_FLOAT_EQ(c.seconds, turnTime(c.radius, c.max_turn_speed, c.cap)) << c.radius << " " << c.max_turn_speed;
    }

    TEST(TrafficGeometry, CarsAreDrawnOnTheTrafficSideOfTheirLaneAlsoInTurns)
    {
        Vector2 u, o;
        vehicleHeading(TURN_NEXT, Vector2(5, 5), Vector2(6, 5), Vector2::ZERO, 0.25f, true, u, o);
        EXPECT_EQ(Vector2(1, 0), u);
        EXPECT_EQ(Vector2(0, 0.25f), o);
        vehicleHeading(TURN_NEXT, Vector2(5, 5), Vector2(6, 5), Vector2::ZERO, 0.25f, false, u, o);
        EXPECT_EQ(Vector2(0, -0.25f), o);
        vehicleHeading(TURN_ACROSS, Vector2(5, 5), Vector2(5, 2), Vector2::ZERO, 0.25f, true, u, o);
        EXPECT_EQ(Vector2(0, -3), u);
        EXPECT_EQ(Vector2(0.25f, 0), o);
        // At the start of each turn from (5, 5) heading +x, the heading is +x and the offset is the
        // straight road's: the car does not jump sideways as it begins to turn.
        const struct
        {
            eTurnKind kind;
            Vector2 pivot;
            Bool right_side;
        } turns[] = {{TURN_MINUS, {5, 6}, true}, {TURN_PLUS, {5, 3}, true}, {TURN_PLUS, {5, 4}, false},
                     {TURN_MINUS, {5, 7}, false}};
        for (const auto& t : turns)
        {
            vehicleHeading(t.kind, Vector2(5, 5), Vector2::ZERO, t.pivot, 0.25f, t.right_side, u, o);
            EXPECT_EQ(Vector2(1, 0), normOrZero(u)) << t.kind << " " << t.right_side;
            EXPECT_EQ(Vector2(0, t.right_side ? 0.25f : -0.25f), o) << t.kind << " " << t.right_side;
        }
    }

    TEST(TrafficGeometry, PedestriansWalkTheOuterEdgeOfTheRoad)
    {
        const Float k = 0.2f;
        // Walking +x on (4, 7): with a road cell at (4, 8) the outer edge is towards −y.
        EXPECT_EQ(Vector2(4.5f, 7 - k), pedEdgePosition(Vector2(4.5f, 7.0f), Vector2(4, 7), pedSide(Vector2(1, 0), true), k));
        EXPECT_EQ(Vector2(4.5f, 7 + k), pedEdgePosition(Vector2(4.5f, 7.0f), Vector2(4, 7), pedSide(Vector2(1, 0), false), k));
        // Walking −y keeps x beside the cell's centre line and its walked y.
        EXPECT_EQ(Vector2(3 + k, 6.25f), pedEdgePosition(Vector2(3.1f, 6.25f), Vector2(3, 7), pedSide(Vector2(0, -1), false), k));
    }

    TEST(TrafficGeometry, APedestrianLooksAlongTheRoadUpToTheFirstJunction)
    {
        const tRoadTypeAt crossing = roads(kCrossing);
        const struct
        {
            Vector2 from, dir;
            Int count;
            Vector2 target;
        } cases[] = {
            {{2, 4}, {1, 0}, 5, {6, 4}},   // three road cells, then the junction ends the look
            {{2, 4}, {-1, 0}, 3, {0, 4}},  // to the map's edge
            {{2, 4}, {0, 1}, 2, {2, 5}},   // across the road: the other lane only
            {{2, 4}, {0, -1}, 1, {2, 4}},  // nothing
            {{6, 4}, {1, 0}, 2, {7, 4}},   // from a junction cell onto the next junction cell
            {{6, 4}, {0, -1}, 5, {6, 0}},
        };
        for (const auto& c : cases)
        {
            const sWalkProbe probe = probeWalk(c.from, c.dir, crossing);
            EXPECT_EQ(c.count, probe.count) << c.from << c.dir;
            EXPECT_EQ(c.target, probe.target) << c.from << c.dir;
        }
    }

    TEST(TrafficGeometry, TypesAreChosenByTheirWeightsAndAWeightOfZeroNever)
    {
        const struct
        {
            std::vector<Int> weights;
            std::vector<Int> chosen; // for r = 0, 1, 2 …, then one past the end
        } cases[] = {
            {{3, 1}, {0, 0, 0, 1, -1}},
            {{0, 2}, {1, 1, -1}},
            {{2, 0, 1}, {0, 0, 2, -1}},
            {{-4, 1}, {1, -1}},
            {{0, 0}, {-1}},
            {{}, {-1}},
        };
        for (const auto& c : cases)
            for (size_t r = 0; r < c.chosen.size(); ++r)
                EXPECT_EQ(c.chosen[r], weightedIndex(c.weights, Int(r))) << "case of " << c.weights.size() << " r " << r;
        EXPECT_EQ(-1, weightedIndex({1}, -1));
    }
}
