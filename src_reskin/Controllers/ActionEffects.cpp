/*
 * Small helpers shared by the unit actions: dust and fireworks pictures, the disposal of pictures,
 * the game's clock, goals, awards and sounds reached through their singletons, and the save fields
 * of timed actions. The helpers that go through the game, the clock, the award manager or the
 * sounds do nothing, or return null or 0, when that singleton does not exist.
 */
#include "ActionEffects.h"
#include "Effects/SpriteAnimEffect.h"
#include "Game.h"
#include "GameConfig.h"
#include "GameConstants.h"
#include "GameSounds.h"
#include "SaveRecord.h"
#include "Units/Unit.h"
#include "ui/utils/uiScavenger.h"
#include "ui/views/uiPicture.h"
#include "vrxCallStack.h"
#include "vrxRandom.h"
#include "vrxTime.h"

#include <list>

vrx::cPicture* startDust(const vrx::Vector2& pos, vrx::Float deep, vrx::cView* parent)
{
    VRX_TRY
    cGame* game = cGame::getSingletonPtr();
    if (!game || !game->m_dust_effect || !cGameConfig::getSingleton().m_use_pyro)
        return nullptr;
    vrx::cPicture* dust = new vrx::cPicture(*game->m_dust_effect);
    dust->setPosition(pos);
    dust->setDeep(deep);
    dust->setParent(parent);
    // share is a random fraction of the animation's length, so dust pictures started together do
    // not play in step: a share of 0.25 on a 2 s animation starts it at 0.5 s.
    const vrx::Float share = static_cast<vrx::Float>(vrx::random()) / static_cast<vrx::Float>(vrx::RANDOM_MAX);
    dust->setAnimPosition(share * dust->getAnimLength());
    dust->show();
    return dust;
    VRX_CATCH("cPicture* startDust(const Vector2& pos, Float deep, cView* parent)")
}

void startDustOverInside(const cUnitPtr& unit, vrx::Float deep, std::vector<vrx::cPicture*>& smoke,
                         std::vector<cUnitPtr>* held)
{
    VRX_TRY
    cGame* game = cGame::getSingletonPtr();
    if (!game || !cGameConfig::getSingleton().m_use_pyro)
        return;
    for (const cUnitPtr& inside : unit->getInsideUnits())
    {
        // The first picture that cannot be made ends the loop. Because a unit is added to held
        // only with its picture, smoke and held list the same units in the same order.
        vrx::cPicture* dust = startDust(inside->getPosition(), deep, game);
        if (!dust)
            return;
        smoke.push_back(dust);
        if (held)
            held->push_back(inside);
    }
    VRX_CATCH("void startDustOverInside(const cUnitPtr& unit, Float deep, vector<cPicture*>& smoke, vector<cUnitPtr>* held)")
}

void discardPicture(vrx::cPicture* picture)
{
    // The picture is detached and hidden before the scavenger takes it, so it leaves the level at
    // once.
    picture->setParent(nullptr);
    picture->hide();
    vrx::cScavenger::discard(picture);
}

template <class tList>
void discardPictures(tList& pictures)
{
    for (vrx::cPicture* picture : pictures)
        discardPicture(picture);
    pictures.clear();
}
// The template is defined in this file, so only these two list types can be linked against.
template void discardPictures(std::vector<vrx::cPicture*>&);
template void discardPictures(std::list<vrx::cPicture*>&);

void startFireworks(const cUnitPtr& unit)
{
    VRX_TRY
    cGame* game = cGame::getSingletonPtr();
    if (!game || !unit)
        return;
    // When the unit starts no effect there is nothing to move, and the fireworks offset is not
    // applied.
    if (cSpriteAnimEffect* effect = unit->startSpriteEffect(game->m_fireworks_effect))
        effect->setPosition(effect->getPosition() + unit->getSalutOffset());
    VRX_CATCH("void startFireworks(const cUnitPtr& unit)")
}

vrx::Bool isWaste(const cUnitPtr& unit)
{
    return unit->isCategoryOf(CATEGORY_WASTE) || unit->isCategoryOf(CATEGORY_DYNWASTE);
}

vrx::Float frameTime()
{
    const vrx::iTime* time = vrx::iTime::getSingletonPtr();
    return time ? time->getFrameTime() : 0.0f;
}

void feedGoal(eGoalType type, const cUnitPtr& unit, vrx::Int number)
{
    if (cGame* game = cGame::getSingletonPtr())
        game->m_goals.update(type, unit, number);
}

void countAward(eAwards award, vrx::Int add)
{
    if (cAwardManager* awards = cAwardManager::getSingletonPtr())
        awards->incStatParameter(award, add);
}

void grantAward(size_t index)
{
    if (cAwardManager* awards = cAwardManager::getSingletonPtr())
        awards->addNewAward(index);
}

void playSound(const vrx::String& id)
{
    if (cGameSounds* sounds = cGameSounds::getSingletonPtr())
        sounds->playSingle(id, 1.0f, 0.0f);
}

vrx::Bool readResources(cRecordReader& reader, cGameResources& resources, const char* field)
{
    // The bundle is reset first, so it starts empty rather than keeping what the caller had in it.
    resources = cGameResources();
    if (!resources.load(reader.stream()))
        return reader.fail(field, "not a resource record");
    return true;
}

void saveTimedUnit(Ogre::DataStream& saver, const tUnitsIDs& unitsIDs, const cUnitPtr& unit, vrx::Float time,
                   vrx::Float elapsed)
{
    writeValue<vrx::Int>(saver, findUnitID(unitsIDs, unit));
    writeValue<vrx::Float>(saver, time);
    writeValue<vrx::Float>(saver, elapsed);
}

vrx::Bool readTimedUnit(cRecordReader& reader, const tUnitsPtrVector& units, cUnitPtr& unit, vrx::Float& time,
                        vrx::Float& elapsed)
{
    // Reading stops at the first field that fails: the held unit first, then both times, each of
    // which must be at least 0.
    return reader.readHeldUnit(unit, units, "unit") && reader.readAtLeast(time, 0.0f, false, "time") &&
           reader.readAtLeast(elapsed, 0.0f, false, "elapsed");
}

void releaseLock(const cUnitPtr& unit, vrx::Int kind)
{
    // Only a lock of the given kind is cleared, so one action never frees a lock that another kind
    // of action holds.
    if (unit && unit->m_lock == kind)
        unit->m_lock = 0;
}
