/*
 * Builds and keeps a unit's game-side state: its type from the units registry, its upgrade and
 * feature levels, its damage, power and ownership flags, and the units held inside it. createUnit
 * gives a unit its discarder, its map cells and its eco effect area. The flag setters then update
 * the view's dimming, icons and animations; setPlayer reads m_is_power_on and m_is_damaged, so
 * those flags must be current when it runs. A holder keeps a shared list of inside units, and each
 * inside unit keeps a weak link back. addInsideUnits and removeInsideUnit change both sides
 * together, and destroy unhooks both directions before it tells the game.
 */
#include "Unit.h"
#include "ViewState.h"
#include "Game.h"
#include "GameConfig.h"
#include "GameSounds.h"
#include "LevelGeometry.h"
#include "UnitNumbers.h"
#include "UnitType.h"
#include "UnitsConfig.h"
#include "ui/utils/uiScavenger.h"
#include "vrxCallStack.h"
#include "vrxLog.h"

#include <cassert>

namespace
{
    const cGameConfig& config() { return cGameConfig::getSingleton(); }

    cUnitsConfig& registry() { return cUnitsConfig::getSingleton(); }
}

cUnit::cUnit(UnitTypeId type) : cUnitView(nullptr), m_type_id(type) {}

cUnit::~cUnit() = default;

cUnitPtr cUnit::createUnit(const vrx::UTFString& id, UnitTypeId type, vrx::Int upgrade_level, vrx::Vector2 pos)
{
    VRX_TRY
    const cUnitTypePtr ut = registry().unitType(type);
    if (!ut)
    {
        // The unit types' file lacks it (a damaged copy in the per-user folder, say): the level
        // does without the unit.
        vrx::logError("No unit type " + std::to_string(type) + " (\"" + registry().unitTypeName(type) + "\") in \"" +
                      cUnitsConfig::TYPES_FILE + "\": the unit \"" + id.asUTF8() + "\" is not made");
        return cUnitPtr();
    }
    // The deleter hides, disables and hands the unit to the scavenger instead of deleting it.
    cUnitPtr unit(new cUnit(type), &cUnit::unitDiscarder);
    unit->m_id = id.asUTF8();
    unit->m_upgrade_level = upgrade_level;
    unit->setOffset(ut->Offset);
    unit->setPosition(pos);
    unit->loadView(unit);
    const cGame* game = cGame::getSingletonPtr();
    // Without a game the unit is placed from cell (0,0).
    const vrx::Vector2 cell = game ? game->posOnMapToCell(pos) : vrx::Vector2::ZERO;
    const vrx::Vector2 top_left = ::getTopLeftCell(cell, ut->Size);
    // Cells are inclusive: a 2 by 3 unit whose top-left cell is (5,7) covers up to (6,9).
    const vrx::Vector2 bottom_right = top_left + ut->Size - vrx::Vector2(1.0f, 1.0f);
    unit->setTopLeftCell(top_left);
    unit->setBottomRightCell(bottom_right);
    // The eco effect area grows by the configured distance on every side; with d 2 the unit above
    // reaches from (3,5) to (8,11).
    const vrx::Float d = config().m_eco_effect_distance;
    unit->setEffectTopLeft(top_left - vrx::Vector2(d, d));
    unit->setEffectBottomRight(bottom_right + vrx::Vector2(d, d));
    return unit;
    VRX_CATCH("cUnitPtr cUnit::createUnit(const UTFString& id, UnitTypeId type, Int upgrade_level, Vector2 pos)")
}

void cUnit::unitDiscarder(cUnit* unit)
{
    unit->hide();
    unit->disable();
    vrx::cScavenger::discard(unit);
}

void cUnit::destroy()
{
    VRX_TRY
    cUnitView::destroy();
    // Each pass takes out the front unit, which clears its holder link, before destroying it, so
    // its own destroy finds no holder to unlink and the loop ends; cells are only unlinked.
    while (!m_inside_units.empty())
    {
        cUnitPtr inside = m_inside_units.front();
        removeInsideUnit(inside);
        if (!inside->isCategoryOf(CATEGORY_CELL))
            inside->destroy();
    }
    // The local shared pointer keeps this unit alive while the holder drops it from its list and
    // the game is told.
    cUnitPtr self = shared_from_this();
    if (cUnitPtr holder = m_holder.lock())
        holder->removeInsideUnit(self);
    if (cGame* game = cGame::getSingletonPtr())
    {
        // A level that has not started yet has no tips to take down.
        game->tooltips().onUnitDestroy(self);
        game->onUnitDestroyed(self);
    }
    VRX_CATCH("void cUnit::destroy()")
}

void cUnit::destroyCell()
{
    // Only the holder link is undone; the view is not destroyed.
    VRX_TRY
    if (cUnitPtr holder = m_holder.lock())
        holder->removeInsideUnit(shared_from_this());
    VRX_CATCH("void cUnit::destroyCell()")
}

// Units are not loaded from XML; a call fails the assertion.
void cUnit::loadXML(vrx::iXml*) { assert(false); }

const cUnitTypePtr& cUnit::unitType() const
{
    // A type missing from the registry fails the assertion; the reference points into the
    // registry.
    const cUnitTypePtr& ut = registry().unitType(m_type_id);
    assert(ut);
    return ut;
}

cUnitUpgradePtr cUnit::currentUpgrade() const
{
    cUnitTypePtr ut = unitType();
    // The upgrade level indexes the type's upgrade list directly, level 0 being the first.
    assert(vrx::UInt(upgradeLevel()) < ut->m_upgrades.size());
    return ut->m_upgrades[upgradeLevel()];
}

const sFeature& cUnit::currentPowerFeature() const
{
    cUnitTypePtr ut = unitType();
    // A negative or too-high feature level fails the assertion, so levels must be set before these
    // are read.
    assert(m_power_up_level > -1 && vrx::UInt(m_power_up_level) < ut->m_power_features.size());
    return ut->m_power_features[m_power_up_level];
}

const sFeature& cUnit::currentEcoFeature() const
{
    cUnitTypePtr ut = unitType();
    assert(m_eco_up_level > -1 && vrx::UInt(m_eco_up_level) < ut->m_eco_features.size());
    return ut->m_eco_features[m_eco_up_level];
}

vrx::Bool cUnit::hasMaxUpgrade() const
{
    // E.g. a type with 3 upgrades has its maximum at level 2.
    return m_upgrade_level == static_cast<vrx::Int>(unitType()->m_upgrades.size()) - 1;
}

vrx::Bool cUnit::isNormalState() const
{
    return !m_is_damaged && m_is_power_on && m_is_player && m_state == US_IDLE;
}

vrx::Bool cUnit::canModifyEcology() const
{
    // A damaged unit still changes ecology while its eco value is below zero; a unit being built
    // never does.
    return unitType()->Ecology && m_state != US_BUILD && (!m_is_damaged || ecoValue() < 0);
}

vrx::Bool cUnit::canModifyPowerBalance() const
{
    return unitType()->Power && !m_is_damaged && m_state != US_BUILD && m_state != US_DESTROY;
}

vrx::Bool cUnit::isCategoryOf(const vrx::String& category) const
{
    return registry().isCategoryOf(unitType()->m_category_id, category);
}

vrx::Bool cUnit::isCategoryOf(UnitCategoryId category) const { return unitType()->m_category_id == category; }

vrx::Bool cUnit::isTypeOf(const vrx::String& type) const { return unitType()->m_name == type; }

void cUnit::setState(eUnitState newState, vrx::Bool reset_anim)
{
    VRX_TRY
    m_state = newState;
    // The state is stored before listeners run, so they read the new state.
    onStateChanged(shared_from_this(), reset_anim);
    VRX_CATCH("void cUnit::setState(eUnitState newState, Bool reset_anim)")
}

void cUnit::setUpgradeLevel(vrx::Int newLevel, eUnitState newState, vrx::Bool is_silently)
{
    VRX_TRY
    m_upgrade_level = newLevel;
    m_state = newState;
    // With is_silently the level and state change without onUnitUpgraded.
    if (!is_silently)
        onUnitUpgraded(shared_from_this());
    VRX_CATCH("void cUnit::setUpgradeLevel(Int newLevel, eUnitState newState, Bool is_silently)")
}

// The second argument is ignored; only the level is stored.
void cUnit::setPowerFeatureLevel(vrx::Int level, vrx::Bool) { m_power_up_level = level; }

void cUnit::setEcoFeatureLevel(vrx::Int level, vrx::Bool) { m_eco_up_level = level; }

void cUnit::setPlayer(vrx::Bool flag)
{
    VRX_TRY
    m_is_player = flag;
    // An unpowered unit keeps its power-off look.
    if (!m_is_power_on)
        return;
    // The unit is dimmed when it is not the player's or when it is damaged.
    setDimmedFlag(!flag || m_is_damaged);
    updateDimmish();
    VRX_CATCH("void cUnit::setPlayer(Bool flag)")
}

void cUnit::setDamaged(vrx::Bool flag)
{
    VRX_TRY
    m_is_damaged = flag;
    // Damage or repair resets the state to idle with its animation restarted, then setPlayer
    // reapplies the dimming for the new flag.
    setState(US_IDLE, true);
    showDamagedIcon(flag);
    setPlayer(m_is_player);
    // A broken building stands still; a repaired one moves again.
    if (cViewState* state = currentState())
        state->playAnimations(!flag);
    VRX_CATCH("void cUnit::setDamaged(Bool flag)")
}

void cUnit::setPowerOn(vrx::Bool flag)
{
    VRX_TRY
    if (flag)
    {
        stopPowerOffEffect();
        if (m_is_player)
        {
            setDimmedFlag(false);
            updateDimmish();
        }
        showNoPowerIcon(false);
    }
    else
    {
        showNoPowerIcon(true);
        // Only a change from on to off starts the effect and, once the game is playing, the sound;
        // a repeated off only shows the icon again.
        if (m_is_power_on)
        {
            startPowerOffEffect();
            const cGame* game = cGame::getSingletonPtr();
            cGameSounds* sounds = cGameSounds::getSingletonPtr();
            if (game && sounds && game->m_game_state >= PLAYING)
                sounds->playSingle(SOUND_UNIT_POWER_OFF, 0.5f, 0.0f);
        }
    }
    // Stored last, because the off branch compares with the old value.
    m_is_power_on = flag;
    VRX_CATCH("void cUnit::setPowerOn(Bool flag)")
}

void cUnit::setPause(vrx::Bool flag)
{
    VRX_TRY
    if (flag)
        disable();
    else
        enable();
    VRX_CATCH("void cUnit::setPause(Bool flag)")
}

void cUnit::addInsideUnits(cUnitPtr unit)
{
    VRX_TRY
    m_inside_units.push_back(unit);
    // The inside unit learns its holder only after it is in the list.
    unit->youAreAddedInside(shared_from_this());
    VRX_CATCH("void cUnit::addInsideUnits(cUnitPtr unit)")
}

void cUnit::removeInsideUnit(cUnitPtr unit)
{
    VRX_TRY
    for (auto it = m_inside_units.begin(); it != m_inside_units.end(); ++it)
    {
        if (*it != unit)
            continue;
        m_inside_units.erase(it);
        unit->youAreRemovedFromInside();
        return;
    }
    VRX_CATCH("void cUnit::removeInsideUnit(cUnitPtr unit)")
}

void cUnit::youAreAddedInside(cUnitPtr holder) { m_holder = holder; }

void cUnit::youAreRemovedFromInside() { m_holder.reset(); }

void cUnit::setOccupant(cUnitPtr unit)
{
    // A cell holds one occupant at a time; an empty pointer is always accepted and clears it.
    assert(!(unit && m_occupant.lock()) && "a cell whose vehicle is still there takes no other");
    m_occupant = unit;
}
