// The level's interface on the windowless level fixture: the money with its warning flash, the rent
// text, the clock and its dial, the parameter panel's figures, flashes, men button and opening
// slides, the pause, the build menu; then the window-mode watcher's records, the price list and the message box.
#include "LevelFixture.h"
#include "Effects/FlashEffect.h"
#include "UI/GoalBrief.h"
#include "UI/GoalsPanel.h"
#include "UI/HousePanel.h"
#include "UI/IconText.h"
#include "UI/IconTextExt.h"
#include "UI/LevelUI.h"
#include "UI/ParamPanel.h"
#include "UI/PriceList.h"
#include "UI/SystemMessage.h"
#include "UI/UIButton.h"
#include "UI/WatcherBack.h"
#include "UI/WindowModeWatcher.h"
#include "ui/utils/uiScavenger.h"
#include "ui/views/uiMultilineText.h"
#include "ui/views/uiPicture.h"
#include "ui/views/uiTextAnimButton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace vrx::test
{
    namespace
    {
        // Builders come 5 for 100; figures are limited to ±300; no more than 10 builders.
        const char* kConfig = R"(<GameConfig critical_money_value="100" max_money_value="5000" max_income_value="100"
                critical_eco_value="0" max_param_value="300" max_workers_value="10" show_eco_param_lvl="1"
                show_worker_param_lvl="2" show_ppl_param_lvl="3" show_power_param_lvl="4">
            <EcoUpgradeK><L value="1"/></EcoUpgradeK><BuyMenTable><Men amount="5" price="100"/></BuyMenTable>
            </GameConfig>)";

        // Money and Men are the resource names the level uses; LotCell is the 1 by 1 type of the
        // level's single cell at 0 0.
        const char* kTypes = R"(<Units><U Name="Money"/><U Name="Men"/><U Name="LotCell" Category="cell" Size="1 1"/>
            </Units>)";

        // The level starts with 1000 money and 3 builders, which the first test reads back as
        // "1000" and "3/3". The goal is out of reach, and GoldTime 60 with SilverTime 120 fix the
        // clock's dial and sounds.
        const char* kLevel = R"(<Level><InitialResources><R Name="Money" Count="1000"/><R Name="Men" Count="3"/>
            </InitialResources><Goals><G type="0" number="1000000"/></Goals><Results GoldTime="60" SilverTime="120"/>
            <Cells><C Type="LotCell" Pos="0 0"/></Cells></Level>)";

        // The clock plays the sounds with ids gold_time and silver_time; the tests recognise them
        // by these file names.
        const char* kSounds = R"(<GameSounds><Sounds><Sound id="gold_time" path="gold.wav"/>
            <Sound id="silver_time" path="silver.wav"/></Sounds></GameSounds>)";

        // The figures block slides from -300 and the builders block from -200, over a second.
        const char* kGame = R"(<Game cell_offset_right='1 0' cell_offset_down='0 1'>
            <LevelUI Visible="false" Enable="true">
                <FlashEffectProto Size="0 0" flash_period="0.2" cycles="2"/>
                <Money Visible="true" Enable="true" Position="70 26" String="0">
                    <Icon Visible="true" Enable="true" Position="-26 0"/></Money>
                <Clock Visible="true" Enable="true" AnimColumns="8" FramesCount="8" Position="860 40"/>
                <TimeText Visible="true" Enable="true" Position="884 30"/>
                <CurRentText Visible="true" Enable="true" Position="70 52"/>
                <DiagText Visible="true" Enable="true" Position="20 740"/>
                <ParamsPanel Visible="false" Enable="true" Position="10 0" pos0="270 5" pos1="330 0" pos2="350 0"
                             pos3="370 0" pos4="160 0" move_time="1">
                    <ParamPanel Visible="true" Enable="true" Position="-300 30"/>
                    <EcoText Visible="true" Enable="true" Position="-380 30"/>
                    <PplText Visible="true" Enable="true" Position="-290 30"/>
                    <PowerText Visible="true" Enable="true" Position="-200 30"/>
                    <MenPanel Visible="true" Enable="true" Position="-200 30"/>
                    <MenText Visible="true" Enable="true" Position="-240 30"/>
                    <MenBtn Visible="true" Enable="true" Position="-150 30"/>
                </ParamsPanel>
            </LevelUI></Game>)";

        // Every screen slot but the level UI records its calls in m_screens, and the tests read
        // those calls as strings.
        class LevelInterfaceTest : public LevelFixture
        {
        protected:
            // Level 3 on a profile that has seen it: ecology, builders and people slide in.
            void SetUp() override
            {
                LevelFixture::SetUp();
                // Each test starts from kConfig; tests that need another config reset m_game and
                // call load again.
                load(kConfig);
            }

            void load(const String& config, const std::string& game = kGame)
            {
                // This is set before loadLevel, so the level loads on a profile that has reached
                // level 3.
                cProfile::setIntProperty("MaxLaunchedLvl", 3);
                loadLevel(config, kTypes, kLevel, 3, game, kSounds);
                ASSERT_TRUE(m_game->m_level_ui);
                // The level UI fills the first slot; the other six all point at the recording
                // m_screens.
                sLevelInterfaces screens{m_game->m_level_ui, &m_screens, &m_screens, &m_screens, &m_screens,
                                         &m_screens, &m_screens};
                m_game->setInterfaces(screens);
                // Shown as the level's start shows it.
                ui().enable();
                ui().show();
            }

            cLevelUI& ui() { return *m_game->m_level_ui; }
            cParamPanel& panel() { return *ui().paramsPanel(); }
            // Tests compare this count before and after a step, so sounds played while loading do
            // not matter.
            Int soundsPlayed() const { return static_cast<Int>(m_sound_manager->played.size()); }

            // The money counter as the stock reports it.
            void showMoney(Int money)
            {
                // A fresh stock holds only the given money, so the counter sees exactly that
                // value.
                cGameResources stock;
                stock.addItem(RESOURCE_MONEY, money);
                ui().onResourcesChanged(&stock);
            }
        };
    }

    TEST_F(LevelInterfaceTest, TheLevelBuildsItsInterfaceAndStartsItWithTheFirstValues)
    {
        ASSERT_TRUE(startLevel());
        EXPECT_TRUE(ui().isVisible());
        // The money shows InitialResources' 1000, and the builders text shows free over total
        // builders.
        EXPECT_EQ(UTFString("1000"), ui().money()->getText());
        EXPECT_EQ(UTFString("3/3"), panel().menText()->getText());
        EXPECT_EQ(UTFString("00:00"), ui().timeText()->getText());
        EXPECT_FALSE(ui().diagText()->isOwnVisible()) << "the diagnostics line waits to be asked for";
        EXPECT_EQ(ui().money()->getIcon()->getPosition(), m_game->getFlyRentDstPos())
            << "the flying rent heads for the money counter's icon";
        EXPECT_EQ(READY, m_game->m_game_state);
        ASSERT_NE(nullptr, ui().goalsPanel()) << "the goals list is made when the level starts";
        EXPECT_EQ(nullptr, ui().goalItem(0)) << "without its layout file the list has no lines";
    }

    TEST_F(LevelInterfaceTest, TheLevelLoadsItsBuildMenuWhichOpensHitTestsAndClosesOnAModeSwitch)
    {
        // One tab button; no buildings.
        writeGameFile("UI/HousePanel.xml", R"(<HousePanel Enable="true" Visible="true" tabs_move_time="0.25">
            <MainBtn Enable="true" Visible="true" Size="40 40" Position="20 500"/>
            <CategoryBtns><T Enable="true" Size="30 20" Position="80 450"/></CategoryBtns>
            <NewCategoryIcons><B/></NewCategoryIcons><Tabs><T/></Tabs></HousePanel>)");
        // The build menu exists only after the level starts, which reads UI/HousePanel.xml.
        EXPECT_EQ(nullptr, ui().housePanel());
        ASSERT_TRUE(startLevel());
        cHousePanel* houses = ui().housePanel();
        ASSERT_TRUE(houses);
        EXPECT_EQ(&ui(), houses->getParent());
        const Vector2 tab(80, 450), far_away(600, 100);
        // Opening with false and running the frames leaves the menu shut, which is the state the
        // hit test below checks.
        ui().openHousePanel(false);
        runFrames(30);
        EXPECT_FALSE(houses->isOut());
        EXPECT_FALSE(ui().isPointOnHousePanel(tab)) << "a closed menu is its main button alone";

        // Opening marks the menu as not closed at once. The 30 frames outlast its tabs_move_time
        // of 0.25 s, after which the category button at (80, 450) is hit.
        ui().openHousePanel(true);
        EXPECT_FALSE(houses->isClosed());
        runFrames(30);
        EXPECT_TRUE(ui().isPointOnHousePanel(tab));
        EXPECT_TRUE(ui().isPointOnHousePanel(Vector2(20, 500)));
        EXPECT_FALSE(ui().isPointOnHousePanel(far_away));

        cWindowModeWatcher watcher;
        // The watcher's mode switch closes the open menu at once, before any frame runs.
        watcher.onFullScreenChanged(false);
        EXPECT_TRUE(houses->isClosed()) << "a mode switch closes the open menu";
        runFrames(30);
        EXPECT_FALSE(houses->isOut());
        EXPECT_FALSE(ui().isPointOnHousePanel(tab));
    }

    TEST_F(LevelInterfaceTest, AModeSwitchClosesABuildMenuStillSlidingShutButNothingOnceTheLevelIsOver)
    {
        writeGameFile("UI/HousePanel.xml", R"(<HousePanel Enable="true" Visible="true" tabs_move_time="0.25">
            <MainBtn Enable="true" Visible="true" Size="40 40" Position="20 500"/>
            <CategoryBtns><T Enable="true" Size="30 20" Position="80 450"/></CategoryBtns>
            <NewCategoryIcons><B/></NewCategoryIcons><Tabs><T/></Tabs></HousePanel>)");
        ASSERT_TRUE(startLevel());
        cHousePanel* houses = ui().housePanel();
        ASSERT_TRUE(houses);
        cWindowModeWatcher watcher;
        // Each case opens the menu in READY and puts the case's game state in place only for the
        // switch. It then shuts the menu for the next case.
        const struct
        {
            const char* menu;
            Int game_state;
            Bool sliding_shut;
            Bool closes;
        } cases[] = {
            {"out", READY, false, true},
            {"sliding shut", READY, true, true},
            {"out under the results", RESULTS, false, false},
            {"out once the level is finished", FINISHED, false, false},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.menu);
            m_game->m_game_state = READY;
            ui().openHousePanel(true);
            runFrames(30);
            // Starting to close and running only two frames leaves the menu still out but sliding
            // shut.
            if (c.sliding_shut)
            {
                ui().openHousePanel(false);
                runFrames(2);
            }
            ASSERT_TRUE(houses->isOut());
            m_game->m_game_state = c.game_state;
            m_screens.calls.clear();
            watcher.onFullScreenChanged(true);
            // The calls were cleared just before, so the count reflects only this switch: one in
            // READY, none under RESULTS or FINISHED.
            EXPECT_EQ(c.closes ? 1 : 0, m_screens.count("tooltips hide")) << "the menu's closing hides the tips";
            // The state goes back to READY so the menu can be shut and the next case starts from a
            // closed menu.
            m_game->m_game_state = READY;
            ui().openHousePanel(false);
            runFrames(30);
            ASSERT_FALSE(houses->isOut());
        }
    }

    TEST_F(LevelInterfaceTest, TheRentIsShownRoundedToFivesWithAPlusAndCappedOnlyWhenTheCapIsGiven)
    {
        const struct
        {
            Int rent;
            const char* capped;
            const char* uncapped;
        } rows[] = {{0, "0", "0"},         {-20, "0", "0"},       {2, "+0", "+0"},
                    {37, "+35", "+35"},    {38, "+40", "+40"},    {100, "+100", "+100"},
                    {240, "+100", "+240"}};
        // Rents of zero or below show 0 with no sign. Positive rents round to the nearest five and
        // carry a plus even when the result is 0: 2 gives +0, 37 gives +35 and 38 gives +40. With
        // max_income_value 100, a rent of 240 shows +100.
        for (const auto& row : rows)
        {
            ui().updateCurrentRent(row.rent);
            EXPECT_EQ(UTFString(row.capped), ui().curRentText()->getText()) << row.rent;
        }
        // Reloading with a config that has no max_income_value removes the cap, so 240 shows +240.
        m_game.reset();
        load(R"(<GameConfig max_money_value="5000"/>)");
        for (const auto& row : rows)
        {
            ui().updateCurrentRent(row.rent);
            EXPECT_EQ(UTFString(row.uncapped), ui().curRentText()->getText()) << row.rent << " without a cap";
        }
    }

    TEST_F(LevelInterfaceTest, TheClockShowsMinutesAndSecondsBelowAnHourAndItsDialRunsThroughGoldAndSilver)
    {
        const struct
        {
            Float time;
            const char* text;
            Float dial;
            Int sounds;
        } rows[] = {
            {0.0f, "00:00", 0.0f, 0},       {30.0f, "00:30", 0.25f, 0},   {60.0f, "01:00", 0.5f, 0},
            {60.5f, "01:00", 0.5f + 0.5f * 0.5f / 60.0f, 1},              {90.0f, "01:30", 0.75f, 1},
            {120.0f, "02:00", 1.0f, 1},     {121.0f, "02:01", 1.0f, 2},   {3599.9f, "59:59", 1.0f, 2},
            {3600.0f, "--:--", 1.0f, 2},    {5000.0f, "--:--", 1.0f, 2},
        };
        const Int before = soundsPlayed();
        // The dial runs from 0 to 0.5 up to GoldTime and from 0.5 to 1 up to SilverTime, then
        // stays at 1; at 90 s it is 0.5 + 30 / 60 * 0.5 = 0.75. The text drops fractions of a
        // second and shows --:-- from one hour on. The gold sound comes at 60.5 s, not at 60, and
        // the silver sound at 121 s.
        for (const auto& row : rows)
        {
            // The time is written straight into the game, so updateTimer alone turns it into text,
            // dial and sounds.
            m_game->m_level_time = row.time;
            ui().updateTimer();
            EXPECT_EQ(UTFString(row.text), ui().timeText()->getText()) << row.time;
            EXPECT_NEAR(row.dial, ui().clock()->getAnimPosition(), 1e-5) << row.time;
            EXPECT_EQ(row.sounds, soundsPlayed() - before) << row.time << ": each sound plays once";
        }
        // The gold sound must play before the silver one.
        ASSERT_EQ(2, soundsPlayed() - before);
        EXPECT_EQ("gold.wav", m_sound_manager->played[before]);
        EXPECT_EQ("silver.wav", m_sound_manager->played[before + 1]);
    }

    // The time text is made again only when its second changes, yet whatever else wrote to the text
    // line in between (a layout read again, say) is put right at the next frame.
    TEST_F(LevelInterfaceTest, TheTimeTextFollowsItsSecondAndOutlastsOtherWriters)
    {
        const struct
        {
            Float time;
            const char* written;
            const char* text;
        } rows[] = {
            {61.2f, nullptr, "01:01"}, {61.7f, "", "01:01"},      {61.9f, nullptr, "01:01"},
            {62.0f, nullptr, "01:02"}, {4000.0f, nullptr, "--:--"}, {4001.0f, "00:00", "--:--"},
            {0.5f, nullptr, "00:00"},
        };
        // Rows with written text overwrite the line first. At 61.7 s the second has not changed,
        // yet updateTimer puts back 01:01. Past the hour, a written 00:00 gives way to --:--, and
        // going back to 0.5 s shows 00:00 again.
        for (const auto& row : rows)
        {
            m_game->m_level_time = row.time;
            if (row.written)
                ui().timeText()->setText(UTFString(row.written));
            ui().updateTimer();
            EXPECT_EQ(UTFString(row.text), ui().timeText()->getText()) << row.time;
        }
    }

    TEST_F(LevelInterfaceTest, ATimePastSilverWithinOneFrameFromBeforeGoldPlaysOnlyTheSilverSound)
    {
        const Int before = soundsPlayed();
        // Going from 10 s to 200 s in one update passes both gold and silver, but only the silver
        // sound plays.
        m_game->m_level_time = 10.0f;
        ui().updateTimer();
        m_game->m_level_time = 200.0f;
        ui().updateTimer();
        ASSERT_EQ(1, soundsPlayed() - before);
        EXPECT_EQ("silver.wav", m_sound_manager->played[before]);
    }

    TEST_F(LevelInterfaceTest, ADialWithoutAGoldTimeOrWithoutFramesStandsAtItsFirstFrameNeverAtNaN)
    {
        // With both times at zero, the dial stands at 0, not NaN.
        m_game->m_results.GoldTime = 0;
        m_game->m_results.SilverTime = 0;
        m_game->m_level_time = 0.0f;
        ui().updateTimer();
        EXPECT_EQ(0.0f, ui().clock()->getAnimPosition());
        m_game->m_results.GoldTime = 60;
        m_game->m_results.SilverTime = 120;
        m_game->m_level_time = 30.0f;
        // A clock with no frames also yields 0 at 30 s, where the dial would otherwise read 0.25.
        ui().clock()->setFramesCount(0);
        ui().updateTimer();
        EXPECT_FALSE(std::isnan(ui().clock()->getAnimPosition()));
        EXPECT_EQ(0.0f, ui().clock()->getAnimPosition());
    }

    TEST_F(LevelInterfaceTest, TheMoneyFlashesOnlyWhenItFallsFromAboveTheCriticalValue)
    {
        const struct
        {
            Int shown, now;
            Bool flash;
            const char* text;
        } rows[] = {
            {150, 100, true, "100"},  {150, 40, true, "40"},   {100, 50, false, "50"},
            {50, 20, false, "20"},    {150, 101, false, "101"}, {9000, 100, true, "100"},
            {9000, 6000, false, "5000"},
        };
        // A flash starts only when the previously shown money is above critical_money_value 100
        // and the new value is at or below it. So 150 to 100 flashes, while 100 to 50 and 150 to
        // 101 do not. Values above max_money_value show as 5000, so 9000 to 6000 shows 5000 with
        // no flash.
        for (const auto& row : rows)
        {
            // The first call sets the value the next one is compared with, and stopping the flash
            // clears anything that first call started.
            showMoney(row.shown);
            ui().moneyFlash()->stop();
            showMoney(row.now);
            EXPECT_EQ(row.flash, ui().moneyFlash()->isRunning()) << row.shown << " -> " << row.now;
            EXPECT_EQ(UTFString(row.text), ui().money()->getText()) << row.now;
        }
        // The capped value is what the next test compares with.
        showMoney(9000);
        // m_value keeps the capped figure, not the 9000 handed in.
        EXPECT_EQ(5000, ui().money()->m_value);
    }

    TEST_F(LevelInterfaceTest, TheFiguresAreLimitedAndFlashOnlyOnFallingToTheirWarningValue)
    {
        // Each figure pairs a setter of game state with the text and the flash the panel drives
        // from it.
        struct sFigure
        {
            const char* name;
            std::function<void(Int)> set;
            cIconTextExt* text;
            cFlashEffect* flash;
        };
        const std::vector<sFigure> figures = {
            {"ecology", [this](Int v) { m_game->m_eco_value = v; }, panel().ecoText(), panel().ecoFlash()},
            {"people", [this](Int v) { m_game->m_ppl_value = v; }, panel().pplText(), panel().pplFlash()},
            {"power",
             [this](Int v) {
                 // Power is given as supply and consumption with a multiplier of 1: a positive
                 // value goes to supply and a negative one to consumption.
                 m_game->m_power_mult = 1.0f;
                 m_game->m_power_supply = v > 0 ? v : 0;
                 m_game->m_power_consumption = v > 0 ? 0 : -v;
             },
             panel().powerText(), panel().powerFlash()},
        };
        for (const sFigure& figure : figures)
        {
            const struct
            {
                Int from, to;
                Bool flash;
            } rows[] = {{5, 0, true}, {0, 0, false}, {0, -3, false}, {5, 1, false}, {5, -9, true}};
            for (const auto& row : rows)
            {
                figure.set(row.from);
                // update takes the free builders' count; it stays at 3, so only the figure changes
                // between the two updates.
                panel().update(3);
                figure.flash->stop();
                figure.set(row.to);
                panel().update(3);
                EXPECT_EQ(row.flash, figure.flash->isRunning()) << figure.name << " " << row.from << " -> " << row.to;
            }
        }
        // max_param_value 300 clamps ecology at -300, while people are clamped above at 300 but
        // not below.
        m_game->m_eco_value = -500;
        m_game->m_ppl_value = -500;
        panel().update(3);
        EXPECT_EQ(UTFString("-300"), panel().ecoText()->getText());
        EXPECT_EQ(UTFString("-500"), panel().pplText()->getText()) << "people have no lower limit";
        m_game->m_ppl_value = 900;
        panel().update(3);
        EXPECT_EQ(UTFString("300"), panel().pplText()->getText());
    }

    TEST_F(LevelInterfaceTest, FreeBuildersFallingToNoneFlashTheirText)
    {
        const struct
        {
            Int from, to;
            Bool flash;
        } rows[] = {{3, 0, true}, {0, 0, false}, {3, 1, false}};
        for (const auto& row : rows)
        {
            // The argument is the free builders' count. Falling from above 0 to 0 flashes, while
            // staying at 0 or falling to 1 does not. The text shows free builders over
            // m_men_count.
            panel().update(row.from);
            panel().menFlash()->stop();
            panel().update(row.to);
            EXPECT_EQ(row.flash, panel().menFlash()->isRunning()) << row.from << " -> " << row.to;
            EXPECT_EQ(UTFString(std::to_string(row.to) + "/" + std::to_string(m_game->m_men_count)),
                      panel().menText()->getText());
        }
    }

    TEST_F(LevelInterfaceTest, TheMenButtonIsActiveOnlyWithThePriceInMoneyAndRoomForMoreBuilders)
    {
        const struct
        {
            Int money, workers;
            Bool active;
        } rows[] = {{100, 9, true}, {99, 9, false}, {100, 10, false}, {5000, 0, true}, {5000, 12, false}};
        // The button is active only when the money reaches the 100 price of the first BuyMenTable
        // row and the builders stay below max_workers_value 10. So 99 money, or 10 or 12 builders,
        // make it inactive.
        for (const auto& row : rows)
        {
            m_game->m_resources.addItem(RESOURCE_MONEY, row.money);
            m_game->m_men_count = row.workers;
            panel().update(0);
            EXPECT_EQ(row.active, panel().menBtn()->isActive()) << row.money << " money, " << row.workers;
        }
    }

    TEST_F(LevelInterfaceTest, WithoutABuildersPriceTheMenButtonStaysInactiveAndTheGapIsLoggedOnce)
    {
        m_game.reset();
        // This config has a builders' cap but no BuyMenTable.
        load(R"(<GameConfig max_money_value="5000" max_workers_value="10"/>)");
        m_game->m_resources.addItem(RESOURCE_MONEY, 5000);
        panel().update(0);
        EXPECT_TRUE(linesWith("\"BuyMenTable\"").empty()) << "not a word while the builders are not shown";
        // Showing the builders block is what lets the missing row be logged; three updates must
        // still log it only once.
        panel().showPanel(false, false, true);
        for (int i = 0; i < 3; ++i)
            panel().update(0);
        EXPECT_FALSE(panel().menBtn()->isActive());
        EXPECT_EQ(1u, linesWith("\"BuyMenTable\" has no row").size());
        const Int workers = m_game->m_men_count;
        // A click with no price leaves both the builders and the score as they were.
        cParamPanel::onMenClick_s(panel().menBtn());
        EXPECT_EQ(workers, m_game->m_men_count) << "nothing is bought without a price";
        EXPECT_EQ(5000, m_game->getScore());
    }

    TEST_F(LevelInterfaceTest, ShowPanelSlidesTheChosenBlocksAndTheOpeningEndsWithTheLastSlide)
    {
        const struct
        {
            Bool ppl, power, workers;
            Int slides;
            Float figures_x;
            Bool men_shown;
        } rows[] = {
            {false, false, false, 1, 10 + 330, false},
            {true, false, false, 1, 10 + 350, false},
            {true, true, false, 1, 10 + 370, false},
            {false, false, true, 2, 10 + 330 + 160, true},
            {true, true, true, 2, 10 + 370 + 160, true},
        };
        // The figures block ends at the Position x of 10 plus pos1 330, pos2 350 with people, or
        // pos3 370 with people and power, plus pos4 160 when builders show. The builders block
        // ends at 10 + pos0 270. With all three shown the figures end at 10 + 370 + 160 = 540, and
        // builders add a second slide.
        for (const auto& row : rows)
        {
            // BRIEF_DONE is put back each round, so the end of the opening shows as the switch to
            // READY.
            m_game->m_game_state = BRIEF_DONE;
            panel().showPanel(row.ppl, row.power, row.workers);
            EXPECT_EQ(row.slides, panel().movingCount());
            EXPECT_EQ(row.ppl, panel().pplText()->isOwnVisible());
            EXPECT_EQ(row.power, panel().powerText()->isOwnVisible());
            EXPECT_EQ(row.men_shown, panel().menBack()->isOwnVisible());
            // 30 frames of 1/60 s make half of move_time 1, so the opening has not ended yet.
            runFrames(30, 1.0f / 60.0f);
            EXPECT_EQ(BRIEF_DONE, m_game->m_game_state) << "half way";
            ASSERT_TRUE(runUntil([&] { return m_game->m_game_state == READY; }, 60));
            EXPECT_FLOAT_EQ(row.figures_x, panel().paramBack()->getPosition().x);
            EXPECT_FLOAT_EQ(30.0f, panel().paramBack()->getPosition().y) << "only x slides";
            if (row.workers)
            {
                EXPECT_FLOAT_EQ(10 + 270, panel().menBack()->getPosition().x);
            }
        }
    }

    TEST_F(LevelInterfaceTest, ANewShowPanelDropsTheRunningSlidesWhichNeverReport)
    {
        m_game->m_game_state = BRIEF_DONE;
        panel().showPanel(true, true, true);
        runFrames(20);
        // The second call, with builders off, drops both running slides and starts its single one;
        // it also hides the builders block.
        panel().showPanel(false, false, false);
        EXPECT_EQ(1, panel().movingCount());
        ASSERT_TRUE(runUntil([&] { return m_game->m_game_state == READY; }, 120));
        // After READY the state is put back. If a dropped slide still reported, it would end the
        // opening again within these 120 frames.
        m_game->m_game_state = BRIEF_DONE;
        runFrames(120);
        EXPECT_EQ(BRIEF_DONE, m_game->m_game_state) << "the opening ended once";
        EXPECT_FALSE(panel().menBack()->isOwnVisible());
    }

    TEST_F(LevelInterfaceTest, APauseFreezesTheSlideAndTheClockAndResumingGoesOn)
    {
        m_game->m_game_state = BRIEF_DONE;
        ui().setPause(false);
        panel().showPanel(false, false, false);
        runFrames(20);
        // While paused, neither the slide nor the clock text moves, even with the level time moved
        // to 75 s.
        ui().setPause(true);
        const Float x = panel().paramBack()->getPosition().x;
        m_game->m_level_time = 75.0f;
        runFrames(60);
        EXPECT_FLOAT_EQ(x, panel().paramBack()->getPosition().x);
        EXPECT_EQ(BRIEF_DONE, m_game->m_game_state);
        EXPECT_EQ(UTFString("00:00"), ui().timeText()->getText()) << "the clock stands while paused";
        // Resuming lets the slide finish and the clock catch up to 75 s, shown as 01:15.
        ui().setPause(false);
        ASSERT_TRUE(runUntil([&] { return m_game->m_game_state == READY; }, 60));
        EXPECT_EQ(UTFString("01:15"), ui().timeText()->getText());
    }

    TEST_F(LevelInterfaceTest, WithoutAMoveTimeTheBlocksArriveAtOnce)
    {
        std::string layout = kGame;
        // These lines cut the LevelUI element out of kGame: 10 is the length of </LevelUI>, and 13
        // is the length of move_time="1", which is removed.
        layout = layout.substr(layout.find("<LevelUI"));
        layout = layout.substr(0, layout.find("</LevelUI>") + 10);
        layout.replace(layout.find("move_time=\"1\""), 13, "");
        // This is a separate level UI built from the cut layout, so its panel has a move time of
        // 0.
        cLevelUI other;
        other.loadXML(element(layout));
        other.enable();
        other.show();
        cParamPanel& panel = *other.paramsPanel();
        EXPECT_EQ(0.0f, panel.moveTime());
        m_game->m_game_state = BRIEF_DONE;
        panel.showPanel(false, false, true);
        // With no move time, the opening ends within two frames and the figures stand at 10 + 330
        // + 160 = 500.
        runFrames(2);
        EXPECT_EQ(READY, m_game->m_game_state);
        EXPECT_FLOAT_EQ(10 + 330 + 160, panel.paramBack()->getPosition().x);
    }

    TEST_F(LevelInterfaceTest, AModeSwitchDuringTheOpeningSlidesAgainButLeavesALevelShowingItsResults)
    {
        cWindowModeWatcher watcher;
        m_game->m_game_state = BRIEF_DONE;
        ui().setPause(false);
        // Opening the panel in BRIEF_DONE starts both the figures slide and the builders slide.
        ASSERT_TRUE(m_game->openParamsPanel());
        runFrames(30);
        // Mid-opening, a mode switch restarts both slides from where the blocks stand.
        watcher.onFullScreenChanged(true);
        EXPECT_EQ(2, panel().movingCount()) << "figures and builders slide again from where they stand";
        EXPECT_TRUE(panel().pplText()->isOwnVisible());
        ASSERT_TRUE(runUntil([&] { return m_game->m_game_state == READY; }, 120));
        // Level 3 shows people (show_ppl_param_lvl 3) but not power (show_power_param_lvl 4), so
        // the figures end at 10 + 350 + 160 = 520.
        EXPECT_FLOAT_EQ(10 + 350 + 160, panel().paramBack()->getPosition().x);

        // Under RESULTS a mode switch neither moves the block nor changes the state, even over 90
        // frames.
        m_game->m_game_state = RESULTS;
        panel().paramBack()->setPosition(Vector2(0, 30));
        watcher.onFullScreenChanged(false);
        runFrames(90);
        EXPECT_EQ(RESULTS, m_game->m_game_state);
        EXPECT_EQ(Vector2(0, 30), panel().paramBack()->getPosition());
    }

    TEST_F(LevelInterfaceTest, TheMenButtonBuysTheFirstRowAndStartsTheLevel)
    {
        ASSERT_TRUE(startLevel());
        // The first row sells 5 builders for 100, so 3 builders become 8, the money goes from 1000
        // to 900, and the level starts playing.
        cParamPanel::onMenClick_s(panel().menBtn());
        EXPECT_EQ(8, m_game->m_men_count);
        EXPECT_EQ(8, m_game->m_resources.getItemValue(RESOURCE_MEN));
        EXPECT_EQ(900, m_game->getScore());
        EXPECT_EQ(PLAYING, m_game->m_game_state);
        EXPECT_EQ(UTFString("8/8"), panel().menText()->getText());
        EXPECT_EQ(UTFString("900"), ui().money()->getText());
    }

    // Each tip button asks for the interface tip named by its own label, the men button for "buymen"
    // whatever its label; leaving any of them hides the tips.
    TEST_F(LevelInterfaceTest, TipButtonsAskForTheTipNamedByTheirLabelAndHideItOnLeaving)
    {
        ASSERT_TRUE(startLevel());
        const struct
        {
            cUIButton* btn;
            const char* label;
            const char* tip;
        } cases[] = {
            {ui().rentTipBtn(), "rent", "rent"},     {ui().moneyTipBtn(), "money", "money"},
            {panel().ecoTipBtn(), "eco", "eco"},     {panel().pplTipBtn(), "ppl", "ppl"},
            {panel().powerTipBtn(), "power", "power"}, {panel().menTipBtn(), "men", "men"},
            {panel().menBtn(), "Hire", "buymen"},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.label);
            c.btn->getLabel()->setText(UTFString(c.label));
            m_screens.calls.clear();
            ASSERT_TRUE(c.btn->getOnHover());
            // Hover and unhover are called directly with the button and must produce exactly these
            // two calls, in this order.
            c.btn->getOnHover()(c.btn);
            ASSERT_TRUE(c.btn->getOnUnhover());
            c.btn->getOnUnhover()(c.btn);
            EXPECT_EQ((std::vector<std::string>{std::string("tooltips gui ") + c.tip, "tooltips hide"}),
                      m_screens.calls);
        }
    }

    // The goals load from their file and keep to the window's edge as it says; they stay out of sight
    // while the level opens and come into view once it is ready. The menu button closes an open goal
    // description and leaves the level paused under the menu.
    TEST_F(LevelInterfaceTest, TheGoalsShowAtReadyAndTheMenuClosesTheirDescription)
    {
        // fs_h_align 2 is one of the values that register a control with the window-mode watcher,
        // which is checked below.
        writeGameFile("UI/GoalsPanel.xml", "<GoalsPanel Visible='true' Position='900 100' fs_h_align='2'/>");
        // A goal line shows a picture, which needs a window: the panel here has none to show.
        m_game->m_goals.m_goals.clear();
        cWindowModeWatcher watcher;
        m_game->start();
        cGoalsPanel* goals = ui().goalsPanel();
        ASSERT_TRUE(goals);
        EXPECT_EQ(Vector2(900, 100), goals->getPosition());
        EXPECT_EQ(1u, watcher.controls().count(goals));
        EXPECT_FALSE(goals->isOwnVisible()) << "hidden while the level opens";
        // The panel stays hidden through BRIEF_DONE, including five frames past it, and shows once
        // the state reaches READY or beyond.
        ASSERT_TRUE(runUntil([&] { return m_game->m_game_state == BRIEF_DONE; }, 100));
        runFrames(5);
        ASSERT_EQ(BRIEF_DONE, m_game->m_game_state) << "the figures still slide in";
        EXPECT_FALSE(goals->isOwnVisible());
        ASSERT_TRUE(runUntil([&] { return m_game->m_game_state >= READY; }, 200));
        EXPECT_TRUE(goals->isOwnVisible());

        // A click on a goal line pauses the level and opens the description.
        m_game->setPause(true);
        goals->brief()->show();
        // The menu handler hides the open description, leaves the level inactive and makes one
        // menu call.
        cGame::onShowGameMenu_mouse(nullptr);
        EXPECT_FALSE(goals->brief()->isOwnVisible());
        EXPECT_FALSE(m_game->m_active);
        EXPECT_EQ(1, m_screens.count("menu"));
    }

    TEST_F(LevelInterfaceTest, TheWatcherKeepsOneRecordPerControlAndForgetsControlsThatGo)
    {
        m_game.reset();
        cWindowModeWatcher watcher;
        const struct
        {
            const char* attribute;
            Bool registered;
        } rows[] = {{"", false}, {"fs_h_align='0'", false}, {"fs_h_align='-1'", false},
                    {"fs_h_align='1'", true}, {"fs_h_align='2'", true}};
        std::vector<std::unique_ptr<cPicture>> pictures;
        for (const auto& row : rows)
        {
            pictures.emplace_back(new cPicture(nullptr));
            watcher.loadXML(pictures.back().get(), element(std::string("<P Position='5 6' ") + row.attribute + "/>"));
            EXPECT_EQ(row.registered, watcher.controls().count(pictures.back().get()) == 1) << row.attribute;
        }
        // A second registration replaces the first: its position is the one kept.
        cPicture* twice = pictures.back().get();
        // The record takes the control's position at registration: the second element has no
        // Position, yet (40, 50) is kept and the count stays at 2.
        twice->setPosition(Vector2(40, 50));
        watcher.loadXML(twice, element("<P fs_h_align='1'/>"));
        EXPECT_EQ(2u, watcher.controls().size());
        EXPECT_EQ(Vector2(40, 50), watcher.controls().at(twice)->m_pos);
        EXPECT_EQ(1, watcher.controls().at(twice)->m_align);

        // A control deleted without clear takes its record with it.
        pictures.back().reset();
        EXPECT_EQ(1u, watcher.controls().size());
        watcher.updateControls();

        // A discarded control that is not yet freed is not moved.
        cPicture* discarded = pictures[3].release();
        discarded->setPosition(Vector2(70, 80));
        cScavenger::discard(discarded);
        watcher.updateControls();
        EXPECT_EQ(Vector2(70, 80), discarded->getPosition());
        cScavenger::freeAll();
        EXPECT_TRUE(watcher.controls().empty());

        // A watched back registers every child of its back that asks for it.
        cWatcherBack back(nullptr);
        // Of the four children made, A and T carry fs_h_align, so two records appear.
        back.loadXML(element(R"(<Back><Background><A fs_h_align="1"/><B/></Background>
            <BackText><T fs_h_align="2"/></BackText><BackMultitext><M/></BackMultitext></Back>)"));
        EXPECT_EQ(4u, back.getMade().size());
        EXPECT_EQ(2u, watcher.controls().size());

        pictures.emplace_back(new cPicture(nullptr));
        watcher.loadXML(pictures.back().get(), element("<P fs_h_align='2'/>"));
        // clear drops every record while the picture itself lives on.
        watcher.clear();
        EXPECT_TRUE(watcher.controls().empty());
    }

    TEST_F(LevelInterfaceTest, ThePriceListKeepsItsKeysAndAHiddenPrototypeAndFadesItsChildren)
    {
        m_game.reset();
        cPriceList defaults(nullptr);
        // An empty element gives the defaults: compact, no display flags, a hidden item prototype
        // at the origin, and the disable colour below.
        defaults.loadXML(element("<InRes/>"));
        EXPECT_TRUE(defaults.m_compact);
        EXPECT_FALSE(defaults.m_show_with_criteria || defaults.m_show_if_zero || defaults.m_show_with_x ||
                     defaults.m_show_with_plus || defaults.m_show_only_icons);
        EXPECT_FALSE(defaults.itemProto()->isOwnVisible());
        EXPECT_EQ(Vector2::ZERO, defaults.protoPos());
        EXPECT_EQ(Color(1.0f, 0x60 / 255.0f, 0x60 / 255.0f, 1.0f), defaults.m_disable_color);

        cPriceList list(nullptr);
        // The item prototype is hidden even though its element says Visible true, and its Position
        // is kept as protoPos. EnableTextColor is read as hex RGB, so 00FF00 gives pure green.
        list.loadXML(element(R"(<OutRes Compact="false" ShowWithPlus="true" EnableTextColor="00FF00"
            linear_offset="30 0" compact_offset="0 12"><ItemProto Visible="true" Position="4 5"/></OutRes>)"));
        EXPECT_FALSE(list.m_compact);
        EXPECT_TRUE(list.m_show_with_plus);
        EXPECT_EQ(Color(0, 1, 0, 1), list.m_enable_color);
        EXPECT_EQ(Vector2(30, 0), list.m_linear_offset);
        EXPECT_EQ(Vector2(0, 12), list.m_compact_offset);
        EXPECT_FALSE(list.itemProto()->isOwnVisible());
        EXPECT_EQ(Vector2(4, 5), list.protoPos());
        // setAlpha reaches the children, the prototype among them.
        list.setAlpha(0.25f);
        EXPECT_FLOAT_EQ(0.25f, list.itemProto()->getAlpha());
    }

    TEST_F(LevelInterfaceTest, TheMessageBoxRunsItsCallbackOnceAndGoesOnceForOkPressedTwiceInAFrame)
    {
        m_game.reset();
        // The garbage is emptied first, so the count below sees only the box.
        cScavenger::freeAll();
        writeGameFile("UI/SystemMessage.xml", R"(<SystemMessage><Msg String="No window here" Localized="false"/>
            <OkButton Visible="true" Enable="false"/></SystemMessage>)");
        // These are static so the captureless callback can record into them; calls is reset at the
        // start because statics outlive a single test.
        static Int calls = 0;
        static cView* given = nullptr;
        calls = 0;
        cView below(nullptr);
        cSystemMessage* box = new cSystemMessage();
        EXPECT_EQ(UTFString("No window here"), box->message()->getText());
        // The Ok button comes up enabled even though the layout has Enable false.
        EXPECT_TRUE(box->okButton()->isOwnEnabled());
        box->m_on_finish = [](cView* view) {
            ++calls;
            given = view;
        };
        box->m_finish_view = &below;
        box->show();
        box->enable();
        // Two presses come before any frame: the callback runs once with m_finish_view, and the
        // box goes into the garbage once.
        cSystemMessage::onOkButton(box->okButton());
        cSystemMessage::onOkButton(box->okButton());
        EXPECT_EQ(1, calls);
        EXPECT_EQ(&below, given);
        EXPECT_TRUE(cScavenger::isInGarbage(box));
        EXPECT_EQ(1u, cScavenger::getGarbageCount());
        cScavenger::freeAll();

        // Without a callback Ok only removes the box.
        cSystemMessage* bare = new cSystemMessage();
        // Ok with no callback set only puts the box in the garbage, so calls stays at 1.
        cSystemMessage::onOkButton(bare->okButton());
        EXPECT_TRUE(cScavenger::isInGarbage(bare));
        cScavenger::freeAll();
        EXPECT_EQ(1, calls);
    }

    TEST_F(LevelInterfaceTest, AMissingOrBrokenLayoutIsLoggedByNameAndTheDefaultsStay)
    {
        m_game.reset();
        // With no layout file, the name is logged and the message stays empty.
        std::unique_ptr<cSystemMessage> missing(new cSystemMessage());
        EXPECT_EQ(1u, linesWith("\"UI/SystemMessage.xml\": the layout file is missing").size());
        EXPECT_TRUE(missing->message()->getText().empty());
        // A file cut off mid-element does not parse; that is logged and the defaults stay.
        writeGameFile("UI/SystemMessage.xml", "<SystemMessage><Msg String='cut off'");
        std::unique_ptr<cSystemMessage> broken(new cSystemMessage());
        EXPECT_FALSE(linesWith("\"UI/SystemMessage.xml\": the layout file does not parse").empty());
        EXPECT_TRUE(broken->message()->getText().empty());
    }
}
