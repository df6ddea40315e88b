// The level's goals: what the player must reach to win the level. The unit actions and commands
// report events (a building finished, a unit sold) and flag the goals that are recounted from the
// level's units; each report advances the first goal of its kind that accepts it.
#pragma once

#include "Units/UnitsPrerequisites.h"
#include "vrxTypes.h"

#include <vector>

namespace Ogre
{
    class DataStream;
}
namespace vrx
{
    class iXml;
}
class cRecordReader;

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

    // The goal's test; a flagged recounted goal (free plots, unit counts) counts the level first.
    vrx::Bool isDone();
    // Whether the level file's unit_type is read: the parameter goals name no unit.
    static vrx::Bool isParamGoal(vrx::Int type);
    // What a save keeps of a goal: the value reached, the spare number and the recount flag.
    void save(Ogre::DataStream& saver) const;
    vrx::Bool read(cRecordReader& reader);

private:
    // The recount filter: the player's unit, idle, upgrading or under repair, of the goal's type
    // (or a garden for a garden) or, naming none, of its category.
    vrx::Bool counts(const cUnitPtr& unit) const;
    vrx::Int recount() const;
};

class cGameGoals
{
public:
    // The goals of a level file's root ("Goals", one child a goal, in file order).
    void loadXML(vrx::iXml* xml_doc, const vrx::String& file_name);
    // One report; unit may be empty. Recounted kinds are only flagged. A report advances only the
    // first goal of its kind that accepts it.
    void update(eGoalType type, cUnitPtr unit, vrx::Int number);
    // A new value of a parameter goal; money and workers keep their highest value.
    void updateOneParamGoal(vrx::Int actual_param_value, eGoalType goal_type);
    // Every goal is tested (and recounted when flagged), not only up to the first one not done.
    vrx::Bool isAllGoalsDone();
    // The goals panel is told that a goal changed.
    void m_sigUpdate();
    // The goals' save records, one per goal in file order, without a count: a reader needs the
    // goals of the same level file. False when the save runs short (logged).
    void save(Ogre::DataStream& saver) const;
    vrx::Bool load(Ogre::DataStream& loader);
    // A garden of the build menu ("Garden", "Garden_G") or of a district's map ("Allotment",
    // "Orchard"); goals and awards count them alike.
    static vrx::Bool isGardenType(const vrx::String& name);
    // Both types are gardens.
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
// What a goal's counter reads: its value over its target ("1.0k/2k" in short form, "1000/2000"
// in full), or, for the goal of no free lot, which has no target, the lots still free ("3 left").
vrx::UTFString goalCounterText(const sGoal& goal, vrx::Bool short_form);
