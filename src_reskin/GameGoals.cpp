/*
 * Tracks the level's goals, read from the level XML, and the progress the game reports through
 * update and updateOneParamGoal. Counting goals are only marked for a recount when units change;
 * isDone recounts them from the game's units the next time it is asked. Each change to progress
 * calls m_sigUpdate, which refreshes the level interface. save writes only the progress fields of
 * each goal, so load expects the goals already read from the same level, in the same order.
 */
#include "GameGoals.h"
#include "Controllers/ActionItem.h"
#include "Game.h"
#include "SaveRecord.h"
#include "vrxLog.h"
#include "vrxParsers.h"
#include "vrxXml.h"
#include "Units/Unit.h"
#include "Units/UnitType.h"
#include "Units/UnitsConfig.h"
#include "vrxCallStack.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

vrx::Bool cGameGoals::isGardenType(const vrx::String& name)
{
    return name == "Garden" || name == "Garden_G" || name == "Allotment" || name == "Orchard";
}

// A goal for one garden type accepts a unit of any garden type. Without the unit registry nothing
// counts as a garden.
vrx::Bool cGameGoals::isGardenTypes(vrx::Int type1, vrx::Int type2)
{
    const cUnitsConfig* registry = cUnitsConfig::getSingletonPtr();
    if (!registry)
        return false;
    return isGardenType(registry->unitTypeName(type1)) && isGardenType(registry->unitTypeName(type2));
}

// A category other than "no" decides on its own and rejects a null unit. Otherwise a type id of -1
// accepts any unit, null included.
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

// Income, free-plot and unit-driven goals change only the first goal of their type that applies,
// and then return. The three counting kinds mark every goal of that type and do not signal. A
// unit-driven goal that rejects the unit lets the next goal of the same type try.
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
            m_sigUpdate();
            return;
        case GOAL_NO_FREE_PLOT:
            goal.m_recount = true;
            m_sigUpdate();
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
                m_sigUpdate();
                return;
            }
        }
    }
    VRX_CATCH("void cGameGoals::update(eGoalType type, cUnitPtr unit, Int number)")
}

void cGameGoals::loadXML(vrx::iXml* xml_doc, const vrx::String& file_name)
{
    VRX_TRY
    m_goals.clear();
    vrx::iXml* goals = nullptr;
    if (!xml_doc->getChild("Goals", goals) || !goals)
        return;
    const vrx::UInt count = goals->getChildrenCount();
    // Slots are sized to the children, so a child that cannot be read keeps a default goal in its
    // place, which keeps the indexes used by save and load in step.
    m_goals.resize(count);
    for (vrx::UInt i = 0; i < count; ++i)
    {
        vrx::iXml* item = nullptr;
        if (!goals->getChildAt(i, item, nullptr) || !item)
            continue;
        sGoal& goal = m_goals[i];
        vrx::parseValue(goal.m_type, item->getAttribute("type"));
        vrx::parseValue(goal.m_number, item->getAttribute("number"));
        vrx::parseValue(goal.m_count, item->getAttribute("count"));
        goal.m_location = item->getAttribute("location");
        goal.m_category = item->getAttribute("category");
        goal.m_icon = item->getAttribute("icon");
        const vrx::String& unit_type = item->getAttribute("unit_type");
        // Parameter goals never take a unit type and keep their default id.
        if (!sGoal::isParamGoal(goal.m_type) && !unit_type.empty())
        {
            // An unknown name gets a number no type has, so the goal matches no unit (never the -1
            // that stands for any unit).
            cUnitsConfig* registry = cUnitsConfig::getSingletonPtr();
            goal.m_unit_type_id = registry ? registry->unitIntTypeFromData(
                                                 unit_type, file_name + " goal " + std::to_string(i + 1))
                                           : -2;
            goal.m_unit_type = unit_type;
        }
        goal.m_text = vrx::UTFString(item->getAttribute("text"));
        goal.m_title = vrx::UTFString(item->getAttribute("title"));
        goal.m_descr = vrx::UTFString(item->getAttribute("descr"));
    }
    VRX_CATCH("void cGameGoals::loadXML(iXml* xml_doc, const String& file_name)")
}

void cGameGoals::updateOneParamGoal(vrx::Int actual_param_value, eGoalType goal_type)
{
    VRX_TRY
    for (sGoal& goal : m_goals)
    {
        if (goal.m_type != goal_type)
            continue;
        // Money and workers keep the best figure reached, so 500 followed by 300 stays at 500; the
        // other kinds follow the latest value. Only the first goal of the type is changed.
        if (goal_type == GOAL_MONEY || goal_type == GOAL_WORKERS)
            goal.m_current = std::max(goal.m_current, actual_param_value);
        else
            goal.m_current = actual_param_value;
        m_sigUpdate();
        return;
    }
    VRX_CATCH("void cGameGoals::updateOneParamGoal(Int actual_param_value, eGoalType goal_type)")
}

vrx::Bool cGameGoals::isAllGoalsDone()
{
    VRX_TRY
    m_sigUpdate();
    vrx::Bool all = true;
    for (sGoal& goal : m_goals)
        all = goal.isDone() && all;
    return all;
    VRX_CATCH("Bool cGameGoals::isAllGoalsDone()")
}

void cGameGoals::m_sigUpdate()
{
    ++m_updates;
    if (cGame* game = cGame::getSingletonPtr())
        game->levelInterface().updateGameGoals();
}

void cGameGoals::save(Ogre::DataStream& saver) const
{
    for (const sGoal& goal : m_goals)
        goal.save(saver);
}

// The goals are read into a copy, so a record that fails partway leaves the current progress as it
// was.
vrx::Bool cGameGoals::load(Ogre::DataStream& loader)
{
    VRX_TRY
    cRecordReader reader(loader, "goal");
    // Read whole before any goal changes.
    std::vector<sGoal> goals = m_goals;
    for (sGoal& goal : goals)
        if (!goal.read(reader))
            return false;
    m_goals = goals;
    return true;
    VRX_CATCH("Bool cGameGoals::load(DataStream& loader)")
}

vrx::Bool sGoal::isParamGoal(vrx::Int type)
{
    return type == GOAL_MONEY || type == GOAL_ECOLOGY || type == GOAL_POPULATION || type == GOAL_NO_FREE_PLOT ||
           type == GOAL_INCOME || type == GOAL_WORKERS;
}

// Counts the player's units that are idle or upgrading, or held by a repair action in any state.
// Unlike accepts, a set type id takes precedence over the category.
vrx::Bool sGoal::counts(const cUnitPtr& unit) const
{
    const vrx::Int state = unit->getState();
    // A unit under repair is held by its repair action.
    const vrx::Bool repaired = unit->m_lock == RepairActionItemType;
    if (!unit->isPlayer() || !(state == US_IDLE || state == US_UPGRADE || repaired))
        return false;
    if (m_unit_type_id != -1)
    {
        const vrx::Int type = unit->unitType() ? unit->unitType()->m_type_id : -1;
        return type == m_unit_type_id || cGameGoals::isGardenTypes(m_unit_type_id, type);
    }
    if (m_category.empty() || m_category == "no")
        return true;
    return unit->isCategoryOf(m_category);
}

vrx::Int sGoal::recount() const
{
    vrx::Int count = 0;
    const cGame* game = cGame::getSingletonPtr();
    if (!game)
        return 0;
    for (const cUnitPtr& unit : game->m_units)
    {
        if (!counts(unit))
            continue;
        // Levels count from 0, hence the + 1: a count of 3 is met by a power level of 2 or more.
        if (m_type == GOAL_UNIT_COUNT || (m_type == GOAL_POWER_LEVEL_COUNT && unit->powerUpLevel() + 1 >= m_count) ||
            (m_type == GOAL_ECO_LEVEL_COUNT && unit->ecoUpLevel() + 1 >= m_count))
            ++count;
    }
    return count;
}

vrx::Bool sGoal::isDone()
{
    VRX_TRY
    switch (m_type)
    {
    case GOAL_NO_FREE_PLOT:
        if (m_recount)
        {
            cGame* game = cGame::getSingletonPtr();
            m_current = game ? game->freeCellsNumber() : 0;
            m_recount = false;
        }
        return m_current == 0;
    case GOAL_UNIT_COUNT:
    case GOAL_POWER_LEVEL_COUNT:
    case GOAL_ECO_LEVEL_COUNT:
        if (m_recount)
        {
            m_recount = false;
            m_current = recount();
        }
        return m_current >= m_number;
    default:
        return m_current >= m_number;
    }
    VRX_CATCH("Bool sGoal::isDone()")
}

void sGoal::save(Ogre::DataStream& saver) const
{
    writeValue<vrx::Int>(saver, m_current);
    writeValue<vrx::Int>(saver, m_extra);
    writeValue<vrx::Bool>(saver, m_recount);
}

vrx::Bool sGoal::read(cRecordReader& reader)
{
    return reader.read(m_current, "current") && reader.read(m_extra, "extra") && reader.read(m_recount, "recount");
}

// 999 stays "999". With floor, 1290 shows as "1.2k". Without it, 2050 shows as "2k" because its
// fraction 0.05 is under 0.099, and 1360 shows as "1.4k". 150000 shows as "150k", 2500000 as "2m",
// and anything above 999999999 as "---".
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

vrx::UTFString goalCounterText(const sGoal& goal, vrx::Bool short_form)
{
    if (goal.m_type == GOAL_NO_FREE_PLOT)
        return vrx::UTFString(std::to_string(goal.m_current) + " left");
    if (!short_form)
        return vrx::UTFString(std::to_string(goal.m_current) + "/" + std::to_string(goal.m_number));
    // The current figure is floored but the target is not, so 1990 of 2000 reads "1.9k/2k" and
    // never looks finished early.
    return vrx::UTFString(convertGoalParam(goal.m_current, true).asUTF8() + "/" +
                          convertGoalParam(goal.m_number, false).asUTF8());
}
