// The level screen's file "Game.xml" as the level reads it: its lattice, depths and tints, the
// prototypes units and actions copy, the menu button and the level's interface; then level 1 of lots
// loaded, started and played a while, a house built, damaged and repaired, the level paused and
// resumed. Nothing the file says may stop the program; the world's own file comes back after it.
#include "FuzzLevel.h"
#include "FuzzTarget.h"
#include "FuzzWorld.h"

#include "Game.h"
#include "Units/UnitType.h"
#include "Units/UnitsConfig.h"
#include "ui/utils/uiScavenger.h"

#include <memory>

VRX_FUZZ_TARGET(game)
{
    vrx::fuzz::cFuzzWorld& world = vrx::fuzz::cFuzzWorld::get();
    vrx::fuzz::makeViewWorld();
    vrx::fuzz::makeGameConfig();
    world.write(world.dataPath(cGame::GAME_FILE), std::string(reinterpret_cast<const char*>(data), size));
    world.forgetResources();
    {
        cUnitsConfig units(vrx::fuzz::levelUnitTypes());
        std::unique_ptr<cGame> level = vrx::fuzz::startLevel();
        if (const cUnitTypePtr house = vrx::fuzz::typeNamed(units, "SmallHouse"))
            vrx::fuzz::playUnit(*level, *house, false);
        level->setPause(true);
        vrx::fuzz::levelFrame(*level, 0.1f);
        level->setPause(false);
        for (int i = 0; i < 20; ++i)
            vrx::fuzz::levelFrame(*level, 0.5f);
    }
    vrx::cScavenger::freeAll();
    vrx::fuzz::frame(0.1f);
    world.restoreData(cGame::GAME_FILE);
    world.forgetResources();
}
