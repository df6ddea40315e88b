// The unit types file as the registry reads it: every item with its levels, feature ladders, plans
// and price blocks, then every value and price the game asks a type for, at every level of its
// ladders and one past them. Names the file lacks are logged; nothing may stop the program.
#include "FuzzTarget.h"
#include "FuzzWorld.h"

#include "GameConfig.h"
#include "Units/UnitType.h"
#include "Units/UnitsConfig.h"
#include "vrxXml.h"

#include <OgreDataStream.h>

#include <algorithm>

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
}
