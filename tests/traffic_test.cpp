// The traffic on hand-built roads, headless, on a controlled clock with a seeded generator: the
// spawners (their cells, delays, weights and faults), cars (lanes, headings, speeds, queues,
// occupancy, the ways on at junctions and their turns, roads that lead nowhere), pedestrians (their
// way, the road's outer edge, their life, their depth beside a car), and a soak of ten game minutes
// on a grid of junctions that must keep every cell's occupancy true.
#include "Controllers/GameController.h"
#include "Controllers/MoveActionItem.h"
#include "Controllers/MovePedAction.h"
#include "Controllers/SpawnPedAction.h"
#include "Controllers/SpawnVehicleAction.h"
#include "UnitWorldFixture.h"
#include "Game.h"
#include "GameConfig.h"
#include "GameConstants.h"
#include "Units/Unit.h"
#include "Units/UnitType.h"
#include "Units/UnitsConfig.h"
#include "vrxConstants.h"
#include "vrxRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace vrx::test
{
    namespace
    {
        // The turn times below are multiples of it: π/2 is a quarter circle of radius 1 covered at
        // speed 1, and π is a quarter circle of radius 2 at that speed.
        const Float kPi = 3.14159265358979323846f;

        // Car: fast, weighted 3 in district 0 and 0 in district 1; Bus: slow, 1 and 2. Neither has a
        // weight for district 2.
        const char* kTypes = R"(<Units><U Name="Money"/><U Name="Men"/>
            <U Name="LotCell" Category="cell" Size="1 1"/>
            <U Name="RoadCell" Category="cell" Size="1 1"/>
            <U Name="Car" Category="vehicle" Size="1 1"><Upgrades><L MoveSpeed="2" Acceleration="4">
                <Districts><D w="3"/><D w="0"/></Districts></L></Upgrades></U>
            <U Name="Bus" Category="vehicle" Size="1 1"><Upgrades><L MoveSpeed="1" Acceleration="1">
                <Districts><D w="1"/><D w="2"/></Districts></L></Upgrades></U>
            <U Name="Walker" Category="peds" Size="1 1"><Upgrades><L MoveSpeed="0.5"/></Upgrades></U>
            <U Name="Jogger" Category="peds" Size="1 1"><Upgrades><L MoveSpeed="1"/></Upgrades></U>
            </Units>)";

        // The same without any traffic types.
        const char* kNoTrafficTypes = R"(<Units><U Name="Money"/><U Name="Men"/>
            <U Name="LotCell" Category="cell" Size="1 1"/><U Name="RoadCell" Category="cell" Size="1 1"/>
            </Units>)";

        // A look with the move states the category reaches and its sideways offset.
        std::string look(int headings, const char* offset)
        {
            // Steps k through the twelve heading slots by 12 / headings, so 12 headings give k =
            // 0..11 and 4 give 0, 3, 6, 9. A count that does not divide 12 gives another set; 5,
            // for example, steps by 2 and yields six. Each k becomes an attribute such as
            // move03='S3', zero-padded below 10 so move10 and move11 stay unpadded. It also
            // becomes a view state S3 sized 13 by 10, so every state gets its own width.
            std::ostringstream row, states;
            for (int k = 0; k < 12; k += 12 / headings)
            {
                const std::string name = (k < 10 ? "move0" : "move") + std::to_string(k);
                row << " " << name << "='S" << k << "'";
                states << "<S Name='S" << k << "' Size='" << 10 + k << " 10'/>";
            }
            // The whole look is one UpStatesMatrix row of those attributes plus the matching
            // ViewStates list, with the sideways offset copied as given into move_offset.
            return "<Look move_offset='" + std::string(offset) + "'><UpStatesMatrix><R" + row.str() + "/></UpStatesMatrix><ViewStates>" +
                   states.str() + "</ViewStates></Look>";
        }

        // Cells drawn as a map from (0, 0): '#' a road cell, '.' a plot, anything else no cell.
        std::string cells(const std::vector<std::string>& rows)
        {
            // Cells are written row by row and left to right within a row, which is the order the
            // spawner test expects its entries in. Only '#' and '.' write a cell, so blank or
            // empty rows just push the map down: kStreet's four empty strings put its street on
            // rows 5 and 6.
            std::ostringstream out;
            out << "<Cells>";
            for (size_t y = 0; y < rows.size(); ++y)
                for (size_t x = 0; x < rows[y].size(); ++x)
                    if (rows[y][x] == '#' || rows[y][x] == '.')
                        out << "<Cell Type='" << (rows[y][x] == '#' ? "RoadCell" : "LotCell") << "' Pos='" << x << " "
                            << y << "'/>";
            out << "</Cells>";
            return out.str();
        }

        // A two-lane street across x from 0 to 9 on rows 5 and 6, plots beside it.
        const std::vector<std::string> kStreet = {
            "", "", "", "", "..........", "##########", "##########", ".........."};

        // Two two-lane roads crossing at the 2×2 junction (5..6, 5..6).
        const std::vector<std::string> kCrossing = {
            "     ##     ", "     ##     ", "     ##     ", "     ##     ", "     ##     ", "############",
            "############", "     ##     ", "     ##     ", "     ##     ", "     ##     ", "     ##     "};

        // The crossing without its road on beyond the junction in +x: a T.
        const std::vector<std::string> kTee = {
            "     ##", "     ##", "     ##", "     ##", "     ##", "#######",
            "#######", "     ##", "     ##", "     ##", "     ##", "     ##"};

        // Roads on columns and rows 2–3, 10–11 and 18–19 of a 22 × 22 map: nine 2×2 junctions.
        std::vector<std::string> junctionGrid()
        {
            std::vector<std::string> rows;
            // A row or column index is road when it falls in one of the three two-wide bands.
            auto road = [](int i) { return (i >= 2 && i <= 3) || (i >= 10 && i <= 11) || (i >= 18 && i <= 19); };
            for (int y = 0; y < 22; ++y)
            {
                std::string row;
                for (int x = 0; x < 22; ++x)
                    row += road(x) || road(y) ? '#' : ' ';
                rows.push_back(row);
            }
            return rows;
        }

        // How build sets up a level; each test overrides only the fields it varies.
        struct sLevel
        {
            Bool right_side = true;
            Int district = 0;
            // Shortest and longest seconds between vehicle spawns, copied into the level info by
            // build; the first countdown falls inside it, and the delay test expects {0, 0} to
            // leave no traffic at all.
            Vector2 delay = Vector2(5, 12);
            const char* types = kTypes;
            // Passed to makeWorld as the game config: max_turn_speed is the speed the turn-time
            // test's expected times are based on, and ped_live_time 20 is what gives the 161
            // frames of 0.125 s the life test counts.
            const char* config = R"(<GameConfig max_turn_speed="1" ped_live_time="20"/>)";
        };

        // Each test builds its own levels with build, then drives the game frame by frame with
        // step or run; m_lines, cleared by build, holds the log lines the tests check.
        class Traffic : public UnitWorldFixture
        {
        protected:
            void SetUp() override
            {
                // The look files are written after the base setup and read by every build of the
                // test: cars with 12 headings and a 0.25 offset, pedestrians with 4 headings and a
                // 0.4 offset.
                UnitWorldFixture::SetUp();
                // Pedestrians walk further out than cars are drawn.
                writeGameFile("Units/Car.xml", look(12, "0.25"));
                writeGameFile("Units/Bus.xml", look(12, "0.25"));
                writeGameFile("Units/Walker.xml", look(4, "0.4"));
                writeGameFile("Units/Jogger.xml", look(4, "0.4"));
            }

            void TearDown() override
            {
                UnitWorldFixture::TearDown();
                m_constants.reset();
            }

            // Builds the level of the map: its cells with their road shapes, nothing started.
            cGame& build(const std::vector<std::string>& map, const sLevel& how = sLevel())
            {
                // Drops the previous level's objects, the game first, so a test can call build
                // again inside a loop and get a fresh level each time.
                m_game.reset();
                cScavenger::freeAll();
                m_units.reset();
                m_config.reset();
                m_sounds.reset();
                m_sound_manager.reset();
                m_constants.reset();
                // A file a side: a document is read once and kept under its name.
                const String side = how.right_side ? "true" : "false";
                writeGameFile("common/" + side + ".xml",
                              "<constants><game right_side_roads='" + side + "'/></constants>");
                // Loaded before makeWorld, so this side's constants are in place before any of the
                // world is made.
                m_constants.reset(new cConstants());
                m_constants->load("common/" + side + ".xml");
                makeWorld("<GameSounds/>", how.config, how.types);
                // District and delay are set on the new game before the map loads, and the
                // topological sort runs only once the cells exist.
                m_game->m_district_num = how.district;
                m_game->m_level_info.m_traffic_delay = how.delay;
                m_game->loadStaticMap(element("<Level>" + cells(map) + "</Level>"));
                m_game->makeTopoSort();
                // Clearing the log here means every later check of m_lines sees only what happened
                // after the level was built.
                m_lines.clear();
                return *m_game;
            }

            GameController& controller() { return m_game->gameController(); }

            // One frame: the clock, the controller, then the interface and the deferred deletions.
            void step(Float dt)
            {
                // dt is one whole frame however long it is: step(30.0f) is a single update, which
                // is how the one-unit-a-frame test fits many delays into one frame.
                m_time->update(dt);
                controller().Update();
                m_logic->update(dt);
            }

            void run(Float seconds, Float dt = 0.05f)
            {
                // The 1e-4 margin stops float drift in t from adding a frame: twenty sums of 0.05f
                // may land just under 1, and without the margin run(1.0f) would then take 21
                // frames.
                for (Float t = 0; t < seconds - 1e-4f; t += dt)
                    step(dt);
            }

            cUnitPtr cell(Float x, Float y) { return m_game->getCellFromHash(Vector2(x, y)); }

            cUnitPtr make(const String& type)
            {
                // A fresh unit of the named type at the origin and on no cell; drive and walk hand
                // it to the controller, and other tests set it on cells as a blocker.
                return cUnit::createUnit(type, m_units->unitIntType(type), 0, Vector2::ZERO);
            }

            // The running actions of a kind.
            template <class T> std::vector<std::shared_ptr<T>> actions()
            {
                // Filters the controller's started actions by dynamic cast, keeping the
                // controller's own order.
                std::vector<std::shared_ptr<T>> found;
                for (const auto& entry : controller().startedActions())
                    if (auto action = std::dynamic_pointer_cast<T>(entry.second))
                        found.push_back(action);
                return found;
            }

            std::shared_ptr<MoveActionItem> drive(const String& type, Float x, Float y)
            {
                // The new action is found by count. If moveVehicle started one, the last match is
                // taken as it; if the count did not grow, the result is nullptr, which the tests
                // catch with ASSERT_TRUE.
                const size_t before = actions<MoveActionItem>().size();
                controller().moveVehicle(make(type), cell(x, y));
                auto all = actions<MoveActionItem>();
                return all.size() > before ? all.back() : nullptr;
            }

            std::shared_ptr<MovePedAction> walk(const String& type, Float x, Float y)
            {
                // The same count-based lookup as drive, for pedestrians started by movePed.
                const size_t before = actions<MovePedAction>().size();
                controller().movePed(make(type), cell(x, y));
                auto all = actions<MovePedAction>();
                return all.size() > before ? all.back() : nullptr;
            }

            // Replaced on each build with the file of that level's road side, and reset again
            // after the base teardown.
            std::unique_ptr<cConstants> m_constants;
        };

        // The actions met so far; a weak reference keeps an action's memory from serving a new one.
        typedef std::set<std::weak_ptr<ActionItem>, std::owner_less<std::weak_ptr<ActionItem>>> tSeen;

        // Joins the cellText of each cell with nothing between them, e.g. "(9, 5)(0, 6)"; an empty
        // list gives an empty string.
        String cellsText(const tUnitsPtrList& cells)
        {
            String text;
            for (const cUnitPtr& cell : cells)
                text += cellText(cell->getCellPos());
            return text;
        }
    }

    TEST_F(Traffic, SpawnersTakeTheirCellsInLevelOrderAndTheWeightsOfTheDistrict)
    {
        // Runs once per district: the entry cells must stay the same across both runs, while the
        // weights must change.
        for (Int district : {0, 1})
        {
            sLevel how;
            how.district = district;
            build(kStreet, how);
            controller().startVehicles(4, 4);
            controller().startPeds();
            // Each start call adds exactly one spawner.
            ASSERT_EQ(1u, actions<SpawnVehicleAction>().size());
            ASSERT_EQ(1u, actions<SpawnPedAction>().size());
            auto vehicles = actions<SpawnVehicleAction>().front();
            // The row-6 lane enters at x = 0 and the row-5 lane at x = 9; row 5 comes first
            // because the cells are listed row by row.
            EXPECT_EQ("(9, 5)(0, 6)", cellsText(vehicles->entryCells())) << "row by row, as the level file lists them";
            // One weight per vehicle type in type order, Car then Bus, taken from the D entry at
            // the district's index: 3 and 1 for district 0, 0 and 2 for district 1.
            EXPECT_EQ((std::vector<Int>{district == 0 ? 3 : 0, district == 0 ? 1 : 2}), vehicles->weights());
            EXPECT_EQ(16u, actions<SpawnPedAction>().front()->walkCells().size());
            // The first countdown is drawn within the default delay of 5 to 12 seconds.
            EXPECT_GE(vehicles->countdown(), 5.0f);
            EXPECT_LE(vehicles->countdown(), 12.0f);
            EXPECT_TRUE(m_lines.empty());
        }
    }

    TEST_F(Traffic, DelaysSpaceTheSpawnsAndAZeroRangeMeansNoTraffic)
    {
        // Each case runs the crossing for its seconds and logs the time at which each new car is
        // first seen.
        const struct
        {
            Vector2 delay;
            Float seconds;
            Float shortest, longest; // between spawns of vehicles, NAN when none may spawn
            Bool spaced;             // whether every try finds a free entry
        } cases[] = {
            {{5, 12}, 200, 5, 12, true},
            {{0, 0}, 100, NAN, NAN, true},
            {{1, 2}, 60, 1, 2, true},
            // Most draws are 0 or less: each of them tries on the next frame, the spawner never stalls
            // (the entries are often taken then).
            {{-4, 1}, 30, 0, 1, false},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.delay);
            sLevel how;
            how.delay = c.delay;
            build(kCrossing, how);
            controller().startVehicles(4, 4);
            controller().startPeds();
            tSeen seen;
            std::vector<Float> spawned;
            const Float dt = 0.05f;
            Float now = 0;
            // A spawn is logged at now, the clock before this frame's step, so each time lags the
            // game clock by one dt; the dt terms in the checks below absorb that.
            for (; now < c.seconds; now += dt)
            {
                step(dt);
                for (const auto& car : actions<MoveActionItem>())
                    if (seen.insert(car).second)
                        spawned.push_back(now);
            }
            // A {0, 0} range leaves no started action at all, the pedestrian spawner included, so
            // nothing ever spawns.
            if (std::isnan(c.shortest))
            {
                EXPECT_TRUE(controller().startedActions().empty()) << "no spawner stays";
                EXPECT_TRUE(spawned.empty());
                EXPECT_TRUE(actions<MovePedAction>().empty());
                continue;
            }
            ASSERT_GE(spawned.size(), 3u);
            // The last spawn lies within one longest delay of the end, plus two frames, so the
            // spawner keeps going for the whole run.
            EXPECT_GT(spawned.back(), c.seconds - c.longest - 2 * dt) << "the spawner still spawns at the end";
            EXPECT_FALSE(actions<MovePedAction>().empty());
            // With a negative lower bound the gaps are not checked; instead, more than 30 spawns
            // in 30 seconds shows that the spawner tries again almost every frame.
            if (!c.spaced)
            {
                EXPECT_GT(spawned.size(), 30u);
                continue;
            }
            // The first spawn must fall within the delay range; for {5, 12}, a spawn logged at
            // 4.95 passes, since the clock then already reads 5.
            EXPECT_GE(spawned[0] + dt, c.shortest);
            EXPECT_LE(spawned[0], c.longest + dt);
            // Each gap must lie within the range, with half a frame of slack below and one and a
            // half frames above: for {1, 2} at dt = 0.05 that is 0.975 to 2.075 seconds.
            for (size_t i = 1; i < spawned.size(); ++i)
            {
                EXPECT_GE(spawned[i] - spawned[i - 1] + dt * 0.5f, c.shortest) << i;
                EXPECT_LE(spawned[i] - spawned[i - 1], c.longest + dt * 1.5f) << i;
            }
        }
    }

    TEST_F(Traffic, AtMostOneUnitAFrameAndNeverOntoAnOccupiedEntry)
    {
        sLevel how;
        how.delay = Vector2(1, 2);
        build(kStreet, how);
        controller().startVehicles(4, 4);
        controller().startPeds();
        // One frame of 30 seconds covers many delays of 1 to 2 seconds, yet yields only one car
        // and one pedestrian.
        step(30.0f);
        EXPECT_EQ(1u, actions<MoveActionItem>().size()) << "a frame longer than the delay";
        EXPECT_EQ(1u, actions<MovePedAction>().size());

        // Both entries taken: tries find no free cell, and the delay is drawn anew each time.
        build(kStreet, how);
        // A single bus set as the occupant of both entries blocks the spawner's only two cells.
        cUnitPtr blocker = make("Bus");
        cell(9, 5)->setOccupant(blocker);
        cell(0, 6)->setOccupant(blocker);
        controller().startVehicles(4, 4);
        auto spawner = actions<SpawnVehicleAction>().front();
        EXPECT_EQ(nullptr, spawner->findVehiclePath());
        run(20.0f);
        EXPECT_TRUE(actions<MoveActionItem>().empty());
        // After 20 seconds of failed tries the countdown is still not negative.
        EXPECT_GE(spawner->countdown(), 0.0f);
        // Once (0, 6) is free, fifty lookups in a row must all return it, as it is now the only
        // free entry.
        cell(0, 6)->setOccupant(cUnitPtr());
        for (int i = 0; i < 50; ++i)
            EXPECT_EQ(cell(0, 6), spawner->findVehiclePath());
    }

    TEST_F(Traffic, TypesAreSpawnedByWeightAndATypeOfWeightZeroNever)
    {
        sLevel how;
        how.district = 1;
        how.delay = Vector2(0.5f, 0.5f);
        build(kCrossing, how);
        controller().startVehicles(4, 4);
        std::map<String, int> spawned;
        tSeen seen;
        // The loop stops as soon as 60 distinct cars have been seen, or after 2000 frames of 0.1
        // s, which is 200 seconds.
        for (int i = 0; i < 2000 && seen.size() < 60; ++i)
        {
            step(0.1f);
            for (const auto& car : actions<MoveActionItem>())
                if (seen.insert(car).second)
                    ++spawned[car->vehicle()->unitType()->m_name];
        }
        // District 1 weighs Car 0 and Bus 2, so every one of the 60 must be a bus.
        EXPECT_EQ(0, spawned["Car"]);
        EXPECT_EQ(60, spawned["Bus"]);
    }

    TEST_F(Traffic, WithoutTypesOrWeightsNothingSpawnsAndTheLogSaysSoOnce)
    {
        const struct
        {
            const char* types;
            Int district;
            const char* line;
            size_t lines;
            Bool ped_spawner_stays;
        } cases[] = {
            {kNoTrafficTypes, 0, "the level has no vehicles", 1, false},
            {kTypes, 2, "has no weight for district 2", 2, true},
        };
        // Each case runs 30 s with a spawn delay of 0.5 to 1 s: no car appears, but the vehicle
        // spawner stays. lines is how many times its message appears over that whole run.
        for (const auto& c : cases)
        {
            sLevel how;
            how.types = c.types;
            how.district = c.district;
            how.delay = Vector2(0.5f, 1.0f);
            build(kCrossing, how);
            controller().startVehicles(4, 4);
            controller().startPeds();
            run(30.0f);
            EXPECT_TRUE(actions<MoveActionItem>().empty()) << c.line;
            EXPECT_EQ(1u, actions<SpawnVehicleAction>().size()) << c.line;
            EXPECT_EQ(c.ped_spawner_stays, !actions<SpawnPedAction>().empty()) << c.line;
            EXPECT_EQ(c.lines, linesWith(c.line).size()) << c.line;
            // The line about the missing "peds" category appears once in the level without traffic
            // types, where the pedestrian spawner leaves, and never when Walker and Jogger exist.
            EXPECT_EQ(c.ped_spawner_stays ? 0u : 1u, linesWith("no unit type of the category \"peds\"").size());
        }
    }

    TEST_F(Traffic, APedestrianSpawnerWithoutPlainRoadLeavesOnItsFirstUpdate)
    {
        // Two rows of plots and no road cell at all.
        build({"....", "...."});
        controller().startVehicles(4, 4);
        controller().startPeds();
        // The pedestrian spawner exists right after startPeds and is gone after one step.
        EXPECT_EQ(1u, actions<SpawnPedAction>().size());
        step(0.1f);
        EXPECT_TRUE(actions<SpawnPedAction>().empty());
        EXPECT_EQ(1u, actions<SpawnVehicleAction>().size()) << "the vehicle spawner keeps trying";
        // the bare level has no district music, which the level logs on its own
        EXPECT_EQ(m_lines.size(), linesWith("Unknown sound id").size()) << (m_lines.empty() ? "" : m_lines.front());
    }

    TEST_F(Traffic, ACarKeepsItsLaneOnTheTrafficSideAndShowsItsHeading)
    {
        for (Bool right_side : {true, false})
        {
            SCOPED_TRACE(right_side);
            sLevel how;
            how.right_side = right_side;
            build(kStreet, how);
            // The entry of the lane that drives +x: (0, 6) on the right, (0, 5) on the left.
            const Float lane = right_side ? 6 : 5;
            // The car starts on the entry cell, which then holds it as its occupant.
            auto car = drive("Car", 0, lane);
            ASSERT_TRUE(car);
            EXPECT_EQ(car->vehicle(), cell(0, lane)->occupant());
            cUnitPtr vehicle = car->vehicle();
            // At speed 2 and 0.1 s frames it moves 0.2 a frame from the very first one, so it
            // enters at full speed; its logical y stays on the lane's centre.
            for (int frame = 1; frame <= 4; ++frame)
            {
                step(0.1f);
                EXPECT_NEAR(0.2f * frame, car->position().x, 1e-4) << frame;
                EXPECT_EQ(lane, car->position().y);
                EXPECT_EQ(US_MOVE00, vehicle->getState());
                // Drawn a quarter cell to the traffic side of the centre line: +y on the right.
                EXPECT_NEAR(lane + (right_side ? 0.25f : -0.25f), vehicle->getPosition().y, 1e-4);
                // Its cell changes when its drawn position enters the next one.
                const Float x = car->position().x;
                // At frame 3, for example, x = 0.6, so the car holds (1, lane) and (0, lane) is
                // empty.
                EXPECT_EQ(x < 0.5f ? cell(0, lane) : cell(1, lane), car->currentCell()) << x;
                EXPECT_EQ(car->currentCell()->occupant(), vehicle);
                EXPECT_FALSE((x < 0.5f ? cell(1, lane) : cell(0, lane))->occupant());
            }
            // Dropping the test's own reference leaves the weak pointer as the only check that the
            // game freed the car after it left.
            std::weak_ptr<cUnit> gone = vehicle;
            vehicle.reset();
            // Six seconds at speed 2 are more than the ten cells to the exit take.
            run(6.0f, 0.1f);
            EXPECT_TRUE(actions<MoveActionItem>().empty()) << "left at the exit";
            EXPECT_FALSE(cell(9, lane)->occupant());
            EXPECT_TRUE(gone.expired());
            EXPECT_TRUE(m_lines.empty());
        }
    }

    TEST_F(Traffic, BehindAnOccupiedCellACarBrakesAndAQueueMovesAtTheFasterSpeed)
    {
        build(kStreet);
        cUnitPtr blocker = make("Bus");
        // A bus with speed 0 never moves out of (3, 6).
        blocker->setMoveSpeed(0.0f);
        cell(3, 6)->setOccupant(blocker);
        auto car = drive("Car", 1, 6);
        // A quarter second at speed 2 carries the car from x = 1 to 1.5, past the half-cell mark
        // and into (2, 6).
        step(0.25f); // into (2, 6) at full speed
        ASSERT_EQ(cell(2, 6), car->currentCell());
        Float speed = car->speed();
        // With (3, 6) held, the car loses 4 × 0.05 = 0.2 speed a frame. It reaches 0 after ten
        // frames and stays clamped there for the other ten.
        for (int i = 0; i < 20; ++i)
        {
            step(0.05f);
            EXPECT_TRUE(car->isBlocked());
            EXPECT_NEAR(std::max(0.0f, speed - 4 * 0.05f), car->speed(), 1e-4) << "brakes at its acceleration";
            speed = car->speed();
            EXPECT_EQ(cell(2, 6), car->currentCell()) << "stays in its cell";
        }
        EXPECT_EQ(0.0f, car->speed());
        EXPECT_EQ(2.0f, blocker->getMoveSpeed()) << "the one in front is raised to the faster speed";
        // Once the cell is freed, the next frame regains 0.2 of speed, and the second of running
        // covers the 0.45 s it needs to climb back to its cap of 2.
        cell(3, 6)->setOccupant(cUnitPtr());
        step(0.05f);
        EXPECT_FALSE(car->isBlocked());
        EXPECT_NEAR(0.2f, car->speed(), 1e-4);
        run(1.0f);
        EXPECT_EQ(2.0f, car->speed()) << "up to its cap again";
    }

    TEST_F(Traffic, AtACrossingEachWayOnIsTakenAboutOneTimeInThree)
    {
        const struct
        {
            const std::vector<std::string>* map;
            Bool right_side;
            Float x, y;
            std::map<String, int> share; // next cell → expected picks in 3000
        } cases[] = {
            {&kCrossing, true, 4, 6, {{"(7, 6)", 1000}, {"(5, 7)", 1000}, {"(6, 4)", 1000}}},
            {&kCrossing, false, 4, 5, {{"(7, 5)", 1000}, {"(5, 4)", 1000}, {"(6, 7)", 1000}}},
            {&kTee, true, 4, 6, {{"(5, 7)", 1500}, {"(6, 4)", 1500}}},
        };
        // Each case draws the next cell 3000 times for a car on the approach: three ways lead on
        // at the crossing, two at the T.
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.right_side);
            sLevel how;
            how.right_side = c.right_side;
            build(*c.map, how);
            auto car = drive("Car", c.x, c.y);
            ASSERT_TRUE(car);
            std::map<String, int> picks;
            for (int i = 0; i < 3000; ++i)
            {
                // Each call draws the car's next cell again, so the picks can be tallied.
                car->testNextGeometry();
                ++picks[cellText(car->nextCell()->getCellPos())];
            }
            // No way other than the listed ones may ever be drawn.
            ASSERT_EQ(c.share.size(), picks.size());
            // A tolerance of 120 is about 4.6 standard deviations for 3000 draws at one in three
            // (σ ≈ 25.8), and about 4.4 at one in two (σ ≈ 27.4).
            for (const auto& way : c.share)
                EXPECT_NEAR(way.second, picks[way.first], 120) << way.first;
        }
    }

    TEST_F(Traffic, TurnsTakeTheTimeOfTheirArcAndEndEvenWithoutATurnSpeed)
    {
        const struct
        {
            Bool right_side;
            const char* config;
            Float near, far; // seconds of each turn
        } cases[] = {
            {true, R"(<GameConfig max_turn_speed="1" ped_live_time="20"/>)", kPi / 2, kPi},
            {false, R"(<GameConfig max_turn_speed="1" ped_live_time="20"/>)", kPi / 2, kPi},
            // No turn speed: the turn's arc at the car's own speed of 2.
            {true, R"(<GameConfig ped_live_time="20"/>)", kPi / 4, kPi / 2},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.config);
            sLevel how;
            how.right_side = c.right_side;
            how.config = c.config;
            build(kTee, how);
            auto car = drive("Car", 4, c.right_side ? 6 : 5);
            std::map<Float, int> turns;
            for (int i = 0; i < 100; ++i)
            {
                car->testNextGeometry();
                // The distance from the car to its turn's pivot is taken as the arc's radius, and
                // under 1.5 counts as the near turn. With max_turn_speed 1, the times π/2 and π
                // match quarter circles of radius 1 and 2 at speed 1; at the car's own speed of 2,
                // both halve.
                const Float radius = (car->position() - car->pivot()).length();
                EXPECT_NEAR(radius < 1.5f ? c.near : c.far, car->turnTime(), 1e-4) << radius;
            }
            // After 10 s the first car must be gone; then six more, each given 10 s, must leave
            // too, with no log line at all.
            run(10.0f);
            ASSERT_TRUE(actions<MoveActionItem>().empty());
            // Every car that turns off the T leaves the map.
            for (int i = 0; i < 6; ++i)
            {
                drive("Car", 4, c.right_side ? 6 : 5);
                run(10.0f);
                EXPECT_TRUE(actions<MoveActionItem>().empty()) << i;
            }
            EXPECT_TRUE(m_lines.empty());
        }
    }

    // At a slow frame rate a car's arc may step past the cell it turns to: the turn's time still
    // hands it on to that cell, no later than the frame after the time is up.
    TEST_F(Traffic, OnATurnACarTakesTheNextCellByTheTurnsTimeAtAnyFrameRate)
    {
        for (const Float dt : {0.01f, 0.2f, 0.4f})
        {
            SCOPED_TRACE(dt);
            sLevel how;
            Int turns = 0;
            // Up to twelve fresh levels per frame rate, stopping once three turns have been
            // watched.
            for (int attempt = 0; attempt < 12 && turns < 3; ++attempt)
            {
                build(kTee, how);
                auto car = drive("Car", 4, 6);
                ASSERT_TRUE(car);
                cUnitPtr heading_for;
                Float turn_time = 0.0f, elapsed = 0.0f;
                for (int frame = 0; frame < 400 && car->vehicle(); ++frame)
                {
                    // The first frame with a turn time and a next cell marks the start of the
                    // turn; its target cell and time are kept from then on.
                    if (!heading_for && car->turnTime() > 0.0f && car->nextCell())
                    {
                        heading_for = car->nextCell();
                        turn_time = car->turnTime();
                        elapsed = 0.0f;
                    }
                    step(dt);
                    elapsed += dt;
                    // Stops once more than the turn time plus one frame has passed while the car
                    // still does not hold the target; this case fails the checks below.
                    if (heading_for && car->currentCell() != heading_for && elapsed > turn_time + dt + 1e-4f)
                        break;
                    if (heading_for && car->currentCell() == heading_for)
                        break;
                }
                // A run in which no turn was seen is skipped and not counted.
                if (!heading_for)
                    continue;
                ++turns;
                EXPECT_EQ(heading_for, car->currentCell());
                EXPECT_LE(elapsed, turn_time + dt + 1e-4f);
            }
            EXPECT_GT(turns, 0) << "some cars turn off the T";
        }
    }

    TEST_F(Traffic, WhereTheRoadLeadsNowhereTheCarLeavesAndTheLogSaysWhereOnce)
    {
        const struct
        {
            Float x, y;   // the road cell changed
            Int type;     // its new road type
            const char* line;
        } cases[] = {
            {9, 6, 0, "no road cell lies ahead of the road cell at (9, 6)"},
            {5, 6, 1, "the road cell at (4, 6) leads onto an entry at (5, 6)"},
            {5, 6, -1, "the road cell at (4, 6) leads onto a road cell without a road shape at (5, 6)"},
            {8, 6, 3, "the junction ahead of the road cell at (7, 6) has no way on"},
        };
        // Each case changes one road cell of the street's +x lane and sends three cars down it.
        // Each car must leave within 8 s, and no occupant may remain on row 6.
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.line);
            build(kStreet);
            // The expected lines name what the new types mean here: 1 makes the cell an entry and
            // -1 leaves it without a road shape, while 3 is the type the soak test treats as a
            // junction.
            cell(c.x, c.y)->setRoadType(c.type);
            for (int i = 0; i < 3; ++i)
            {
                auto car = drive("Car", 0, 6);
                ASSERT_TRUE(car);
                run(8.0f);
                EXPECT_TRUE(actions<MoveActionItem>().empty());
            }
            for (Float x = 0; x < 10; ++x)
                EXPECT_FALSE(cell(x, 6)->occupant()) << x;
            // The fault is logged exactly once across all three cars, and it is the only log line.
            EXPECT_EQ(1u, linesWith(c.line).size());
            EXPECT_EQ(1u, m_lines.size());
        }
    }

    TEST_F(Traffic, APedestrianWalksAStretchOfTwoRoadCellsOrMoreOnTheOuterEdge)
    {
        // A road five cells long in x, no junction at either end.
        const std::vector<std::string> five = {"", "", "", "", "", "#####", "#####"};
        // The directions seen over all seeds; both must turn up.
        std::set<String> ways;
        for (UInt seed = 1; seed <= 8; ++seed)
        {
            build(five);
            // Seeds far apart: neighbouring seeds start the generator almost alike.
            seedRandom(seed * 7919u * 7919u);
            // The walker starts in the middle of the five cells; the largest seed set just above
            // is 8 × 7919² = 501,684,488.
            auto ped = walk("Walker", 2, 5);
            ASSERT_TRUE(ped);
            EXPECT_EQ(0.0f, ped->direction().y) << "across the road there is one cell only";
            // Its target is the end cell of row 5 in the direction it picked.
            EXPECT_EQ(ped->direction().x > 0 ? cell(4, 5) : cell(0, 5), ped->targetCell());
            ways.insert(cellText(ped->direction()));
            // Half a second at speed 0.5 moves it 0.25 cells along its way.
            step(0.5f);
            // Row 5's neighbour across is road: the outer edge is y = 5 − k.
            EXPECT_NEAR(5 - 0.4f, ped->position().y, 1e-4);
            EXPECT_NEAR(2 + 0.25f * ped->direction().x, ped->position().x, 1e-4);
            // Its move state is the one for its heading.
            EXPECT_EQ(pedDirectionState(ped->direction()), ped->ped()->getState());
            // Reaching the map-edge cell ends the walk at its choice.
            run(6.0f, 0.1f);
            // Two cells at speed 0.5 take 4 s, so 6 s is enough to reach the end.
            EXPECT_TRUE(actions<MovePedAction>().empty());
        }
        EXPECT_EQ(2u, ways.size()) << "either way along the road";

        // Row 6 walks the other edge: y = 6 + k.
        build(kStreet);
        auto ped = walk("Walker", 4, 6);
        step(0.5f);
        EXPECT_NEAR(6 + 0.4f, ped->position().y, 1e-4);
    }

    TEST_F(Traffic, APedestrianLivesItsLifeTimeAndNoLonger)
    {
        std::string long_road(60, '#');
        // Two rows sixty cells long, so a walker starting at x = 30 is 30 cells from either end
        // and cannot reach one within its life.
        build({"", "", long_road, long_road});
        auto ped = walk("Walker", 30, 2);
        ASSERT_TRUE(ped);
        const Float start = ped->position().x;
        Float furthest = 0;
        std::weak_ptr<cUnit> unit = ped->ped();
        int frames = 0;
        while (!actions<MovePedAction>().empty() && frames < 1000)
        {
            // The distance is sampled before each step, so its last sample is the last position
            // before the walk ends.
            furthest = std::max(furthest, std::fabs(ped->position().x - start));
            step(0.125f);
            ++frames;
        }
        // 161 frames of 0.125 s are 20.125 s: after 160 frames exactly 20 s have passed, and the
        // walk ends on the next frame.
        EXPECT_EQ(161, frames) << "20 seconds of life, finished on the frame its life falls below 0";
        // At speed 0.5, twenty seconds carry it at most 10 cells; the lower bound of 9.9 shows it
        // spent nearly its whole life walking away from the start.
        EXPECT_LE(furthest, 10.0f + 1e-3f);
        EXPECT_GE(furthest, 9.9f);
        EXPECT_TRUE(unit.expired());
    }

    TEST_F(Traffic, APedestrianIsDrawnBeforeOrBehindTheCarOnItsCell)
    {
        build(kStreet);
        auto car = drive("Car", 3, 6);
        auto other = drive("Bus", 3, 5);
        step(0.05f);
        // One frame moves each vehicle a little within its start cell, and pause then holds it
        // there, so each walker below shares a cell with one.
        car->pause();
        other->pause();
        auto ped = walk("Walker", 3, 6);
        auto behind = walk("Walker", 3, 5);
        // The car is drawn 0.25 cells out on row 6, the pedestrian 0.4: it is in front.
        step(0.05f);
        step(0.05f);
        ASSERT_EQ(cell(3, 6), ped->srcCell());
        EXPECT_NEAR(6.4f, ped->ped()->getPosition().y, 1e-4);
        EXPECT_NEAR(6.25f, car->vehicle()->getPosition().y, 1e-4);
        // One sort depth above the cell's puts the walker in front of the car.
        EXPECT_EQ(cell(3, 6)->getSortDeep() + 1.0f, ped->ped()->getDeep());
        // On row 5 the outer edge lies beyond the bus's side the other way: behind it.
        ASSERT_EQ(cell(3, 5), behind->srcCell());
        EXPECT_NEAR(4.6f, behind->ped()->getPosition().y, 1e-4);
        EXPECT_NEAR(4.75f, other->vehicle()->getPosition().y, 1e-4);
        // One sort depth below the cell's puts the walker behind the bus.
        EXPECT_EQ(cell(3, 5)->getSortDeep() - 1.0f, behind->ped()->getDeep());
        // Only the car is unpaused, and within 2 s it must have left (3, 6).
        car->unpause();
        run(2.0f);
        EXPECT_NE(cell(3, 6), car->currentCell());
    }

    TEST_F(Traffic, PausedTrafficStandsStill)
    {
        build(kStreet);
        auto car = drive("Car", 0, 6);
        auto ped = walk("Walker", 4, 5);
        step(0.1f);
        const Vector2 at = car->position();
        const Vector2 ped_at = ped->position();
        // Pausing the controller freezes both: 2 s later the car and walker are where they were
        // and the vehicle is not enabled, while one frame after unpausing both have moved.
        controller().setPause(true);
        run(2.0f);
        EXPECT_EQ(at, car->position());
        EXPECT_EQ(ped_at, ped->position());
        EXPECT_FALSE(car->vehicle()->isOwnEnabled());
        controller().setPause(false);
        step(0.1f);
        EXPECT_NE(at, car->position());
        EXPECT_NE(ped_at, ped->position());
    }

    TEST_F(Traffic, TenGameMinutesOnAGridOfJunctionsKeepEveryCellsOccupancyTrue)
    {
        sLevel how;
        // Spawn delays of 0.2 to 1 s keep the grid busy.
        how.delay = Vector2(0.2f, 1.0f);
        build(junctionGrid(), how);
        controller().startVehicles(22, 22);
        controller().startPeds();
        std::vector<cUnitPtr> roads;
        // Every cell of this map is road, so the list covers all of its cells.
        for (const cUnitPtr& c : m_game->m_cells)
            roads.push_back(c);
        // Weak references to every unit seen, so the end of the test can count which of them were
        // freed.
        std::set<std::weak_ptr<cUnit>, std::owner_less<std::weak_ptr<cUnit>>> units;
        size_t most = 0;
        int failures = 0;
        const Float dt = 1.0f / 30.0f;
        // 10 × 60 × 30 = 18000 frames of 1/30 s make ten game minutes. The run stops early after
        // five failures, so a broken rule does not flood the output.
        for (int frame = 0; frame < 10 * 60 * 30 && failures < 5; ++frame)
        {
            step(dt);
            // Rebuilt each frame from the live actions.
            std::map<cUnitPtr, cUnitPtr> at; // live car → its current cell
            for (const auto& car : actions<MoveActionItem>())
                at[car->vehicle()] = car->currentCell();
            for (const auto& ped : actions<MovePedAction>())
                units.insert(ped->ped());
            most = std::max(most, at.size());
            std::map<cUnitPtr, int> occupied;
            for (const cUnitPtr& road : roads)
            {
                const cUnitPtr occupant = road->occupant();
                if (!occupant)
                    continue;
                ++occupied[occupant];
                units.insert(occupant);
                const auto found = at.find(occupant);
                // Each occupant must be a live car whose current cell is this one, and a junction
                // cell (road type 3) must never hold one.
                if (road->getRoadType() == 3 || found == at.end() || found->second != road)
                {
                    ++failures;
                    ADD_FAILURE() << "frame " << frame << ": " << cellText(road->getCellPos())
                                  << (road->getRoadType() == 3 ? " is a junction with an occupant"
                                                               : " holds a car that is not there");
                }
            }
            // Each live car must occupy exactly one cell; operator[] counts a car found on no cell
            // as 0, which fails too.
            for (const auto& car : at)
                if (occupied[car.first] != 1)
                {
                    ++failures;
                    ADD_FAILURE() << "frame " << frame << ": a car on " << occupied[car.first] << " cells";
                }
        }
        // The units still alive must be exactly those with a running action.
        const size_t live = actions<MoveActionItem>().size() + actions<MovePedAction>().size();
        size_t alive = 0;
        for (const auto& unit : units)
            alive += unit.expired() ? 0 : 1;
        std::printf("soak: %zu units, most cars %zu, live %zu\n", units.size(), most, live);
        // More than 300 units seen, and more than ten cars at once, show that the traffic actually
        // ran and was dense.
        EXPECT_GT(units.size(), 300u) << "traffic ran";
        EXPECT_GT(most, 10u);
        EXPECT_EQ(live, alive) << "every unit that left was freed";
        EXPECT_TRUE(m_lines.empty()) << (m_lines.empty() ? "" : m_lines.front());
    }
}
