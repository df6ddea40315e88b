// The base of every timed action on units (building, demolishing, upgrading, repairing, selling,
// giving a feature, collecting rent, traffic, sequences): its id and kind, the controller that
// registered it, the started, paused and cancelled flags, the progress display over its unit with
// its fade-in and cancel button, the common part of its save record, and the factory that makes an
// empty action of a kind when a save is read.
#pragma once

#include "ControllersPrerequisites.h"
#include "SaveRecord.h"
#include "Units/UnitsPrerequisites.h"
#include "vrxTypes.h"

#include <memory>
#include <set>

namespace Ogre
{
    class DataStream;
}
namespace vrx
{
    class cView;
}
class cIconProgress;
class cRecordReader;

// The kind of an action: written first in its record, passed to the factory, and written into the
// lock of the unit the action holds.
enum ActionTypes
{
    BaseActionsItemType = 1,
    DestroyActionItemType = 2,
    BuildActionItemType = 3,
    UpgradeActionItemType = 4,
    GiveFeatureActionType = 5,
    RentActionItemType = 6,
    RepairEffectType = 7,
    RepairActionItemType = 8,
    SellUnitActionType = 9,
    SpawnVehicleActionType = 10,
    SpawnPedActionType = 11,
    MoveActionItemType = 12,
    MovePedActionType = 13
};

// Sequences nest their children's records; deeper nesting than this is refused when read.
const vrx::Int MAX_ACTION_DEPTH = 16;

class ActionItem : public std::enable_shared_from_this<ActionItem>
{
public:
    explicit ActionItem(ActionTypes type);
    virtual ~ActionItem();
    ActionItem(const ActionItem&) = delete;
    ActionItem& operator=(const ActionItem&) = delete;

    // An empty action of the kind, ready to be loaded; empty for kind 7, for a kind outside 1 to
    // 13, and for a kind whose action the game does not have (logged).
    static ActionItemPtr createByType(ActionTypes type);

    virtual const vrx::Int& getId() const { return m_id; }
    virtual void setId(const vrx::Int& id) { m_id = id; }
    // A kind's start does its own work first and calls this last.
    virtual void start();
    // Fades the progress display in; the timed kinds call it first in their own update.
    virtual void Update();
    virtual void pause() { m_paused = true; }
    virtual void unpause() { m_paused = false; }
    // Display off, cancelled, out of the registry (the very last step: the action may be freed).
    virtual void cancel();
    // Teardown: the display goes, the action stays registered.
    virtual void destroy();
    // The common record: kind, started, paused, progress speed.
    virtual void save(Ogre::DataStream& saver, const tUnitsIDs& unitsIDs);
    // Reads the record after its kind and restores what it holds. False, logged, when the record is
    // refused: then nothing of it was applied to the level.
    vrx::Bool load(Ogre::DataStream& loader, const tUnitsPtrVector& units);
    // Tells the level and leaves the registry (the very last step: the action may be freed).
    virtual void finish();

    virtual void progressOn(cUnitPtr forUnit, vrx::Int icon);
    virtual void setProgressValue(vrx::Float percent);
    virtual void progressOff();

    // The two halves of load, for a save that is checked whole before the level is touched. read
    // parses and checks the record after its kind (depth counts the sequences around it); restore
    // applies it (the unit's state and lock, the display, the cancel button).
    virtual vrx::Bool read(cRecordReader& reader, const tUnitsPtrVector& units, vrx::Int depth);
    virtual void restore() {}
    // The units whose lock this action holds (a loaded save unlocks the others).
    virtual void heldUnits(std::set<cUnitPtr>& units) const { (void)units; }

    void showProgress(vrx::Bool show);
    void showCancelBtn();
    void hideCancelBtn();
    void updateProgressText(const vrx::UTFString& txt);
    static void s_onCancelClick(vrx::cView* btn);

    ActionTypes type() const { return m_type; }
    GameController* owner() const { return m_owner; }
    void setOwner(GameController* owner) { m_owner = owner; }
    vrx::Bool isStarted() const { return m_started; }
    vrx::Bool isPaused() const { return m_paused; }
    vrx::Bool isCancelled() const { return m_cancelled; }
    cIconProgress* progress() const { return m_progress; }
    vrx::Float progressSpeed() const { return m_progress_speed; }

    // The record's name in log lines ("build action").
    static vrx::String recordName(vrx::Int type);

protected:
    // Takes the action out of its controller's registry when one registered it.
    void leaveOwner();

    vrx::Int m_id = -1;
    ActionTypes m_type;
    GameController* m_owner = nullptr;
    vrx::Bool m_started = false;
    vrx::Bool m_paused = false;
    vrx::Bool m_cancelled = false;
    cIconProgress* m_progress = nullptr;
    vrx::Float m_progress_speed = 0.0f;
};

// Reads the kind of the next record and makes its action, empty (logged) for a kind no record
// holds; depth counts the sequences around it.
ActionItemPtr readActionRecord(cRecordReader& reader, const tUnitsPtrVector& units, vrx::Int depth);
