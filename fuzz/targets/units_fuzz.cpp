// The unit types file as the registry reads it: every item with its levels, feature ladders, plans
// and price blocks, then every value and price the game asks a type for, at every level of its
// ladders and one past them; then a unit of every type is built on a small level of lots, damaged
// and repaired with a stock that pays for it. Names the file lacks are logged; nothing may stop the
// program.
#include "FuzzTarget.h"
#include "FuzzWorld.h"

#include "Controllers/GameController.h"
#include "Game.h"
#include "GameConfig.h"
#include "GameConstants.h"
#include "LevelGeometry.h"
#include "Units/Unit.h"
#include "Units/UnitType.h"
#include "Units/UnitsConfig.h"
#include "ui/utils/uiLogicUI.h"
#include "ui/utils/uiScavenger.h"
#include "vrxResourceManager.h"
#include "vrxTime.h"
#include "vrxXml.h"

#include <OgreDataStream.h>
#include <Overlay/OgreOverlaySystem.h>

#include <algorithm>
#include <memory>

namespace
{
    void askEverything(const cUnitType& type)
    {
        type.getBuildMoney();
        type.getInitialRent();
        for (vrx::Int level = -1; level <= cUnitType::MAX_FEATURES; ++level)
        {
            type.getRent(1000, level, 7, 5);
            type.rentBonus(level);
            type.pplBonus(level);
            type.ecoBonus(level);
            type.bankBonus(level);
            type.ecoSideEffectValue(level);
            type.ecoSellBuyBonus(level);
            type.pplSideEffectValue(level);
            type.ecoMultValue(level);
            type.pplMaxValue(level);
            type.powerMultValue(level);
            type.ecoParamValue(level);
            type.powerSupplyValue(level);
            type.powerConsumptionValue(level);
        }
        const size_t ladder = std::max(type.m_power_features.size(), type.m_eco_features.size());
        for (vrx::Int level = 0; level < static_cast<vrx::Int>(ladder); ++level)
        {
            type.getPriceInMen(level);
            type.ecoUpPriceInMoney(level);
        }
        for (const sFeature& feature : type.m_eco_features)
            feature.isAvailable();
    }

    // What a level needs without a window, made once: the resource lookups, the clock and the
    // interface's frame (the level's files are the fuzz world's "Game.xml" and "Levels/n1.xml").
    vrx::cTime* levelWorld()
    {
        static vrx::cTime* clock = nullptr;
        if (clock)
            return clock;
        new Ogre::OverlaySystem();
        if (!vrx::iResourceManager::getSingletonPtr())
            new vrx::cResourceManager();
        if (!vrx::cLogicUI::getSingletonPtr())
            new vrx::cLogicUI();
        // Another target of the same program may have made the clock.
        clock = dynamic_cast<vrx::cTime*>(vrx::iTime::getSingletonPtr());
        if (!clock)
            clock = new vrx::cTime();
        return clock;
    }

    // A unit of every type on the level's lots, damaged and repaired for as long as the repair
    // takes, within a bound.
    void buildAndRepairEach(const cUnitsConfig& units)
    {
        // The level makes its hidden tutorial unit of the first type.
        if (!units.unitType(0))
            return;
        vrx::cTime* clock = levelWorld();
        sLevelInfo info;
        info.m_level = 1;
        std::unique_ptr<cGame> level(new cGame(info));
        level->loadStaticMap(level->m_level_xml);
        level->m_game_state = PLAYING;
        level->m_active = true;
        level->m_resources.addItem(RESOURCE_MONEY, 1000000000);
        level->m_resources.addItem(RESOURCE_MEN, 1000000);
        const vrx::Vector2 cell(4.0f, 4.0f);
        for (UnitTypeId id = 0; id < units.namesCount(); ++id)
        {
            const cUnitTypePtr type = units.unitType(id);
            if (!type)
                continue;
            cUnitPtr unit = level->buildUnit(type->m_name, getTopLeftCell(cell, type->Size), level->cellCenterPoint(cell));
            if (!unit)
                continue;
            unit->setCellPos(cell);
            unit->setPlayer(true);
            unit->setDamaged(true);
            level->gameController().repairUnit(unit);
            for (int frame = 0; frame < 400 && unit->isLocked(); ++frame)
            {
                clock->update(0.1f);
                level->gameController().Update();
                vrx::cLogicUI::getSingleton().update(0.1f);
            }
            level->gameController().Stop();
            unit->destroy();
        }
        level.reset();
        vrx::cScavenger::freeAll();
    }
}

VRX_FUZZ_TARGET(units)
{
    vrx::fuzz::cFuzzWorld::get();
    vrx::fuzz::makeGameConfig();

    vrx::cXml document;
    Ogre::DataStreamPtr stream(new Ogre::MemoryDataStream(cUnitsConfig::TYPES_FILE,
                                                          const_cast<std::uint8_t*>(data), size));
    document.load(stream, TIXML_ENCODING_UTF8);
    cUnitsConfig units(&document);
    for (UnitTypeId id = 0; id < units.namesCount(); ++id)
    {
        if (const cUnitTypePtr type = units.unitType(id))
            askEverything(*type);
    }
    buildAndRepairEach(units);
}
