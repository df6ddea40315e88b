/*
 * Runs the rent cycle of one unit, held by a weak pointer. startCycle takes the cycle length from
 * the current upgrade's ProduceTime and resets the elapsed time and the bar. Update adds frame
 * time only while the unit is the player's, in its normal state, unlocked and not showing the
 * no-money status, and shows the running yield only while the unit is hovered and the tool panel
 * is not on it. When the cycle is complete the yield is frozen, the rent status icon is set and a
 * countdown from the configuration runs down to the unit's giveRent. This action's giveRent
 * returns the frozen amount and starts the next cycle. finish, cancel and destroy all remove the
 * icon and the bar.
 */
#include "RentActionItem.h"
#include "Game.h"
#include "UI/ToolPanel.h"
#include "GameConfig.h"
#include "GameGoals.h"
#include "UI/UnitProgress.h"
#include "Units/Unit.h"
#include "Units/UnitUpgrade.h"
#include "Units/UnitType.h"
#include "Units/ViewState.h"
#include "ui/input/uiInputManager.h"
#include "vrxCallStack.h"
#include "vrxLog.h"
#include "vrxTime.h"

#include <OgreDataStream.h>

namespace
{
    const vrx::Int RENT_ICON = 11;

    // What the cycle yields now: with the bonus of a unit that has one.
    vrx::Int rentAmount(const cUnitPtr& unit)
    {
        // A bonus above zero picks rentWithBonus; otherwise rentValue(true) is used.
        return unit->rentBonus() > 0.0f ? unit->rentWithBonus() : unit->rentValue(true);
    }

    // The tool panel is open on the unit: the panel shows its figures, the rent display stays away.
    vrx::Bool panelOpenOn(const cUnitPtr& unit)
    {
        const cGame* game = cGame::getSingletonPtr();
        // With no game or no tool panel this is false, so the yield may still be shown.
        return game && game->m_tool_panel && game->m_tool_panel->currentUnit() == unit;
    }
}

RentActionItem::RentActionItem() : ActionItem(RentActionItemType)
{
}

RentActionItem::RentActionItem(cUnitPtr unit) : ActionItem(RentActionItemType), m_unit(unit)
{
}

RentActionItem::~RentActionItem() = default;

vrx::Bool RentActionItem::startCycle()
{
    VRX_TRY
    m_rent_ready = 0;
    m_auto_countdown = 0.0f;
    const cUnitPtr unit = m_unit.lock();
    // A vanished unit counts as started; Update then finishes the action on its first frame.
    if (!unit)
        return true;
    const cUnitUpgradePtr upgrade = unit->currentUpgrade();
    // The negated comparison also treats a NaN length as no cycle.
    if (!upgrade || !(upgrade->ProduceTime > 0.0f))
    {
        // No cycle: nothing runs, nothing is paid, until the unit reaches a level that has one.
        m_time = 0.0f;
        m_elapsed = 0.0f;
        // Said once, not every frame the rent waits for a cycle.
        if (!m_no_cycle_logged)
            vrx::logError("Unit types: " + (unit->unitType() ? unit->unitType()->m_name : vrx::String("?")) +
                          " pays rent but its upgrade level " + std::to_string(unit->upgradeLevel()) +
                          " has no ProduceTime above 0; it pays none");
        m_no_cycle_logged = true;
        progressOff();
        return false;
    }
    m_time = upgrade->ProduceTime;
    m_elapsed = 0.0f;
    // A renter's next cycle keeps its bar, clear as a new one starts: a busy street whose rents
    // come in together would otherwise make and free a bar for each in one frame.
    if (m_progress)
    {
        m_progress->setAlpha(0.0f);
        m_progress->show();
    }
    else
        progressOn(unit, RENT_ICON);
    // Each new cycle starts with an empty bar and its text on.
    setProgressValue(0.0f);
    if (m_progress)
        m_progress->showText(true);
    return true;
    VRX_CATCH("Bool RentActionItem::startCycle()")
}

void RentActionItem::start()
{
    VRX_TRY
    if (!startCycle())
        return;
    ActionItem::start();
    VRX_CATCH("void RentActionItem::start()")
}

void RentActionItem::Update()
{
    VRX_TRY
    ActionItem::Update();
    const cUnitPtr unit = m_unit.lock();
    if (!unit)
    {
        finish();
        return;
    }
    if (!unit->isPlayer())
    {
        // A unit that changed hands is cancelled, not finished; both go through tearDown.
        cancel();
        return;
    }
    // Only clears the hover flag, once the mouse leaves the view state's rectangle; it is set
    // elsewhere.
    if (cViewState* state = unit->currentState())
        if (vrx::cInputManagerUI* input = vrx::cInputManagerUI::getSingletonPtr())
            if (!state->pointInRect(input->getMousePosition()))
                unit->setHoveredFlag(false);
    // While the unit is stalled the bar is hidden and the elapsed time does not move.
    if (!unit->isNormalState() || unit->isLocked() || unit->getStatusIcon() == STATUS_NO_MONEY)
    {
        showProgress(false);
        return;
    }
    // A collection at a level without a cycle left none running: one starts once the level has one.
    if (!(m_time > 0.0f) && !startCycle())
    {
        showProgress(false);
        return;
    }
    const vrx::iTime* time = vrx::iTime::getSingletonPtr();
    // Without the time singleton dt is zero and nothing advances.
    const vrx::Float dt = time ? time->getFrameTime() : 0.0f;
    if (m_elapsed < m_time)
    {
        // The yield is recomputed every frame, so an upgrade or bonus during the cycle shows at
        // once; a yield of zero halts the cycle and refreshes the rent icon.
        m_rent_ready = rentAmount(unit);
        if (m_rent_ready == 0)
        {
            showProgress(false);
            unit->updateRentIcon();
            return;
        }
        m_elapsed += dt;
        // Example: ProduceTime 10 and elapsed 2.5 give 0.25. Elapsed can pass the length by up to
        // one frame before the branch below takes over.
        setProgressValue(m_elapsed / m_time);
        const cGameConfig& config = cGameConfig::getSingleton();
        // Amounts up to m_max_income_value are shown as plain digits; larger ones go through
        // convertGoalParam.
        const vrx::UTFString amount = m_rent_ready <= config.m_max_income_value
                                          ? vrx::UTFString(std::to_string(m_rent_ready))
                                          : convertGoalParam(m_rent_ready, false);
        updateProgressText(vrx::UTFString("+") + amount);
        showProgress(unit->getHoveredFlag() && !panelOpenOn(unit));
        return;
    }
    // The status check makes this block run once per completed cycle: it freezes the yield, gives
    // the icon this action and starts the countdown.
    if (unit->getStatusIcon() != STATUS_RENT)
    {
        m_rent_ready = rentAmount(unit);
        showProgress(false);
        unit->setRentStatusIcon(shared_from_this());
        m_auto_countdown = cGameConfig::getSingleton().m_auto_rent_time;
    }
    // A configured auto_rent_time of zero or less never starts the countdown, so such rent waits
    // to be collected.
    if (m_auto_countdown > 0.0f)
    {
        m_auto_countdown -= dt;
        if (m_auto_countdown <= 0.0f)
            unit->giveRent();
    }
    VRX_CATCH("void RentActionItem::Update()")
}

vrx::Int RentActionItem::giveRent()
{
    VRX_TRY
    const vrx::Int amount = m_rent_ready;
    startCycle();
    return amount;
    VRX_CATCH("Int RentActionItem::giveRent()")
}

void RentActionItem::tearDown()
{
    if (const cUnitPtr unit = m_unit.lock())
        unit->hideStatusIcon(STATUS_NONE);
    progressOff();
}

void RentActionItem::finish()
{
    VRX_TRY
    tearDown();
    ActionItem::finish();
    VRX_CATCH("void RentActionItem::finish()")
}

void RentActionItem::cancel()
{
    VRX_TRY
    tearDown();
    ActionItem::cancel();
    VRX_CATCH("void RentActionItem::cancel()")
}

void RentActionItem::destroy()
{
    VRX_TRY
    tearDown();
    ActionItem::destroy();
    VRX_CATCH("void RentActionItem::destroy()")
}

void RentActionItem::save(Ogre::DataStream& saver, const tUnitsIDs& unitsIDs)
{
    VRX_TRY
    ActionItem::save(saver, unitsIDs);
    // The write order (unit id, length, elapsed, yield, countdown) is the order read expects.
    writeValue<vrx::Int>(saver, findUnitID(unitsIDs, m_unit.lock()));
    writeValue<vrx::Float>(saver, m_time);
    writeValue<vrx::Float>(saver, m_elapsed);
    writeValue<vrx::Int>(saver, m_rent_ready);
    writeValue<vrx::Float>(saver, m_auto_countdown);
    VRX_CATCH("void RentActionItem::save(DataStream& saver, const tUnitsIDs& unitsIDs)")
}

vrx::Bool RentActionItem::read(cRecordReader& reader, const tUnitsPtrVector& units, vrx::Int depth)
{
    VRX_TRY
    cUnitPtr unit;
    vrx::Float time = 0.0f;
    vrx::Float elapsed = 0.0f;
    vrx::Int ready = 0;
    vrx::Float countdown = 0.0f;
    // A rent action whose unit was gone is written without one and ends on its first update.
    if (!ActionItem::read(reader, units, depth) || !reader.readUnit(unit, units, true, "unit") ||
        !reader.readAtLeast(time, 0.0f, true, "cycle time") || !reader.readAtLeast(elapsed, 0.0f, false, "elapsed") ||
        !reader.read(ready, "rent ready") || !reader.readAtLeast(countdown, 0.0f, false, "auto-collect countdown"))
        return false;
    m_unit = unit;
    m_time = time;
    m_elapsed = elapsed;
    m_rent_ready = ready;
    m_auto_countdown = countdown;
    return true;
    VRX_CATCH("Bool RentActionItem::read(cRecordReader& reader, const tUnitsPtrVector& units, Int depth)")
}

void RentActionItem::restore()
{
    VRX_TRY
    if (const cUnitPtr unit = m_unit.lock())
    {
        // Only the bar is rebuilt; if the saved cycle was complete, the next Update sets the rent
        // icon again and restarts the countdown from the configuration, overwriting the saved one.
        progressOn(unit, RENT_ICON);
        if (m_progress)
            m_progress->showText(true);
    }
    VRX_CATCH("void RentActionItem::restore()")
}
