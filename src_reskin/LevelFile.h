// The elements of a level file as the level reads them: a cell of "Cells" and a unit of "Units",
// each checked as it is read. A type the unit registry does not know, or a position no cell key can
// hold, is logged with the file, the element and the value, and the element is skipped; a level
// beyond its type's ladders is logged and brought into them.
#pragma once

#include "Units/UnitsPrerequisites.h"
#include "vrxTypes.h"

namespace vrx
{
    class iXml;
}

struct sLevelCell
{
    cUnitTypePtr type;
    vrx::Bool waste = false;
    vrx::Vector2 pos = vrx::Vector2::ZERO;
    // The cell's key (see cellKey).
    vrx::Int key = 0;
};

struct sLevelUnit
{
    cUnitTypePtr type;
    vrx::String id;
    // The unit's centre cell.
    vrx::Vector2 cell = vrx::Vector2::ZERO;
    // Upgrade level and feature levels (-1 none), within the type's ladders.
    vrx::Int level = 0;
    vrx::Int power_level = -1;
    vrx::Int eco_level = -1;
    vrx::Bool player = false;
    vrx::Bool damaged = false;
    vrx::Bool hdwd = false;
};

// The type of a name read from a level file, or empty after a log line naming the file, the element
// and the name.
cUnitTypePtr levelUnitType(const vrx::String& file, const vrx::String& element, const vrx::String& name);

// Element number (from 1) of "Cells" or "Units" read into cell or unit; false when it is skipped.
vrx::Bool readLevelCell(vrx::iXml* element, const vrx::String& file, vrx::UInt number, sLevelCell& cell);
vrx::Bool readLevelUnit(vrx::iXml* element, const vrx::String& file, vrx::UInt number, sLevelUnit& unit);
