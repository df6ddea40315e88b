// The awards' numbers and classes, for code that reports deeds or names an award without needing
// the manager itself.
#pragma once

class cAwardManager;
class cAwardInfoPanel;
class cAwardItem;
class cAwardScreen;

// An award's number is its place in "Awards/Awards.xml"; the deed that earns it is fixed by it.
enum eAwards
{
    // Enough money at once.
    AWARD_MONEY = 0,
    AWARD_POWER_FEATURES = 1,
    AWARD_ECO_FEATURES = 2,
    // Waste of 3 cells or more across, pulled down.
    AWARD_BIG_WASTE = 3,
    AWARD_SHOPS = 4,
    AWARD_CAFES = 5,
    AWARD_BANKS = 6,
    AWARD_FOREST_RESERVES = 7,
    AWARD_HOUSING_COMPLEXES = 8,
    // A cafe greened to its second eco level; award 13 the same for a hotel.
    AWARD_GREEN_CAFE = 9,
    AWARD_REPAIRS = 10,
    AWARD_WORKERS_BOUGHT = 11,
    // Enough townsfolk at once.
    AWARD_POPULATION = 12,
    AWARD_GREEN_HOTEL = 13,
    AWARD_WIND_GENERATORS = 14,
    AWARD_SUN_STATIONS = 15,
    // A pet house, farm, eco house or fountain brought to its top level.
    AWARD_TOP_PET_HOUSE = 16,
    AWARD_TOP_FARM = 17,
    AWARD_TOP_ECO_HOUSE = 18,
    AWARD_TOP_FOUNTAIN = 19,
    // Given by the level at its end: no free plot left, gold with little time to spare, a garden, a
    // park and a forest reserve on one level, gold on every level.
    AWARD_NO_FREE_PLOT = 20,
    AWARD_CLOSE_GOLD = 21,
    AWARD_GREEN_TRIO = 22,
    // Waste less than 3 cells across, pulled down.
    AWARD_SMALL_WASTE = 23,
    AWARD_ALL_GOLD = 24,
    AWARDS_COUNT = 25
};

// How a deed reaches its award.
enum eAwardKind
{
    // The deed adds to a counter kept in the profile; the award comes when it reaches the threshold.
    AWARD_KIND_COUNTER = 0,
    // The deed reports a figure; the award comes when one reaches the threshold.
    AWARD_KIND_VALUE = 1,
    // The deed itself earns the award.
    AWARD_KIND_DIRECT = 2
};

eAwardKind awardKind(eAwards award);
