// Forward declarations of the actions and the game controller, and the pointer that owns actions.
#pragma once

#include <memory>

class ActionItem;
class BaseActionsItem;
class BuildActionItem;
class RentActionItem;
class SellUnitAction;
class GameController;

// Every action is owned through this pointer: the controller's registry, a sequence's queue, the
// controller's per-frame snapshot and the factory's result.
typedef std::shared_ptr<ActionItem> ActionItemPtr;
typedef std::weak_ptr<ActionItem> ActionItemWeakPtr;
