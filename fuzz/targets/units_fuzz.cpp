// The unit types file as the registry reads it: every item with its levels, feature ladders, plans
// and price blocks, then every value and price the game asks a type for, at every level of its
// ladders and one past them; then a unit of every type is built on a small level of lots, damaged
// and repaired with a stock that pays for it. Names the file lacks are logged; nothing may stop the
// program.
#include "FuzzLevel.h"
#include "FuzzTarget.h"
#include "FuzzWorld.h"

#include "Game.h"
#include "GameConfig.h"
#include "GameConstants.h"
#include "Units/UnitType.h"
#include "Units/UnitsConfig.h"
#include "ui/utils/uiScavenger.h"
#include "vrxXml.h"

#include <OgreDataStream.h>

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

    // A unit of every type on the fuzz world's level of lots, damaged and repaired.
    void buildAndRepairEach(const cUnitsConfig& units)
    {
        // The level makes its hidden tutorial unit of the first type.
        if (!units.unitType(0))
            return;
        vrx::fuzz::levelWorld();
        sLevelInfo info;
        info.m_level = 1;
        std::unique_ptr<cGame> level(new cGame(info));
        level->loadStaticMap(level->m_level_xml);
        level->m_game_state = PLAYING;
        level->m_active = true;
        level->m_resources.addItem(RESOURCE_MONEY, 1000000000);
        level->m_resources.addItem(RESOURCE_MEN, 1000000);
        for (UnitTypeId id = 0; id < units.namesCount(); ++id)
        {
            if (const cUnitTypePtr type = units.unitType(id))
                vrx::fuzz::playUnit(*level, *type, false);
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
