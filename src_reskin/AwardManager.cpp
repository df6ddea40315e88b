/*
 * Keeps award counters and earned flags as integer properties of the player's profile, named from
 * the award's number, and saves the profile after each change whenever a profile exists.
 */
#include "AwardManager.h"
#include "vrxCallStack.h"
#include "vrxProfile.h"

#include <string>

vrx::String cAwardManager::statName(eAwards award_type)
{
    // AWARD_SHOPS, number 4, is kept under "award_stat4".
    return "award_stat" + std::to_string(static_cast<vrx::Int>(award_type));
}

vrx::Int cAwardManager::statParameter(eAwards award_type) const
{
    const vrx::String name = statName(award_type);
    // A counter never set reads as 0, so the first increment starts from nothing.
    return vrx::cProfile::hasIntProperty(name) ? vrx::cProfile::getIntProperty(name) : 0;
}

void cAwardManager::incStatParameter(eAwards award_type, vrx::Int add)
{
    VRX_TRY
    vrx::cProfile::setIntProperty(statName(award_type), statParameter(award_type) + add);
    if (vrx::cProfile* profile = vrx::cProfile::getSingletonPtr())
        profile->save();
    VRX_CATCH("void cAwardManager::incStatParameter(eAwards award_type, Int add)")
}

namespace
{
    vrx::String earnedName(size_t index)
    {
        return "award" + std::to_string(index);
    }
}

vrx::Bool cAwardManager::isEarned(size_t index) const
{
    const vrx::String name = earnedName(index);
    // A flag that is present but 0 counts as not earned.
    return vrx::cProfile::hasIntProperty(name) && vrx::cProfile::getIntProperty(name) != 0;
}

vrx::Bool cAwardManager::addNewAward(size_t index)
{
    // Earning an award a second time changes nothing and saves nothing.
    VRX_TRY
    if (isEarned(index))
        return false;
    vrx::cProfile::setIntProperty(earnedName(index), 1);
    if (vrx::cProfile* profile = vrx::cProfile::getSingletonPtr())
        profile->save();
    return true;
    VRX_CATCH("Bool cAwardManager::addNewAward(size_t index)")
}
