// Units as views on a level: footprints, states and their setters, nesting and destruction with
// deletion after the frame, the economy values, the problem bits and the diagnostics text. The
// level is a bare cGame, the game clock runs frames of chosen lengths, and the sound service is a
// stand-in that records what it is asked to play.
#include "UnitWorldFixture.h"
#include "Units/Unit.h"
#include "Units/UnitType.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vrx::test
{
    namespace
    {
        // The configuration the units read in these tests. The price factors are sell 0.5, buy
        // 1.2, waste 0.4 and fast sale 0.4. The repair and destroy factors are worked through in
        // EconomyValues. eco_effect_distance widens the footprint into the side-effect area. The
        // power-off time of 1.5 is the value PowerOff expects on the timer. The EcoUpgradeK
        // divisors 4, 2 and 1 split the type's whole build money into the eco feature prices, so
        // the Hut's 600 gives 150, 300 and 600.
        const char* kConfig = R"(<GameConfig sell_price_k="0.5" buy_price_k="1.2" buy_waste_price_k="0.4"
            sell_fast_price_k="0.4" houses_rent_kk="1" repair_mats_factor="0.3" repair_men_factor="0.5"
            destroy_men_factor="0.25" repair_time_factor="0.5" destroy_resin_k="0.1" destroy_resout_k="0.3"
            destroy_resout_cracked="0.15" eco_effect_distance="2" max_money_value="100000" max_workers_value="99">
            <UI power_off_time="1.5" power_off_dt="0.25"/>
            <EcoUpgradeK><L value="4"/><L value="2"/><L value="1"/></EcoUpgradeK></GameConfig>)";

        // The types behind every test. Money and Men come first so the ResUp blocks can name them.
        // The Hut's three levels cost 100, 200 and 300 money (600 in all) and 10, 20 and 31
        // workers; its two eco features add 20 and 30 money. The Shop is 2x2 with the Power flag
        // and capped people. The Tower is 3x3. The Park improves ecology and the Dump lowers it.
        const char* kTypes = R"(<Units><U Name="Money"/><U Name="Men"/>
            <U Name="LotCell" Category="cell" Size="1 1"/><U Name="RoadCell" Category="cell" Size="1 1"/>
            <U Name="Hut" Category="house" Rent="true" Ecology="true" Size="1 1">
                <Upgrades>
                    <L RentValue="40" PplValue="10" EcoParam="5" UpgradeTime="6">
                        <ResUp><R Name="Money" Count="100"/><R Name="Men" Count="10"/></ResUp></L>
                    <L RentValue="60" PplValue="12" EcoParam="50" UpgradeTime="8">
                        <ResUp><R Name="Money" Count="200"/><R Name="Men" Count="20"/></ResUp></L>
                    <L UpgradeTime="10"><ResUp><R Name="Money" Count="300"/><R Name="Men" Count="31"/></ResUp></L>
                </Upgrades>
                <EcoUps>
                    <F RentValue="45" EcoParam="2" PplValue="3"><ResUp><R Name="Money" Count="20"/></ResUp></F>
                    <F RentValue="50" EcoParam="3" PplValue="5"><ResUp><R Name="Money" Count="30"/></ResUp></F>
                </EcoUps>
            </U>
            <U Name="Block" Category="house" Rent="true" Size="2 2">
                <Upgrades><L RentValue="40" RentBonus="0.1"/></Upgrades></U>
            <U Name="Shop" Category="commercial" Rent="true" Power="true" Size="2 2">
                <Upgrades><L RentValue="10" BankBonus="2" EcoBonus="0.5" PplBonus="1.5" PplMax="5" RentBonus="0.1"
                             PowerConsumption="2"><ResUp><R Name="Money" Count="200"/></ResUp></L></Upgrades></U>
            <U Name="Tower" Category="industrial" Power="true" Size="3 3"><Upgrades><L PowerSupply="4"/></Upgrades></U>
            <U Name="Park" Category="eco_unit" Ecology="true" Size="1 1"><Upgrades><L EcoParam="6"/></Upgrades></U>
            <U Name="Dump" Category="waste" Ecology="true" Size="1 1">
                <Upgrades><L EcoParam="-3"><ResUp><R Name="Money" Count="50"/></ResUp></L></Upgrades></U>
            </Units>)";

        class UnitsModelTest : public UnitWorldFixture
        {
        protected:
            void SetUp() override
            {
                UnitWorldFixture::SetUp();
                // The sound table maps unit_power_off to off.wav, which is the path the recording
                // sound service lists in played when a unit loses power in play.
                makeWorld(R"(<GameSounds><Sounds><Sound id="unit_power_off" path="off.wav"/></Sounds></GameSounds>)",
                          kConfig, kTypes);
            }

            // A unit of the type made on the cell (the level's cells are one pixel apart).
            cUnitPtr make(const String& type, Vector2 cell = Vector2(7, 4), Int upgrade = 0)
            {
                // The unit is built on the cell and also given it through setCellPos. Only units
                // made here go into the level's m_units; cells from createUnit alone stay out of
                // that list, so the destroy test counts just two.
                cUnitPtr unit = cUnit::createUnit("", m_units->unitIntType(type), upgrade, cell);
                unit->setCellPos(cell);
                m_game->m_units.push_back(unit);
                return unit;
            }

            // A unit of the player's, idle and powered.
            cUnitPtr working(const String& type, Vector2 cell = Vector2(7, 4))
            {
                cUnitPtr unit = make(type, cell);
                unit->setPlayer(true);
                // A player's unit in US_IDLE, the state in which power and ecology count and no
                // problem bit for upgrading shows.
                unit->setState(US_IDLE, false);
                return unit;
            }
        };
    }

    // Judging by the cases, a 1x1 or 2x2 footprint starts at the unit's cell and grows right and
    // down, while the 3x3 Tower reaches one cell out on every side. The effect area adds
    // eco_effect_distance on each side, so the Hut goes from 7, 4 to 5, 2 .. 9, 6 at distance 2,
    // and distance 0 gives back the footprint.
    TEST_F(UnitsModelTest, FootprintAndSideEffectArea)
    {
        const struct
        {
            const char* type;
            Float distance;
            Vector2 top_left, bottom_right, effect_top_left, effect_bottom_right;
        } cases[] = {
            {"Hut", 2, {7, 4}, {7, 4}, {5, 2}, {9, 6}},
            {"Shop", 2, {7, 4}, {8, 5}, {5, 2}, {10, 7}},
            {"Tower", 2, {6, 3}, {8, 5}, {4, 1}, {10, 7}},
            {"Tower", 0, {6, 3}, {8, 5}, {6, 3}, {8, 5}},
        };
        for (const auto& c : cases)
        {
            m_config->m_eco_effect_distance = c.distance;
            // The fractional cell 7.3, 4.4 lands on 7, 4, as the expected top-left of the 1x1 Hut
            // shows.
            cUnitPtr unit = make(c.type, Vector2(7.3f, 4.4f));
            EXPECT_EQ(c.top_left, unit->getTopLeftCell()) << c.type;
            EXPECT_EQ(c.bottom_right, unit->getBottomRightCell()) << c.type;
            EXPECT_EQ(c.effect_top_left, unit->getEffectTopLeft()) << c.type << " " << c.distance;
            EXPECT_EQ(c.effect_bottom_right, unit->getEffectBottomRight()) << c.type << " " << c.distance;
        }
    }

    // A new unit has state -1 and stays hidden through a frame until some setState gives it a
    // state that shows.
    TEST_F(UnitsModelTest, ANewUnitShowsNothingUntilItsFirstState)
    {
        cUnitPtr unit = make("Hut");
        EXPECT_EQ(-1, unit->getState());
        frame(0.1f);
        EXPECT_FALSE(unit->isVisible());
        unit->setState(US_IDLE, true);
        EXPECT_TRUE(unit->isVisible());
        unit->setState(US_HIDDEN, false);
        EXPECT_FALSE(unit->isVisible());
        // A silent upgrade stores the level and state but changes nothing on screen.
        unit->setUpgradeLevel(1, US_UPGRADE, true);
        EXPECT_EQ(1, unit->upgradeLevel());
        EXPECT_EQ(US_UPGRADE, unit->getState());
        EXPECT_FALSE(unit->isVisible());
        // The non-silent call applies the look. Level 2 is the last of the Hut's three levels
        // (0..2), so it is now at the top.
        unit->setUpgradeLevel(2, US_IDLE, false);
        EXPECT_TRUE(unit->isVisible());
        EXPECT_TRUE(unit->hasMaxUpgrade());
    }

    // Damage takes an upgrading unit back to US_IDLE with the damaged icon and the dimmed look.
    // Repair clears the icon and the dim, but the state stays idle.
    TEST_F(UnitsModelTest, DamageAndRepairLeaveTheUnitIdleAndDimTheLook)
    {
        cUnitPtr unit = working("Hut");
        unit->setState(US_UPGRADE, false);
        unit->setDamaged(true);
        EXPECT_EQ(US_IDLE, unit->getState());
        EXPECT_EQ(STATUS_DAMAGED, unit->getStatusIcon());
        EXPECT_TRUE(unit->getDimmedFlag());
        unit->setDamaged(false);
        EXPECT_EQ(STATUS_NONE, unit->getStatusIcon());
        EXPECT_FALSE(unit->getDimmedFlag());
    }

    // In READY the timer and icon change but nothing plays. In PLAYING the first loss of power
    // plays off.wav once, and a second setPowerOn(false) on a unit already off neither restarts
    // the timer nor plays again.
    TEST_F(UnitsModelTest, PowerOffStartsTheEffectAndItsSoundOnceAndOnlyInPlay)
    {
        cUnitPtr ready = working("Shop");
        m_game->m_game_state = READY;
        ready->setPowerOn(false);
        EXPECT_FLOAT_EQ(1.5f, ready->getPowerOffLeft());
        EXPECT_EQ(STATUS_NO_POWER, ready->getStatusIcon());
        EXPECT_TRUE(m_sound_manager->played.empty()) << "no sound before the level is played";

        m_game->m_game_state = PLAYING;
        cUnitPtr playing = working("Shop");
        // The time is 1.5 only for the first call, so the kept effect reads 1.4 after the 0.1
        // frame, while a fresh one would read 9.
        m_config->m_power_off_time = 1.5f;
        playing->setPowerOn(false);
        m_config->m_power_off_time = 9.0f;
        frame(0.1f);
        playing->setPowerOn(false);
        // The flicker ran one frame; a new effect would have started over at 9.
        EXPECT_FLOAT_EQ(1.4f, playing->getPowerOffLeft()) << "already off: no new effect";
        EXPECT_EQ(std::vector<String>{"off.wav"}, m_sound_manager->played);
        EXPECT_FALSE(playing->isPowerOn());

        // Power back zeroes the flicker timer and clears the no-power icon.
        playing->setPowerOn(true);
        EXPECT_FLOAT_EQ(0.0f, playing->getPowerOffLeft());
        EXPECT_EQ(STATUS_NONE, playing->getStatusIcon());
    }

    // A Shop not owned by the player starts dimmed. Handing it to the player while it is unpowered
    // keeps the dim, and power returning lifts it even though the unit is damaged meanwhile.
    TEST_F(UnitsModelTest, AnUnpoweredUnitKeepsItsLookUntilPowerReturns)
    {
        cUnitPtr unit = make("Shop");
        unit->setPlayer(false);
        ASSERT_TRUE(unit->getDimmedFlag());
        unit->setPowerOn(false);
        unit->setDimmedFlag(true);
        unit->setPlayer(true);
        EXPECT_TRUE(unit->isPlayer());
        EXPECT_TRUE(unit->getDimmedFlag()) << "unpowered: the owner's look waits";
        unit->setDamaged(true);
        unit->setPowerOn(true);
        EXPECT_FALSE(unit->getDimmedFlag()) << "power back undims the player's unit, damaged or not";
    }

    // Damage stops a Park's ecology (EcoParam 6) but not the Dump's (EcoParam -3). US_BUILD also
    // stops the Park. The Shop counts for power in the state a fresh unit has, but not in
    // US_BUILD, US_DESTROY or when damaged. A type without the Power flag never counts.
    TEST_F(UnitsModelTest, EcologyAndPowerCountOnlyInTheirStates)
    {
        cUnitPtr dump = make("Dump");
        cUnitPtr park = make("Park");
        cUnitPtr shop = make("Shop");
        dump->setDamaged(true);
        park->setDamaged(true);
        EXPECT_TRUE(dump->canModifyEcology()) << "a damaged polluter still pollutes";
        EXPECT_FALSE(park->canModifyEcology());
        park->setDamaged(false);
        EXPECT_TRUE(park->canModifyEcology());
        park->setState(US_BUILD, false);
        EXPECT_FALSE(park->canModifyEcology());
        EXPECT_TRUE(shop->canModifyPowerBalance());
        for (eUnitState state : {US_BUILD, US_DESTROY})
        {
            shop->setState(state, false);
            EXPECT_FALSE(shop->canModifyPowerBalance()) << state;
        }
        shop->setDamaged(true);
        EXPECT_FALSE(shop->canModifyPowerBalance());
        EXPECT_FALSE(park->canModifyPowerBalance()) << "no Power flag";
    }

    TEST_F(UnitsModelTest, DestroyReleasesHeldCellsDestroysOtherHeldUnitsAndDeletesAfterTheFrame)
    {
        // The Shop's 2x2 footprint from 7, 4 is the four cells below. The lot cells are held
        // through addInsideUnits, which also sets each one's holder.
        cUnitPtr building = make("Shop");
        std::vector<cUnitPtr> cells;
        for (Vector2 at : {Vector2(7, 4), Vector2(7, 5), Vector2(8, 4), Vector2(8, 5)})
        {
            cells.push_back(cUnit::createUnit("", m_units->unitIntType("LotCell"), 0, at));
            building->addInsideUnits(cells.back());
            EXPECT_EQ(building, cells.back()->getHolder());
        }
        cUnitPtr tenant = make("Hut");
        building->addInsideUnits(tenant);
        // Only the building and the Hut tenant are in the level; the held cells never were.
        ASSERT_EQ(2u, m_game->m_units.size());

        // Destroying the holder releases the cells, empties its inside list and takes the held Hut
        // out of the level along with itself.
        building->destroy();
        EXPECT_TRUE(building->getInsideUnits().empty());
        for (const cUnitPtr& cell : cells)
            EXPECT_FALSE(cell->getHolder());
        EXPECT_TRUE(m_game->m_units.empty()) << "the building and the unit it held left the level";

        // The raw pointer is kept before the last references go so the object can be looked up in
        // the scavenger's garbage. Reading isVisible on it works only because deletion waits for
        // the next frame, after which the garbage is empty.
        cUnit* raw = building.get();
        building.reset();
        tenant.reset();
        EXPECT_TRUE(cScavenger::isInGarbage(raw)) << "deleted after the frame, not at once";
        EXPECT_FALSE(raw->isVisible());
        frame(0.01f);
        EXPECT_EQ(0u, cScavenger::getGarbageCount());
    }

    // The inside list accepts the same unit twice. removeInsideUnit drops only the first entry yet
    // clears the holder. A unit held by two holders reports the last one that added it.
    TEST_F(UnitsModelTest, Nesting)
    {
        cUnitPtr a = make("Shop");
        cUnitPtr b = make("Shop");
        cUnitPtr cell = cUnit::createUnit("", m_units->unitIntType("LotCell"), 0, Vector2(1, 1));

        a->addInsideUnits(cell);
        a->addInsideUnits(cell);
        a->removeInsideUnit(cell);
        EXPECT_EQ(1u, a->getInsideUnits().size()) << "one removal takes the first entry only";
        EXPECT_FALSE(cell->getHolder()) << "and clears the holder although an entry remains";

        a->addInsideUnits(cell);
        b->addInsideUnits(cell);
        EXPECT_EQ(b, cell->getHolder());
        a->removeInsideUnit(b);
        EXPECT_EQ(b, cell->getHolder()) << "removing a unit not held touches nothing";
        a->removeInsideUnit(cell);
        EXPECT_FALSE(cell->getHolder()) << "leaving A clears the holder though B still lists it";
        EXPECT_EQ(1u, b->getInsideUnits().size());

        cUnitPtr lone = cUnit::createUnit("", m_units->unitIntType("LotCell"), 0, Vector2(2, 2));
        {
            cUnitPtr gone = make("Hut");
            gone->addInsideUnits(lone);
            // Clearing the level drops its reference, so the Hut dies at the end of the block.
            // From then on the cell's holder reads as none.
            m_game->m_units.clear();
        }
        EXPECT_FALSE(lone->getHolder()) << "a holder that is gone reads as none";
        // destroyCell is called on a cell whose holder is gone.
        lone->destroyCell();

        cUnitPtr road = cUnit::createUnit("", m_units->unitIntType("RoadCell"), 0, Vector2(3, 3));
        {
            cUnitPtr car = make("Hut");
            // The occupant reads as none once the Hut it names is gone. setOccupant accepts a live
            // unit or an empty pointer.
            road->setOccupant(car);
            EXPECT_EQ(car, road->occupant());
            m_game->m_units.clear();
        }
        EXPECT_FALSE(road->occupant());
        road->setOccupant(b);
        EXPECT_EQ(b, road->occupant());
        road->setOccupant(cUnitPtr());
        EXPECT_FALSE(road->occupant());
    }

    TEST_F(UnitsModelTest, EconomyValues)
    {
        m_game->m_resources.addItem("Money", 1000);
        m_game->m_eco_value = -30;
        m_game->m_houses_rent = 300;
        m_game->m_other_rent = 150;

        // The Hut's ecology at level 0 is its first level's EcoParam 5. Eco feature 1 adds the
        // features' 2 and 3 for 10. People are 10 from the first level plus 5 from feature 1, not
        // 3 + 5.
        cUnitPtr hut = make("Hut");
        EXPECT_EQ(5, hut->ecoValue());
        hut->setUpgradeLevel(2, US_IDLE, true);
        EXPECT_EQ(5, hut->ecoValue()) << "upgrade levels above the first add nothing to the tables";
        hut->setUpgradeLevel(0, US_IDLE, true);
        hut->setEcoFeatureLevel(1, false);
        EXPECT_EQ(10, hut->ecoValue());
        EXPECT_EQ(15, hut->pplValue(false)) << "the current eco feature's people only";
        EXPECT_EQ(50, hut->rentValue(false)) << "a house's rent is its eco feature's whatever the figures";
        hut->setEcoFeatureLevel(-1, false);
        hut->setSideEcoEffect(0.2f);
        EXPECT_EQ(50, hut->rentValue(true)) << "40 with a side effect of 0.2 is 48, rounded to 50";
        EXPECT_EQ(40, hut->rentValue(false));
        EXPECT_EQ(0, hut->rentWithBonus());

        // The level's ecology of -30 counts as 0 for the Shop. 7 people are capped at PplMax 5,
        // and 5 x 1.5 gives 7.5.
        cUnitPtr shop = make("Shop");
        shop->setDynPplValue(7);
        EXPECT_EQ(40, shop->rentValue(true)) << "10 + 20 bank + 0 ecology + 7.5 people of 5 = 38, rounded";
        EXPECT_EQ(45, shop->rentWithBonus());

        // At level 1 with eco feature 0, the worth is 300 level money (100 + 200) plus 150 for the
        // feature. 450 x 0.5 sells slowly for 225, and 450 x the buy factor 1.2 gives 540. The
        // fast sale is 225 x 0.4 = 90.
        hut->setUpgradeLevel(1, US_IDLE, true);
        hut->setEcoFeatureLevel(0, false);
        EXPECT_EQ(225, hut->sellSlowPrice(true)) << "(300 + 600 / 4) x 0.5";
        EXPECT_EQ(540, hut->sellSlowPrice(false));
        EXPECT_EQ(90, hut->sellFastPrice());
        hut->setSideEcoSellBuyBonus(0.1f);
        EXPECT_EQ(250, hut->sellSlowPrice(true)) << "247.5 to 248, then to a multiple of 5";
        // The Dump's 50 at the waste factor 0.4 gives 20.
        EXPECT_EQ(20, make("Dump")->sellSlowPrice(false)) << "waste is bought at its own factor";

        hut->setEcoFeatureLevel(1, false);
        EXPECT_EQ(105, hut->repairMoneyValue()) << "0.3 x (300 + 20 + 30)";
        EXPECT_EQ(15, hut->repairMenValue()) << "0.5 x 30 workers";
        EXPECT_EQ(8, hut->destroyMenValue()) << "0.25 x 30, the demolition factor";
        // Repair time is 0.5 x the upgrade times 6 + 8 of levels 0 and 1. destroyMenValue rounds
        // 7.5 up to 8.
        EXPECT_FLOAT_EQ(7.0f, hut->repairTime());
        EXPECT_EQ(60, hut->destroyInMoney()) << "from the whole type's 600";
        // Destroy output is 0.3 x 600 = 180 intact, and 0.15 x 600 = 90 once damaged, by the
        // cracked factor.
        EXPECT_EQ(180, hut->destroyOutMoney());
        hut->setDamaged(true);
        EXPECT_EQ(90, hut->destroyOutMoney());

        // A houses rent factor of 0 takes the Hut's slow sale to 0.
        m_config->m_houses_rent_kk = 0;
        EXPECT_EQ(0, hut->sellSlowPrice(true));
    }

    // Level 7 and eco feature 5 lie past the Hut's three levels and two features. Each value reads
    // the last step: ecology 10 as at feature 1, and repair workers 0.5 x 61 = 30.5 rounded up to
    // 31.
    TEST_F(UnitsModelTest, LevelsBeyondTheLaddersReadTheirLastSteps)
    {
        cUnitPtr hut = make("Hut");
        hut->setUpgradeLevel(7, US_IDLE, true);
        hut->setEcoFeatureLevel(5, false);
        EXPECT_EQ(10, hut->ecoValue());
        EXPECT_EQ(525, hut->sellSlowPrice(true)) << "(600 + 600 / 4 + 600 / 2) x 0.5: each level and feature once";
        EXPECT_EQ(31, hut->repairMenValue());
        EXPECT_EQ(5, hut->pplValue(false)) << "the last level's people and the last eco feature's";
        EXPECT_EQ(50, hut->rentValue(false));
    }

    // The masks are worked out case against case. 0x01 follows a unit not the player's, 0x02 one
    // without power, and 0x04 damage. An upgrading Hut shows none. For the Shop, 0x40 alone
    // follows an ecology of -1, and 0x08 with 0x20 come with no people and no income.
    TEST_F(UnitsModelTest, ProblemBits)
    {
        const struct
        {
            const char* type;
            Bool player, damaged, powered;
            eUnitState state;
            Int money, people, income, ecology;
            Int mask;
        } cases[] = {
            {"Hut", true, true, true, US_IDLE, 0, 0, 0, 0, 0x04},
            {"Hut", true, true, false, US_IDLE, 0, 0, 0, 0, 0x06},
            {"Hut", false, true, false, US_IDLE, 0, 0, 0, 0, 0x07},
            {"Hut", true, false, true, US_UPGRADE, 0, 0, 0, 0, 0},
            {"Hut", false, false, true, US_IDLE, 0, 0, 0, 0, 0x01},
            {"Shop", true, false, true, US_IDLE, 0, 0, 0, 0, 0x78},
            {"Shop", true, false, true, US_IDLE, 1, 3, 10, 5, 0},
            {"Shop", true, false, true, US_UPGRADE, 0, 3, 10, 5, 0x10},
            {"Shop", true, false, true, US_IDLE, 1, 0, 0, 5, 0x28},
            {"Shop", true, false, true, US_IDLE, 1, 3, 10, -1, 0x40},
        };
        for (const auto& c : cases)
        {
            m_game->m_resources.addItem("Money", c.money);
            m_game->m_common_rent = c.income;
            m_game->m_eco_value = c.ecology;
            cUnitPtr unit = make(c.type);
            unit->setPlayer(c.player);
            unit->setDamaged(c.damaged);
            unit->setPowerOn(c.powered);
            unit->setState(c.state, false);
            unit->setDynPplValue(c.people);
            EXPECT_EQ(c.mask, unit->getProblem()) << c.type << " player " << c.player << " damaged " << c.damaged
                                                  << " powered " << c.powered << " state " << c.state;
        }
    }

    // A house lists its rent and rent bonus, a powered type its supply and consumption, an ecology
    // type its EcoParam. Each then gives the footprint corners and the depth, truncated, so 120.7
    // shows 120. A road cell shows only its sort depth truncated, and a lot cell nothing.
    TEST_F(UnitsModelTest, DiagnosticsText)
    {
        cUnitPtr block = make("Block", Vector2(5, 6));
        block->setDeep(120.7f);
        EXPECT_EQ(UTFString("Rent: 40\nRent%:0\nx1 y1: 5, 6\nx2 y2: 6, 7\ndeep: 120"), block->diagInfoText());

        cUnitPtr tower = make("Tower", Vector2(2, 2));
        EXPECT_EQ(UTFString("Supply: 4\nConsumption: 0\nx1 y1: 1, 1\nx2 y2: 3, 3\ndeep: 0"), tower->diagInfoText());
        cUnitPtr park = make("Park", Vector2(-1, 0));
        EXPECT_EQ(UTFString("Eco: 6\nx1 y1: -1, 0\nx2 y2: -1, 0\ndeep: 0"), park->diagInfoText());

        cUnitPtr road = make("RoadCell");
        road->setSortDeep(33.9f);
        EXPECT_EQ(UTFString("33"), road->diagInfoText());
        EXPECT_EQ(UTFString(), make("LotCell")->diagInfoText());
    }
}
