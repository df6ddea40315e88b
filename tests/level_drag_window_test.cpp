// A building dragged onto the plots in the running engine's window, the mouse coming in through the
// engine's own input: the plots under the pointer show where it fits, a left release builds it, and
// the window shows the new building on its plots and the other plots back to normal.
#include "LevelWindowFixture.h"
#include "GameConstants.h"
#include "Units/Unit.h"
#include "vrxInputManager.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace vrx
{
    namespace
    {
        const char* kConfig = R"(<GameConfig max_money_value="100000" max_workers_value="100">
            <UI UsePyro="false" start_smoke_time_k="0.5" units_drag_offset="0 0"/></GameConfig>)";

        const char* kTypes = R"(<Units><U Name="Money"/><U Name="Men"/>
            <U Name="LotCell" Category="cell" Size="1 1"/>
            <U Name="Villa" Category="house" Size="2 2"><Upgrades><L UpgradeTime="10">
                <ResUp><R Name="Money" Count="100"/></ResUp></L></Upgrades></U></Units>)";

        // Cells 40 px apart from (100, 100).
        const char* kGame = R"(<Game field_offset="100 100" cell_offset_right="40 0" cell_offset_down="0 40"
            normal_drag_color="1 1 1 1" forbid_drag_color="1 1 1 1" drag_unit_alpha="1" drag_unit_deep="30"
            cells_deep="5"/>)";

        // A plot: red at rest, white while free during a drag, blue inside a footprint that fits.
        const char* kPlotLook = R"(<Look><UpStatesMatrix><A idle="Idle" enemy="Free" player="Fit" damaged="Idle"/>
            </UpStatesMatrix><ViewStates>
                <S Name="Idle" Picture="UI/Test/red.png" Size="30 30"/>
                <S Name="Free" Picture="UI/Test/white.png" Size="30 30"/>
                <S Name="Fit" Picture="UI/Test/blue.png" Size="30 30"/>
            </ViewStates></Look>)";

        // The building: a white square of 20 px at its point, carried or being built.
        const char* kVillaLook = R"(<Look><UpStatesMatrix><A idle="Idle" build="Idle"/></UpStatesMatrix><ViewStates>
                <S Name="Idle" Picture="UI/Test/white.png" Size="20 20"/></ViewStates></Look>)";

        const Ogre::ColourValue kBlack(0, 0, 0), kWhite(1, 1, 1), kRed(1, 0, 0), kBlue(0, 0, 1);

        class LevelDragWindowTest : public test::LevelWindowFixture
        {
        protected:
            void SetUp() override
            {
                startLevel({{"Game.xml", kGame}, {"Units/LotCell.xml", kPlotLook}, {"Units/Villa.xml", kVillaLook}},
                           kConfig, kTypes);
                std::ostringstream cells;
                cells << "<Level><Cells>";
                for (int x = 0; x < 8; ++x)
                    for (int y = 0; y < 8; ++y)
                        cells << "<Cell Type='LotCell' Pos='" << x << " " << y << "'/>";
                cells << "</Cells></Level>";
                m_game->loadStaticMap(element(cells.str()));
                m_game->m_resources.addItem(RESOURCE_MONEY, 1000);
                // A goal not yet reached keeps the level in play.
                m_game->m_goals.m_goals.push_back(sGoal());
                m_game->m_goals.m_goals.back().m_number = 1000000;
                m_game->m_game_state = READY;
                m_game->show();
                m_game->enable();
                m_game->setPause(false);
                m_game->drawGraph("LotCell");
            }

            Vector2 cell(Float x, Float y) const { return m_game->cellCenterPoint(Vector2(x, y)); }
            cInputManager& input() { return static_cast<cInputManager&>(iInputManager::getSingleton()); }
            void move(const Vector2& p)
            {
                input().mouseMoved(test::mouseAt(m_mouse, static_cast<int>(p.x), static_cast<int>(p.y)));
                ASSERT_TRUE(m_app.frames(1));
            }
            ::testing::AssertionResult shows(const Ogre::ColourValue& expected, const Vector2& at)
            {
                return test::sameColour(expected, pixel(at), 4.0f / 255.0f);
            }

            OIS::MouseState m_mouse;
        };
    }

    TEST_F(LevelDragWindowTest, ABuildingDraggedOntoFreePlotsIsBuiltThere)
    {
        EXPECT_TRUE(shows(kRed, cell(4, 4) + Vector2(10, 10)));
        move(cell(0, 0));
        m_game->startDragHouse(m_units->unitType(m_units->unitIntType("Villa")));
        for (Float step = 0; step <= 3; ++step)
            move(cell(step, step));
        ASSERT_TRUE(m_game->isDragging());
        EXPECT_EQ(Vector2(3, 3), m_game->m_drag_cell);
        // The footprint (3, 3) to (4, 4) fits; every other plot is free.
        EXPECT_TRUE(shows(kBlue, cell(4, 4) + Vector2(10, 10)));
        EXPECT_TRUE(shows(kWhite, cell(6, 6) + Vector2(10, 10)));
        EXPECT_TRUE(shows(kWhite, cell(3, 3))) << "the building is carried under the pointer";

        input().mousePressed(test::mouseAt(m_mouse, static_cast<int>(cell(3, 3).x), static_cast<int>(cell(3, 3).y)),
                             OIS::MB_Left);
        ASSERT_TRUE(m_app.frames(1));
        input().mouseReleased(test::mouseAt(m_mouse, static_cast<int>(cell(3, 3).x), static_cast<int>(cell(3, 3).y)),
                              OIS::MB_Left);
        ASSERT_TRUE(m_app.frames(1));

        EXPECT_FALSE(m_game->isDragging());
        ASSERT_EQ(1u, m_game->m_units.size());
        const cUnitPtr villa = m_game->m_units.front();
        EXPECT_TRUE(villa->isTypeOf("Villa"));
        EXPECT_EQ(US_BUILD, villa->getState());
        EXPECT_EQ(villa, m_game->getCellFromHash(Vector2(4, 4))->getHolder());
        EXPECT_EQ(PLAYING, m_game->m_game_state);
        EXPECT_EQ(900, m_game->getScore());
        // On screen: the building on its point, its plots gone, the others back at rest.
        EXPECT_TRUE(shows(kWhite, cell(3, 3)));
        EXPECT_TRUE(shows(kBlack, cell(4, 4) + Vector2(10, 10)));
        EXPECT_TRUE(shows(kRed, cell(6, 6) + Vector2(10, 10)));
    }
}
