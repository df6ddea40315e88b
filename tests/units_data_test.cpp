// The unit types file the game ships, read with the game configuration it ships beside: every
// category and type name the code asks for is there, resources come before the blocks that name
// them, feature ladders fit the configured prices, and buildings cost something. The districts' own
// looks of shared types keep their base types' numbers, and every type a player can point at has a
// name for the hover tip.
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
#include <sstream>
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

        // The districts' own looks of shared types, each beside the type whose numbers it keeps.
        const struct
        {
            const char* variant;
            const char* base;
        } kVariants[] = {{"BrickHouse", "OldHouseSmall"}, {"Workshop", "Shop"},       {"WaterMill", "WindGenerator"},
                         {"Allotment", "Garden"},         {"OilDrums", "Garbage"},     {"SludgeHeap", "GarbageHeap"},
                         {"OldTownHouse", "OldHouseSmall"}, {"MarketStall", "Shop"},  {"TradingHouse", "Bank"},
                         {"Windmill", "WindGenerator"},   {"OldCottage", "OldHouseSmall"}, {"Orchard", "Garden"},
                         {"Brushwood", "Garbage"},        {"StoneHeap", "RubblePile"}, {"CompostHeap", "GarbageHeap"},
                         // and the old park a street starts with: a park gone wild, under a name of its own.
                         {"OldPark", "Park"}};

        std::string resources(const cGameResources& block)
        {
            std::ostringstream out;
            for (const auto& item : block.items())
                out << item.first << ":" << item.second << " ";
            return out.str();
        }

        std::string values(const sLevelValues& v)
        {
            std::ostringstream out;
            out << v.UpgradeTime << " rent " << v.RentValue << " power " << v.PowerConsumption << "/" << v.PowerSupply
                << " eco " << v.EcoParam << " mats " << v.MatsValue << " ppl " << v.PplValue << " bonus " << v.RentBonus
                << "/" << v.PplBonus << "/" << v.PplMax << "/" << v.EcoBonus << "/" << v.EcoEffect << "/"
                << v.BankBonus << "/" << v.MatsBonus << " side " << v.EcoSideEffect << "/" << v.EcoSellBuyBonus << "/"
                << v.PplSideEffect << " mult " << v.EcoMult << "/" << v.PowerMult << " cost " << resources(v.ResUp)
                << "click " << resources(v.ResClick);
            return out.str();
        }

        // Everything of a type that counts in play, as text: category, flags, footprint and depth,
        // every upgrade level and feature step with its costs.
        std::string numbers(const cUnitType& type)
        {
            std::ostringstream out;
            out << "category " << type.m_category_id << " rent " << type.Rent << " power " << type.Power
                << " blackout " << type.Blackout << " ecology " << type.Ecology << " trade " << type.Trade
                << " plan " << type.Plan << " population " << type.Population << " size " << type.Size
                << " height " << type.HeightX << " " << type.HeightY << " offset " << type.Offset << " rows "
                << type.rows << " damage " << type.Damage << " discount " << type.DiscountW << "\n";
            for (const cUnitUpgradePtr& level : type.m_upgrades)
                out << "level " << values(*level) << " move " << level->MoveSpeed << "/" << level->Acceleration
                    << " offset " << level->Offset << " produce " << level->ProduceTime << " repair "
                    << level->RepairTime << " in " << resources(level->ResIn) << "out " << resources(level->ResOut)
                    << "rep " << resources(level->ResRep) << "\n";
            for (const sFeature& feature : type.m_power_features)
                out << "power feature " << values(feature) << "\n";
            for (const sFeature& feature : type.m_eco_features)
                out << "eco feature " << values(feature) << "\n";
            return out.str();
        }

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

    // A district's look of a shared type is that type in all but its name and picture: a copy whose
    // numbers drifted would change the economy of its levels unseen. It is never on the build menu
    // and opens at no level.
    TEST_F(UnitsDataTest, EachDistrictLookKeepsTheNumbersOfItsBaseTypeAndStaysOffTheBuildMenu)
    {
        const std::string panel = source("UI/HousePanel.xml");
        for (const auto& v : kVariants)
        {
            SCOPED_TRACE(v.variant);
            const cUnitTypePtr variant = m_units->unitType(m_units->typeIdOrNone(v.variant));
            const cUnitTypePtr base = m_units->unitType(m_units->typeIdOrNone(v.base));
            ASSERT_TRUE(variant);
            ASSERT_TRUE(base);
            EXPECT_EQ(numbers(*base), numbers(*variant));
            const sPlanInfo& plan = variant->m_upgrades.front()->Plan;
            EXPECT_FALSE(plan.Name.empty());
            EXPECT_NE(base->m_upgrades.front()->Plan.Name, plan.Name);
            EXPECT_EQ(0, plan.Level);
            EXPECT_EQ(0, plan.Price);
            EXPECT_EQ(std::string::npos, panel.find("\"" + std::string(v.variant) + "\""));
        }
    }

    // The hover tip names a unit by its plan; every type the pointer can rest on has a name to show.
    TEST_F(UnitsDataTest, EveryTypeAPlayerCanPointAtHasADisplayName)
    {
        Int named = 0;
        for (const String* category : {&CATEGORY_HOUSE, &CATEGORY_COMMERCIAL, &CATEGORY_INDUSTRIAL, &CATEGORY_ECO_UNIT,
                                       &CATEGORY_SPECIAL, &CATEGORY_BASE, &CATEGORY_WASTE, &CATEGORY_DYNWASTE})
        {
            tIntToUnitTypeMap types;
            m_units->getUnitTypesByCategory(types, *category);
            for (const cUnitTypePtr& type : types)
            {
                ASSERT_FALSE(type->m_upgrades.empty()) << type->m_name;
                EXPECT_FALSE(type->m_upgrades.front()->Plan.Name.empty()) << *category << " " << type->m_name;
                ++named;
            }
        }
        EXPECT_GT(named, 40);
    }
}
