/*
 * Implements a feature step on top of RepairEffect, which provides the scaffolding tiles and their
 * processing. start checks, in order, the unit, the next step, the lock and the price, and only
 * after all pass (and the tiles start) shows the bar, sets US_UPGRADE, locks the unit with the
 * action's type and takes the money and workers. Update advances the elapsed time; green units
 * finish on the timer alone, other units when processRepairEffect says so. finish raises the
 * feature level, returns the workers and feeds goals and awards; cancel returns both prices;
 * destroy only releases the lock.
 */
#include "GiveFeatureAction.h"
#include "ActionEffects.h"
#include "Game.h"
#include "GameConstants.h"
#include "SaveRecord.h"
#include "Units/Unit.h"
#include "Units/UnitType.h"
#include "vrxCallStack.h"
#include "vrxLog.h"

#include <OgreDataStream.h>

#include <algorithm>

namespace
{
    // Green units get their features without scaffolding.
    vrx::Bool worksWithoutTiles(const cUnitPtr& unit)
    {
        return unit->isTypeOf("Garden") || unit->isTypeOf("Garden_G") || unit->isTypeOf("Park") ||
               unit->isTypeOf("OldPark") || unit->isTypeOf("ForestReserve");
    }
}

GiveFeatureAction::GiveFeatureAction() : RepairEffect(GiveFeatureActionType, cUnitPtr())
{
}

GiveFeatureAction::GiveFeatureAction(cUnitPtr unit, vrx::Bool is_power_feature)
    : RepairEffect(GiveFeatureActionType, unit), m_is_power_feature(is_power_feature)
{
}

GiveFeatureAction::~GiveFeatureAction() = default;

vrx::Int GiveFeatureAction::featureLevel() const
{
    return m_is_power_feature ? m_unit->powerUpLevel() : m_unit->ecoUpLevel();
}

vrx::Int GiveFeatureAction::featureCount() const
{
    const cUnitTypePtr type = m_unit->unitType();
    return static_cast<vrx::Int>(m_is_power_feature ? type->m_power_features.size() : type->m_eco_features.size());
}

void GiveFeatureAction::setFeatureLevel(vrx::Int level)
{
    if (m_is_power_feature)
        m_unit->setPowerFeatureLevel(level, false);
    else
        m_unit->setEcoFeatureLevel(level, false);
}

vrx::Int GiveFeatureAction::icon() const
{
    // Worked values: an eco unit at level -1 shows icon -1 + 1 + 2 = 2; a power unit at level 1
    // shows 1 + 1 + 5 = 7.
    return featureLevel() + 1 + (m_is_power_feature ? 5 : 2);
}

void GiveFeatureAction::start()
{
    VRX_TRY
    cGame* game = cGame::getSingletonPtr();
    if (!game || !m_unit)
    {
        vrx::logError("A feature without a unit is not started");
        return;
    }
    const vrx::String refused = "Unit \"" + m_unit->getId() + "\" gets no " +
                                (m_is_power_feature ? "power" : "eco") + " feature: ";
    // Steps are indexed from 0, so next must be below featureCount: a type with three eco features
    // at level 2 gives next 3 and is refused.
    const vrx::Int next = featureLevel() + 1;
    if (next >= featureCount())
    {
        vrx::logError(refused + "its type has no feature " + std::to_string(next));
        return;
    }
    if (m_unit->isLocked())
    {
        vrx::logError(refused + "it is busy with another action");
        return;
    }
    const cUnitTypePtr type = m_unit->unitType();
    // Both prices are rebuilt from zero so a second start never adds to an old price.
    m_money = cGameResources();
    m_money.addItem(RESOURCE_MONEY,
                    m_is_power_feature ? type->powerUpPriceInMoney(next) : type->ecoUpPriceInMoney(next));
    m_men = cGameResources();
    m_men.addItem(RESOURCE_MEN, type->getPriceInMen(next));
    // The price is checked before anything shows, so a refused feature leaves nothing behind.
    if (!game->m_resources.isEnough(m_money) || !game->m_resources.isEnough(m_men))
    {
        vrx::logError(refused + "the player cannot pay for it");
        return;
    }
    m_elapsed = 0.0f;
    // A negative repair time becomes 0, which makes a green unit finish on its first Update with a
    // full bar.
    m_time = std::max(0.0f, m_unit->repairTime());
    m_no_tiles = worksWithoutTiles(m_unit);
    // A failed tile start returns before anything is locked, shown or paid.
    if (!m_no_tiles && !startRepairEffect())
        return;

    progressOn(m_unit, icon());
    // Baselines of net power or ecology value, subtracted in finish to show the gain.
    if (m_is_power_feature)
        m_power_before = m_unit->powerSupply() - m_unit->powerConsumption();
    else
        m_eco_before = m_unit->ecoValue();
    m_prev_state = m_unit->getState();
    m_unit->setState(US_UPGRADE, true);
    // The lock holds the action's type, which is what releaseLock later compares against.
    m_unit->m_lock = m_type;
    game->m_resources -= m_money;
    game->m_resources -= m_men;
    game->startChangeResourcesEffect(m_unit->getPosition(), m_money, false);
    setProgressValue(0.0f);
    showCancelBtn();
    RepairEffect::start();
    VRX_CATCH("void GiveFeatureAction::start()")
}

void GiveFeatureAction::Update()
{
    VRX_TRY
    ActionItem::Update();
    // Clamping keeps the bar at most 1; a zero time shows a full bar instead of dividing by zero.
    m_elapsed = std::min(m_elapsed + frameTime(), m_time);
    setProgressValue(m_time > 0.0f ? m_elapsed / m_time : 1.0f);
    // With tiles the timer only drives the bar; the repair effect decides when the step ends.
    if (m_no_tiles ? m_elapsed >= m_time : processRepairEffect(frameTime()))
        finish();
    VRX_CATCH("void GiveFeatureAction::Update()")
}

void GiveFeatureAction::makeVisualRepair()
{
    VRX_TRY
    // The look of the next level, while the level itself is only raised at the end.
    const vrx::Int level = featureLevel();
    setFeatureLevel(level + 1);
    m_unit->setState(US_IDLE, true);
    // Putting the old level back means finish, which reads featureLevel() + 1, raises the level
    // exactly once.
    setFeatureLevel(level);
    VRX_CATCH("void GiveFeatureAction::makeVisualRepair()")
}

void GiveFeatureAction::finish()
{
    VRX_TRY
    progressOff();
    hideCancelBtn();
    cGame* game = cGame::getSingletonPtr();
    // Only the workers come back at the end; the money stays spent.
    game->m_resources += m_men;
    // The new level: an eco step from 1 to 2 is the one that can count the green cafe or hotel
    // award.
    const vrx::Int level = featureLevel() + 1;
    setFeatureLevel(level);
    if (m_is_power_feature)
    {
        countAward(AWARD_POWER_FEATURES, 1);
        startFireworks(m_unit);
        playSound("power_upgrade");
    }
    else
    {
        countAward(AWARD_ECO_FEATURES, 1);
        if (m_unit->isTypeOf("CafeGood") && level == 2)
            countAward(AWARD_GREEN_CAFE, 1);
        if (m_unit->isTypeOf("Hotel") && level == 2)
            countAward(AWARD_GREEN_HOTEL, 1);
        startFireworks(m_unit);
        playSound("unit_upgraded");
    }
    // The unit leaves its upgrade state and its lock before the progress bars and goals are
    // updated.
    m_unit->setState(US_IDLE, true);
    m_unit->m_lock = 0;
    m_unit->updatePowerProgress(m_unit);
    m_unit->updateEcoProgress(m_unit);
    const vrx::Vector2 pos = m_unit->getPosition();
    if (m_is_power_feature)
    {
        feedGoal(GOAL_POWER_FEATURE, m_unit, 1);
        feedGoal(GOAL_POWER_LEVEL_COUNT, m_unit, 0);
        // Net power after the step minus the baseline taken in start.
        game->startFlyParamsEffect(pos, 0, 0, m_unit->powerSupply() - m_unit->powerConsumption() - m_power_before);
    }
    else
    {
        feedGoal(GOAL_ECO_FEATURE, m_unit, 1);
        feedGoal(GOAL_ECO_LEVEL_COUNT, m_unit, 0);
        game->startFlyParamsEffect(pos, m_unit->ecoValue() - m_eco_before, 0, 0);
    }
    feedGoal(GOAL_UPGRADE, m_unit, 1);
    RepairEffect::finish();
    VRX_CATCH("void GiveFeatureAction::finish()")
}

void GiveFeatureAction::cancel()
{
    VRX_TRY
    releaseLock(m_unit, m_type);
    cGame* game = cGame::getSingletonPtr();
    game->m_resources += m_men;
    game->m_resources += m_money;
    // The state saved in start is restored, so a cancel puts back whatever the unit showed before.
    m_unit->setState(static_cast<eUnitState>(m_prev_state), true);
    RepairEffect::cancel();
    VRX_CATCH("void GiveFeatureAction::cancel()")
}

void GiveFeatureAction::destroy()
{
    VRX_TRY
    releaseLock(m_unit, m_type);
    RepairEffect::destroy();
    VRX_CATCH("void GiveFeatureAction::destroy()")
}

void GiveFeatureAction::save(Ogre::DataStream& saver, const tUnitsIDs& unitsIDs)
{
    VRX_TRY
    ActionItem::save(saver, unitsIDs);
    // The field order written here is the order read expects; a change to one needs the same
    // change to the other.
    saveTimedUnit(saver, unitsIDs, m_unit, m_time, m_elapsed);
    writeValue<vrx::Bool>(saver, m_no_tiles);
    if (!m_no_tiles)
        saveTiles(saver);
    m_men.save(saver);
    m_money.save(saver);
    writeValue<vrx::Int>(saver, m_prev_state);
    writeValue<vrx::Bool>(saver, m_is_power_feature);
    writeValue<vrx::Int>(saver, m_eco_before);
    writeValue<vrx::Int>(saver, m_power_before);
    VRX_CATCH("void GiveFeatureAction::save(DataStream& saver, const tUnitsIDs& unitsIDs)")
}

vrx::Bool GiveFeatureAction::read(cRecordReader& reader, const tUnitsPtrVector& units, vrx::Int depth)
{
    VRX_TRY
    if (!ActionItem::read(reader, units, depth) || !readTimedUnit(reader, units, m_unit, m_time, m_elapsed) ||
        !reader.read(m_no_tiles, "no tiles flag"))
        return false;
    // Tiles are in the record only when the step uses them.
    if (!m_no_tiles && !readTiles(reader))
        return false;
    if (!readResources(reader, m_men, "workers") || !readResources(reader, m_money, "money") ||
        !reader.readInRange(m_prev_state, 0, US_COUNT - 1, "previous state") ||
        !reader.read(m_is_power_feature, "power feature flag") || !reader.read(m_eco_before, "eco before") ||
        !reader.read(m_power_before, "power before"))
        return false;
    // While a save is only checked its units are not built: what the unit allows is checked when
    // the actions are read onto the built units.
    if (m_unit && featureLevel() + 1 >= featureCount())
        return reader.fail("unit", "the unit has no next feature of the kind");
    return true;
    VRX_CATCH("Bool GiveFeatureAction::read(cRecordReader& reader, const tUnitsPtrVector& units, Int depth)")
}

void GiveFeatureAction::restore()
{
    VRX_TRY
    if (!m_no_tiles)
        restoreTiles();
    progressOn(m_unit, icon());
    m_unit->setState(US_UPGRADE, true);
    m_unit->m_lock = m_type;
    showCancelBtn();
    VRX_CATCH("void GiveFeatureAction::restore()")
}
