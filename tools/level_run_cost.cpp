// Measures what a busy level costs a frame: 100, 200 and 400 of the game's own buildings on a
// 40 × 40 grid of lots crossed by two-lane roads, every renter renting, traffic on, damage and
// garbage coming, and at all times at least one build, upgrade, demolition, repair, feature and
// sale running (a finished one is replaced between frames, outside the measured time), so that
// every finished action's after-change update falls in the measured frames. Each level is started
// as the game starts one and played for 3,000 frames of 1/60 s; per size it prints the main
// thread's CPU time of the frame's logic (the engine's update: clock, input, sound and the
// interface's pass that runs the level and its views; not the drawing) at p50, p90, p99 and worst,
// and the frames over 16.7 ms. The 400-building level is also run 3,000 frames paused, with median
// and worst as a share of a 16.7 ms frame, their ratio, and the resident memory after 300 and after
// 3,000 frames of play. Then the largest shipped level (the most cells) is loaded as the game loads
// it and played for 3,000 frames with traffic, damage and garbage as its file gives them, with the
// same figures. Last it times one after-change update (the whole economy worked out again) on
// levels of 100, 200 and 400 buildings. A number of frames given leaves the after-change table
// out, and a list of sizes after it plays those sizes only (the test suite plays one small level).
// Run from the build folder on a display:
//   xvfb-run -a -s "-screen 0 1280x1024x24" ./tools/level_run_cost [frames, 3000 by default] [sizes: 100,200,400]
#include "GameTool.h"
#include "Controllers/BuildActionItem.h"
#include "Controllers/DestroyActionItem.h"
#include "Controllers/GameController.h"
#include "Controllers/GiveFeatureAction.h"
#include "Controllers/MoveActionItem.h"
#include "Controllers/MovePedAction.h"
#include "Controllers/RentActionItem.h"
#include "Controllers/RepairActionItem.h"
#include "Controllers/SellUnitAction.h"
#include "Controllers/UpgradeActionItem.h"
#include "Game.h"
#include "LevelGeometry.h"
#include "Units/Unit.h"
#include "Units/UnitType.h"
#include "Units/UnitsConfig.h"
#include "ui/utils/uiScavenger.h"
#include "vrxEngine.h"
#include "vrxResourceManager.h"
#include "vrxXml.h"
#include "vrxXmlResource.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using tool::cpuMilliseconds;
using tool::median;
using tool::percentile;
using tool::residentMegabytes;

namespace
{
    const int kSide = 40;
    // The level sizes of the busy play, in buildings, unless the command line names others.
    std::vector<int> g_sizes = {100, 200, 400};
    // 3000 unless the command line gives another number (a small run checks that the tool runs).
    int g_frames = 3000;
    // Runs of each after-change step whose median is told: 21; a small run (a number of frames
    // given) leaves the after-change table out.
    int g_repeats = 21;
    const float kFrame = 1.0f / 60.0f;
    const double kBudget = 1000.0 / 60.0;
    // The buildings put down, in turn: renters first among them.
    const int kShippedLevels = 40;
    // The first district's traffic, as the menu starts level 1 with it.
    const vrx::Vector2 kFirstDistrictTraffic(5.0f, 12.0f);
    const char* const kTypes[] = {"SmallHouse", "OldHouseSmall", "SmallHouse", "Shop",
                                  "WindGenerator", "Garden", "CityFountain", "Garbage"};

    // Two lanes on every eighth row and column.
    bool onRoad(int i) { return i % 8 == 3 || i % 8 == 4; }

    // The grid's cells: roads, and lots elsewhere; every fourth free lot takes waste.
    std::vector<cUnitPtr> buildCells(cGame& game)
    {
        cUnitsConfig& types = cUnitsConfig::getSingleton();
        const UnitTypeId road = types.unitIntType("RoadCell");
        const UnitTypeId lot = types.unitIntType("LotCell");
        std::vector<cUnitPtr> lots;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
            {
                const vrx::Vector2 pos(static_cast<float>(x), static_cast<float>(y));
                vrx::Int key = 0;
                if (!cellKey(pos, key))
                    continue;
                const bool is_road = onRoad(x) || onRoad(y);
                cUnitPtr cell = cUnit::createUnit("", is_road ? road : lot, 0, game.cellCenterPoint(pos));
                cell->setState(US_HIDDEN, true);
                cell->setCellPos(pos);
                game.m_cells.push_back(cell);
                game.m_cells_hash[key] = cell;
                if (!is_road)
                    lots.push_back(cell);
            }
        for (cUnitPtr& cell : game.m_cells)
            if (cell->isTypeOf("RoadCell"))
                game.defineRoadCellType(cell);
        return lots;
    }

    // count buildings of the player on every other lot; the lots left free, some of them waste.
    void putBuildings(cGame& game, const std::vector<cUnitPtr>& lots, int count)
    {
        int placed = 0;
        for (size_t i = 0; i < lots.size(); ++i)
        {
            const vrx::Vector2 cell = lots[i]->getCellPos();
            if (i % 2 == 0 && placed < count)
            {
                cUnitPtr unit = game.buildUnit(kTypes[placed % 8], cell, game.cellCenterPoint(cell));
                unit->setPlayer(true);
                unit->setState(US_IDLE, true);
                unit->setCellPos(cell);
                ++placed;
            }
            else if (i % 8 == 1)
            {
                lots[i]->setWasteCell(true);
                game.m_waste_cells.push_back(lots[i]);
            }
        }
    }

    void fillStock(cGame& game)
    {
        cGameResources stock;
        stock.addItem(RESOURCE_MONEY, 1000000);
        stock.addItem(RESOURCE_MEN, 1000);
        game.m_resources += stock;
    }

    template <class T> bool running(GameController& controller)
    {
        for (const auto& entry : controller.startedActions())
            if (std::dynamic_pointer_cast<T>(entry.second))
                return true;
        return false;
    }

    // A free idle building of the player's that the test accepts, from a rotating start so that
    // the work spreads over the level.
    cUnitPtr pick(cGame& game, size_t& from, const std::function<bool(const cUnitPtr&)>& test)
    {
        std::vector<cUnitPtr> units(game.m_units.begin(), game.m_units.end());
        for (size_t k = 0; k < units.size(); ++k)
        {
            const cUnitPtr& unit = units[(from + k) % units.size()];
            if (unit->isPlayer() && !unit->isLocked() && unit->getState() == US_IDLE && test(unit))
            {
                from = (from + k + 1) % units.size();
                return unit;
            }
        }
        return cUnitPtr();
    }

    bool isType(const cUnitPtr& unit, const char* name) { return unit->unitType()->m_name == name; }

    // Starts an action of every kind that has none running.
    void keepEveryKindRunning(cGame& game, size_t& from)
    {
        GameController& controller = game.gameController();
        if (game.getScore() < 500000)
            fillStock(game);
        if (!running<BuildActionItem>(controller))
        {
            tUnitsPtrList free;
            game.getFreeCells(free);
            for (const cUnitPtr& lot : free)
                if (!lot->getWasteCell())
                {
                    const vrx::Vector2 cell = lot->getCellPos();
                    cUnitPtr house = game.buildUnit("SmallHouse", cell, game.cellCenterPoint(cell));
                    house->setCellPos(cell);
                    controller.buildUnit(house, lot);
                    game.addToDrawOrder(house);
                    break;
                }
        }
        if (!running<UpgradeActionItem>(controller))
            if (cUnitPtr unit = pick(game, from, [](const cUnitPtr& u) {
                    return isType(u, "CityFountain") &&
                           u->upgradeLevel() + 1 < static_cast<int>(u->unitType()->m_upgrades.size());
                }))
                controller.upgradeUnit(unit);
        if (!running<DestroyActionItem>(controller))
            if (cUnitPtr unit = pick(game, from, [](const cUnitPtr& u) { return isType(u, "Garbage"); }))
                controller.destroyUnit(unit);
        if (!running<RepairActionItem>(controller))
            if (cUnitPtr unit = pick(game, from, [](const cUnitPtr& u) { return u->unitType()->Damage > 0; }))
            {
                unit->setDamaged(true);
                controller.repairUnit(unit);
            }
        if (!running<GiveFeatureAction>(controller))
            if (cUnitPtr unit = pick(game, from, [](const cUnitPtr& u) {
                    return isType(u, "SmallHouse") &&
                           u->ecoUpLevel() + 1 < static_cast<int>(u->unitType()->m_eco_features.size());
                }))
                controller.giveUnitFeature(unit, false);
        if (!running<SellUnitAction>(controller))
            if (cUnitPtr unit = pick(game, from, [](const cUnitPtr& u) { return isType(u, "OldHouseSmall"); }))
                controller.sellUnit(unit, false);
    }

    struct sRun
    {
        std::vector<double> frames;
        // Frames in which each kind had an action running: build, upgrade, demolition, repair,
        // feature, sale, rent, cars, pedestrians.
        int kinds[9] = {};
        // Resident memory after 300 frames and after all of them, MB.
        double resident_300 = 0;
        double resident_end = 0;
    };

    // busy: every kind of action is kept running between frames.
    sRun run(cGame& game, bool busy)
    {
        sRun result;
        size_t from = 0;
        vrx::cEngine& engine = vrx::cEngine::getSingleton();
        GameController& controller = game.gameController();
        for (int i = 0; i < g_frames; ++i)
        {
            if (busy)
                keepEveryKindRunning(game, from);
            const double start = cpuMilliseconds();
            engine.update(kFrame);
            result.frames.push_back(cpuMilliseconds() - start);
            const bool kinds[] = {running<BuildActionItem>(controller),   running<UpgradeActionItem>(controller),
                                  running<DestroyActionItem>(controller), running<RepairActionItem>(controller),
                                  running<GiveFeatureAction>(controller), running<SellUnitAction>(controller),
                                  running<RentActionItem>(controller),    running<MoveActionItem>(controller),
                                  running<MovePedAction>(controller)};
            for (int k = 0; k < 9; ++k)
                result.kinds[k] += kinds[k] ? 1 : 0;
            // Views the level let go of are freed between frames, as the engine's frame end does.
            vrx::cScavenger::freeAll();
            if (i + 1 == 300)
                result.resident_300 = residentMegabytes();
        }
        result.resident_end = residentMegabytes();
        return result;
    }

    // The shipped level with the most cells: its number and cell count; 0 when none could be read.
    std::pair<int, int> largestShippedLevel()
    {
        std::pair<int, int> largest(0, 0);
        for (int level = 1; level <= kShippedLevels; ++level)
        {
            vrx::XmlResourcePtr file = vrx::iResourceManager::getSingleton().getXml("Levels/n" + std::to_string(level) + ".xml");
            vrx::iXml* cells = nullptr;
            if (!file || !file->getXml() || !file->getXml()->getChild("Cells", cells))
                continue;
            vrx::tXmlList list;
            cells->getChildren("Cell", list);
            if (static_cast<int>(list.size()) > largest.second)
                largest = std::make_pair(level, static_cast<int>(list.size()));
        }
        return largest;
    }

    double worst(const std::vector<double>& values)
    {
        return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
    }

    int worstFrame(const std::vector<double>& values)
    {
        return values.empty() ? -1 : static_cast<int>(std::max_element(values.begin(), values.end()) - values.begin());
    }

    void printFrames(const char* name, const sRun& run)
    {
        const double m = median(run.frames);
        const double w = worst(run.frames);
        std::printf("%-10s %9.3f ms %12.1f %% %9.3f ms %12.1f %% %8d\n", name, m, 100.0 * m / kBudget, w,
                    100.0 * w / kBudget, worstFrame(run.frames));
    }

    void printResident(const char* name, const sRun& run)
    {
        if (g_frames < 300)
        {
            std::printf("%s resident memory: %.1f MB after %d frames\n", name, run.resident_end, g_frames);
            return;
        }
        std::printf("%s resident memory: %.1f MB after 300 frames, %.1f MB after %d (%+.1f MB)\n", name,
                    run.resident_300, run.resident_end, g_frames, run.resident_end - run.resident_300);
    }

    std::unique_ptr<cGame> makeLevel(int units, std::vector<cUnitPtr>& lots)
    {
        sLevelInfo info;
        info.m_level = 3;
        // Traffic on: cars and pedestrians come in from the roads at the grid's edges.
        info.m_traffic_delay = vrx::Vector2(0.5f, 1.5f);
        std::unique_ptr<cGame> game(new cGame(info));
        lots = buildCells(*game);
        putBuildings(*game, lots, units);
        fillStock(*game);
        game->makeTopoSort();
        return game;
    }

    // A started level of count buildings, past its opening and a second of unmeasured play in which
    // the pictures are loaded and first drawn; damage and garbage come, and its goal is never met.
    std::unique_ptr<cGame> startBusyLevel(vrx::cApplication& application, int count, std::vector<cUnitPtr>& lots)
    {
        std::unique_ptr<cGame> game = makeLevel(count, lots);
        game->m_no_damage_delay = vrx::Vector2(1.0f, 3.0f);
        game->m_dyn_garbage_delay = vrx::Vector2(1.0f, 3.0f);
        game->m_dyn_garbage_number = vrx::Vector2(1.0f, 2.0f);
        game->m_goals.m_goals.push_back(sGoal());
        game->m_goals.m_goals.back().m_type = GOAL_MONEY;
        game->m_goals.m_goals.back().m_number = 2000000000;
        game->start();
        // The fade-in and the opening; the level waits for its first command.
        for (int i = 0; i < 300 && game->m_game_state < READY; ++i)
            application.processFrame(kFrame);
        game->runLevel();
        size_t from = 0;
        for (int i = 0; i < 60; ++i)
        {
            keepEveryKindRunning(*game, from);
            application.processFrame(kFrame);
        }
        return game;
    }

    int overBudget(const std::vector<double>& frames)
    {
        return static_cast<int>(std::count_if(frames.begin(), frames.end(), [](double t) { return t > kBudget; }));
    }

    // The busiest level's figures in full: the kinds that ran, median and worst frame playing and
    // paused (the paused frames are run here), the slow frames and the resident memory.
    void printPlayingAndPaused(cGame& game, int units, const sRun& playing)
    {
        game.setPause(true);
        const sRun paused = run(game, false);
        game.setPause(false);

        std::printf("%d x %d cells, %d buildings of the player at the start (%d at the end); state %d\n", kSide, kSide,
                    units, static_cast<int>(game.m_units.size()), game.m_game_state);
        const char* names[] = {"build", "upgrade", "demolition", "repair", "feature", "sale", "rent", "cars",
                               "pedestrians"};
        std::printf("frames with an action running, of %d:", g_frames);
        for (int k = 0; k < 9; ++k)
            std::printf(" %s %d", names[k], playing.kinds[k]);
        std::printf("\n");
        std::printf("%d frames of %.1f ms; main-thread CPU of the frame's logic (no drawing)\n", g_frames, kFrame * 1e3);
        std::printf("%-10s %12s %14s %12s %14s %8s\n", "", "median", "of 16.7 ms", "worst", "of 16.7 ms", "frame");
        printFrames("playing", playing);
        printFrames("paused", paused);
        std::printf("playing frames over 16.7 ms: %d;", overBudget(playing.frames));
        for (size_t i = 0; i < playing.frames.size(); ++i)
            if (playing.frames[i] > kBudget)
                std::printf(" %d (%.0f ms)", static_cast<int>(i), playing.frames[i]);
        std::printf("\n");
        const double ratio = median(paused.frames) > 0 ? median(playing.frames) / median(paused.frames) : 0;
        std::printf("playing / paused (medians): %.2f\n", ratio);
        printResident("playing", playing);
    }

    // The after-change update on a level of that many buildings, whole and by its steps: the
    // median of 21 of each.
    struct sAfterChange
    {
        const char* name;
        std::function<void(cGame&)> step;
    };

    std::vector<double> afterChange(int units, const std::vector<sAfterChange>& steps)
    {
        std::vector<cUnitPtr> lots;
        std::unique_ptr<cGame> game = makeLevel(units, lots);
        game->onActionFinished();
        std::vector<double> medians;
        for (const sAfterChange& step : steps)
        {
            std::vector<double> times;
            for (int i = 0; i < g_repeats; ++i)
            {
                const double start = cpuMilliseconds();
                step.step(*game);
                times.push_back(cpuMilliseconds() - start);
            }
            medians.push_back(median(times));
        }
        game->destroyUnits();
        game.reset();
        vrx::cScavenger::freeAll();
        return medians;
    }
}

int main(int argc, char** argv)
{
    if (argc > 1)
    {
        g_frames = std::max(1, std::atoi(argv[1]));
        g_repeats = 3;
    }
    if (argc > 2)
    {
        g_sizes.clear();
        std::stringstream list(argv[2]);
        std::string size;
        while (std::getline(list, size, ','))
            g_sizes.push_back(std::max(1, std::atoi(size.c_str())));
        if (g_sizes.empty())
            g_sizes.push_back(100);
    }
    // Each line as it is printed, even if the sound library's shutdown were to end the process.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    return tool::withGame("level-run-cost", [](vrx::cApplication& application) {

        // Every kind of action running on levels of each size; the last is also timed paused.
        const std::vector<int>& sizes = g_sizes;
        std::vector<sRun> busy;
        for (int count : sizes)
        {
            std::vector<cUnitPtr> lots;
            std::unique_ptr<cGame> game = startBusyLevel(application, count, lots);
            const int units = static_cast<int>(game->m_units.size());
            busy.push_back(run(*game, true));
            if (count == sizes.back())
                printPlayingAndPaused(*game, units, busy.back());
            game->gameController().Stop();
            game->destroyUnits();
            game.reset();
            vrx::cScavenger::freeAll();
        }
        std::printf("every kind of action running: main-thread CPU of the frame's logic, ms, of %d frames\n", g_frames);
        std::printf("%-10s %9s %9s %9s %9s %10s\n", "buildings", "p50", "p90", "p99", "max", "> 16.7 ms");
        for (size_t k = 0; k < busy.size(); ++k)
            std::printf("%-10d %9.3f %9.3f %9.3f %9.3f %10d\n", sizes[k], percentile(busy[k].frames, 0.5),
                        percentile(busy[k].frames, 0.9), percentile(busy[k].frames, 0.99), worst(busy[k].frames),
                        overBudget(busy[k].frames));

        // The largest shipped level as the game loads and plays it, with the first district's traffic.
        const std::pair<int, int> largest = largestShippedLevel();
        if (largest.first == 0)
            std::printf("no shipped level could be read\n");
        else
        {
            sLevelInfo info;
            info.m_level = largest.first;
            info.m_district = (largest.first - 1) / 10;
            info.m_last_level = kShippedLevels;
            info.m_traffic_delay = kFirstDistrictTraffic;
            std::unique_ptr<cGame> shipped(new cGame(info));
            for (int step = 0; step < 100000 && !shipped->processLoad(); ++step)
            {
            }
            shipped->start();
            for (int i = 0; i < 300 && shipped->m_game_state < READY; ++i)
                application.processFrame(kFrame);
            shipped->runLevel();
            for (int i = 0; i < 60; ++i)
                application.processFrame(kFrame);
            const sRun level = run(*shipped, false);
            std::printf("shipped level %d, the largest: %d cells, %d units; state %d after %d frames\n", largest.first,
                        largest.second, static_cast<int>(shipped->m_units.size()), shipped->m_game_state, g_frames);
            std::printf("%-10s %12s %14s %12s %14s %8s\n", "", "median", "of 16.7 ms", "worst", "of 16.7 ms", "frame");
            printFrames("playing", level);
            printResident("playing", level);
            shipped->gameController().Stop();
            shipped->destroyUnits();
            shipped.reset();
            vrx::cScavenger::freeAll();
        }

        // A small run stops here: taking down each level of the table costs minutes.
        if (g_repeats < 21)
            return;
        const std::vector<sAfterChange> steps = {
            {"whole update", [](cGame& g) { g.onActionFinished(); }},
            {"power", [](cGame& g) { g.checkPowerBalance(); }},
            {"ecology", [](cGame& g) { g.updateEcoValue(); }},
            {"side effects", [](cGame& g) { g.updateSideEffects(); }},
            {"population", [](cGame& g) { g.updatePplValue(); }},
            {"rent", [](cGame& g) { g.updateRent(); }},
            {"units' displays", [](cGame& g) { g.updateUI(); }},
            // Not part of the update: made again whenever a building comes or goes.
            {"(draw order)", [](cGame& g) { g.makeTopoSort(); }},
        };
        std::printf("one after-change update and its steps, median of %d, ms:\n%-16s", g_repeats, "buildings");
        const int counts[] = {100, 200, 400};
        std::vector<double> figures[3];
        for (int c = 0; c < 3; ++c)
        {
            std::printf(" %10d", counts[c]);
            figures[c] = afterChange(counts[c], steps);
        }
        std::printf("\n");
        for (size_t k = 0; k < steps.size(); ++k)
        {
            std::printf("%-16s", steps[k].name);
            for (int c = 0; c < 3; ++c)
                std::printf(" %10.3f", figures[c][k]);
            std::printf("\n");
        }
    });
}
