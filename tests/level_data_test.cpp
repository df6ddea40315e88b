// The shipped levels as the data build packs them: every level file's goals, results, timers, cells
// and units read without a log line, and the levels together asking for every kind of goal and
// putting down every kind of building, power user and waste. (Loading them whole into a level is
// the level tests' business.)
#include "ShippedDataFixture.h"
#include "Game.h"
#include "GameConfig.h"
#include "GameGoals.h"
#include "LevelFile.h"
#include "Units/UnitType.h"
#include "Units/UnitsConfig.h"
#include "vrxParsers.h"
#include "vrxXmlResource.h"

#include <OgreResourceGroupManager.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>

namespace vrx::test
{
    namespace
    {
        using ShippedLevels = ShippedDataFixture;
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
}
