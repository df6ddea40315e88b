#include "GameGoals.h"
#include "Units/Unit.h"
#include "Units/UnitType.h"
#include "Units/UnitsConfig.h"
#include "vrxCallStack.h"

#include <cmath>
#include <cstdio>
#include <string>

vrx::Bool cGameGoals::isGardenTypes(vrx::Int type1, vrx::Int type2)
{
    const cUnitsConfig* registry = cUnitsConfig::getSingletonPtr();
    if (!registry)
        return false;
    auto garden = [&](vrx::Int type) {
        const vrx::String name = registry->unitTypeName(type);
        return name == "Garden" || name == "Garden_G";
    };
    return garden(type1) && garden(type2);
}

vrx::Bool cGameGoals::accepts(const sGoal& goal, const cUnitPtr& unit) const
{
    if (!goal.m_category.empty() && goal.m_category != "no")
        return unit && unit->isCategoryOf(goal.m_category);
    if (goal.m_unit_type_id == -1)
        return true;
    if (!unit)
        return false;
    const vrx::Int type = unit->unitType() ? unit->unitType()->m_type_id : -1;
    return type == goal.m_unit_type_id || isGardenTypes(goal.m_unit_type_id, type);
}

void cGameGoals::update(eGoalType type, cUnitPtr unit, vrx::Int number)
{
    VRX_TRY
    for (sGoal& goal : m_goals)
    {
        if (goal.m_type != type)
            continue;
        switch (type)
        {
        case GOAL_INCOME:
            goal.m_current = number;
            ++m_updates;
            return;
        case GOAL_NO_FREE_PLOT:
            goal.m_recount = true;
            ++m_updates;
            return;
        case GOAL_UNIT_COUNT:
        case GOAL_POWER_LEVEL_COUNT:
        case GOAL_ECO_LEVEL_COUNT:
            goal.m_recount = true;
            break;
        default:
            if (accepts(goal, unit))
            {
                goal.m_current += number;
                ++m_updates;
                return;
            }
        }
    }
    VRX_CATCH("void cGameGoals::update(eGoalType type, cUnitPtr unit, Int number)")
}

vrx::UTFString convertGoalParam(const vrx::Int& param, vrx::Bool use_floor)
{
    char text[32];
    if (param <= 999)
        return vrx::UTFString(std::to_string(param));
    if (param <= 99999)
    {
        if (use_floor)
        {
            const vrx::Float x = std::floor(static_cast<vrx::Float>(param) / 100.0f) / 10.0f;
            std::snprintf(text, sizeof(text), "%.1fk", static_cast<double>(x));
            return vrx::UTFString(text);
        }
        const vrx::Float f = static_cast<vrx::Float>(param) / 1000.0f;
        if (f - std::floor(f) < 0.099f)
            return vrx::UTFString(std::to_string(static_cast<vrx::Int>(f)) + "k");
        std::snprintf(text, sizeof(text), "%.1fk", static_cast<double>(f));
        return vrx::UTFString(text);
    }
    if (param <= 999999)
        return vrx::UTFString(std::to_string(param / 1000) + "k");
    if (param <= 999999999)
        return vrx::UTFString(std::to_string(param / 1000000) + "m");
    return vrx::UTFString("---");
}
