// The tutorial's tips that the level's panels ask for, on the windowless level harness with the
// level's own interface (build menu, figures, tool panel) and the real tutorial: where each tip
// points, whether it holds the level, which clicks it leaves, and what ends it.
#include "LevelFixture.h"
#include "TipRequests.h"
#include "TutorialFiles.h"
#include "TutorialLevelFixture.h"
#include "UI/HousePanel.h"
#include "UI/HouseView.h"
#include "UI/IconTextExt.h"
#include "UI/LevelUI.h"
#include "UI/ParamPanel.h"
#include "UI/ToolPanel.h"
#include "UI/UIButton.h"
#include "Units/UnitType.h"
#include "Units/UnitView.h"
#include "Units/ViewState.h"
#include "vrxXmlManager.h"

#include <gtest/gtest.h>

#include <OIS/OISMouse.h>

#include <cstdio>
#include <list>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vrx::test
{
    namespace
    {
        // Builders come 5 for 100; every figure from level 1 on, builders from level 2.
        const char* kConfig = R"(<GameConfig critical_eco_value="0" max_param_value="300" max_workers_value="100"
            max_money_value="100000" show_eco_param_lvl="1" show_worker_param_lvl="2" show_ppl_param_lvl="3"
            show_power_param_lvl="4" auto_rent_time="0" max_unit_size="4" houses_rent_kk="1" sell_price_k="0.5"
            buy_price_k="1" repair_mats_factor="0.5" repair_men_factor="1" destroy_men_factor="1" discount_k="0.5">
            <EcoUpgradeK><L value="1"/><L value="1"/></EcoUpgradeK><BuyMenTable><Men amount="5" price="100"/></BuyMenTable>
            <UI toolpanel_btn_deep="0.5" toolpanel_sel_deep="0.25" max_toolpanel_y="100000"/></GameConfig>)";

        // The four tabs' buildings, open from level 1, and a house that trades, repairs and takes
        // features for the tool panel.
        const char* kTypes = R"(<Units><U Name="Money"/><U Name="Men"/><U Name="LotCell" Category="cell" Size="1 1"/>
            <U Name="SmallHouse" Category="house" Size="1 1"><Upgrades><L><Plan Level="1"/>
                <ResUp><Res Name="Money" Count="10"/></ResUp></L></Upgrades></U>
            <U Name="Cottage" Category="house" Size="1 1"><Upgrades><L><Plan Level="1"/>
                <ResUp><Res Name="Money" Count="10"/></ResUp></L></Upgrades></U>
            <U Name="Shop" Category="commercial" Size="1 1"><Upgrades><L><Plan Level="1"/>
                <ResUp><Res Name="Money" Count="10"/></ResUp></L></Upgrades></U>
            <U Name="Garden" Category="eco_unit" Size="1 1"><Upgrades><L><Plan Level="1"/>
                <ResUp><Res Name="Money" Count="10"/></ResUp></L></Upgrades></U>
            <U Name="WindGenerator2x2" Category="industrial" Size="1 1"><Upgrades><L><Plan Level="1"/>
                <ResUp><Res Name="Money" Count="10"/></ResUp></L></Upgrades></U>
            <U Name="Tower" Category="house" Size="1 1"><Upgrades><L><Plan Level="9"/>
                <ResUp><Res Name="Money" Count="10"/></ResUp></L></Upgrades></U>
            <U Name="Shed" Category="house" Size="1 1"><Upgrades><L><ResUp><Res Name="Money" Count="100"/>
                <Res Name="Men" Count="4"/></ResUp></L></Upgrades></U>
            <U Name="Hut" Category="house" Trade="true" Power="true" Ecology="true" Size="1 1">
                <Upgrades><L UpgradeTime="4" RepairTime="4"><ResUp><Res Name="Money" Count="100"/>
                <Res Name="Men" Count="4"/></ResUp></L></Upgrades><EcoUps><F/></EcoUps><PowerUps><F/></PowerUps></U>
            </Units>)";

        std::string level(const std::string& units = "")
        {
            return R"(<Level><Goals><G type="0" number="1000000"/></Goals><InitialResources>
                <Item Name="Money" Count="5000"/><Item Name="Men" Count="50"/></InitialResources><Cells>
                <C Type="LotCell" Pos="0 0"/><C Type="LotCell" Pos="1 0"/><C Type="LotCell" Pos="2 0"/>
                <C Type="LotCell" Pos="3 0"/></Cells><Units>)" +
                   units + "</Units></Level>";
        }

        // The interface: the menu button top right, the figures and the builders sliding in over a
        // tenth of a second. Cells 40 px apart from (300, 300).
        const char* kGame = R"(<Game field_offset='300 300' cell_offset_right='40 0' cell_offset_down='0 40'>
            <MenuButton Visible="true" Enable="true" Size="40 40" Position="1000 20"/>
            <LevelUI Visible="false" Enable="true">
                <FlashEffectProto Size="0 0" flash_period="0.2" cycles="2"/>
                <ParamsPanel Visible="false" Enable="true" Position="10 0" pos0="270 5" pos1="330 0" pos2="350 0"
                             pos3="370 0" pos4="160 0" move_time="0.1">
                    <ParamPanel Visible="true" Enable="true" Position="-300 30"/>
                    <EcoText Visible="true" Enable="true" Position="-380 30"/>
                    <PplText Visible="true" Enable="true" Position="-290 30"/>
                    <PowerText Visible="true" Enable="true" Position="-200 30"/>
                    <MenPanel Visible="true" Enable="true" Position="-200 30"/>
                    <MenText Visible="true" Enable="true" Position="-240 30"/>
                    <MenBtn Visible="true" Enable="true" Size="30 30" Position="-150 30"/>
                </ParamsPanel>
            </LevelUI></Game>)";

        // Four tabs: houses (small house, cottage), shops, nature (garden), industry (wind).
        const char* kHousePanel =
            "<HousePanel Enable='true' Visible='true' Position='0 0' first_plan_pos='100 700' next_plan_offset='50 0'"
            " tabs_move_time='0.1' bottom_pic_offset='20' move_up_time='0.1' move_up_time_delta='0.05'>"
            "<MainBtn Enable='true' Visible='true' Size='40 40' Position='20 700'/><BottomPic Size='10 10' Position='20 740'/>"
            "<CategoryBtns><T Enable='true' Size='30 20' Position='80 650'/><T Enable='true' Size='30 20' Position='120 650'/>"
            "<T Enable='true' Size='30 20' Position='160 650'/><T Enable='true' Size='30 20' Position='200 650'/></CategoryBtns>"
            "<NewCategoryIcons><B/><B/><B/><B/></NewCategoryIcons>"
            "<HouseBtnProto Enable='true' Size='40 40' FirstCellPos='0 0' NextCellPos='5 5'><Icon Size='20 20'/>"
            "<Lock Size='8 8'/><Cell Size='4 4'/><NewIcon Size='6 6'/></HouseBtnProto>"
            "<Tabs><T><H Name='SmallHouse' Icon=''/><H Name='Cottage' Icon=''/></T><T><H Name='Shop' Icon=''/></T>"
            "<T><H Name='Garden' Icon=''/></T><T><H Name='WindGenerator2x2' Icon=''/></T></Tabs></HousePanel>";

        std::string toolPanel()
        {
            std::string items;
            for (Int i = 0; i < ACTIONS_COUNT; ++i)
                items += "<B Name='action " + std::to_string(i) + "' Enable='true' Size='20 20'/>";
            return "<ToolPanel Enable='true' first_btn_pos='0 1' next_btn_offset='1 0'><Actions>" + items +
                   "</Actions></ToolPanel>";
        }

        // The units the tool panel opens on with a tip of its own: the level, the unit, whether it is
        // broken, and the tip and the action button it points at.
        struct sToolTipCase
        {
            const char* name;
            Int level;
            const char* type;
            const char* id;
            Bool damaged;
            Int tip;
            Int slot;
        };

        const sToolTipCase kToolTipCases[] = {{"destroy the old house", 3, "Shed", "OldHouseSmall_tutor", false, 12, TA_DESTROY},
                                              {"destroy the park", 23, "Shed", "Park_tutor", false, 30, TA_DESTROY},
                                              {"sell slowly", 3, "Hut", "hut", false, 13, TA_SELL_SLOW},
                                              {"eco feature", 2, "Hut", "hut", false, 10, TA_ECO_UP},
                                              {"power feature", 13, "Hut", "hut", false, 22, TA_POWER_UP},
                                              {"repair", 4, "Hut", "hut", true, 15, TA_REPAIR}};

        class TutorialPanelsTest : public TutorialLevelFixture
        {
        protected:
            // Level number on a profile that has reached it, no tip done, the level's own interface
            // and the real tutorial; the level is loaded, not started.
            void load(Int number, const std::string& tutorial = tutorialXml(), const std::string& units = "",
                      const std::string& house_panel = kHousePanel)
            {
                m_tutorial.reset();
                for (Int tip = 0; tip < TIPS_COUNT; ++tip)
                    cProfile::setIntProperty("tut_" + std::to_string(tip), 0);
                cProfile::setIntProperty("MaxLaunchedLvl", number);
                cProfile::setIntProperty("OpenedLevel", number);
                // Layouts and levels read by an earlier case stay loaded under their names.
                const String level_file = "Levels/n" + std::to_string(number) + ".xml";
                for (const String& name : {cHousePanel::LAYOUT_FILE, cToolPanel::LAYOUT_FILE, level_file})
                    if (cXmlManager::getSingleton().getResourceByName(name, "GameData"))
                        cXmlManager::getSingleton().remove(name, "GameData");
                writeGameFile(cHousePanel::LAYOUT_FILE, house_panel);
                writeGameFile(cToolPanel::LAYOUT_FILE, toolPanel());
                loadLevel(kConfig, kTypes, level(units), number, kGame);
                m_tutorial.reset(new TestTutorial(
                    [this](const std::string& name, const std::string& text) { writeGameFile(name, text); }, tutorial));
                m_game->setInterfaces({m_game->m_level_ui, &m_screens, nullptr, &m_screens, &m_screens, &m_screens,
                                       &m_screens});
            }

            cControl* pointed() { return tutorial().window()->m_pointed_control; }
            cHousePanel& houses() { return *m_game->m_level_ui->housePanel(); }
            cParamPanel& figures() { return *m_game->m_level_ui->paramsPanel(); }
            cToolPanel& tools() { return *m_game->m_tool_panel; }
            cUIButton* menu() { return m_game->m_menu_button; }
            cHouseView* house(size_t tab, size_t index = 0)
            {
                auto it = houses().tabHouses(tab).begin();
                std::advance(it, index);
                return *it;
            }

            // A left click at the view's place.
            void click(cControl* view) { clickAt(view->getPosition(), 0.02f); }

            // The action of the control a tip points at: one of the tool panel's buttons or the
            // buy button of the builders; any other control does no action of its own.
            eAsked actionPointedAt()
            {
                cControl* control = pointed();
                if (control && control == static_cast<cControl*>(figures().menBtn()))
                    return ASKED_HIRE;
                for (Int slot = 0; slot < ACTIONS_COUNT; ++slot)
                {
                    if (!control || control != static_cast<cControl*>(tools().button(slot)))
                        continue;
                    if (slot >= TA_ECO_UP && slot < TA_ECO_UP + TOOL_FEATURE_BUTTONS)
                        return ASKED_ECO_FEATURE;
                    if (slot >= TA_POWER_UP && slot < TA_POWER_UP + TOOL_FEATURE_BUTTONS)
                        return ASKED_POWER_FEATURE;
                    if (slot == TA_REPAIR)
                        return ASKED_REPAIR;
                    if (slot == TA_SELL_SLOW)
                        return ASKED_SELL;
                    if (slot == TA_DESTROY)
                        return ASKED_CLEAR;
                }
                return ASKED_POINTED;
            }

            // Every button of the level's interface but the menu button, each with its name.
            std::vector<std::pair<std::string, cView*>> buttonsButTheMenu()
            {
                std::vector<std::pair<std::string, cView*>> buttons = {{"the build menu's button", houses().mainButton()},
                                                                       {"the builders' buy button", figures().menBtn()}};
                for (size_t tab = 0; tab < houses().tabCount(); ++tab)
                {
                    buttons.push_back({"tab " + std::to_string(tab), houses().getTabBtn(tab)});
                    for (cHouseView* view : houses().tabHouses(tab))
                        buttons.push_back({"the " + view->getUnitType()->m_name + " button", view});
                }
                for (Int slot = 0; slot < ACTIONS_COUNT; ++slot)
                    buttons.push_back({"tool " + std::to_string(slot), tools().button(slot)});
                return buttons;
            }
        };
    }

    // A new player in level 1: after the goals tip the build menu's main button, then its first
    // house; only the pointed button and the menu button take clicks; the house starts the drag
    // with the build tip and its ghost on the tip's lot.
    TEST_F(TutorialPanelsTest, TheFirstLevelLeadsFromTheMainButtonToTheFirstHouseAndItsGhost)
    {
        // The order of the shipped file: each opening tip after the one before; the house tip waits.
        load(1, tutorialXml({{1, "Previous='0'"}, {2, "Previous='1'"}, {3, "Arrow='2 0' Previous='2'"}, {4, "Timer='6'"}}));
        ASSERT_TRUE(startLevel());
        frame(0.02f);
        ASSERT_EQ(0, tutorial().currentTip()) << "the goals tip comes first";
        tutorial().stopCurrentTip();

        frame(0.02f);
        ASSERT_EQ(1, tutorial().currentTip());
        EXPECT_EQ(houses().mainButton(), pointed());
        EXPECT_TRUE(isTutorAllowedView(houses().mainButton()));
        EXPECT_TRUE(isTutorAllowedView(menu()));
        EXPECT_FALSE(isTutorAllowedView(house(0)));
        EXPECT_FALSE(isTutorAllowedUnit(m_game->getCellFromHash(Vector2(0, 0))));
        click(houses().mainButton());
        EXPECT_TRUE(tutorial().isDone(1));
        EXPECT_FALSE(houses().isClosed());

        runFrames(20, 0.02f);
        ASSERT_EQ(2, tutorial().currentTip());
        EXPECT_EQ(static_cast<cControl*>(house(0)), pointed());
        click(house(0, 1));
        EXPECT_FALSE(m_game->isDragging()) << "the cottage is not the pointed button";
        EXPECT_EQ(2, tutorial().currentTip());
        click(house(0));
        EXPECT_TRUE(tutorial().isDone(2));
        ASSERT_TRUE(m_game->isDragging());
        ASSERT_EQ(3, tutorial().currentTip());
        ASSERT_TRUE(m_game->m_build_tutor_unit);
        EXPECT_EQ(m_game->cellCenterPoint(Vector2(2, 0)), m_game->m_build_tutor_unit->getPosition());
        EXPECT_TRUE(isTutorAllowedView(menu()));
        EXPECT_FALSE(isTutorAllowedView(house(0)));
        EXPECT_TRUE(isTutorAllowedUnit(m_game->m_tutor_unit));
    }

    // Once the first tips are read, a player who has only level 1 open is pointed at the first house
    // again, and the build menu opens on its first tab for it.
    TEST_F(TutorialPanelsTest, TheHouseTipOpensTheMenuOnItsFirstTab)
    {
        load(1);
        ASSERT_TRUE(startLevel());
        tutorial().cancelActiveTip();
        for (Int tip : {0, 1, 2})
            tutorial().setDone(tip);
        ASSERT_TRUE(houses().isClosed());
        frame(0.02f);
        ASSERT_EQ(4, tutorial().currentTip());
        EXPECT_FALSE(houses().isClosed());
        EXPECT_EQ(0u, houses().currentTab());
        EXPECT_EQ(static_cast<cControl*>(house(0)), pointed());
        EXPECT_TRUE(isTutorAllowedView(house(0)));
        EXPECT_FALSE(isTutorAllowedView(house(0, 1)));
    }

    // Levels 2 and 13: the opening's figure tip holds the level until its OK; then the tip at the
    // new tab, whose click points at the tab's first building, whose click starts the drag with the
    // build tip. Until the tab tip has shown, level 2 keeps the other tabs shut.
    TEST_F(TutorialPanelsTest, ANewTabIsShownByItsTipThenItsFirstBuilding)
    {
        struct
        {
            Int level;
            Int figure_tip;
            Int tab_tip;
            size_t tab;
            Int house_tip;
            Int build_tip;
            Bool tabs_shut;
        } const cases[] = {{2, 6, 7, 2, 8, 9, true}, {13, 20, 23, 3, 24, 25, false}};
        for (const auto& c : cases)
        {
            SCOPED_TRACE("level " + std::to_string(c.level));
            load(c.level);
            ASSERT_TRUE(startLevel());
            ASSERT_EQ(c.figure_tip, tutorial().currentTip());
            EXPECT_TRUE(tutorial().getPausedByTip());
            EXPECT_FALSE(m_game->m_active);
            houses().open(false);
            houses().onTab(houses().getTabBtn(1), false);
            EXPECT_EQ(c.tabs_shut ? 0u : 1u, houses().currentTab());
            houses().setCurrentTab(0);
            houses().close();

            tutorial().stopCurrentTip();
            EXPECT_TRUE(m_game->m_active) << "the level goes on after the OK";
            EXPECT_FALSE(houses().isClosed()) << "and the build menu opens";
            houses().close();
            runFrames(10, 0.02f);
            EXPECT_EQ(-1, tutorial().currentTip()) << "the tab tip waits for the menu to be open";
            houses().open(true);
            runFrames(10, 0.02f);
            ASSERT_EQ(c.tab_tip, tutorial().currentTip());
            EXPECT_EQ(static_cast<cControl*>(houses().getTabBtn(c.tab)), pointed());
            EXPECT_FALSE(isTutorAllowedView(houses().getTabBtn(1)));
            click(houses().getTabBtn(c.tab));
            EXPECT_EQ(c.tab, houses().currentTab());
            EXPECT_TRUE(tutorial().isDone(c.tab_tip));
            ASSERT_TRUE(houses().isMoving());
            EXPECT_EQ(-1, tutorial().currentTip()) << "the building's tip waits for its row to stand";
            for (Int i = 0; i < 100 && houses().isMoving(); ++i)
                frame(0.02f);
            ASSERT_FALSE(houses().isMoving());
            frame(0.02f);
            ASSERT_EQ(c.house_tip, tutorial().currentTip());
            EXPECT_EQ(static_cast<cControl*>(house(c.tab)), pointed());

            runFrames(20, 0.02f);
            click(house(c.tab));
            EXPECT_TRUE(tutorial().isDone(c.house_tip)) << "the drag ends it";
            EXPECT_EQ(c.build_tip, tutorial().currentTip());
            EXPECT_TRUE(m_game->m_build_tutor_unit);
            m_game->stopDragHouse(true);
        }
    }

    // A layout without the button a tip points at is logged once with the file and the tab, and the
    // tip is not shown: it would take every click but one that does nothing.
    TEST_F(TutorialPanelsTest, ABuildMenuWithoutTheTipsButtonSaysSoOnce)
    {
        std::string three_tabs = kHousePanel;
        const std::string fourth = "<T Enable='true' Size='30 20' Position='200 650'/>";
        three_tabs.erase(three_tabs.find(fourth), fourth.size());
        std::string locked = kHousePanel;
        const std::string first = "<T><H Name='SmallHouse' Icon=''/>";
        locked.replace(locked.find(first), first.size(), "<T><H Name='Tower' Icon=''/><H Name='SmallHouse' Icon=''/>");
        struct
        {
            Int level;
            const std::string& layout;
            const char* line;
        } const cases[] = {{13, three_tabs, "tab 4 is missing"}, {1, locked, "tab 1 has its first building still locked"}};
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.line);
            m_lines.clear();
            load(c.level, tutorialXml(), "", c.layout);
            ASSERT_TRUE(startLevel());
            // The opening tips are read.
            tutorial().stopCurrentTip();
            tutorial().setDone(0);
            tutorial().setDone(1);
            houses().open(true);
            runFrames(20, 0.02f);
            EXPECT_EQ(-1, tutorial().currentTip());
            const std::vector<std::string> lines = linesWith(c.line);
            ASSERT_EQ(1u, lines.size());
            EXPECT_NE(std::string::npos, lines.front().find(cHousePanel::LAYOUT_FILE));
        }
    }

    // Each figure a level brings in is pointed at by its tip at the opening, which holds the level
    // until its OK.
    TEST_F(TutorialPanelsTest, EachOpeningPointsAtTheFigureItBringsIn)
    {
        struct
        {
            Int level;
            Int tip;
            cIconTextExt* (cParamPanel::*figure)() const;
        } const cases[] = {{2, 6, &cParamPanel::ecoText},
                           {5, 16, &cParamPanel::menText},
                           {6, 19, &cParamPanel::pplText},
                           {13, 20, &cParamPanel::powerText}};
        for (const auto& c : cases)
        {
            SCOPED_TRACE("level " + std::to_string(c.level));
            load(c.level);
            ASSERT_TRUE(startLevel());
            ASSERT_EQ(c.tip, tutorial().currentTip());
            EXPECT_EQ(static_cast<cControl*>((figures().*c.figure)()), pointed());
            EXPECT_TRUE(tutorial().window()->m_ok_button->isOwnVisible());
            EXPECT_TRUE(tutorial().getPausedByTip());
            EXPECT_FALSE(m_game->m_active);
            tutorial().stopCurrentTip();
            EXPECT_FALSE(tutorial().getPausedByTip());
        }
    }

    // Level 5: after the builders tip, the buy button's tip; only it and the menu button take clicks,
    // and buying ends it.
    TEST_F(TutorialPanelsTest, TheBuildersTipsLeadToTheBuyButton)
    {
        load(5);
        ASSERT_TRUE(startLevel());
        ASSERT_EQ(16, tutorial().currentTip());
        tutorial().stopCurrentTip();
        frame(0.02f);
        ASSERT_EQ(17, tutorial().currentTip());
        EXPECT_EQ(static_cast<cControl*>(figures().menBtn()), pointed());
        EXPECT_FALSE(tutorial().getPausedByTip());
        EXPECT_TRUE(isTutorAllowedView(figures().menBtn()));
        EXPECT_TRUE(isTutorAllowedView(menu()));
        EXPECT_FALSE(isTutorAllowedView(figures().ecoText()));
        const Int men = m_game->m_men_count;
        click(figures().menBtn());
        EXPECT_EQ(men + 5, m_game->m_men_count);
        EXPECT_TRUE(tutorial().isDone(17));
        EXPECT_TRUE(isTutorAllowedView(figures().ecoText()));
    }

    // With no free builders a click on a building the player cannot pay for holds the level with
    // the builders tip, its arrow at the builders' figure once the level shows it.
    TEST_F(TutorialPanelsTest, TheNoBuildersTipPointsAtTheFigureWhileItIsShown)
    {
        for (const Int number : {1, 5})
        {
            SCOPED_TRACE("level " + std::to_string(number));
            load(number);
            ASSERT_TRUE(startLevel());
            tutorial().cancelActiveTip();
            m_game->m_resources.addItem("Men", 0);
            m_game->checkWorkersTutorial();
            ASSERT_EQ(TIP_NO_WORKERS, tutorial().currentTip());
            EXPECT_TRUE(tutorial().getPausedByTip());
            EXPECT_EQ(number == 5 ? static_cast<cControl*>(figures().menText()) : nullptr, pointed());
        }
    }

    // The tool panel's tips: each at its button when the panel opens on its unit in its level; the
    // panel does not close under it, only the button and the menu button take clicks, and the action
    // ends it.
    TEST_F(TutorialPanelsTest, TheToolPanelPointsAtTheActionOfItsTip)
    {
        for (const sToolTipCase& c : kToolTipCases)
        {
            SCOPED_TRACE(c.name);
            load(c.level, tutorialXml(),
                 std::string("<U Type='") + c.type + "' Id='" + c.id + "' Cell='0 0' IsPlayer='true'/>");
            ASSERT_TRUE(startLevel());
            // The opening's own tips are read.
            if (tutorial().currentTip() >= 0)
                tutorial().stopCurrentTip();
            m_game->runLevel();
            m_game->m_active = true;
            const cUnitPtr target = unit(c.id);
            ASSERT_TRUE(target);
            if (c.damaged)
            {
                target->setDamaged(true);
                EXPECT_TRUE(tools().m_tip_pending) << "level 4's opening waits for the panel";
            }
            tools().start(target.get());
            frame(0.02f);
            ASSERT_EQ(c.tip, tutorial().currentTip());
            cUIButton* action = tools().button(c.slot);
            EXPECT_EQ(static_cast<cControl*>(action), pointed());
            EXPECT_TRUE(isTutorAllowedView(action));
            EXPECT_TRUE(isTutorAllowedView(menu()));
            EXPECT_FALSE(isTutorAllowedUnit(target));
            tools().stop();
            EXPECT_TRUE(tools().isOwnVisible()) << "the panel stays under its tip";
            gameCall("a click on the tool panel's button", [action] { action->getOnClick()(action); });
            EXPECT_TRUE(tutorial().isDone(c.tip));
            EXPECT_EQ(-1, tutorial().currentTip());
            EXPECT_FALSE(tools().isOwnVisible());
            EXPECT_TRUE(isTutorAllowedUnit(target));
        }
    }

    // Level 4's repair tip points at a repair the player can start: not at an inactive button.
    TEST_F(TutorialPanelsTest, TheRepairTipWaitsForARepairButtonThatIsActive)
    {
        load(4, tutorialXml(), "<U Type='Hut' Id='hut' Cell='0 0' IsPlayer='true'/>");
        ASSERT_TRUE(startLevel());
        if (tutorial().currentTip() >= 0)
            tutorial().stopCurrentTip();
        m_game->runLevel();
        m_game->m_active = true;
        const cUnitPtr hut = unit("hut");
        ASSERT_TRUE(hut);
        hut->setDamaged(true);
        for (const char* name : {"Money", "Men"})
            m_game->m_resources.addItem(name, -m_game->m_resources.getItemValue(name));
        tools().start(hut.get());
        frame(0.02f);
        ASSERT_TRUE(tools().button(TA_REPAIR)->isOwnVisible());
        ASSERT_FALSE(tools().button(TA_REPAIR)->isActive());
        EXPECT_NE(15, tutorial().currentTip());
        EXPECT_TRUE(tools().m_tip_pending) << "the tip waits for a later opening";
    }

    // The in-level menu hides the tip; its Continue brings it back and lets the level go on, unless
    // the tip itself holds the level. A level that a tip holds has its menu button off: the menu
    // comes over it only when the level opens it itself (as on a lost focus).
    TEST_F(TutorialPanelsTest, TheMenusContinueBringsTheTipBackAndKeepsItsPause)
    {
        for (const Bool pause : {false, true})
        {
            SCOPED_TRACE(pause ? "a pausing tip" : "a tip that lets the level run");
            load(7);
            ASSERT_TRUE(startLevel());
            m_game->runLevel();
            m_game->setPause(false);
            ASSERT_TRUE(tutorial().checkAndShow(TIP_NO_WORKERS, TIP_TYPE_OK, pause, nullptr));
            click(menu());
            if (pause)
            {
                EXPECT_EQ(0, m_screens.count("menu")) << "the held level's menu button takes no click";
                cGame::onShowGameMenu_mouse(nullptr);
            }
            EXPECT_EQ(1, m_screens.count("menu"));
            EXPECT_FALSE(tutorial().isAnyTipVisible());
            EXPECT_FALSE(m_game->m_active);
            m_game->onGameMenuContinue();
            EXPECT_TRUE(tutorial().isAnyTipVisible());
            EXPECT_EQ(TIP_NO_WORKERS, tutorial().currentTip());
            EXPECT_EQ(!pause, m_game->m_active);
            m_screens.calls.clear();
        }
    }

    // Level 2 keeps its other tabs shut only while the tutorial is on: with every tip done, or
    // without the tutorial's file, every tab opens.
    TEST_F(TutorialPanelsTest, WithTheTutorialOffEveryTabOfLevelTwoOpens)
    {
        for (const Bool file_missing : {false, true})
        {
            SCOPED_TRACE(file_missing ? "no tutorial file" : "every tip done");
            load(2);
            if (file_missing)
            {
                std::remove((m_dir + "/data/Tutorial/Tutorial.xml").c_str());
                writeGameFile("Tutorial/Other.xml", "<Other/>");
                if (Ogre::ResourcePtr read = cXmlManager::getSingleton().getResourceByName("Tutorial/Tutorial.xml", "GameData"))
                    cXmlManager::getSingleton().remove(read);
            }
            else
                for (Int tip = 0; tip < TIPS_COUNT; ++tip)
                    cProfile::setIntProperty("tut_" + std::to_string(tip), 1);
            m_tutorial->rebuild();
            ASSERT_FALSE(tutorial().isTutorialOn());
            ASSERT_TRUE(startLevel());
            houses().open(false);
            for (size_t tab : {1u, 2u, 3u})
            {
                houses().onTab(houses().getTabBtn(tab), false);
                EXPECT_EQ(tab, houses().currentTab());
            }
        }
    }

    // Every tip that comes up while a building is carried, found by carrying each building of the
    // menu three times on every level (a tip may wait for a first drop, and a level's own tips may take
    // the first clicks): under it the right button,
    // through the level's own handler, leaves the building carried; the menu button takes clicks
    // and no other button and no building does; and a click on a free lot puts the building there.
    TEST_F(TutorialPanelsTest, EveryTipOnACarriedBuildingHoldsItAndLetsOnlyALotAndTheMenuThrough)
    {
        std::set<Int> drop_tips;
        for (Int number = 1; number <= 40; ++number)
        {
            SCOPED_TRACE("level " + std::to_string(number));
            load(number, tutorialXml(), "<U Type='Hut' Id='hut' Cell='3 0' IsPlayer='true'/>");
            ASSERT_TRUE(startLevel());
            ASSERT_FALSE(m_game->m_units.empty());
            for (Int round = 0; round < 3; ++round)
                for (size_t tab = 0; tab < houses().tabCount(); ++tab)
                    for (size_t index = 0; index < houses().tabHouses(tab).size(); ++index)
                    {
                        houses().open(false);
                        houses().setCurrentTab(tab);
                        runFrames(20, 0.02f);
                        while (tutorial().currentTip() >= 0)
                            tutorial().stopCurrentTip();
                        click(house(tab, index));
                        if (!m_game->isDragging())
                            continue;
                        m_game->processDragHouse(true);
                        const Int tip = tutorial().currentTip();
                        if (tip < 0)
                        {
                            m_game->stopDragHouse(true);
                            continue;
                        }
                        SCOPED_TRACE("tip " + std::to_string(tip) + " over the carried " +
                                     house(tab, index)->getUnitType()->m_name);
                        drop_tips.insert(tip);
                        const OIS::MouseEvent right(nullptr, OIS::MouseState());
                        gameCall("a right click", [&right] { cGame::s_onRightMouseClick(nullptr, right, OIS::MB_Right); });
                        ASSERT_TRUE(m_game->isDragging()) << "the right button put the building back";
                        EXPECT_TRUE(isTutorAllowedView(menu()));
                        for (const auto& button : buttonsButTheMenu())
                            EXPECT_FALSE(isTutorAllowedView(button.second)) << button.first << " takes clicks";
                        for (const cUnitPtr& building : m_game->m_units)
                            EXPECT_FALSE(isTutorAllowedUnit(building)) << "a building takes clicks: " << building->getId();
                        Int free_lot = -1;
                        for (Int x = 2; x >= 0; --x)
                            if (!m_game->getCellFromHash(Vector2(x, 0))->getHolder())
                                free_lot = x;
                        ASSERT_LE(0, free_lot) << "a free lot for the drop";
                        clickAt(m_game->cellCenterPoint(Vector2(free_lot, 0)), 0.02f);
                        EXPECT_FALSE(m_game->isDragging()) << "the lot took no click";
                        EXPECT_TRUE(m_game->getCellFromHash(Vector2(free_lot, 0))->getHolder()) << "nothing was put on the lot";
                        if (m_game->isDragging())
                            m_game->stopDragHouse(true);
                    }
        }
        EXPECT_EQ((std::set<Int>{3, 5, 9, 25}), drop_tips) << "the tips over a carried building";
    }

    // Every shipped tip whose words name an action (sell, clear, repair, hire, a feature) comes up
    // pointing at the control that does that action: seen on every level's opening and on the units
    // the tool panel opens on with a tip. "Sell it" on a tip at the clear button asks for a click its
    // lock refuses.
    TEST_F(TutorialPanelsTest, EveryTipThatNamesAnActionPointsAtTheControlThatDoesIt)
    {
        std::map<Int, eAsked> pointed_at;
        const auto readTips = [&] {
            for (Int tips = 0; tips < 8 && tutorial().currentTip() >= 0; ++tips)
            {
                pointed_at[tutorial().currentTip()] = actionPointedAt();
                tutorial().stopCurrentTip();
                frame(0.02f);
            }
        };
        for (Int number = 1; number <= 40; ++number)
        {
            load(number);
            ASSERT_TRUE(startLevel());
            frame(0.02f);
            readTips();
        }
        for (const sToolTipCase& c : kToolTipCases)
        {
            SCOPED_TRACE(c.name);
            load(c.level, tutorialXml(),
                 std::string("<U Type='") + c.type + "' Id='" + c.id + "' Cell='0 0' IsPlayer='true'/>");
            ASSERT_TRUE(startLevel());
            readTips();
            m_game->runLevel();
            m_game->m_active = true;
            const cUnitPtr target = unit(c.id);
            ASSERT_TRUE(target);
            target->setDamaged(c.damaged);
            tools().start(target.get());
            frame(0.02f);
            readTips();
        }

        const std::string file = shippedTutorialXml();
        const std::regex text("<Text>([^<]*)</Text>");
        Int tip = 0;
        Int named = 0;
        for (std::sregex_iterator it(file.begin(), file.end(), text), end; it != end; ++it, ++tip)
        {
            SCOPED_TRACE("tip " + std::to_string(tip) + ": " + (*it)[1].str());
            for (const sTipRequest& request : tipRequests((*it)[1].str()))
            {
                if (!isAction(request.asked))
                    continue;
                ++named;
                const auto seen = pointed_at.find(tip);
                ASSERT_TRUE(seen != pointed_at.end()) << "\"" << request.words << "\" names " << askedName(request.asked)
                                                      << ", and the tip never came up";
                EXPECT_EQ(askedName(request.asked), std::string(askedName(seen->second)))
                    << "\"" << request.words << "\": the tip points at another control";
            }
        }
        EXPECT_EQ(TIPS_COUNT, tip) << "the shipped tips are read";
        EXPECT_LT(0, named);
    }
}
