// The work the player orders on units, headless on a small field of plots with a controlled clock:
// demolition, upgrade, repair and new features. What each costs and gives back at its start, end,
// cancel and the level's teardown; the phases of a demolition; the scaffolding's timetable on the
// unit; refused commands that leave nothing behind; and the records, which read back into the same
// bytes and refuse what does not fit the level.
#include "ActionsFixture.h"
#include "AwardFiles.h"
#include "Awards/AwardManager.h"
#include "Controllers/DestroyActionItem.h"
#include "Controllers/GiveFeatureAction.h"
#include "Controllers/RepairActionItem.h"
#include "Controllers/UpgradeActionItem.h"
#include "Effects/FlyingIconTextExt.h"
#include "SaveRecord.h"
#include "TutorialFiles.h"
#include "UI/UIButton.h"
#include "UI/SpecialProgress.h"
#include "Units/UnitType.h"
#include "Units/ViewState.h"
#include "ui/views/uiPicture.h"
#include "ui/views/uiProgressFloat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace vrx::test
{
    namespace
    {
        const char* kConfig = R"(<GameConfig destroy_time_factor="0.5" destroy_men_factor="0.5" destroy_resin_k="0.1"
                destroy_resout_k="0.3" destroy_resout_cracked="0.15" repair_mats_factor="0.3" repair_men_factor="0.5"
                repair_time_factor="1" max_money_value="999999" max_workers_value="999">
            <UI feature_show_time="0.5" UsePyro="false" hide_features_time_k="0.5" destroy_move_down_k="0"
                repair_tiles_time="2" repair_row_deep="0.1" right_side_deep="0.5" repair_tiles_offset="-10 -14"
                build_pyro_deep="0.5" start_smoke_time_k="0.5"/>
            <EcoUpgradeK><L value="4"/><L value="2"/><L value="1"/></EcoUpgradeK>
        </GameConfig>)";

        // A 2 × 3 block with two rings of scaffolding and three features of each kind, a park (no
        // scaffolding), waste of three footprints, a farm of four levels, a type that takes no damage.
        const char* kTypes = R"(<Units><U Name="Money"/><U Name="Men"/>
            <U Name="LotCell" Category="cell" Size="1 1"/>
            <U Name="Block" Category="house" Power="true" Ecology="true" Population="true" Damage="2" rows="2"
               Size="2 3">
                <Upgrades><L UpgradeTime="10" PowerConsumption="3" PplValue="8" EcoParam="-2">
                    <ResUp><R Name="Money" Count="400"/><R Name="Men" Count="6"/></ResUp></L></Upgrades>
                <PowerUps><F PowerSupply="2"/><F PowerSupply="2"/><F PowerSupply="2"/></PowerUps>
                <EcoUps><F EcoParam="1"/><F EcoParam="2"/><F EcoParam="3"/></EcoUps></U>
            <U Name="Park" Category="eco_unit" Ecology="true" Damage="1" rows="2" Size="2 2">
                <Upgrades><L UpgradeTime="6" EcoParam="3"><ResUp><R Name="Money" Count="200"/>
                    <R Name="Men" Count="2"/></ResUp></L></Upgrades>
                <EcoUps><F EcoParam="1"/></EcoUps></U>
            <U Name="Hotel" Category="commercial" Ecology="true" Damage="1" rows="1" Size="1 1">
                <Upgrades><L UpgradeTime="4"><ResUp><R Name="Money" Count="800"/></ResUp></L></Upgrades>
                <EcoUps><F EcoParam="1"/><F EcoParam="1"/><F EcoParam="1"/></EcoUps></U>
            <U Name="Heap22" Category="waste" Size="2 2"><Upgrades><L UpgradeTime="4" EcoParam="-4">
                <ResUp><R Name="Money" Count="100"/><R Name="Men" Count="4"/></ResUp></L></Upgrades></U>
            <U Name="Heap32" Category="waste" Size="3 2"><Upgrades><L UpgradeTime="4" EcoParam="-4">
                <ResUp><R Name="Money" Count="100"/><R Name="Men" Count="4"/></ResUp></L></Upgrades></U>
            <U Name="Heap42" Category="waste" Size="4 2"><Upgrades><L UpgradeTime="4" EcoParam="-4">
                <ResUp><R Name="Money" Count="100"/><R Name="Men" Count="4"/></ResUp></L></Upgrades></U>
            <U Name="Heap33" Category="waste" Size="3 3"><Upgrades><L UpgradeTime="4" EcoParam="-4">
                <ResUp><R Name="Money" Count="100"/><R Name="Men" Count="4"/></ResUp></L></Upgrades></U>
            <U Name="Farm" Category="special" Size="1 1"><Upgrades>
                <L UpgradeTime="4"><ResUp><R Name="Money" Count="100"/><R Name="Men" Count="2"/></ResUp></L>
                <L UpgradeTime="4"><ResUp><R Name="Money" Count="100"/><R Name="Men" Count="2"/></ResUp></L>
                <L UpgradeTime="4"><ResUp><R Name="Money" Count="100"/><R Name="Men" Count="2"/></ResUp></L>
                <L UpgradeTime="4"><ResUp><R Name="Money" Count="100"/><R Name="Men" Count="2"/></ResUp></L>
            </Upgrades></U>
            <U Name="Plain" Category="house" Size="1 1"><Upgrades><L UpgradeTime="4"/></Upgrades></U>
            <U Name="OldHouseSmall" Category="house" Damage="1" rows="1" Size="1 1">
                <Upgrades><L UpgradeTime="4"/></Upgrades></U>
            </Units>)";

        // The block's demolition look: a picture that sinks and a feature decoration that fades.
        const char* kBlockLook = R"(<Look><UpStatesMatrix><A idle="Idle" destroy="Falling" upgrade="Idle"/>
            </UpStatesMatrix><ViewStates>
                <S Name="Idle" Size="40 40"><E Size="8 8" eco_up="1"/></S>
                <S Name="Falling" Size="40 40">
                    <P type="progress" Size="40 60" ProgressMaxValue="1" ProgressCurrentValue="1" Visible="true"/>
                    <E Size="8 8" eco_up="1"/>
                </S>
            </ViewStates></Look>)";

        const Int kMoney = 5000;
        const Int kMen = 50;

        class UnitActionsTest : public ActionsFixture
        {
        protected:
            void SetUp() override
            {
                SetUpLevel(kConfig, kTypes);
                writeGameFile("Units/Block.xml", kBlockLook);
                // The sounds the actions play, by their own files.
                m_sounds->loadXML(element(R"(<GameSounds><Sounds><Sound id="unit_upgraded" path="upgraded.wav"/>
                    <Sound id="power_upgrade" path="power.wav"/><Sound id="fanfare_award" path="fanfare.wav"/>
                    <Sound id="repair_unit" path="repair.wav"/></Sounds></GameSounds>)"));
                writeGameFile("Awards/Awards.xml", awardsXml());
                m_awards.reset(new cAwardManager());
                // The flying texts of costs, gains and the unit's figures.
                const char* fly = R"(<Fly Enable="true" fly_up_dir="0 -60" fly_up_time="1"><Text Visible="true"/>
                    <Icons><Icon Size="8 8"/><Icon Size="8 8"/><Icon Size="8 8"/></Icons></Fly>)";
                for (const char* file : {"Effects/FlyingIconText.xml", "Effects/FlyEcoText.xml", "Effects/FlyPplText.xml",
                                         "Effects/FlyPowerText.xml"})
                    writeGameFile(file, fly);
                // Plots from (0, 0) to (9, 9).
                std::ostringstream field;
                field << "<Level><Cells>";
                for (int x = 0; x < 10; ++x)
                    for (int y = 0; y < 10; ++y)
                        field << "<Cell Type='LotCell' Pos='" << x << " " << y << "'/>";
                field << "</Cells></Level>";
                m_game->loadStaticMap(element(field.str()));
                m_game->m_resources.addItem(RESOURCE_MONEY, kMoney);
                m_game->m_resources.addItem(RESOURCE_MEN, kMen);
            }

            // A unit of the type whose footprint starts at the cell top_left, standing on its plots.
            cUnitPtr build(const String& type, Vector2 top_left = Vector2::ZERO, Bool player = true)
            {
                const Vector2 size = m_units->unitType(m_units->unitIntType(type))->Size;
                const Vector2 centre(top_left.x + std::trunc((size.x - 1.0f) * 0.5f),
                                     top_left.y + std::trunc((size.y - 1.0f) * 0.5f));
                cUnitPtr unit = m_game->buildUnit(type, top_left, m_game->cellCenterPoint(centre));
                unit->setCellPos(centre);
                unit->setPlayer(player);
                unit->setState(US_IDLE, true);
                return unit;
            }

            void TearDown() override
            {
                m_awards.reset();
                ActionsFixture::TearDown();
            }

            size_t played(const String& file) const
            {
                return std::count(m_sound_manager->played.begin(), m_sound_manager->played.end(), file);
            }

            std::unique_ptr<cAwardManager> m_awards;

            // The flying texts of a unit's figures over the level.
            size_t figuresFlying() const
            {
                size_t n = 0;
                for (cView* view : m_game->levelUI()->getChildren())
                    n += dynamic_cast<cFlyingIconTextExt*>(view) != nullptr;
                return n;
            }

            // Every unit leaves the level, and the views it left are freed.
            void clearUnits()
            {
                while (!m_game->m_units.empty())
                    m_game->m_units.front()->destroy();
                cScavenger::freeAll();
            }

            Int money() const { return m_game->m_resources.getItemValue(RESOURCE_MONEY); }
            Int men() const { return m_game->m_resources.getItemValue(RESOURCE_MEN); }

            // The one registered action, or empty.
            ActionItemPtr only() const
            {
                const GameController::tActions& actions = m_game->gameController().startedActions();
                return actions.size() == 1 ? actions.begin()->second : ActionItemPtr();
            }

            // Frames of dt until the action leaves the controller (at most max_frames).
            int runOut(Float dt, int max_frames = 10000)
            {
                int frames = 0;
                while (!controller().startedActions().empty() && frames < max_frames)
                {
                    play(dt);
                    ++frames;
                }
                return frames;
            }

            // The level's unit numbering as a save makes it.
            tUnitsIDs numbering() const
            {
                tUnitsIDs ids;
                Int n = 0;
                for (const cUnitPtr& unit : m_game->m_units)
                    ids[unit] = n++;
                return ids;
            }

            tUnitsPtrVector unitVector() const { return tUnitsPtrVector(m_game->m_units.begin(), m_game->m_units.end()); }

            std::string saveBlock()
            {
                const tUnitsIDs ids = numbering();
                return bytesOf([&](Ogre::DataStream& s) { controller().save(s, ids); });
            }
        };
    }

    // What the player pays at the start of each kind, and what comes back at its finish, its
    // cancel and the level's teardown: workers are only borrowed, a cancel gives everything back,
    // a teardown nothing.
    TEST_F(UnitActionsTest, LedgerOfMoneyAndWorkersPerKind)
    {
        enum eEnd { FINISH, CANCEL, TEARDOWN };
        struct Case
        {
            const char* what;
            std::function<cUnitPtr()> make;
            std::function<void(GameController&, cUnitPtr)> order;
            // Money and workers paid at start (taken from the unit after it is made).
            std::function<std::pair<Int, Int>(const cUnitPtr&)> price;
            // Money the finish brings in besides the workers.
            std::function<Int(const cUnitPtr&)> income;
        };
        const Case cases[] = {
            {"demolition of a building", [this] { return build("Block"); },
             [](GameController& c, cUnitPtr u) { c.destroyUnit(u); },
             [](const cUnitPtr& u) { return std::make_pair(0, u->destroyMenValue()); },
             [](const cUnitPtr& u) { return u->destroyOutMoney(); }},
            {"demolition of waste", [this] { return build("Heap22"); },
             [](GameController& c, cUnitPtr u) { c.destroyUnit(u); },
             [](const cUnitPtr& u) { return std::make_pair(u->destroyInMoney(), u->destroyMenValue()); },
             [](const cUnitPtr&) { return 0; }},
            {"upgrade", [this] { return build("Farm"); },
             [](GameController& c, cUnitPtr u) { c.upgradeUnit(u); },
             [](const cUnitPtr&) { return std::make_pair(100, 2); }, [](const cUnitPtr&) { return 0; }},
            {"repair",
             [this] {
                 cUnitPtr u = build("Block");
                 u->setDamaged(true);
                 return u;
             },
             [](GameController& c, cUnitPtr u) { c.repairUnit(u); },
             [](const cUnitPtr& u) { return std::make_pair(u->repairMoneyValue(), u->repairMenValue()); },
             [](const cUnitPtr&) { return 0; }},
            {"power feature", [this] { return build("Block"); },
             [](GameController& c, cUnitPtr u) { c.giveUnitFeature(u, true); },
             [](const cUnitPtr& u) {
                 return std::make_pair(u->unitType()->powerUpPriceInMoney(0), u->unitType()->getPriceInMen(0));
             },
             [](const cUnitPtr&) { return 0; }},
            {"eco feature", [this] { return build("Block"); },
             [](GameController& c, cUnitPtr u) { c.giveUnitFeature(u, false); },
             [](const cUnitPtr& u) {
                 return std::make_pair(u->unitType()->ecoUpPriceInMoney(0), u->unitType()->getPriceInMen(0));
             },
             [](const cUnitPtr&) { return 0; }},
        };
        for (const Case& c : cases)
            for (eEnd end : {FINISH, CANCEL, TEARDOWN})
            {
                SCOPED_TRACE(std::string(c.what) + (end == FINISH ? ", finished" : end == CANCEL ? ", cancelled" : ", torn down"));
                m_game->m_resources.addItem(RESOURCE_MONEY, kMoney);
                m_game->m_resources.addItem(RESOURCE_MEN, kMen);
                cUnitPtr unit = c.make();
                const std::pair<Int, Int> price = c.price(unit);
                const Int income = c.income(unit);
                ASSERT_GT(price.second, 0);
                c.order(controller(), unit);
                ActionItemPtr action = only();
                ASSERT_TRUE(action);
                EXPECT_EQ(kMoney - price.first, money());
                EXPECT_EQ(kMen - price.second, men());
                EXPECT_TRUE(unit->isLocked());
                const Bool upgrade = action->type() == UpgradeActionItemType;
                switch (end)
                {
                case FINISH:
                    EXPECT_LT(runOut(0.1f), 10000);
                    EXPECT_EQ(kMoney - price.first + income, money());
                    EXPECT_EQ(kMen, men());
                    break;
                case CANCEL:
                    if (upgrade)
                    {
                        // No control offers it: the lock goes, nothing comes back.
                        EXPECT_FALSE(action->progress());
                        action->cancel();
                        EXPECT_EQ(kMoney - price.first, money());
                        EXPECT_EQ(kMen - price.second, men());
                    }
                    else
                    {
                        clickCancel(action);
                        EXPECT_EQ(kMoney, money());
                        EXPECT_EQ(kMen, men());
                        EXPECT_EQ(US_IDLE, unit->getState());
                    }
                    EXPECT_FALSE(unit->isLocked());
                    break;
                case TEARDOWN:
                    controller().Stop();
                    EXPECT_EQ(kMoney - price.first, money());
                    EXPECT_EQ(kMen - price.second, men());
                    EXPECT_FALSE(unit->isLocked());
                    break;
                }
                EXPECT_TRUE(controller().startedActions().empty());
                clearUnits();
            }
    }

    // The demolition's two phases by the share of the fade: the feature decoration fades over the
    // first, the unit sinks over the rest; without a fade (a share of 0, even at a zero frame time)
    // it only sinks, with a share of 1 it only fades.
    TEST_F(UnitActionsTest, DemolitionFadesTheFeaturesThenSinksTheUnit)
    {
        struct Case { Float k; Float alpha_at_1s; Float sunk_at_1s; Float alpha_at_4s; Float sunk_at_4s; };
        // The block's demolition takes 10 × 0.5 = 5 s.
        const Case cases[] = {
            {0.0f, 1.0f, 0.8f, 1.0f, 0.2f},
            {0.5f, 0.6f, 1.0f, 0.0f, 0.4f},
            {1.0f, 0.8f, 1.0f, 0.2f, 1.0f},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE("hide_features_time_k " + std::to_string(c.k));
            m_config->m_hide_features_time_k = c.k;
            cUnitPtr unit = build("Block");
            unit->setEcoFeatureLevel(0, true);
            controller().destroyUnit(unit);
            ASSERT_TRUE(only());
            cViewState* falling = unit->currentState();
            ASSERT_TRUE(falling);
            cControl* sinking = falling->elements()[1].control;
            cControl* feature = falling->elements()[0].control;
            // A frame of no time first: nothing may become 0 / 0.
            play(0.0f);
            EXPECT_FLOAT_EQ(1.0f, feature->getAlpha());
            auto sunk = [&] { return static_cast<cProgressFloat*>(sinking)->m_currentValue; };
            for (int f = 0; f < 10; ++f)
                play(0.1f);
            EXPECT_NEAR(c.alpha_at_1s, feature->getAlpha(), 1e-3f);
            EXPECT_NEAR(c.sunk_at_1s, sunk(), 1e-3f);
            for (int f = 0; f < 30; ++f)
                play(0.1f);
            EXPECT_NEAR(c.alpha_at_4s, feature->getAlpha(), 1e-3f);
            EXPECT_NEAR(c.sunk_at_4s, sunk(), 1e-3f);
            EXPECT_LT(runOut(0.1f), 12);
            EXPECT_TRUE(std::find(m_game->m_units.begin(), m_game->m_units.end(), unit) == m_game->m_units.end());
            cScavenger::freeAll();
        }
    }

    TEST_F(UnitActionsTest, ADemolitionOfNoTimeEndsAtItsFirstUpdate)
    {
        m_config->m_destroy_time_factor = 0.0f;
        m_game->m_game_state = PLAYING;
        cUnitPtr unit = build("Block");
        controller().destroyUnit(unit);
        ASSERT_TRUE(only());
        play(0.0f);
        EXPECT_TRUE(controller().startedActions().empty());
        EXPECT_EQ(kMen, men());
    }

    // What a demolition gives and counts: salvage for buildings, nothing for waste; a damaged unit
    // loses only its ecology; the awards by the size of the waste.
    TEST_F(UnitActionsTest, DemolitionCountsWasteBySizeAndShowsOnlyEcoForADamagedUnit)
    {
        struct Case { const char* type; Int big; Int small; };
        const Case cases[] = {{"Heap33", 1, 0}, {"Heap22", 0, 1}, {"Heap32", 1, 1}, {"Heap42", 1, 1}};
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.type);
            const Int big = cAwardManager::getSingleton().statParameter(AWARD_BIG_WASTE);
            const Int small = cAwardManager::getSingleton().statParameter(AWARD_SMALL_WASTE);
            controller().destroyUnit(build(c.type));
            runOut(0.5f);
            EXPECT_EQ(big + c.big, cAwardManager::getSingleton().statParameter(AWARD_BIG_WASTE));
            EXPECT_EQ(small + c.small, cAwardManager::getSingleton().statParameter(AWARD_SMALL_WASTE));
        }
        EXPECT_TRUE(m_game->getDestroyDoneFlag());

        // The block's ecology, people and power fly when it goes; only its ecology when damaged.
        for (Bool damaged : {false, true})
        {
            SCOPED_TRACE(damaged ? "damaged" : "whole");
            cUnitPtr block = build("Block");
            block->setDamaged(damaged);
            gameCall("the demolition's order", [&] { controller().destroyUnit(block); });
            const size_t before = figuresFlying();
            gameCall("the demolition's run", [this] {
                m_time->update(10.0f);
                controller().Update();
            });
            EXPECT_TRUE(controller().startedActions().empty());
            EXPECT_EQ(damaged ? 1u : 3u, figuresFlying() - before);
        }
    }

    // The scaffolding of a 10 s repair with tiles time 2 on the 2 × 3 block: 20 tiles up over the
    // first 2 s, the repaired, undimmed look at 5 s, the tiles down over the last 2 s, and the
    // damage cleared when the last is gone.
    TEST_F(UnitActionsTest, RepairTimetableOnTheUnit)
    {
        cUnitPtr unit = build("Block");
        unit->setDamaged(true);
        ASSERT_TRUE(unit->getDimmedFlag());
        controller().repairUnit(unit);
        auto repair = std::dynamic_pointer_cast<RepairActionItem>(only());
        ASSERT_TRUE(repair);
        EXPECT_FLOAT_EQ(10.0f, repair->time());
        EXPECT_EQ(10u, repair->cellsInRow());
        EXPECT_EQ(20u, repair->tilesCount());
        Float clock = 0.0f;
        Float all_up = -1.0f, looks_repaired = -1.0f, first_down = -1.0f;
        size_t most = 0;
        while (!controller().startedActions().empty() && clock < 20.0f)
        {
            play(0.01f);
            clock += 0.01f;
            const size_t n = repair->tiles().size();
            if (n == 20 && all_up < 0.0f)
                all_up = clock;
            if (most == 20 && n < 20 && first_down < 0.0f)
                first_down = clock;
            most = std::max(most, n);
            if (looks_repaired < 0.0f && !unit->getDimmedFlag())
            {
                looks_repaired = clock;
                EXPECT_TRUE(unit->isDamaged());
            }
        }
        EXPECT_NEAR(2.0f, all_up, 0.02f);
        EXPECT_NEAR(5.0f, looks_repaired, 0.02f);
        EXPECT_GT(first_down, 8.0f);
        EXPECT_LE(clock, 10.02f);
        EXPECT_FALSE(unit->isDamaged());
        EXPECT_FALSE(unit->isLocked());
        EXPECT_EQ(0u, repair->tiles().size());
    }

    // The depths of the block's first ring and the lift of its second, against the unit's depth.
    TEST_F(UnitActionsTest, TilesOfTheBlockTakeTheDepthTableAndRiseRingByRing)
    {
        cUnitPtr unit = build("Block");
        unit->setDeep(10.0f);
        unit->setDamaged(true);
        controller().repairUnit(unit);
        auto repair = std::dynamic_pointer_cast<RepairActionItem>(only());
        ASSERT_TRUE(repair);
        while (repair->tiles().size() < 20)
            play(0.05f);
        std::vector<cPicture*> tiles(repair->tiles().begin(), repair->tiles().end());
        const Float deeps[] = {9.8f, 9.81f, 9.82f, 10.13f, 10.14f, 10.67f, 10.68f, 10.69f, 9.72f, 9.71f};
        for (int k = 0; k < 10; ++k)
        {
            EXPECT_NEAR(deeps[k], tiles[k]->getDeep(), 1e-4f) << "tile " << k;
            EXPECT_NEAR(deeps[k] + 0.1f, tiles[k + 10]->getDeep(), 1e-4f) << "tile " << k << " of ring 1";
        }
        // The left side runs down column 0, rows 0 to 2; ring 1 stands 14 px higher.
        EXPECT_EQ(m_game->cellCenterPoint(Vector2(0, 0)), tiles[0]->getPosition());
        EXPECT_EQ(m_game->cellCenterPoint(Vector2(0, 2)), tiles[2]->getPosition());
        EXPECT_EQ(m_game->cellCenterPoint(Vector2(0, 0)) + Vector2(0, -14), tiles[10]->getPosition());
        EXPECT_EQ(m_game->cellCenterPoint(Vector2(1, 2)) + Vector2(0, -10), tiles[14]->getPosition());
    }

    TEST_F(UnitActionsTest, ACancelledDemolitionLeavesADamagedUnitDamagedAndDimmed)
    {
        cUnitPtr unit = build("Block", Vector2(4, 4));
        unit->setDamaged(true);
        controller().destroyUnit(unit);
        ActionItemPtr action = only();
        ASSERT_TRUE(action);
        for (int f = 0; f < 10; ++f)
            play(0.1f);
        clickCancel(action);
        EXPECT_TRUE(unit->isDamaged());
        EXPECT_EQ(STATUS_DAMAGED, unit->getStatusIcon());
        EXPECT_TRUE(unit->getDimmedFlag());
        EXPECT_EQ(US_IDLE, unit->getState());
        EXPECT_FALSE(unit->isLocked());
    }

    TEST_F(UnitActionsTest, CancelledRepairKeepsTheDamageAndDimsTheUnitAgain)
    {
        for (Float cancel_at : {1.0f, 6.0f})
        {
            SCOPED_TRACE("cancelled at " + std::to_string(cancel_at));
            cUnitPtr unit = build("Block", Vector2(4, 4));
            unit->setDamaged(true);
            EXPECT_EQ(STATUS_DAMAGED, unit->getStatusIcon());
            controller().repairUnit(unit);
            ActionItemPtr action = only();
            ASSERT_TRUE(action);
            EXPECT_NE(STATUS_DAMAGED, unit->getStatusIcon()) << "the repair's indicator stands in for the broken sign";
            for (Float t = 0.0f; t < cancel_at; t += 0.1f)
                play(0.1f);
            EXPECT_EQ(cancel_at > 5.0f, !unit->getDimmedFlag());
            clickCancel(action);
            EXPECT_TRUE(unit->isDamaged());
            EXPECT_EQ(STATUS_DAMAGED, unit->getStatusIcon()) << "still broken: the sign is back";
            EXPECT_TRUE(unit->getDimmedFlag());
            EXPECT_FALSE(unit->isLocked());
            EXPECT_EQ(kMoney, money());
            unit->destroy();
            cScavenger::freeAll();
        }
    }

    // Features: the icons of the steps, the park without scaffolding that gets its feature when its
    // time is up, the hotel's second green step, and the power change shown.
    TEST_F(UnitActionsTest, FeaturesShowTheirStepAndGreenUnitsGoWithoutScaffolding)
    {
        cUnitPtr block = build("Block");
        for (Int step = 0; step < 3; ++step)
        {
            controller().giveUnitFeature(block, true);
            auto power = std::dynamic_pointer_cast<GiveFeatureAction>(only());
            ASSERT_TRUE(power);
            EXPECT_EQ(5 + step, power->icon());
            EXPECT_FALSE(power->noTiles());
            runOut(0.1f);
            EXPECT_EQ(step, block->powerUpLevel());
        }
        controller().giveUnitFeature(block, false);
        auto eco = std::dynamic_pointer_cast<GiveFeatureAction>(only());
        ASSERT_TRUE(eco);
        EXPECT_EQ(2, eco->icon());
        runOut(0.1f);

        cUnitPtr park = build("Park", Vector2(6, 0));
        controller().giveUnitFeature(park, false);
        auto green = std::dynamic_pointer_cast<GiveFeatureAction>(only());
        ASSERT_TRUE(green);
        EXPECT_TRUE(green->noTiles());
        const Float time = green->time();
        Float clock = 0.0f;
        while (!controller().startedActions().empty())
        {
            EXPECT_TRUE(green->tiles().empty());
            EXPECT_EQ(-1, park->ecoUpLevel());
            play(0.25f);
            clock += 0.25f;
        }
        EXPECT_NEAR(time, clock, 0.25f);
        EXPECT_EQ(0, park->ecoUpLevel());

        cUnitPtr hotel = build("Hotel", Vector2(8, 8));
        const Int cafes = cAwardManager::getSingleton().statParameter(AWARD_GREEN_HOTEL);
        for (Int step = 0; step < 3; ++step)
        {
            controller().giveUnitFeature(hotel, false);
            runOut(0.1f);
            EXPECT_EQ(cafes + (step >= 2 ? 1 : 0), cAwardManager::getSingleton().statParameter(AWARD_GREEN_HOTEL));
        }
    }

    TEST_F(UnitActionsTest, CancelAfterTheNewLookGivesBothPricesBackAndTheOldLevel)
    {
        cUnitPtr block = build("Block");
        controller().giveUnitFeature(block, false);
        auto eco = std::dynamic_pointer_cast<GiveFeatureAction>(only());
        ASSERT_TRUE(eco);
        while (!eco->visualDone())
            play(0.1f);
        EXPECT_EQ(-1, block->ecoUpLevel());
        clickCancel(eco);
        EXPECT_EQ(kMoney, money());
        EXPECT_EQ(kMen, men());
        EXPECT_EQ(-1, block->ecoUpLevel());
        EXPECT_EQ(US_IDLE, block->getState());
    }

    // Upgrades: the steps below the top in the upgrade look, the last as a rebuild with fireworks;
    // the farm's award once.
    TEST_F(UnitActionsTest, TheLastUpgradeIsARebuildAndTheFarmsAwardComesOnce)
    {
        cUnitPtr farm = build("Farm");
        ASSERT_TRUE(farm->specProgress());
        for (Int level = 1; level < 4; ++level)
        {
            // The bar's own button orders the upgrade.
            cUIButton* button = farm->specProgress()->button();
            gameCall("a click on the upgrade bar", [button] { button->getOnClick()(button); });
            auto up = std::dynamic_pointer_cast<UpgradeActionItem>(only());
            ASSERT_TRUE(up);
            EXPECT_EQ(level == 3, up->isLastLevel());
            EXPECT_EQ(level == 3 ? US_BUILD : US_UPGRADE, farm->getState());
            runOut(0.1f);
            EXPECT_EQ(level, farm->upgradeLevel());
            EXPECT_FALSE(farm->isLocked());
        }
        EXPECT_FALSE(farm->specProgress());
        EXPECT_EQ(1u, played("upgraded.wav"));
        EXPECT_EQ(3u, played("fanfare.wav"));
        // A second farm at the top earns nothing new.
        EXPECT_FALSE(cAwardManager::getSingleton().addNewAward(17));
    }

    // Commands that cannot be carried out log why and leave the level as it was.
    TEST_F(UnitActionsTest, RefusedCommandsLeaveNothing)
    {
        typedef std::function<void(GameController&, cUnitPtr)> tOrder;
        const tOrder demolish = [](GameController& c, cUnitPtr u) { c.destroyUnit(u); };
        const tOrder repair = [](GameController& c, cUnitPtr u) { c.repairUnit(u); };
        const tOrder power = [](GameController& c, cUnitPtr u) { c.giveUnitFeature(u, true); };
        const tOrder upgrade = [](GameController& c, cUnitPtr u) { c.upgradeUnit(u); };
        struct Case
        {
            const char* what;
            const char* type;
            Vector2 at;
            // Sets the unit and the stock up for the refusal.
            std::function<void(cUnitPtr)> prepare;
            tOrder order;
        };
        const Case cases[] = {
            {"demolition of a busy unit", "Block", Vector2::ZERO, [](cUnitPtr u) { u->m_lock = RentActionItemType; },
             demolish},
            {"repair of a type without damage", "Plain", Vector2::ZERO, [](cUnitPtr) {}, repair},
            {"repair that cannot be paid", "Block", Vector2::ZERO,
             [this](cUnitPtr u) {
                 u->setDamaged(true);
                 m_game->m_resources.addItem(RESOURCE_MONEY, 0);
             },
             repair},
            {"feature whose workers cannot be paid", "Block", Vector2::ZERO,
             [this](cUnitPtr) { m_game->m_resources.addItem(RESOURCE_MEN, 0); }, power},
            {"feature past the last", "Block", Vector2::ZERO, [](cUnitPtr u) { u->setPowerFeatureLevel(2, true); },
             power},
            {"upgrade past the top", "Block", Vector2::ZERO, [](cUnitPtr) {}, upgrade},
            {"upgrade that cannot be paid", "Farm", Vector2::ZERO,
             [this](cUnitPtr) { m_game->m_resources.addItem(RESOURCE_MONEY, 50); }, upgrade},
            {"repair without plots around", "Block", Vector2(20, 20), [](cUnitPtr u) { u->setDamaged(true); }, repair},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.what);
            cUnitPtr unit = build(c.type, c.at);
            c.prepare(unit);
            const Int money_before = money();
            const Int men_before = men();
            const Int state = unit->getState();
            const size_t logged = m_lines.size();
            const size_t views = m_game->levelUI()->getChildren().size();
            c.order(controller(), unit);
            EXPECT_TRUE(controller().startedActions().empty());
            EXPECT_EQ(views, m_game->levelUI()->getChildren().size()) << "a display, tile or text was left";
            EXPECT_EQ(1u, m_lines.size() - logged);
            EXPECT_EQ(money_before, money());
            EXPECT_EQ(men_before, men());
            EXPECT_EQ(state, unit->getState());
            EXPECT_TRUE(unit->m_lock == 0 || unit->m_lock == RentActionItemType);
            clearUnits();
            m_game->m_resources.addItem(RESOURCE_MONEY, kMoney);
            m_game->m_resources.addItem(RESOURCE_MEN, kMen);
        }
    }

    // Dust only with "UsePyro": over the cells a demolished or rebuilt unit stands on, and under
    // every scaffolding tile.
    TEST_F(UnitActionsTest, DustOnlyWithPyro)
    {
        for (Bool pyro : {false, true})
        {
            SCOPED_TRACE(pyro ? "UsePyro" : "no UsePyro");
            m_config->m_use_pyro = pyro;
            cUnitPtr doomed = build("Block", Vector2(0, 0));
            cUnitPtr broken = build("Block", Vector2(4, 0));
            broken->setDamaged(true);
            cUnitPtr farm = build("Farm", Vector2(8, 8));
            farm->setUpgradeLevel(2, US_IDLE, false);
            controller().destroyUnit(doomed);
            controller().repairUnit(broken);
            controller().upgradeUnit(farm);
            std::vector<ActionItemPtr> actions;
            for (const auto& entry : controller().startedActions())
                actions.push_back(entry.second);
            ASSERT_EQ(3u, actions.size());
            auto demolition = std::dynamic_pointer_cast<DestroyActionItem>(actions[0]);
            auto repair = std::dynamic_pointer_cast<RepairActionItem>(actions[1]);
            auto rebuild = std::dynamic_pointer_cast<UpgradeActionItem>(actions[2]);
            ASSERT_TRUE(demolition && repair && rebuild);
            EXPECT_EQ(pyro ? 6u : 0u, demolition->smoke().size());
            for (int f = 0; f < 25; ++f)
                play(0.1f);
            EXPECT_EQ(pyro ? 1u : 0u, rebuild->smoke().size()) << "from half of the rebuild on";
            ASSERT_FALSE(repair->tiles().empty());
            for (cPicture* tile : repair->tiles())
                EXPECT_EQ(pyro ? 1u : 0u, tile->getChildren().size());
            runOut(0.5f);
            // The demolished block's plots are shown again at the plots' depth.
            for (int x = 0; x < 2; ++x)
                for (int y = 0; y < 3; ++y)
                {
                    cUnitPtr cell = m_game->getCellFromHash(Vector2(x, y));
                    EXPECT_FALSE(cell->getHolder());
                    EXPECT_EQ(US_IDLE, cell->getState());
                }
            clearUnits();
        }
    }

    // The tutorial of level 3: while tips 12 and 30 are on screen a demolition has no cancel button,
    // and the old house's demolition goes on with the small house; without it the level file is
    // faulty, which is logged.
    TEST_F(UnitActionsTest, TheTutorialsDemolition)
    {
        TestTutorial tutorial([&](const std::string& name, const std::string& text) { writeGameFile(name, text); });
        m_game->m_level_num = 3;
        EXPECT_TRUE(tutorial->checkAndShow(12, TIP_TYPE_ACTION, false, nullptr));
        controller().destroyUnit(build("OldHouseSmall"));
        ActionItemPtr demolition = only();
        ASSERT_TRUE(demolition);
        EXPECT_FALSE(demolition->progress()->cancelButton()->isOwnVisible());
        tutorial->stopCurrentTip();
        runOut(0.5f);
        EXPECT_EQ(1u, linesWith("no unit \"SmallHouse_tutor\"").size());
        controller().destroyUnit(build("OldHouseSmall"));
        ASSERT_TRUE(only());
        EXPECT_TRUE(only()->progress()->cancelButton()->isOwnVisible());
    }

    // Saving every kind mid-way, loading into a fresh controller over the same units and saving
    // again gives the same bytes; a repair loaded mid-way puts up the same tiles in the same places.
    TEST_F(UnitActionsTest, SaveLoadSaveGivesTheSameBytes)
    {
        // A level already being played: no command starts the traffic, whose records a load drops.
        m_game->m_game_state = PLAYING;
        cUnitPtr doomed = build("Block", Vector2(0, 0));
        cUnitPtr broken = build("Block", Vector2(3, 0));
        broken->setDamaged(true);
        cUnitPtr greened = build("Block", Vector2(6, 0));
        cUnitPtr park = build("Park", Vector2(0, 4));
        cUnitPtr farm = build("Farm", Vector2(3, 4));
        controller().destroyUnit(doomed);
        controller().repairUnit(broken);
        controller().giveUnitFeature(greened, true);
        controller().giveUnitFeature(park, false);
        controller().upgradeUnit(farm);
        ASSERT_EQ(5u, controller().startedActions().size());
        for (int f = 0; f < 13; ++f)
            play(0.1f);
        auto repair = std::dynamic_pointer_cast<RepairActionItem>(controller().startedActions().at(2));
        std::vector<std::pair<Vector2, Float>> laid;
        for (cPicture* tile : repair->tiles())
            laid.emplace_back(tile->getPosition(), tile->getDeep());
        ASSERT_FALSE(laid.empty());

        std::string first = saveBlock();
        controller().Stop();
        for (const cUnitPtr& u : m_game->m_units)
            EXPECT_FALSE(u->isLocked());
        Ogre::MemoryDataStream in = streamOf(first);
        ASSERT_TRUE(controller().load(in, unitVector()));
        ASSERT_EQ(5u, controller().startedActions().size());
        EXPECT_EQ(first, saveBlock());

        auto loaded = std::dynamic_pointer_cast<RepairActionItem>(controller().startedActions().at(7));
        ASSERT_TRUE(loaded);
        std::vector<std::pair<Vector2, Float>> again;
        for (cPicture* tile : loaded->tiles())
            again.emplace_back(tile->getPosition(), tile->getDeep());
        EXPECT_EQ(laid, again);
        for (const cUnitPtr& u : {doomed, broken, greened, park, farm})
            EXPECT_TRUE(u->isLocked());
        EXPECT_EQ(US_DESTROY, doomed->getState());
        EXPECT_TRUE(loaded->progress());
        // Everything runs out from there.
        EXPECT_LT(runOut(0.1f), 1000);
        EXPECT_FALSE(broken->isDamaged());
        EXPECT_EQ(1, farm->upgradeLevel());
    }

    // A repair continued from a save stands in for the broken sign as a new one does: the unit comes
    // back from the save broken, with its sign, and the loaded repair hides it; a cancel brings it back.
    TEST_F(UnitActionsTest, ALoadedRepairHidesTheBrokenSignUntilItIsCancelled)
    {
        m_game->m_game_state = PLAYING;
        cUnitPtr broken = build("Block", Vector2(3, 0));
        broken->setDamaged(true);
        controller().repairUnit(broken);
        for (int f = 0; f < 5; ++f)
            play(0.1f);
        std::string saved = saveBlock();
        controller().Stop();
        broken->setDamaged(true);
        ASSERT_EQ(STATUS_DAMAGED, broken->getStatusIcon());
        Ogre::MemoryDataStream in = streamOf(saved);
        ASSERT_TRUE(controller().load(in, unitVector()));
        ActionItemPtr loaded = only();
        ASSERT_TRUE(std::dynamic_pointer_cast<RepairActionItem>(loaded));
        EXPECT_NE(STATUS_DAMAGED, broken->getStatusIcon()) << "no \"!\" under the repair's circle";
        play(0.1f);
        EXPECT_NE(STATUS_DAMAGED, broken->getStatusIcon());
        clickCancel(loaded);
        EXPECT_TRUE(broken->isDamaged());
        EXPECT_EQ(STATUS_DAMAGED, broken->getStatusIcon());
    }

    // A rebuild saved after its smoke started comes back in the build look and starts the smoke again
    // at its next update.
    TEST_F(UnitActionsTest, ASavedRebuildRestartsItsSmoke)
    {
        m_game->m_game_state = PLAYING;
        m_config->m_use_pyro = true;
        cUnitPtr farm = build("Farm");
        farm->setUpgradeLevel(2, US_IDLE, false);
        controller().upgradeUnit(farm);
        for (int f = 0; f < 30; ++f)
            play(0.1f);
        ASSERT_EQ(1u, std::dynamic_pointer_cast<UpgradeActionItem>(only())->smoke().size());
        std::string saved = saveBlock();
        controller().Stop();
        farm->setState(US_IDLE, true);
        Ogre::MemoryDataStream in = streamOf(saved);
        ASSERT_TRUE(controller().load(in, unitVector()));
        auto loaded = std::dynamic_pointer_cast<UpgradeActionItem>(only());
        ASSERT_TRUE(loaded);
        EXPECT_EQ(US_BUILD, farm->getState());
        EXPECT_TRUE(farm->isLocked());
        EXPECT_FALSE(farm->specProgress()->button()->isOwnVisible());
        EXPECT_TRUE(loaded->smoke().empty());
        play(0.1f);
        EXPECT_EQ(1u, loaded->smoke().size());
        runOut(0.1f);
        EXPECT_EQ(3, farm->upgradeLevel());
    }

    // Records that do not fit the level are refused whole: the controller and the units stay as
    // they were.
    TEST_F(UnitActionsTest, BadRecordsAreRefused)
    {
        m_game->m_game_state = PLAYING;
        cUnitPtr block = build("Block");
        cUnitPtr plain = build("Plain", Vector2(5, 5));
        block->setDamaged(true);
        controller().repairUnit(block);
        const std::string good = saveBlock();
        controller().Stop();
        // Offsets inside the repair record: count 4, common 10, unit 4, time 4, elapsed 4, ring, index.
        const size_t kUnit = 4 + 10, kRing = kUnit + 12, kIndex = kRing + 4;
        auto patched = [&](size_t at, Int value) {
            std::string bytes = good;
            const std::string v = bytesOf([&](Ogre::DataStream& s) { writeValue<Int>(s, value); });
            bytes.replace(at, 4, v);
            return bytes;
        };
        struct Case { const char* what; std::string bytes; };
        const Case cases[] = {
            {"unit index past the units", patched(kUnit, 7)},
            {"no unit", patched(kUnit, -1)},
            {"a unit that takes no damage", patched(kUnit, 1)},
            {"ring past the unit's rings", patched(kRing, 3)},
            {"index past the ring", patched(kIndex, 10)},
            {"tiles after the last", [&] { std::string b = patched(kRing, 2); return b.replace(kIndex, 4, bytesOf([](Ogre::DataStream& s) { writeValue<Int>(s, 1); })); }()},
            {"negative ring", patched(kRing, -1)},
            {"cut short", good.substr(0, good.size() - 3)},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.what);
            std::string bytes = c.bytes;
            Ogre::MemoryDataStream in = streamOf(bytes);
            EXPECT_FALSE(controller().load(in, unitVector()));
            EXPECT_TRUE(controller().startedActions().empty());
            EXPECT_FALSE(block->isLocked());
            EXPECT_FALSE(plain->isLocked());
        }
        // An upgrade whose unit has no bar.
        std::string upgrade = bytesOf([&](Ogre::DataStream& s) {
            writeValue<Int>(s, 1);
            writeValue<Int>(s, UpgradeActionItemType);
            writeValue<Bool>(s, true);
            writeValue<Bool>(s, false);
            writeValue<Float>(s, 2.0f);
            writeValue<Int>(s, 1);
            writeValue<Float>(s, 4.0f);
            writeValue<Float>(s, 1.0f);
            cGameResources().save(s);
            writeValue<Bool>(s, false);
            writeValue<Float>(s, 0.0f);
        });
        Ogre::MemoryDataStream in = streamOf(upgrade);
        EXPECT_FALSE(controller().load(in, unitVector()));
        EXPECT_FALSE(plain->isLocked());
    }
}
