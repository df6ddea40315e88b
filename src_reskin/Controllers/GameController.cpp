/*
 * Implements the controller: a map of started actions keyed by a growing id, unit commands that
 * each build an action and hand it to runAction, and the actions block of a save. runAction starts
 * the action first and registers it only if it then reports itself started. Update, setPause and
 * Stop all walk a copy of the map, so the registry may change while they run. Loading parses the
 * whole block into a local vector before anything is restored, then restores and registers the
 * non-traffic actions, gathers the units they hold and clears any lock left without a holder. The
 * traffic commands only log an error.
 */
#include "GameController.h"
#include "ActionItem.h"
#include "BuildActionItem.h"
#include "DestroyActionItem.h"
#include "GiveFeatureAction.h"
#include "RentActionItem.h"
#include "RepairActionItem.h"
#include "SellUnitAction.h"
#include "UpgradeActionItem.h"
#include "Game.h"
#include "SaveRecord.h"
#include "Units/Unit.h"
#include "Units/UnitType.h"
#include "vrxCallStack.h"
#include "vrxLog.h"

#include <OgreDataStream.h>

#include <cassert>
#include <set>
#include <vector>

namespace
{
    vrx::Bool isTraffic(ActionTypes type)
    {
        // Traffic is the contiguous range of ActionTypes from SpawnVehicleActionType to
        // MovePedActionType; any type placed inside that range is read and then dropped by load.
        return type >= SpawnVehicleActionType && type <= MovePedActionType;
    }

    // Every action record of a block, parsed and checked; empty when the block is refused.
    vrx::Bool readBlock(Ogre::DataStream& loader, const tUnitsPtrVector& units, std::vector<ActionItemPtr>& actions)
    {
        cRecordReader reader(loader, "actions");
        vrx::Int count = 0;
        // A negative count refuses the block before any record is read.
        if (!reader.readInRange(count, 0, 0x7fffffff, "count"))
            return false;
        // Each record takes at least its common part, so the stream bounds the count.
        for (vrx::Int k = 0; k < count; ++k)
        {
            // Top-level records are read at depth 0; one bad record refuses the whole block, and
            // the records already parsed live only in the caller's local vector, so nothing is
            // applied.
            ActionItemPtr action = readActionRecord(reader, units, 0);
            if (!action)
                return false;
            actions.push_back(action);
        }
        return true;
    }
}

void GameController::addToStartedActions(ActionItemPtr action)
{
    VRX_TRY
    assert(action && "only an action is registered");
    // Pre-increment makes the first id 1; m_next_id is only ever raised here, so an id is never
    // handed out twice.
    ++m_next_id;
    m_started_actions[m_next_id] = action;
    action->setId(m_next_id);
    action->setOwner(this);
    VRX_CATCH("void GameController::addToStartedActions(ActionItemPtr action)")
}

void GameController::removeFromStartedActions(vrx::Int id, ActionItemPtr)
{
    // The action argument is ignored; erasing an id that is not registered does nothing.
    m_started_actions.erase(id);
}

void GameController::Update()
{
    VRX_TRY
    std::vector<ActionItemPtr> snapshot;
    snapshot.reserve(m_started_actions.size());
    for (const auto& entry : m_started_actions)
        snapshot.push_back(entry.second);
    for (const ActionItemPtr& action : snapshot)
        if (action->isStarted())
            action->Update();
    VRX_CATCH("void GameController::Update()")
}

void GameController::setPause(vrx::Bool flag)
{
    VRX_TRY
    for (const auto& entry : tActions(m_started_actions))
    {
        if (flag)
            entry.second->pause();
        else
            entry.second->unpause();
    }
    VRX_CATCH("void GameController::setPause(Bool flag)")
}

void GameController::Stop()
{
    VRX_TRY
    const tActions actions = m_started_actions;
    for (const auto& entry : actions)
        entry.second->destroy();
    m_started_actions.clear();
    VRX_CATCH("void GameController::Stop()")
}

void GameController::save(Ogre::DataStream& saver, const tUnitsIDs& unitsIDs)
{
    VRX_TRY
    writeValue<vrx::Int>(saver, static_cast<vrx::Int>(m_started_actions.size()));
    for (const auto& entry : m_started_actions)
        entry.second->save(saver, unitsIDs);
    VRX_CATCH("void GameController::save(DataStream& saver, const tUnitsIDs& unitsIDs)")
}

vrx::Bool GameController::check(Ogre::DataStream& loader, const tUnitsPtrVector& units)
{
    VRX_TRY
    std::vector<ActionItemPtr> actions;
    return readBlock(loader, units, actions);
    VRX_CATCH("Bool GameController::check(DataStream& loader, const tUnitsPtrVector& units)")
}

vrx::Bool GameController::load(Ogre::DataStream& loader, const tUnitsPtrVector& units)
{
    VRX_TRY
    std::vector<ActionItemPtr> actions;
    if (!readBlock(loader, units, actions))
        return false;
    std::set<cUnitPtr> held;
    for (const ActionItemPtr& action : actions)
    {
        // Traffic actions are neither restored nor registered.
        if (isTraffic(action->type()))
            continue;
        // restore puts back the lock and the look; registration then gives a fresh id from this
        // controller's counter.
        action->restore();
        addToStartedActions(action);
        action->heldUnits(held);
    }
    // A lock is only ever written by an action that holds the unit: one that no action claims
    // would keep the unit from every command for good.
    for (const cUnitPtr& unit : units)
        if (unit && unit->isLocked() && !held.count(unit))
        {
            vrx::logError("Save " + loader.getName() + ": unit " + std::to_string(unit->m_lock) + "-locked " +
                          unit->getId() + " is held by no action and is unlocked");
            // For example, a unit saved with m_lock set but whose action was a dropped traffic
            // record ends up here and becomes commandable again.
            unit->m_lock = 0;
        }
    return true;
    VRX_CATCH("Bool GameController::load(DataStream& loader, const tUnitsPtrVector& units)")
}

vrx::Bool GameController::runAction(ActionItemPtr action, vrx::Bool by_player)
{
    VRX_TRY
    if (!action)
        return false;
    // start refuses by leaving isStarted false; the action is then not registered and is released
    // along with the last pointer.
    action->start();
    if (!action->isStarted())
        return false;
    addToStartedActions(action);
    if (by_player)
        if (cGame* game = cGame::getSingletonPtr())
            game->runLevel();
    return true;
    VRX_CATCH("Bool GameController::runAction(ActionItemPtr action, Bool by_player)")
}

namespace
{
    void notYet(const char* command)
    {
        vrx::logError(vrx::String("GameController::") + command + ": the game has no such action yet");
    }
}

void GameController::buildUnit(cUnitPtr unit, cUnitPtr lot)
{
    runAction(std::make_shared<BuildActionItem>(unit, lot), true);
}

void GameController::upgradeUnit(cUnitPtr unit)
{
    runAction(std::make_shared<UpgradeActionItem>(unit), true);
}

void GameController::destroyUnit(cUnitPtr unit)
{
    runAction(std::make_shared<DestroyActionItem>(unit), true);
}

void GameController::repairUnit(cUnitPtr unit)
{
    runAction(std::make_shared<RepairActionItem>(unit), true);
}

void GameController::giveUnitFeature(cUnitPtr unit, vrx::Bool is_power_feature)
{
    runAction(std::make_shared<GiveFeatureAction>(unit, is_power_feature), true);
}

void GameController::sellUnit(cUnitPtr unit, vrx::Bool is_fast)
{
    runAction(std::make_shared<SellUnitAction>(unit, is_fast), true);
}

void GameController::produceRent(cUnitPtr unit)
{
    VRX_TRY
    const cUnitTypePtr type = unit ? unit->unitType() : cUnitTypePtr();
    if (!type || !type->Rent || !unit->isPlayer())
        return;
    // One rent cycle a building: the level's start gives one to a building already under
    // construction, whose finished build asks again.
    for (const auto& entry : m_started_actions)
        if (const auto rent = std::dynamic_pointer_cast<RentActionItem>(entry.second))
            if (rent->unit() == unit)
                return;
    runAction(std::make_shared<RentActionItem>(unit), false);
    VRX_CATCH("void GameController::produceRent(cUnitPtr unit)")
}

void GameController::startVehicles(vrx::Int, vrx::Int)
{
    notYet("startVehicles");
}

void GameController::startPeds()
{
    notYet("startPeds");
}

void GameController::moveVehicle(cUnitPtr, cUnitPtr)
{
    notYet("moveVehicle");
}

void GameController::movePed(cUnitPtr, cUnitPtr)
{
    notYet("movePed");
}
