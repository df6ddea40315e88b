// The unit type registry and the unit types over small types files: numbering of names in the order
// first met, categories, the lists by category, names the file lacks; the level tables, the workers
// and money prices, the rent of a type, plans, and ladders and levels kept inside their tables.
#include "EffectsFixture.h"
#include "GameConfig.h"
#include "Units/UnitType.h"
#include "Units/UnitsConfig.h"
#include "vrxProfile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace vrx::test
{
    namespace
    {
        // Only the EcoUpgradeK divisors 4, 2 and 1 matter here. They price the eco and power
        // features and limit each feature ladder to three priced steps.
        const char* kConfig = R"(<GameConfig max_money_value="100000" max_workers_value="99">
                                     <EcoUpgradeK><L value="4"/><L value="2"/><L value="1"/></EcoUpgradeK>
                                 </GameConfig>)";

        class UnitTypesTest : public EffectsFixture
        {
        protected:
            void SetUp() override
            {
                EffectsFixture::SetUp();
                // A fresh configuration for each test; the registries are built from XML text
                // through element().
                m_config.reset(new cGameConfig(element(kConfig)));
            }

            void TearDown() override
            {
                // The registry is released before the configuration, the reverse of the order they
                // are made in.
                m_units.reset();
                m_config.reset();
                EffectsFixture::TearDown();
            }

            // A registry of the items written inside the root; Money and Men come first unless told.
            cUnitsConfig& registry(const std::string& items, bool resources = true)
            {
                // Any previous registry is released before the next is built, so a test can build
                // several in turn.
                m_units.reset();
                // Money and Men in front take numbers 0 and 1, which the tests and the upgrades
                // helper rely on.
                const std::string head = resources ? R"(<Unit Name="Money"/><Unit Name="Men"/>)" : "";
                m_units.reset(new cUnitsConfig(element("<Units>" + head + items + "</Units>")));
                return *m_units;
            }

            // Looks a type up by name through its number; a name the registry lacks is turned into
            // a number by unitIntType before the type is read.
            cUnitTypePtr type(const std::string& name) { return m_units->unitType(m_units->unitIntType(name)); }

            std::unique_ptr<cGameConfig> m_config;
            std::unique_ptr<cUnitsConfig> m_units;
        };

        // Upgrade levels whose ResUp blocks hold the given money and workers.
        std::string upgrades(std::initializer_list<std::pair<int, int>> levels, const std::string& extra = "")
        {
            // Builds an Upgrades block with one L per pair, the first value being the Money count
            // and the second the Men count. extra is pasted inside each L tag as attributes.
            std::string text = "<Upgrades>";
            for (const auto& level : levels)
                text += "<L " + extra + "><ResUp><R Name=\"Money\" Count=\"" + std::to_string(level.first) +
                        "\"/><R Name=\"Men\" Count=\"" + std::to_string(level.second) + "\"/></ResUp></L>";
            return text + "</Upgrades>";
        }
    }

    // Money, Men and SmallHouse take 0, 1 and 2 as first met. The second Money item keeps number 0
    // and replaces its type, so type 0 now has Rent. Numbers past the end give one shared empty
    // name and a null type.
    TEST_F(UnitTypesTest, NamesAreNumberedInTheOrderFirstMetAndALaterItemReplacesTheType)
    {
        cUnitsConfig& units = registry(R"(<Unit Name="SmallHouse" Category="house"/>
                                          <Unit Name="Money" Rent="true"/>)");
        EXPECT_EQ(0, units.unitIntType("Money"));
        EXPECT_EQ(1, units.unitIntType("Men"));
        EXPECT_EQ(2, units.unitIntType("SmallHouse"));
        EXPECT_TRUE(units.unitType(0)->Rent) << "number 0 is the type of the fourth item";
        EXPECT_EQ("SmallHouse", units.unitTypeName(2));
        const String& none = units.unitTypeName(7);
        EXPECT_EQ("", none);
        EXPECT_EQ(&none, &units.unitTypeName(9)) << "one shared empty name";
        EXPECT_FALSE(units.unitType(7));
    }

    // The nameless Unit takes no number. Items are read tag by tag rather than in file order, so
    // Tree gets 0 and Money and Men follow. unitIntTypeFromData numbers the unknown name 3 and
    // logs it with the context given.
    TEST_F(UnitTypesTest, ItemsWithoutANameAreSkippedAndItemsComeInTagOrder)
    {
        cUnitsConfig& units = registry(R"(<Unit Category="house"/><Thing Name="Tree" Category="decor"/>)");
        EXPECT_EQ(0, units.unitIntType("Tree")) << "the tag Thing comes before the tag Unit";
        EXPECT_EQ(1, units.unitIntType("Money"));
        EXPECT_EQ(3, units.unitIntTypeFromData("Missing", "test")) << "the nameless item took no number";
        EXPECT_EQ(1u, linesWith("test: \"Missing\" is not a name of").size());
    }

    // Category House is stored as house, and an item without Category belongs to the empty
    // category. Looking up House exactly makes a new category number and logs the missing name
    // instead of failing.
    TEST_F(UnitTypesTest, CategoriesAreLowerCasedWhenReadButLookedUpExactly)
    {
        cUnitsConfig& units = registry(R"(<Unit Name="SmallHouse" Category="House"/><Unit Name="Tree"/>
                                          <Unit Name="Shop" Category="commercial"/>)");
        EXPECT_TRUE(units.isCategoryOf(type("SmallHouse")->m_category_id, "house"));
        EXPECT_TRUE(units.isCategoryOf(type("Tree")->m_category_id, "")) << "no Category is the empty name";
        EXPECT_EQ(type("Shop")->m_category_id, units.unitIntCategory("commercial"));
        const UnitCategoryId capital = units.unitIntCategory("House");
        EXPECT_NE(type("SmallHouse")->m_category_id, capital) << "a name the file lacks gets a number of its own";
        EXPECT_EQ(1u, linesWith("lacks the category \"House\", which the game needs: it does without").size())
            << "logged, never an assertion: the names come from the data";
        EXPECT_FALSE(units.isCategoryOf(type("SmallHouse")->m_category_id, "House"));
    }

    // getUnitTypesByCategory appends without clearing, so two calls add Shop twice. Within a
    // category, types come in type-number order: B before A.
    TEST_F(UnitTypesTest, TypesByCategoryAreAppendedInTypeOrder)
    {
        cUnitsConfig& units = registry(R"(<Unit Name="B" Category="house"/><Unit Name="Shop" Category="commercial"/>
                                          <Unit Name="A" Category="house"/>)");
        tIntToUnitTypeMap list;
        units.getUnitTypesByCategory(list, "commercial");
        units.getUnitTypesByCategory(list, "commercial");
        units.getUnitTypesByCategory(list, "house");
        std::vector<String> names;
        for (const cUnitTypePtr& t : list)
            names.push_back(t->m_name);
        EXPECT_EQ((std::vector<String>{"Shop", "Shop", "B", "A"}), names);
    }

    // Gold is numbered 3 when Shop's ResUp meets it, after Money, Men and Shop. The log line names
    // it, the count 5 is kept under that number, and the later Gold item reuses it.
    TEST_F(UnitTypesTest, AResourceNameTheFileLacksIsLoggedAndNumberedWithoutStopping)
    {
        cUnitsConfig& units = registry(R"(<Unit Name="Shop"><Upgrades><L><ResUp>
                                              <R Name="Gold" Count="5"/></ResUp></L></Upgrades></Unit>
                                          <Unit Name="Gold"/>)");
        EXPECT_EQ(1u, linesWith("\"Units/Units.xml\", item \"Shop\", ResUp: \"Gold\" is not a name of "
                                "\"Units/Units.xml\"").size());
        const UnitTypeId gold = units.unitIntType("Gold");
        EXPECT_EQ(3, gold) << "numbered when met, before its own item";
        EXPECT_EQ(5, type("Shop")->m_upgrades[0]->ResUp.getItemValue(gold));
    }

    // Without an Upgrades block the type still has one level. Its build money, rent and feature
    // prices in money and workers all read 0.
    TEST_F(UnitTypesTest, ATypeWithoutUpgradesHasOneLevelOfZeros)
    {
        registry(R"(<Unit Name="Tree" Category="decor"/>)");
        cUnitTypePtr tree = type("Tree");
        ASSERT_EQ(1u, tree->m_upgrades.size());
        EXPECT_EQ(0, tree->getBuildMoney());
        EXPECT_EQ(0, tree->getInitialRent());
        EXPECT_EQ(0, tree->ecoUpPriceInMoney(0));
        EXPECT_EQ(0, tree->getPriceInMen(2));
    }

    TEST_F(UnitTypesTest, FeaturePrices)
    {
        registry(R"(<Unit Name="Tower">)" + upgrades({{100, 10}, {200, 20}, {103, 31}}) + "</Unit>");
        cUnitTypePtr tower = type("Tower");
        EXPECT_EQ(403, tower->getBuildMoney());
        // Workers: half, three quarters and all of the 61 of every level, rounded up.
        const Int men[] = {31, 46, 61};
        // Money: the build money over the configuration's divisors 4, 2 and 1, to a multiple of 5.
        const Int money[] = {100, 200, 405};
        // 403 / 4 = 100.75 goes to 100, 403 / 2 = 201.5 to 200, and 403 to 405. The workers 30.5
        // and 45.75 round up to 31 and 46. Power features cost the same money as eco features at
        // each level.
        for (Int level = 0; level < 3; ++level)
        {
            EXPECT_EQ(men[level], tower->getPriceInMen(level)) << level;
            EXPECT_EQ(money[level], tower->ecoUpPriceInMoney(level)) << level;
            EXPECT_EQ(tower->ecoUpPriceInMoney(level), tower->powerUpPriceInMoney(level)) << level;
        }
    }

    TEST_F(UnitTypesTest, LevelTablesSumTheFirstUpgradeAndTheFeaturesBelow)
    {
        registry(R"(<Unit Name="Park">
                        <Upgrades><L EcoParam="5" RentBonus="0.5" PowerSupply="1"/><L EcoParam="100" PowerSupply="50"/></Upgrades>
                        <EcoUps><F EcoParam="2" RentBonus="0.25"/><F EcoParam="3"/></EcoUps>
                        <PowerUps><F PowerSupply="4" PowerMult="0.5"/></PowerUps>
                    </Unit>)");
        // The table starts from the first level's EcoParam 5 and adds each feature's, giving 5, 7,
        // 10. The second level's 100 is ignored. Power supplies are 1, then 1 + 4 = 5.
        cUnitTypePtr park = type("Park");
        EXPECT_EQ((std::vector<Int>{5, 7, 10}), park->m_eco_params);
        EXPECT_EQ((std::vector<Int>{1, 5}), park->m_power_supplies);
        // Level -1 reads the first upgrade alone. Levels past the ladder read its last step and
        // levels below -1 read -1. The rent bonus goes 0.5 to 0.75 at feature 0 and stays there,
        // since feature 1 has none.
        const struct
        {
            Int level;
            Int eco;
            Float rent_bonus;
        } cases[] = {{-1, 5, 0.5f}, {0, 7, 0.75f}, {1, 10, 0.75f}, {5, 10, 0.75f}, {-7, 5, 0.5f}};
        for (const auto& c : cases)
        {
            EXPECT_EQ(c.eco, park->ecoParamValue(c.level)) << c.level;
            EXPECT_FLOAT_EQ(c.rent_bonus, park->rentBonus(c.level)) << c.level;
        }
        EXPECT_FLOAT_EQ(0.5f, park->powerMultValue(0));
        // With true, 0 is the last step of the one-feature power ladder; with false, -4 comes back
        // to -1. An upgrade level of 9 comes back to 1, the last of two levels.
        EXPECT_EQ(0, park->featureLevelInRange(3, true)) << "a level past the ladder is brought to its last step";
        EXPECT_EQ(-1, park->featureLevelInRange(-4, false));
        EXPECT_EQ(1, park->upgradeLevelInRange(9));
    }

    TEST_F(UnitTypesTest, LaddersLongerThanThePricedStepsAreCut)
    {
        // Four eco features are cut to three, one per priced step. The eco parameter table still
        // holds four entries, the base and three features, and the cut is logged.
        registry(R"(<Unit Name="Park"><EcoUps><F/><F/><F/><F EcoParam="9"/></EcoUps></Unit>)");
        EXPECT_EQ(3u, type("Park")->m_eco_features.size());
        EXPECT_EQ(4u, type("Park")->m_eco_params.size());
        EXPECT_EQ(1u, linesWith("item \"Park\": EcoUps has 4 features, only the first 3 are kept").size());
    }

    TEST_F(UnitTypesTest, RentOfAType)
    {
        registry(R"(<Unit Name="Home" Category="house"><Upgrades><L RentValue="40" BankBonus="9"/></Upgrades>
                        <EcoUps><F RentValue="55"/></EcoUps></Unit>
                    <Unit Name="Shop" Category="commercial">
                        <Upgrades><L RentValue="10" PplBonus="2.5" BankBonus="1.5" EcoBonus="0.5"/></Upgrades>
                        <EcoUps><F RentValue="12" PplMax="2"/><F RentValue="13" PplBonus="-5.2" PplMax="-2"/></EcoUps>
                    </Unit>)");
        // A house's rent is its base or eco feature RentValue, whatever the money, people or
        // ecology. An eco feature's RentValue replaces the base rather than adding to it, so the
        // Shop reads 12 and 13 where its base is 10. The feature's PplMax and PplBonus change how
        // many people count and what each is worth.
        const struct
        {
            const char* type;
            Int money;
            Int eco_level;
            Int people;
            Int ecology;
            Int rent;
        } cases[] = {
            {"Home", 100000, -1, 50, 90, 40}, // a house's rent is its base whatever the figures
            {"Home", 0, 0, 0, 0, 55},
            {"Shop", 1000, -1, 3, -5, 10 + 15 + 8}, // bank 15, people 7.5 -> 8, ecology below 0 counts 0
            {"Shop", 0, -1, 0, 4, 10 + 2},          // ecology 4 x 0.5
            {"Shop", 0, 0, 3, 0, 12 + 5},           // at most 2 people count: 2 x 2.5
            {"Shop", 0, 1, 1, 0, 13 - 2},           // -2.7 + 0.5 truncates to -2
        };
        for (const auto& c : cases)
            EXPECT_EQ(c.rent, type(c.type)->getRent(c.money, c.eco_level, c.people, c.ecology)) << c.type << " " << c.eco_level;
    }

    // A feature with a Plan is available only once MaxLaunchedLvl reaches the plan's Level 3. A
    // feature without one is available at level 2 already.
    TEST_F(UnitTypesTest, AFeatureIsAvailableFromItsPlansLevel)
    {
        registry(R"(<Unit Name="Home"><EcoUps><F><Plan Name="Roof" Level="3"/></F><F/></EcoUps></Unit>)");
        const sFeature& planned = type("Home")->m_eco_features[0];
        const sFeature& open = type("Home")->m_eco_features[1];
        EXPECT_EQ(UTFString("Roof"), planned.Plan.Name);
        cProfile::setIntProperty("MaxLaunchedLvl", 2);
        EXPECT_FALSE(planned.isAvailable());
        EXPECT_TRUE(open.isAvailable());
        cProfile::setIntProperty("MaxLaunchedLvl", 3);
        EXPECT_TRUE(planned.isAvailable());
    }

    // Height "2.7 -1.5" is read into whole numbers 2 and -1, cut toward zero. A D without w reads
    // 0 in Districts. A PowerUps feature is marked as power and keeps its own ResUp.
    TEST_F(UnitTypesTest, LevelsAttributesAndBlocksAreRead)
    {
        registry(R"(<Unit Name="Car" Category="vehicle" Size="2 3" Height="2.7 -1.5" Offset="1 -8" rows="2">
                        <Upgrades><L MoveSpeed="2" Acceleration="1.5" ProduceTime="9">
                            <ResOut><R Name="Money" Count="7"/></ResOut>
                            <Districts><D w="5"/><D/><D w="3"/></Districts></L></Upgrades>
                        <PowerUps><F PowerSupply="2"><ResUp><R Name="Men" Count="4"/></ResUp></F></PowerUps>
                    </Unit>)");
        cUnitTypePtr car = type("Car");
        EXPECT_EQ(Vector2(2, 3), car->Size);
        EXPECT_EQ(2, car->HeightX);
        EXPECT_EQ(-1, car->HeightY);
        EXPECT_EQ(Vector2(1, -8), car->Offset);
        EXPECT_EQ(2, car->rows);
        EXPECT_EQ((std::vector<Int>{5, 0, 3}), car->m_upgrades[0]->Districts);
        EXPECT_FLOAT_EQ(1.5f, car->m_upgrades[0]->Acceleration);
        EXPECT_EQ(7, car->m_upgrades[0]->ResOut.getItemValue(RESOURCE_MONEY));
        EXPECT_TRUE(car->m_power_features[0].m_is_power);
        EXPECT_EQ(4, car->m_power_features[0].ResUp.getItemValue(RESOURCE_MEN));
    }
}
