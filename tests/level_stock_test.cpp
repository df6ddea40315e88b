// The player's stock on a level played through the windowless level fixture: what each change of
// it reports, buying workers (and refusing a purchase the money does not cover), the unit list when
// a unit leaves, and the flying texts of prices, gains and a building's figures.
#include "LevelFixture.h"
#include "AwardFiles.h"
#include "Awards/AwardManager.h"
#include "Effects/FlyingIconText.h"
#include "Effects/FlyingIconTextExt.h"
#include "GameGoals.h"
#include "ui/utils/uiScavenger.h"
#include "ui/views/uiTextLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vrx::test
{
    namespace
    {
        // The cap of 8 workers and the flying-text step (offset 10 -20, delay 0.5) are the numbers
        // BuyingWorkers and FiguresFlyOneStepApartSkippingZeros check against.
        const char* kConfig = R"(<GameConfig max_workers_value="8" max_money_value="100000" auto_rent_time="0">
            <UI fly_param_offset="10 -20" fly_param_delay="0.5"/><EcoUpgradeK><L value="1"/></EcoUpgradeK>
            </GameConfig>)";

        // Hut is the only type in category house, so ForcedRent can tell houses from the Garden;
        // Wood is a plain resource that buyRes can buy besides workers.
        const char* kTypes = R"(<Units><U Name="Money"/><U Name="Men"/><U Name="Wood"/>
            <U Name="LotCell" Category="cell" Size="1 1"/>
            <U Name="Hut" Category="house" Rent="true" Population="true" Size="1 1">
                <Upgrades><L RentValue="40" PplValue="10"/></Upgrades></U>
            <U Name="Garden" Category="eco_unit" Ecology="true" Size="1 1"><Upgrades><L EcoParam="4"/></Upgrades></U>
            </Units>)";

        // 100 money and 5 workers; goals for money and for workers bought.
        const char* kLevel = R"(<Level>
            <InitialResources><R Name="Money" Count="100"/><R Name="Men" Count="5"/></InitialResources>
            <Goals><G type="0" number="500"/><G type="16" number="20"/></Goals>
            <Cells><C Type="LotCell" Pos="0 0"/><C Type="LotCell" Pos="1 0"/><C Type="LotCell" Pos="2 0"/></Cells>
            <Units>
                <U Type="Hut" Id="hut" Cell="0 0" IsPlayer="true"/>
                <U Type="Hut" Id="broken" Cell="1 0" IsPlayer="true"/>
                <U Type="Garden" Id="garden" Cell="2 0" IsPlayer="true"/>
            </Units></Level>)";

        // Each test starts on the three-lot level of kLevel, with an award manager made after its
        // awards file is written and the flying-text files in place.
        class LevelStockTest : public LevelFixture
        {
        protected:
            void SetUp() override
            {
                LevelFixture::SetUp();
                writeGameFile("Awards/Awards.xml", awardsXml());
                m_awards.reset(new cAwardManager());
                writeFlyingTextFiles();
                // A level whose opening waits for the first command.
                loadLevel(kConfig, kTypes, kLevel, 3);
                // An ASSERT in SetUp stops the setup, and gtest then skips the test body, so no
                // test runs on a level that failed to start.
                ASSERT_TRUE(startLevel());
            }

            void TearDown() override
            {
                // The award manager is released before the level fixture's own teardown runs.
                m_awards.reset();
                LevelFixture::TearDown();
            }

            // The money read through the score: BuyingWorkers checks it move from 100 to 70 after
            // a purchase of 30.
            Int money() const { return m_game->getScore(); }
            Int men() const { return m_game->m_resources.getItemValue(RESOURCE_MEN); }
            // Index 0 is the goal of 500 money and index 1 the goal of 20 workers bought, in
            // kLevel's order; the index is not range-checked.
            const sGoal& goal(size_t index) const { return m_game->m_goals.m_goals[index]; }

            // The level's flying texts of one kind, in the order they were made.
            template <class T>
            std::vector<T*> flying() const
            {
                std::vector<T*> found;
                // Only direct children of the level UI are scanned, so a flying text nested deeper
                // is not found.
                for (cView* view : m_game->levelUI()->getChildren())
                    if (T* text = dynamic_cast<T*>(view))
                        found.push_back(text);
                return found;
            }

            std::unique_ptr<cAwardManager> m_awards;
        };
    }

    TEST_F(LevelStockTest, EveryStockChangeReportsTheMoney)
    {
        // The 100 is the Money count from kLevel's InitialResources, reported when the level
        // opens.
        EXPECT_EQ(100, goal(0).m_current) << "the opening reports the stock";
        // Clearing the calls here means the counts below cover only this test's changes.
        m_screens.calls.clear();
        cGameResources gain;
        gain.addItem(RESOURCE_MONEY, 450);
        // 100 + 450 = 550, which passes the goal's 500.
        m_game->m_resources += gain;
        EXPECT_EQ(550, goal(0).m_current);
        EXPECT_EQ(1, m_screens.count("award rule 0 550"));
        EXPECT_TRUE(goal(0).m_current >= goal(0).m_number);

        // The goal keeps the highest money reached; the award hears the money as it is.
        cGameResources loss;
        loss.addItem(RESOURCE_MONEY, 500);
        // 550 - 500 = 50: the award rule hears 50, while the goal still holds 550.
        m_game->m_resources -= loss;
        EXPECT_EQ(550, goal(0).m_current);
        EXPECT_EQ(1, m_screens.count("award rule 0 50"));
        // One rent update for the gain and one for the loss.
        EXPECT_EQ(2, m_screens.count("ui rent " + std::to_string(m_game->m_common_rent)))
            << "the rent display follows every change";
    }

    TEST_F(LevelStockTest, BuyingWorkers)
    {
        m_screens.calls.clear();
        ASSERT_EQ(READY, m_game->m_game_state);
        // Five workers for 30 money: 100 - 30 = 70, and 5 + 5 = 10 workers, but the stock stops at
        // max_workers_value 8.
        EXPECT_TRUE(m_game->buyRes(RESOURCE_MEN, 5, 30));
        EXPECT_EQ(PLAYING, m_game->m_game_state) << "the first purchase starts the clock";
        EXPECT_EQ(70, money());
        EXPECT_EQ(8, men()) << "the stock holds no more workers than allowed";
        // m_men_count keeps all 10 (the 5 at the start plus the 5 bought), above the cap; goal 1
        // counts the same 10.
        EXPECT_EQ(10, m_game->m_men_count) << "every worker bought counts";
        EXPECT_EQ(10, goal(1).m_current);
        EXPECT_EQ(5, m_awards->statParameter(AWARD_WORKERS_BOUGHT));
        // Paid, then given: two changes, both with the money after the payment.
        EXPECT_EQ(2, m_screens.count("award rule 0 70"));
        EXPECT_EQ(1, m_screens.count("ui update"));
        // The payment lowers the money, so the money goal keeps the opening's 100 as its highest.
        EXPECT_EQ(100, goal(0).m_current);

        // A price the money does not cover buys nothing; so do negative figures.
        const struct
        {
            Int amount, cost;
        } refused[] = {{1, 71}, {-3, 10}, {2, -10}};
        for (const auto& r : refused)
        {
            m_lines.clear();
            // Each refusal must leave money, stock and count as they were and log a line with
            // "purchase of".
            EXPECT_FALSE(m_game->buyRes(RESOURCE_MEN, r.amount, r.cost)) << r.amount << " for " << r.cost;
            EXPECT_EQ(70, money()) << r.amount << " for " << r.cost;
            EXPECT_EQ(8, men()) << r.amount << " for " << r.cost;
            EXPECT_EQ(10, m_game->m_men_count) << r.amount << " for " << r.cost;
            EXPECT_FALSE(linesWith("purchase of").empty()) << r.amount << " for " << r.cost;
        }
        // The award counter stays at 5, so no refused purchase counted.
        EXPECT_EQ(5, m_awards->statParameter(AWARD_WORKERS_BOUGHT));

        // Another resource is bought without touching the workers' count.
        EXPECT_TRUE(m_game->buyRes("Wood", 3, 70));
        // 70 for 70 empties the money, so a price that equals the money is covered.
        EXPECT_EQ(0, money());
        EXPECT_EQ(3, m_game->m_resources.getItemValue("Wood"));
        EXPECT_EQ(10, m_game->m_men_count);
    }

    TEST_F(LevelStockTest, ForcedRentReachesHousesInNormalState)
    {
        // Only "hut" is left as a house that is not broken, so the forced rent should reach it
        // alone.
        unit("broken")->setDamaged(true);
        m_game->forceGiveRent();
        EXPECT_TRUE(unit("hut")->getForceRent());
        EXPECT_FALSE(unit("broken")->getForceRent());
        EXPECT_FALSE(unit("garden")->getForceRent()) << "not a house";
    }

    TEST_F(LevelStockTest, AUnitLeavingIsTakenOutOfTheDrawOrderAndTheRestKeepTheirPlaces)
    {
        // The level is reloaded on each pass, so both game states start from the same three units.
        for (Int state : {PLAYING, FINISHED})
        {
            loadLevel(kConfig, kTypes, kLevel);
            m_game->m_game_state = state;
            // An unusual index that would change if the leaving unit caused the rest to be
            // renumbered.
            unit("garden")->m_sort_index = 99;
            const Float deep = unit("garden")->getDeep();
            // The count of draw orders made, kept so that a full re-sort after the leave would
            // show.
            const Int sorts = m_game->m_draw_orders_made;
            cUnitPtr leaving = unit("hut");
            leaving->destroy();
            // Three units less the destroyed hut leaves two.
            EXPECT_EQ(2u, m_game->m_units.size()) << state;
            EXPECT_EQ(99, unit("garden")->m_sort_index) << state;
            EXPECT_EQ(deep, unit("garden")->getDeep()) << state;
            EXPECT_EQ(sorts, m_game->m_draw_orders_made) << state;
            EXPECT_EQ(m_game->drawOrderUnits().end(),
                      std::find(m_game->drawOrderUnits().begin(), m_game->drawOrderUnits().end(), leaving))
                << state;
        }
        m_lines.clear();
        // With a null unit nothing is removed; the test expects a log line with "without being
        // named".
        m_game->onUnitDestroyed(cUnitPtr());
        EXPECT_EQ(2u, m_game->m_units.size());
        EXPECT_FALSE(linesWith("without being named").empty());
    }

    TEST_F(LevelStockTest, PricesAndGainsFly)
    {
        cGameResources price;
        price.addItem(RESOURCE_MONEY, 30);
        price.addItem(RESOURCE_MEN, 2);
        // A zero item, kept to show that an item of 0 still flies.
        price.addItem("Wood", 0);
        const Vector2 at(50.0f, 60.0f);
        m_game->startChangeResourcesEffect(at, price, false);
        // The two calls differ only in their last flag; between them they yield one signed text of
        // each sign for each item that flies.
        m_game->startChangeResourcesEffect(at, price, true);
        // The workers never fly; an item of 0 still does; a cost shows in the bad colour.
        const Color bad(1.0f, 96 / 255.0f, 96 / 255.0f, 1.0f);
        std::map<std::string, Bool> shown;
        for (cFlyingIconText* text : flying<cFlyingIconText>())
        {
            // The map is keyed by text, so two texts with the same words would collapse into one
            // entry.
            shown[text->getText()->getText().asUTF8()] = text->getText()->getColor() == bad;
            EXPECT_EQ(at, text->getPosition()) << "no random offset";
        }
        // No entry for the workers: their 2 never flies.
        const std::map<std::string, Bool> expected = {{"-30", true}, {"-0", true}, {"+30", false}, {"+0", false}};
        EXPECT_EQ(expected, shown);
    }

    TEST_F(LevelStockTest, FiguresFlyOneStepApartSkippingZeros)
    {
        const Vector2 at(50.0f, 60.0f);
        const struct
        {
            Int eco, ppl, power;
            std::vector<std::string> texts;
        } cases[] = {
            {0, 5, -3, {"+5", "-3"}},
            {4, 0, 2, {"+4", "+2"}},
            {-1, 2, 0, {"-1", "+2"}},
            {7, 1, -1, {"+7", "+1", "-1"}},
            {0, 0, 0, {}},
        };
        for (const auto& c : cases)
        {
            // Texts left from the previous case are discarded and freed, so flying() sees only
            // this case's.
            for (cFlyingIconTextExt* old : flying<cFlyingIconTextExt>())
                cScavenger::discard(old);
            cScavenger::freeAll();
            m_game->startFlyParamsEffect(at, c.eco, c.ppl, c.power);
            std::vector<cFlyingIconTextExt*> texts = flying<cFlyingIconTextExt>();
            // Sorting by delay puts the texts in their fly order. For {0, 5, -3} the eco 0 is
            // skipped, "+5" flies first with delay 0 and "-3" second with delay 0.5.
            std::sort(texts.begin(), texts.end(), [](auto a, auto b) { return a->delay() < b->delay(); });
            ASSERT_EQ(c.texts.size(), texts.size()) << c.eco << " " << c.ppl << " " << c.power;
            for (size_t i = 0; i < texts.size(); ++i)
            {
                EXPECT_EQ(UTFString(c.texts[i]), texts[i]->getText()) << c.texts[i];
                // The i-th text starts i steps of (10, -20) from the point; from (50, 60) a third
                // text sits at (70, 20).
                EXPECT_EQ(at + Vector2(10.0f, -20.0f) * static_cast<Float>(i), texts[i]->getPosition()) << c.texts[i];
                EXPECT_FLOAT_EQ(0.5f * static_cast<Float>(i), texts[i]->delay()) << c.texts[i];
            }
        }
    }
}
