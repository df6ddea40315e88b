// The tool panel and the build menu in the running engine's window with the game's own layouts and
// pictures, the mouse coming in through the engine's own input. A damaged house clicked shows its
// selection frame and the repair button, drawn over the units and under the tips; a click on the
// button starts the repair, takes its price and closes the panel. While a tutorial tip holds the
// clicks to one of the panel's buttons, the level's menu button still opens the menu. From the
// build menu: the main button, a tab, a house button and a free plot build the house there, paid,
// and the menu comes back; a house let go over the menu goes back. Beside them, the shipped layouts
// load whole.
#include "LevelWindowFixture.h"
#include "Controllers/BuildActionItem.h"
#include "Controllers/RepairActionItem.h"
#include "GameConstants.h"
#include "Tips/Tip.h"
#include "Tips/TooltipManager.h"
#include "Tutorial/TutorialManager.h"
#include "UI/HousePanel.h"
#include "UI/HouseView.h"
#include "UI/LevelUI.h"
#include "UI/ToolPanel.h"
#include "UI/UIButton.h"
#include "Units/Unit.h"
#include "Units/UnitType.h"
#include "Units/ViewState.h"
#include "vrxInputManager.h"
#include "vrxProfile.h"
#include "vrxResourceManager.h"
#include "vrxXmlResource.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace vrx
{
    namespace
    {
        const char* kConfig = R"(<GameConfig repair_time_factor="1" repair_mats_factor="0.5" repair_men_factor="0.5"
                max_money_value="100000" max_workers_value="100">
            <UI feature_show_time="0.2" UsePyro="false" repair_tiles_time="1" toolpanel_btn_deep="88.5"
                toolpanel_sel_deep="0.94" max_toolpanel_y="2000"/></GameConfig>)";

        const char* kTypes = R"(<Units><U Name="Money"/><U Name="Men"/>
            <U Name="LotCell" Category="cell" Size="1 1"/>
            <U Name="Home" Category="house" Damage="1" Size="1 1">
                <Upgrades><L UpgradeTime="10"><ResUp><R Name="Money" Count="200"/><R Name="Men" Count="4"/></ResUp>
                </L></Upgrades></U></Units>)";

        // Cells 64 px apart from (200, 200), on the lattice's axes; the menu button a white square at
        // the top right.
        const char* kGame = R"(<Game field_offset="200 200" cell_offset_right="64 0" cell_offset_down="0 64">
            <MenuButton Visible="true" Enable="true" Picture="UI/Test/white.png" Size="40 40" Position="980 40"
                Deep="70"/></Game>)";

        // A white square that is all button, so that a click anywhere on it reaches the unit.
        const char* kHomeLook = R"(<Look status_offset="0 -150">
            <UpStatesMatrix><A idle="Idle" damaged="Idle" repair="Idle"/></UpStatesMatrix>
            <ViewStates>
                <S Name="Idle" Size="2 2" Enable="true">
                    <B type="abtn" Picture="UI/Test/white.png" Size="40 40" Visible="true" Enable="true"/>
                </S>
            </ViewStates></Look>)";

        const Ogre::ColourValue kGold(0xf2 / 255.0f, 0xc1 / 255.0f, 0x4e / 255.0f), kBlack(0, 0, 0);

        class ToolPanelWindowTest : public test::LevelWindowFixture
        {
        protected:
            void SetUp() override { begin(1); }

            void TearDown() override
            {
                m_game.reset();
                m_profile.reset();
                LevelWindowFixture::TearDown();
            }

            // The level of that number with the house "Home" and its look.
            void begin(Int level, const std::function<void()>& before_level = {})
            {
                play({{"Game.xml", kGame}, {"Units/Home.xml", kHomeLook}}, kConfig, kTypes, level, before_level);
            }

            // A level on 6 by 6 plots, with money and workers, running, its interface shown as the
            // level's start shows it.
            void play(const std::map<std::string, std::string>& files, const String& config, const String& types,
                      Int level, const std::function<void()>& before_level)
            {
                startLevel(files, config, types, level, before_level);
                std::ostringstream cells;
                cells << "<Level><Cells>";
                for (int x = 0; x < 6; ++x)
                    for (int y = 0; y < 6; ++y)
                        cells << "<Cell Type='LotCell' Pos='" << x << " " << y << "'/>";
                cells << "</Cells></Level>";
                m_game->loadStaticMap(element(cells.str()));
                // A goal far off keeps the level running.
                m_game->m_goals.loadXML(element("<Level><Goals><G type='0' number='1000000'/></Goals></Level>"), "test");
                m_game->m_resources.addItem(RESOURCE_MONEY, 1000);
                m_game->m_resources.addItem(RESOURCE_MEN, 20);
                m_game->m_game_state = PLAYING;
                m_game->show();
                m_game->enable();
                m_game->m_level_ui->show();
                m_game->m_menu_button->show();
                m_game->setPause(false);
            }

            // A player's house of the level at that cell.
            cUnitPtr home(const Vector2& at, Bool damaged, const String& id = "")
            {
                cUnitPtr unit = m_game->buildUnit("Home", at, cell(at));
                EXPECT_TRUE(unit);
                if (!unit)
                    return unit;
                unit->setId(id);
                unit->setCellPos(at);
                unit->setPlayer(true);
                unit->setState(US_IDLE, true);
                unit->setDamaged(damaged);
                m_game->m_units.push_back(unit);
                return unit;
            }

            cInputManager& input() { return static_cast<cInputManager&>(iInputManager::getSingleton()); }

            void move(const Vector2& point)
            {
                input().mouseMoved(test::mouseAt(m_mouse, static_cast<int>(point.x), static_cast<int>(point.y)));
                ASSERT_TRUE(m_app.frames(1));
            }

            // A press and a release at the point; then frames until done holds, when given.
            void click(const Vector2& point, const std::function<bool()>& done = {})
            {
                const int x = static_cast<int>(point.x), y = static_cast<int>(point.y);
                move(point);
                input().mousePressed(test::mouseAt(m_mouse, x, y), OIS::MB_Left);
                ASSERT_TRUE(m_app.frames(1));
                input().mouseReleased(test::mouseAt(m_mouse, x, y), OIS::MB_Left);
                if (done)
                    framesUntil(done);
                else
                    ASSERT_TRUE(m_app.frames(1));
            }

            Vector2 cell(const Vector2& c) const { return m_game->cellCenterPoint(c); }

            // Whether the colour is drawn within two pixels of a point (the picture's edges are
            // filtered).
            bool drawnNear(const Ogre::ColourValue& colour, const Vector2& at)
            {
                pixel(at);
                const Ogre::Image image = m_app.windowImage("ToolPanelWindowTest.png");
                for (int dx = -2; dx <= 2; ++dx)
                    for (int dy = -2; dy <= 2; ++dy)
                        if (test::sameColour(colour,
                                             image.getColourAt(static_cast<size_t>(at.x + dx), static_cast<size_t>(at.y + dy), 0),
                                             8.0f / 255.0f))
                            return true;
                return false;
            }

            std::unique_ptr<cProfile> m_profile;
            OIS::MouseState m_mouse;
        };

        // The menu that the level's menu button opens.
        struct RecordingMenu : iLevelMenu
        {
            void open() override { ++shown; }
            int shown = 0;
        };

        // The third level with a new player's tutorial on the shipped tips.
        class ToolPanelTipWindowTest : public ToolPanelWindowTest
        {
        protected:
            void SetUp() override
            {
                begin(3, [this] {
                    m_profile.reset(new cProfile(UTFString("Newcomer")));
                    m_tutorial.reset(new cTutorialManager());
                });
                sLevelInterfaces interfaces;
                interfaces.ui = m_game->m_level_ui;
                interfaces.menu = &m_menu;
                m_game->setInterfaces(interfaces);
            }

            void TearDown() override
            {
                // The level takes its tip down before the tutorial goes.
                m_game.reset();
                m_tutorial.reset();
                ToolPanelWindowTest::TearDown();
            }

            std::unique_ptr<cTutorialManager> m_tutorial;
            RecordingMenu m_menu;
        };

        // The build menu as the level's interface loads it, with the shipped buildings and
        // configuration, plots 64 px apart above the menu, and a player who has opened the first
        // level.
        const char* kBuildGame = R"(<Game field_offset="300 180" cell_offset_right="64 0" cell_offset_down="0 64"/>)";

        class BuildMenuWindowTest : public ToolPanelWindowTest
        {
        protected:
            void SetUp() override
            {
                play({{"Game.xml", kBuildGame}}, "", "", 1, [this] {
                    m_profile.reset(new cProfile(UTFString("Builder")));
                    cProfile::setIntProperty("MaxLaunchedLvl", 1);
                });
                m_game->m_level_ui->init();
                m_game->drawGraph("LotCell");
            }
        };
    }

    TEST_F(ToolPanelWindowTest, ADamagedHouseClickedShowsItsFrameAndTheRepairButtonRepairsIt)
    {
        // The level's tips, as its start makes them.
        m_game->m_tooltip_manager = new TooltipManager();
        cUnitPtr home = ToolPanelWindowTest::home(Vector2(2, 2), true);
        ASSERT_TRUE(home);
        cToolPanel* panel = m_game->m_tool_panel;
        EXPECT_EQ(m_game->m_level_ui, panel->getParent()) << "the panel belongs to the level's interface";
        for (Int slot = 0; slot < ACTIONS_COUNT; ++slot)
            ASSERT_TRUE(panel->button(slot)) << "the shipped layout has every action: " << slot;

        click(cell(Vector2(2, 2)));
        ASSERT_EQ(home, panel->currentUnit()) << "the click opened the panel on the house";
        cUIButton* repair = panel->button(TA_REPAIR);
        ASSERT_TRUE(repair->isVisible());
        EXPECT_TRUE(repair->isActive());
        EXPECT_FALSE(panel->button(TA_DESTROY)->isVisible()) << "level 1 demolishes nothing";

        // The small frame's corners stand at the footprint's corners, half a cell from the centre.
        const Vector2 top_left = cell(Vector2(1.5f, 1.5f));
        EXPECT_EQ(top_left, panel->frame(0, true)->getPosition());
        EXPECT_TRUE(drawnNear(kGold, top_left + Vector2(0, -6))) << "the frame's gold corner is drawn";
        EXPECT_TRUE(test::sameColour(kBlack, pixel(cell(Vector2(4.5f, 4.5f))), 4.0f / 255.0f)) << "nothing far off";
        EXPECT_FALSE(test::sameColour(kBlack, pixel(repair->getPosition()), 4.0f / 255.0f)) << "the button is drawn";

        // The button stands over the house and under the tip that its hover shows.
        EXPECT_GT(repair->getDeep(), home->getDeep());
        EXPECT_LT(repair->getDeep(), m_game->m_tooltip_manager->toolBtnTip()->getDeep());

        const Int money = m_game->getScore();
        const Int men = m_game->m_resources.getItemValue(RESOURCE_MEN);
        const Int repair_money = home->repairMoneyValue();
        const Int repair_men = home->repairMenValue();
        ASSERT_GT(repair_money, 0);
        click(repair->getPosition());
        EXPECT_FALSE(panel->isVisible()) << "the action closed the panel";
        const GameController::tActions& started = m_game->gameController().startedActions();
        ASSERT_EQ(1u, started.size());
        EXPECT_TRUE(std::dynamic_pointer_cast<RepairActionItem>(started.begin()->second)) << "the repair runs";
        EXPECT_NE(0, home->m_lock);
        EXPECT_EQ(money - repair_money, m_game->getScore());
        EXPECT_EQ(men - repair_men, m_game->m_resources.getItemValue(RESOURCE_MEN));
    }

    TEST_F(ToolPanelWindowTest, TheShippedBuildMenuListsEveryBuildingOfItsFourTabs)
    {
        cProfile profile(UTFString("Tester"));
        cProfile::setIntProperty("MaxLaunchedLvl", 1);
        m_units.reset();
        m_units.reset(new cUnitsConfig());
        XmlResourcePtr file = iResourceManager::getSingleton().getXml(cHousePanel::LAYOUT_FILE);
        cHousePanel* panel = new cHousePanel(m_game.get());
        panel->loadXML(file->getXml());
        ASSERT_EQ(4u, panel->tabCount());
        const char* first[] = {"SmallHouse", nullptr, "Garden", "WindGenerator2x2"};
        const char* category[] = {"house", "commercial", "eco_unit", "industrial"};
        for (size_t t = 0; t < 4; ++t)
        {
            ASSERT_FALSE(panel->tabHouses(t).empty()) << t;
            if (first[t])
            {
                EXPECT_EQ(first[t], panel->tabHouses(t).front()->getUnitType()->m_name) << t;
            }
            for (cHouseView* house : panel->tabHouses(t))
                EXPECT_TRUE(m_units->isCategoryOf(house->getUnitType()->m_category_id, category[t]))
                    << house->getUnitType()->m_name;
        }
        delete panel;
    }

    TEST_F(ToolPanelTipWindowTest, ATipHoldingTheClicksToAPanelButtonLeavesTheMenuButtonClickable)
    {
        cUnitPtr tutor = home(Vector2(2, 2), false, "OldHouseSmall_tutor");
        cUnitPtr other = home(Vector2(4, 2), false);
        ASSERT_TRUE(tutor && other);
        cToolPanel* panel = m_game->m_tool_panel;

        click(cell(Vector2(2, 2)));
        ASSERT_EQ(tutor, panel->currentUnit());
        cUIButton* destroy = panel->button(TA_DESTROY);
        ASSERT_TRUE(destroy->isVisible());
        ASSERT_EQ(12, m_tutorial->currentTip()) << "the demolition tip points at the destroy button";

        // The tip holds the clicks: another house opens nothing, and the panel stays on its house.
        click(cell(Vector2(4, 2)));
        EXPECT_EQ(tutor, panel->currentUnit());
        EXPECT_TRUE(isTutorAllowedView(destroy));
        EXPECT_FALSE(isTutorAllowedView(m_game->m_level_ui->rentTipBtn()));
        EXPECT_FALSE(isTutorAllowedUnit(other));

        // The menu button still opens the menu, over the paused level.
        ASSERT_TRUE(m_game->m_menu_button->isVisible());
        EXPECT_TRUE(isTutorAllowedView(m_game->m_menu_button));
        click(m_game->m_menu_button->getPosition());
        EXPECT_EQ(1, m_menu.shown);
        EXPECT_FALSE(m_game->m_active);

        // A level that goes leaves no view of its own holding the clicks of the next.
        m_game.reset();
        cView elsewhere(nullptr);
        EXPECT_TRUE(isTutorAllowedView(&elsewhere));
        EXPECT_TRUE(isTutorAllowedUnit(cUnitPtr()));
    }

    TEST_F(BuildMenuWindowTest, AHouseTakenFromTheBuildMenuIsBuiltOnAFreePlotAndPaid)
    {
        cHousePanel* houses = m_game->m_level_ui->housePanel();
        ASSERT_TRUE(houses);
        ASSERT_EQ(4u, houses->tabCount());
        ASSERT_TRUE(houses->isClosed());

        // The main button opens the menu; its tabs take clicks once out.
        click(houses->mainButton()->getPosition(), [&] { return !houses->isMoving(); });
        ASSERT_FALSE(houses->isClosed());
        click(houses->getTabBtn(2)->getPosition(), [&] { return !houses->isMoving(); });
        EXPECT_EQ(2u, houses->currentTab());
        click(houses->getTabBtn(0)->getPosition(), [&] { return !houses->isMoving(); });
        ASSERT_EQ(0u, houses->currentTab());
        cHouseView* small_house = houses->tabHouses(0).front();
        ASSERT_EQ("SmallHouse", small_house->getUnitType()->m_name);
        ASSERT_TRUE(small_house->isVisible());
        ASSERT_TRUE(small_house->isActive()) << "the stock pays for it";

        // The house button starts the drag and puts the menu away.
        click(small_house->getPosition());
        ASSERT_TRUE(m_game->isDragging());
        EXPECT_TRUE(houses->isClosed());

        const Int money = m_game->getScore();
        const Int men = m_game->m_resources.getItemValue(RESOURCE_MEN);
        for (Float step = 0; step <= 3; ++step)
            move(cell(Vector2(step, 3)));
        ASSERT_EQ(Vector2(3, 3), m_game->m_drag_cell);
        click(cell(Vector2(3, 3)));

        EXPECT_FALSE(m_game->isDragging());
        ASSERT_EQ(1u, m_game->m_units.size());
        const cUnitPtr built = m_game->m_units.front();
        EXPECT_TRUE(built->isTypeOf("SmallHouse"));
        EXPECT_EQ(built, m_game->getCellFromHash(Vector2(3, 3))->getHolder()) << "built on the plot";
        // The build runs, perhaps beside the rent of the level's houses.
        size_t builds = 0;
        for (const auto& action : m_game->gameController().startedActions())
            builds += std::dynamic_pointer_cast<BuildActionItem>(action.second) ? 1 : 0;
        EXPECT_EQ(1u, builds);
        EXPECT_EQ(money - 150, m_game->getScore());
        EXPECT_EQ(men - 4, m_game->m_resources.getItemValue(RESOURCE_MEN));
        EXPECT_FALSE(houses->isClosed()) << "the menu comes back";

        // Another house let go over the menu's main button goes back: nothing built, nothing paid.
        framesUntil([&] { return !houses->isMoving(); });
        click(small_house->getPosition());
        ASSERT_TRUE(m_game->isDragging());
        move(cell(Vector2(2, 2)));
        click(houses->mainButton()->getPosition());
        EXPECT_FALSE(m_game->isDragging());
        EXPECT_EQ(1u, m_game->m_units.size());
        EXPECT_EQ(money - 150, m_game->getScore());
        EXPECT_FALSE(houses->isClosed());
    }
}
