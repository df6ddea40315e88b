/*
 * Turns one element of a level file's Cells or Units list into a sLevelCell or sLevelUnit, finding
 * its Type name in the unit registry and packing its position into a cell key. The shared checks
 * live in the unnamed helpers: readTypeAndPlace rejects the element outright, while keepInLadder
 * only reports that a level was brought into range. Each reader resets its output first, so a
 * skipped element leaves defaults and not the values of the element read before it.
 */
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
        // This only compares and reports; the caller does the clamping: if upgradeLevelInRange(7)
        // gives 3, the line logs 7 and 3 is used.
        if (wanted != kept)
            vrx::logError(file + ": " + where + " has " + what + " " + std::to_string(wanted) +
                          ", beyond its type; " + std::to_string(kept) + " is used");
        return kept;
    }

    // The element's type, from its "Type", and its place: false, after a log line, for a type the
    // registry does not know or a place no cell can be.
    Bool readTypeAndPlace(vrx::iXml* element, const String& file, const String& where, const String& key_name,
                          cUnitTypePtr& type, Vector2& place, Int& key)
    {
        // levelUnitType already logs an unknown name, so no second line is written here.
        type = levelUnitType(file, where, element->getAttribute("Type"));
        if (!type)
            return false;
        vrx::parseValue(place, element->getAttribute(key_name));
        // cellKey refuses a place outside its bounds, which also keeps the key from overflowing.
        if (cellKey(place, key))
            return true;
        vrx::logError(file + ": " + where + " at " + cellText(place) +
                      " refused: no cell can be there (y must lie in 0..999 and x in -9999..9999)");
        return false;
    }
}

cUnitTypePtr levelUnitType(const String& file, const String& element, const String& name)
{
    const cUnitsConfig& config = cUnitsConfig::getSingleton();
    const UnitTypeId id = config.typeIdOrNone(name);
    // A negative id means the name is unknown; the registry is not asked for it.
    cUnitTypePtr type = id < 0 ? cUnitTypePtr() : config.unitType(id);
    if (!type)
        vrx::logError(file + ": " + element + " of unknown type \"" + name + "\" skipped");
    return type;
}

Bool readLevelCell(vrx::iXml* element, const String& file, vrx::UInt number, sLevelCell& cell)
{
    cell = sLevelCell();
    // number appears only in the log text, naming the element as "cell 1", "cell 2" and so on.
    if (!readTypeAndPlace(element, file, "cell " + std::to_string(number), "Pos", cell.type, cell.pos, cell.key))
        return false;
    vrx::parseValue(cell.waste, element->getAttribute("Waste"));
    return true;
}

Bool readLevelUnit(vrx::iXml* element, const String& file, vrx::UInt number, sLevelUnit& unit)
{
    const String where = "unit " + std::to_string(number);
    unit = sLevelUnit();
    Int key = 0;
    if (!readTypeAndPlace(element, file, where, "Cell", unit.type, unit.cell, key))
        return false;
    vrx::parseValue(unit.id, element->getAttribute("Id"));
    // A missing "PowerLevel" takes the value of "Level", a missing "EcoLevel" that of "PowerLevel".
    Int level = 0;
    vrx::parseValue(level, element->getAttribute("Level"));
    Int power_level = level;
    // Each parse starts from the value before it in the chain: Level 3 with neither PowerLevel nor
    // EcoLevel gives 3 for both, which become 2 after the step below.
    vrx::parseValue(power_level, element->getAttribute("PowerLevel"));
    Int eco_level = power_level;
    vrx::parseValue(eco_level, element->getAttribute("EcoLevel"));
    // The feature levels are one below the numbers the file gives.
    power_level = power_level == INT_MIN ? power_level : power_level - 1;
    eco_level = eco_level == INT_MIN ? eco_level : eco_level - 1;
    // unit.type is not null here, because readTypeAndPlace returned true.
    const cUnitType& type = *unit.type;
    // A level outside the ladder is clamped and the unit is kept, unlike an unknown type, which
    // skips it.
    unit.level = keepInLadder(level, type.upgradeLevelInRange(level), file, where, "Level");
    unit.power_level = keepInLadder(power_level, type.featureLevelInRange(power_level, true), file, where,
                                    "power feature level");
    unit.eco_level = keepInLadder(eco_level, type.featureLevelInRange(eco_level, false), file, where,
                                  "eco feature level");
    // Flags the file leaves out keep the false of the reset above.
    vrx::parseValue(unit.player, element->getAttribute("IsPlayer"));
    vrx::parseValue(unit.damaged, element->getAttribute("Damaged"));
    vrx::parseValue(unit.hdwd, element->getAttribute("HDWD"));
    return true;
}
