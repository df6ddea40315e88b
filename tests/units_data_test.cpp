// The unit types file the game ships, read with the game configuration it ships beside: every
// category and type name the code asks for is there, resources come before the blocks that name
// them, feature ladders fit the configured prices, and buildings cost something.
#include "EffectsFixture.h"
#include "GameConfig.h"
#include "GameConstants.h"
#include "Units/UnitType.h"
#include "Units/UnitUpgrade.h"
#include "Units/UnitsConfig.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>

namespace vrx::test
{
    namespace
    {
        class UnitsDataTest : public EffectsFixture
        {
        protected:
            void SetUp() override
            {
                EffectsFixture::SetUp();
                m_config.reset(new cGameConfig(element(source("GameConfig.xml"))));
                m_units.reset(new cUnitsConfig(element(source("Units/Units.xml"))));
            }

            void TearDown() override
            {
                m_units.reset();
                m_config.reset();
                EffectsFixture::TearDown();
            }

            static std::string source(const std::string& name)
            {
                std::ifstream file(std::string(VRX_TEST_SOURCE_DIR) + "/data/game/" + name, std::ios::binary);
                EXPECT_TRUE(file.good()) << name;
                return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
            }

            std::unique_ptr<cGameConfig> m_config;
            std::unique_ptr<cUnitsConfig> m_units;
        };

        const String* const kCategories[] = {&CATEGORY_CELL,     &CATEGORY_HOUSE,   &CATEGORY_INDUSTRIAL,
                                             &CATEGORY_ECO_UNIT, &CATEGORY_COMMERCIAL, &CATEGORY_WASTE,
                                             &CATEGORY_BASE,     &CATEGORY_SPECIAL, &CATEGORY_VEHICLE,
                                             &CATEGORY_PEDS,     &CATEGORY_DYNWASTE, &CATEGORY_DECOR};

        const char* const kTypeNames[] = {
            "LotCell", "RoadCell", "SmallHouse", "OldHouseSmall", "Garden", "Garden_G", "Park", "ForestReserve",
            "Shop", "CafeGood", "Office", "Bank", "Hotel", "HousingComplex", "WindGenerator", "WindGenerator2x2",
            "SunElectroStation", "AirControl", "WaterCleaner", "PetHouse", "Farm", "EcoHouse", "CityFountain"};
    }

    TEST_F(UnitsDataTest, ResourcesComeFirstAndEveryNameTheBlocksUseIsAnItem)
    {
        EXPECT_TRUE(linesWith("is not a name of").empty());
        EXPECT_EQ(0, m_units->unitIntType(RESOURCE_MONEY));
        EXPECT_EQ(1, m_units->unitIntType(RESOURCE_MEN));
    }

    TEST_F(UnitsDataTest, EveryCategoryHasTypesAndEveryTypeTheCodeNamesExists)
    {
        for (const String* category : kCategories)
        {
            tIntToUnitTypeMap types;
            m_units->getUnitTypesByCategory(types, *category);
            EXPECT_FALSE(types.empty()) << *category;
        }
        for (const char* name : kTypeNames)
            EXPECT_TRUE(m_units->unitType(m_units->unitIntType(name))) << name;
        EXPECT_TRUE(m_units->isCategoryOf(m_units->unitType(m_units->unitIntType("LotCell"))->m_category_id,
                                          CATEGORY_CELL));
    }

    TEST_F(UnitsDataTest, TypesFitTheGridAndThePricesOfTheConfiguration)
    {
        const Int ladder_limit = static_cast<Int>(m_config->m_eco_upgrades_k.size());
        ASSERT_GE(ladder_limit, cUnitType::MAX_FEATURES);
        Int priced = 0;
        for (UnitTypeId id = 2; m_units->unitType(id); ++id)
        {
            const cUnitTypePtr type = m_units->unitType(id);
            EXPECT_GE(type->Size.x, 1.0f) << type->m_name;
            EXPECT_GE(type->Size.y, 1.0f) << type->m_name;
            EXPECT_LE(type->Size.x, 3.0f) << type->m_name;
            EXPECT_LE(type->Size.y, 3.0f) << type->m_name;
            for (const std::vector<sFeature>* ladder : {&type->m_power_features, &type->m_eco_features})
            {
                for (Int level = 0; level < static_cast<Int>(ladder->size()); ++level)
                {
                    EXPECT_GE(type->getPriceInMen(level), 0) << type->m_name;
                    EXPECT_GT(type->ecoUpPriceInMoney(level), 0) << type->m_name << " feature " << level;
                }
            }
            EXPECT_TRUE(type->m_power_features.empty() || type->Power) << type->m_name;
            EXPECT_TRUE(type->m_eco_features.empty() || type->Ecology) << type->m_name;
            if (type->getBuildMoney() > 0)
                ++priced;
        }
        EXPECT_GT(priced, 20);
        EXPECT_TRUE(linesWith("features, only the first").empty());
    }

    TEST_F(UnitsDataTest, TrafficHasVehiclesWeightedByDistrictAndPedestriansThatWalk)
    {
        tIntToUnitTypeMap vehicles;
        tIntToUnitTypeMap peds;
        m_units->getUnitTypesByCategory(vehicles, CATEGORY_VEHICLE);
        m_units->getUnitTypesByCategory(peds, CATEGORY_PEDS);
        EXPECT_GE(vehicles.size(), 2u);
        EXPECT_GE(peds.size(), 2u);
        std::set<std::vector<Int>> weightings;
        for (const cUnitTypePtr& type : vehicles)
        {
            const cUnitUpgrade& first = *type->m_upgrades.front();
            EXPECT_EQ(static_cast<size_t>(DISTRICTS_COUNT), first.Districts.size()) << type->m_name;
            EXPECT_GT(first.Acceleration, 0.0f) << type->m_name;
            // No vehicle is slower than a turn: each turn is driven to its end in the time it is given.
            EXPECT_GE(first.MoveSpeed, m_config->m_max_turn_speed) << type->m_name;
            weightings.insert(first.Districts);
        }
        EXPECT_EQ(vehicles.size(), weightings.size()) << "each vehicle type has weights of its own";
        // The four districts of the game each drive a set of vehicles of their own.
        std::set<std::set<String>> district_sets;
        for (Int district = 0; district < 4; ++district)
        {
            std::set<String> driven;
            for (const cUnitTypePtr& type : vehicles)
                if (type->m_upgrades.front()->Districts.at(district) > 0)
                    driven.insert(type->m_name);
            EXPECT_FALSE(driven.empty()) << "district " << district;
            district_sets.insert(driven);
        }
        EXPECT_EQ(4u, district_sets.size());
        for (const cUnitTypePtr& type : peds)
            EXPECT_GT(type->m_upgrades.front()->MoveSpeed, 0.0f) << type->m_name;
        EXPECT_GT(m_config->m_max_turn_speed, 0.0f);
        EXPECT_GT(m_config->m_ped_live_time, 0.0f);
    }
}
