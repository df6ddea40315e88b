// A level file as the level screen reads it: its root's attributes, background, stock, goals, cells,
// units one a step, results and brief, loaded step by step as the loading screen does; then the level
// started and played for its first frames, a house built, damaged and repaired on it. Nothing the file
// says may stop the program; the world's own level comes back after it.
#include "FuzzLevel.h"
#include "FuzzTarget.h"
#include "FuzzWorld.h"

#include "Game.h"
#include "Units/UnitType.h"
#include "Units/UnitsConfig.h"
#include "ui/utils/uiScavenger.h"

#include <memory>

namespace
{
    const char* const kLevelFile = "Levels/n1.xml";
}

VRX_FUZZ_TARGET(level_start)
{
    vrx::fuzz::cFuzzWorld& world = vrx::fuzz::cFuzzWorld::get();
    vrx::fuzz::makeViewWorld();
    vrx::fuzz::makeGameConfig();
    world.write(world.dataPath(kLevelFile), std::string(reinterpret_cast<const char*>(data), size));
    world.forgetResources();
    {
        cUnitsConfig units(vrx::fuzz::levelUnitTypes());
        if (std::unique_ptr<cGame> level = vrx::fuzz::startLevel())
        {
            if (const cUnitTypePtr house = vrx::fuzz::typeNamed(units, "SmallHouse"))
                vrx::fuzz::playUnit(*level, *house, false);
            for (int i = 0; i < 20; ++i)
                vrx::fuzz::levelFrame(*level, 0.5f);
        }
    }
    vrx::cScavenger::freeAll();
    vrx::fuzz::frame(0.1f);
    world.restoreData(kLevelFile);
    world.forgetResources();
}
