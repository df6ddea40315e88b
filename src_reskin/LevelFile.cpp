#include "LevelFile.h"
#include "LevelGeometry.h"
#include "Units/UnitType.h"
#include "Units/UnitsConfig.h"
#include "vrxLog.h"
#include "vrxParsers.h"
#include "vrxXml.h"

#include <climits>

using vrx::Bool;
using vrx::Int;
using vrx::String;
using vrx::Vector2;

namespace
{
    // kept is wanted brought into the type's ladder; a change is logged.
    Int keepInLadder(Int wanted, Int kept, const String& file, const String& where, const String& what)
    {
        if (wanted != kept)
            vrx::logError(file + ": " + where + " has " + what + " " + std::to_string(wanted) +
                          ", beyond its type; " + std::to_string(kept) + " is used");
        return kept;
    }
}

cUnitTypePtr levelUnitType(const String& file, const String& element, const String& name)
{
    const cUnitsConfig& config = cUnitsConfig::getSingleton();
    const UnitTypeId id = config.typeIdOrNone(name);
    cUnitTypePtr type = id < 0 ? cUnitTypePtr() : config.unitType(id);
    if (!type)
        vrx::logError(file + ": " + element + " of unknown type \"" + name + "\" skipped");
    return type;
}

Bool readLevelCell(vrx::iXml* element, const String& file, vrx::UInt number, sLevelCell& cell)
{
    const String where = "cell " + std::to_string(number);
    cell = sLevelCell();
    cell.type = levelUnitType(file, where, element->getAttribute("Type"));
    if (!cell.type)
        return false;
    vrx::parseValue(cell.waste, element->getAttribute("Waste"));
    vrx::parseValue(cell.pos, element->getAttribute("Pos"));
    if (!cellKey(cell.pos, cell.key))
    {
        vrx::logError(file + ": " + where + " at " + cellText(cell.pos) +
                      " refused: a cell's y must lie in 0..999 and its x in -9999..9999");
        return false;
    }
    return true;
}

Bool readLevelUnit(vrx::iXml* element, const String& file, vrx::UInt number, sLevelUnit& unit)
{
    const String where = "unit " + std::to_string(number);
    unit = sLevelUnit();
    unit.type = levelUnitType(file, where, element->getAttribute("Type"));
    if (!unit.type)
        return false;
    vrx::parseValue(unit.id, element->getAttribute("Id"));
    vrx::parseValue(unit.cell, element->getAttribute("Cell"));
    Int key = 0;
    if (!cellKey(unit.cell, key))
    {
        vrx::logError(file + ": " + where + " at " + cellText(unit.cell) +
                      " refused: a unit stands where cells can be, y in 0..999 and x in -9999..9999");
        return false;
    }
    // A missing "PowerLevel" takes the value of "Level", a missing "EcoLevel" that of "PowerLevel".
    Int level = 0;
    vrx::parseValue(level, element->getAttribute("Level"));
    Int power_level = level;
    vrx::parseValue(power_level, element->getAttribute("PowerLevel"));
    Int eco_level = power_level;
    vrx::parseValue(eco_level, element->getAttribute("EcoLevel"));
    // The feature levels are one below the numbers the file gives.
    power_level = power_level == INT_MIN ? power_level : power_level - 1;
    eco_level = eco_level == INT_MIN ? eco_level : eco_level - 1;
    const cUnitType& type = *unit.type;
    unit.level = keepInLadder(level, type.upgradeLevelInRange(level), file, where, "Level");
    unit.power_level = keepInLadder(power_level, type.featureLevelInRange(power_level, true), file, where,
                                    "power feature level");
    unit.eco_level = keepInLadder(eco_level, type.featureLevelInRange(eco_level, false), file, where,
                                  "eco feature level");
    vrx::parseValue(unit.player, element->getAttribute("IsPlayer"));
    vrx::parseValue(unit.damaged, element->getAttribute("Damaged"));
    vrx::parseValue(unit.hdwd, element->getAttribute("HDWD"));
    return true;
}
