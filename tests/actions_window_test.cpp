// The work on units as the running engine draws it, on solid-colour test pictures over the black
// window: a repair's scaffolding stands on the border cells of the unit, ring above ring, and is
// gone when the repair is done; a unit being demolished is drawn shaken aside.
#include "LevelWindowFixture.h"
#include "Controllers/GameController.h"
#include "Controllers/RepairActionItem.h"
#include "GameConstants.h"
#include "Units/Unit.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace vrx
{
    namespace
    {
        const char* kConfig = R"(<GameConfig repair_time_factor="1" repair_mats_factor="0.1" repair_men_factor="0.1"
                destroy_time_factor="1" max_money_value="100000" max_workers_value="100">
            <UI feature_show_time="0.2" UsePyro="false" repair_tiles_time="1" repair_row_deep="0.001"
                right_side_deep="0.002" repair_tiles_offset="-20 -20" shake_amp="10" shake_freq="1"
                hide_features_time_k="0"/></GameConfig>)";

        const char* kTypes = R"(<Units><U Name="Money"/><U Name="Men"/>
            <U Name="LotCell" Category="cell" Size="1 1"/>
            <U Name="Block" Category="house" Damage="1" rows="2" Size="3 3">
                <Upgrades><L UpgradeTime="10"><ResUp><R Name="Money" Count="100"/><R Name="Men" Count="10"/></ResUp>
                </L></Upgrades></U></Units>)";

        // Cells 40 px apart; the columns' scaffolding red, the rows' blue, each tile 12 px.
        const char* kGame = R"(<Game field_offset="100 100" cell_offset_right="40 0" cell_offset_down="0 40">
            <LeftRepairTile Picture="UI/Test/red.png" Size="12 12" Deep="20" Visible="true" Enable="true"/>
            <RightRepairTile Picture="UI/Test/red.png" Size="12 12" Deep="20" Visible="true" Enable="true"/>
            <BottomRepairTile Picture="UI/Test/blue.png" Size="12 12" Deep="20" Visible="true" Enable="true"/>
            <TopRepairTile Picture="UI/Test/blue.png" Size="12 12" Deep="20" Visible="true" Enable="true"/>
        </Game>)";

        // A small white dot while idle; demolished, a white square that shakes.
        const char* kBlockLook = R"(<Look><UpStatesMatrix><A idle="Idle" damaged="Idle" destroy="Falling"/>
            </UpStatesMatrix><ViewStates>
                <S Name="Idle" Size="4 4" Enable="true"><E Picture="UI/Test/white.png" Size="6 6" Visible="true"/></S>
                <S Name="Falling" Size="4 4" Enable="true">
                    <E Picture="UI/Test/white.png" Size="20 20" Visible="true" shake="true"/></S>
            </ViewStates></Look>)";

        const Ogre::ColourValue kBlack(0, 0, 0), kWhite(1, 1, 1), kRed(1, 0, 0), kBlue(0, 0, 1);

        class ActionsWindowTest : public test::LevelWindowFixture
        {
        protected:
            void SetUp() override
            {
                startLevel({{"Game.xml", kGame}, {"Units/Block.xml", kBlockLook}}, kConfig, kTypes);
                std::ostringstream cells;
                cells << "<Level><Cells>";
                for (int x = 0; x < 8; ++x)
                    for (int y = 0; y < 8; ++y)
                        cells << "<Cell Type='LotCell' Pos='" << x << " " << y << "'/>";
                cells << "</Cells></Level>";
                m_game->loadStaticMap(element(cells.str()));
                m_game->m_resources.addItem(RESOURCE_MONEY, 10000);
                m_game->m_resources.addItem(RESOURCE_MEN, 50);
                m_game->m_game_state = PLAYING;
                // The level view holds the scaffolding.
                m_game->show();
                m_game->enable();
            }

            // A 3 × 3 block from the cell top_left, standing on its plots.
            cUnitPtr block(const Vector2& top_left)
            {
                cUnitPtr unit = m_game->buildUnit("Block", top_left, cell(top_left + Vector2(1, 1)));
                unit->setCellPos(top_left + Vector2(1, 1));
                unit->setPlayer(true);
                unit->setState(US_IDLE, true);
                return unit;
            }

            Vector2 cell(const Vector2& c) const { return m_game->cellCenterPoint(c); }

            // Frames of the engine with the level's actions updated in each.
            void run(int frames, Float dt)
            {
                for (int f = 0; f < frames; ++f)
                {
                    ASSERT_TRUE(m_app.frames(1, dt));
                    m_game->gameController().Update();
                }
            }

            ::testing::AssertionResult shows(const Ogre::ColourValue& expected, const Vector2& at)
            {
                return test::sameColour(expected, pixel(at), 4.0f / 255.0f);
            }
        };
    }

    TEST_F(ActionsWindowTest, TheScaffoldingStandsRingAboveRingOnTheBorderAndGoesWhenTheRepairIsDone)
    {
        cUnitPtr unit = block(Vector2(1, 1));
        unit->setDamaged(true);
        m_game->gameController().repairUnit(unit);
        ASSERT_EQ(1u, m_game->gameController().startedActions().size());
        // Two rings of 8 at one a frame, well within 2 s.
        run(20, 0.1f);
        const struct
        {
            const char* where;
            Vector2 at;
            Ogre::ColourValue colour;
        } rows[] = {
            {"left column, ring 0", cell(Vector2(1, 2)), kRed},
            {"left column, ring 1", cell(Vector2(1, 2)) + Vector2(0, -20), kRed},
            {"right column, ring 0", cell(Vector2(3, 2)), kRed},
            {"bottom row, ring 0", cell(Vector2(2, 3)), kBlue},
            {"bottom row, ring 1", cell(Vector2(2, 3)) + Vector2(0, -20), kBlue},
            {"top row, ring 0", cell(Vector2(2, 1)), kBlue},
            {"between the rings", cell(Vector2(1, 2)) + Vector2(0, -10), kBlack},
            {"the unit inside", cell(Vector2(2, 2)), kWhite},
            {"outside the border", cell(Vector2(5, 2)), kBlack},
        };
        for (const auto& row : rows)
            EXPECT_TRUE(shows(row.colour, row.at)) << row.where;
        run(100, 0.1f);
        EXPECT_TRUE(m_game->gameController().startedActions().empty());
        EXPECT_FALSE(unit->isDamaged());
        EXPECT_TRUE(shows(kBlack, cell(Vector2(1, 2)))) << "the scaffolding is down";
        EXPECT_TRUE(shows(kWhite, cell(Vector2(2, 2))));
    }

    TEST_F(ActionsWindowTest, AUnitBeingDemolishedIsDrawnShakenAside)
    {
        cUnitPtr unit = block(Vector2(1, 1));
        const Vector2 centre = cell(Vector2(2, 2));
        m_game->gameController().destroyUnit(unit);
        ASSERT_EQ(1u, m_game->gameController().startedActions().size());
        // Half a second in: the square wave holds the square 10 px to the right.
        run(5, 0.1f);
        EXPECT_TRUE(shows(kWhite, centre + Vector2(15, 0)));
        EXPECT_TRUE(shows(kBlack, centre + Vector2(-15, 0)));
        // Past half its period, 10 px to the left.
        run(30, 0.1f);
        EXPECT_TRUE(shows(kBlack, centre + Vector2(15, 0)));
        EXPECT_TRUE(shows(kWhite, centre + Vector2(-15, 0)));
    }
}
