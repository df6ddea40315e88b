// The unit's economy values, its problems and its diagnostics text.
#include "Game.h"
#include "GameConfig.h"
#include "Unit.h"
#include "UnitNumbers.h"
#include "UnitType.h"
#include "vrxCallStack.h"

#include <algorithm>
#include <string>

namespace
{
    // Every economy value reads its factors from the game configuration singleton at the moment it
    // is computed, so a changed configuration shows in the next call.
    const cGameConfig& config() { return cGameConfig::getSingleton(); }

    // The player's current score, or 0 when no game exists, so rent can be computed before or
    // outside a level.
    vrx::Int levelMoney() { return cGame::getSingletonPtr() ? cGame::getSingleton().getScore() : 0; }

    // The last index of a ladder that a level reaches, never past the ladder: levels loaded from
    // data are kept in range, and a value never reads outside a table.
    vrx::Int lastIndex(vrx::Int level, std::size_t size) { return std::min(level, static_cast<vrx::Int>(size) - 1); }

    const sLevelValues& values(const sFeature& feature) { return feature; }
    const sLevelValues& values(const cUnitUpgradePtr& upgrade) { return *upgrade; }

    // The count of a resource in the ResUp blocks of the levels 0 to level of a ladder.
    template <class T>
    vrx::Int sumResUp(const std::vector<T>& ladder, vrx::Int level, const vrx::String& resource)
    {
        // For a level of -1, lastIndex gives -1, the loop never runs and the sum stays 0. For
        // level 5 on a ladder of size 3, the loop covers indices 0, 1 and 2.
        vrx::Int sum = 0;
        for (vrx::Int i = 0; i <= lastIndex(level, ladder.size()); ++i)
            sum = addSaturated(sum, values(ladder[i]).ResUp.getItemValue(resource));
        return sum;
    }
}

// Each of these values is looked up in the unit type by the power or eco feature level; -1 means
// no feature has been bought.
vrx::Int cUnit::powerSupply() const { return unitType()->powerSupplyValue(m_power_up_level); }
vrx::Int cUnit::powerConsumption() const { return unitType()->powerConsumptionValue(m_power_up_level); }
vrx::Float cUnit::powerMult() const { return unitType()->powerMultValue(m_power_up_level); }
vrx::Int cUnit::ecoValue() const { return unitType()->ecoParamValue(m_eco_up_level); }
vrx::Float cUnit::ecoEffect() const { return unitType()->ecoEffectValue(m_eco_up_level); }
vrx::Float cUnit::ecoBonus() const { return unitType()->ecoBonus(m_eco_up_level); }
vrx::Float cUnit::ecoMult() const { return unitType()->ecoMultValue(m_eco_up_level); }
vrx::Float cUnit::rentBonus() const { return unitType()->rentBonus(m_eco_up_level); }
vrx::Float cUnit::bankBonus() const { return unitType()->bankBonus(m_eco_up_level); }

// With the side effect, only houses scale the type's rent. Example: a rent of 100 and
// m_side_eco_effect 0.25 gives 125 before roundPrice.
vrx::Int cUnit::rentValue(vrx::Bool with_eco_side_effect) const
{
    VRX_TRY
    const vrx::Int r = unitType()->getRent(levelMoney(), m_eco_up_level, m_dyn_ppl_value);
    vrx::Float f = static_cast<vrx::Float>(r);
    if (with_eco_side_effect && isCategoryOf(CATEGORY_HOUSE))
        f = f + f * m_side_eco_effect;
    return roundPrice(f);
    VRX_CATCH("Int cUnit::rentValue(Bool with_eco_side_effect)")
}

vrx::Int cUnit::rentWithBonus() const
{
    // A unit with no rent bonus earns nothing from the level's total rent. Otherwise the bonus is
    // applied to the houses' rent plus the other rent.
    VRX_TRY
    const vrx::Float bonus = rentBonus();
    if (bonus <= 0.0f)
        return 0;
    const cGame* game = cGame::getSingletonPtr();
    const vrx::Int rent = game ? game->m_houses_rent + game->m_other_rent : 0;
    return roundPrice(bonus * static_cast<vrx::Float>(rent));
    VRX_CATCH("Int cUnit::rentWithBonus()")
}

vrx::Int cUnit::pplValue(vrx::Bool with_side_effect) const
{
    VRX_TRY
    // Levels past the type's ladders read their last steps.
    const cUnitTypePtr ut = unitType();
    // upgradeLevelInRange and featureLevelInRange clamp the stored levels to the type's ladders. A
    // feature index of -1 adds nothing.
    vrx::Int v = ut->m_upgrades[ut->upgradeLevelInRange(m_upgrade_level)]->PplValue;
    const vrx::Int power = ut->featureLevelInRange(m_power_up_level, true);
    if (power > -1)
        v = addSaturated(v, ut->m_power_features[power].PplValue);
    const vrx::Int eco = ut->featureLevelInRange(m_eco_up_level, false);
    if (eco > -1)
        v = addSaturated(v, ut->m_eco_features[eco].PplValue);
    if (with_side_effect && isCategoryOf(CATEGORY_HOUSE))
        v = addSaturated(v, nearestInt(m_side_ppl_effect * static_cast<vrx::Float>(v)));
    return v;
    VRX_CATCH("Int cUnit::pplValue(Bool with_side_effect)")
}

vrx::Int cUnit::sellSlowPrice(vrx::Bool for_sell) const
{
    VRX_TRY
    const cUnitTypePtr ut = unitType();
    // The price is based on all money spent so far: the upgrade ladder up to the current level,
    // plus the price of every power and eco feature step bought.
    vrx::Int total = sumResUp(ut->m_upgrades, m_upgrade_level, RESOURCE_MONEY);
    for (vrx::Int i = 0; i <= lastIndex(m_power_up_level, ut->m_power_features.size()); ++i)
        total = addSaturated(total, ut->powerUpPriceInMoney(i));
    for (vrx::Int i = 0; i <= lastIndex(m_eco_up_level, ut->m_eco_features.size()); ++i)
        total = addSaturated(total, ut->ecoUpPriceInMoney(i));
    const cGameConfig& cfg = config();
    vrx::Float k = cfg.m_sell_price_k;
    if (!for_sell)
        k = isCategoryOf(CATEGORY_WASTE) ? cfg.m_buy_waste_price_k : cfg.m_buy_price_k;
    vrx::Float f = static_cast<vrx::Float>(total) * k;
    f = f + f * m_side_eco_sell_buy_bonus;
    // Example: a total of 1000 with k 0.5 gives 500; a bonus of 0.1 raises it to 550; nearestInt
    // keeps 550, and the result is 550 times m_houses_rent_kk, passed through roundPrice.
    return roundPrice(static_cast<vrx::Float>(static_cast<double>(nearestInt(f)) * cfg.m_houses_rent_kk));
    VRX_CATCH("Int cUnit::sellSlowPrice(Bool for_sell)")
}

vrx::Int cUnit::sellFastPrice() const
{
    // The fast sale is always the slow sale price, scaled by its own factor, so it follows every
    // input of sellSlowPrice.
    return roundPrice(static_cast<vrx::Float>(sellSlowPrice(true)) * config().m_sell_fast_price_k);
}

vrx::Int cUnit::repairMoneyValue() const
{
    VRX_TRY
    const cUnitTypePtr ut = unitType();
    // Repairs cost a share of all the money put into the upgrades and both feature ladders, each
    // counted up to its current level.
    const vrx::Int money = sumResUp(ut->m_upgrades, m_upgrade_level, RESOURCE_MONEY) +
                           sumResUp(ut->m_power_features, m_power_up_level, RESOURCE_MONEY) +
                           sumResUp(ut->m_eco_features, m_eco_up_level, RESOURCE_MONEY);
    return roundPrice(config().m_repair_mats_factor * static_cast<vrx::Float>(money));
    VRX_CATCH("Int cUnit::repairMoneyValue()")
}

vrx::Int cUnit::menValue(vrx::Float factor) const
{
    // Only the upgrade ladder counts workers; feature levels add none.
    return nearestInt(factor * static_cast<vrx::Float>(sumResUp(unitType()->m_upgrades, m_upgrade_level, RESOURCE_MEN)));
}

vrx::Int cUnit::repairMenValue() const { return menValue(config().m_repair_men_factor); }

// A demolition's workers take the demolition factor; "GameConfig.xml" gives both factors one value.
vrx::Int cUnit::destroyMenValue() const { return menValue(config().m_destroy_men_factor); }

vrx::Float cUnit::repairTime() const
{
    // The time sums the UpgradeTime of every upgrade level reached. Example: times of 2, 3 and 5
    // at level 2 with a factor of 0.5 give 5.
    const cUnitTypePtr ut = unitType();
    vrx::Float time = 0.0f;
    for (vrx::Int i = 0; i <= lastIndex(m_upgrade_level, ut->m_upgrades.size()); ++i)
        time += ut->m_upgrades[i]->UpgradeTime;
    return config().m_repair_time_factor * time;
}

vrx::Int cUnit::destroyInMoney() const
{
    // The money needed to start a demolition depends only on the type's build money, not on the
    // unit's levels or damage.
    return roundPrice(static_cast<vrx::Float>(unitType()->getBuildMoney()) * config().m_destroy_resin_k);
}

vrx::Int cUnit::destroyOutMoney() const
{
    const cGameConfig& cfg = config();
    // A damaged unit returns a different share of its build money when it is demolished.
    const vrx::Float k = m_is_damaged ? cfg.m_destroy_resout_cracked : cfg.m_destroy_resout_k;
    return roundPrice(static_cast<vrx::Float>(unitType()->getBuildMoney()) * k);
}

vrx::Bool cUnit::isGenerateSideEcoEffect() const
{
    // An eco unit stops affecting its surroundings once it is being destroyed; waste and dynamic
    // waste affect them in every state.
    return (isCategoryOf(CATEGORY_ECO_UNIT) && m_state != US_DESTROY) || isCategoryOf(CATEGORY_DYNWASTE) ||
           isCategoryOf(CATEGORY_WASTE);
}

vrx::Bool cUnit::isGenerateSidePplEffect() const
{
    // Only a working commercial unit of the player gives people to its neighbours: undamaged,
    // powered, and neither being built nor destroyed.
    return !m_is_damaged && m_is_player && m_is_power_on && isCategoryOf(CATEGORY_COMMERCIAL) &&
           m_state != US_DESTROY && m_state != US_BUILD;
}

vrx::Int cUnit::getProblem() const
{
    VRX_TRY
    vrx::Int mask = 0;
    // The ownership, damage and power bits are only checked when the unit is not in its normal
    // state. A busy unit that is sound sets none of them.
    if (!isNormalState())
    {
        if (!m_is_player)
            mask |= PROBLEM_ENEMY_UNIT;
        if (m_is_damaged)
            mask |= PROBLEM_DAMAGED_UNIT;
        if (!m_is_power_on)
            mask |= PROBLEM_NO_POWER;
    }
    const cGame* game = cGame::getSingletonPtr();
    const vrx::Int money = game ? game->getScore() : 0;
    const vrx::Int income = game ? game->m_common_rent : 0;
    const vrx::Int ecology = game ? game->ecoValue() : 0;
    // A unit that can draw people but has none this turn has no customers.
    if (unitType()->pplMaxValue(m_eco_up_level) > 0 && getDynPplValue() == 0)
        mask |= PROBLEM_NO_CUSTOMERS;
    // Bonus buildings report a problem when the level-wide figure their bonus works on is zero or
    // less.
    if (bankBonus() > 0.0f && money <= 0)
        mask |= PROBLEM_NO_MONEY;
    if (rentBonus() > 0.0f && income <= 0)
        mask |= PROBLEM_NO_RENT;
    if ((ecoBonus() > 0.0f || ecoMult() > 0.0f) && ecology <= 0)
        mask |= PROBLEM_LOW_ECO;
    return mask;
    VRX_CATCH("Int cUnit::getProblem()")
}

vrx::UTFString cUnit::diagInfoText() const
{
    VRX_TRY
    auto whole = [](vrx::Float v) { return std::to_string(truncToInt(v)); };
    // A road cell shows only its sort depth; other cells show nothing.
    if (isTypeOf("RoadCell"))
        return whole(m_sort_deep);
    if (isCategoryOf(CATEGORY_CELL))
        return vrx::UTFString();
    const cUnitTypePtr ut = unitType();
    vrx::String text;
    // Each block appears only when the type has that aspect, and the footprint and depth lines
    // always close the text.
    if (ut->Rent)
        text += "Rent: " + std::to_string(rentValue(true)) + "\nRent%:" + whole(rentBonus()) + "\n";
    if (ut->Ecology)
        text += "Eco: " + std::to_string(ecoValue()) + "\n";
    if (ut->Power)
        text += "Supply: " + std::to_string(powerSupply()) + "\nConsumption: " + std::to_string(powerConsumption()) +
                "\n";
    text += "x1 y1: " + whole(m_top_left_cell.x) + ", " + whole(m_top_left_cell.y) + "\n";
    text += "x2 y2: " + whole(m_bottom_right_cell.x) + ", " + whole(m_bottom_right_cell.y) + "\n";
    text += "deep: " + whole(getDeep());
    return vrx::UTFString(text);
    VRX_CATCH("UTFString cUnit::diagInfoText()")
}

void cUnit::updateDiagInfo(vrx::Bool show_diag)
{
    VRX_TRY
    if (show_diag)
        showDiagText(diagInfoText());
    else
        hideDiagText();
    VRX_CATCH("void cUnit::updateDiagInfo(Bool show_diag)")
}
