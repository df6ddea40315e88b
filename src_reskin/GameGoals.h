// The level's goals: what the player must reach to win the level. The unit actions and commands
// report events (a building finished, a unit sold) and flag the goals that are recounted from the
// level's units; each report advances the first goal of its kind that accepts it.
#pragma once

#include "Units/UnitsPrerequisites.h"
#include "vrxTypes.h"

#include <vector>

enum eGoalType
{
    GOAL_MONEY = 0,
    GOAL_BUILD = 1,
    GOAL_DESTROY = 2,
    GOAL_UPGRADE = 3,
    GOAL_ECOLOGY = 4,
    GOAL_REPAIR = 5,
    GOAL_POWER_FEATURE = 6,
    GOAL_ECO_FEATURE = 7,
    GOAL_POPULATION = 8,
    GOAL_NO_FREE_PLOT = 9,
    GOAL_BUY = 10,
    GOAL_SELL = 11,
    GOAL_UNIT_COUNT = 12,
    GOAL_POWER_LEVEL_COUNT = 13,
    GOAL_ECO_LEVEL_COUNT = 14,
    GOAL_INCOME = 15,
    GOAL_WORKERS = 16
};

struct sGoal
{
    vrx::Int m_type = 0;
    vrx::UTFString m_text;
    vrx::UTFString m_title;
    vrx::UTFString m_descr;
    // -1 when the goal names no unit type.
    vrx::Int m_unit_type_id = -1;
    vrx::String m_unit_type;
    // Empty or "no" for any category.
    vrx::String m_category;
    vrx::String m_icon;
    vrx::String m_location;
    vrx::Int m_number = 0;
    vrx::Int m_current = 0;
    vrx::Int m_count = 0;
    vrx::Int m_extra = 0;
    // A recounted goal counts again before its next test.
    vrx::Bool m_recount = true;
};

class cGameGoals
{
public:
    // One report; unit may be empty. Recounted kinds are only flagged.
    void update(eGoalType type, cUnitPtr unit, vrx::Int number);
    // Both type names are "Garden" or "Garden_G".
    static vrx::Bool isGardenTypes(vrx::Int type1, vrx::Int type2);

    std::vector<sGoal> m_goals;
    // Reports that reached a goal since the goals panel last looked.
    vrx::Int m_updates = 0;

private:
    vrx::Bool accepts(const sGoal& goal, const cUnitPtr& unit) const;
};

// The short display text of a value: up to 999 in digits, then with "k" or "m", "---" from a
// thousand million on.
vrx::UTFString convertGoalParam(const vrx::Int& param, vrx::Bool use_floor);
