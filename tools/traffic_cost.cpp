// Measures what the traffic costs a frame: a level of 120 × 120 cells crossed every 12 cells by
// two-lane roads, 200 cars and 400 pedestrians put on its roads through the game controller, then
// 600 frames of 1/60 s with the units standing still (the controller not updated) and 600 frames of
// them moving. It prints the main thread's CPU time per frame of the controller's update and of the
// whole frame (the controller, the interface's passes and the drawing), the ratio of moving to
// standing, and the traffic's share of a 16.7 ms frame. Cars set their view state every frame.
// Run from the build folder on a display:
//   xvfb-run -a -s "-screen 0 1280x1024x24" ./tools/traffic_cost [frames each way, 600 by default]
#include "GameTool.h"
#include "Controllers/GameController.h"
#include "Controllers/MoveActionItem.h"
#include "Controllers/MovePedAction.h"
#include "Game.h"
#include "LevelGeometry.h"
#include "Units/Unit.h"
#include "Units/UnitsConfig.h"
#include "ui/utils/uiScavenger.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using tool::cpuMilliseconds;
using tool::median;

namespace
{
    const int kSide = 120;
    const int kCars = 200;
    const int kPeds = 400;
    // 600 unless the command line gives another number (a small run checks that the tool runs).
    int g_frames = 600;
    const float kFrame = 1.0f / 60.0f;

    // Two lanes on every twelfth row and column, from 5–6 to 113–114.
    bool onRoad(int i) { return i % 12 == 5 || i % 12 == 6; }

    void buildRoads(cGame& game)
    {
        const UnitTypeId road = cUnitsConfig::getSingleton().unitIntType("RoadCell");
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
            {
                if (!onRoad(x) && !onRoad(y))
                    continue;
                const vrx::Vector2 pos(static_cast<float>(x), static_cast<float>(y));
                vrx::Int key = 0;
                if (!cellKey(pos, key))
                    continue;
                cUnitPtr cell = cUnit::createUnit("", road, 0, game.cellCenterPoint(pos));
                cell->setState(US_HIDDEN, true);
                cell->setCellPos(pos);
                game.m_cells.push_back(cell);
                game.m_cells_hash[key] = cell;
            }
        for (cUnitPtr& cell : game.m_cells)
            game.defineRoadCellType(cell);
    }

    struct sTimes
    {
        std::vector<double> controller;
        std::vector<double> frame;
    };

    double mean(const std::vector<double>& values)
    {
        double sum = 0;
        for (double v : values)
            sum += v;
        return values.empty() ? 0 : sum / values.size();
    }

    sTimes run(vrx::cApplication& application, GameController& controller, bool moving)
    {
        sTimes times;
        for (int i = 0; i < g_frames; ++i)
        {
            const double start = cpuMilliseconds();
            // The controller moves the traffic with the last frame's time, as the level does.
            if (moving)
                controller.Update();
            const double updated = cpuMilliseconds();
            application.processFrame(kFrame);
            const double done = cpuMilliseconds();
            times.controller.push_back(updated - start);
            times.frame.push_back(done - start);
        }
        return times;
    }

    template <class T> int count(GameController& controller)
    {
        int n = 0;
        for (const auto& entry : controller.startedActions())
            n += std::dynamic_pointer_cast<T>(entry.second) ? 1 : 0;
        return n;
    }
}

int main(int argc, char** argv)
{
    if (argc > 1)
        g_frames = std::max(1, std::atoi(argv[1]));
    return tool::withGame("traffic-cost", [](vrx::cApplication& application) {

        sLevelInfo info;
        info.m_level = 1;
        std::unique_ptr<cGame> game(new cGame(info));
        buildRoads(*game);
        GameController& controller = game->gameController();
        cUnitsConfig& types = cUnitsConfig::getSingleton();
        const UnitTypeId car_types[] = {types.unitIntType("Car"), types.unitIntType("Truck")};
        const UnitTypeId ped_types[] = {types.unitIntType("Walker"), types.unitIntType("Jogger")};

        // Cars on every fifth plain road cell, pedestrians on every fifth one after the third.
        std::vector<cUnitPtr> plain;
        for (const cUnitPtr& cell : game->m_cells)
            if (cell->getRoadType() == 0)
                plain.push_back(cell);
        for (int i = 0; i < kCars && i * 5 < static_cast<int>(plain.size()); ++i)
            controller.moveVehicle(cUnit::createUnit("vehicle", car_types[i % 2], 0, vrx::Vector2::ZERO), plain[i * 5]);
        for (int i = 0; i < kPeds; ++i)
            controller.movePed(cUnit::createUnit("ped", ped_types[i % 2], 0, vrx::Vector2::ZERO),
                               plain[(i * 5 + 3) % plain.size()]);
        const int cars = count<MoveActionItem>(controller);
        const int peds = count<MovePedAction>(controller);
        // One moving frame first, so that every unit shows its heading before it stands, then a
        // second of frames unmeasured, in which the pictures are loaded and first drawn.
        application.processFrame(kFrame);
        controller.Update();
        for (int i = 0; i < 60; ++i)
            application.processFrame(kFrame);

        const sTimes standing = run(application, controller, false);
        const sTimes moving = run(application, controller, true);

        std::printf("%d road cells of %d x %d; %d cars and %d pedestrians put on them, %d and %d still there at the end\n",
                    static_cast<int>(game->m_cells.size()), kSide, kSide, cars, peds, count<MoveActionItem>(controller),
                    count<MovePedAction>(controller));
        std::printf("%d frames of %.1f ms each way; main-thread CPU per frame, mean (median)\n", g_frames, kFrame * 1e3);
        std::printf("%-22s %26s %26s\n", "", "controller update", "whole frame");
        std::printf("%-22s %17.3f (%6.3f) ms %17.3f (%6.3f) ms\n", "traffic moving", mean(moving.controller),
                    median(moving.controller), mean(moving.frame), median(moving.frame));
        std::printf("%-22s %17.3f (%6.3f) ms %17.3f (%6.3f) ms\n", "standing still", mean(standing.controller),
                    median(standing.controller), mean(standing.frame), median(standing.frame));
        // Medians, so that a frame the machine's other work slowed does not weigh.
        const double ratio = median(standing.frame) > 0 ? median(moving.frame) / median(standing.frame) : 0;
        std::printf("whole frame, moving / standing (medians): %.2f\n", ratio);
        const double budget = 1000.0 / 60.0;
        std::printf("traffic's share of a %.1f ms frame (medians): controller %.1f %%, moving over standing %.1f %%\n",
                    budget, 100.0 * median(moving.controller) / budget,
                    100.0 * (median(moving.frame) - median(standing.frame)) / budget);

        controller.Stop();
        game.reset();
        vrx::cScavenger::freeAll();
    });
}
