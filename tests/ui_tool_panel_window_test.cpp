// The tool panel in the running engine's window with the game's own layout and pictures: the mouse,
// through the engine's input, clicks a damaged house, the selection frame and the repair button are
// drawn round it, and a click on the repair button starts the repair, takes its price and closes
// the panel. Beside it, the shipped layouts of the tool panel and the build menu load whole.
#include "LevelWindowFixture.h"
#include "GameConstants.h"
#include "UI/HousePanel.h"
#include "UI/HouseView.h"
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

#include <sstream>
#include <string>

namespace vrx
{
    namespace
    {
        const char* kConfig = R"(<GameConfig repair_time_factor="1" repair_mats_factor="0.5" repair_men_factor="0.5"
                max_money_value="100000" max_workers_value="100">
            <UI feature_show_time="0.2" UsePyro="false" repair_tiles_time="1" toolpanel_btn_deep="0.95"
                toolpanel_sel_deep="0.94" max_toolpanel_y="2000"/></GameConfig>)";

        const char* kTypes = R"(<Units><U Name="Money"/><U Name="Men"/>
            <U Name="LotCell" Category="cell" Size="1 1"/>
            <U Name="Home" Category="house" Damage="1" Size="1 1">
                <Upgrades><L UpgradeTime="10"><ResUp><R Name="Money" Count="200"/><R Name="Men" Count="4"/></ResUp>
                </L></Upgrades></U></Units>)";

        // Cells 64 px apart from (200, 200), on the lattice's axes.
        const char* kGame = R"(<Game field_offset="200 200" cell_offset_right="64 0" cell_offset_down="0 64"/>)";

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
            void SetUp() override
            {
                startLevel({{"Game.xml", kGame}, {"Units/Home.xml", kHomeLook}}, kConfig, kTypes);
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
                m_game->setPause(false);
            }

            cInputManager& input() { return static_cast<cInputManager&>(iInputManager::getSingleton()); }

            void click(const Vector2& point)
            {
                const int x = static_cast<int>(point.x), y = static_cast<int>(point.y);
                input().mouseMoved(test::mouseAt(m_mouse, x, y));
                ASSERT_TRUE(m_app.frames(1));
                input().mousePressed(test::mouseAt(m_mouse, x, y), OIS::MB_Left);
                ASSERT_TRUE(m_app.frames(1));
                input().mouseReleased(test::mouseAt(m_mouse, x, y), OIS::MB_Left);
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

            OIS::MouseState m_mouse;
        };
    }

    TEST_F(ToolPanelWindowTest, ADamagedHouseClickedShowsItsFrameAndTheRepairButtonRepairsIt)
    {
        cUnitPtr home = m_game->buildUnit("Home", Vector2(2, 2), cell(Vector2(2, 2)));
        ASSERT_TRUE(home);
        home->setCellPos(Vector2(2, 2));
        home->setPlayer(true);
        home->setState(US_IDLE, true);
        home->setDamaged(true);
        m_game->m_units.push_back(home);
        cToolPanel* panel = m_game->m_tool_panel;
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

        const Int money = m_game->getScore();
        const Int men = m_game->m_resources.getItemValue(RESOURCE_MEN);
        const Int repair_money = home->repairMoneyValue();
        const Int repair_men = home->repairMenValue();
        ASSERT_GT(repair_money, 0);
        click(repair->getPosition());
        EXPECT_FALSE(panel->isVisible()) << "the action closed the panel";
        EXPECT_EQ(1u, m_game->gameController().startedActions().size()) << "the repair runs";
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
}
