/*
 * start refuses, and drops m_unit, unless the unit has a positive upgrade time, is not locked and
 * is affordable. Otherwise it pays the full price, keeps the men and money parts in m_men and
 * m_money, locks the unit with BuildActionItemType and opens the progress display. Update adds the
 * frame time to m_elapsed and derives the progress ratio and the dust phase from it. finish gives
 * back only m_men, while cancel gives back both and destroys the building; read fills the fields
 * from a save, and restore re-applies the state, lock, display and dust plan.
 */
#include "BuildActionItem.h"
#include "Awards/AwardManager.h"
#include "Effects/FlyingIconTextExt.h"
#include "Effects/SpriteAnimEffect.h"
#include "Game.h"
#include "GameConfig.h"
#include "GameConstants.h"
#include "GameGoals.h"
#include "GameSounds.h"
#include "Tutorial/TutorialManager.h"
#include "Units/Unit.h"
#include "Units/UnitType.h"
#include "Units/UnitUpgrade.h"
#include "Units/ViewState.h"
#include "ui/utils/uiScavenger.h"
#include "ui/views/uiPicture.h"
#include "vrxCallStack.h"
#include "vrxLog.h"
#include "vrxRandom.h"
#include "vrxTime.h"

#include <OgreDataStream.h>

#include <cassert>

namespace
{
    const vrx::Int BUILD_ICON = 0;
    // The tutorial tip that walks the player through a first build: it allows no cancel.
    const vrx::Int BUILD_TUTORIAL_TIP = 3;

    // Each entry whose type name the finished unit matches through isTypeOf raises that award's
    // counter by one; a unit matching several names counts for each.
    const struct
    {
        const char* type;
        eAwards award;
    } kBuildAwards[] = {
        {"Shop", AWARD_SHOPS},
        {"CafeGood", AWARD_CAFES},
        {"Bank", AWARD_BANKS},
        {"ForestReserve", AWARD_FOREST_RESERVES},
        {"HousingComplex", AWARD_HOUSING_COMPLEXES},
        {"WindGenerator", AWARD_WIND_GENERATORS},
        {"SunElectroStation", AWARD_SUN_STATIONS},
    };

    // Gives -1 when there is no tutorial manager, which never equals BUILD_TUTORIAL_TIP, so the
    // cancel button is offered in that case.
    vrx::Int currentTip()
    {
        const cTutorialManager* tutorial = cTutorialManager::getSingletonPtr();
        return tutorial ? tutorial->currentTip() : -1;
    }
}

BuildActionItem::BuildActionItem() : ActionItem(BuildActionItemType)
{
}

BuildActionItem::BuildActionItem(cUnitPtr unit, cUnitPtr) : ActionItem(BuildActionItemType), m_unit(unit)
{
}

BuildActionItem::~BuildActionItem() = default;

void BuildActionItem::planSmoke()
{
    // Example: with m_start_smoke_time_k at 0.75 and a 20 second build, dust starts at 15 s and
    // lasts the remaining 5 s. Clearing m_smoke_started lets Update start the dust once m_elapsed
    // passes that point.
    m_smoke_start = cGameConfig::getSingleton().m_start_smoke_time_k * m_time;
    m_smoke_time = m_time - m_smoke_start;
    m_smoke_started = false;
}

void BuildActionItem::offerCancel()
{
    if (currentTip() != BUILD_TUTORIAL_TIP)
        showCancelBtn();
}

void BuildActionItem::start()
{
    VRX_TRY
    cGame* game = cGame::getSingletonPtr();
    const cUnitUpgradePtr upgrade = m_unit ? m_unit->currentUpgrade() : cUnitUpgradePtr();
    // The house panel offers only what the level can pay for, on a new and free building; anything
    // else takes nothing and starts nothing.
    vrx::String refusal;
    // The checks run in order and the first one that fails names the refusal; the negated
    // comparison on UpgradeTime refuses NaN as well as zero and negative times.
    if (!game || !upgrade)
        refusal = m_unit ? m_unit->unitText() + " has no upgrade level to build" : vrx::String("no unit");
    else if (!(upgrade->UpgradeTime > 0.0f))
        refusal = m_unit->unitText() + " has no UpgradeTime above 0";
    else if (m_unit->isLocked())
        refusal = m_unit->unitText() + " is held by another action";
    else if (!game->m_resources.isEnough(upgrade->ResUp))
        refusal = m_unit->unitText() + " costs more than the player has";
    if (!refusal.empty())
    {
        vrx::logError("A build was refused: " + refusal);
        // With the unit dropped, cancel, destroy and heldUnits have nothing to touch, and
        // ActionItem::start is never reached.
        m_unit.reset();
        return;
    }
    m_time = upgrade->UpgradeTime;
    m_elapsed = 0.0f;
    // The full price is taken, but only its men and money parts are kept, as the amounts that
    // finish and cancel give back.
    const cGameResources price(upgrade->ResUp);
    m_unit->setPlayer(true);
    m_unit->setState(US_BUILD, true);
    m_unit->m_lock = BuildActionItemType;
    m_men.addItem(RESOURCE_MEN, price.getItemValue(RESOURCE_MEN));
    m_money.addItem(RESOURCE_MONEY, price.getItemValue(RESOURCE_MONEY));
    game->m_resources -= price;
    game->startChangeResourcesEffect(m_unit->getPosition(), price, false);
    progressOn(m_unit, BUILD_ICON);
    setProgressValue(0.0f);
    offerCancel();
    // No tip stays over a building being dropped.
    game->tooltips().hideAllTooltips();
    planSmoke();
    ActionItem::start();
    VRX_CATCH("void BuildActionItem::start()")
}

void BuildActionItem::Update()
{
    VRX_TRY
    ActionItem::Update();
    const vrx::iTime* time = vrx::iTime::getSingletonPtr();
    m_elapsed += time ? time->getFrameTime() : 0.0f;
    if (m_elapsed >= m_time)
    {
        finish();
        return;
    }
    setProgressValue(m_elapsed / m_time);
    if (m_elapsed >= m_smoke_start && !m_smoke_started)
    {
        m_smoke_started = true;
        startSmoke();
    }
    if (m_smoke_started)
    {
        // k runs from 0 at the start of the dust phase towards 1 at the end; in the example above,
        // 17.5 s elapsed gives (17.5 - 15) / 5 = 0.5.
        const vrx::Float k = (m_elapsed - m_smoke_start) / m_smoke_time;
        if (cViewState* state = m_unit->currentState())
            state->processDestroyUnitEffect(k, 1.0f);
        updateSmokeDeep();
    }
    VRX_CATCH("void BuildActionItem::Update()")
}

void BuildActionItem::startSmoke()
{
    VRX_TRY
    cGame* game = cGame::getSingletonPtr();
    const cGameConfig& config = cGameConfig::getSingleton();
    if (!game || !config.m_use_pyro || m_unit->getInsideUnits().empty())
        return;
    const vrx::Float deep = m_unit->getDeep() + config.m_build_pyro_deep;
    for (const cUnitPtr& inside : m_unit->getInsideUnits())
    {
        // One dust picture is made for each unit inside the building, copied from the level's dust
        // effect and placed the configured depth offset above the building.
        vrx::cPicture* dust = new vrx::cPicture(*game->m_dust_effect);
        dust->setPosition(inside->getPosition());
        dust->setDeep(deep);
        dust->setParent(game);
        // Starting each copy at a random point of its animation keeps the pictures from playing in
        // step.
        const vrx::Float u = static_cast<vrx::Float>(vrx::random()) / static_cast<vrx::Float>(vrx::RANDOM_MAX);
        dust->setAnimPosition(u * dust->getAnimLength());
        dust->show();
        m_smoke.push_back(dust);
    }
    VRX_CATCH("void BuildActionItem::startSmoke()")
}

void BuildActionItem::updateSmokeDeep()
{
    // Re-reads the building's depth every frame, so the dust stays the configured offset above it.
    const vrx::Float deep = m_unit->getDeep() + cGameConfig::getSingleton().m_build_pyro_deep;
    for (vrx::cPicture* dust : m_smoke)
        dust->setDeep(deep);
}

void BuildActionItem::stopSmoke()
{
    VRX_TRY
    for (vrx::cPicture* dust : m_smoke)
    {
        // Each picture is detached and hidden before it goes to the scavenger, and the list is
        // emptied so a second call does nothing.
        dust->setParent(nullptr);
        dust->hide();
        vrx::cScavenger::discard(dust);
    }
    m_smoke.clear();
    VRX_CATCH("void BuildActionItem::stopSmoke()")
}

void BuildActionItem::showSideEcoRents()
{
    cGame* game = cGame::getSingletonPtr();
    const vrx::Float factor = m_unit->unitType()->ecoSideEffectValue(m_unit->ecoUpLevel());
    for (const cUnitPtr& unit : game->m_units)
    {
        if (!unit->isCategoryOf(CATEGORY_HOUSE) && !unit->isCategoryOf(CATEGORY_COMMERCIAL))
            continue;
        if (!m_unit->inSideEffectArea(unit))
            continue;
        // Example: a neighbouring house with rent 40 and a factor of -0.25 shows "-10"; a rounded
        // 0 shows nothing, and changeFont picks the font by the sign.
        const vrx::Int n = roundPrice(static_cast<vrx::Float>(unit->rentValue(false)) * factor);
        if (n == 0)
            continue;
        const vrx::String text = n > 0 ? "+" + std::to_string(n) : std::to_string(n);
        cFlyingIconTextExt* fly = new cFlyingIconTextExt(game->levelUI(), unit->getPosition(), vrx::UTFString(text), 0.0f,
                                                         "Effects/FlyEcoRentText.xml");
        fly->changeFont(n > 0);
    }
}

void BuildActionItem::finish()
{
    VRX_TRY
    cGame* game = cGame::getSingletonPtr();
    progressOff();
    hideCancelBtn();
    stopSmoke();
    // Only the workers come back; the money stays spent.
    game->m_resources += m_men;
    m_unit->setState(US_IDLE, true);
    assert(m_unit->isLocked() && "a finished build held its unit");
    m_unit->m_lock = 0;
    m_unit->updatePowerProgress(m_unit);
    m_unit->updateEcoProgress(m_unit);
    game->m_goals.update(GOAL_BUILD, m_unit, 1);
    game->m_goals.update(GOAL_NO_FREE_PLOT, m_unit, 1);
    if (cGameSounds* sounds = cGameSounds::getSingletonPtr())
        sounds->playSingle(SOUND_UNIT_UPGRADED, 1.0f, 0.0f);
    if (cSpriteAnimEffect* fireworks = m_unit->startSpriteEffect(game->m_fireworks_effect))
        fireworks->setPosition(fireworks->getPosition() + m_unit->getSalutOffset());
    game->startFlyParamsEffect(m_unit->getPosition(), m_unit->ecoValue(), m_unit->pplValue(true),
                               m_unit->powerSupply() - m_unit->powerConsumption());
    if (m_unit->isGenerateSideEcoEffect())
        showSideEcoRents();
    if (cAwardManager* awards = cAwardManager::getSingletonPtr())
        for (const auto& award : kBuildAwards)
            if (m_unit->isTypeOf(award.type))
                awards->incStatParameter(award.award, 1);
    game->gameController().produceRent(m_unit);
    // The second level's tutorial opens the tool panel on its house once a garden stands.
    const cTutorialManager* tutorial = cTutorialManager::getSingletonPtr();
    // Runs only on level 2, after a Garden, while tutorial step 10 is not done; the house is
    // clicked only in its normal state with a negative eco level.
    if (game->m_level_num == 2 && m_unit->isTypeOf("Garden") && tutorial && !tutorial->isDone(10))
    {
        const cUnitPtr house = game->getUnitById("SmallHouse_tutor");
        if (!house)
            vrx::logError(game->getLevelFileName() + ": the tutorial's house SmallHouse_tutor is missing");
        else if (house->isNormalState() && house->ecoUpLevel() < 0)
            house->clicked();
    }
    // Dropping the unit releases this action's hold on it before ActionItem::finish, after which
    // no member may be touched.
    m_unit.reset();
    ActionItem::finish();
    VRX_CATCH("void BuildActionItem::finish()")
}

void BuildActionItem::release()
{
    // Only a lock still marked with this kind is cleared, so a unit that another kind has locked
    // keeps its lock.
    if (m_unit && m_unit->m_lock == BuildActionItemType)
        m_unit->m_lock = 0;
}

void BuildActionItem::cancel()
{
    VRX_TRY
    release();
    stopSmoke();
    cGame* game = cGame::getSingletonPtr();
    if (game)
    {
        game->m_resources += m_men;
        game->m_resources += m_money;
    }
    if (m_unit)
        m_unit->destroy();
    m_unit.reset();
    if (game)
    {
        game->onActionFinished();
        game->drawGraph("LotCell");
    }
    ActionItem::cancel();
    VRX_CATCH("void BuildActionItem::cancel()")
}

void BuildActionItem::destroy()
{
    VRX_TRY
    release();
    stopSmoke();
    m_unit.reset();
    ActionItem::destroy();
    VRX_CATCH("void BuildActionItem::destroy()")
}

void BuildActionItem::save(Ogre::DataStream& saver, const tUnitsIDs& unitsIDs)
{
    VRX_TRY
    ActionItem::save(saver, unitsIDs);
    // After the common part come the unit id, build time, elapsed time, then the men and money
    // records; read takes them in the same order.
    writeValue<vrx::Int>(saver, findUnitID(unitsIDs, m_unit));
    writeValue<vrx::Float>(saver, m_time);
    writeValue<vrx::Float>(saver, m_elapsed);
    m_men.save(saver);
    m_money.save(saver);
    VRX_CATCH("void BuildActionItem::save(DataStream& saver, const tUnitsIDs& unitsIDs)")
}

vrx::Bool BuildActionItem::read(cRecordReader& reader, const tUnitsPtrVector& units, vrx::Int depth)
{
    VRX_TRY
    cUnitPtr unit;
    vrx::Float time = 0.0f;
    vrx::Float elapsed = 0.0f;
    cGameResources men;
    cGameResources money;
    // Everything is parsed into locals and copied into the members only once all of it was
    // accepted, so a refused record leaves this action unchanged.
    if (!ActionItem::read(reader, units, depth) || !reader.readHeldUnit(unit, units, "unit") ||
        !reader.readAtLeast(time, 0.0f, true, "build time") || !reader.readAtLeast(elapsed, 0.0f, false, "elapsed"))
        return false;
    if (!men.load(reader.stream()))
        return reader.fail("workers held", "not a resource record");
    if (!money.load(reader.stream()))
        return reader.fail("money paid", "not a resource record");
    m_unit = unit;
    m_time = time;
    m_elapsed = elapsed;
    m_men = men;
    m_money = money;
    return true;
    VRX_CATCH("Bool BuildActionItem::read(cRecordReader& reader, const tUnitsPtrVector& units, Int depth)")
}

void BuildActionItem::restore()
{
    VRX_TRY
    m_unit->setState(US_BUILD, true);
    m_unit->m_lock = BuildActionItemType;
    progressOn(m_unit, BUILD_ICON);
    offerCancel();
    // planSmoke clears m_smoke_started, so a build loaded past its dust start gets its dust at the
    // next Update.
    planSmoke();
    VRX_CATCH("void BuildActionItem::restore()")
}

void BuildActionItem::heldUnits(std::set<cUnitPtr>& units) const
{
    if (m_unit)
        units.insert(m_unit);
}
