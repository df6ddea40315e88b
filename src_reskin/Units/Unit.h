// A unit: every object on the level grid (lot and road cells, houses and other buildings, waste,
// vehicles, pedestrians, decoration). It knows its type, state, upgrade and feature levels, cell,
// owner, damage, power and sale state, the units it holds, whether an action holds it, and the
// values the level computes for it; it computes its economy values and problems from its type.
// A unit is its own view (cUnitView) and is owned through cUnitPtr.
#pragma once

#include "GameConstants.h"
#include "GameResources.h"
#include "UnitView.h"
#include "SaveRecord.h"
#include "UnitsPrerequisites.h"

#include <memory>

namespace Ogre
{
    class DataStream;
}

// Whether the player can buy the unit.
enum eSellState
{
    NOT_FOR_SELL = -1,
    FOR_SELL = 0
};

// The bits of what keeps a unit from working; 0 for nothing.
enum eUnitProblem
{
    PROBLEM_ENEMY_UNIT = 0x01,
    PROBLEM_NO_POWER = 0x02,
    PROBLEM_DAMAGED_UNIT = 0x04,
    PROBLEM_NO_CUSTOMERS = 0x08,
    PROBLEM_NO_MONEY = 0x10,
    PROBLEM_NO_RENT = 0x20,
    PROBLEM_LOW_ECO = 0x40
};

class cUnit : public cUnitView, public std::enable_shared_from_this<cUnit>
{
public:
    // A unit of the type at the map position pos, with its footprint and side-effect area around
    // the cell under pos. Its cell and first state are the caller's to set. Empty (and logged) when
    // the registry has no such type.
    static cUnitPtr createUnit(const vrx::UTFString& id, UnitTypeId type, vrx::Int upgrade_level, vrx::Vector2 pos);
    // The deleter of every cUnitPtr: the view is hidden, disabled and deleted after the frame.
    static void unitDiscarder(cUnit* unit);

    ~cUnit() override;
    // Removes the unit from the level: held cells are released, other held units destroyed.
    void destroy() override;
    // The cell leaves the building standing on it, and nothing else.
    void destroyCell();
    // Units are never loaded as views from XML.
    void loadXML(vrx::iXml* xml_doc) override;

    virtual const vrx::String& getId() const { return m_id; }
    virtual void setId(const vrx::String& v) { m_id = v; }
    virtual const vrx::Bool& getChanged() const { return m_changed; }
    virtual void setChanged(const vrx::Bool& v) { m_changed = v; }
    virtual const vrx::Vector2& getCellPos() const { return m_cell_pos; }
    virtual void setCellPos(const vrx::Vector2& v) { m_cell_pos = v; }
    virtual const vrx::Int& getRoadType() const { return m_road_type; }
    virtual void setRoadType(const vrx::Int& v) { m_road_type = v; }
    virtual const vrx::Vector2& getRoadDir() const { return m_road_dir; }
    virtual void setRoadDir(const vrx::Vector2& v) { m_road_dir = v; }
    virtual const vrx::Float& getSortDeep() const { return m_sort_deep; }
    virtual void setSortDeep(const vrx::Float& v) { m_sort_deep = v; }
    virtual const vrx::Bool& getWasteCell() const { return m_is_waste_cell; }
    virtual void setWasteCell(const vrx::Bool& v) { m_is_waste_cell = v; }
    virtual const vrx::Vector2& getMovePos() const { return m_move_pos; }
    virtual void setMovePos(const vrx::Vector2& v) { m_move_pos = v; }
    virtual const vrx::Float& getMoveSpeed() const { return m_move_speed; }
    virtual void setMoveSpeed(const vrx::Float& v) { m_move_speed = v; }
    virtual const vrx::Int& getDynPplValue() const { return m_dyn_ppl_value; }
    virtual void setDynPplValue(const vrx::Int& v) { m_dyn_ppl_value = v; }
    virtual const vrx::Float& getSideEcoEffect() const { return m_side_eco_effect; }
    virtual void setSideEcoEffect(const vrx::Float& v) { m_side_eco_effect = v; }
    virtual const vrx::Float& getSideEcoSellBuyBonus() const { return m_side_eco_sell_buy_bonus; }
    virtual void setSideEcoSellBuyBonus(const vrx::Float& v) { m_side_eco_sell_buy_bonus = v; }
    virtual const vrx::Float& getSidePplEffect() const { return m_side_ppl_effect; }
    virtual void setSidePplEffect(const vrx::Float& v) { m_side_ppl_effect = v; }
    virtual const vrx::Bool& getForceRent() const { return m_force_rent; }
    virtual void setForceRent(const vrx::Bool& v) { m_force_rent = v; }
    virtual const vrx::Bool& getHDWD() const { return m_hdwd; }
    virtual void setHDWD(const vrx::Bool& v) { m_hdwd = v; }

    const cUnitTypePtr& unitType() const;
    cUnitUpgradePtr currentUpgrade() const;
    const sFeature& currentPowerFeature() const;
    const sFeature& currentEcoFeature() const;
    vrx::Bool hasMaxUpgrade() const;
    // Not damaged, powered, the player's and idle.
    vrx::Bool isNormalState() const;
    vrx::Bool canModifyEcology() const;
    vrx::Bool canModifyPowerBalance() const;
    // The name must be one of the category names the registry knows.
    vrx::Bool isCategoryOf(const vrx::String& category) const;
    vrx::Bool isCategoryOf(UnitCategoryId category) const;
    // Case-sensitive.
    vrx::Bool isTypeOf(const vrx::String& type) const;

    vrx::Int getState() const { return m_state; }
    void setState(eUnitState newState, vrx::Bool reset_anim);
    // A silent call only stores: nothing changes on screen until the next setState.
    void setUpgradeLevel(vrx::Int newLevel, eUnitState newState, vrx::Bool is_silently);
    void setPowerFeatureLevel(vrx::Int level, vrx::Bool is_silently);
    void setEcoFeatureLevel(vrx::Int level, vrx::Bool is_silently);
    void setPlayer(vrx::Bool flag);
    // Damaging and repairing both leave the unit idle.
    void setDamaged(vrx::Bool flag);
    void setPowerOn(vrx::Bool flag);
    void setSellState(eSellState sell_state) { m_sell_state = sell_state; }
    // Paused units take no clicks or hovers.
    void setPause(vrx::Bool flag);
    vrx::Int upgradeLevel() const { return m_upgrade_level; }
    vrx::Int powerUpLevel() const { return m_power_up_level; }
    vrx::Int ecoUpLevel() const { return m_eco_up_level; }
    vrx::Bool isPowerOn() const { return m_is_power_on; }
    vrx::Bool isPlayer() const { return m_is_player; }
    vrx::Bool isDamaged() const { return m_is_damaged; }
    eSellState getSellState() const { return m_sell_state; }
    vrx::Bool isLocked() const { return m_lock != 0; }

    // Nesting: a building holds the cells it stands on; a road cell knows the vehicle on it.
    void addInsideUnits(cUnitPtr unit);
    void removeInsideUnit(cUnitPtr unit);
    void youAreAddedInside(cUnitPtr holder);
    void youAreRemovedFromInside();
    // A new occupant needs a cell whose occupant is gone; an empty unit frees the cell.
    void setOccupant(cUnitPtr unit);
    cUnitPtr occupant() const { return m_occupant.lock(); }
    cUnitPtr getHolder() const { return m_holder.lock(); }
    const tUnitsPtrList& getInsideUnits() const { return m_inside_units; }

    // Economy values, computed on demand from the type, the levels and a few level figures.
    vrx::Int powerSupply() const;
    vrx::Int powerConsumption() const;
    vrx::Float powerMult() const;
    vrx::Int ecoValue() const;
    vrx::Float ecoEffect() const;
    vrx::Float ecoBonus() const;
    vrx::Float ecoMult() const;
    vrx::Float rentBonus() const;
    vrx::Float bankBonus() const;
    vrx::Int rentValue(vrx::Bool with_eco_side_effect) const;
    vrx::Int rentWithBonus() const;
    vrx::Int pplValue(vrx::Bool with_side_effect) const;
    vrx::Int sellSlowPrice(vrx::Bool for_sell) const;
    vrx::Int sellFastPrice() const;
    vrx::Int repairMoneyValue() const;
    vrx::Int repairMenValue() const;
    vrx::Float repairTime() const;
    vrx::Int destroyMenValue() const;
    vrx::Int destroyInMoney() const;
    vrx::Int destroyOutMoney() const;
    vrx::Bool isGenerateSideEcoEffect() const;
    vrx::Bool isGenerateSidePplEffect() const;

    // "Hut at 3 4": the type and cell, for log lines.
    vrx::String unitText() const;

    // The player buys the unit at its price; false (logged) when it is not offered or the player
    // cannot pay, and then nothing changes.
    vrx::Bool buy();
    // The unit's sale price is paid and the unit offered again; the seller took it from the player.
    void sellSlow();
    void sellFast();
    // Pays the rent the unit's waiting rent action holds; nothing without one.
    void giveRent();
    // A normal unit that earns nothing shows the no-money icon.
    void updateRentIcon();
    // The buying price by the unit's sell state.
    vrx::Int buyPrice() const;

    // One record of the level save, and its reading: the record is parsed and checked whole before
    // the unit is built. loadUnit returns the holder index (-1 none) and leaves unit empty when the
    // record is refused (logged, -2 returned).
    static void saveUnit(Ogre::DataStream& saver, cUnitPtr unit, const tUnitsIDs& unitsIDs);
    static vrx::Int loadUnit(Ogre::DataStream& loader, cUnitPtr& unit);
    static constexpr vrx::Int UNIT_REFUSED = -2;
    // Reads and checks one record of a save of unit_count units without building anything; holder,
    // when given, takes the record's holder index.
    static vrx::Bool checkUnit(Ogre::DataStream& loader, vrx::Int unit_count, vrx::Int* holder = nullptr);

    // The eUnitProblem bits.
    vrx::Int getProblem() const;
    // The diagnostics text: rent, ecology, power, footprint and depth.
    vrx::UTFString diagInfoText() const;
    void updateDiagInfo(vrx::Bool show_diag);

    // The action kind that holds the unit; 0 when free.
    vrx::Int m_lock = 0;
    // Carried by the unit and kept in its save record.
    cGameResources m_resources;

private:
    explicit cUnit(UnitTypeId type);
    // Workers of the upgrade levels 0 to the current one, times factor.
    vrx::Int menValue(vrx::Float factor) const;

    UnitTypeId m_type_id;
    vrx::String m_id;
    vrx::Int m_state = -1;
    vrx::Int m_upgrade_level = 0;
    vrx::Int m_power_up_level = -1;
    vrx::Int m_eco_up_level = -1;
    vrx::Vector2 m_cell_pos = vrx::Vector2::ZERO;
    vrx::Int m_road_type = -1;
    vrx::Vector2 m_road_dir = vrx::Vector2::ZERO;
    vrx::Float m_sort_deep = 0.0f;
    vrx::Bool m_is_player = false;
    vrx::Bool m_is_damaged = false;
    vrx::Bool m_is_power_on = true;
    vrx::Bool m_hdwd = false;
    eSellState m_sell_state = NOT_FOR_SELL;
    tUnitsPtrList m_inside_units;
    cUnitWeakPtr m_holder;
    cUnitWeakPtr m_occupant;
    vrx::Vector2 m_move_pos = vrx::Vector2::ZERO;
    vrx::Float m_move_speed = 0.0f;
    vrx::Bool m_is_waste_cell = false;
    vrx::Float m_side_eco_effect = 0.0f;
    vrx::Float m_side_eco_sell_buy_bonus = 0.0f;
    vrx::Float m_side_ppl_effect = 0.0f;
    vrx::Bool m_force_rent = false;
    vrx::Int m_dyn_ppl_value = 0;
    vrx::Bool m_changed = false;
};
