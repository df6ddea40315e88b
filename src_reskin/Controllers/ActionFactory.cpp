// The one place that knows every action kind: the factory a save's reader uses. A new kind adds
// its case here.
#include "ActionItem.h"
#include "BaseActionsItem.h"
#include "BuildActionItem.h"
#include "DestroyActionItem.h"
#include "GiveFeatureAction.h"
#include "RentActionItem.h"
#include "RepairActionItem.h"
#include "SellUnitAction.h"
#include "UpgradeActionItem.h"
#include "SaveRecord.h"
#include "vrxLog.h"

#include <OgreDataStream.h>

ActionItemPtr ActionItem::createByType(ActionTypes type)
{
    switch (type)
    {
    case BaseActionsItemType:
        return std::make_shared<BaseActionsItem>();
    case BuildActionItemType:
        return std::make_shared<BuildActionItem>();
    case RentActionItemType:
        return std::make_shared<RentActionItem>();
    case SellUnitActionType:
        return std::make_shared<SellUnitAction>();
    case DestroyActionItemType:
        return std::make_shared<DestroyActionItem>();
    case UpgradeActionItemType:
        return std::make_shared<UpgradeActionItem>();
    case GiveFeatureActionType:
        return std::make_shared<GiveFeatureAction>();
    case RepairActionItemType:
        return std::make_shared<RepairActionItem>();
    case SpawnVehicleActionType:
    case SpawnPedActionType:
    case MoveActionItemType:
    case MovePedActionType:
        // Kinds the game cannot make yet log an error and return null; the repair effect and
        // unknown kinds return null without a log.
        vrx::logError("The game has no " + recordName(type) + " yet");
        return ActionItemPtr();
    case RepairEffectType:
    default:
        return ActionItemPtr();
    }
}

ActionItemPtr readActionRecord(cRecordReader& reader, const tUnitsPtrVector& units, vrx::Int depth)
{
    const vrx::String outer = reader.record();
    vrx::Int kind = 0;
    if (!reader.read(kind, "action kind"))
        return ActionItemPtr();
    // The depth is checked after the kind is read, so a record nested too deeply fails at its kind
    // field.
    if (depth > MAX_ACTION_DEPTH)
    {
        reader.fail("action kind", "sequences nested deeper than " + std::to_string(MAX_ACTION_DEPTH));
        return ActionItemPtr();
    }
    ActionItemPtr action;
    // Only kinds from BaseActionsItemType to MovePedActionType reach the factory; any other number
    // fails below as having no action.
    if (kind >= BaseActionsItemType && kind <= MovePedActionType)
        action = ActionItem::createByType(static_cast<ActionTypes>(kind));
    // The traffic kinds store only the common record: they are read and dropped even before the
    // game can make them.
    if (!action && kind >= SpawnVehicleActionType && kind <= MovePedActionType)
        action = std::make_shared<ActionItem>(static_cast<ActionTypes>(kind));
    if (!action)
    {
        reader.fail("action kind", "no action has kind " + std::to_string(kind));
        return ActionItemPtr();
    }
    // The record name is switched to the child's while it is read so that its errors name that
    // action, and set back afterwards for the outer record's later errors.
    reader.setRecord(ActionItem::recordName(kind));
    const vrx::Bool good = action->read(reader, units, depth);
    reader.setRecord(outer);
    // When the read fails, the half-read action is dropped.
    return good ? action : ActionItemPtr();
}
