// A unit type's look file "Units/<Type>.xml" as the unit's view reads it: its offsets, the matrix of
// view states by upgrade level and unit state, and the states' pictures; then a unit of the type
// built on level 1 of lots and shown in every state at every upgrade level, hovered, clicked,
// dimmed, with its features and power changed, then damaged and repaired. Nothing the file says may
// stop the program.
#include "FuzzLevel.h"
#include "FuzzTarget.h"
#include "FuzzWorld.h"

#include "Game.h"
#include "Units/UnitType.h"
#include "Units/UnitsConfig.h"
#include "ui/utils/uiScavenger.h"

#include <memory>

VRX_FUZZ_TARGET(unit_looks)
{
    vrx::fuzz::cFuzzWorld& world = vrx::fuzz::cFuzzWorld::get();
    vrx::fuzz::makeViewWorld();
    vrx::fuzz::makeGameConfig();
    world.write(world.dataPath("Units/FuzzLook.xml"), std::string(reinterpret_cast<const char*>(data), size));
    world.forgetResources();
    {
        cUnitsConfig units(vrx::fuzz::levelUnitTypes());
        std::unique_ptr<cGame> level = vrx::fuzz::startLevel();
        if (const cUnitTypePtr looked = vrx::fuzz::typeNamed(units, "FuzzLook"))
            vrx::fuzz::playUnit(*level, *looked, true);
        vrx::fuzz::levelFrame(*level, 0.1f);
    }
    vrx::cScavenger::freeAll();
    vrx::fuzz::frame(0.1f);
    world.forgetResources();
}
