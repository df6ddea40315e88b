/*
 * start refuses a missing or locked unit; otherwise it remembers the unit's state, locks the unit
 * with DestroyActionItemType, charges the workers (plus the demolition cost for waste) and starts
 * the display and effects. startDestroyEffect splits m_time into a feature fade and a destruction
 * phase, which Update plays out from m_elapsed. finish returns the workers, pays out for a unit
 * that is not waste, reports the removed values, feeds goals, awards and the tutorial, then
 * destroys the unit. cancel instead returns the whole price and sets the previous state back.
 */
#include "DestroyActionItem.h"
#include "ActionEffects.h"
#include "Game.h"
#include "GameConfig.h"
#include "GameConstants.h"
#include "SaveRecord.h"
#include "Tutorial/TutorialManager.h"
#include "Units/Unit.h"
#include "Units/UnitType.h"
#include "Units/UnitUpgrade.h"
#include "Units/ViewState.h"
#include "vrxCallStack.h"
#include "vrxLog.h"

#include <OgreDataStream.h>

#include <algorithm>

namespace
{
    // While these tutorial tips are on screen a demolition cannot be called off.
    vrx::Bool tutorialForbidsCancel()
    {
        const cTutorialManager* tutorial = cTutorialManager::getSingletonPtr();
        // Either of these two tip numbers blocks the cancel button in both start and restore.
        return tutorial && (tutorial->currentTip() == 12 || tutorial->currentTip() == 30);
    }

    const vrx::String kTutorUnit = "SmallHouse_tutor";
}

DestroyActionItem::DestroyActionItem() : ActionItem(DestroyActionItemType)
{
}

DestroyActionItem::DestroyActionItem(cUnitPtr unit) : ActionItem(DestroyActionItemType), m_unit(unit)
{
}

DestroyActionItem::~DestroyActionItem() = default;

void DestroyActionItem::start()
{
    VRX_TRY
    cGame* game = cGame::getSingletonPtr();
    if (!game || !m_unit)
    {
        vrx::logError("A demolition without a unit is not started");
        return;
    }
    if (m_unit->isLocked())
    {
        vrx::logError("Unit \"" + m_unit->getId() + "\" is busy with another action: its demolition is not started");
        return;
    }
    // The state before demolition is kept for cancel and destroy to set back, and it is saved with
    // the record.
    m_prev_state = m_unit->getState();
    m_unit->setState(US_DESTROY, true);
    m_unit->m_lock = m_type;

    // Example: 3 workers and a waste heap whose destroyInMoney is 50 make m_price 50 money plus 3
    // men and m_men 3 men; finish returns the 3 men, cancel returns all of m_price.
    const vrx::Int men = m_unit->destroyMenValue();
    m_men = cGameResources();
    m_men.addItem(RESOURCE_MEN, men);
    m_price = cGameResources();
    if (isWaste(m_unit))
        m_price.addItem(RESOURCE_MONEY, m_unit->destroyInMoney());
    m_price.addItem(RESOURCE_MEN, men);
    game->m_resources -= m_price;
    game->startChangeResourcesEffect(m_unit->getPosition(), m_price, false);

    // A time that is not positive (a factor or upgrade time of 0) ends the demolition at its first
    // update instead of stopping the game.
    m_time = m_unit->currentUpgrade()->UpgradeTime * cGameConfig::getSingleton().m_destroy_time_factor;
    // The negated test also turns a NaN time into 0.
    if (!(m_time > 0.0f))
        m_time = 0.0f;
    m_elapsed = 0.0f;

    progressOn(m_unit, 1);
    setProgressValue(0.0f);
    if (!tutorialForbidsCancel())
        showCancelBtn();
    startDestroyEffect();
    m_unit->hideStatusIcon(STATUS_NONE);
    ActionItem::start();
    VRX_CATCH("void DestroyActionItem::start()")
}

void DestroyActionItem::startDestroyEffect()
{
    VRX_TRY
    if (cViewState* state = m_unit->currentState())
        state->startShaking();
    // The dust sits the configured offset above the unit, and m_smoke_units records the inside
    // units it was placed over.
    startDustOverInside(m_unit, m_unit->getDeep() + cGameConfig::getSingleton().m_build_pyro_deep, m_smoke,
                        &m_smoke_units);
    // Example: a 10 second demolition with m_hide_features_time_k at 0.3 fades the features over
    // the first 3 s and plays the destruction over the last 7 s. Because restore calls this too, a
    // loaded demolition re-plans both phases from its loaded time.
    m_hide_time = cGameConfig::getSingleton().m_hide_features_time_k * m_time;
    m_destroy_time = m_time - m_hide_time;
    VRX_CATCH("void DestroyActionItem::startDestroyEffect()")
}

void DestroyActionItem::Update()
{
    VRX_TRY
    ActionItem::Update();
    m_elapsed += frameTime();
    if (m_elapsed >= m_time)
    {
        finish();
        return;
    }
    setProgressValue(m_elapsed / m_time);
    cViewState* state = m_unit->currentState();
    // A fade of no length is skipped: at a zero frame time it would be 0 / 0.
    if (m_hide_time > 0.0f && m_elapsed <= m_hide_time)
    {
        if (state)
            state->setFeaturesAlpha(std::max(0.0f, 1.0f - m_elapsed / m_hide_time));
    }
    else if (state && m_destroy_time > 0.0f)
        state->processDestroyUnitEffect((m_time - m_elapsed) / m_destroy_time, 1.0f);
    updateSmokeDeep();
    VRX_CATCH("void DestroyActionItem::Update()")
}

void DestroyActionItem::updateSmokeDeep()
{
    const vrx::Float deep = m_unit->getDeep() + cGameConfig::getSingleton().m_build_pyro_deep;
    for (vrx::cPicture* dust : m_smoke)
        dust->setDeep(deep);
}

void DestroyActionItem::stopDestroyEffect()
{
    VRX_TRY
    if (m_unit)
        if (cViewState* state = m_unit->currentState())
        {
            state->updateProgressPics(1.0f, 1.0f);
            state->setFeaturesAlpha(1.0f);
            state->stopShaking();
        }
    discardPictures(m_smoke);
    m_smoke_units.clear();
    VRX_CATCH("void DestroyActionItem::stopDestroyEffect()")
}

void DestroyActionItem::finish()
{
    VRX_TRY
    stopDestroyEffect();
    progressOff();
    hideCancelBtn();
    cGame* game = cGame::getSingletonPtr();
    // The unit is unlocked and the workers return first; the unit itself is destroyed only at the
    // end, because the effects, goals and awards below still read it.
    m_unit->m_lock = 0;
    game->m_resources += m_men;

    const vrx::Vector2 pos = m_unit->getPosition();
    const vrx::Bool waste = isWaste(m_unit);
    // The waste test is taken before the unit goes: only a unit that is not waste pays its
    // destroyOutMoney.
    if (!waste)
    {
        cGameResources income;
        income.addItem(RESOURCE_MONEY, m_unit->destroyOutMoney());
        game->m_resources += income;
        game->startChangeResourcesEffect(pos, income, true);
    }
    const vrx::Bool damaged = m_unit->isDamaged();
    // The values are shown negated because the unit leaves the level; a damaged unit shows no
    // change in people or power.
    const vrx::Int eco = -m_unit->ecoValue();
    const vrx::Int ppl = damaged ? 0 : -m_unit->pplValue(true);
    const vrx::Int power = damaged ? 0 : m_unit->powerConsumption() - m_unit->powerSupply();
    game->startFlyParamsEffect(pos, eco, ppl, power);

    feedGoal(GOAL_DESTROY, m_unit, 1);
    feedGoal(GOAL_NO_FREE_PLOT, m_unit, 1);
    feedGoal(GOAL_POWER_LEVEL_COUNT, m_unit, 0);
    feedGoal(GOAL_ECO_LEVEL_COUNT, m_unit, 0);

    // Clearing big waste and small waste are counted apart; a long, narrow heap counts for both.
    const vrx::Vector2 size = m_unit->unitType()->Size;
    if (m_unit->isCategoryOf(CATEGORY_WASTE) && (size.x >= 3.0f || size.y >= 3.0f))
        countAward(AWARD_BIG_WASTE, 1);
    if (waste && (size.x < 3.0f || size.y < 3.0f))
        countAward(AWARD_SMALL_WASTE, 1);
    game->setDestroyDoneFlag(true);

    // The tutorial of level 3 goes on with the small house once the old one is gone.
    const cTutorialManager* tutorial = cTutorialManager::getSingletonPtr();
    // Runs only on level 3, after an OldHouseSmall is demolished, while tutorial step 13 is not
    // done and the player is not dragging; the tutorial house is clicked only in its normal state
    // and when owned by the player.
    if (game->m_level_num == 3 && m_unit->isTypeOf("OldHouseSmall") && tutorial && !tutorial->isDone(13) &&
        !game->isDragging())
    {
        if (cUnitPtr tut_unit = game->getUnitById(kTutorUnit))
        {
            if (tut_unit->isNormalState() && tut_unit->isPlayer())
                tut_unit->clicked();
        }
        else
            vrx::logError(game->getLevelFileName() + ": no unit \"" + kTutorUnit +
                          "\" for the tutorial to go on with");
    }

    m_unit->destroy();
    m_unit.reset();
    game->drawGraph("LotCell");
    ActionItem::finish();
    VRX_CATCH("void DestroyActionItem::finish()")
}

void DestroyActionItem::cancel()
{
    VRX_TRY
    stopDestroyEffect();
    releaseLock(m_unit, m_type);
    cGame* game = cGame::getSingletonPtr();
    game->m_resources += m_price;
    m_unit->setState(static_cast<eUnitState>(m_prev_state), true);
    game->onActionFinished();
    m_unit->setDamaged(m_unit->isDamaged());
    ActionItem::cancel();
    VRX_CATCH("void DestroyActionItem::cancel()")
}

void DestroyActionItem::destroy()
{
    VRX_TRY
    stopDestroyEffect();
    // Teardown returns nothing; a unit still held has its lock released and its previous state set
    // back.
    if (m_unit)
    {
        releaseLock(m_unit, m_type);
        m_unit->setState(static_cast<eUnitState>(m_prev_state), true);
    }
    m_unit.reset();
    ActionItem::destroy();
    VRX_CATCH("void DestroyActionItem::destroy()")
}

void DestroyActionItem::save(Ogre::DataStream& saver, const tUnitsIDs& unitsIDs)
{
    VRX_TRY
    ActionItem::save(saver, unitsIDs);
    // After the common part come the timed unit, price, workers and previous state, read back in
    // the same order.
    saveTimedUnit(saver, unitsIDs, m_unit, m_time, m_elapsed);
    m_price.save(saver);
    m_men.save(saver);
    writeValue<vrx::Int>(saver, m_prev_state);
    VRX_CATCH("void DestroyActionItem::save(DataStream& saver, const tUnitsIDs& unitsIDs)")
}

vrx::Bool DestroyActionItem::read(cRecordReader& reader, const tUnitsPtrVector& units, vrx::Int depth)
{
    VRX_TRY
    return ActionItem::read(reader, units, depth) && readTimedUnit(reader, units, m_unit, m_time, m_elapsed) &&
           readResources(reader, m_price, "price") && readResources(reader, m_men, "workers") &&
           reader.readInRange(m_prev_state, 0, US_COUNT - 1, "previous state");
    VRX_CATCH("Bool DestroyActionItem::read(cRecordReader& reader, const tUnitsPtrVector& units, Int depth)")
}

void DestroyActionItem::restore()
{
    VRX_TRY
    m_unit->setState(US_DESTROY, true);
    m_unit->m_lock = m_type;
    progressOn(m_unit, 1);
    if (!tutorialForbidsCancel())
        showCancelBtn();
    startDestroyEffect();
    VRX_CATCH("void DestroyActionItem::restore()")
}

void DestroyActionItem::heldUnits(std::set<cUnitPtr>& units) const
{
    if (m_unit)
        units.insert(m_unit);
}
