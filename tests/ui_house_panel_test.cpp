// The build menu on a windowless level: the buttons it builds from its layout (open, locked and new
// types, the footprint grid), affordability, the rise of a tab's buttons on the controlled clock,
// the hit test, a release on a button (and the clicks that the tutorial's build hint leaves), and the
// faults of a layout that are logged and skipped.
#include "LevelFixture.h"
#include "Tips/CascadeTip.h"
#include "Tips/ToolTip.h"
#include "Tips/TooltipManager.h"
#include "TutorialFiles.h"
#include "UI/HousePanel.h"
#include "UI/HouseView.h"
#include "UI/IconTextExt.h"
#include "Units/UnitType.h"
#include "ui/views/uiMultilineText.h"
#include "ui/views/uiPicture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vrx::test
{
    namespace
    {
        // max_unit_size 4 is the largest footprint, and the button grid is centred in it.
        const char* kConfig = R"(<GameConfig max_unit_size="4" show_eco_param_lvl="100" show_worker_param_lvl="0"
            show_ppl_param_lvl="100" show_power_param_lvl="100" auto_rent_time="0" max_money_value="100000"
            max_workers_value="1000"/>)";

        // Money and Men are the two resources. Plan levels 1, 3 and 9 of Hut, Villa and Tower give
        // the open, new and locked cases. The costs (Hut 100 money and 4 men, Villa 500, Tower 10)
        // drive the affordability cases.
        const char* kTypes = R"(<Units><U Name="Money"/><U Name="Men"/>
            <U Name="LotCell" Category="cell" Size="1 1"/>
            <U Name="Hut" Category="house" Size="1 1"><Upgrades><L><Plan Name="Hut" Level="1"/>
                <ResUp><Res Name="Money" Count="100"/><Res Name="Men" Count="4"/></ResUp></L></Upgrades></U>
            <U Name="Villa" Category="house" Size="2 2"><Upgrades><L><Plan Name="Villa" Level="3"/>
                <ResUp><Res Name="Money" Count="500"/></ResUp></L></Upgrades></U>
            <U Name="Tower" Category="house" Size="1 3"><Upgrades><L><Plan Name="Tower" Level="9"/>
                <ResUp><Res Name="Money" Count="10"/></ResUp></L></Upgrades></U>
            <U Name="Field" Category="eco_unit" Size="4 4"><Upgrades><L><Plan Name="Field" Level="3"/>
                <ResUp><Res Name="Money" Count="50"/></ResUp></L></Upgrades></U>
            <U Name="SmallHouse" Category="house" Size="1 1"><Upgrades><L><Plan Name="Small" Level="1"/>
                <ResUp><Res Name="Money" Count="10"/></ResUp></L></Upgrades></U>
            </Units>)";

        // The level holds one goal and a single LotCell at 0 0, the cell the tutorial test expects
        // not to be clickable.
        const char* kLevel = R"(<Level><Goals><G type="0" number="1000000"/></Goals>
            <Cells><C Type="LotCell" Pos="0 0"/></Cells></Level>)";

        // Two tabs: the houses (hut, villa, tower) and the nature (field).
        std::string layout(const std::string& tabs = "<Tabs><T><H Name='Hut' Icon=''/><H Name='Villa' Icon=''/>"
                                                     "<H Name='Tower' Icon=''/></T><T><H Name='Field' Icon=''/></T></Tabs>",
                           const std::string& badges = "<B Size='4 4'/><B Size='4 4' Position='10 0'/>")
        {
            // Buttons start at first_plan_pos and step by next_plan_offset, so tab buttons sit at
            // 100, 150 and 200 in x. move_up_time and move_up_time_delta time the rise. There are
            // two tab buttons, so a third tab in the layout has nothing to sit on.
            return "<HousePanel Enable='true' Visible='true' Position='0 0' first_plan_pos='100 500' next_plan_offset='50 0'"
                   " tabs_move_time='0.25' bottom_pic_offset='20' move_up_time='1' move_up_time_delta='0.5'"
                   " inactive_tab_color='0.5 0.5 0.5 1'>"
                   "<MainBtn Enable='true' Visible='true' Size='40 40' Position='20 500'/>"
                   "<BottomPic Size='10 10' Position='20 540'/>"
                   "<CategoryBtns><T Enable='true' Size='30 20' Position='80 450'/>"
                   "<T Enable='true' Size='30 20' Position='120 450'/></CategoryBtns>"
                   "<NewCategoryIcons>" + badges + "</NewCategoryIcons>"
                   "<HouseBtnProto Enable='true' Size='40 40' BadIconColor='0.5 0.5 0.5 1' FirstCellPos='0 0'"
                   " NextCellPos='5 5'><Icon Size='20 20'/><Lock Size='8 8'/><Cell Size='4 4'/>"
                   "<NewIcon Size='6 6' Position='15 -15'/><Name Visible='true' Localized='false'/>"
                   "<MenField Visible='true' Localized='false'/><MatsField Visible='true' Localized='false'/></HouseBtnProto>" +
                   tabs + "</HousePanel>";
        }

        // Every test starts with the level loaded, a stock of 1000 money and 10 men, and a panel
        // built from the default layout.
        class HousePanelTest : public LevelFixture
        {
        protected:
            void SetUp() override
            {
                LevelFixture::SetUp();
                // The highest launched level is set before the level and the panel load, so the
                // panel's open, locked and new split is made against level 3.
                cProfile::setIntProperty("MaxLaunchedLvl", 3);
                loadLevel(kConfig, kTypes, kLevel, 1);
                // This stock pays for every open type, so each open button starts active.
                stock(1000, 10);
                load(layout());
            }

            void TearDown() override
            {
                // The panel was built with m_game, so it is destroyed while the fixture's game
                // still exists.
                m_panel.reset();
                LevelFixture::TearDown();
            }

            void load(const std::string& text)
            {
                // The old panel is destroyed before the new one is built, so two panels never
                // exist at once.
                m_panel.reset();
                m_panel.reset(new cHousePanel(m_game.get()));
                m_panel->loadXML(element(text));
            }

            void stock(Int money, Int men)
            {
                cGameResources r;
                r.addItem("Money", money);
                r.addItem("Men", men);
                // The whole resource set is replaced, so each call sets both amounts rather than
                // adding to them.
                m_game->m_resources = r;
            }

            std::vector<cHouseView*> houses(size_t tab)
            {
                // The tab's list is copied into a vector so tests can index buttons by place.
                const std::list<cHouseView*>& list = m_panel->tabHouses(tab);
                return std::vector<cHouseView*>(list.begin(), list.end());
            }

            std::unique_ptr<cHousePanel> m_panel;
        };

        // The level's screens with a menu button, and the real tutorial.
        class HousePanelTutorialTest : public HousePanelTest
        {
        protected:
            // menuButton() returns the test's own view, so the tutorial has a menu button to
            // allow.
            struct ScreensWithMenu : RecordingScreens
            {
                cView* menu = nullptr;
                cView* menuButton() override { return menu; }
            };

            void SetUp() override
            {
                HousePanelTest::SetUp();
                // The tutorial's files are written through the fixture's game-file writer.
                m_tutorial.reset(new TestTutorial(
                    [this](const std::string& name, const std::string& text) { writeGameFile(name, text); }));
                m_menu_screens.menu = &m_menu;
                // The first slot gets the screens that carry the menu button. The third slot is
                // left null, and the rest record calls.
                m_game->setInterfaces({&m_menu_screens, &m_screens, nullptr, &m_screens, &m_screens, &m_screens,
                                       &m_screens});
            }

            void TearDown() override
            {
                m_tutorial.reset();
                // The tutorial's allowed views and units are emptied, so a later test starts with
                // none allowed.
                clearTutorAllowedViews();
                clearTutorAllowedUnits();
                HousePanelTest::TearDown();
            }

            std::unique_ptr<TestTutorial> m_tutorial;
            ScreensWithMenu m_menu_screens;
            cView m_menu{nullptr};
        };
    }

    TEST_F(HousePanelTest, ButtonsAreOpenLockedOrNewByTheirPlanLevel)
    {
        // The default layout gives two tabs, with three buttons in the first and one in the
        // second.
        ASSERT_EQ(2u, m_panel->tabCount());
        const std::vector<cHouseView*> tab = houses(0);
        ASSERT_EQ(3u, tab.size());
        ASSERT_EQ(1u, houses(1).size());
        // With MaxLaunchedLvl 3, plan level 1 (Hut) is expected open, level 3 (Villa) open and
        // new, and level 9 (Tower) locked.
        const struct
        {
            const char* type;
            Bool open;
            Bool is_new;
        } cases[] = {{"Hut", true, false}, {"Villa", true, true}, {"Tower", false, false}};
        for (size_t k = 0; k < tab.size(); ++k)
        {
            const auto& c = cases[k];
            cHouseView* house = tab[k];
            EXPECT_EQ(c.type, house->getUnitType()->m_name);
            // The x target is 100 + 50k, so k = 2 gives (200, 500).
            EXPECT_EQ(Vector2(100.0f + 50.0f * k, 500.0f), house->targetPos()) << c.type;
            EXPECT_EQ(c.open, house->isAvailable()) << c.type;
            EXPECT_EQ(!c.open, house->lockIcon()->isOwnVisible()) << c.type;
            EXPECT_EQ(c.open, house->nameText()->isOwnVisible()) << c.type;
            EXPECT_EQ(c.open, house->matsField()->isOwnVisible()) << c.type;
            EXPECT_EQ(c.open, house->getOnHover() != nullptr) << "a closed type shows no tip: " << c.type;
            EXPECT_EQ(c.is_new, house->newIcon() && house->newIcon()->isOwnVisible()) << c.type;
            EXPECT_FALSE(house->isOwnVisible()) << "hidden until the tab opens";
        }
        // A locked type keeps the bad icon colour.
        EXPECT_EQ(tab[2]->badIconColor(), tab[2]->icon()->getColor());
        // The start y is 2 × 768 − 500 = 1036, with the same x as the target.
        EXPECT_EQ(Vector2(100.0f, 2.0f * 768.0f - 500.0f), tab[0]->startPos()) << "mirrored below the screen";
        EXPECT_FALSE(m_panel->newCategoryIcon(0)->isOwnVisible()) << "the first tab never shows its badge";
        EXPECT_TRUE(m_panel->newCategoryIcon(1)->isOwnVisible()) << "the field is new";
        // The needed values are Hut's costs from its ResUp: 100 money and 4 men.
        EXPECT_EQ(100, tab[0]->matsField()->m_need_value);
        EXPECT_EQ(4, tab[0]->menField()->m_need_value);
    }

    TEST_F(HousePanelTest, TheGridIsCentredInTheLargestFootprint)
    {
        // max_unit_size 4, cells five pixels apart: a 1 by 1 type is shifted 1.5 steps both ways, a
        // 2 by 2 type one step, a 4 by 4 type none, a 1 by 3 type 1.5 steps in x and 0.5 in y, each
        // cell's place made whole.
        const struct
        {
            cHouseView* house;
            std::vector<Vector2> cells;
        } cases[] = {
            {houses(0)[0], {{8, 8}}},
            {houses(0)[1], {{5, 5}, {10, 5}, {5, 10}, {10, 10}}},
            {houses(0)[2], {{8, 3}, {8, 8}, {8, 13}}},
            {houses(1)[0], {{0, 0}, {5, 0}, {10, 0}, {15, 0}, {0, 5}, {5, 5}, {10, 5}, {15, 5},
                            {0, 10}, {5, 10}, {10, 10}, {15, 10}, {0, 15}, {5, 15}, {10, 15}, {15, 15}}},
        };
        // Cell places are taken relative to the button, so the button's own position drops out.
        // Take 1 by 3: the shift is (4 − 1) / 2 × 5 = 7.5 in x and (4 − 3) / 2 × 5 = 2.5 in y,
        // which round to 8 and 3, and later cells follow at 8 and 13.
        for (const auto& c : cases)
        {
            std::vector<Vector2> cells;
            for (cPicture* cell : c.house->cells())
                cells.push_back(cell->getPosition() - c.house->getPosition());
            EXPECT_EQ(c.cells, cells) << c.house->getUnitType()->m_name;
        }
    }

    // Hut needs 100 money and 4 men, and Villa needs 500 money. With 100 and 4 only Hut is active.
    // With 99 money Hut fails on money, so mats_ok is false. With 3 men it fails on men, so men_ok
    // is false.
    TEST_F(HousePanelTest, ButtonsAreActiveWhileTheStockPaysAndPricesShowTheirLook)
    {
        const struct
        {
            Int money, men;
            std::vector<Bool> active;
            Bool men_ok, mats_ok;
        } cases[] = {
            {1000, 10, {true, true, true}, true, true},
            {100, 4, {true, false, true}, true, true},
            {99, 4, {false, false, true}, true, false},
            {100, 3, {false, false, true}, false, true},
        };
        for (const auto& c : cases)
        {
            stock(c.money, c.men);
            m_panel->update();
            const std::vector<cHouseView*> tab = houses(0);
            // Only the two open buttons are checked for activity.
            for (size_t k = 0; k < 2; ++k)
                EXPECT_EQ(c.active[k], tab[k]->isActive()) << c.money << " " << c.men << " button " << k;
            EXPECT_EQ(c.active[0] ? tab[0]->normIconColor() : tab[0]->badIconColor(), tab[0]->icon()->getColor());
            EXPECT_TRUE(tab[0]->isOwnEnabled()) << "an unaffordable type still shows its tip";
            EXPECT_EQ(c.men, tab[0]->menField()->m_value);
            EXPECT_EQ(c.money, tab[0]->matsField()->m_value);
            EXPECT_EQ(c.men_ok, tab[0]->menField()->m_value >= tab[0]->menField()->m_need_value);
            EXPECT_EQ(c.mats_ok, tab[0]->matsField()->m_value >= tab[0]->matsField()->m_need_value);
            EXPECT_EQ(tab[2]->badIconColor(), tab[2]->icon()->getColor()) << "a closed type stays dark";
        }
    }

    // The frames step 0.05 s. At 0.9 s nothing has arrived. At 1.1 s the first button has, at 1.6
    // s the second, and at 2.1 s the third, and that arrival ends the move.
    TEST_F(HousePanelTest, ATabsButtonsRiseOneAfterAnotherAndTheLastEndsTheWave)
    {
        // move_up_time 1 s, then half a second more per button: 1, 1.5 and 2 s.
        m_panel->open(true);
        EXPECT_FALSE(m_panel->isClosed());
        EXPECT_TRUE(m_panel->isMoving());
        EXPECT_EQ(nullptr, m_panel->getTabBtn(0)->getOnClick()) << "tabs take clicks once out";
        const std::vector<cHouseView*> tab = houses(0);
        const struct
        {
            Float time;
            std::vector<Bool> arrived;
            Bool moving;
        } steps[] = {{0.9f, {false, false, false}, true},
                     {1.1f, {true, false, false}, true},
                     {1.6f, {true, true, false}, true},
                     {2.1f, {true, true, true}, false}};
        Float now = 0.0f;
        for (const auto& step : steps)
        {
            while (now < step.time)
            {
                frame(0.05f);
                now += 0.05f;
            }
            for (size_t k = 0; k < tab.size(); ++k)
                EXPECT_EQ(step.arrived[k], tab[k]->getPosition() == tab[k]->targetPos()) << step.time << " button " << k;
            EXPECT_EQ(step.moving, m_panel->isMoving()) << step.time;
        }
        EXPECT_NE(nullptr, m_panel->getTabBtn(0)->getOnClick());
        EXPECT_TRUE(tab[0]->isOwnVisible());
        EXPECT_FALSE(houses(1)[0]->isOwnVisible());

        // Without the effect the buttons stand at once and the flag is left alone.
        m_panel->setCurrentTab(1);
        EXPECT_EQ(houses(1)[0]->targetPos(), houses(1)[0]->getPosition());
        EXPECT_FALSE(m_panel->isMoving());
        EXPECT_FALSE(m_panel->newCategoryIcon(1)->isOwnVisible()) << "selecting the tab takes its badge";
        EXPECT_FALSE(tab[0]->isOwnVisible());
    }

    // The panel is destroyed mid-rise, and later frames run with no panel. The test passes as long
    // as those frames do not touch its freed buttons.
    TEST_F(HousePanelTest, APanelGoneMidRiseLeavesNoMoveBehind)
    {
        m_panel->open(true);
        runFrames(5, 0.05f);
        ASSERT_TRUE(m_panel->isMoving());
        m_panel.reset();
        runFrames(60, 0.05f);
        cScavenger::freeAll();
        SUCCEED() << "nothing moved a freed button";
    }

    // With the level's own tooltips, a building's button shows its build tip, a tab its category tip
    // and the main button its interface tip, each attached to the button; the unhover hides it.
    TEST_F(HousePanelTest, HoversShowTheTooltipsOwnTipsAtTheirButtons)
    {
        // A real tooltip manager goes into the second interface slot, so the hovers reach it
        // instead of the recording screens.
        TooltipManager manager;
        m_game->setInterfaces({&m_screens, &manager, &m_screens, &m_screens, &m_screens, &m_screens, &m_screens});
        const Int heard = m_screens.count("tooltips hide");
        typedef void (*fHover)(cView*);
        // Each case hovers a button and expects its tip shown with that button as parent. The
        // unhover must hide the tip and detach it again.
        const struct
        {
            cUIButton* btn;
            fHover hover, unhover;
            cToolTip* tip;
        } cases[] = {
            {houses(0)[0], &cHouseView::onHovered_s, &cHouseView::onHideTips_s, manager.buildHouseTip()},
            {m_panel->getTabBtn(1), &cHousePanel::onTabHover_s, &cHousePanel::onHideTips_s, manager.buildCategoryTip()},
            {m_panel->mainButton(), &cHousePanel::onMainBtnHover_s, &cHousePanel::onHideTips_s, manager.guiTip()},
        };
        for (const auto& c : cases)
        {
            ASSERT_TRUE(c.btn);
            c.hover(c.btn);
            EXPECT_EQ(c.tip, manager.currentToolTip());
            EXPECT_TRUE(c.tip->isOwnVisible());
            EXPECT_EQ(c.btn, c.tip->getParent());
            c.unhover(c.btn);
            EXPECT_FALSE(c.tip->isOwnVisible());
            EXPECT_EQ(nullptr, c.tip->getParent());
        }
        EXPECT_EQ(heard, m_screens.count("tooltips hide")) << "the stand-in heard nothing";
        // Every slot is reset to the recording screens before the local manager goes out of scope,
        // so the game keeps no pointer to it.
        m_game->setInterfaces({&m_screens, &m_screens, &m_screens, &m_screens, &m_screens, &m_screens, &m_screens});
    }

    TEST_F(HousePanelTest, TheHitTestOfAClosedPanelIsTheMainButtonAlone)
    {
        // The points are the main button's spot, the first tab button, the first house target at
        // (100, 500), and an empty spot.
        const Vector2 main(20, 500), tab(80, 450), house(100, 500), nothing(600, 100);
        EXPECT_TRUE(m_panel->pointInRect(main));
        // A closed panel answers only for the main button, even where its tab buttons are laid
        // out.
        EXPECT_FALSE(m_panel->pointInRect(tab));
        m_panel->open(false);
        runFrames(10, 0.05f);
        m_panel->setCurrentTab(0);
        EXPECT_TRUE(m_panel->pointInRect(main));
        EXPECT_TRUE(m_panel->pointInRect(tab));
        EXPECT_TRUE(m_panel->pointInRect(house));
        EXPECT_FALSE(m_panel->pointInRect(nothing));
        // Right after close() the panel still counts as out and still moving. Ten more frames
        // finish the slide, after which the house spot no longer hits.
        m_panel->close();
        EXPECT_TRUE(m_panel->isMoving()) << "still sliding shut";
        EXPECT_TRUE(m_panel->isOut());
        runFrames(10, 0.05f);
        EXPECT_FALSE(m_panel->isOut());
        EXPECT_FALSE(m_panel->pointInRect(house));
    }

    TEST_F(HousePanelTest, AReleaseStartsADragAndClosesThePanelUnlessTheButtonIsInactiveOrThePointerLeft)
    {
        ASSERT_TRUE(startLevel());
        // A locked type ignores the release.
        cHouseView* tower = houses(0)[2];
        m_panel->open(false);
        m_panel->setCurrentTab(0);
        moveMouse(Vector2(200, 500));
        tower->unclicked();
        EXPECT_FALSE(m_panel->isClosed());
        EXPECT_FALSE(m_game->isDragging());

        // Villa sits at (150, 500). With 100 money it is inactive. At (300, 300) the pointer has
        // left it. Only 1000 money with the pointer at (150, 500) starts the drag, closes the
        // panel and takes the badge.
        cHouseView* villa = houses(0)[1];
        const struct
        {
            Int money;
            Vector2 pointer;
            Bool drags;
        } cases[] = {{100, Vector2(150, 500), false}, {1000, Vector2(300, 300), false}, {1000, Vector2(150, 500), true}};
        for (const auto& c : cases)
        {
            stock(c.money, 10);
            m_panel->update();
            m_panel->open(false);
            m_panel->setCurrentTab(0);
            moveMouse(c.pointer);
            villa->unclicked();
            EXPECT_EQ(c.drags, m_panel->isClosed()) << c.money;
            EXPECT_EQ(c.drags, m_game->isDragging()) << c.money;
            EXPECT_EQ(!c.drags, villa->newIcon()->isOwnVisible()) << "the badge goes once the type is taken";
        }
        // The drag started by the last case is ended before the test finishes.
        m_game->stopDragHouse(true);
    }

    TEST_F(HousePanelTutorialTest, TheBuildHintOfTheFirstLevelLeavesOnlyTheMenuButtonAndNoUnitClickable)
    {
        cTutorialManager& tutorial = **m_tutorial;
        ASSERT_TRUE(startLevel());
        // The tips before the hint are behind the player.
        for (Int tip = 0; tip < 3; ++tip)
            tutorial.setDone(tip);
        load(layout("<Tabs><T><H Name='SmallHouse' Icon=''/><H Name='Hut' Icon=''/></T><T/></Tabs>"));
        m_panel->open(false);
        m_panel->setCurrentTab(0);
        // The pointer is on the first button's place, which here is SmallHouse.
        moveMouse(Vector2(100, 500));

        cHouseView* small_house = houses(0)[0];
        small_house->unclicked();
        ASSERT_TRUE(m_game->isDragging());
        ASSERT_EQ(3, tutorial.currentTip()) << "the hint to drop the small house";
        EXPECT_TRUE(isTutorAllowedView(&m_menu));
        EXPECT_FALSE(isTutorAllowedView(houses(0)[1]));
        EXPECT_FALSE(isTutorAllowedView(small_house));
        EXPECT_TRUE(isTutorAllowedUnit(m_game->m_tutor_unit));
        // The level's only cell, at 0 0, must not be clickable while the hint shows.
        EXPECT_FALSE(isTutorAllowedUnit(m_game->getCellFromHash(Vector2(0, 0))));
        m_game->stopDragHouse(true);
    }

    TEST_F(HousePanelTest, LayoutFaultsAreLoggedAndSkipped)
    {
        // Each case gives the expected button counts of the two tabs.
        const struct
        {
            std::string text;
            std::vector<size_t> buttons;
        } cases[] = {
            // An unknown type and an empty name are skipped, the rest kept in place.
            {layout("<Tabs><T><H Name='Nowhere'/><H Name='Hut'/><H/></T></Tabs>"), {1, 0}},
            // No "Tabs": no buildings.
            {layout(""), {0, 0}},
            // More tabs than tab buttons: the third is skipped.
            {layout("<Tabs><T><H Name='Hut'/></T><T><H Name='Field'/></T><T><H Name='Villa'/></T></Tabs>"), {1, 1}},
            // Fewer badges than tabs: the tab without one still gets its buttons.
            {layout("<Tabs><T><H Name='Hut'/></T><T><H Name='Field'/></T></Tabs>", "<B/>"), {1, 1}},
        };
        for (const auto& c : cases)
        {
            load(c.text);
            ASSERT_EQ(2u, m_panel->tabCount());
            for (size_t t = 0; t < 2; ++t)
                EXPECT_EQ(c.buttons[t], m_panel->tabHouses(t).size()) << c.text;
        }
        // The last layout had one badge, so the second tab has none.
        EXPECT_EQ(nullptr, m_panel->newCategoryIcon(1));
        // After the last load the first tab's only button is Hut, at the first place (100, 500).
        EXPECT_EQ(Vector2(100, 500), houses(0)[0]->targetPos());
        m_panel->open(true);
        // A click on the second tab button while the panel is out selects tab 1.
        m_panel->onTab(m_panel->getTabBtn(1), true);
        EXPECT_EQ(1u, m_panel->currentTab());
    }
}
