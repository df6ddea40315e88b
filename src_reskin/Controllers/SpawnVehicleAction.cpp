/*
 * Spawns traffic vehicles at random. start gathers the entry road cells and, for every vehicle
 * type, its weight in the level's district from the type's first upgrade, summing the weights.
 * Each unpaused Update runs the countdown. When it fires and a free entry cell exists,
 * weightedIndex picks a type with a draw below the total, and the new vehicle goes to the owner's
 * moveVehicle. The delay is redrawn whether or not a vehicle came.
 */
#include "SpawnVehicleAction.h"
#include "Game.h"
#include "GameConstants.h"
#include "GameController.h"
#include "TrafficLevel.h"
#include "Units/Unit.h"
#include "Units/UnitType.h"
#include "Units/UnitsConfig.h"
#include "vrxCallStack.h"
#include "vrxLog.h"
#include "vrxRandom.h"
#include "vrxTime.h"

#include <algorithm>
#include <vector>

SpawnVehicleAction::SpawnVehicleAction() : ActionItem(SpawnVehicleActionType) {}

SpawnVehicleAction::SpawnVehicleAction(vrx::Int cells_w, vrx::Int cells_h)
    : ActionItem(SpawnVehicleActionType), m_cells_w(cells_w), m_cells_h(cells_h)
{
}

SpawnVehicleAction::~SpawnVehicleAction() = default;

void SpawnVehicleAction::start()
{
    VRX_TRY
    cGame& game = cGame::getSingleton();
    // A level without traffic keeps no spawner: it does not start, so the controller drops it.
    if (!trafficRuns(game))
        return;
    m_entry_cells = roadCellsOfType(game, ROAD_ENTRY);
    m_vehicle_types.clear();
    m_weights.clear();
    m_total_weight = 0;
    tIntToUnitTypeMap types;
    cUnitsConfig::getSingleton().getUnitTypesByCategory(types, CATEGORY_VEHICLE);
    const vrx::Int district = game.m_district_num;
    for (const cUnitTypePtr& type : types)
    {
        // Every type is pushed, even with weight 0, so m_vehicle_types and m_weights keep the same
        // indexes. Negative weights count as 0.
        const std::vector<vrx::Int>& districts = type->m_upgrades.front()->Districts;
        vrx::Int weight = 0;
        if (district >= 0 && static_cast<size_t>(district) < districts.size())
            weight = std::max(0, districts[district]);
        else
            vrx::logError(cUnitsConfig::TYPES_FILE + ": the vehicle type " + type->m_name +
                          " has no weight for district " + std::to_string(district) + " and is not driven there");
        m_vehicle_types.push_back(type->m_type_id);
        m_weights.push_back(weight);
        m_total_weight += weight;
    }
    // With a total of 0, Update never spawns, but the spawner keeps running.
    if (m_total_weight == 0)
        vrx::logError(cUnitsConfig::TYPES_FILE + ": no vehicle type is driven in district " +
                      std::to_string(district) + "; the level has no vehicles");
    m_countdown = game.getTrafficDelay();
    ActionItem::start();
    VRX_CATCH("void SpawnVehicleAction::start()")
}

cUnitPtr SpawnVehicleAction::findVehiclePath()
{
    // An occupied cell is skipped, so a new vehicle never starts on one.
    std::vector<cUnitPtr> free_cells;
    for (const cUnitPtr& cell : m_entry_cells)
        if (!cell->occupant())
            free_cells.push_back(cell);
    if (free_cells.empty())
        return cUnitPtr();
    return free_cells[vrx::randomBelow(static_cast<vrx::Int>(free_cells.size()))];
}

void SpawnVehicleAction::Update()
{
    VRX_TRY
    if (m_paused)
        return;
    if (!countDownToSpawn(m_countdown, vrx::iTime::getSingleton().getFrameTime()))
        return;
    cGame& game = cGame::getSingleton();
    // Example with weights {3, 0, 5}: the total is 8. Draws 0–2 pick type 0 and draws 3–7 pick
    // type 2. When no entry cell is free, the spawn is skipped until the next delay.
    if (m_total_weight > 0 && m_owner)
        if (cUnitPtr cell = findVehiclePath())
        {
            const vrx::Int chosen = weightedIndex(m_weights, vrx::randomBelow(m_total_weight));
            cUnitPtr vehicle = cUnit::createUnit("vehicle", m_vehicle_types[chosen], 0, vrx::Vector2::ZERO);
            m_owner->moveVehicle(vehicle, cell);
        }
    m_countdown = game.getTrafficDelay();
    VRX_CATCH("void SpawnVehicleAction::Update()")
}
