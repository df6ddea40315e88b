/*
 * Runs one upgrade step of a unit as a timed action item. start checks the unit and price, pays,
 * locks the unit and fills the bar from 0. Update advances the bar and, on a rebuild, the dust and
 * destroy effect, until finish sets the next level, returns the borrowed workers and grants
 * awards. save and read keep the same field order, and restore reapplies the unit's look and lock
 * after loading. A static hook wires the upgrade bar's button to the game controller.
 */
#include "UpgradeActionItem.h"
#include "ActionEffects.h"
#include "Game.h"
#include "GameConfig.h"
#include "GameConstants.h"
#include "SaveRecord.h"
#include "UI/SpecialProgress.h"
#include "Units/Unit.h"
#include "Units/UnitType.h"
#include "Units/UnitUpgrade.h"
#include "Units/ViewState.h"
#include "vrxCallStack.h"
#include "vrxLog.h"

#include <OgreDataStream.h>

namespace
{
    // The upgrade bar's button orders the upgrade of its unit.
    void upgradeFromBar(const cUnitPtr& unit)
    {
        // Does nothing when no game exists.
        if (cGame* game = cGame::getSingletonPtr())
            game->gameController().upgradeUnit(unit);
    }
    struct sBarHook
    {
        // Runs during static initialisation, so the bar's button is wired before any bar is used.
        sBarHook() { cSpecialProgress::s_upgrade_unit = &upgradeFromBar; }
    } s_bar_hook;

    // The first time a building of these types reaches its top level earns an award.
    struct sTopLevelAward
    {
        const char* type;
        eAwards award;
    };
    // Each entry whose type the finished unit matches grants its award, so a unit matching several
    // types earns several.
    const sTopLevelAward kTopLevelAwards[] = {{"PetHouse", AWARD_TOP_PET_HOUSE},
                                              {"Farm", AWARD_TOP_FARM},
                                              {"EcoHouse", AWARD_TOP_ECO_HOUSE},
                                              {"CityFountain", AWARD_TOP_FOUNTAIN}};
}

UpgradeActionItem::UpgradeActionItem() : ActionItem(UpgradeActionItemType)
{
}

UpgradeActionItem::UpgradeActionItem(cUnitPtr unit) : ActionItem(UpgradeActionItemType), m_unit(unit)
{
}

UpgradeActionItem::~UpgradeActionItem() = default;

cSpecialProgress* UpgradeActionItem::bar() const
{
    return m_unit ? m_unit->specProgress() : nullptr;
}

void UpgradeActionItem::start()
{
    VRX_TRY
    cGame* game = cGame::getSingletonPtr();
    if (!game || !m_unit)
    {
        vrx::logError("An upgrade without a unit is not started");
        return;
    }
    const vrx::String refused = "Unit \"" + m_unit->getId() + "\" is not upgraded: ";
    const cUnitTypePtr type = m_unit->unitType();
    // The upgrade list holds one entry per level; for example, with 3 entries the levels are 0, 1
    // and 2.
    const vrx::Int levels = static_cast<vrx::Int>(type->m_upgrades.size());
    const vrx::Int level = m_unit->upgradeLevel();
    // A unit at level 2 of 3 levels has no next level and is refused here.
    if (level + 1 >= levels)
    {
        vrx::logError(refused + "it has no level after " + std::to_string(level));
        return;
    }
    if (m_unit->isLocked())
    {
        vrx::logError(refused + "it is busy with another action");
        return;
    }
    if (!bar())
    {
        vrx::logError(refused + "it has no upgrade bar");
        return;
    }
    // The price and time of a step come from the level being reached, not from the current one.
    const cUnitUpgradePtr next = type->m_upgrades[level + 1];
    const cGameResources& price = next->ResUp;
    if (!game->m_resources.isEnough(price))
    {
        vrx::logError(refused + "the player cannot pay for it");
        return;
    }
    // A time that is not positive ends the upgrade at its first update.
    m_time = next->UpgradeTime > 0.0f ? next->UpgradeTime : 0.0f;
    m_elapsed = 0.0f;

    // The step to the last level is a rebuild; for example, going from level 1 to 2 of 3 levels is
    // one.
    m_last_level = level == levels - 2;
    // m_time must be set before this call, because holdUnit derives the smoke timing from it.
    holdUnit();
    game->m_resources -= price;
    game->startChangeResourcesEffect(m_unit->getPosition(), price, false);
    // Only the workers' share of the price is kept, and finish gives it back to the player.
    m_men = cGameResources();
    m_men.addItem(RESOURCE_MEN, price.getItemValue(RESOURCE_MEN));
    // This is the bar's base for the current level; for example, level 1 of 3 levels gives 1/2 =
    // 0.5.
    m_level_part = static_cast<vrx::Float>(level) / static_cast<vrx::Float>(levels - 1);
    bar()->setProgressValue(0.0f, m_level_part);
    ActionItem::start();
    VRX_CATCH("void UpgradeActionItem::start()")
}

void UpgradeActionItem::holdUnit()
{
    if (m_last_level)
    {
        m_unit->setState(US_BUILD, true);
        // For example, a factor of 0.25 and a time of 8 start the smoke at 2 and run it for 6.
        m_smoke_start = cGameConfig::getSingleton().m_start_smoke_time_k * m_time;
        m_smoke_time = m_time - m_smoke_start;
        m_smoke_started = false;
    }
    else
        m_unit->setState(US_UPGRADE, true);
    // The lock holds this item's type, which releaseLock checks on cancel and destroy.
    m_unit->m_lock = m_type;
}

void UpgradeActionItem::Update()
{
    VRX_TRY
    ActionItem::Update();
    m_elapsed += frameTime();
    // Because m_elapsed starts at 0, a time of 0 finishes at the first update. Past this point
    // m_time is above 0, so the division below is defined.
    if (m_elapsed >= m_time)
    {
        finish();
        return;
    }
    if (cSpecialProgress* progress = bar())
        progress->setProgressValue(m_elapsed / m_time, m_level_part);
    if (!m_last_level)
        return;
    if (!m_smoke_started && m_elapsed >= m_smoke_start)
    {
        m_smoke_started = true;
        startSmoke();
    }
    // The destroy effect runs its fraction from 0, at the smoke's start, up to 1 at the end of the
    // step.
    if (m_smoke_started && m_smoke_time > 0.0f)
        if (cViewState* state = m_unit->currentState())
            state->processDestroyUnitEffect((m_elapsed - m_smoke_start) / m_smoke_time, 1.0f);
    VRX_CATCH("void UpgradeActionItem::Update()")
}

void UpgradeActionItem::startSmoke()
{
    VRX_TRY
    startDustOverInside(m_unit, m_unit->getDeep() + 100.0f, m_smoke, nullptr);
    VRX_CATCH("void UpgradeActionItem::startSmoke()")
}

void UpgradeActionItem::stopSmoke()
{
    discardPictures(m_smoke);
}

void UpgradeActionItem::finish()
{
    VRX_TRY
    cGame* game = cGame::getSingletonPtr();
    if (cSpecialProgress* progress = bar())
        progress->restart(m_level_part);
    stopSmoke();
    // The workers paid at the start go back to the player; the rest of the price stays spent.
    game->m_resources += m_men;
    m_unit->m_lock = 0;
    m_unit->setUpgradeLevel(m_unit->upgradeLevel() + 1, US_IDLE, false);
    m_unit->setState(US_IDLE, true);
    feedGoal(GOAL_UPGRADE, m_unit, 1);
    if (m_last_level)
    {
        playSound("unit_upgraded");
        startFireworks(m_unit);
    }
    playSound("fanfare_award");
    // Awards are given only once the unit is at its maximum level.
    if (m_unit->hasMaxUpgrade())
        for (const sTopLevelAward& a : kTopLevelAwards)
            if (m_unit->isTypeOf(a.type))
                grantAward(a.award);
    // After the reset, bar() returns null for this item.
    m_unit.reset();
    ActionItem::finish();
    VRX_CATCH("void UpgradeActionItem::finish()")
}

void UpgradeActionItem::cancel()
{
    VRX_TRY
    releaseLock(m_unit, m_type);
    stopSmoke();
    ActionItem::cancel();
    VRX_CATCH("void UpgradeActionItem::cancel()")
}

void UpgradeActionItem::destroy()
{
    VRX_TRY
    releaseLock(m_unit, m_type);
    stopSmoke();
    m_unit.reset();
    ActionItem::destroy();
    VRX_CATCH("void UpgradeActionItem::destroy()")
}

void UpgradeActionItem::save(Ogre::DataStream& saver, const tUnitsIDs& unitsIDs)
{
    VRX_TRY
    ActionItem::save(saver, unitsIDs);
    saveTimedUnit(saver, unitsIDs, m_unit, m_time, m_elapsed);
    m_men.save(saver);
    writeValue<vrx::Bool>(saver, m_last_level);
    writeValue<vrx::Float>(saver, m_level_part);
    VRX_CATCH("void UpgradeActionItem::save(DataStream& saver, const tUnitsIDs& unitsIDs)")
}

vrx::Bool UpgradeActionItem::read(cRecordReader& reader, const tUnitsPtrVector& units, vrx::Int depth)
{
    VRX_TRY
    if (!ActionItem::read(reader, units, depth) || !readTimedUnit(reader, units, m_unit, m_time, m_elapsed) ||
        !readResources(reader, m_men, "workers") || !reader.read(m_last_level, "last level flag") ||
        !reader.readAtLeast(m_level_part, 0.0f, false, "level part"))
        return false;
    // Only checked (no unit built yet), the unit's bar and ladder are looked at when the units are
    // there.
    if (!m_unit && reader.checkOnly())
        return true;
    // The same checks as in start are made again, since a loaded unit must still have a bar and a
    // next level.
    if (!m_unit || !m_unit->specProgress())
        return reader.fail("unit", "the unit has no upgrade bar");
    if (m_unit->upgradeLevel() + 1 >= static_cast<vrx::Int>(m_unit->unitType()->m_upgrades.size()))
        return reader.fail("unit", "the unit has no level to upgrade to");
    return true;
    VRX_CATCH("Bool UpgradeActionItem::read(cRecordReader& reader, const tUnitsPtrVector& units, Int depth)")
}

void UpgradeActionItem::restore()
{
    VRX_TRY
    holdUnit();
    // read has made sure the bar exists. The button is hidden because an upgrade is already
    // running.
    bar()->hideBtn();
    VRX_CATCH("void UpgradeActionItem::restore()")
}

void UpgradeActionItem::heldUnits(std::set<cUnitPtr>& units) const
{
    if (m_unit)
        units.insert(m_unit);
}
