// The campaign teaches one idea at a time. A figure is shown from the level the game configuration
// opens it on, a command from the level of the tutorial's tip that teaches it; an idea no tip
// teaches (buying, upgrading) is shown on the first level that asks for it, when a goal's
// description or the loading hint there says how it is done. Every level asks only for what has
// been shown by then: through its goals, its problems (breakdowns, waste, a power shortage, plots for
// sale), the features its buildings start with and the builders its recorded win hires. A level whose
// goals need more builders than it starts with says where to hire them where the player reads.
#include "ShippedDataFixture.h"
#include "GameConfig.h"
#include "GameGoals.h"
#include "LevelCommands.h"
#include "LevelFile.h"
#include "Tutorial/TutorialManager.h"
#include "Units/UnitType.h"
#include "Units/UnitUpgrade.h"
#include "Units/UnitsConfig.h"
#include "vrxParsers.h"
#include "vrxXmlResource.h"

#include <OgreResourceGroupManager.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace vrx::test
{
    namespace
    {
        enum eIdea
        {
            IDEA_BUILD,
            IDEA_ECOLOGY,
            IDEA_ECO_FEATURE,
            IDEA_CLEAR,
            IDEA_SELL,
            IDEA_REPAIR,
            IDEA_WORKERS,
            IDEA_HIRE,
            IDEA_PEOPLE,
            IDEA_POWER,
            IDEA_POWER_FEATURE,
            IDEA_BUY,
            IDEA_UPGRADE,
            IDEAS_COUNT
        };

        const char* const kIdeaNames[IDEAS_COUNT] = {
            "building",        "the ecology figure", "eco features",     "clearing", "selling",
            "repairs",         "the workers figure", "hiring workers",   "the people figure",
            "the power figure", "power features",    "buying",           "upgrading"};

        // The ideas each kind of goal asks for.
        const std::map<Int, std::vector<eIdea>> kGoalIdeas = {
            {GOAL_BUILD, {IDEA_BUILD}},
            {GOAL_DESTROY, {IDEA_CLEAR}},
            {GOAL_UPGRADE, {IDEA_UPGRADE}},
            {GOAL_ECOLOGY, {IDEA_ECOLOGY}},
            {GOAL_REPAIR, {IDEA_REPAIR}},
            {GOAL_POWER_FEATURE, {IDEA_POWER, IDEA_POWER_FEATURE}},
            {GOAL_ECO_FEATURE, {IDEA_ECO_FEATURE}},
            {GOAL_POPULATION, {IDEA_PEOPLE}},
            {GOAL_NO_FREE_PLOT, {IDEA_BUILD}},
            {GOAL_BUY, {IDEA_BUY}},
            {GOAL_SELL, {IDEA_SELL}},
            {GOAL_UNIT_COUNT, {IDEA_BUILD}},
            {GOAL_POWER_LEVEL_COUNT, {IDEA_POWER, IDEA_POWER_FEATURE}},
            {GOAL_ECO_LEVEL_COUNT, {IDEA_ECO_FEATURE}},
            {GOAL_WORKERS, {IDEA_WORKERS, IDEA_HIRE}}};

        // An idea and a word the texts use for it.
        struct sIdeaWord
        {
            eIdea idea;
            const char* word;
        };

        // The ideas without a tip and the word their explanation uses.
        const sIdeaWord kTaughtByText[] = {{IDEA_BUY, "buy"}, {IDEA_UPGRADE, "upgrade"}};

        // The figures whose names the texts use.
        const sIdeaWord kNamedFigures[] = {{IDEA_POWER, "power"}, {IDEA_PEOPLE, "population"}, {IDEA_ECOLOGY, "ecology"}};

        // The old house falling apart that the tutorial has the player pull down where it teaches
        // clearing: broken, it asks for no repair.
        const char* const kClearedByTheTutorial = "OldHouseSmall_tutor";

        std::string lower(std::string text)
        {
            std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
            return text;
        }

        // One shipped level as the teaching reads it.
        struct sLevelRead
        {
            Int number = 0;
            std::vector<sGoal> goals;
            Int power = 0;
            Vector2 damage, garbage_number, lot_delay;
            Bool waste_lots = false;
            std::vector<sLevelUnit> units;
            Int men = 0;
            // The goals' descriptions and the loading hint, as the player reads them.
            std::string read_texts;
            // What the level asks for, each with why.
            std::vector<std::pair<eIdea, std::string>> asks;
            // A goal's building that needs more workers than the level starts with; empty for none.
            std::string needs_hiring;
        };

        class LevelTeaching : public ShippedDataFixture
        {
        protected:
            static iXml* child(iXml* parent, const char* name)
            {
                iXml* found = nullptr;
                return parent && parent->getChild(name, found) ? found : nullptr;
            }

            static std::vector<iXml*> children(iXml* parent)
            {
                std::vector<iXml*> out;
                for (UInt i = 0; parent && i < parent->getChildrenCount(); ++i)
                {
                    iXml* element = nullptr;
                    if (parent->getChildAt(i, element, nullptr) && element)
                        out.push_back(element);
                }
                return out;
            }

            // The level each tip belongs to, in tip order.
            std::vector<Int> tipLevels()
            {
                XmlResourcePtr file = iResourceManager::getSingleton().getXml("Tutorial/Tutorial.xml");
                std::vector<Int> levels;
                for (iXml* tip : children(child(file->getXml(), "Tips")))
                {
                    Int level = 0;
                    parseValue(level, tip->getAttribute("Level"));
                    levels.push_back(level);
                }
                return levels;
            }

            std::vector<std::string> hints()
            {
                XmlResourcePtr file = iResourceManager::getSingleton().getXml("UI/Preloader.xml");
                std::vector<std::string> out;
                for (iXml* hint : children(child(file->getXml(), "Hints")))
                    out.push_back(hint->getAttribute("title") + ". " + hint->getAttribute("descr"));
                return out;
            }

            std::set<String> typesOf(const char* category)
            {
                tIntToUnitTypeMap listed;
                cUnitsConfig::getSingleton().getUnitTypesByCategory(listed, category);
                std::set<String> names;
                for (const cUnitTypePtr& type : listed)
                    names.insert(type->m_name);
                return names;
            }

            static Int menPrice(const cUnitTypePtr& type)
            {
                return type && !type->m_upgrades.empty() ? type->m_upgrades.front()->ResUp.getItemValue(RESOURCE_MEN) : 0;
            }

            // The levels as shipped, each with what it asks for; empty when one cannot be read.
            std::vector<sLevelRead> readLevels()
            {
                const std::vector<std::string> level_hints = hints();
                const std::set<String> waste = typesOf("waste"), dynwaste = typesOf("dynwaste"),
                                       industrial = typesOf("industrial");
                std::vector<sLevelRead> levels;
                for (Int number = 1;
                     Ogre::ResourceGroupManager::getSingleton().resourceExists("GameData", "Levels/n" + std::to_string(number) + ".xml");
                     ++number)
                {
                    const String file = "Levels/n" + std::to_string(number) + ".xml";
                    XmlResourcePtr resource = iResourceManager::getSingleton().getXml(file);
                    iXml* root = resource->getXml();
                    sLevelRead level;
                    level.number = number;
                    cGameGoals goals;
                    goals.loadXML(root, file);
                    level.goals = goals.m_goals;
                    parseValue(level.power, root->getAttribute("Power"));
                    parseValue(level.damage, root->getAttribute("no_damage_delay"));
                    parseValue(level.garbage_number, root->getAttribute("dyn_garbage_number"));
                    parseValue(level.lot_delay, root->getAttribute("no_lot_delay"));
                    for (iXml* item : children(child(root, "InitialResources")))
                        if (item->getAttribute("Name") == "Men")
                            parseValue(level.men, item->getAttribute("Count"));
                    UInt index = 0;
                    for (iXml* element : children(child(root, "Cells")))
                    {
                        sLevelCell cell;
                        if (readLevelCell(element, file, ++index, cell))
                            level.waste_lots = level.waste_lots || cell.waste;
                    }
                    index = 0;
                    for (iXml* element : children(child(root, "Units")))
                    {
                        sLevelUnit unit;
                        if (readLevelUnit(element, file, ++index, unit))
                            level.units.push_back(unit);
                    }
                    for (const sGoal& goal : level.goals)
                        level.read_texts += goal.m_title.asUTF8() + ". " + goal.m_text.asUTF8() + ". " +
                                            goal.m_descr.asUTF8() + "\n";
                    if (number <= static_cast<Int>(level_hints.size()))
                        level.read_texts += level_hints[number - 1];
                    level.read_texts = lower(level.read_texts);

                    auto ask = [&](eIdea idea, const std::string& why) { level.asks.push_back({idea, why}); };
                    // A figure named in what the player reads is one the level speaks of.
                    for (const auto& named : kNamedFigures)
                        if (level.read_texts.find(named.word) != std::string::npos)
                            ask(named.idea, "its texts, which speak of \"" + std::string(named.word) + "\"");
                    Int power_use = 0, power_made = level.power;
                    for (const sGoal& goal : level.goals)
                    {
                        const std::string why = "the goal \"" + goal.m_text.asUTF8() + "\"";
                        auto ideas = kGoalIdeas.find(goal.m_type);
                        if (ideas != kGoalIdeas.end())
                            for (eIdea idea : ideas->second)
                                ask(idea, why);
                        if (goal.m_type == GOAL_UNIT_COUNT && industrial.count(goal.m_unit_type))
                            ask(IDEA_POWER, why);
                        if (goal.m_type == GOAL_BUILD && !goal.m_unit_type.empty())
                        {
                            const UnitTypeId id = cUnitsConfig::getSingleton().typeIdOrNone(goal.m_unit_type);
                            const cUnitTypePtr type = id >= 0 ? cUnitsConfig::getSingleton().unitType(id) : cUnitTypePtr();
                            if (type && type->Power)
                                power_use += goal.m_number * type->powerConsumptionValue(-1);
                            if (type && menPrice(type) > level.men)
                            {
                                level.needs_hiring = why + " (a building of " + std::to_string(menPrice(type)) +
                                                     " workers, " + std::to_string(level.men) + " at the start)";
                                ask(IDEA_HIRE, level.needs_hiring);
                            }
                        }
                    }
                    if (level.damage.x > 0.0f)
                        ask(IDEA_REPAIR, "breakdowns");
                    if (level.waste_lots && level.garbage_number.y > 0.0f)
                        ask(IDEA_CLEAR, "garbage that comes");
                    if (level.lot_delay.x > 0.0f)
                        ask(IDEA_BUY, "plots for sale");
                    for (const sLevelUnit& unit : level.units)
                    {
                        const String& name = unit.type->m_name;
                        if (unit.damaged && unit.id != kClearedByTheTutorial)
                            ask(IDEA_REPAIR, "the broken " + name);
                        if (waste.count(name) || dynwaste.count(name))
                            ask(IDEA_CLEAR, "the waste " + name);
                        if (unit.power_level >= 0)
                            ask(IDEA_POWER_FEATURE, "the " + name + " with a power feature");
                        if (unit.eco_level >= 0)
                            ask(IDEA_ECO_FEATURE, "the " + name + " with an eco feature");
                        if (unit.type->Power)
                        {
                            power_use += unit.type->powerConsumptionValue(unit.power_level);
                            power_made += unit.type->powerSupplyValue(unit.power_level);
                        }
                    }
                    // The tool panel offers a feature of a building on the map or in the build
                    // menu from the level its first step opens.
                    std::set<cUnitTypePtr> present;
                    for (const sLevelUnit& unit : level.units)
                        present.insert(unit.type);
                    const cUnitsConfig& types = cUnitsConfig::getSingleton();
                    for (Int id = 0; id < types.namesCount(); ++id)
                        if (const cUnitTypePtr type = types.unitType(id))
                            if (!type->m_upgrades.empty() && type->m_upgrades.front()->Plan.Level > 0 &&
                                type->m_upgrades.front()->Plan.Level <= number)
                                present.insert(type);
                    for (const cUnitTypePtr& type : present)
                    {
                        if (!type->m_power_features.empty() && type->m_power_features.front().Plan.Level <= number)
                            ask(IDEA_POWER_FEATURE, "the power feature the tool panel offers for the " + type->m_name);
                        if (!type->m_eco_features.empty() && type->m_eco_features.front().Plan.Level <= number)
                            ask(IDEA_ECO_FEATURE, "the eco feature the tool panel offers for the " + type->m_name);
                    }
                    if (power_use > power_made)
                        ask(IDEA_POWER, "a power shortage (" + std::to_string(power_use) + " used, " +
                                            std::to_string(power_made) + " made)");
                    const sSolution solution = parseSolution(readShippedSolution(number));
                    for (const sSolutionStep& step : solution.steps)
                        if (step.verb == "builders")
                            ask(IDEA_HIRE, "its recorded win, which hires workers");
                    levels.push_back(level);
                }
                return levels;
            }

        };
    }

    TEST_F(LevelTeaching, EveryLevelAsksOnlyForWhatHasBeenShown)
    {
        const std::vector<Int> tips = tipLevels();
        ASSERT_EQ(static_cast<size_t>(TIPS_COUNT), tips.size());
        const std::vector<sLevelRead> levels = readLevels();
        ASSERT_EQ(40u, levels.size());

        Int shown[IDEAS_COUNT];
        shown[IDEA_BUILD] = tips[2];
        shown[IDEA_ECOLOGY] = m_config->m_show_eco_param_lvl;
        shown[IDEA_ECO_FEATURE] = tips[10];
        shown[IDEA_CLEAR] = tips[12];
        shown[IDEA_SELL] = tips[13];
        shown[IDEA_REPAIR] = tips[15];
        shown[IDEA_WORKERS] = m_config->m_show_worker_param_lvl;
        shown[IDEA_HIRE] = tips[17];
        shown[IDEA_PEOPLE] = m_config->m_show_ppl_param_lvl;
        shown[IDEA_POWER] = m_config->m_show_power_param_lvl;
        shown[IDEA_POWER_FEATURE] = tips[22];
        // An idea without a tip is shown where it is first asked for, when that level says how.
        for (const auto& taught : kTaughtByText)
        {
            shown[taught.idea] = INT_MAX;
            for (const sLevelRead& level : levels)
            {
                const auto& asks = level.asks;
                if (std::none_of(asks.begin(), asks.end(), [&](const auto& a) { return a.first == taught.idea; }))
                    continue;
                EXPECT_TRUE(level.read_texts.find(taught.word) != std::string::npos &&
                            level.read_texts.find("click") != std::string::npos)
                    << "level " << level.number << " is the first to ask for " << kIdeaNames[taught.idea]
                    << " and no goal description or loading hint there says how";
                shown[taught.idea] = level.number;
                break;
            }
        }

        for (const sLevelRead& level : levels)
            for (const auto& ask : level.asks)
                EXPECT_GE(level.number, shown[ask.first])
                    << "level " << level.number << " asks for " << kIdeaNames[ask.first] << " by " << ask.second
                    << ", shown on level " << shown[ask.first];
    }

    // A level that needs more workers than it starts with tells where they are hired, in a text
    // the player reads (the level's briefing pages are never shown).
    TEST_F(LevelTeaching, ALevelThatNeedsHiringSaysSoWhereThePlayerReads)
    {
        for (const sLevelRead& level : readLevels())
        {
            if (level.needs_hiring.empty())
                continue;
            std::string read = level.read_texts;
            std::transform(read.begin(), read.end(), read.begin(), [](unsigned char c) { return std::tolower(c); });
            EXPECT_TRUE(read.find("hire") != std::string::npos && read.find("workers") != std::string::npos)
                << "level " << level.number << " needs hiring for " << level.needs_hiring
                << " and no goal description or loading hint says so";
        }
    }
}
