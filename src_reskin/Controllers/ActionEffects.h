// The pictures the unit actions put on the level while they work: dust copied from the level's
// "DustEffect" (each copy at its own point of the animation), fireworks over a finished unit, and
// the hand-over of an action's pictures to the scavenger when it stops.
#pragma once

#include "Awards/AwardManager.h"
#include "GameGoals.h"
#include "SaveRecord.h"
#include "Units/UnitsPrerequisites.h"
#include "vrxTypes.h"

#include <vector>

namespace vrx
{
    class cPicture;
    class cView;
}
namespace Ogre
{
    class DataStream;
}
class cGameResources;

// One event for the level's goals of the type (number 0 only asks for a recount).
void feedGoal(eGoalType type, const cUnitPtr& unit, vrx::Int number);
// Adds to an award's counter; grants an award once.
void countAward(eAwards award, vrx::Int add);
void grantAward(size_t index);
// A sound of the game that waits a second before it plays again.
void playSound(const vrx::String& id);
// The fields a timed action on a unit writes after the common part: the unit's number, the time
// and the time run; the reader checks the unit and that both times are finite and not negative.
void saveTimedUnit(Ogre::DataStream& saver, const tUnitsIDs& unitsIDs, const cUnitPtr& unit, vrx::Float time,
                   vrx::Float elapsed);
vrx::Bool readTimedUnit(cRecordReader& reader, const tUnitsPtrVector& units, cUnitPtr& unit, vrx::Float& time,
                        vrx::Float& elapsed);
// The unit's lock goes when the action of that kind still holds it (a cancel, a teardown).
void releaseLock(const cUnitPtr& unit, vrx::Int kind);
// A resource bundle's record inside an action's record; false (logged) when it is cut short.
vrx::Bool readResources(cRecordReader& reader, cGameResources& resources, const char* field);

// A dust picture at pos and depth under parent, only when "UsePyro" is on and the level has its
// prototype; null otherwise.
vrx::cPicture* startDust(const vrx::Vector2& pos, vrx::Float deep, vrx::cView* parent);
// Dust over every unit the unit holds, at depth deep, under the level view (the demolition and the
// rebuild); the pictures are appended to smoke, the units to held when it is given.
void startDustOverInside(const cUnitPtr& unit, vrx::Float deep, std::vector<vrx::cPicture*>& smoke,
                         std::vector<cUnitPtr>* held);
// The picture is detached, hidden and handed to the scavenger (with its children).
void discardPicture(vrx::cPicture* picture);
// The same for each picture of the list, which is emptied.
template <class tList>
void discardPictures(tList& pictures);
// The frame time of the game's clock; 0 before it exists.
vrx::Float frameTime();
// The level's fireworks over the unit, moved by its "salut_offset".
void startFireworks(const cUnitPtr& unit);
// Waste (of either kind) costs money to clear and yields nothing.
vrx::Bool isWaste(const cUnitPtr& unit);
