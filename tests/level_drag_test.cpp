// Building by drag and drop on the windowless level: the pointer comes in through the interface's
// input manager, the plots show free, fitting and blocked places, a fitting left release builds and
// starts the clock, an unfit one keeps the drag unless it is over the house panel, the right button
// cancels, and eco buildings preview their effect on the houses in reach.
#include "LevelFixture.h"
#include "GameConfig.h"
#include "GameConstants.h"
#include "UI/IconTextExt.h"
#include "Units/UnitType.h"
#include "Units/ViewState.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace vrx::test
{
    namespace
    {
        const char* kConfig = R"(<GameConfig eco_effect_distance="1" max_money_value="100000" max_workers_value="100"
            show_eco_param_lvl="100" show_worker_param_lvl="100" show_ppl_param_lvl="100" show_power_param_lvl="100"
            auto_rent_time="0"><UI fade_buffer_time="0.05" fade_time="0.1" fade_alpha="0.5"/>
            <EcoUpgradeK><L value="1"/></EcoUpgradeK></GameConfig>)";

        const char* kTypes = R"(<Units><U Name="Money"/><U Name="Men"/>
            <U Name="LotCell" Category="cell" Size="1 1"/>
            <U Name="Hut" Category="house" Rent="true" Size="1 1"><Upgrades><L RentValue="100" UpgradeTime="5"/></Upgrades></U>
            <U Name="Villa" Category="house" Size="2 2"><Upgrades><L UpgradeTime="5">
                <ResUp><R Name="Money" Count="100"/></ResUp></L></Upgrades></U>
            <U Name="Block" Category="house" Size="3 3"><Upgrades><L UpgradeTime="5">
                <ResUp><R Name="Money" Count="100"/></ResUp></L></Upgrades></U>
            <U Name="Park" Category="eco_unit" Size="1 1"><Upgrades><L UpgradeTime="5" EcoSideEffect="0.5">
                <ResUp><R Name="Money" Count="50"/></ResUp></L></Upgrades></U>
            <U Name="Palace" Category="house" Size="1 1"><Upgrades><L UpgradeTime="5">
                <ResUp><R Name="Money" Count="99999"/></ResUp></L></Upgrades></U>
            <U Name="Junk" Category="waste" Size="1 1"><Upgrades><L UpgradeTime="5"/></Upgrades></U>
            <U Name="Litter" Category="dynwaste" Size="1 1"><Upgrades><L/></Upgrades></U>
            <U Name="Tower" Category="house" Size="1 1" Height="2 2"><Upgrades><L UpgradeTime="5"/></Upgrades></U>
            <U Name="Pond" Category="eco_unit" Size="1 1"><Upgrades><L EcoSideEffect="0.5"/></Upgrades></U>
            </Units>)";

        // Cells 10 px apart from the window's corner: cell (x, y) holds the points 5 px around (10x, 10y).
        const char* kGame = R"(<Game cell_offset_right="10 0" cell_offset_down="0 10" normal_drag_color="0 1 0 1"
            forbid_drag_color="1 0 0 1" drag_unit_alpha="0.5" drag_unit_deep="30">
            <EcoSideEffectIcon Visible="true" Enable="true" Localized="false"/></Game>)";

        // One white square a state, for every type the drag shows.
        const char* kLook = R"(<Look><UpStatesMatrix><A idle="Idle" build="Idle"/></UpStatesMatrix><ViewStates>
            <S Name="Idle" Size="10 10"/></ViewStates></Look>)";
        // A square that the pointer finds, as a building's picture is found on a real level.
        const char* kPointedLook = R"(<Look><UpStatesMatrix><A idle="Idle"/></UpStatesMatrix><ViewStates>
            <S Name="Idle" Size="10 10"><B type="abtn" Size="10 10" Visible="true" Enable="true"/></S>
            </ViewStates></Look>)";

        // Plots (0, 0) to (9, 9); waste on (8, 8), a hut on (2, 7), another far away on (0, 0), a tower
        // two cells tall on (9, 4).
        std::string level()
        {
            std::ostringstream text;
            text << "<Level><Goals><G type='12' unit_type='Block' number='5'/></Goals><Cells>";
            for (int x = 0; x < 10; ++x)
                for (int y = 0; y < 10; ++y)
                    text << "<C Type='LotCell' Pos='" << x << " " << y << "'" << (x == 8 && y == 8 ? " Waste='true'" : "")
                         << "/>";
            text << "</Cells><Units><U Type='Junk' Id='junk' Cell='8 8'/><U Type='Hut' Id='hut' Cell='2 7' IsPlayer='true'/>"
                    "<U Type='Hut' Id='far' Cell='0 0' IsPlayer='true'/><U Type='Tower' Id='tower' Cell='9 4' IsPlayer='true'/>"
                    "</Units></Level>";
            return text.str();
        }

        // The house panel is a rectangle on screen; its openings are noted.
        struct PanelScreens : RecordingScreens
        {
            FloatRect panel{900.0f, 0.0f, 1000.0f, 100.0f};
            // The unit whose tip is up, as the tooltips keep one at a time.
            const cView* tip_of = nullptr;
            void unitHovered(cView* unit) override { tip_of = unit; }
            void unitUnhovered() override { tip_of = nullptr; }
            void openHousePanel(Bool open) override { note("house panel", open); }
            Bool isPointOnHousePanel(const Vector2& p) override
            {
                return p.x >= panel.left && p.x < panel.right && p.y >= panel.top && p.y < panel.bottom;
            }
        };

        // The plot pictures hidden, and shown, since the sets were last emptied.
        std::set<cPicture*> g_hidden_plots;
        std::set<cPicture*> g_shown_plots;
        void notePlotHidden(cPicture* picture) { g_hidden_plots.insert(picture); }
        void notePlotShown(cPicture* picture) { g_shown_plots.insert(picture); }

        class LevelDragTest : public LevelFixture
        {
        protected:
            void SetUp() override
            {
                LevelFixture::SetUp();
                for (const char* type : {"Hut", "Villa", "Block", "Park", "Palace", "Junk", "Tower", "Litter"})
                    writeGameFile(std::string("Units/") + type + ".xml", kLook);
                writeGameFile("Units/Pond.xml", kPointedLook);
                if (m_plot_look)
                    writeGameFile("Units/LotCell.xml", m_plot_look);
                loadLevel(kConfig, kTypes, level(), 7, kGame);
                m_game->setInterfaces({&m_panel, &m_panel, &m_panel, &m_panel, &m_panel, &m_panel, &m_panel});
                m_game->m_resources.addItem(RESOURCE_MONEY, 1000);
                ASSERT_TRUE(startLevel());
                ASSERT_EQ(READY, m_game->m_game_state);
                moveTo(Vector2(500, 500));
            }

            cUnitTypePtr type(const String& name) { return m_units->unitType(m_units->unitIntType(name)); }
            cUnitPtr plot(Int x, Int y) { return m_game->getCellFromHash(Vector2(x, y)); }
            Int plotState(Int x, Int y) { return plot(x, y)->getState(); }

            void moveTo(const Vector2& p)
            {
                input()->mouseMoved(mouseAt(m_mouse, static_cast<int>(p.x), static_cast<int>(p.y)));
                frame(1.0f / 60.0f);
            }
            void overCell(Int x, Int y) { moveTo(Vector2(10.0f * x + 2.0f, 10.0f * y + 2.0f)); }
            void release(OIS::MouseButtonID button)
            {
                input()->mouseReleased(mouseAt(m_mouse, m_mouse.X.abs, m_mouse.Y.abs), button);
                frame(1.0f / 60.0f);
            }
            // A pond of the player's, built and standing on the cell.
            cUnitPtr pond(Int x, Int y)
            {
                const Vector2 cell(static_cast<Float>(x), static_cast<Float>(y));
                cUnitPtr unit = m_game->buildUnit("Pond", cell, m_game->cellCenterPoint(cell));
                unit->setCellPos(cell);
                unit->setPlayer(true);
                unit->setState(US_IDLE, true);
                return unit;
            }
            Color ghostTint() { return m_game->m_drag_unit->currentState()->getColor(); }
            size_t unitsOf(const String& name)
            {
                size_t n = 0;
                for (const cUnitPtr& unit : m_game->m_units)
                    n += unit->isTypeOf(name) ? 1 : 0;
                return n;
            }

            PanelScreens m_panel;
            OIS::MouseState m_mouse;
            // The plots' look; none by default.
            const char* m_plot_look = nullptr;
        };
    }

    TEST_F(LevelDragTest, FootprintsOverFreeWasteEdgeAndBuiltPlots)
    {
        const struct
        {
            const char* type;
            Vector2 at;
            Bool fits;
            // Plots and the state each shows; every other free plot shows 7.
            std::map<std::pair<Int, Int>, Int> plots;
        } rows[] = {
            {"Villa", {5, 5}, true, {{{5, 5}, US_PLAYER}, {{6, 5}, US_PLAYER}, {{5, 6}, US_PLAYER}, {{6, 6}, US_PLAYER}}},
            {"Block",
             {5, 5},
             true,
             {{{4, 4}, US_PLAYER}, {{5, 4}, US_PLAYER}, {{6, 4}, US_PLAYER}, {{4, 5}, US_PLAYER}, {{5, 5}, US_PLAYER},
              {{6, 5}, US_PLAYER}, {{4, 6}, US_PLAYER}, {{5, 6}, US_PLAYER}, {{6, 6}, US_PLAYER}}},
            {"Villa", {7, 7}, false, {{{7, 7}, US_DAMAGED}, {{8, 7}, US_DAMAGED}, {{7, 8}, US_DAMAGED}, {{8, 8}, US_DAMAGED}}},
            {"Villa", {9, 9}, false, {{{9, 9}, US_DAMAGED}, {{8, 8}, US_DAMAGED}}},
            {"Block",
             {2, 8},
             false,
             {{{1, 7}, US_DAMAGED}, {{1, 8}, US_DAMAGED}, {{1, 9}, US_DAMAGED}, {{2, 7}, US_HIDDEN}, {{2, 8}, US_DAMAGED},
              {{2, 9}, US_DAMAGED}, {{3, 7}, US_DAMAGED}, {{3, 8}, US_DAMAGED}, {{3, 9}, US_DAMAGED}}},
            {"Park", {0, 0}, false, {{{0, 0}, US_HIDDEN}}},
        };
        for (const auto& row : rows)
        {
            SCOPED_TRACE(std::string(row.type) + " at " + cellText(row.at));
            m_game->startDragHouse(type(row.type));
            EXPECT_EQ(US_ENEMY, plotState(5, 5)) << "a drag marks every free plot";
            EXPECT_EQ(US_IDLE, plotState(8, 8)) << "waste plots change at the first update";
            overCell(static_cast<Int>(row.at.x), static_cast<Int>(row.at.y));
            EXPECT_EQ(row.fits, m_game->canBuildUnitHere(row.at, type(row.type)));
            for (Int x = 0; x < 10; ++x)
                for (Int y = 0; y < 10; ++y)
                {
                    auto listed = row.plots.find({x, y});
                    const Int expected = listed != row.plots.end() ? listed->second
                                         : plot(x, y)->getHolder()  ? plotState(x, y)
                                                                    : US_ENEMY;
                    EXPECT_EQ(expected, plotState(x, y)) << cellText(Vector2(x, y));
                }
            EXPECT_EQ(row.fits ? Color(0, 1, 0, 0.5f) : Color(1, 0, 0, 0.5f), ghostTint()) << "tinted, at the drag alpha";
            release(OIS::MB_Right);
            EXPECT_FALSE(m_game->isDragging());
            EXPECT_EQ(US_IDLE, plotState(5, 5));
            EXPECT_EQ(US_IDLE, plotState(8, 8));
            EXPECT_EQ(US_HIDDEN, plotState(2, 7));
        }
        EXPECT_EQ(4u, m_game->m_units.size()) << "a cancel builds nothing";
        EXPECT_EQ(READY, m_game->m_game_state);
    }

    TEST_F(LevelDragTest, AFittingDropBuildsAndStartsTheClock)
    {
        m_game->startDragHouse(type("Block"));
        EXPECT_NE(nullptr, m_game->m_drag_unit->currentState());
        overCell(5, 5);
        // Within one cell the plots are left alone; a finished action redraws them.
        plot(9, 0)->setState(US_HIDDEN, true);
        moveTo(Vector2(48, 53));
        EXPECT_EQ(US_HIDDEN, plotState(9, 0));
        m_game->onActionFinished();
        EXPECT_EQ(US_ENEMY, plotState(9, 0));
        m_panel.calls.clear();
        release(OIS::MB_Left);

        EXPECT_FALSE(m_game->isDragging());
        EXPECT_EQ(nullptr, m_game->m_drag_unit);
        EXPECT_FALSE(input()->isMouseReleaseBound(m_game.get(), &cGame::unclick_s));
        ASSERT_EQ(1u, unitsOf("Block"));
        const cUnitPtr block = m_game->m_units.back();
        EXPECT_EQ(Vector2(5, 5), block->getCellPos());
        EXPECT_EQ(US_BUILD, block->getState());
        for (Int x = 4; x <= 6; ++x)
            for (Int y = 4; y <= 6; ++y)
            {
                EXPECT_EQ(block, plot(x, y)->getHolder());
                EXPECT_EQ(US_HIDDEN, plotState(x, y));
            }
        EXPECT_EQ(US_IDLE, plotState(3, 3));
        EXPECT_EQ(900, m_game->getScore());
        EXPECT_EQ(PLAYING, m_game->m_game_state) << "the first build starts the clock";
        EXPECT_EQ(1, m_panel.count("house panel 1"));
        runFrames(60);
        EXPECT_GT(m_game->m_level_time, 0.9f);
    }

    TEST_F(LevelDragTest, TheGhostIsDrawnAboveThePointerByTheDragOffsetAndLandsOnTheCellItCovers)
    {
        // The shipped offset: twenty pixels, two cells, up.
        cGameConfig::getSingleton().m_units_drag_offset = Vector2(0, -20);
        m_game->startDragHouse(type("Hut"));
        EXPECT_EQ(Vector2(0, -20), m_game->m_drag_unit->getOffset());
        overCell(5, 3);
        release(OIS::MB_Left);
        ASSERT_EQ(3u, unitsOf("Hut"));
        EXPECT_EQ(Vector2(5, 5), m_game->m_units.back()->getCellPos());
    }

    TEST_F(LevelDragTest, AnUnfitDropKeepsTheDragExceptOverTheHousePanel)
    {
        m_game->startDragHouse(type("Villa"));
        overCell(7, 7);
        release(OIS::MB_Left);
        EXPECT_TRUE(m_game->isDragging()) << "a drop on waste keeps the building in hand";
        EXPECT_EQ(US_DAMAGED, plotState(7, 7));

        // Paused, the drop handler is away; back in play it returns.
        m_game->setPause(true);
        EXPECT_FALSE(input()->isMouseReleaseBound(m_game.get(), &cGame::unclick_s));
        m_game->setPause(false);
        EXPECT_TRUE(input()->isMouseReleaseBound(m_game.get(), &cGame::unclick_s));

        moveTo(Vector2(950, 50));
        release(OIS::MB_Left);
        EXPECT_FALSE(m_game->isDragging());
        EXPECT_EQ(0u, unitsOf("Villa"));
        EXPECT_EQ(1000, m_game->getScore());
    }

    TEST_F(LevelDragTest, ADropTheStockCannotPayBuildsNothing)
    {
        m_game->startDragHouse(type("Palace"));
        overCell(5, 5);
        release(OIS::MB_Left);
        EXPECT_FALSE(m_game->isDragging());
        EXPECT_EQ(0u, unitsOf("Palace"));
        EXPECT_EQ(US_IDLE, plotState(5, 5));
        EXPECT_EQ(1000, m_game->getScore());
    }

    TEST_F(LevelDragTest, AnEcoBuildingPreviewsItsEffectOnHousesInReach)
    {
        const cUnitPtr near = unit("hut");
        const cUnitPtr far = unit("far");
        m_game->startDragHouse(type("Park"));
        overCell(3, 8);
        EXPECT_NE(nullptr, near->ecoRentText()) << "the hut's footprint touches the reach";
        EXPECT_EQ(nullptr, far->ecoRentText());
        overCell(6, 3);
        EXPECT_EQ(nullptr, near->ecoRentText()) << "out of reach, the text goes";
        overCell(2, 6);
        EXPECT_NE(nullptr, near->ecoRentText());
        release(OIS::MB_Right);
        EXPECT_EQ(nullptr, near->ecoRentText()) << "the end of a drag hides every preview";
    }

    TEST_F(LevelDragTest, AllGoalsDoneCancelsADrag)
    {
        m_game->runLevel();
        m_game->startDragHouse(type("Villa"));
        overCell(5, 5);
        // A level with nothing left to do is won.
        m_game->m_goals.m_goals.clear();
        frame(1.0f / 60.0f);
        EXPECT_FALSE(m_game->isDragging());
        EXPECT_EQ(0u, unitsOf("Villa"));
    }

    TEST_F(LevelDragTest, BuildingsThatCouldHideTheGhostFade)
    {
        const cUnitPtr tower = unit("tower");
        auto alpha = [&] { return tower->currentState()->getAlpha(); };
        m_game->startDragHouse(type("Villa"));
        // Ghost (7, 3) to (8, 4): the tower stands right of it, within its height.
        overCell(7, 3);
        runFrames(10);
        EXPECT_FLOAT_EQ(0.5f, alpha());
        EXPECT_EQ(1u, m_game->m_faded_units.size());
        // Ghost (2, 2) to (3, 3): too far for the tower to hide it.
        overCell(2, 2);
        EXPECT_FLOAT_EQ(1.0f, alpha());
        EXPECT_TRUE(m_game->m_faded_units.empty());
        overCell(7, 3);
        runFrames(10);
        release(OIS::MB_Right);
        EXPECT_FLOAT_EQ(1.0f, alpha()) << "the end of a drag brings every unit back";
    }

    // A finished action looks again at what the pointer is on: the unit under it keeps what its
    // hovering shows (here a pond's effect on the hut beside it), and a unit away from the pointer
    // that was never hovered takes nothing back, though its own reach covers the same hut.
    TEST_F(LevelDragTest, AFinishedActionLeavesWhatTheHoveredUnitShows)
    {
        const cUnitPtr hovered = pond(3, 7);
        const cUnitPtr other = pond(1, 7);
        const cUnitPtr hut = unit("hut");
        overCell(3, 7);
        hovered->hovered();
        ASSERT_TRUE(hut->ecoRentText());
        for (int i = 0; i < 2; ++i)
        {
            m_game->onActionFinished();
            EXPECT_TRUE(hut->ecoRentText()) << i;
            EXPECT_TRUE(hovered->getHoveredFlag());
            EXPECT_FALSE(other->getHoveredFlag());
        }
        // Once the pointer has left, the next finish takes it back.
        overCell(5, 2);
        m_game->onActionFinished();
        EXPECT_FALSE(hovered->getHoveredFlag());
        EXPECT_EQ(nullptr, hut->ecoRentText());
    }

    // A unit hovered before the pointer moved on without its leaving being heard (as while a drag
    // shuts hovering) is taken back by the next finish before the unit now under the pointer is
    // hovered, whatever their order in the level: the pointed unit keeps its tip and its effect on
    // the hut both ponds reach.
    TEST_F(LevelDragTest, AFinishedActionHoversThePointedUnitAfterTakingBackOneHoveredBefore)
    {
        const cUnitPtr pointed = pond(3, 7);
        const cUnitPtr before = pond(1, 7);
        const cUnitPtr hut = unit("hut");
        overCell(1, 7);
        before->hovered();
        ASSERT_EQ(before.get(), m_panel.tip_of);
        overCell(3, 7);
        m_game->onActionFinished();
        EXPECT_FALSE(before->getHoveredFlag());
        EXPECT_TRUE(pointed->getHoveredFlag());
        EXPECT_EQ(pointed.get(), m_panel.tip_of) << "the pointed pond's tip";
        EXPECT_TRUE(hut->ecoRentText()) << "the pointed pond's effect on the hut";
    }

    // A finished build or demolition redraws the plots: a plot whose look does not change is neither
    // hidden nor shown again on the way, so that a busy level does not walk every plot it has; one
    // newly built on is hidden, one freed shows its idle picture again.
    namespace
    {
        // Plots with a picture of their own in every state they take, so that hiding one shows.
        class LevelDragPlotsTest : public LevelDragTest
        {
        protected:
            LevelDragPlotsTest()
            {
                m_plot_look = R"(<Look><UpStatesMatrix><A idle="Plot" player="Plot" enemy="Plot" damaged="Plot"/>
                    </UpStatesMatrix><ViewStates><S Name="Plot" Size="10 10"/></ViewStates></Look>)";
            }
        };
    }

    TEST_F(LevelDragPlotsTest, ARedrawHidesOnlyThePlotsNewlyBuiltOnAndShowsOnlyThoseFreed)
    {
        Int pictures = 0;
        for (const cUnitPtr& cell : m_game->m_cells)
            if (cViewState* picture = cell->currentState())
            {
                picture->onHid = &notePlotHidden;
                picture->onShowed = &notePlotShown;
                ++pictures;
            }
        ASSERT_GE(pictures, 90) << "every free plot has its picture";
        cUnitPtr far = m_game->getUnitById("far");
        ASSERT_TRUE(far);
        const struct
        {
            const char* name;
            std::function<void()> change;
            std::vector<std::pair<Int, Int>> hidden;
            // The only plots whose pictures may be shown again.
            std::vector<std::pair<Int, Int>> shown;
        } steps[] = {
            {"nothing changed", [] {}, {}, {}},
            {"a plot freed", [&] { far->removeInsideUnit(plot(0, 0)); }, {}, {{0, 0}}},
            {"a plot built on", [&] { plot(5, 5)->youAreAddedInside(far); }, {{5, 5}}, {}},
            // Waste dropped during play leaves its plot free, as the level's own waste does.
            {"waste dropped on a plot",
             [&] { ASSERT_TRUE(m_game->buildUnit("Litter", Vector2(4, 2), m_game->cellCenterPoint(Vector2(4, 2)))); },
             {},
             {}},
        };
        for (const auto& step : steps)
        {
            SCOPED_TRACE(step.name);
            step.change();
            std::set<cPicture*> expected_hidden, may_show;
            for (const auto& cell : step.hidden)
                expected_hidden.insert(plot(cell.first, cell.second)->currentState());
            g_hidden_plots.clear();
            g_shown_plots.clear();
            m_game->drawGraph("LotCell");
            for (const auto& cell : step.shown)
                may_show.insert(plot(cell.first, cell.second)->currentState());
            EXPECT_EQ(expected_hidden, g_hidden_plots);
            for (cPicture* shown : g_shown_plots)
                EXPECT_EQ(1u, may_show.count(shown)) << "a plot that showed its picture already was shown again";
            for (Int x = 0; x < 10; ++x)
                for (Int y = 0; y < 10; ++y)
                {
                    const Bool under_waste = (x == 8 && y == 8) || (x == 4 && y == 2);
                    const Bool built = static_cast<bool>(plot(x, y)->getHolder()) && !under_waste;
                    EXPECT_EQ(built ? US_HIDDEN : US_IDLE, plotState(x, y)) << cellText(Vector2(x, y));
                    EXPECT_EQ(!built, plot(x, y)->isOwnVisible()) << cellText(Vector2(x, y));
                }
        }
        EXPECT_EQ(US_IDLE, plotState(0, 0));
    }
}
