// Forward declarations of the units and their types, and the pointers through which the level,
// the actions and the views hold them.
#pragma once

#include "vrxTypes.h"

#include <list>
#include <memory>
#include <vector>

class cUnit;
class cUnitView;
class cUnitType;
class cUnitUpgrade;
class cUnitsConfig;
struct sFeature;
struct sPlanInfo;

// A unit is owned through cUnitPtr (made only by cUnit::createUnit); holders, cells and views that
// must not keep it alive hold a cUnitWeakPtr. Units are compared by identity.
typedef std::shared_ptr<cUnit> cUnitPtr;
typedef std::weak_ptr<cUnit> cUnitWeakPtr;
typedef std::list<cUnitPtr> tUnitsPtrList;
typedef std::vector<cUnitPtr> tUnitsPtrVector;

typedef std::shared_ptr<cUnitType> cUnitTypePtr;
typedef std::shared_ptr<cUnitUpgrade> cUnitUpgradePtr;

// Numbers the registry gives type names (resource names share them) and category names: dense from
// 0 in the order the names are first met.
typedef vrx::Int UnitTypeId;
typedef vrx::Int UnitCategoryId;
