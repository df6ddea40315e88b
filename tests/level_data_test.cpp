// The shipped levels as the data build packs them: every level file's goals, results, timers, cells
// and units read without a log line, and the levels together asking for every kind of goal and
// putting down every kind of building, power user and waste; each level laying a street of its own
// (no two alike in their lots and roads, wherever on the lattice they lie); and no level starting
// with the money that earns the award for holding it; every goal met only by what its words name,
// the old park's clearing played on its street; and every number a goal's words give being its
// target. (Loading every level whole is the level
// tests' business.)
#include "ShippedDataFixture.h"
#include "ShippedLevelFixture.h"
#include "Game.h"
#include "GameConfig.h"
#include "GameGoals.h"
#include "LevelFile.h"
#include "Units/Unit.h"
#include "Units/UnitType.h"
#include "Units/UnitUpgrade.h"
#include "Units/UnitsConfig.h"
#include "vrxParsers.h"
#include "vrxXmlResource.h"

#include <OgreResourceGroupManager.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vrx::test
{
    namespace
    {
        using ShippedLevelGoals = ShippedLevelFixture;

        String levelFile(Int number) { return "Levels/n" + std::to_string(number) + ".xml"; }

        class ShippedLevels : public ShippedDataFixture
        {
        protected:
            // Calls check with each goal of every shipped level, read as the game reads the level.
            void forEachGoal(const std::function<void(const sGoal& goal)>& check)
            {
                for (Int number = 1; exists(levelFile(number)); ++number)
                {
                    XmlResourcePtr resource = iResourceManager::getSingleton().getXml(levelFile(number));
                    ASSERT_TRUE(resource->getXml()) << levelFile(number);
                    cGameGoals goals;
                    goals.loadXML(resource->getXml(), levelFile(number));
                    for (const sGoal& goal : goals.m_goals)
                    {
                        SCOPED_TRACE("level " + std::to_string(number) + ", goal \"" + goal.m_text.asUTF8() + "\"");
                        check(goal);
                    }
                }
            }
        };

        // A level's street: its lot and road cells (waste lots are lots), moved so that its leftmost
        // and topmost cells lie at 0; each as (x, y, 0 for a lot or 1 for a road).
        using tStreet = std::set<std::vector<Int>>;

        tStreet streetOf(iXml* root, const String& file)
        {
            std::vector<std::vector<Int>> cells;
            iXml* parent = nullptr;
            if (!root->getChild("Cells", parent) || !parent)
                return tStreet();
            for (UInt i = 0; i < parent->getChildrenCount(); ++i)
            {
                iXml* element = nullptr;
                sLevelCell cell;
                if (!parent->getChildAt(i, element, nullptr) || !readLevelCell(element, file, i + 1, cell))
                    continue;
                const String name = cell.type ? cell.type->m_name : String();
                if (name == "LotCell" || name == "RoadCell")
                    cells.push_back({static_cast<Int>(cell.pos.x), static_cast<Int>(cell.pos.y), name == "RoadCell"});
            }
            Int left = 0, top = 0;
            if (!cells.empty())
            {
                left = (*std::min_element(cells.begin(), cells.end(), [](auto& a, auto& b) { return a[0] < b[0]; }))[0];
                top = (*std::min_element(cells.begin(), cells.end(), [](auto& a, auto& b) { return a[1] < b[1]; }))[1];
            }
            tStreet street;
            for (auto& c : cells)
                street.insert({c[0] - left, c[1] - top, c[2]});
            return street;
        }

        // The share of two streets' cells that they have in common (1 for the same street).
        Float likeness(const tStreet& a, const tStreet& b)
        {
            std::vector<std::vector<Int>> common;
            std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(common));
            const size_t together = a.size() + b.size() - common.size();
            return together ? static_cast<Float>(common.size()) / static_cast<Float>(together) : 1.0f;
        }
    }

    TEST_F(ShippedLevels, EveryLevelReadsWholeAndTogetherTheyUseEverything)
    {
        std::set<Int> goal_types;
        std::set<String> placed;
        std::set<Int> blackouts;
        Bool waste_and_garbage = false;
        Int levels = 0;
        for (Int number = 1; exists("Levels/n" + std::to_string(number) + ".xml"); ++number)
        {
            ++levels;
            const String file = "Levels/n" + std::to_string(number) + ".xml";
            SCOPED_TRACE(file);
            XmlResourcePtr resource = iResourceManager::getSingleton().getXml(file);
            iXml* root = resource->getXml();
            ASSERT_TRUE(root);

            cGameGoals goals;
            goals.loadXML(root, file);
            EXPECT_FALSE(goals.m_goals.empty());
            for (const sGoal& goal : goals.m_goals)
            {
                EXPECT_GE(goal.m_type, GOAL_MONEY);
                EXPECT_LE(goal.m_type, GOAL_WORKERS);
                EXPECT_TRUE(goal.m_number > 0 || goal.m_type == GOAL_NO_FREE_PLOT) << goal.m_type;
                EXPECT_FALSE(goal.m_text.empty()) << goal.m_type;
                goal_types.insert(goal.m_type);
            }
            sLevelResults results;
            results.loadXML(root);
            EXPECT_GT(results.GoldTime, 0);
            EXPECT_GT(results.SilverTime, results.GoldTime);

            Int power = -1;
            Vector2 damage, garbage_delay, garbage_number;
            parseValue(power, root->getAttribute("Power"));
            parseValue(damage, root->getAttribute("no_damage_delay"));
            parseValue(garbage_delay, root->getAttribute("dyn_garbage_delay"));
            parseValue(garbage_number, root->getAttribute("dyn_garbage_number"));
            EXPECT_GE(power, 0);
            // The first levels teach building, the ecology, clearing and trading; units break from
            // the level that teaches repairs on.
            EXPECT_EQ(number >= 4, damage.x > 0.0f);
            EXPECT_LE(damage.x, damage.y);
            EXPECT_LE(garbage_delay.x, garbage_delay.y);
            EXPECT_LE(garbage_number.x, garbage_number.y);

            // Every child of the root's element, read as what it is: false stops the test.
            auto each = [&](const char* name, const std::function<Bool(iXml*, UInt)>& read) {
                iXml* parent = nullptr;
                ASSERT_TRUE(root->getChild(name, parent) && parent) << name;
                for (UInt i = 0; i < parent->getChildrenCount(); ++i)
                {
                    iXml* element = nullptr;
                    ASSERT_TRUE(parent->getChildAt(i, element, nullptr) && read(element, i + 1)) << name << " " << i + 1;
                }
            };
            Bool waste = false;
            each("Cells", [&](iXml* element, UInt number) {
                sLevelCell cell;
                if (!readLevelCell(element, file, number, cell))
                    return false;
                waste = waste || cell.waste;
                return true;
            });
            waste_and_garbage = waste_and_garbage || (waste && garbage_number.y > 0.0f && garbage_delay.x > 0.0f);
            each("Units", [&](iXml* element, UInt number) {
                sLevelUnit unit;
                if (!readLevelUnit(element, file, number, unit))
                    return false;
                placed.insert(unit.type->m_name);
                if (unit.type->powerConsumptionValue(unit.power_level) > 0 ||
                    unit.type->powerSupplyValue(unit.power_level) > 0)
                    blackouts.insert(unit.type->Blackout);
                return true;
            });
        }
        EXPECT_GE(levels, 8);
        EXPECT_TRUE(linesWith("Levels/n").empty()) << linesWith("Levels/n").front();

        std::set<Int> every_goal;
        for (Int type = GOAL_MONEY; type <= GOAL_WORKERS; ++type)
            every_goal.insert(type);
        EXPECT_EQ(every_goal, goal_types);
        EXPECT_EQ((std::set<Int>{0, 1, 2, 3}), blackouts);
        EXPECT_TRUE(waste_and_garbage) << "a level with waste lots and garbage that comes";
        // Every type that stands on lots is put down somewhere.
        for (Int id = 0; id < m_units->namesCount(); ++id)
        {
            const cUnitTypePtr type = m_units->unitType(id);
            if (!type || type->Size.x <= 0.0f)
                continue;
            auto is = [&](const char* category) { return m_units->isCategoryOf(type->m_category_id, category); };
            const Bool on_lots = !is("cell") && !is("vehicle") && !is("peds");
            if (on_lots)
            {
                EXPECT_EQ(1u, placed.count(type->m_name)) << type->m_name;
            }
        }
    }

    // Two levels that lay the same lots and roads, or nearly (nine in ten of their cells alike), are
    // the same street told twice.
    TEST_F(ShippedLevels, EachLevelLaysAStreetOfItsOwn)
    {
        std::vector<std::pair<Int, tStreet>> streets;
        for (Int number = 1; exists(levelFile(number)); ++number)
        {
            XmlResourcePtr resource = iResourceManager::getSingleton().getXml(levelFile(number));
            ASSERT_TRUE(resource->getXml()) << levelFile(number);
            streets.push_back({number, streetOf(resource->getXml(), levelFile(number))});
            EXPECT_FALSE(streets.back().second.empty()) << levelFile(number);
        }
        for (size_t a = 0; a < streets.size(); ++a)
            for (size_t b = a + 1; b < streets.size(); ++b)
            {
                const Float alike = likeness(streets[a].second, streets[b].second);
                EXPECT_LT(alike, 0.9f) << "levels " << streets[a].first << " and " << streets[b].first << " lay "
                                       << static_cast<Int>(alike * 100.0f) << "% the same lots and roads";
            }
    }

    // The award for holding a sum asks the player to save it up: no level hands it over at the start.
    TEST_F(ShippedLevels, NoLevelStartsWithTheMoneyOfTheSavingsAward)
    {
        XmlResourcePtr awards = iResourceManager::getSingleton().getXml("Awards/Awards.xml");
        iXml* list = nullptr;
        iXml* first = nullptr;
        ASSERT_TRUE(awards->getXml() && awards->getXml()->getChild("Awards", list) && list &&
                    list->getChildAt(0, first, nullptr) && first);
        Float hold = 0.0f;
        parseValue(hold, first->getAttribute("data"));
        ASSERT_GT(hold, 0.0f);
        for (Int number = 1; exists(levelFile(number)); ++number)
        {
            XmlResourcePtr resource = iResourceManager::getSingleton().getXml(levelFile(number));
            iXml* resources = nullptr;
            ASSERT_TRUE(resource->getXml()->getChild("InitialResources", resources) && resources) << levelFile(number);
            for (UInt i = 0; i < resources->getChildrenCount(); ++i)
            {
                iXml* item = nullptr;
                Float count = 0.0f;
                if (resources->getChildAt(i, item, nullptr) && item->getAttribute("Name") == "Money")
                {
                    parseValue(count, item->getAttribute("Count"));
                    EXPECT_LT(count, hold) << levelFile(number) << " starts with " << count << " of the " << hold
                                           << " the award asks the player to hold";
                }
            }
        }
    }

    // A goal is met only by what its words name. The kind its short text names: "waste" the waste
    // and the litter, "special buildings" the special buildings, "businesses" the shops and
    // offices, "houses" and "flats" the houses, "buildings" anything on a lot but waste; a text
    // that names no kind ("Give 6 eco features") is not read. Every unit type that the goal's
    // filter lets through and that its deed can be done to (any unit not the player's is for sale,
    // waste is cleared but never built, sold or repaired) is of that kind: "Clear 2 buildings" that
    // a litter bag meets fails. A goal of one unit type names it by its build card's name; gardens,
    // which goals count alike, only as "gardens". Words that name a building by its card's name
    // are met by that building alone, whether or not the goal names a type: "Clear the old park"
    // that a new park or a litter bag meets fails. Special buildings are upgraded by the arrow at
    // the end of their bars, not by a click on them, which opens nothing: a goal that counts their
    // upgrades says so. An upgrade goal counts upgrade steps and says so
    // ("3 times", "twice"). A money or workers goal keeps the highest value reached, so it never
    // asks to keep the money. A building on more than one lot is never put on "a free lot".
    TEST_F(ShippedLevels, EveryGoalIsMetOnlyByWhatItsWordsName)
    {
        const auto lower = [](std::string text) {
            std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
            return text;
        };
        const std::vector<String> on_lots = {"house", "commercial", "industrial", "eco_unit", "special", "waste", "dynwaste"};
        const std::set<String> buildings = {"house", "commercial", "industrial", "eco_unit", "special"};
        const struct
        {
            const char* word;
            std::set<String> categories;
        } kinds[] = {{"waste", {"waste", "dynwaste"}},   {"litter", {"dynwaste"}}, {"special building", {"special"}},
                     {"business", {"commercial"}},       {"house", {"house"}},     {"flats", {"house"}},
                     {"building", buildings}};
        // The short names the texts may use for a build card's name.
        const std::map<String, String> short_names = {{"block of flats", "flats"}};

        const cUnitsConfig& units = *m_units;
        const auto categoryOf = [&](const cUnitTypePtr& type) {
            for (const String& category : on_lots)
                if (units.isCategoryOf(type->m_category_id, category))
                    return category;
            return String();
        };
        const auto cardName = [&](const cUnitTypePtr& type) {
            return type->m_upgrades.empty() ? String() : lower(type->m_upgrades.front()->Plan.Name.asUTF8());
        };
        // Whether the text holds the name as words of their own, maybe in the plural; where.
        const auto findName = [](const std::string& text, const std::string& name) {
            const auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
            for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1))
            {
                size_t end = at + name.size();
                if (text.compare(end, 2, "es") == 0 && (end + 2 == text.size() || !letter(text[end + 2])))
                    end += 2;
                else if (end < text.size() && text[end] == 's')
                    ++end;
                if ((at == 0 || !letter(text[at - 1])) && (end == text.size() || !letter(text[end])))
                    return at;
            }
            return std::string::npos;
        };
        // The types whose card names (or short names) a text holds; a name inside a longer one the
        // text also holds ("park" in "old park") does not count.
        const auto namedTypes = [&](const std::string& text) {
            std::vector<std::pair<std::string, Int>> found;
            for (Int id = 0; id < units.namesCount(); ++id)
            {
                const cUnitTypePtr type = units.unitType(id);
                const String name = type ? cardName(type) : String();
                if (name.empty())
                    continue;
                const auto shortened = short_names.find(name);
                for (const String& said : {name, shortened != short_names.end() ? shortened->second : String()})
                    if (!said.empty() && findName(text, said) != std::string::npos)
                        found.push_back({said, id});
            }
            std::set<Int> named;
            for (const auto& name : found)
            {
                Bool inside = false;
                for (const auto& longer : found)
                    inside = inside || (longer.first.size() > name.first.size() &&
                                        longer.first.find(name.first) != std::string::npos);
                if (!inside)
                    named.insert(name.second);
            }
            return named;
        };
        const auto onMoreLots = [](const cUnitTypePtr& type) { return type->Size.x > 1.0f || type->Size.y > 1.0f; };
        // Whether the goal's deed can be done to a unit of the type at all.
        const auto deedTakes = [&](Int goal_type, const cUnitTypePtr& type, const String& category) {
            const Bool waste = category == "waste" || category == "dynwaste";
            switch (goal_type)
            {
            case GOAL_BUILD:
                return !waste;
            case GOAL_DESTROY:
                return category != "special";
            case GOAL_UPGRADE:
                return type->m_upgrades.size() > 1 || !type->m_eco_features.empty() || !type->m_power_features.empty();
            case GOAL_REPAIR:
                return type->Damage > 0;
            case GOAL_POWER_FEATURE:
            case GOAL_POWER_LEVEL_COUNT:
                return !type->m_power_features.empty();
            case GOAL_ECO_FEATURE:
            case GOAL_ECO_LEVEL_COUNT:
                return !type->m_eco_features.empty();
            case GOAL_SELL:
                return type->Trade;
            case GOAL_BUY:
            case GOAL_UNIT_COUNT:
                return true;
            default:
                return false;
            }
        };

        Int checked = 0;
        forEachGoal([&](const sGoal& goal) {
            const std::string text = lower(goal.m_text.asUTF8());
            const std::string descr = lower(goal.m_descr.asUTF8());
            std::vector<cUnitTypePtr> met;
            for (Int id = 0; id < units.namesCount(); ++id)
            {
                const cUnitTypePtr type = units.unitType(id);
                const String category = type ? categoryOf(type) : String();
                if (category.empty() || !deedTakes(goal.m_type, type, category))
                    continue;
                const Bool by_category = !goal.m_category.empty() && goal.m_category != "no";
                if (by_category ? category == goal.m_category
                                : goal.m_unit_type_id < 0 || id == goal.m_unit_type_id ||
                                      cGameGoals::isGardenTypes(goal.m_unit_type_id, id))
                    met.push_back(type);
            }
            for (const auto& kind : kinds)
            {
                if (text.find(kind.word) == std::string::npos)
                    continue;
                ++checked;
                std::string others;
                for (const cUnitTypePtr& type : met)
                    if (!kind.categories.count(categoryOf(type)))
                        others += " " + type->m_name + " (" + categoryOf(type) + ")";
                EXPECT_TRUE(others.empty()) << "met by what \"" << kind.word << "\" does not name:" << others;
                break;
            }
            // The buildings the words name by their cards' names, each only by its longest name
            // ("the old park" names the old park, not a park): nothing else meets the goal,
            // but a garden where the words say "garden".
            const std::set<Int> named = namedTypes(text);
            if (!named.empty())
            {
                ++checked;
                std::string others;
                for (const cUnitTypePtr& type : met)
                    if (!named.count(type->m_type_id) &&
                        !(cGameGoals::isGardenType(type->m_name) && text.find("garden") != std::string::npos))
                        others += " " + type->m_name;
                EXPECT_TRUE(others.empty()) << "met by what its words do not name:" << others;
            }
            if (goal.m_unit_type_id >= 0 && met.size() == 1)
            {
                const String name = cardName(met.front());
                const auto shortened = short_names.find(name);
                EXPECT_TRUE(text.find(name) != std::string::npos ||
                            (shortened != short_names.end() && text.find(shortened->second) != std::string::npos))
                    << "its words do not name the " << name;
            }
            else if (goal.m_unit_type_id >= 0)
            {
                // Gardens, counted alike.
                EXPECT_NE(std::string::npos, text.find("garden"));
                for (const cUnitTypePtr& type : met)
                    EXPECT_EQ(std::string::npos, text.find(cardName(type)))
                        << "its words name the " << cardName(type) << " alone, and every garden counts";
            }
            if (goal.m_type == GOAL_UPGRADE && goal.m_number > 1)
            {
                EXPECT_TRUE(text.find(" times") != std::string::npos || text.find("twice") != std::string::npos)
                    << "it counts " << goal.m_number << " upgrade steps, not buildings";
            }
            const Bool all_special = !met.empty() && std::all_of(met.begin(), met.end(), [&](const cUnitTypePtr& type) {
                return categoryOf(type) == "special";
            });
            if (goal.m_type == GOAL_UPGRADE && all_special)
            {
                EXPECT_NE(std::string::npos, descr.find("arrow")) << "it does not say where the upgrade is";
                EXPECT_FALSE(std::regex_search(descr, std::regex("click (one|it|them|a special|the special)")))
                    << "a click on a special building opens nothing";
            }
            if (goal.m_type == GOAL_MONEY || goal.m_type == GOAL_WORKERS)
            {
                EXPECT_EQ(std::string::npos, descr.find("keep")) << "it is met at the highest value reached";
            }
            if (goal.m_type == GOAL_BUILD && goal.m_unit_type_id >= 0 && onMoreLots(met.front()))
            {
                const std::string lots = std::to_string(static_cast<Int>(met.front()->Size.x)) + " by " +
                                         std::to_string(static_cast<Int>(met.front()->Size.y)) + " free lots";
                EXPECT_EQ(std::string::npos, descr.find("a free lot")) << "the " << cardName(met.front());
                EXPECT_NE(std::string::npos, descr.find(lots)) << "the " << cardName(met.front()) << " takes " << lots;
            }
        });
        EXPECT_LT(20, checked) << "the goals' words name their kinds";
    }

    // Every number a goal's words give, in digits or in words ("2", "two", "twice"), is its target:
    // the buildings, steps, people or money it waits for, or, in a goal that counts buildings with
    // so many features, the features each must have ("2 buildings with 2 power features each"). A
    // size ("3 by 3 free lots") is the building's, held to it above; "one" and "both" name no
    // count ("click one"). A goal that waits for more than one thing says how many.
    TEST_F(ShippedLevels, EveryNumberInAGoalsWordsIsItsTarget)
    {
        const std::map<std::string, Int> number_words = {
            {"once", 1},  {"single", 1},  {"two", 2},      {"twice", 2},     {"pair", 2},      {"three", 3},
            {"thrice", 3}, {"four", 4},   {"five", 5},     {"six", 6},       {"seven", 7},     {"eight", 8},
            {"nine", 9},  {"ten", 10},    {"eleven", 11},  {"twelve", 12},   {"dozen", 12},    {"thirteen", 13},
            {"fourteen", 14}, {"fifteen", 15}, {"sixteen", 16}, {"seventeen", 17}, {"eighteen", 18},
            {"nineteen", 19}, {"twenty", 20}, {"thirty", 30}, {"forty", 40}, {"fifty", 50}, {"hundred", 100}};
        const std::regex size(R"(\b\w+ by \w+\b)");
        const std::regex word(R"([a-z0-9]+)");
        const std::regex features(R"(^((eco|power) )?features?\b)");
        Int numbers = 0;
        forEachGoal([&](const sGoal& goal) {
            const Bool counts_features = goal.m_type == GOAL_POWER_LEVEL_COUNT || goal.m_type == GOAL_ECO_LEVEL_COUNT;
            Bool says_how_many = false;
            for (const UTFString& said : {goal.m_text, goal.m_title, goal.m_descr})
            {
                std::string text = said.asUTF8();
                std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
                text = std::regex_replace(text, size, " ");
                for (std::sregex_iterator it(text.begin(), text.end(), word), end; it != end; ++it)
                {
                    const std::string found = it->str();
                    const auto named = number_words.find(found);
                    const Bool digits = std::all_of(found.begin(), found.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
                    if (!digits && named == number_words.end())
                        continue;
                    ++numbers;
                    says_how_many = says_how_many || said == goal.m_text;
                    const Int value = digits ? std::stoi(found) : named->second;
                    const std::string after =
                        text.substr(std::min(text.size(), static_cast<size_t>(it->position() + it->length() + 1)));
                    const Bool each = counts_features && std::regex_search(after, features);
                    EXPECT_EQ(each ? goal.m_count : goal.m_number, value)
                        << "\"" << said.asUTF8() << "\" says " << found << ", and the goal waits for "
                        << (each ? goal.m_count : goal.m_number) << (each ? " features on each building" : "");
                }
            }
            if (goal.m_number > 1)
            {
                EXPECT_TRUE(says_how_many) << "its words do not say how many of " << goal.m_number;
            }
        });
        EXPECT_LT(20, numbers) << "the goals' words give their numbers";
    }

    // The street whose goal is to clear the old park: a park built on it and cleared again leaves the
    // goal open, and clearing the old park meets it.
    TEST_F(ShippedLevelGoals, ClearingTheOldParkIsMetByThatParkAloneNotByANewOne)
    {
        loadShippedLevel(23);
        ASSERT_TRUE(startLevel());
        sGoal* clearing = nullptr;
        for (sGoal& goal : m_game->m_goals.m_goals)
            if (goal.m_type == GOAL_DESTROY)
                clearing = &goal;
        ASSERT_TRUE(clearing);
        const auto parks = [&](const char* type) {
            Int count = 0;
            for (const cUnitPtr& unit : m_game->m_units)
                count += unit->isTypeOf(type) ? 1 : 0;
            return count;
        };
        ASSERT_EQ(1, parks("OldPark"));

        const sSolutionRun new_park = playSolution(parseSolution("build Park 2 9\ndemolish 2 9\n"), 60.0f, 0.1f);
        EXPECT_EQ(0u, new_park.stuck.find("every step done")) << new_park.stuck;
        EXPECT_EQ(0, parks("Park")) << "the new park is cleared";
        EXPECT_EQ(1, parks("OldPark"));
        EXPECT_EQ(0, clearing->m_current);
        EXPECT_FALSE(clearing->isDone());

        const sSolutionRun old_park =
            playSolution(parseSolution("demolish 5 3\n"), m_game->m_level_time + 60.0f, 0.1f);
        EXPECT_EQ(0u, old_park.stuck.find("every step done")) << old_park.stuck;
        EXPECT_EQ(0, parks("OldPark"));
        EXPECT_TRUE(clearing->isDone());
        EXPECT_TRUE(m_warnings.empty()) << m_warnings.front();
    }
}
