/*
 * Runs a timed sale that holds the unit by setting its lock to the sale's own type, with a
 * progress icon and a cancel button. Update adds the frame time to m_elapsed and calls finish once
 * the sale's time is reached. finish takes the unit from the player, unlocks it and runs its fast
 * or slow sale. cancel and destroy unlock it only while this sale still holds it. save and read
 * keep the unit ID, time, elapsed and fast flag in that order, and restore puts the lock and
 * display back after a read.
 */
#include "SellUnitAction.h"
#include "GameConfig.h"
#include "Units/Unit.h"
#include "Units/UnitType.h"
#include "vrxCallStack.h"
#include "vrxLog.h"
#include "vrxTime.h"

#include <OgreDataStream.h>

#include <cassert>

namespace
{
    const vrx::Int SELL_ICON = 9;
}

SellUnitAction::SellUnitAction() : ActionItem(SellUnitActionType)
{
}

SellUnitAction::SellUnitAction(cUnitPtr unit, vrx::Bool is_fast)
    : ActionItem(SellUnitActionType), m_unit(unit), m_is_fast(is_fast)
{
}

SellUnitAction::~SellUnitAction() = default;

void SellUnitAction::start()
{
    VRX_TRY
    const cGameConfig& config = cGameConfig::getSingleton();
    // The time is chosen before the checks. A refused sale keeps it but never runs.
    m_time = m_is_fast ? config.m_sell_fast_time : config.m_sell_slow_time;
    // The tool panel offers a sale only for a free unit of a tradeable type; anything else takes
    // nothing and starts nothing.
    if (!m_unit || m_unit->isLocked() || !m_unit->unitType() || !m_unit->unitType()->Trade)
    {
        vrx::logError("A sale was refused: " +
                      (m_unit ? m_unit->unitText() + (m_unit->isLocked() ? " is held by another action"
                                                                         : " is of a type that is not traded")
                              : vrx::String("no unit")));
        // Dropping the unit leaves heldUnits empty. The base start is never reached.
        m_unit.reset();
        return;
    }
    m_unit->m_lock = SellUnitActionType;
    progressOn(m_unit, SELL_ICON);
    setProgressValue(0.0f);
    showCancelBtn();
    ActionItem::start();
    VRX_CATCH("void SellUnitAction::start()")
}

void SellUnitAction::Update()
{
    VRX_TRY
    ActionItem::Update();
    const vrx::iTime* time = vrx::iTime::getSingletonPtr();
    // Without a time service, elapsed stays where it is.
    m_elapsed += time ? time->getFrameTime() : 0.0f;
    // A time of 0 finishes on the first update, so the division below never sees 0. Example: time
    // 4 and elapsed 1 give progress 0.25.
    if (m_elapsed >= m_time)
        finish();
    else
        setProgressValue(m_elapsed / m_time);
    VRX_CATCH("void SellUnitAction::Update()")
}

void SellUnitAction::finish()
{
    VRX_TRY
    progressOff();
    hideCancelBtn();
    // The unit leaves the player and its lock is cleared before its own sale runs. The pointer is
    // dropped only after that.
    m_unit->setPlayer(false);
    assert(m_unit->isLocked() && "m_unit->isLocked()");
    m_unit->m_lock = 0;
    if (m_is_fast)
        m_unit->sellFast();
    else
        m_unit->sellSlow();
    m_unit.reset();
    ActionItem::finish();
    VRX_CATCH("void SellUnitAction::finish()")
}

void SellUnitAction::release()
{
    // A lock set by another action has a different value and is left alone.
    if (m_unit && m_unit->m_lock == SellUnitActionType)
        m_unit->m_lock = 0;
}

void SellUnitAction::cancel()
{
    VRX_TRY
    release();
    // Only a cancel hands the unit back to the player; destroy just lets it go.
    if (m_unit)
        m_unit->setPlayer(true);
    m_unit.reset();
    ActionItem::cancel();
    VRX_CATCH("void SellUnitAction::cancel()")
}

void SellUnitAction::destroy()
{
    VRX_TRY
    release();
    m_unit.reset();
    ActionItem::destroy();
    VRX_CATCH("void SellUnitAction::destroy()")
}

void SellUnitAction::save(Ogre::DataStream& saver, const tUnitsIDs& unitsIDs)
{
    VRX_TRY
    ActionItem::save(saver, unitsIDs);
    // The order of the values must match what read expects.
    writeValue<vrx::Int>(saver, findUnitID(unitsIDs, m_unit));
    writeValue<vrx::Float>(saver, m_time);
    writeValue<vrx::Float>(saver, m_elapsed);
    writeValue<vrx::Bool>(saver, m_is_fast);
    VRX_CATCH("void SellUnitAction::save(DataStream& saver, const tUnitsIDs& unitsIDs)")
}

vrx::Bool SellUnitAction::read(cRecordReader& reader, const tUnitsPtrVector& units, vrx::Int depth)
{
    VRX_TRY
    cUnitPtr unit;
    vrx::Float time = 0.0f;
    vrx::Float elapsed = 0.0f;
    vrx::Bool is_fast = false;
    // Times below 0 are refused. On any failure the members keep their old values.
    if (!ActionItem::read(reader, units, depth) || !reader.readHeldUnit(unit, units, "unit") ||
        !reader.readAtLeast(time, 0.0f, false, "sell time") || !reader.readAtLeast(elapsed, 0.0f, false, "elapsed") ||
        !reader.read(is_fast, "fast flag"))
        return false;
    m_unit = unit;
    m_time = time;
    m_elapsed = elapsed;
    m_is_fast = is_fast;
    return true;
    VRX_CATCH("Bool SellUnitAction::read(cRecordReader& reader, const tUnitsPtrVector& units, Int depth)")
}

void SellUnitAction::restore()
{
    VRX_TRY
    m_unit->m_lock = SellUnitActionType;
    progressOn(m_unit, SELL_ICON);
    showCancelBtn();
    VRX_CATCH("void SellUnitAction::restore()")
}

void SellUnitAction::heldUnits(std::set<cUnitPtr>& units) const
{
    if (m_unit)
        units.insert(m_unit);
}
