// A unit type: everything the game knows about one kind of unit before any unit of it exists, read
// from one item of "Units/Units.xml": flags and footprint, upgrade levels and the power and eco
// feature ladders. At load it sums, for every feature level, the values units ask for all the time
// (the level tables): entry 0 is the first upgrade level's value, entry k + 1 adds feature k's.
#pragma once

#include "UnitUpgrade.h"
#include "UnitsPrerequisites.h"

#include <vector>

class cUnitType
{
public:
    // Feature ladders longer than this are cut when they load: workers prices exist for three steps.
    static constexpr vrx::Int MAX_FEATURES = 3;
    // A footprint side and the rings of repair tiles around a unit are bounded when they load:
    // every loop over the lattice around a unit stays short.
    static constexpr vrx::Int MAX_SIZE = 16;
    static constexpr vrx::Int MAX_ROWS = 16;

    // Reads the item and ends with precalculateParams. The item's name and numbers are the
    // registry's business and are set before.
    void loadXML(vrx::iXml* item_xml);
    void precalculateParams();

    // Workers needed for feature level 0, 1 or 2.
    vrx::Int getPriceInMen(vrx::Int feature_lvl) const;
    // "Money" of all upgrade levels together: the basis of the feature prices.
    vrx::Int getBuildMoney() const;
    vrx::Int getInitialRent() const;
    // eco_value -1 takes the level's current ecology.
    vrx::Int getRent(const vrx::Int& money, const vrx::Int& eco_up_lvl, const vrx::Int& dyn_ppl_value,
                     vrx::Int eco_value = -1) const;
    vrx::Int ecoUpPriceInMoney(vrx::Int feature_lvl) const;
    vrx::Int powerUpPriceInMoney(vrx::Int feature_lvl) const;

    // The level tables at a feature level (-1 for none). A level past the ladder reads its last step.
    vrx::Float rentBonus(vrx::Int eco_up_level) const;
    vrx::Float pplBonus(vrx::Int eco_up_level) const;
    vrx::Float ecoBonus(vrx::Int eco_up_level) const;
    vrx::Float bankBonus(vrx::Int eco_up_level) const;
    vrx::Float ecoSideEffectValue(vrx::Int eco_up_level) const;
    vrx::Float ecoSellBuyBonus(vrx::Int eco_up_level) const;
    vrx::Float pplSideEffectValue(vrx::Int eco_up_level) const;
    vrx::Float ecoMultValue(vrx::Int eco_up_level) const;
    vrx::Int pplMaxValue(vrx::Int eco_up_level) const;
    vrx::Float powerMultValue(vrx::Int pow_up_level) const;
    vrx::Int ecoParamValue(vrx::Int eco_up_level) const;
    vrx::Float ecoEffectValue(vrx::Int eco_up_level) const;
    vrx::Int powerSupplyValue(vrx::Int pow_up_level) const;
    vrx::Int powerConsumptionValue(vrx::Int pow_up_level) const;

    // Levels brought into the type's ladders: an upgrade level into 0 .. levels - 1, a feature level
    // into -1 .. features - 1. Loaders of levels from data or saves pass them through these.
    vrx::Int upgradeLevelInRange(vrx::Int level) const;
    vrx::Int featureLevelInRange(vrx::Int level, vrx::Bool power) const;

    vrx::String m_name;
    UnitTypeId m_type_id = -1;
    UnitCategoryId m_category_id = -1;
    vrx::Bool Rent = false;
    // The type takes power features.
    vrx::Bool Power = false;
    vrx::Int Blackout = 0;
    // The type takes eco features.
    vrx::Bool Ecology = false;
    vrx::Bool Trade = false;
    vrx::Bool Plan = false;
    vrx::Bool Population = false;
    // Footprint in cells.
    vrx::Vector2 Size = vrx::Vector2::ZERO;
    // Cells a unit of the type can hide behind it, along x and along y.
    vrx::Int HeightX = 0;
    vrx::Int HeightY = 0;
    vrx::Vector2 Offset = vrx::Vector2::ZERO;
    vrx::Int rows = 0;
    vrx::Int Damage = 0;
    vrx::Int DiscountW = 0;
    // At least one level once loaded.
    std::vector<cUnitUpgradePtr> m_upgrades;
    std::vector<sFeature> m_power_features;
    std::vector<sFeature> m_eco_features;

    std::vector<vrx::Int> m_eco_params;
    std::vector<vrx::Int> m_power_consumptions;
    std::vector<vrx::Int> m_power_supplies;
    std::vector<vrx::Int> m_mats_values;
    std::vector<vrx::Int> m_ppl_maxes;
    std::vector<vrx::Float> m_rent_bonuses;
    std::vector<vrx::Float> m_ppl_bonuses;
    std::vector<vrx::Float> m_eco_bonuses;
    std::vector<vrx::Float> m_bank_bonuses;
    std::vector<vrx::Float> m_eco_side_effects;
    std::vector<vrx::Float> m_ppl_side_effects;
    std::vector<vrx::Float> m_eco_sell_buy_bonuses;
    std::vector<vrx::Float> m_eco_effects;
    std::vector<vrx::Float> m_mats_bonuses;
    std::vector<vrx::Float> m_eco_mults;
    std::vector<vrx::Float> m_power_mults;
};
