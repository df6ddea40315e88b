/*
 * Answers the traffic's questions about the level from the game object. Road cells are units of
 * the RoadCell type, either filtered from the game's cell list or looked up by position hash.
 * Spawn countdowns are ticked once per frame. Road faults are logged through one static set shared
 * by all calls, so each road cell gets a single line.
 */
#include "TrafficLevel.h"
#include "Game.h"
#include "Units/Unit.h"
#include "vrxLog.h"

#include <set>

namespace
{
    const vrx::String kRoadCell = "RoadCell";
}

tUnitsPtrList roadCellsOfType(const cGame& game, vrx::Int road_type)
{
    tUnitsPtrList cells;
    // The result keeps the order of game.m_cells, and it is empty when no road cell has that type.
    for (const cUnitPtr& cell : game.m_cells)
        if (isRoadCell(cell) && cell->getRoadType() == road_type)
            cells.push_back(cell);
    return cells;
}

vrx::Bool isRoadCell(const cUnitPtr& unit) { return unit && unit->isTypeOf(kRoadCell); }

tRoadTypeAt levelRoadTypes(cGame& game)
{
    // The lambda holds game by reference, so it must not be called once that game is gone.
    return [&game](const vrx::Vector2& at) {
        cUnitPtr cell = game.getCellFromHash(at);
        return isRoadCell(cell) ? cell->getRoadType() : NO_ROAD_CELL;
    };
}

vrx::Bool trafficRuns(const cGame& game)
{
    const vrx::Vector2& range = game.m_level_info.m_traffic_delay;
    return range.x > 0.0f || range.y > 0.0f;
}

vrx::Bool countDownToSpawn(vrx::Float& countdown, vrx::Bool traffic_on, vrx::Float dt)
{
    if (!traffic_on)
        return false;
    countdown -= dt;
    // The test is written as "not above zero" so that a countdown landing exactly on 0 fires; for
    // example, 0.05 minus a frame of 0.1 leaves -0.05 and returns true.
    return !(countdown > 0.0f);
}

void logRoadFaultOnce(const cGame& game, const cUnitPtr& cell, const vrx::String& text)
{
    // Weak references never mistake a new level's cell for a freed one; the expired ones go first.
    static std::set<cUnitWeakPtr, std::owner_less<cUnitWeakPtr>> logged;
    for (auto it = logged.begin(); it != logged.end();)
        it = it->expired() ? logged.erase(it) : std::next(it);
    if (!logged.insert(cell).second)
        return;
    vrx::logError(game.getLevelFileName() + ": " + text);
}
