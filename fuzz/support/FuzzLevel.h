// What the targets that read a level's data play it with: the clock and interface a level needs
// without a window, the world's level 1 of lots built and started, and a unit built on it and taken
// through its life.
#pragma once

#include "Units/UnitsPrerequisites.h"

#include <memory>

class cGame;
class cUnitType;
class cUnitsConfig;

namespace vrx
{
    class cTime;
    class iXml;
}

namespace vrx::fuzz
{
    // The resource lookups, the game clock and the interface's frame, made once (the unit types
    // target needs no more than these).
    cTime& levelWorld();

    // A small registry's file, read once: the resources, lots and roads, a house and a park with
    // ladders of several lengths, "FuzzLook", a house whose look file the unit looks target writes,
    // and a shop, a power plant and a special building (with its upgrade bar) named as the game's.
    iXml* levelUnitTypes();
    // The type of that name in the registry; empty when it has none.
    cUnitTypePtr typeNamed(const cUnitsConfig& units, const String& name);

    // Level 1 of the fuzz world ("Game.xml", "Levels/n1.xml"), loaded step by step as the loading
    // screen does, started, and run for a few frames, with a stock that pays for anything; empty when
    // the game refuses the level file (only a target that writes that file can meet it).
    std::unique_ptr<cGame> startLevel();

    // A unit of the type built on the level's lots, as the player's: damaged and repaired for as
    // long as the repair takes (within a bound), then destroyed. With every_look, first shown in
    // each state at each upgrade level, hovered, clicked and dimmed. Nothing when it cannot be built.
    void playUnit(cGame& level, const cUnitType& type, bool every_look);

    // One frame of the level: the clock, the level's controller and the interface.
    void levelFrame(cGame& level, float dt);
}
