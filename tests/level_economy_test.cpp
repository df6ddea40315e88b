// The level's economy over units on a bare level: power with its shortage order, ecology with its
// music switch, the side effects on houses, population and its distribution, rent with the bonus,
// and the whole-number rule. Each table row builds its units and runs the after-change update.
#include "UnitWorldFixture.h"
#include "Units/Unit.h"
#include "Units/UnitType.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vrx::test
{
    namespace
    {
        // The critical value of 10 is the line the music test crosses, and the distance of 1 gives
        // every side effect a three-by-three area around its cell. The rent test's hut sums are
        // worked out with the rent factor of 1.
        const char* kConfig = R"(<GameConfig critical_eco_value="10" eco_effect_distance="1" houses_rent_kk="1">
            <EcoUpgradeK><L value="1"/></EcoUpgradeK></GameConfig>)";

        // Every consumer has the same size and category and differs only in consumption and
        // Blackout, so each power case isolates the serving order. Park, Hut, Factory and Dump
        // carry the EcoParam values that the ecology sums are traced from.
        const char* kTypes = R"(<Units><U Name="Money"/><U Name="Men"/>
            <U Name="LotCell" Category="cell" Size="1 1"/>
            <U Name="Plant" Category="industrial" Power="true" Size="1 1"><Upgrades><L PowerSupply="10"/></Upgrades></U>
            <U Name="Booster" Category="industrial" Power="true" Size="1 1"><Upgrades><L PowerMult="1.5"/></Upgrades></U>
            <U Name="Big" Category="commercial" Power="true" Blackout="1" Size="1 1">
                <Upgrades><L PowerConsumption="6"/></Upgrades></U>
            <U Name="Small" Category="commercial" Power="true" Blackout="1" Size="1 1">
                <Upgrades><L PowerConsumption="2"/></Upgrades></U>
            <U Name="Late" Category="commercial" Power="true" Blackout="2" Size="1 1">
                <Upgrades><L PowerConsumption="4"/></Upgrades></U>
            <U Name="Below" Category="commercial" Power="true" Blackout="-1" Size="1 1">
                <Upgrades><L PowerConsumption="2"/></Upgrades></U>
            <U Name="Huge" Category="commercial" Power="true" Blackout="2000000000" Size="1 1">
                <Upgrades><L PowerConsumption="2"/></Upgrades></U>
            <U Name="Hungry" Category="industrial" Power="true" Blackout="0" Size="1 1">
                <Upgrades><L PowerConsumption="3"/></Upgrades></U>
            <U Name="Park" Category="eco_unit" Ecology="true" Size="1 1">
                <Upgrades><L EcoParam="6" EcoEffect="3" EcoSideEffect="0.5" EcoSellBuyBonus="0.25"/></Upgrades></U>
            <U Name="Pond" Category="eco_unit" Ecology="true" Size="1 1"><Upgrades><L EcoEffect="1.25"/></Upgrades></U>
            <U Name="Smog" Category="eco_unit" Ecology="true" Size="1 1"><Upgrades><L EcoEffect="-2.7"/></Upgrades></U>
            <U Name="AirControl" Category="eco_unit" Ecology="true" Size="1 1"><Upgrades><L EcoMult="2"/></Upgrades></U>
            <U Name="Hut" Category="house" Ecology="true" Rent="true" Population="true" Size="1 1">
                <Upgrades><L EcoParam="-2" RentValue="40" PplValue="10"/></Upgrades></U>
            <U Name="Factory" Category="industrial" Ecology="true" Size="1 1"><Upgrades><L EcoParam="-4"/></Upgrades></U>
            <U Name="Dump" Category="waste" Ecology="true" Size="1 1">
                <Upgrades><L EcoParam="-3" EcoSideEffect="-0.25"/></Upgrades></U>
            <U Name="Shop" Category="commercial" Rent="true" Power="true" Size="1 1">
                <Upgrades><L RentValue="10" RentBonus="0.15" PplMax="4" PplSideEffect="2"/></Upgrades></U>
            <U Name="Kiosk" Category="commercial" Rent="true" Size="1 1">
                <Upgrades><L RentValue="7" PplMax="5"/></Upgrades></U>
            <U Name="Tannery" Category="waste" Size="1 1"><Upgrades><L EcoSideEffect="-1.5"/></Upgrades></U>
            </Units>)";

        // There is one good and one bad track per district name, and the music test expects
        // district 1 to pick the suburb pair.
        const char* kSounds = R"(<GameSounds><Sounds>
            <Sound id="good_eco_beach" path="good_beach.ogg"/><Sound id="bad_eco_beach" path="bad_beach.ogg"/>
            <Sound id="good_eco_suburb" path="good_suburb.ogg"/><Sound id="bad_eco_suburb" path="bad_suburb.ogg"/>
            <Sound id="good_eco_business" path="good_business.ogg"/><Sound id="bad_eco_business" path="bad_business.ogg"/>
            <Sound id="good_eco_industrial" path="good_industrial.ogg"/>
            <Sound id="bad_eco_industrial" path="bad_industrial.ogg"/>
            </Sounds></GameSounds>)";

        // A unit of the table: its type, owner and what is wrong with it.
        struct sUnitRow
        {
            // The type is looked up by name among kTypes. The fields below default to an idle,
            // undamaged unit of the player at cell 0,0, so most table rows give only this.
            const char* type;
            Bool player = true;
            Bool damaged = false;
            eUnitState state = US_IDLE;
            // Only the side-effect test places units apart. Elsewhere every unit shares cell 0,0,
            // which puts the rent test's tannery within reach of its hut.
            Vector2 cell = Vector2::ZERO;
        };

        // Each test gets a fresh world from the fixture, and build replaces the level's units, so
        // one test body can run many table rows.
        class LevelEconomyTest : public UnitWorldFixture
        {
        protected:
            void SetUp() override
            {
                UnitWorldFixture::SetUp();
                // Loads the sounds, config and types above into the world before each test.
                makeWorld(kSounds, kConfig, kTypes);
            }

            cUnitPtr add(const sUnitRow& row)
            {
                cUnitPtr unit = cUnit::createUnit("", m_units->unitIntType(row.type), 0, row.cell);
                unit->setCellPos(row.cell);
                unit->setPlayer(row.player);
                unit->setState(row.state, false);
                if (row.damaged)
                    unit->setDamaged(true);
                // setDamaged leaves the unit idle.
                unit->setState(row.state, false);
                // Appending to the game's list is what lets the level's updates see the unit. List
                // order is the order the power, population and rent cases rely on.
                m_game->m_units.push_back(unit);
                return unit;
            }

            std::vector<cUnitPtr> build(const std::vector<sUnitRow>& rows)
            {
                // Clearing first makes every table row start from a bare level, since all rows
                // share one fixture.
                m_game->m_units.clear();
                std::vector<cUnitPtr> units;
                for (const sUnitRow& row : rows)
                    units.push_back(add(row));
                return units;
            }
        };
    }

    // Traced as adding 0.5 and then dropping the fraction toward zero: 2.5 gives 3.0 and so 3,
    // -2.7 gives -2.2 and so -2, and -1.6 gives -1.1 and so -1. Negative values therefore never
    // round down.
    TEST(LevelWholeNumberTest, HalfUpThenTowardZero)
    {
        const struct
        {
            Float value;
            Int whole;
        } cases[] = {{2.5f, 3}, {2.4f, 2}, {-2.7f, -2}, {-0.5f, 0}, {-1.6f, -1}, {0.0f, 0}, {9.5f, 10}};
        for (const auto& c : cases)
            EXPECT_EQ(c.whole, toWholeNumber(c.value)) << c.value;
    }

    TEST_F(LevelEconomyTest, PowerShortageServesOthersThenLowerBlackoutThenListOrder)
    {
        const struct
        {
            const char* name;
            Int level_power;
            std::vector<sUnitRow> units;
            std::vector<Bool> powered;
            // In 'the multiplier covers a shortage', supply 6 × 1.5 = 9 covers the 8 consumed, so
            // all units stay on. The flag is still set, and the balance stays unmultiplied at -2.
            Bool shortage;
            // In 'surplus shown multiplied', (9 - 2) × 1.5 = 10.5, made whole 11. With another
            // owner's booster the balance stays 7, and a Plant's supply of 10 exactly meets Big's
            // 6 plus Late's 4.
            Int balance;
        } cases[] = {
            {"consumption equal to supply", 8, {{"Big"}, {"Small"}}, {true, true}, false, 0},
            {"surplus shown multiplied", 9, {{"Booster"}, {"Small"}}, {true, true}, false, 11},
            {"the multiplier covers a shortage", 6, {{"Booster"}, {"Big"}, {"Small"}}, {true, true, true}, true, -2},
            {"another owner's Blackout 2 before the player's 1", 4, {{"Small"}, {"Late", false}}, {false, true}, true, -2},
            {"an unserved unit's consumption still counts", 7, {{"Small"}, {"Big"}, {"Small"}}, {true, false, false}, true,
             -3},
            {"Blackout 1 before 2 among the player's", 4, {{"Late"}, {"Small"}}, {false, true}, true, -2},
            {"damaged and busy units neither count nor switch", 2,
             {{"Big", true, true}, {"Big", true, false, US_BUILD}, {"Big", true, false, US_DESTROY}, {"Small"}},
             {true, true, true, true}, false, 0},
            {"a Blackout below 0 is served first", 2, {{"Small"}, {"Below"}}, {false, true}, true, -2},
            {"a huge Blackout is served last without spinning", 2, {{"Huge"}, {"Small"}}, {false, true}, true, -2},
            {"a plant supplies", 0, {{"Plant"}, {"Big"}, {"Late"}}, {true, true, true}, false, 0},
            {"another owner's booster multiplies nothing", 9, {{"Booster", false}, {"Small"}}, {true, true}, false, 7},
            {"a booster being upgraded multiplies", 9, {{"Booster", true, false, US_UPGRADE}, {"Small"}}, {true, true},
             false, 11},
        };
        for (const auto& c : cases)
        {
            const std::vector<cUnitPtr> units = build(c.units);
            m_game->m_level_power = c.level_power;
            // checkPowerBalance does not clear the flag itself, as the next test shows, so each
            // row clears it to be judged alone.
            m_game->m_power_shortage = false;
            m_game->checkPowerBalance();
            for (size_t i = 0; i < units.size(); ++i)
                EXPECT_EQ(c.powered[i], units[i]->isPowerOn()) << c.name << ", unit " << i;
            EXPECT_EQ(c.shortage, m_game->m_power_shortage) << c.name;
            EXPECT_EQ(c.balance, m_game->getPowetBalance()) << c.name;
        }
        // The Below row leaves a log line naming its Blackout of -1.
        EXPECT_FALSE(linesWith("Blackout -1").empty());
    }

    TEST_F(LevelEconomyTest, PowerComesBackAndTheShortageFlagStays)
    {
        const std::vector<cUnitPtr> units = build({{"Small"}, {"Big"}});
        m_game->m_level_power = 2;
        // Small takes the whole budget of 2, so Big, which comes after it in the list, is switched
        // off.
        m_game->checkPowerBalance();
        EXPECT_FALSE(units[1]->isPowerOn());
        m_game->m_level_power = 8;
        m_game->checkPowerBalance();
        EXPECT_TRUE(units[1]->isPowerOn());
        // At 8 both units fit and Big comes back, but the flag set by the first check stays true.
        EXPECT_TRUE(m_game->m_power_shortage);
    }

    TEST_F(LevelEconomyTest, AUnitNeverSwitchedOffThatConsumesIsLoggedAndLeftAlone)
    {
        const std::vector<cUnitPtr> units = build({{"Hungry"}, {"Small"}});
        m_game->m_level_power = 2;
        // Hungry has Blackout 0. It stays on and its 3 is not taken from the budget of 2, so Small
        // still fits; the mismatch is only logged.
        m_game->checkPowerBalance();
        EXPECT_TRUE(units[0]->isPowerOn());
        EXPECT_TRUE(units[1]->isPowerOn()) << "the budget left after the hungry unit is 2, and it counts nothing";
        EXPECT_FALSE(linesWith("is never switched off but is unpowered or consumes power").empty());
    }

    // In the 'industry' row, Park gives 6 and an effect of 3, and Factory's -4 is lowered by 3 to
    // -1, giving 5. A Hut's -2 is below 3 and vanishes, while waste keeps its full -3. A negative
    // sum is not multiplied but a positive one is: (5 + 6) × 2 = 22.
    TEST_F(LevelEconomyTest, Ecology)
    {
        const struct
        {
            const char* name;
            Int base;
            std::vector<sUnitRow> units;
            Int value;
            // This is the summed EcoEffect made whole: two Ponds give 2.5 and so 3, and one Smog
            // gives -2.7 and so -2. Without a working effect unit, the Hut's -2 is not cancelled
            // in the owner row.
            Int effect;
        } cases[] = {
            {"polluters alone are not multiplied", 0, {{"Dump"}, {"Factory"}, {"AirControl"}}, -7, 0},
            {"a house's pollution below the effect adds nothing", 0, {{"Park"}, {"Hut"}}, 6, 3},
            {"industry's pollution above the effect is lowered", 0, {{"Park"}, {"Factory"}}, 5, 3},
            {"waste is not lowered by the effect", 0, {{"Park"}, {"Dump"}}, 3, 3},
            {"a positive sum is multiplied", 5, {{"Park"}, {"AirControl"}}, 22, 3},
            {"an upgrading multiplier counts", 5, {{"AirControl", true, false, US_UPGRADE}}, 10, 0},
            {"the effect of units out of normal state does not count", 0,
             {{"Park", false}, {"Park", true, true}, {"Hut"}}, 4, 0},
            {"2.5 summed effect is 3", 0, {{"Pond"}, {"Pond"}}, 0, 3},
            {"-2.7 summed effect is -2", 0, {{"Smog"}}, 0, -2},
        };
        for (const auto& c : cases)
        {
            build(c.units);
            // Each row sets its own base, and build has already removed the previous row's units.
            m_game->m_base_ecology = c.base;
            m_game->updateEcoValue();
            EXPECT_EQ(c.value, m_game->ecoValue()) << c.name;
            EXPECT_EQ(c.effect, m_game->m_eco_effect) << c.name;
        }
    }

    // With a critical value of 10, a value of 10 counts as good and starts the good track even
    // when repeated, and 9 after it starts the bad one. Meanwhile 5 after 9 and 11 after 12 start
    // nothing.
    TEST_F(LevelEconomyTest, EcologyMusicSwitchesAtTheCriticalValue)
    {
        m_game->m_level_info.m_district = 1;
        const struct
        {
            Int value;
            const char* music;
        } steps[] = {{10, "good_suburb.ogg"}, {10, "good_suburb.ogg"}, {9, "bad_suburb.ogg"}, {5, ""},
                     {12, "good_suburb.ogg"}, {11, ""}};
        for (const auto& step : steps)
        {
            // Counting the tracks before the update tells whether this step started one.
            const size_t before = m_sound_manager->tracks.size();
            m_game->m_base_ecology = step.value;
            m_game->updateEcoValue();
            // An empty music string marks a step where no new track may start.
            if (*step.music == 0)
                EXPECT_EQ(before, m_sound_manager->tracks.size()) << step.value;
            else
            {
                ASSERT_EQ(before + 1, m_sound_manager->tracks.size()) << step.value;
                // A live list holding only the new path shows that the track before it was
                // released.
                EXPECT_EQ(std::vector<String>{step.music}, m_sound_manager->liveTracks())
                    << "the previous track is released";
            }
        }
        for (Int district = 0; district <= 5; ++district)
        {
            m_game->m_level_info.m_district = district;
            // Zeroing the stored value makes each district go from 0 to the base of 20, so each
            // one is asked for its good music.
            m_game->m_eco_value = 0;
            m_game->m_base_ecology = 20;
            m_game->updateEcoValue();
            // Exactly one live track per district means each switch released the one before.
            EXPECT_EQ(1u, m_sound_manager->liveTracks().size()) << district;
        }
        m_game->m_level_info.m_district = 6;
        m_game->m_eco_value = 0;
        // The base is still the 20 set in the loop.
        m_game->updateEcoValue();
        EXPECT_FALSE(linesWith("district 6 has no ecology music").empty());
        // An unknown district only logs, and the value still follows the base.
        EXPECT_EQ(20, m_game->ecoValue()) << "play goes on";
    }

    TEST_F(LevelEconomyTest, TheNoEcoIconFollowsTheValueOnlyOnWorkingCleaners)
    {
        const std::vector<cUnitPtr> units = build({{"AirControl"}, {"AirControl", true, true}});
        m_game->m_base_ecology = -1;
        // A base of -1 is not multiplied by the cleaner, so the value stays negative and only the
        // working cleaner is given the icon.
        m_game->updateEcoValue();
        EXPECT_TRUE(units[0]->getStatusIcon() == STATUS_NO_ECO);
        EXPECT_FALSE(units[1]->getStatusIcon() == STATUS_NO_ECO) << "a damaged cleaner keeps what it showed";
        m_game->m_base_ecology = 4;
        // A base of 4 becomes 8 after the multiplier, so the value is no longer negative and the
        // icon goes.
        m_game->updateEcoValue();
        EXPECT_FALSE(units[0]->getStatusIcon() == STATUS_NO_ECO);
    }

    TEST_F(LevelEconomyTest, SideEffectsReachHousesInTheArea)
    {
        // Park at 0,0 with distance 1 reaches cells -1..1; the shop at 5,0 reaches 4..6.
        const std::vector<cUnitPtr> units = build({{"Park", true, false, US_IDLE, {0, 0}},
                                                   {"Hut", true, false, US_IDLE, {1, 1}},
                                                   {"Hut", true, false, US_IDLE, {2, 0}},
                                                   {"Dump", false, false, US_IDLE, {1, 0}},
                                                   {"Shop", true, false, US_IDLE, {3, 0}},
                                                   {"Park", true, false, US_DESTROY, {2, 1}},
                                                   {"Shop", true, true, US_IDLE, {2, 2}}});
        m_game->updateSideEffects();
        const struct
        {
            size_t unit;
            // The Hut at 1,1 lies within one cell of the Park at 0,0 (+0.5, bonus 0.25) and of
            // another owner's Dump at 1,0 (-0.25). The Shop at 3,0 reaches only x 2..4. The Hut at
            // 2,0 is two cells from the park but within reach of the dump and that shop (2
            // people).
            Float eco, bonus, ppl;
        } expected[] = {
            {1, 0.5f - 0.25f, 0.25f, 0.0f}, // park and dump; the demolished park and the damaged shop give nothing
            {2, -0.25f, 0.0f, 2.0f},        // the dump's area touches it; the shop at 3,0 too
            {0, 0.0f, 0.0f, 0.0f},          // not a house
        };
        for (const auto& e : expected)
        {
            EXPECT_FLOAT_EQ(e.eco, units[e.unit]->getSideEcoEffect()) << e.unit;
            EXPECT_FLOAT_EQ(e.bonus, units[e.unit]->getSideEcoSellBuyBonus()) << e.unit;
            EXPECT_FLOAT_EQ(e.ppl, units[e.unit]->getSidePplEffect()) << e.unit;
        }
        // A candidate where it would stand; its category is not asked and its bonus not touched.
        cUnitPtr candidate = cUnit::createUnit("", m_units->unitIntType("Factory"), 0, Vector2(0, 1));
        candidate->setCellPos(Vector2(0, 1));
        // The candidate at 0,1 gets Park's 0.5 and the Dump's -0.25, 0.25 in all, and the next
        // check shows calcSideEcoEffect also stores it on the unit. The shop's area starts at x 2,
        // so the candidate gets no people.
        EXPECT_FLOAT_EQ(0.25f, m_game->calcSideEcoEffect(candidate));
        EXPECT_FLOAT_EQ(0.25f, candidate->getSideEcoEffect());
        EXPECT_FLOAT_EQ(0.0f, candidate->getSideEcoSellBuyBonus());
        EXPECT_FLOAT_EQ(0.0f, m_game->calcSidePplEffect(candidate));
    }

    // People come only from Huts (10 each) and are handed out in list order, up to each shop's
    // PplMax. 20 people fill the Shop's 4 and the Kiosk's 5; with 10, two Kiosks take 5 each and
    // the Shop after them gets 0. Huts of any owner count while idle, upgrading or being
    // destroyed, but not while built or damaged: 3 × 10 = 30.
    TEST_F(LevelEconomyTest, PopulationIsSharedInListOrder)
    {
        const struct
        {
            const char* name;
            std::vector<sUnitRow> units;
            Int people;
            std::vector<Int> shares; // -1: not touched
        } cases[] = {
            {"more people than places", {{"Hut"}, {"Hut"}, {"Shop"}, {"Kiosk"}}, 20, {-1, -1, 4, 5}},
            {"a shop after the people ran out gets 0", {{"Hut"}, {"Kiosk"}, {"Kiosk"}, {"Shop"}}, 10, {-1, 5, 5, 0}},
            {"a shop out of normal state gets 0", {{"Hut"}, {"Kiosk", false}, {"Shop"}}, 10, {-1, 0, 4}},
            {"people of any owner in idle, upgrade or destroy",
             {{"Hut", false}, {"Hut", true, false, US_UPGRADE}, {"Hut", true, false, US_DESTROY},
              {"Hut", true, false, US_BUILD}, {"Hut", true, true}},
             30, {-1, -1, -1, -1, -1}},
        };
        for (const auto& c : cases)
        {
            const std::vector<cUnitPtr> units = build(c.units);
            // Each share is preset to -1 so that a unit the distribution never reaches keeps that
            // value.
            for (const cUnitPtr& unit : units)
                unit->setDynPplValue(-1);
            m_game->updatePplValue();
            EXPECT_EQ(c.people, m_game->m_ppl_value) << c.name;
            for (size_t i = 0; i < units.size(); ++i)
                EXPECT_EQ(c.shares[i], units[i]->getDynPplValue()) << c.name << ", unit " << i;
        }
    }

    // In the tannery row, the Tannery at the same cell takes the Hut's rent below 0, so houses add
    // 0. The Shop adds 10, and its 0.15 bonus of 10 is 1.5, made whole 2, for a common rent of 12.
    TEST_F(LevelEconomyTest, RentOfHousesAndOthersWithEachBonusMadeWhole)
    {
        // Worked out by hand: a hut pays 40, a shop 10 with a bonus of 0.15 of all rent, a kiosk 7
        // made a price (5); a tannery takes 1.5 of a neighbouring house's rent away.
        const struct
        {
            const char* name;
            std::vector<sUnitRow> units;
            // In the first row, 0.15 × 95 = 14.25 is made whole 14, so 80 + 15 + 14 = 109. In the
            // second, 10 + 10 + 3 × 5 = 35, and each shop's 5.25 is made 5, so 35 + 10 = 45.
            Int houses, others, common;
        } cases[] = {
            {"houses and shops: 95 and a bonus of 14.25", {{"Hut"}, {"Hut"}, {"Shop"}, {"Kiosk"}}, 80, 15, 109},
            {"two bonus shops each make their 5.25 whole", {{"Shop"}, {"Shop"}, {"Kiosk"}, {"Kiosk"}, {"Kiosk"}}, 0, 35,
             45},
            {"units out of normal state pay nothing", {{"Hut", false}, {"Shop", true, true}, {"Kiosk"}}, 0, 5, 5},
            {"a house whose rent falls below 0 adds 0", {{"Hut"}, {"Tannery"}, {"Shop"}}, 0, 10, 12},
            {"nothing", {}, 0, 0, 0},
        };
        for (const auto& c : cases)
        {
            build(c.units);
            // The rents are read back from the game after onActionFinished rather than computed by
            // the test.
            m_game->onActionFinished();
            EXPECT_EQ(c.houses, m_game->m_houses_rent) << c.name;
            EXPECT_EQ(c.others, m_game->m_other_rent) << c.name;
            EXPECT_EQ(c.common, m_game->m_common_rent) << c.name;
            // updateCommonRent returns only the house and other rents, without the bonus, which is
            // why it can be less than m_common_rent.
            EXPECT_EQ(c.houses + c.others, m_game->updateCommonRent()) << c.name;
        }
    }
}
