// The registry of the level's running actions and the one entry point through which the game
// starts an action on a unit: each command makes its action, starts it and registers it under the
// next id. The level updates it once a frame, pauses and resumes it, stops it at the end, and
// writes it into and reads it back from its save.
#pragma once

#include "ControllersPrerequisites.h"
#include "SaveRecord.h"
#include "Units/UnitsPrerequisites.h"
#include "vrxTypes.h"

#include <map>

namespace Ogre
{
    class DataStream;
}

class GameController
{
public:
    typedef std::map<vrx::Int, ActionItemPtr> tActions;

    GameController() = default;
    GameController(const GameController&) = delete;
    GameController& operator=(const GameController&) = delete;

    // Gives the action the next id (ids start at 1 and are never reused) and keeps it.
    void addToStartedActions(ActionItemPtr action);
    void removeFromStartedActions(vrx::Int id, ActionItemPtr action);

    // Updates every started action of a snapshot taken first: actions registered meanwhile wait a
    // frame, actions ended meanwhile are skipped.
    void Update();
    void setPause(vrx::Bool flag);
    // Destroys every action (nothing is finished or refunded) and empties the registry.
    void Stop();

    // The block: int32 count, then every action's record in id order.
    void save(Ogre::DataStream& saver, const tUnitsIDs& unitsIDs);
    // Reads and checks the whole block before anything is applied; false (logged) when it is
    // refused, and then the registry and the units are as they were. Traffic records are read and
    // dropped. A unit left locked by no loaded action is unlocked.
    vrx::Bool load(Ogre::DataStream& loader, const tUnitsPtrVector& units);
    // Reads and checks the block without applying it.
    static vrx::Bool check(Ogre::DataStream& loader, const tUnitsPtrVector& units);

    // The unit commands. A command whose action refuses to start (a locked unit, a price the level
    // cannot pay) registers nothing; the action has logged why.
    void buildUnit(cUnitPtr unit, cUnitPtr lot);
    void upgradeUnit(cUnitPtr unit);
    void destroyUnit(cUnitPtr unit);
    void repairUnit(cUnitPtr unit);
    void giveUnitFeature(cUnitPtr unit, vrx::Bool is_power_feature);
    void sellUnit(cUnitPtr unit, vrx::Bool is_fast);
    void produceRent(cUnitPtr unit);
    void startVehicles(vrx::Int cells_w, vrx::Int cells_h);
    void startPeds();
    void moveVehicle(cUnitPtr vehicle, cUnitPtr src_cell);
    void movePed(cUnitPtr ped, cUnitPtr src_cell);

    const tActions& startedActions() const { return m_started_actions; }
    vrx::Int lastId() const { return m_next_id; }

    // Starts the action and registers it when it started; a player's command then runs the
    // level. True when the action was registered.
    vrx::Bool runAction(ActionItemPtr action, vrx::Bool by_player);

private:
    vrx::Int m_next_id = 0;
    tActions m_started_actions;
};
