/*
 * Spawns pedestrians at random on plain road cells. start copies the plain road cells into an
 * indexable vector, collects the type IDs of the pedestrian category and draws the first delay.
 * Each unpaused Update runs the countdown on the frame time. When it fires, a random type is
 * created and handed to the owner's movePed on a random cell, and a new delay is drawn.
 */
#include "SpawnPedAction.h"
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

#include <cassert>

SpawnPedAction::SpawnPedAction() : ActionItem(SpawnPedActionType) {}

SpawnPedAction::~SpawnPedAction() = default;

void SpawnPedAction::start()
{
    VRX_TRY
    cGame& game = cGame::getSingleton();
    // A level without traffic keeps no spawner: it does not start, so the controller drops it.
    if (!trafficRuns(game))
        return;
    const tUnitsPtrList cells = roadCellsOfType(game, ROAD_PLAIN);
    m_walk_cells.assign(cells.begin(), cells.end());
    m_no_cells = m_walk_cells.empty();
    m_ped_types.clear();
    tIntToUnitTypeMap types;
    cUnitsConfig::getSingleton().getUnitTypesByCategory(types, CATEGORY_PEDS);
    for (const cUnitTypePtr& type : types)
        m_ped_types.push_back(type->m_type_id);
    // With no cells the spawner ends anyway, so the missing types go unlogged.
    if (m_ped_types.empty() && !m_no_cells)
        vrx::logError(cUnitsConfig::TYPES_FILE + ": no unit type of the category \"peds\"; the level has no pedestrians");
    m_countdown = game.getTrafficDelay();
    ActionItem::start();
    VRX_CATCH("void SpawnPedAction::start()")
}

void SpawnPedAction::Update()
{
    VRX_TRY
    if (m_paused)
        return;
    // Finishing here, rather than refusing to start, lets a level without cells or types still end
    // its spawner.
    if (m_no_cells || m_ped_types.empty())
    {
        finish();
        return;
    }
    if (!countDownToSpawn(m_countdown, vrx::iTime::getSingleton().getFrameTime()))
        return;
    const cUnitPtr& cell = m_walk_cells[vrx::randomBelow(static_cast<vrx::Int>(m_walk_cells.size()))];
    assert(cell && "src_cell");
    const vrx::Int type = m_ped_types[vrx::randomBelow(static_cast<vrx::Int>(m_ped_types.size()))];
    // Without an owner no pedestrian is made, but the delay is still drawn again.
    if (m_owner)
        m_owner->movePed(cUnit::createUnit("ped", type, 0, vrx::Vector2::ZERO), cell);
    m_countdown = cGame::getSingleton().getTrafficDelay();
    VRX_CATCH("void SpawnPedAction::Update()")
}
