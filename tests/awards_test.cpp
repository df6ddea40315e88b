// The awards on the windowless level harness: the manager over a temporary profile (each deed by its
// kind, thresholds, earned awards, the queue, the profile writes, faulty lists, a profile switch),
// the pop-up on a controlled clock (its moves, the fanfare, clicks, the earned look, awards shown in
// turn), and a level whose deeds pop awards up and whose results wait for the pop-up.
#include "AwardFiles.h"
#include "LevelFixture.h"
#include "Awards/AwardInfoPanel.h"
#include "Awards/AwardItem.h"
#include "Awards/AwardManager.h"
#include "UI/IconTextExt.h"
#include "ui/views/uiMultilineText.h"
#include "ui/views/uiPicture.h"
#include "vrxProfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vrx::test
{
    namespace
    {
        const char* kConfig = R"(<GameConfig show_eco_param_lvl="100" show_worker_param_lvl="100"
            show_ppl_param_lvl="100" show_power_param_lvl="100" auto_rent_time="0" max_money_value="100000"
            max_workers_value="50"/>)";

        const char* kTypes = R"(<Units><U Name="Money"/><U Name="Men"/>
            <U Name="LotCell" Category="cell" Size="1 1"/>
            <U Name="Hut" Category="house" Size="1 1"><Upgrades><L/></Upgrades></U>
            <U Name="Shop" Category="commercial" Size="1 1"><Upgrades><L UpgradeTime="2"/></Upgrades></U>
            </Units>)";

        // Four lots and a stock; goals as given (none: the level is won at its first action).
        std::string level(const std::string& goals)
        {
            return R"(<Level><InitialResources><Item Name="Money" Count="1000"/><Item Name="Men" Count="5"/>
                </InitialResources><Goals>)" +
                   goals + R"(</Goals><Results GoldTime="120" SilverTime="300"/><Cells>
                <C Type="LotCell" Pos="0 0"/><C Type="LotCell" Pos="1 0"/><C Type="LotCell" Pos="2 0"/>
                <C Type="LotCell" Pos="3 0"/></Cells></Level>)";
        }

        // A goal no test reaches.
        const char* kFarGoal = R"(<G type="0" number="100000"/>)";

        const char* kSounds =
            "<GameSounds><Sounds><Sound id='fanfare_award' path='fanfare.wav'/></Sounds></GameSounds>";

        class AwardsTest : public LevelFixture
        {
        protected:
            void SetUp() override
            {
                LevelFixture::SetUp();
                writeGameFile("Awards/InfoPanel.xml", infoPanelXml());
            }

            void TearDown() override
            {
                m_awards.reset();
                LevelFixture::TearDown();
            }

            // The level, and a manager over the awards file's text; the level reports to it.
            void start(const std::string& awards, const std::string& goals = kFarGoal)
            {
                m_awards.reset();
                // Gold on every level takes level 2 too.
                m_info.m_last_level = 2;
                loadLevel(kConfig, kTypes, level(goals), 1, kGameXml, kSounds);
                writeGameFile("Awards/Awards.xml", awards);
                forgetDocument(cAwardManager::AWARDS_FILE);
                m_awards.reset(new cAwardManager());
                m_game->setInterfaces({&m_screens, &m_screens, &m_screens, nullptr, &m_screens, &m_screens,
                                       &m_screens});
            }

            // A new manager over the same file, as a new profile or a new start makes one.
            void remake()
            {
                m_awards.reset();
                m_awards.reset(new cAwardManager());
            }

            cAwardManager& awards() { return *m_awards; }
            cAwardInfoPanel& panel() { return *awards().infoPanel(); }

            // The profile's own file, which every save writes.
            std::string profileFile() const
            {
                return cProfile::getProfilesDir() + cProfile::getSingleton().getProfileID() + ".xml";
            }
            Bool profileWritten() const { return std::ifstream(profileFile()).good(); }
            void forgetProfileFile() const { std::remove(profileFile().c_str()); }

            size_t fanfares() const
            {
                size_t n = 0;
                for (const String& file : m_sound_manager->played)
                    n += file == "fanfare.wav" ? 1 : 0;
                return n;
            }

            // Frames of dt while the level does not run: the manager is asked to show as the
            // level asks it every frame.
            void showFor(Float seconds, Float dt = 0.25f)
            {
                for (Float t = 0.0f; t < seconds - 1e-4f; t += dt)
                {
                    awards().showAward();
                    frame(dt);
                }
            }

            std::unique_ptr<cAwardManager> m_awards;
        };

        // How a test reports the deed of an award: a counter by one, a value, or the award itself.
        void report(cAwardManager& awards, eAwards award, Int value)
        {
            switch (awardKind(award))
            {
            case AWARD_KIND_COUNTER:
                awards.incStatParameter(award, 1);
                break;
            case AWARD_KIND_VALUE:
                awards.ruleXmoreY(award, value);
                break;
            case AWARD_KIND_DIRECT:
                awards.addNewAward(award);
                break;
            }
        }
    }

    // Each of the 25 deeds by its kind: counters earn at their second deed with a threshold of 2,
    // values when the figure reaches 10, direct awards at once; the queue keeps the order earned.
    TEST_F(AwardsTest, EachDeedEarnsItsAwardByItsKind)
    {
        const eAwardKind C = AWARD_KIND_COUNTER, V = AWARD_KIND_VALUE, D = AWARD_KIND_DIRECT;
        const eAwardKind kinds[AWARDS_COUNT] = {V, C, C, C, C, C, C, C, C, C, C, C, V,
                                                C, C, C, D, D, D, D, D, D, D, C, D};
        std::map<Int, Float> thresholds;
        for (Int i = 0; i < AWARDS_COUNT; ++i)
            thresholds[i] = kinds[i] == C ? 2.0f : 10.0f;
        start(awardsXml(thresholds));
        // Earned from the last to the first, so that the queue's order is not the numbers' order.
        std::list<size_t> earned_order;
        for (Int i = AWARDS_COUNT - 1; i >= 0; --i)
        {
            const eAwards award = static_cast<eAwards>(i);
            SCOPED_TRACE(i);
            EXPECT_EQ(kinds[i], awardKind(award));
            if (kinds[i] != D)
            {
                report(awards(), award, 9);
                EXPECT_EQ(0, awards().getAward(award).earned) << "below the threshold";
            }
            report(awards(), award, 10);
            EXPECT_EQ(1, awards().getAward(award).earned);
            EXPECT_EQ(1, profileInt("aw" + std::to_string(i)));
            if (kinds[i] == C)
            {
                EXPECT_EQ(2, profileInt("aws" + std::to_string(i)));
            }
            earned_order.push_back(static_cast<size_t>(i));
        }
        EXPECT_EQ(earned_order, awards().newAwards());
        EXPECT_EQ(AWARDS_COUNT, awards().earnedCount());
    }

    // A threshold of 0 is reached by the first report, whatever it brings.
    TEST_F(AwardsTest, AThresholdOfZeroIsReachedByTheFirstReport)
    {
        start(awardsXml({{AWARD_SHOPS, 0.0f}, {AWARD_MONEY, 0.0f}, {AWARD_POPULATION, 0.0f}}));
        awards().incStatParameter(AWARD_SHOPS, 0);
        EXPECT_TRUE(awards().ruleXmoreY(AWARD_MONEY, 0));
        EXPECT_FALSE(awards().ruleXmoreY(AWARD_POPULATION, -1)) << "a figure below 0 is below it";
        EXPECT_EQ((std::list<size_t>{AWARD_SHOPS, AWARD_MONEY}), awards().newAwards());
    }

    // An award the profile holds (any value but 0) is shown earned and never queued again, and
    // nothing is written for it; its counter still grows and is saved.
    TEST_F(AwardsTest, AnEarnedAwardIsNotGivenAgainButItsCounterGrows)
    {
        start(awardsXml({{AWARD_SHOPS, 1.0f}}));
        cProfile::setIntProperty("aw" + std::to_string(AWARD_SHOPS), 7);
        cProfile::setIntProperty("aw" + std::to_string(AWARD_ALL_GOLD), 1);
        remake();
        EXPECT_NE(0, awards().getAward(AWARD_SHOPS).earned);
        EXPECT_EQ(2, awards().earnedCount());

        forgetProfileFile();
        EXPECT_FALSE(awards().addNewAward(AWARD_ALL_GOLD));
        EXPECT_FALSE(awards().ruleXmoreY(AWARD_SHOPS, 5));
        EXPECT_FALSE(profileWritten());
        EXPECT_TRUE(awards().newAwards().empty());

        awards().incStatParameter(AWARD_SHOPS, 3);
        EXPECT_TRUE(profileWritten());
        EXPECT_EQ(3, awards().statParameter(AWARD_SHOPS));
        EXPECT_EQ(7, profileInt("aw" + std::to_string(AWARD_SHOPS))) << "the flag is left as the profile had it";
        EXPECT_TRUE(awards().newAwards().empty());
    }

    // The profile is written at each change of a counter and at each award earned, and nowhere
    // else.
    TEST_F(AwardsTest, TheProfileIsWrittenAtEachCounterChangeAndEachNewAward)
    {
        start(awardsXml({{AWARD_REPAIRS, 2.0f}, {AWARD_MONEY, 100.0f}}));
        const struct
        {
            const char* call;
            std::function<void(cAwardManager&)> act;
            Bool writes;
        } cases[] = {
            {"a counter below its threshold", [](cAwardManager& a) { a.incStatParameter(AWARD_REPAIRS, 1); }, true},
            {"a counter reaching it", [](cAwardManager& a) { a.incStatParameter(AWARD_REPAIRS, 1); }, true},
            {"a figure below the threshold", [](cAwardManager& a) { a.ruleXmoreY(AWARD_MONEY, 99); }, false},
            {"a figure reaching it", [](cAwardManager& a) { a.ruleXmoreY(AWARD_MONEY, 100); }, true},
            {"a direct award", [](cAwardManager& a) { a.addNewAward(AWARD_TOP_FARM); }, true},
            {"the same again", [](cAwardManager& a) { a.addNewAward(AWARD_TOP_FARM); }, false},
            {"asking and showing", [](cAwardManager& a) { a.hasNewAwards(); a.showAward(); }, false},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.call);
            forgetProfileFile();
            c.act(awards());
            EXPECT_EQ(c.writes, profileWritten());
        }
    }

    // The builders bought count by their number, through the level's purchase.
    TEST_F(AwardsTest, BuildersCountByTheNumberBought)
    {
        start(awardsXml({{AWARD_WORKERS_BOUGHT, 5.0f}}));
        m_game->setInterfaces({&m_screens, &m_screens, &m_screens, nullptr, &m_screens, &m_screens, &m_screens});
        ASSERT_TRUE(startLevel());
        ASSERT_TRUE(m_game->buyRes(RESOURCE_MEN, 4, 10));
        EXPECT_EQ(4, awards().statParameter(AWARD_WORKERS_BOUGHT));
        EXPECT_EQ(0, awards().getAward(AWARD_WORKERS_BOUGHT).earned);
        ASSERT_TRUE(m_game->buyRes(RESOURCE_MEN, 1, 10));
        EXPECT_EQ(1, awards().getAward(AWARD_WORKERS_BOUGHT).earned);
    }

    // Faulty lists: each fault is logged with the file and the award, and the award it spoils is
    // never earned (nor counted, without its counter's key) while the good one still works.
    TEST_F(AwardsTest, FaultyListsAreLoggedAndSpoilOnlyTheirAwards)
    {
        // Award 0 earned by any figure, award 1 as given, the rest as usual, count entries in all.
        const auto list = [](const std::string& second, Int count = AWARDS_COUNT) {
            std::string text = "<AwardsFile><Awards>" + awardEntry(0, 0.0f) + second;
            for (Int i = 2; i < count; ++i)
                text += awardEntry(i, 1000.0f);
            return text + "</Awards></AwardsFile>";
        };
        const eAwards none = AWARDS_COUNT;
        const struct
        {
            const char* fault;
            std::string file;
            std::string log;
            eAwards spoiled;
            Int counted;
        } cases[] = {
            {"a short list", list("", 1), "only 1 awards listed; the others cannot be earned", AWARD_TOP_FARM, 0},
            {"an award without id", list("<Award stat_id='aws1' data='0'/>"), "award 1 has no \"id\"",
             AWARD_POWER_FEATURES, 1},
            {"a counter without its key", list("<Award id='aw1' data='0'/>"),
             "award 1 counts deeds but has no \"stat_id\"", AWARD_POWER_FEATURES, 0},
            {"a repeated id", list(awardEntry(0, 0.0f)), "award 1 repeats the id \"aw0\"", none, 0},
            {"an icon that does not exist",
             list("<Award id='aw1' stat_id='aws1'><Icon>Awards/Icons/None.png</Icon></Award>"),
             "award 1 names the icon \"Awards/Icons/None.png\", which does not exist", none, 0},
            {"no icon", list("<Award id='aw1' stat_id='aws1'/>"), "award 1 has no \"Icon\"", none, 0},
            {"a threshold that is no number", list("<Award id='aw1' stat_id='aws_abc' data='abc'/>"),
             "award 1 has the threshold \"abc\", which is not a number; it cannot be earned", AWARD_POWER_FEATURES, 1},
            {"no list", "<AwardsFile/>", "no \"Awards\" list", AWARD_MONEY, 0},
            {"a list too long", list(awardEntry(1, 1000.0f), 27),
             "27 awards listed; those after the first 25 are ignored", none, 0},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.fault);
            m_lines.clear();
            cProfile::setIntProperty("aw0", 0);
            start(c.file);
            EXPECT_EQ(1u, linesWith("\"Awards/Awards.xml\": " + c.log).size()) << c.log;
            if (c.spoiled == none)
                continue;
            report(awards(), c.spoiled, 100000);
            EXPECT_EQ(0, awards().getAward(c.spoiled).earned);
            EXPECT_EQ(c.counted, awards().statParameter(c.spoiled));
            if (c.spoiled != AWARD_MONEY)
            {
                EXPECT_TRUE(awards().ruleXmoreY(AWARD_MONEY, 1)) << "the good award still works";
            }
        }
        EXPECT_EQ("aw24", awards().getAward(AWARD_ALL_GOLD).id) << "entries past 25 write nothing";
    }

    // A switch of profile makes a new manager: the new profile's flags and counters apply at once,
    // and the end of a show that the old manager's pop-up was running never reaches the new one.
    TEST_F(AwardsTest, AProfileSwitchRebuildsTheManager)
    {
        start(awardsXml({{AWARD_SHOPS, 1.0f}}));
        awards().incStatParameter(AWARD_SHOPS, 1);
        awards().addNewAward(AWARD_TOP_FARM);
        showFor(0.5f);
        ASSERT_EQ(AWARD_SHOPS, panel().shownAward());

        delete cProfile::getSingletonPtr();
        m_profile = new cProfile(UTFString("Other"));
        cProfile::setIntProperty("aw" + std::to_string(AWARD_TOP_FARM), 1);
        remake();
        EXPECT_EQ(0, awards().getAward(AWARD_SHOPS).earned);
        EXPECT_EQ(0, awards().statParameter(AWARD_SHOPS));
        EXPECT_NE(0, awards().getAward(AWARD_TOP_FARM).earned);
        EXPECT_FALSE(awards().hasNewAwards()) << "the old queue is gone with its manager";

        // The new pop-up shows; the old one's show would have ended about 4 seconds from now, the
        // new one's half a second later.
        awards().addNewAward(AWARD_ALL_GOLD);
        showFor(4.25f);
        EXPECT_EQ(AWARD_ALL_GOLD, panel().shownAward());
        showFor(1.0f);
        EXPECT_EQ(-1, panel().shownAward());
    }

    // The pop-up's show on the clock: out over a second (Quart in and out: half way at half time),
    // the fanfare as it arrives, two seconds at rest, back over a second, then idle and hidden.
    // Each move counts its time from the frame after the one that starts it.
    TEST_F(AwardsTest, ThePopUpSlidesOutRestsAndComesBackWithTheFanfare)
    {
        start(awardsXml());
        awards().addNewAward(AWARD_TOP_FARM);
        awards().showAward();
        ASSERT_EQ(AWARD_TOP_FARM, panel().shownAward());
        EXPECT_TRUE(panel().isOwnVisible());
        EXPECT_EQ(Vector2(-100, 500), panel().from()) << "the window's start, without a full screen";
        EXPECT_EQ(Vector2(100, 500), panel().to());
        const struct
        {
            Float at;
            Float x;
            size_t fanfares;
            Bool showing;
        } steps[] = {{0.0f, -100.0f, 0, true}, {0.75f, 0.0f, 0, true},  {1.0f, 93.75f, 0, true},
                     {1.25f, 100.0f, 1, true}, {3.5f, 100.0f, 1, true}, {4.25f, 0.0f, 1, true},
                     {4.5f, -93.75f, 1, true}, {4.75f, -100.0f, 1, false}};
        Float now = 0.0f;
        for (const auto& step : steps)
        {
            SCOPED_TRACE(step.at);
            showFor(step.at - now);
            now = step.at;
            EXPECT_NEAR(step.x, panel().getPosition().x, 0.5f);
            EXPECT_EQ(500.0f, panel().getPosition().y);
            EXPECT_EQ(step.fanfares, fanfares());
            EXPECT_EQ(step.showing, awards().hasNewAwards());
            EXPECT_EQ(step.showing, panel().isOwnVisible());
        }
    }

    // The pop-up shows the award's texts and icon in the earned look.
    TEST_F(AwardsTest, ThePopUpShowsTheAwardEarned)
    {
        start(awardsXml());
        awards().addNewAward(AWARD_CLOSE_GOLD);
        awards().showAward();
        cIconTextExt* title = panel().item()->iconTitle();
        EXPECT_EQ("Award 21", title->getText().asUTF8());
        EXPECT_EQ("Text of award 21", panel().item()->descr()->getText().asUTF8());
        EXPECT_EQ(0u, title->getIcon()->getAnimFrame()) << "the medal's earned frame";
        EXPECT_EQ(title->getOkColor(), title->getColor());
    }

    // Clicks on the pop-up neither shorten nor end its show; only the first one is taken.
    TEST_F(AwardsTest, ClicksOnThePopUpChangeNothing)
    {
        start(awardsXml());
        awards().addNewAward(AWARD_TOP_FARM);
        showFor(1.0f);
        ASSERT_NE(nullptr, panel().getOnClick());
        panel().getOnClick()(&panel());
        EXPECT_EQ(nullptr, panel().getOnClick()) << "the second click finds no callback";
        clickAt(panel().getPosition());
        showFor(3.0f);
        EXPECT_EQ(AWARD_TOP_FARM, panel().shownAward()) << "still showing after clicks";
        showFor(1.0f);
        EXPECT_EQ(-1, panel().shownAward());
        awards().addNewAward(AWARD_ALL_GOLD);
        awards().showAward();
        EXPECT_NE(nullptr, panel().getOnClick()) << "the next show takes a click again";
    }

    // Two awards earned in one frame show one after the other, in the order earned; the manager
    // has awards to show until the second has gone.
    TEST_F(AwardsTest, TwoAwardsOfOneFrameShowInTurn)
    {
        start(awardsXml({{AWARD_MONEY, 10.0f}}));
        awards().addNewAward(AWARD_ALL_GOLD);
        awards().ruleXmoreY(AWARD_MONEY, 10);
        std::vector<Int> shown;
        Bool waiting_throughout = true;
        for (Int i = 0; i < 60; ++i)
        {
            showFor(0.25f);
            const Int award = panel().shownAward();
            if (award != -1 && (shown.empty() || shown.back() != award))
                shown.push_back(award);
            if (shown.size() < 2 || award != -1)
                waiting_throughout = waiting_throughout && awards().hasNewAwards();
        }
        EXPECT_EQ((std::vector<Int>{AWARD_ALL_GOLD, AWARD_MONEY}), shown);
        EXPECT_TRUE(waiting_throughout) << "between the two shows too";
        EXPECT_FALSE(awards().hasNewAwards());
        EXPECT_EQ(2u, fanfares());
    }

    // In a level: a finished shop with a threshold of 1 pops award 4 up while the level runs.
    TEST_F(AwardsTest, AFinishedShopPopsItsAwardUp)
    {
        start(awardsXml({{AWARD_SHOPS, 1.0f}}));
        ASSERT_TRUE(startLevel());
        cUnitPtr shop = m_game->buildUnit("Shop", Vector2(1, 0), m_game->cellCenterPoint(Vector2(1, 0)));
        controller().buildUnit(shop, cUnitPtr());
        ASSERT_TRUE(runUntil([&] { return panel().shownAward() != -1; }, 300));
        EXPECT_EQ(AWARD_SHOPS, panel().shownAward());
        EXPECT_EQ(1, awards().statParameter(AWARD_SHOPS));
    }

    // At the goals, the level's results wait until the pop-up has shown the level's awards.
    TEST_F(AwardsTest, TheResultsWaitUntilThePopUpIsIdle)
    {
        // Gold with any time to spare earns award 21; the level's one goal is done from the start,
        // so its first action wins it.
        start(awardsXml({{AWARD_CLOSE_GOLD, 1000.0f}}), R"(<G type="1" number="0"/>)");
        ASSERT_TRUE(startLevel());
        m_game->runLevel();
        frame(0.25f);
        ASSERT_EQ(GOALS_DONE, m_game->m_game_state);
        Int frames_showing = 0;
        for (Int i = 0; i < 40 && m_screens.count("results") == 0; ++i)
        {
            const Bool showing = panel().shownAward() != -1 || awards().hasNewAwards();
            frames_showing += showing ? 1 : 0;
            if (showing)
            {
                EXPECT_EQ(GOALS_DONE, m_game->m_game_state);
            }
            frame(0.25f);
        }
        EXPECT_EQ(1, m_screens.count("results"));
        EXPECT_GE(frames_showing, 15) << "the whole show of 4 seconds";
        EXPECT_EQ(1u, fanfares());
    }
}
