// The player's award counters: deeds the game counts across levels (shops built, wind generators
// put up) in the player's profile. The awards these counters earn are shown by the menus.
#pragma once

#include "vrxSingleton.h"
#include "vrxTypes.h"

// The counted deeds, by their number in the profile.
enum eAwards
{
    // Earned by holding enough money at once.
    AWARD_MONEY = 0,
    AWARD_POWER_FEATURES = 1,
    AWARD_ECO_FEATURES = 2,
    AWARD_BIG_WASTE = 3,
    AWARD_SHOPS = 4,
    AWARD_CAFES = 5,
    AWARD_BANKS = 6,
    AWARD_FOREST_RESERVES = 7,
    AWARD_HOUSING_COMPLEXES = 8,
    AWARD_GREEN_CAFE = 9,
    AWARD_REPAIRS = 10,
    AWARD_WORKERS_BOUGHT = 11,
    AWARD_GREEN_HOTEL = 13,
    AWARD_WIND_GENERATORS = 14,
    AWARD_SUN_STATIONS = 15,
    AWARD_SMALL_WASTE = 23,
    // Given by the level itself: population reached, no free plot left, gold with little time to
    // spare, a garden, a park and a forest reserve on one level, gold on every level.
    AWARD_POPULATION = 12,
    AWARD_NO_FREE_PLOT = 20,
    AWARD_CLOSE_GOLD = 21,
    AWARD_GREEN_TRIO = 22,
    AWARD_ALL_GOLD = 24
};

class cAwardManager : public vrx::cSingleton<cAwardManager>
{
public:
    // Adds to the award's counter in the profile and saves the profile.
    void incStatParameter(eAwards award_type, vrx::Int add);
    // The counter so far; 0 before the first deed.
    vrx::Int statParameter(eAwards award_type) const;
    // The profile property that keeps a counter.
    static vrx::String statName(eAwards award_type);
    // Records the award as earned in the profile; true only the first time.
    vrx::Bool addNewAward(size_t index);
    vrx::Bool isEarned(size_t index) const;
};
