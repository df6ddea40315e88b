/*
 * Runs a paid repair of one unit on top of RepairEffect's scaffolding. start checks the unit, its
 * type's Damage flag, its lock and whether the resources cover the money and the workers; it pays
 * only after the ring has been laid out, then locks the unit with this action's type and shows the
 * bar and the cancel button. Update clamps the elapsed time to the repair time, moves the bar and
 * drives the effect, finishing when the effect reports done. makeVisualRepair is the effect's
 * half-way callback. finish gives back the workers, clears the damage and reports to goals and
 * awards; cancel gives back the whole price.
 */
#include "RepairActionItem.h"
#include "ActionEffects.h"
#include "Game.h"
#include "GameSounds.h"
#include "SaveRecord.h"
#include "Units/Unit.h"
#include "Units/UnitType.h"
#include "vrxCallStack.h"
#include "vrxLog.h"

#include <OgreDataStream.h>

#include <algorithm>

RepairActionItem::RepairActionItem() : RepairEffect(RepairActionItemType, cUnitPtr())
{
}

RepairActionItem::RepairActionItem(cUnitPtr unit) : RepairEffect(RepairActionItemType, unit)
{
}

RepairActionItem::~RepairActionItem() = default;

void RepairActionItem::start()
{
    VRX_TRY
    cGame* game = cGame::getSingletonPtr();
    if (!game || !m_unit)
    {
        vrx::logError("A repair without a unit is not started");
        return;
    }
    const vrx::String refused = "Unit \"" + m_unit->getId() + "\" is not repaired: ";
    // Only checked (no unit built yet), the unit's type is looked at when the units are there.
    if (m_unit && !m_unit->unitType()->Damage)
    {
        vrx::logError(refused + "its type takes no damage");
        return;
    }
    if (m_unit->isLocked())
    {
        vrx::logError(refused + "it is busy with another action");
        return;
    }
    // Read once and used both in the price and in m_men, so the same worker count comes back in
    // finish.
    const vrx::Int men = m_unit->repairMenValue();
    m_price = cGameResources();
    m_price.addItem(RESOURCE_MONEY, m_unit->repairMoneyValue());
    m_price.addItem(RESOURCE_MEN, men);
    if (!game->m_resources.isEnough(m_price))
    {
        vrx::logError(refused + "the player cannot pay for it");
        return;
    }
    // A time that is not positive lets the scaffolding go up and down at one tile a frame.
    m_time = std::max(0.0f, m_unit->repairTime());
    m_elapsed = 0.0f;
    // The price was only checked so far: a unit with no cells around it is refused here before
    // anything is paid.
    if (!startRepairEffect())
        return;
    game->m_resources -= m_price;
    game->startChangeResourcesEffect(m_unit->getPosition(), m_price, false);
    m_men = cGameResources();
    m_men.addItem(RESOURCE_MEN, men);
    progressOn(m_unit, 8);
    setProgressValue(0.0f);
    showCancelBtn();
    // The repair's indicator takes the place of the broken sign, which would stand under it.
    m_unit->showDamagedIcon(false);
    // The lock value is this action's type, the same value releaseLock is given in cancel and
    // destroy.
    m_unit->m_lock = m_type;
    if (cGameSounds* sounds = cGameSounds::getSingletonPtr())
        sounds->playImmediately("repair_unit");
    RepairEffect::start();
    VRX_CATCH("void RepairActionItem::start()")
}

void RepairActionItem::Update()
{
    VRX_TRY
    ActionItem::Update();
    // Example: time 4, elapsed 3.9 and a frame of 0.3 give 4 and a full bar; a time of zero shows
    // a full bar at once.
    m_elapsed = std::min(m_elapsed + frameTime(), m_time);
    setProgressValue(m_time > 0.0f ? m_elapsed / m_time : 1.0f);
    if (processRepairEffect(frameTime()))
        finish();
    VRX_CATCH("void RepairActionItem::Update()")
}

void RepairActionItem::makeVisualRepair()
{
    VRX_TRY
    m_unit->setState(US_IDLE, true);
    m_unit->setDimmedFlag(false);
    m_unit->updateDimmish();
    VRX_CATCH("void RepairActionItem::makeVisualRepair()")
}

void RepairActionItem::finish()
{
    VRX_TRY
    progressOff();
    hideCancelBtn();
    cGame* game = cGame::getSingletonPtr();
    // Only the workers come back; the money of the price stays spent.
    m_unit->m_lock = 0;
    game->m_resources += m_men;
    m_unit->setDamaged(false);
    // The fly effect shows the unit's pplValue and its net power, supply minus consumption.
    game->startFlyParamsEffect(m_unit->getPosition(), 0, m_unit->pplValue(true),
                               m_unit->powerSupply() - m_unit->powerConsumption());
    feedGoal(GOAL_REPAIR, m_unit, 1);
    countAward(AWARD_REPAIRS, 1);
    // The base finish discards the tiles and resets m_unit, so it must come after every use of the
    // unit above.
    RepairEffect::finish();
    VRX_CATCH("void RepairActionItem::finish()")
}

void RepairActionItem::cancel()
{
    VRX_TRY
    releaseLock(m_unit, m_type);
    // Past half time makeVisualRepair has undimmed the unit, so it is dimmed again here.
    if (!m_unit->getDimmedFlag())
    {
        m_unit->setDimmedFlag(true);
        m_unit->updateDimmish();
    }
    // m_price holds the workers as well as the money, so m_men is not added again.
    cGame::getSingleton().m_resources += m_price;
    // Still broken: the sign comes back.
    if (m_unit->isDamaged())
        m_unit->showDamagedIcon(true);
    RepairEffect::cancel();
    VRX_CATCH("void RepairActionItem::cancel()")
}

void RepairActionItem::destroy()
{
    VRX_TRY
    releaseLock(m_unit, m_type);
    RepairEffect::destroy();
    VRX_CATCH("void RepairActionItem::destroy()")
}

void RepairActionItem::save(Ogre::DataStream& saver, const tUnitsIDs& unitsIDs)
{
    VRX_TRY
    ActionItem::save(saver, unitsIDs);
    // Written in the order read takes it back: timed unit, tile position, workers, price.
    saveTimedUnit(saver, unitsIDs, m_unit, m_time, m_elapsed);
    saveTiles(saver);
    m_men.save(saver);
    m_price.save(saver);
    VRX_CATCH("void RepairActionItem::save(DataStream& saver, const tUnitsIDs& unitsIDs)")
}

vrx::Bool RepairActionItem::read(cRecordReader& reader, const tUnitsPtrVector& units, vrx::Int depth)
{
    VRX_TRY
    if (!ActionItem::read(reader, units, depth) || !readTimedUnit(reader, units, m_unit, m_time, m_elapsed))
        return false;
    // Only checked (no unit built yet), the unit's type is looked at when the units are there.
    if (m_unit && !m_unit->unitType()->Damage)
        return reader.fail("unit", "the unit's type takes no damage");
    // Tiles are read after the unit because readTiles lays out the unit's ring.
    return readTiles(reader) && readResources(reader, m_men, "workers") && readResources(reader, m_price, "price");
    VRX_CATCH("Bool RepairActionItem::read(cRecordReader& reader, const tUnitsPtrVector& units, Int depth)")
}

void RepairActionItem::restore()
{
    VRX_TRY
    restoreTiles();
    // The lock, the bar and the hidden broken sign are set up again here, as start did.
    progressOn(m_unit, 8);
    showCancelBtn();
    m_unit->showDamagedIcon(false);
    m_unit->m_lock = m_type;
    VRX_CATCH("void RepairActionItem::restore()")
}
