/*
 * Reads one unit type from its XML item and turns it into lookup tables for play. loadXML parses
 * the flags and footprint, bounds Size and rows, reads the upgrade levels and both feature
 * ladders, and ends with precalculateParams. precalculateParams builds every level table as a
 * running sum: the first upgrade level's value, then one ladder step after another. The accessors
 * read those tables through tableEntry, so feature level -1 means no feature and a level past the
 * ladder reads its last step. Prices are sums over all upgrade levels, workers from their men and
 * money from their build money; getRent adds people, ecology and bank terms to a base rent.
 */
#include "UnitType.h"
#include "Game.h"
#include "GameConfig.h"
#include "GameConstants.h"
#include "UnitNumbers.h"
#include "UnitsConfig.h"
#include "vrxCallStack.h"
#include "vrxLog.h"
#include "vrxXml.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace
{
    // Entry 0 is the value with no feature; level k reads entry k + 1. A level past the ladder
    // reads the last entry rather than past the table.
    template <class T>
    T tableEntry(const std::vector<T>& table, vrx::Int level)
    {
        // precalculateParams gives each table the ladder's size plus one entries, so after a load
        // no table is empty, even for a type with no steps.
        assert(!table.empty() && "the level tables are filled when the type loads");
        // Any negative level, not only -1, reads the no-feature entry.
        if (level < 0)
            return table.front();
        // With a ladder of two steps the table holds three entries: level 0 reads index 1, level 1
        // reads index 2, and level 5 is held to index 2.
        const std::size_t index = std::min(static_cast<std::size_t>(level) + 1, table.size() - 1);
        return table[index];
    }

    // Integer tables add through addSaturated; float tables add plainly.
    vrx::Int add(vrx::Int a, vrx::Int b) { return addSaturated(a, b); }
    vrx::Float add(vrx::Float a, vrx::Float b) { return a + b; }

    // Builds one table from the same field of the first upgrade level and of each step, chosen by
    // the member pointer. Entry 0 is the first level's value and each later entry adds one step,
    // e.g. a RentBonus of 0.1 with steps of 0.05 and 0.1 gives 0.1, 0.15 and 0.25.
    template <class T>
    void fillTable(std::vector<T>& table, const cUnitUpgrade& first, const std::vector<sFeature>& ladder,
                   T sLevelValues::*key)
    {
        table.assign(ladder.size() + 1, T());
        table[0] = first.*key;
        for (std::size_t j = 0; j < ladder.size(); ++j)
            table[j + 1] = add(table[j], ladder[j].*key);
    }

    // A value outside low .. high (or not a number) is logged and brought to the nearer end.
    vrx::Float bounded(vrx::Float value, vrx::Float low, vrx::Float high, const vrx::String& where, const char* key)
    {
        // A value at either end is kept as it is; e.g. a Size x of 20 against MAX_SIZE 16 is
        // logged and becomes 16.
        if (value >= low && value <= high)
            return value;
        // A NaN fails both tests above and is not above high, so it is replaced by low.
        const vrx::Float kept = value > high ? high : low;
        vrx::logError(where + ": " + key + " " + std::to_string(value) + " is outside " + std::to_string(low) +
                      " to " + std::to_string(high) + "; " + std::to_string(kept) + " is used");
        return kept;
    }

    // Fills one feature ladder from the children of tag and marks each step as a power step or an
    // eco step.
    void readLadder(vrx::iXml* item_xml, const vrx::String& tag, vrx::Bool power, const vrx::String& where,
                    std::vector<sFeature>& ladder)
    {
        vrx::iXml* list = nullptr;
        // With no such child the ladder is left untouched; loadXML clears it before it calls this.
        if (!item_xml->getChild(tag, list))
            return;
        vrx::UInt count = list->getChildrenCount();
        if (count > static_cast<vrx::UInt>(cUnitType::MAX_FEATURES))
        {
            vrx::logError(where + ": " + tag + " has " + std::to_string(count) + " features, only the first " +
                          std::to_string(cUnitType::MAX_FEATURES) + " are kept");
            count = cUnitType::MAX_FEATURES;
        }
        // The ladder is sized first, so step i is always child i. A child that cannot be read
        // stays a default step.
        ladder.assign(count, sFeature());
        for (vrx::UInt i = 0; i < count; ++i)
        {
            vrx::iXml* child = nullptr;
            if (!list->getChildAt(i, child, nullptr))
                continue;
            ladder[i].loadXML(child, where);
            ladder[i].m_is_power = power;
        }
    }
}

void cUnitType::loadXML(vrx::iXml* item_xml)
{
    VRX_TRY
    using vrx::parseValue;
    parseValue(Rent, item_xml->getAttribute("Rent"));
    parseValue(Power, item_xml->getAttribute("Power"));
    parseValue(Blackout, item_xml->getAttribute("Blackout"));
    parseValue(Ecology, item_xml->getAttribute("Ecology"));
    parseValue(Trade, item_xml->getAttribute("Trade"));
    parseValue(Damage, item_xml->getAttribute("Damage"));
    parseValue(Plan, item_xml->getAttribute("Plan"));
    parseValue(Population, item_xml->getAttribute("Population"));
    parseValue(DiscountW, item_xml->getAttribute("DiscountW"));
    parseValue(Size, item_xml->getAttribute("Size"));
    parseValue(Offset, item_xml->getAttribute("Offset"));
    // Height comes as a pair and is taken as whole cells, x into HeightX and y into HeightY.
    vrx::Vector2 height = vrx::Vector2::ZERO;
    parseValue(height, item_xml->getAttribute("Height"));
    HeightX = truncToInt(height.x);
    HeightY = truncToInt(height.y);
    parseValue(rows, item_xml->getAttribute("rows"));

    // where names the file and the item in each log line of the load, e.g. for a bounded value or
    // an oversized ladder.
    const vrx::String where = "\"" + cUnitsConfig::TYPES_FILE + "\", item \"" + m_name + "\"";
    Size.x = bounded(Size.x, 0.0f, static_cast<vrx::Float>(MAX_SIZE), where, "Size x");
    Size.y = bounded(Size.y, 0.0f, static_cast<vrx::Float>(MAX_SIZE), where, "Size y");
    // rows goes through a Float to be bounded and is converted back.
    rows = static_cast<vrx::Int>(bounded(static_cast<vrx::Float>(rows), 0.0f, static_cast<vrx::Float>(MAX_ROWS), where, "rows"));
    m_upgrades.clear();
    vrx::iXml* upgrades = nullptr;
    // Each readable child of Upgrades becomes one level, in document order; unreadable children
    // are skipped.
    if (item_xml->getChild("Upgrades", upgrades))
    {
        for (vrx::UInt i = 0; i < upgrades->getChildrenCount(); ++i)
        {
            vrx::iXml* child = nullptr;
            if (!upgrades->getChildAt(i, child, nullptr))
                continue;
            cUnitUpgradePtr upgrade(new cUnitUpgrade());
            upgrade->loadXML(child, where);
            m_upgrades.push_back(upgrade);
        }
    }
    // A type with no levels gets one default level, so m_upgrades is not empty after a load;
    // getInitialRent and precalculateParams assert this.
    if (m_upgrades.empty())
        m_upgrades.push_back(cUnitUpgradePtr(new cUnitUpgrade()));
    // Clearing matters because readLadder leaves a ladder untouched when its tag is absent: a
    // reload without PowerUps would otherwise keep the old steps.
    m_power_features.clear();
    m_eco_features.clear();
    readLadder(item_xml, "PowerUps", true, where, m_power_features);
    readLadder(item_xml, "EcoUps", false, where, m_eco_features);
    // This comes last because the tables need the upgrades and both ladders.
    precalculateParams();
    VRX_CATCH("void cUnitType::loadXML(iXmlCPtr item_xml)")
}

void cUnitType::precalculateParams()
{
    VRX_TRY
    assert(!m_upgrades.empty() && "a loaded type has at least one upgrade level");
    // Each table starts from the first upgrade level. The eco tables then add the eco ladder,
    // while power consumption, supply and multiplier add the power ladder, so those three are
    // indexed by the power feature level.
    const cUnitUpgrade& first = *m_upgrades.front();
    const std::vector<sFeature>& eco = m_eco_features;
    const std::vector<sFeature>& power = m_power_features;
    fillTable(m_eco_params, first, eco, &sLevelValues::EcoParam);
    fillTable(m_power_consumptions, first, power, &sLevelValues::PowerConsumption);
    fillTable(m_power_supplies, first, power, &sLevelValues::PowerSupply);
    fillTable(m_mats_values, first, eco, &sLevelValues::MatsValue);
    fillTable(m_ppl_maxes, first, eco, &sLevelValues::PplMax);
    fillTable(m_rent_bonuses, first, eco, &sLevelValues::RentBonus);
    fillTable(m_ppl_bonuses, first, eco, &sLevelValues::PplBonus);
    fillTable(m_eco_bonuses, first, eco, &sLevelValues::EcoBonus);
    fillTable(m_bank_bonuses, first, eco, &sLevelValues::BankBonus);
    fillTable(m_eco_side_effects, first, eco, &sLevelValues::EcoSideEffect);
    fillTable(m_ppl_side_effects, first, eco, &sLevelValues::PplSideEffect);
    fillTable(m_eco_sell_buy_bonuses, first, eco, &sLevelValues::EcoSellBuyBonus);
    fillTable(m_eco_effects, first, eco, &sLevelValues::EcoEffect);
    fillTable(m_mats_bonuses, first, eco, &sLevelValues::MatsBonus);
    fillTable(m_eco_mults, first, eco, &sLevelValues::EcoMult);
    fillTable(m_power_mults, first, power, &sLevelValues::PowerMult);
    VRX_CATCH("void cUnitType::precalculateParams()")
}

// Workers come from the RESOURCE_MEN of all upgrade levels summed. Level 0 asks half and level 1
// three quarters, both rounded up, and level 2 asks the whole, e.g. a total of 7 gives 4, 6 and 7.
// Any other level fails the assert and gives 0.
vrx::Int cUnitType::getPriceInMen(vrx::Int feature_lvl) const
{
    VRX_TRY
    vrx::Float total = 0.0f;
    for (const cUnitUpgradePtr& upgrade : m_upgrades)
        total += static_cast<vrx::Float>(upgrade->ResUp.getItemValue(RESOURCE_MEN));
    // Each product is kept as a Float before the ceiling is taken.
    vrx::Float price = 0.0f;
    switch (feature_lvl)
    {
    case 0:
        price = total * 0.5f;
        return truncToInt(std::ceil(price));
    case 1:
        price = total * 0.75f;
        return truncToInt(std::ceil(price));
    case 2:
        // The total is a sum of whole numbers, so it needs no rounding up.
        return truncToInt(total);
    default:
        assert(false);
        return 0;
    }
    VRX_CATCH("Int cUnitType::getPriceInMen(Int feature_lvl)")
}

// Sums the ResUp money of every upgrade level through addSaturated, the first level's building
// cost included.
vrx::Int cUnitType::getBuildMoney() const
{
    vrx::Int money = 0;
    for (const cUnitUpgradePtr& upgrade : m_upgrades)
        money = addSaturated(money, upgrade->ResUp.getItemValue(RESOURCE_MONEY));
    return money;
}

vrx::Int cUnitType::getInitialRent() const
{
    assert(m_upgrades.size() > 0);
    return m_upgrades.front()->RentValue;
}

vrx::Int cUnitType::getRent(const vrx::Int& money, const vrx::Int& eco_up_lvl, const vrx::Int& dyn_ppl_value,
                            vrx::Int eco_value) const
{
    VRX_TRY
    const vrx::Int eco_level = featureLevelInRange(eco_up_lvl, false);
    const vrx::Int base = eco_level < 0 ? getInitialRent() : m_eco_features[eco_level].RentValue;
    // Houses earn only this base.
    if (cUnitsConfig::getSingleton().isCategoryOf(m_category_id, CATEGORY_HOUSE))
        return base;
    vrx::Int people = dyn_ppl_value;
    const vrx::Int cap = pplMaxValue(eco_up_lvl);
    // A cap of 0 or less leaves the people uncapped.
    if (cap > 0 && cap < people)
        people = cap;
    vrx::Int eco = eco_value;
    // -1 takes the level's ecology, or 0 when there is no level; a negative ecology then counts as
    // 0.
    if (eco == -1)
    {
        const cGame* game = cGame::getSingletonPtr();
        eco = game ? game->ecoValue() : 0;
    }
    if (eco <= 0)
        eco = 0;
    // Each term is rounded to a whole number on its own and the sum saturates. E.g. base 10; 30
    // people capped at 20 with pplBonus 0.5 give 10; ecology 40 with ecoBonus 0.25 gives 10; money
    // 1000 with bankBonus 2 gives 20; rent 50.
    const vrx::Float people_term = pplBonus(eco_up_lvl) * static_cast<vrx::Float>(people);
    const vrx::Float eco_term = ecoBonus(eco_up_lvl) * static_cast<vrx::Float>(eco);
    const vrx::Float bank_term = static_cast<vrx::Float>(money) * bankBonus(eco_up_lvl) / 100.0f;
    const vrx::Int eco_and_people = addSaturated(nearestInt(eco_term), nearestInt(people_term));
    return addSaturated(base, addSaturated(nearestInt(bank_term), eco_and_people));
    VRX_CATCH("Int cUnitType::getRent(const Int& money, const Int& eco_up_lvl, const Int& dyn_ppl_value, Int eco_value)")
}

vrx::Int cUnitType::ecoUpPriceInMoney(vrx::Int feature_lvl) const
{
    // The build money is divided by the config's factor for the level and then passed to
    // roundPrice: 1200 with a factor of 4 gives 300 before rounding.
    VRX_TRY
    return roundPrice(static_cast<vrx::Float>(getBuildMoney()) / cGameConfig::getSingleton().ecoUpgradeK(feature_lvl));
    VRX_CATCH("Int cUnitType::ecoUpPriceInMoney(Int feature_lvl)")
}

// A power step costs what an eco step of the same level costs.
vrx::Int cUnitType::powerUpPriceInMoney(vrx::Int feature_lvl) const { return ecoUpPriceInMoney(feature_lvl); }

// Each accessor reads its table through tableEntry: -1 and below give the first upgrade level's
// value, and levels past the ladder give its last sum.
vrx::Float cUnitType::rentBonus(vrx::Int level) const { return tableEntry(m_rent_bonuses, level); }
vrx::Float cUnitType::pplBonus(vrx::Int level) const { return tableEntry(m_ppl_bonuses, level); }
vrx::Float cUnitType::ecoBonus(vrx::Int level) const { return tableEntry(m_eco_bonuses, level); }
vrx::Float cUnitType::bankBonus(vrx::Int level) const { return tableEntry(m_bank_bonuses, level); }
vrx::Float cUnitType::ecoSideEffectValue(vrx::Int level) const { return tableEntry(m_eco_side_effects, level); }
vrx::Float cUnitType::ecoSellBuyBonus(vrx::Int level) const { return tableEntry(m_eco_sell_buy_bonuses, level); }
vrx::Float cUnitType::pplSideEffectValue(vrx::Int level) const { return tableEntry(m_ppl_side_effects, level); }
vrx::Float cUnitType::ecoMultValue(vrx::Int level) const { return tableEntry(m_eco_mults, level); }
vrx::Int cUnitType::pplMaxValue(vrx::Int level) const { return tableEntry(m_ppl_maxes, level); }
vrx::Float cUnitType::powerMultValue(vrx::Int level) const { return tableEntry(m_power_mults, level); }
vrx::Int cUnitType::ecoParamValue(vrx::Int level) const { return tableEntry(m_eco_params, level); }
vrx::Float cUnitType::ecoEffectValue(vrx::Int level) const { return tableEntry(m_eco_effects, level); }
vrx::Int cUnitType::powerSupplyValue(vrx::Int level) const { return tableEntry(m_power_supplies, level); }
vrx::Int cUnitType::powerConsumptionValue(vrx::Int level) const { return tableEntry(m_power_consumptions, level); }

vrx::Int cUnitType::upgradeLevelInRange(vrx::Int level) const
{
    // E.g. with three levels 5 becomes 2 and -1 becomes 0; with no levels the result is 0.
    return std::max(0, std::min(level, static_cast<vrx::Int>(m_upgrades.size()) - 1));
}

vrx::Int cUnitType::featureLevelInRange(vrx::Int level, vrx::Bool power) const
{
    const std::vector<sFeature>& ladder = power ? m_power_features : m_eco_features;
    // E.g. with three steps 7 becomes 2 and -4 becomes -1; an empty ladder gives -1 for any level.
    return std::max(-1, std::min(level, static_cast<vrx::Int>(ladder.size()) - 1));
}
