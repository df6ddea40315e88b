// Building, rent, selling and buying on a bare level with a controlled clock: a ledger of the
// player's money and workers at start, finish, cancel and teardown of each kind, the build, rent
// and sale timelines, rent collected by the pointer and by the timer, and commands that cannot be
// carried out taking nothing.
#include "ActionsFixture.h"
#include "AwardFiles.h"
#include "Awards/AwardManager.h"
#include "Controllers/BuildActionItem.h"
#include "Controllers/RentActionItem.h"
#include "Controllers/SellUnitAction.h"
#include "GameGoals.h"
#include "TutorialFiles.h"
#include "Units/ViewState.h"
#include "ui/views/uiProgressFloat.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace vrx::test
{
    namespace
    {
        // The ledgers below follow from these factors on the Home's price of 100: a slow sale pays
        // 100 × 0.5 = 50 after 10 s, a fast one 50 × 0.4 = 20 after 3 s, and buying back costs 100
        // × 1.2 = 120. With auto_rent_time 0, rent is never collected by the timer. The build's
        // dust and effect start at start_smoke_time_k 0.5 of the build time, and the dust sits
        // build_pyro_deep 0.5 deeper than the unit.
        const char* kConfig = R"(<GameConfig auto_rent_time="0" sell_price_k="0.5" buy_price_k="1.2"
                houses_rent_kk="1" discount_k="0.8" sell_slow_time="10" sell_fast_time="3"
                sell_fast_price_k="0.4" max_money_value="999999" max_workers_value="99" max_income_value="999">
            <UI feature_show_time="0.5" start_smoke_time_k="0.5" UsePyro="true" build_pyro_deep="0.5"
                rent_sound_delay="0.3" rent_fly_time="1" destroy_move_down_k="0"/></GameConfig>)";

        // Each type serves one case. Home costs 100 money, 3 workers and 2 wood, builds in 4 s and
        // yields 35 every 5 s. Shop neither rents nor trades. Shed yields 0, and Tower yields a
        // large 12345. Folly has no build time. Manor has a 1 s cycle only at level 0. Lot is the
        // cell type that the build tests put inside a Home.
        const char* kTypes = R"(<Units><U Name="Money"/><U Name="Men"/><U Name="Wood"/>
            <U Name="Home" Category="house" Rent="true" Trade="true" Size="1 1"><Upgrades>
                <L UpgradeTime="4" ProduceTime="5" RentValue="35"><ResUp><Res Name="Money" Count="100"/>
                    <Res Name="Men" Count="3"/><Res Name="Wood" Count="2"/></ResUp></L></Upgrades></U>
            <U Name="Shop" Category="commercial" Size="1 1"><Upgrades>
                <L UpgradeTime="2"><ResUp><Res Name="Money" Count="50"/></ResUp></L></Upgrades></U>
            <U Name="Shed" Category="house" Rent="true" Trade="true" Size="1 1"><Upgrades>
                <L UpgradeTime="2" ProduceTime="3" RentValue="0"/></Upgrades></U>
            <U Name="Tower" Category="house" Rent="true" Size="1 1"><Upgrades>
                <L UpgradeTime="2" ProduceTime="3" RentValue="12345"/></Upgrades></U>
            <U Name="Folly" Category="house" Rent="true" Size="1 1"><Upgrades><L UpgradeTime="0"/></Upgrades></U>
            <U Name="Manor" Category="house" Rent="true" Size="1 1"><Upgrades>
                <L ProduceTime="1" RentValue="35"/><L RentValue="35"/></Upgrades></U>
            <U Name="Lot" Category="cell" Size="1 1"><Upgrades><L/></Upgrades></U>
            </Units>)";

        // Its build state carries a progress picture that the build's last phase fills.
        const char* kHomeLook = R"(<Look progress_offset="0 -40" status_offset="0 -60">
            <UpStatesMatrix><A idle="Home" build="Rising"/></UpStatesMatrix>
            <ViewStates>
                <S Name="Home" Size="40 40"/>
                <S Name="Rising"><P type="progress" Size="40 40" ProgressMaxValue="1" ProgressCurrentValue="0"
                                    Visible="true"/></S>
            </ViewStates></Look>)";

        // Each test starts from a level with 1000 money, 10 workers and 5 wood, and checks its
        // ledger against those figures.
        class ActionsTradeTest : public ActionsFixture
        {
        protected:
            void SetUp() override
            {
                SetUpLevel(kConfig, kTypes);
                // Without this look the Home's build state has no progress picture, so the build
                // timeline test would have no bar to read.
                writeGameFile("Units/Home.xml", kHomeLook);
                // addItem sets the stock rather than adding to it: each ledger case below sets
                // 1000 again and still expects exactly 900 after paying 100.
                m_game->m_resources.addItem("Money", 1000);
                m_game->m_resources.addItem("Men", 10);
                m_game->m_resources.addItem("Wood", 5);
            }

            Int money() const { return m_game->m_resources.getItemValue("Money"); }
            Int men() const { return m_game->m_resources.getItemValue("Men"); }
            Int wood() const { return m_game->m_resources.getItemValue("Wood"); }

            // A new building dropped on the level, as the drag-and-drop makes it.
            cUnitPtr drop(const String& type)
            {
                // Every drop uses cell (2, 3), so all buildings dropped in one test stand on that
                // same cell.
                return m_game->buildUnit(type, Vector2(2, 3), m_game->cellCenterPoint(Vector2(2, 3)));
            }

            // The only registered action of the kind, or none.
            template <class T>
            std::shared_ptr<T> registered()
            {
                // Every started action is scanned and the last match is kept, so with several of
                // the kind the result is the last one in the controller's order; with none it
                // stays empty.
                std::shared_ptr<T> found;
                for (const auto& entry : controller().startedActions())
                    if (auto action = std::dynamic_pointer_cast<T>(entry.second))
                        found = action;
                return found;
            }

            void playFor(Float seconds, Float step = 0.5f)
            {
                // The 1e-4 margin keeps float accumulation from adding a frame: for 1.5 s in 0.5 s
                // steps, t takes 0, 0.5 and 1.0, and stops at 1.5 because 1.5 < 1.4999 is false.
                for (Float t = 0.0f; t < seconds - 1e-4f; t += step)
                    play(step);
            }

        public:
            // These are public because the case lambdas get the fixture only as an
            // ActionsTradeTest reference, and protected members cannot be reached through it from
            // the test body.
            void runFor(Float seconds) { playFor(seconds); }
            void stopAll() { controller().Stop(); }
        };
    }

    TEST_F(ActionsTradeTest, BuildLedgerAtStartFinishCancelAndTeardown)
    {
        const struct
        {
            const char* name;
            std::function<void(ActionsTradeTest&, const std::shared_ptr<BuildActionItem>&)> end;
            Int money, men, wood;
            Bool on_level;
            // This is the unit's state after the end. A cancel leaves the Home in its build state,
            // but it is off the level by then.
            Int state;
        } cases[] = {
            // Finishing gives the workers back; the money and any other item stay spent.
            {"finish", [](ActionsTradeTest& t, const auto&) { t.runFor(4.0f); }, 900, 10, 3, true, US_IDLE},
            // Cancelling gives workers and money back and takes the building away.
            {"cancel", [](ActionsTradeTest&, const auto& a) { clickCancel(a); }, 1000, 10, 3, false, US_BUILD},
            // The level's end leaves everything as it stands.
            {"stop", [](ActionsTradeTest& t, const auto&) { t.stopAll(); }, 900, 7, 3, true, US_BUILD},
        };
        for (const auto& c : cases)
        {
            // The stock is set back before each case, so every case starts from the same 1000 / 10
            // / 5.
            m_game->m_resources.addItem("Money", 1000);
            m_game->m_resources.addItem("Men", 10);
            m_game->m_resources.addItem("Wood", 5);
            cUnitPtr home = drop("Home");
            controller().buildUnit(home, cUnitPtr());
            auto build = registered<BuildActionItem>();
            ASSERT_TRUE(build) << c.name;
            // At the start the player pays 1000 − 100 = 900 money, 10 − 3 = 7 workers and 5 − 2 =
            // 3 wood.
            EXPECT_EQ(900, money()) << c.name;
            EXPECT_EQ(7, men()) << c.name;
            EXPECT_EQ(3, wood()) << c.name;
            EXPECT_EQ(US_BUILD, home->getState()) << c.name;
            EXPECT_EQ(BuildActionItemType, home->m_lock) << c.name;
            EXPECT_TRUE(home->isPlayer()) << c.name;
            // A build started on a READY level moves it to PLAYING; the refusal test checks that a
            // refused command leaves it READY.
            EXPECT_EQ(PLAYING, m_game->m_game_state) << c.name;
            EXPECT_TRUE(build->progress()->cancelButton()->isOwnVisible()) << c.name;

            c.end(*this, build);
            EXPECT_EQ(c.money, money()) << c.name;
            EXPECT_EQ(c.men, men()) << c.name;
            EXPECT_EQ(c.wood, wood()) << c.name;
            EXPECT_FALSE(home->isLocked()) << c.name;
            // The count checks that the Home is on the level exactly once when it should be there,
            // and not at all after a cancel.
            EXPECT_EQ(c.on_level, std::count(m_game->m_units.begin(), m_game->m_units.end(), home) == 1) << c.name;
            EXPECT_EQ(c.state, home->getState()) << c.name;
            EXPECT_EQ(nullptr, build->progress()) << c.name;
            EXPECT_EQ(nullptr, registered<BuildActionItem>()) << c.name;
            // The controller is stopped and the level emptied so that the next case registers the
            // only build. The list is copied first because destroy removes a unit from m_units.
            controller().Stop();
            for (const cUnitPtr& unit : tUnitsPtrList(m_game->m_units))
                unit->destroy();
        }
    }

    TEST_F(ActionsTradeTest, BuildTimelineDustFromItsPhaseAndTheEffectAlongIt)
    {
        cUnitPtr home = drop("Home");
        for (Int k = 0; k < 2; ++k)
        {
            // Each Lot put inside the Home gets its own piece of dust, which gives the two pieces
            // checked below.
            cUnitPtr lot = cUnit::createUnit("", m_units->unitIntType("Lot"), 0, Vector2(k, 0));
            home->addInsideUnits(lot);
        }
        controller().buildUnit(home, cUnitPtr());
        auto build = registered<BuildActionItem>();
        ASSERT_TRUE(build);
        // The bar is the progress picture from kHomeLook's build state, the first element of the
        // state the build puts the Home in.
        auto* bar = static_cast<cProgressFloat*>(home->currentState()->elements()[0].control);
        // Half of 4 s: the dust and the effect start at 2 s, and the effect stands at 0.5 at 3 s.
        playFor(1.5f);
        EXPECT_FALSE(build->smokeStarted());
        EXPECT_TRUE(build->smoke().empty());
        // This frame reaches 2 s, half of the 4 s build, where the dust and the effect begin.
        play(0.5f);
        EXPECT_TRUE(build->smokeStarted());
        ASSERT_EQ(2u, build->smoke().size());
        // The dust sits at the unit's depth plus build_pyro_deep (0.5).
        EXPECT_FLOAT_EQ(home->getDeep() + 0.5f, build->smoke()[0]->getDeep());
        EXPECT_NEAR(0.5f, build->progress()->getCurrent(), 1e-5);
        playFor(1.0f);
        // The effect runs over the build's last 2 s, so 1 s into it, at 3 s, the bar reads 1 / 2 =
        // 0.5.
        EXPECT_NEAR(0.5f, bar->m_currentValue, 1e-5);
        playFor(1.0f);
        // At 4 s the build is done, and the Home is idle with its dust gone.
        EXPECT_EQ(US_IDLE, home->getState());
        EXPECT_TRUE(build->smoke().empty());

        // Without pyro there is no dust, but the effect still plays.
        m_config->m_use_pyro = false;
        cUnitPtr second = drop("Home");
        second->addInsideUnits(cUnit::createUnit("", m_units->unitIntType("Lot"), 0, Vector2::ZERO));
        controller().buildUnit(second, cUnitPtr());
        auto plain = registered<BuildActionItem>();
        // After 3 s the effect has started at 2 s and is half way, as with pyro, but no dust piece
        // was made.
        playFor(3.0f);
        EXPECT_TRUE(plain->smokeStarted());
        EXPECT_TRUE(plain->smoke().empty());
        EXPECT_NEAR(0.5f, static_cast<cProgressFloat*>(second->currentState()->elements()[0].control)->m_currentValue,
                    1e-5);
    }

    TEST_F(ActionsTradeTest, AFinishedBuildFeedsGoalsAwardsAndStartsItsRent)
    {
        writeGameFile("Awards/Awards.xml", awardsXml());
        // The award manager reads the Awards.xml written just above.
        cAwardManager awards;
        sGoal build_goal;
        build_goal.m_type = GOAL_BUILD;
        // The goal asks for two builds; both the Home and the Shop count towards it.
        build_goal.m_number = 2;
        m_game->m_goals.m_goals.push_back(build_goal);
        for (const char* type : {"Home", "Shop"})
        {
            cUnitPtr unit = drop(type);
            // A type name from the awards table stands for the "Shop" award.
            controller().buildUnit(unit, cUnitPtr());
            // 4 s covers the Home's 4 s build and the Shop's 2 s one, so both finish before the
            // checks.
            playFor(4.0f);
        }
        EXPECT_EQ(2, m_game->m_goals.m_goals[0].m_current);
        EXPECT_EQ(1, awards.statParameter(AWARD_SHOPS));
        EXPECT_EQ(0, awards.statParameter(AWARD_BANKS));
        // Only the rent-paying building has a rent action.
        for (const auto& entry : controller().startedActions())
            EXPECT_EQ(RentActionItemType, entry.second->type()) << entry.first;
        // The two builds have left the controller by now, so the single action left is the Home's
        // rent.
        ASSERT_EQ(1u, controller().startedActions().size());
        auto rent = registered<RentActionItem>();
        ASSERT_TRUE(rent);
        EXPECT_TRUE(rent->unit()->isTypeOf("Home"));
    }

    TEST_F(ActionsTradeTest, CommandsThatCannotBeCarriedOutTakeNothing)
    {
        cUnitPtr locked = drop("Home");
        // A lock from another action; every refusal below must leave it in place.
        locked->m_lock = RepairActionItemType;
        cUnitPtr folly = drop("Folly");
        // The Shop is placed, not built, so it stands finished without a build action.
        cUnitPtr shop = place("Shop");
        const struct
        {
            const char* name;
            std::function<void()> command;
            const char* log;
        } cases[] = {
            {"build a held unit", [&] { controller().buildUnit(locked, cUnitPtr()); }, "A build was refused"},
            {"build without time", [&] { controller().buildUnit(folly, cUnitPtr()); }, "A build was refused"},
            {"build unpaid",
             [&] {
                 // 99 is one short of the Home's 100. The stock is set back to 1000 afterwards so
                 // the shared ledger check still holds.
                 m_game->m_resources.addItem("Money", 99);
                 controller().buildUnit(drop("Home"), cUnitPtr());
                 m_game->m_resources.addItem("Money", 1000);
             },
             "costs more than the player has"},
            {"sell a held unit", [&] { controller().sellUnit(locked, false); }, "A sale was refused"},
            {"sell an untraded type", [&] { controller().sellUnit(shop, false); }, "is not traded"},
            {"rent of no renting type", [&] { controller().produceRent(shop); }, ""},
            {"buy what is not offered", [&] { EXPECT_FALSE(shop->buy()); }, "is not for sale"},
        };
        for (const auto& c : cases)
        {
            // The log is cleared so that linesWith finds only what this command wrote.
            m_lines.clear();
            c.command();
            EXPECT_TRUE(controller().startedActions().empty()) << c.name;
            EXPECT_EQ(1000, money()) << c.name;
            EXPECT_EQ(10, men()) << c.name;
            EXPECT_EQ(5, wood()) << c.name;
            EXPECT_EQ(RepairActionItemType, locked->m_lock) << c.name;
            // The rent refusal writes no expected message, so its log is not checked.
            if (*c.log)
            {
                EXPECT_FALSE(linesWith(c.log).empty()) << c.name;
            }
        }
        // No refused command moved the level out of READY.
        EXPECT_EQ(READY, m_game->m_game_state);
    }

    TEST_F(ActionsTradeTest, DuringTheBuildTipThereIsNoCancelButtonAlsoAfterALoad)
    {
        TestTutorial tutorial([&](const std::string& name, const std::string& text) { writeGameFile(name, text); });
        // While tip 3 is on screen, a build offers no cancel button.
        ASSERT_TRUE(tutorial->checkAndShow(3, TIP_TYPE_OK, false, nullptr));
        cUnitPtr home = drop("Home");
        controller().buildUnit(home, cUnitPtr());
        auto build = registered<BuildActionItem>();
        EXPECT_FALSE(build->progress()->cancelButton()->isOwnVisible());

        // The Home is saved under index 0, so the load below needs it first in the unit vector.
        tUnitsIDs ids{{home, 0}};
        std::string bytes = bytesOf([&](Ogre::DataStream& s) { controller().save(s, ids); });
        controller().Stop();
        // The stream reads straight from the string's buffer without owning it or writing to it,
        // so bytes must outlive the stream.
        Ogre::MemoryDataStream stream("test.sav", &bytes[0], bytes.size(), false, true);
        ASSERT_TRUE(controller().load(stream, tUnitsPtrVector{home}));
        auto loaded = registered<BuildActionItem>();
        ASSERT_TRUE(loaded);
        EXPECT_FALSE(loaded->progress()->cancelButton()->isOwnVisible());
        // The load puts the build lock back on the Home as well as the action.
        EXPECT_EQ(BuildActionItemType, home->m_lock);
    }

    TEST_F(ActionsTradeTest, RentCyclesStallsAndWaitsForThePlayer)
    {
        cUnitPtr home = place("Home");
        controller().produceRent(home);
        auto rent = registered<RentActionItem>();
        ASSERT_TRUE(rent);
        // The cycle time is the Home's ProduceTime of 5 s.
        EXPECT_FLOAT_EQ(5.0f, rent->cycleTime());
        // The display shows the yield only while the pointer is on the building.
        play(1.0f);
        // The text is the Home's RentValue of 35 with a leading plus.
        EXPECT_EQ(UTFString("+35"), rent->progress()->text()->getText());
        EXPECT_FALSE(rent->progress()->isOwnVisible());
        home->setHoveredFlag(true);
        play(1.0f);
        EXPECT_TRUE(rent->progress()->isOwnVisible());
        home->setHoveredFlag(false);

        // Held by another action, the cycle stands still.
        home->m_lock = RepairActionItemType;
        playFor(10.0f, 1.0f);
        EXPECT_FLOAT_EQ(2.0f, rent->elapsed());
        home->m_lock = 0;

        // From 2 s, four 1 s frames pass the 5 s end of the cycle, so the rent of 35 is ready.
        playFor(4.0f, 1.0f);
        EXPECT_EQ(STATUS_RENT, home->getStatusIcon());
        EXPECT_EQ(35, rent->rentReady());
        // With no auto-collect time the rent waits for good.
        playFor(100.0f, 1.0f);
        EXPECT_EQ(1000, money());
        EXPECT_EQ(STATUS_RENT, home->getStatusIcon());

        // Pointing at the building collects it and starts a new cycle.
        home->hovered();
        EXPECT_EQ(1035, money());
        EXPECT_EQ(STATUS_NONE, home->getStatusIcon());
        EXPECT_FLOAT_EQ(0.0f, rent->elapsed());
        EXPECT_FALSE(home->getForceRent());
        EXPECT_TRUE(home->isRentFlying());
        // 1.5 s is past rent_fly_time (1 s), so the flying rent has landed and been counted once.
        playFor(1.5f);
        EXPECT_EQ(1, m_game->m_rent_added_count);

        // Pointing at the rent icon collects too.
        playFor(6.0f, 1.0f);
        ASSERT_EQ(STATUS_RENT, home->getStatusIcon());
        cUIButton* icon = home->statusButton();
        ASSERT_TRUE(icon);
        // Calling the icon's hover handler directly collects like pointing at it, giving 1035 + 35
        // = 1070.
        icon->getOnHover()(icon);
        EXPECT_EQ(1070, money());
    }

    // The onHid hook takes a plain function pointer, so the count lives in a global that a lambda
    // with captures could not reach.
    int g_bar_hides = 0;
    void countBarHide(cPicture*) { ++g_bar_hides; }

    // A renter's bar off the pointer is hidden once when the pointer leaves, not again on every
    // frame: hiding walks the bar's views, and a busy street has a bar per renter. It stays clear.
    TEST_F(ActionsTradeTest, ARentersBarIsHiddenOnceWhenThePointerLeaves)
    {
        cUnitPtr home = place("Home");
        controller().produceRent(home);
        auto rent = registered<RentActionItem>();
        ASSERT_TRUE(rent);
        home->setHoveredFlag(true);
        play(0.1f);
        ASSERT_TRUE(rent->progress()->isOwnVisible());
        // The count is reset after the bar was shown, so only hides after the pointer leaves are
        // counted.
        g_bar_hides = 0;
        rent->progress()->onHid = &countBarHide;
        home->setHoveredFlag(false);
        for (int frame = 0; frame < 20; ++frame)
            play(0.1f);
        // Twenty frames off the pointer still give a single hide.
        EXPECT_EQ(1, g_bar_hides);
        EXPECT_FALSE(rent->progress()->isOwnVisible());
        EXPECT_EQ(0.0f, rent->progress()->getAlpha());
        // The hook is detached before teardown, so it only counts within this test.
        rent->progress()->onHid = nullptr;
    }

    // A collected rent starts its next cycle on the same bar, empty and clear as a new one: a street
    // whose rents come in together makes and frees no bar for each.
    TEST_F(ActionsTradeTest, ACollectedRentKeepsItsBarForTheNextCycle)
    {
        cUnitPtr home = place("Home");
        controller().produceRent(home);
        auto rent = registered<RentActionItem>();
        ASSERT_TRUE(rent);
        home->setHoveredFlag(true);
        // While hovered, six 1 s frames complete the 5 s cycle.
        playFor(6.0f, 1.0f);
        ASSERT_EQ(STATUS_RENT, home->getStatusIcon());
        // The pointer is kept to prove that the bar after collection is the same object.
        cIconProgress* bar = rent->progress();
        ASSERT_TRUE(bar);
        home->setHoveredFlag(false);
        play(1.0f);
        home->hovered();
        EXPECT_EQ(1035, money());
        EXPECT_EQ(bar, rent->progress());
        // The reused bar starts its new cycle empty and fully transparent.
        EXPECT_FLOAT_EQ(0.0f, bar->getCurrent());
        EXPECT_EQ(0.0f, bar->getAlpha());
        home->setHoveredFlag(false);
        play(1.0f);
        EXPECT_FALSE(bar->isOwnVisible()) << "off the pointer the bar stays hidden";
        EXPECT_EQ(UTFString("+35"), bar->text()->getText());
        // Five more 1 s frames bring the reused cycle to its end.
        playFor(5.0f, 1.0f);
        EXPECT_EQ(STATUS_RENT, home->getStatusIcon()) << "the next cycle runs to its end";
    }

    TEST_F(ActionsTradeTest, RentIsCollectedByTheTimerAfterItsTime)
    {
        // Five seconds after the cycle ends, the timer collects on its own.
        m_config->m_auto_rent_time = 5.0f;
        cUnitPtr home = place("Home");
        controller().produceRent(home);
        playFor(5.0f, 1.0f);
        play(1.0f);
        ASSERT_EQ(STATUS_RENT, home->getStatusIcon());
        // The frame that completes the cycle counts towards the countdown.
        playFor(3.0f, 1.0f);
        // Ten 1 s frames have passed in all when the 35 is paid; after nine the money is still
        // 1000.
        EXPECT_EQ(1000, money());
        play(1.0f);
        EXPECT_EQ(1035, money());
        EXPECT_EQ(STATUS_NONE, home->getStatusIcon());
    }

    TEST_F(ActionsTradeTest, ALevelWithoutACyclePaysNothingAndIsLoggedOnce)
    {
        // With a 0.1 s auto-collect, each completed cycle is paid almost at once, so payments
        // track completed cycles.
        m_config->m_auto_rent_time = 0.1f;
        cUnitPtr manor = place("Manor");
        controller().produceRent(manor);
        auto rent = registered<RentActionItem>();
        ASSERT_TRUE(rent);
        // Upgraded during its cycle, the rent pays that cycle and then waits for a level with one.
        play(0.5f);
        // Level 1 of the Manor has no ProduceTime, so after this cycle is paid the rent has
        // nothing to run.
        manor->setUpgradeLevel(1, US_IDLE, true);
        playFor(3.0f, 0.05f);
        EXPECT_EQ(1035, money()) << "one cycle paid, not one every collection";
        EXPECT_TRUE(rent->isStarted());
        // Over sixty frames, the missing cycle is logged once and not on every update.
        EXPECT_EQ(1u, linesWith("has no ProduceTime above 0").size());
        EXPECT_EQ(nullptr, rent->progress()) << "the bar of the last cycle goes with it";

        // A building already there when its rent would start gets none.
        cUnitPtr upgraded = place("Manor", true, Vector2(4, 0));
        upgraded->setUpgradeLevel(1, US_IDLE, true);
        controller().produceRent(upgraded);
        // The rent of an already upgraded Manor is refused, and only the first Manor's rent
        // remains.
        EXPECT_EQ(1u, controller().startedActions().size());

        // Back at a level with a cycle, the waiting rent runs again.
        manor->setUpgradeLevel(0, US_IDLE, true);
        play(0.05f);
        EXPECT_NE(nullptr, rent->progress()) << "a new cycle, a new bar";
        // Back at level 0, the 1 s cycle plus the 0.1 s auto-collect pays a second 35 within 1.5
        // s.
        playFor(1.5f, 0.05f);
        EXPECT_EQ(1070, money());
    }

    TEST_F(ActionsTradeTest, RentOfNothingShowsNoMoneyAndEndsWithItsBuilding)
    {
        cUnitPtr shed = place("Shed");
        controller().produceRent(shed);
        auto rent = registered<RentActionItem>();
        playFor(20.0f, 1.0f);
        // A yield of 0 never advances the cycle, even after 20 s.
        EXPECT_FLOAT_EQ(0.0f, rent->elapsed());
        EXPECT_EQ(STATUS_NO_MONEY, shed->getStatusIcon());
        EXPECT_FALSE(rent->progress()->isOwnVisible());

        // A large yield is shown short.
        cUnitPtr tower = place("Tower");
        controller().produceRent(tower);
        auto big = registered<RentActionItem>();
        play(1.0f);
        // 12345 is shown in thousands with one decimal: 12.3k.
        EXPECT_EQ(UTFString("+12.3k"), big->progress()->text()->getText());

        // Given away, the rent is cancelled; gone, it finishes.
        tower->setPlayer(false);
        play(1.0f);
        EXPECT_TRUE(big->isCancelled());
        shed->destroy();
        // The local pointer is dropped too, so the rent sees its building gone. It then finishes
        // rather than being cancelled.
        shed.reset();
        play(1.0f);
        EXPECT_FALSE(rent->isStarted());
        EXPECT_FALSE(rent->isCancelled());
        EXPECT_TRUE(controller().startedActions().empty());
        // An enemy's building pays the player nothing.
        controller().produceRent(place("Home", false));
        EXPECT_TRUE(controller().startedActions().empty());
    }

    TEST_F(ActionsTradeTest, SaleLedgerAndTimeline)
    {
        const struct
        {
            const char* name;
            Bool fast;
            Float run;
            Bool cancel;
            Int money;
            Bool player;
        } cases[] = {
            {"slow sale", false, 10.0f, false, 1050, false},
            {"fast sale", true, 3.0f, false, 1020, false},
            {"cancelled half way", false, 5.0f, true, 1000, true},
        };
        for (const auto& c : cases)
        {
            // Money is set back to 1000 so each case's payment shows on its own.
            m_game->m_resources.addItem("Money", 1000);
            cUnitPtr home = place("Home");
            controller().runAction(std::make_shared<SellUnitAction>(home, c.fast), true);
            auto sale = registered<SellUnitAction>();
            ASSERT_TRUE(sale) << c.name;
            EXPECT_EQ(SellUnitActionType, home->m_lock) << c.name;
            EXPECT_TRUE(sale->progress()->cancelButton()->isOwnVisible()) << c.name;
            // The sale must still be running one second before its time; the last step then either
            // finishes it or cancels it.
            playFor(c.run - 1.0f, 1.0f);
            EXPECT_TRUE(sale->isStarted()) << c.name;
            if (c.cancel)
                clickCancel(sale);
            else
                play(1.0f);
            EXPECT_FALSE(sale->isStarted()) << c.name;
            EXPECT_EQ(c.money, money()) << c.name;
            EXPECT_EQ(c.player, home->isPlayer()) << c.name;
            // A sold Home is offered for sale to the player, and a kept one is not.
            EXPECT_EQ(c.player ? NOT_FOR_SELL : FOR_SELL, home->getSellState()) << c.name;
            EXPECT_FALSE(home->isLocked()) << c.name;
            EXPECT_EQ(nullptr, sale->progress()) << c.name;
        }
        // A lock another action took over stays when the sale is cancelled.
        cUnitPtr home = place("Home");
        controller().sellUnit(home, false);
        auto sale = registered<SellUnitAction>();
        // Another action takes the lock while the sale runs; the cancel must not clear a lock it
        // no longer holds.
        home->m_lock = RepairActionItemType;
        clickCancel(sale);
        EXPECT_EQ(RepairActionItemType, home->m_lock);
    }

    TEST_F(ActionsTradeTest, ASoldBuildingsRentEndsAndABoughtOnePaysRentAgain)
    {
        sGoal buy_goal;
        buy_goal.m_type = GOAL_BUY;
        buy_goal.m_number = 1;
        m_game->m_goals.m_goals.push_back(buy_goal);
        cUnitPtr home = place("Home");
        controller().produceRent(home);
        auto rent = registered<RentActionItem>();
        controller().sellUnit(home, false);
        // 11 s is past the 10 s slow sale, so the Home is sold and its rent cancelled.
        playFor(11.0f, 1.0f);
        EXPECT_TRUE(rent->isCancelled());
        EXPECT_EQ(1050, money());

        // Offered again at its buying price: 100 × 1.2.
        EXPECT_EQ(120, home->buyPrice());
        ASSERT_TRUE(home->buy());
        // 1050 − 120 = 930.
        EXPECT_EQ(930, money());
        EXPECT_TRUE(home->isPlayer());
        EXPECT_EQ(NOT_FOR_SELL, home->getSellState());
        EXPECT_EQ(1, m_game->m_goals.m_goals[0].m_current);
        // The bought Home gets a rent action again.
        EXPECT_TRUE(registered<RentActionItem>());

        // One the player cannot pay for is refused and changes nothing.
        cUnitPtr other = place("Home", false);
        other->setSellState(FOR_SELL);
        // 119 is one short of the 120 buying price.
        m_game->m_resources.addItem("Money", 119);
        m_lines.clear();
        EXPECT_FALSE(other->buy());
        EXPECT_EQ(119, money());
        EXPECT_FALSE(other->isPlayer());
        EXPECT_EQ(FOR_SELL, other->getSellState());
        EXPECT_FALSE(linesWith("A purchase was refused").empty());
    }
}
