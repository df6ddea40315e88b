// The tool panel on a windowless level: which action buttons a unit gets and which can be paid for,
// what their tips show, where the row stands (and the build menu that a low row puts away), the
// selection frame, the hit test, the clicks (none while the level is paused) and a layout with the
// wrong number of buttons.
#include "LevelFixture.h"
#include "Controllers/RentActionItem.h"
#include "UI/UnitProgress.h"
#include "Tips/ChildTip.h"
#include "Tips/Tip.h"
#include "Tips/TooltipManager.h"
#include "UI/ToolPanel.h"
#include "UI/UIButton.h"
#include "Units/UnitType.h"
#include "ui/views/uiMultilineText.h"
#include "ui/views/uiPicture.h"
#include "vrxXmlManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace vrx::test
{
    namespace
    {
        // Sets button depth to 50 and the selection frame offset to 0.25; the depth and frame
        // tests expect both values. max_toolpanel_y is 1000 here and overridden per case in
        // ARowAtOrBelowMaxToolpanelYPutsTheBuildMenuAway, which restores it afterwards.
        const char* kConfig = R"(<GameConfig houses_rent_kk="1" sell_price_k="0.5" buy_price_k="1" buy_waste_price_k="1"
            repair_mats_factor="0.5" repair_men_factor="1" destroy_men_factor="1" discount_k="0.5"
            show_eco_param_lvl="100" show_worker_param_lvl="100" show_ppl_param_lvl="100" show_power_param_lvl="100"
            auto_rent_time="0" max_money_value="1000000" max_workers_value="100000"
            destroy_resin_k="0.5" destroy_resout_k="0.25" destroy_resout_cracked="0.1">
            <EcoUpgradeK><L value="1"/><L value="1"/><L value="1"/></EcoUpgradeK>
            <UI toolpanel_btn_deep="50" toolpanel_sel_deep="0.25" max_toolpanel_y="1000"/></GameConfig>)";

        // Hut is tradable and damageable, has one eco feature and two power features, and one
        // upgrade level costing 100 Money and 4 Men. Rare's second eco feature is gated by Plan
        // Level 50. Plant has a 3 by 2 footprint and no features. Heap is waste, and Villa
        // produces rent.
        const char* kTypes = R"(<Units><U Name="Money"/><U Name="Men"/>
            <U Name="LotCell" Category="cell" Size="1 1"/>
            <U Name="Hut" Category="house" Trade="true" Power="true" Ecology="true" Damage="1" Size="1 1">
                <Upgrades><L UpgradeTime="4" RepairTime="4"><ResUp><Res Name="Money" Count="100"/><Res Name="Men" Count="4"/></ResUp></L></Upgrades>
                <EcoUps><F/></EcoUps><PowerUps><F/><F/></PowerUps></U>
            <U Name="Rare" Category="house" Ecology="true" Size="1 1">
                <Upgrades><L><ResUp><Res Name="Money" Count="100"/></ResUp></L></Upgrades>
                <EcoUps><F/><F><Plan Level="50"/></F></EcoUps></U>
            <U Name="Plant" Category="industrial" Size="3 2">
                <Upgrades><L><ResUp><Res Name="Money" Count="100"/><Res Name="Men" Count="2"/></ResUp></L></Upgrades></U>
            <U Name="Heap" Category="waste" Size="1 1">
                <Upgrades><L><ResUp><Res Name="Money" Count="40"/><Res Name="Men" Count="2"/></ResUp></L></Upgrades></U>
            <U Name="Litter" Category="dynwaste" Size="1 1">
                <Upgrades><L><ResUp><Res Name="Money" Count="10"/><Res Name="Men" Count="1"/></ResUp></L></Upgrades></U>
            <U Name="Villa" Category="house" Rent="true" Size="1 1"><Upgrades><L ProduceTime="5" RentValue="30"/></Upgrades></U>
            </Units>)";

        // Cells ten pixels apart from (100, 100).
        const char* kLattice = "<Game field_offset='100 100' cell_offset_right='10 0' cell_offset_down='0 10'/>";

        // Builds a tool panel layout with `buttons` action entries named "action 0", "action 1",
        // and so on. The tip tests see these names as button captions; for example, slot 9 appears
        // as "action 9".
        std::string layout(Int buttons)
        {
            std::string items;
            for (Int i = 0; i < buttons; ++i)
                items += "<B Name='action " + std::to_string(i) + "' Enable='true' Size='8 8'><Text Localized='false'/></B>";
            // The row starts one cell below the unit and steps one cell right per button. TopLeft
            // and TopLeftSmall size the two selection frames.
            return "<ToolPanel Enable='true' first_btn_pos='0 1' next_btn_offset='1 0'><TopLeft Size='2 2'/><TopLeftSmall Size='1 1'/>"
                   "<Actions>" + items + "</Actions></ToolPanel>";
        }

        // The player owns hut (4,0), rare (6,0), heap (7,0) and plant (0,0). theirs (5,0) has no
        // IsPlayer, so it belongs to another owner and can only be bought.
        const char* kLevel = R"(<Level><Goals><G type="0" number="1000000"/></Goals><Cells>
            <C Type="LotCell" Pos="0 0"/><C Type="LotCell" Pos="1 0"/><C Type="LotCell" Pos="2 0"/><C Type="LotCell" Pos="3 0"/>
            <C Type="LotCell" Pos="4 0"/><C Type="LotCell" Pos="5 0"/><C Type="LotCell" Pos="6 0"/><C Type="LotCell" Pos="7 0"/>
            <C Type="LotCell" Pos="0 1"/><C Type="LotCell" Pos="1 1"/><C Type="LotCell" Pos="2 1"/>
            <C Type="LotCell" Pos="0 2"/><C Type="LotCell" Pos="1 2"/><C Type="LotCell" Pos="2 2"/></Cells>
            <Units>
                <U Type="Hut" Id="hut" Cell="4 0" IsPlayer="true"/>
                <U Type="Hut" Id="theirs" Cell="5 0"/>
                <U Type="Rare" Id="rare" Cell="6 0" IsPlayer="true"/>
                <U Type="Heap" Id="heap" Cell="7 0" IsPlayer="true"/>
                <U Type="Plant" Id="plant" Cell="0 0" IsPlayer="true"/>
            </Units></Level>)";

        // The tips the panel asks for, as the tooltips would show them.
        struct RecordingTips : RecordingScreens
        {
            // Tip calls in the order they arrive: "inout <name>", "upgrade <caption>", "unhovered"
            // and "hide".
            std::vector<std::string> shown;
            // Resources from the last in-out tip: what the action takes and what it gives.
            cGameResources paid, gained;
            // Stays -1 until an upgrade tip arrives; after that it holds the feature level that
            // tip was shown for.
            Int feature_level = -1;
            Bool feature_power = false;

            void showInOutResTip(const UTFString& name, const cGameResources& in, const cGameResources& out,
                                 const Vector2&) override
            {
                shown.push_back("inout " + name.asUTF8());
                paid = in;
                gained = out;
            }
            void showUpgradeTip(const UTFString& caption, cUnitTypePtr, Int level, Bool is_power, const Vector2&,
                                cUnitPtr) override
            {
                shown.push_back("upgrade " + caption.asUTF8());
                feature_level = level;
                feature_power = is_power;
            }
            void toolBtnUnhovered() override { shown.push_back("unhovered"); }
            // Goes through note() into the inherited call record rather than into `shown`. The
            // build-menu test reads it with count("house panel close").
            void openHousePanel(Bool open) override { note(open ? "house panel open" : "house panel close"); }
            void hideAllTooltips() override { shown.push_back("hide"); }
        };

        class ToolPanelTest : public LevelFixture
        {
        protected:
            // The tooltip file is written before load() so that the level reads it when it starts.
            void SetUp() override
            {
                LevelFixture::SetUp();
                // The level's own tooltips name the command in their tool-button tip.
                writeGameFile("UI/Tooltip.xml", "<Tooltip><ToolBtnTip Visible='false' Enable='true'>"
                                                "<Texts><N Tag='UnitName'/></Texts><ChildTip Enable='true'/>"
                                                "</ToolBtnTip></Tooltip>");
                // Loads a layout with the full ACTIONS_COUNT buttons; ToolPanelLayoutTest loads
                // other counts itself.
                load(layout(ACTIONS_COUNT));
            }

            // Loads the given panel layout and starts the fixture level. Clicks act only while
            // m_active is true, which this sets.
            void load(const std::string& panel_layout)
            {
                // The layout read by an earlier level stays loaded under its name.
                if (cXmlManager::getSingleton().getResourceByName(cToolPanel::LAYOUT_FILE, "GameData"))
                    cXmlManager::getSingleton().remove(cToolPanel::LAYOUT_FILE, "GameData");
                writeGameFile("UI/ToolPanel.xml", panel_layout);
                loadLevel(kConfig, kTypes, kLevel, 1, kLattice);
                // All seven interface slots point at m_tips. The tooltip test replaces the second
                // slot with nullptr.
                m_game->setInterfaces({&m_tips, &m_tips, &m_tips, &m_tips, &m_tips, &m_tips, &m_tips});
                ASSERT_TRUE(startLevel());
                m_game->m_active = true;
                panel()->m_tip_pending = false;
            }

            // The panel belongs to the game; the fixture only borrows the pointer.
            cToolPanel* panel() { return m_game->m_tool_panel; }

            // The stock: money and workers.
            void stock(Int money, Int men)
            {
                // Replaces the whole stock. The refresh test relies on this change causing the
                // panel to refresh.
                cGameResources r;
                r.addItem("Money", money);
                r.addItem("Men", men);
                m_game->m_resources = r;
            }

            // Lists the slots whose button exists and is visible, in ascending order. Slots
            // without a button (short layouts) are skipped, so this never dereferences null.
            std::vector<Int> shown() const
            {
                std::vector<Int> slots;
                for (Int i = 0; i < ACTIONS_COUNT; ++i)
                    if (m_game->m_tool_panel->button(i) && m_game->m_tool_panel->button(i)->isOwnVisible())
                        slots.push_back(i);
                return slots;
            }

            // The shown slots whose buttons are active. Hidden buttons are never counted, whatever
            // their active flag.
            std::vector<Int> active() const
            {
                std::vector<Int> slots;
                for (Int i : shown())
                    if (m_game->m_tool_panel->button(i)->isActive())
                        slots.push_back(i);
                return slots;
            }

            // Calls the button's click handler directly, with no mouse event, so the hit test is
            // not involved.
            void click(Int slot)
            {
                cUIButton* btn = panel()->button(slot);
                btn->getOnClick()(btn);
            }

            void hover(Int slot)
            {
                cUIButton* btn = panel()->button(slot);
                btn->getOnHover()(btn);
            }

            // The game keeps pointers to m_tips, so it must live as long as the fixture's level.
            RecordingTips m_tips;
        };

        typedef std::vector<Int> Slots;
    }

    // The slot numbers in this table are: 0 buy, 1 eco, 4 and 5 power, 7 repair, 8 sell, 9
    // destroy. In the case with power level 0, the power button moves from slot 4 to slot 5. That
    // is one slot further for each feature level already reached.
    TEST_F(ToolPanelTest, ActionsFollowOwnerSaleDamageLevelTradeFeaturesAndStock)
    {
        const Int rich = 100000, poor = 0;
        const struct
        {
            const char* unit;
            Bool for_sale;
            Bool damaged;
            Bool hdwd;
            Int level;
            Int money;
            Int eco_level;
            Int power_level;
            Slots shown;
            Slots active;
        } cases[] = {
            // Another owner's unit: only the buy button, and only while it is offered.
            {"theirs", false, false, false, 1, rich, -1, -1, {}, {}},
            {"theirs", true, false, false, 1, rich, -1, -1, {0}, {0}},
            {"theirs", true, false, false, 5, poor, -1, -1, {0}, {}},
            {"theirs", true, true, false, 3, rich, -1, -1, {0}, {0}},
            // The player's house: features while whole, repair while damaged, destroy from level 2,
            // selling from level 3.
            {"hut", false, false, false, 1, rich, -1, -1, {1, 4}, {1, 4}},
            {"hut", false, false, false, 1, poor, -1, -1, {1, 4}, {}},
            {"hut", false, false, false, 2, rich, -1, -1, {1, 4, 9}, {1, 4, 9}},
            {"hut", false, false, false, 3, rich, -1, -1, {1, 4, 8, 9}, {1, 4, 8, 9}},
            {"hut", false, false, false, 3, rich, 0, 0, {5, 8, 9}, {5, 8, 9}},
            {"hut", false, false, false, 1, rich, 0, 1, {}, {}},
            {"hut", false, true, false, 1, rich, -1, -1, {7}, {7}},
            {"hut", false, true, false, 1, poor, -1, -1, {7}, {}},
            {"hut", false, true, false, 3, rich, -1, -1, {7, 9}, {7, 9}},
            {"hut", false, true, true, 3, rich, -1, -1, {7}, {7}},
            // HDWD spares only a damaged unit the destroy button; the demolition needs builders.
            {"hut", false, false, true, 2, rich, -1, -1, {1, 4, 9}, {1, 4, 9}},
            {"hut", false, false, false, 2, poor, -1, -1, {1, 4, 9}, {}},
            // A next feature not yet open shows no button.
            {"rare", false, false, false, 1, rich, -1, -1, {1}, {1}},
            {"rare", false, false, false, 1, rich, 0, -1, {}, {}},
            // Waste is cleared from level 1 on and costs money.
            {"heap", false, false, false, 1, rich, -1, -1, {9}, {9}},
            {"heap", false, false, false, 1, poor, -1, -1, {9}, {}},
            // Industry without features or trade: only destroy, from level 2.
            {"plant", false, false, false, 1, rich, -1, -1, {}, {}},
            {"plant", false, false, false, 2, rich, -1, -1, {9}, {9}},
        };
        // Each case sets every input it depends on. Only the damage flag is reset afterwards,
        // because the next case sets the rest itself.
        for (const auto& c : cases)
        {
            const cUnitPtr u = unit(c.unit);
            ASSERT_TRUE(u) << c.unit;
            u->setSellState(c.for_sale ? FOR_SELL : NOT_FOR_SELL);
            u->setDamaged(c.damaged);
            u->setHDWD(c.hdwd);
            u->setEcoFeatureLevel(c.eco_level, true);
            u->setPowerFeatureLevel(c.power_level, true);
            m_game->m_level_num = c.level;
            // A rich stock also gets 1000 men and a poor one none, so both money and workers are
            // missing together.
            stock(c.money, c.money == rich ? 1000 : 0);
            // Every button starts active, so any inactive button below was made so by start() for
            // this unit.
            for (Int i = 0; i < ACTIONS_COUNT; ++i)
                panel()->button(i)->active(true);
            panel()->start(u.get());
            const std::string label = std::string(c.unit) + " sale " + std::to_string(c.for_sale) + " damaged " +
                                      std::to_string(c.damaged) + " hdwd " + std::to_string(c.hdwd) + " level " +
                                      std::to_string(c.level) + " money " + std::to_string(c.money) + " eco " +
                                      std::to_string(c.eco_level) + " power " + std::to_string(c.power_level);
            EXPECT_TRUE(panel()->isOwnVisible()) << label;
            EXPECT_EQ(c.shown, shown()) << label;
            EXPECT_EQ(c.active, active()) << label;
            // Stopping before the next start lets each case open the panel afresh.
            panel()->stop();
            u->setDamaged(false);
        }
    }

    // updateActions returns the number of buttons it shows; at level 3 the whole hut has four.
    TEST_F(ToolPanelTest, UpdateActionsCountsWhatItShowsAndLeavesAUnitAtWorkAlone)
    {
        stock(100000, 1000);
        m_game->m_level_num = 3;
        panel()->start(unit("hut").get());
        EXPECT_EQ(4, panel()->updateActions());
        EXPECT_EQ((Slots{1, 4, 8, 9}), shown());

        // A nonzero m_lock marks the unit as held by an action. The panel then shows no buttons,
        // and updateActions returns 0.
        unit("hut")->m_lock = 1;
        panel()->stop();
        panel()->start(unit("hut").get());
        EXPECT_EQ(0, panel()->updateActions());
        EXPECT_EQ(Slots{}, shown()) << "a unit held by an action opens the frame alone";
        unit("hut")->m_lock = 0;
    }

    TEST_F(ToolPanelTest, AFourthFeatureGetsNoButtonOfAnotherAction)
    {
        // The types file keeps three features at most; a type given a fourth anyway never reaches
        // the repair button's slot.
        const cUnitPtr hut = unit("hut");
        // The type is shared by both huts, so enlarging it changes "theirs" too. It is put back to
        // two features at the end.
        cUnitTypePtr type = hut->unitType();
        type->m_power_features.resize(4);
        // Power level 2 is one slot further than the {5,8,9} case in the first test. With four
        // features, the power button would therefore land on slot 7, the repair slot, and the
        // panel must not show it there.
        hut->setPowerFeatureLevel(2, true);
        stock(100000, 1000);
        panel()->start(hut.get());
        EXPECT_EQ(Slots{1}, shown()) << "only the eco button";
        // The two updaters together show only one button, the eco one.
        EXPECT_EQ(1, panel()->updatePowerBtn(hut, type) + panel()->updateEcoBtn(hut, type));
        type->m_power_features.resize(2);
    }

    TEST_F(ToolPanelTest, TipsShowWhatAnActionTakesAndGives)
    {
        const cUnitPtr hut = unit("hut");
        const cUnitPtr heap = unit("heap");
        const cUnitPtr theirs = unit("theirs");
        theirs->setSellState(FOR_SELL);
        const struct
        {
            cUnitPtr unit;
            Int slot;
            Int in_money, in_men, out_money;
        } cases[] = {
            {theirs, TA_BUY_ENEMY_UNIT, theirs->buyPrice(), 0, 0},
            {hut, TA_REPAIR, hut->repairMoneyValue(), hut->repairMenValue(), 0},
            {hut, TA_SELL_SLOW, 0, 0, hut->sellSlowPrice(true)},
            {hut, TA_DESTROY, 0, hut->destroyMenValue(), hut->destroyOutMoney()},
            {heap, TA_DESTROY, heap->destroyInMoney(), heap->destroyMenValue(), 0},
        };
        for (const auto& c : cases)
        {
            // hoverBundle computes what a hover tip would show, without showing anything. A
            // house's destroy takes men and gives money, while waste's destroy takes money and
            // men.
            const cToolPanel::sHoverBundle b = cToolPanel::hoverBundle(c.slot, c.unit);
            EXPECT_EQ(c.in_money, b.in.getItemValue("Money")) << c.slot;
            EXPECT_EQ(c.in_men, b.in.getItemValue("Men")) << c.slot;
            EXPECT_EQ(c.out_money, b.out.getItemValue("Money")) << c.slot;
            EXPECT_EQ(0, b.out.getItemValue("Men")) << c.slot;
        }
        // These values are nonzero, so the equalities above compare real amounts rather than
        // zeros.
        EXPECT_GT(hut->repairMoneyValue(), 0);
        EXPECT_GT(heap->destroyInMoney(), 0);

        // Through the buttons: the caption is the title, feature buttons show their level; every
        // unhover hides the tip, the buy and repair buttons' too.
        stock(100000, 1000);
        m_game->m_level_num = 3;
        panel()->start(hut.get());
        m_tips.shown.clear();
        // Destroy gives an in-out tip and power gives an upgrade tip; each is titled with the
        // button's caption.
        hover(TA_DESTROY);
        hover(TA_POWER_UP);
        EXPECT_EQ((std::vector<std::string>{"inout action 9", "upgrade action 4"}), m_tips.shown);
        // The hut has no power feature yet, so the tip describes level 0.
        EXPECT_EQ(0, m_tips.feature_level);
        EXPECT_TRUE(m_tips.feature_power);
        panel()->stop();
        hut->setDamaged(true);
        panel()->start(hut.get());
        theirs->setSellState(FOR_SELL);
        // Repair shows only while the hut is damaged, which is why it was damaged and the panel
        // reopened above.
        for (Int slot : {TA_REPAIR, TA_DESTROY})
        {
            m_tips.shown.clear();
            cUIButton* btn = panel()->button(slot);
            ASSERT_TRUE(btn->getOnUnhover()) << slot;
            // An unhover records only "unhovered": no tip is re-shown and nothing is hidden via
            // hideAllTooltips.
            btn->getOnUnhover()(btn);
            EXPECT_EQ(std::vector<std::string>{"unhovered"}, m_tips.shown) << slot;
        }
        panel()->start(theirs.get());
        ASSERT_TRUE(panel()->button(TA_BUY_ENEMY_UNIT)->getOnUnhover());
        hut->setDamaged(false);
    }

    // With the level's own tooltips behind the panel, a command's hover shows the tool-button tip
    // under the button's caption with a row of what the command gives, and the unhover hides it.
    TEST_F(ToolPanelTest, TheLevelsTooltipsShowTheCommandTipUntilTheUnhover)
    {
        TooltipManager* manager = tooltipManager();
        ASSERT_TRUE(manager);
        // With the second slot null, the tip calls below land in the level's tooltip manager. The
        // recorder must hear nothing, as the last check confirms.
        m_game->setInterfaces({&m_tips, nullptr, &m_tips, &m_tips, &m_tips, &m_tips, &m_tips});
        m_tips.shown.clear();
        stock(100000, 1000);
        m_game->m_level_num = 3;
        panel()->start(unit("hut").get());
        const struct
        {
            Int slot;
            cTipRowItem* row;
        } cases[] = {{TA_DESTROY, manager->m_income_lbl}, {TA_POWER_UP, manager->m_pwr_effect}};
        cTip* tip = manager->toolBtnTip();
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.slot);
            cUIButton* btn = panel()->button(c.slot);
            ASSERT_TRUE(btn->isOwnVisible());
            hover(c.slot);
            EXPECT_EQ(tip, manager->currentTip());
            EXPECT_TRUE(tip->isOwnVisible());
            ASSERT_TRUE(tip->text("UnitName"));
            // The tip's UnitName text carries the button caption, as the Tooltip.xml written in
            // SetUp requests.
            EXPECT_EQ(btn->getLabel()->getText(), tip->text("UnitName")->getText());
            const std::list<cTipRowItem*>& rows = tip->m_child_tip->rows();
            EXPECT_NE(rows.end(), std::find(rows.begin(), rows.end(), c.row));
            // The unhover must hide the tip that this hover opened before the next case runs.
            btn->getOnUnhover()(btn);
            EXPECT_FALSE(tip->isOwnVisible());
        }
        EXPECT_TRUE(m_tips.shown.empty()) << "the stand-in heard nothing";
    }

    // Worked example: the hut's cell is at x = 100 + 4 × 10 = 140, and its row sits one cell down
    // at y 110. At level 3 the four buttons are centred on x 140: 125, 135, 145, 155. The plant's
    // last row is y 1, giving y 110, and its row sits one cell lower at y 120.
    TEST_F(ToolPanelTest, TheRowIsCentredUnderTheFootprintsLastRow)
    {
        // Cells are ten pixels apart from (100, 100); first_btn_pos is one cell down, the buttons one
        // cell apart. The hut stands on cell (4, 0), the plant on (0, 0) to (2, 1).
        stock(100000, 1000);
        const struct
        {
            const char* unit;
            Int level;
            std::vector<Vector2> positions;
        } cases[] = {
            {"hut", 3, {{125, 110}, {135, 110}, {145, 110}, {155, 110}}},
            {"hut", 2, {{130, 110}, {140, 110}, {150, 110}}},
            {"hut", 1, {{135, 110}, {145, 110}}},
            // The plant's cell is the middle of its first row: it covers cells -1 to 1 and 0 to 1.
            {"plant", 2, {{100, 120}}},
        };
        for (const auto& c : cases)
        {
            m_game->m_level_num = c.level;
            panel()->start(unit(c.unit).get());
            std::vector<Vector2> positions;
            for (Int slot : shown())
                positions.push_back(panel()->button(slot)->getPosition());
            EXPECT_EQ(c.positions, positions) << c.unit << " level " << c.level;
            // The row stands in the panel's own layer, whatever the depth of its unit.
            for (Int slot : shown())
                EXPECT_FLOAT_EQ(50.0f, panel()->button(slot)->getDeep());
        }
    }

    // A row whose y is at or beyond max_toolpanel_y closes the build menu. For the hut, a limit of
    // 110 closes it and 111 does not; the plant does the same at 120 and 121.
    TEST_F(ToolPanelTest, ARowAtOrBelowMaxToolpanelYPutsTheBuildMenuAway)
    {
        // The hut's row stands at y 110, the plant's at 120.
        stock(100000, 1000);
        m_game->m_level_num = 2;
        cGameConfig& config = cGameConfig::getSingleton();
        const Float limit = config.m_max_toolpanel_y;
        const struct
        {
            const char* unit;
            Bool at_work;
            Float max_y;
            Bool closes;
        } cases[] = {
            {"hut", false, 110, true}, {"hut", false, 111, false}, {"plant", false, 120, true},
            {"plant", false, 121, false},
            // A unit at work shows no button: the build menu stays.
            {"hut", true, 0, false},
        };
        for (const auto& c : cases)
        {
            config.m_max_toolpanel_y = c.max_y;
            unit(c.unit)->m_lock = c.at_work ? 1 : 0;
            panel()->stop();
            // The record is cleared after stop(), so each case counts only the calls made by its
            // own start().
            m_tips.calls.clear();
            panel()->start(unit(c.unit).get());
            EXPECT_EQ(c.closes ? 1 : 0, m_tips.count("house panel close")) << c.unit << " " << c.max_y;
            unit(c.unit)->m_lock = 0;
        }
        // The config is a singleton shared across tests, so the limit is restored.
        config.m_max_toolpanel_y = limit;
    }

    TEST_F(ToolPanelTest, ARefreshThatShowsAnotherButtonLaysTheRowAgain)
    {
        // Open on a poor player's hut: the features show inactive. Paid, they turn active in place.
        const cUnitPtr hut = unit("hut");
        m_game->m_level_num = 1;
        stock(0, 0);
        panel()->start(hut.get());
        ASSERT_EQ((Slots{TA_ECO_UP, TA_POWER_UP}), shown());
        EXPECT_EQ(Slots{}, active());
        const Vector2 eco = panel()->button(TA_ECO_UP)->getPosition();
        stock(100000, 1000);
        // No start() runs between these two checks; only the stock assignment happens in between.
        EXPECT_EQ((Slots{TA_ECO_UP, TA_POWER_UP}), active()) << "the stock's change refreshes the panel";
        EXPECT_EQ(eco, panel()->button(TA_ECO_UP)->getPosition()) << "the same buttons stay where they are";

        // Damaged while the panel is open: the repair button joins and the row is laid again round
        // the hut, not left where the button stood last.
        hut->setDamaged(true);
        // The repair button is moved far away first. Its expected position then shows that the
        // whole row was laid again, rather than the button being left where it was.
        panel()->button(TA_REPAIR)->setPosition(Vector2(900, 900));
        // 999 men makes this stock differ from the previous one.
        stock(100000, 999);
        EXPECT_EQ((Slots{TA_ECO_UP, TA_POWER_UP, TA_REPAIR}), shown());
        // Three buttons are centred on x 140 again: 130, 140, 150.
        EXPECT_EQ(Vector2(130, 110), panel()->button(TA_ECO_UP)->getPosition());
        EXPECT_EQ(Vector2(140, 110), panel()->button(TA_POWER_UP)->getPosition());
        EXPECT_EQ(Vector2(150, 110), panel()->button(TA_REPAIR)->getPosition());
        hut->setDamaged(false);
    }

    TEST_F(ToolPanelTest, TheFrameIsSmallUpToTwoByTwoAndTheHitTestCoversButtonsAndUnit)
    {
        stock(100000, 1000);
        m_game->m_level_num = 2;
        const cUnitPtr hut = unit("hut");
        panel()->start(hut.get());
        // A 1 by 1 unit gets the small frame; the 3 by 2 plant below gets the other one.
        EXPECT_TRUE(panel()->frame(0, true)->isOwnVisible());
        EXPECT_FALSE(panel()->frame(0, false)->isOwnVisible());
        // Worked example: the cell centre (140, 100) minus half a cell gives (135, 95).
        EXPECT_EQ(Vector2(135, 95), panel()->frame(0, true)->getPosition()) << "the footprint's top left corner";
        EXPECT_FLOAT_EQ(hut->getDeep() - 1.0f, panel()->frame(0, true)->getDeep());
        // Frame 0 is one unit behind the hut. Frame 3 is 0.25 in front of it, the
        // toolpanel_sel_deep value.
        EXPECT_FLOAT_EQ(hut->getDeep() + 0.25f, panel()->frame(3, true)->getDeep());

        // The hit test accepts a point on a button, even though the panel itself has no size.
        EXPECT_TRUE(panel()->pointInRect(panel()->button(TA_DESTROY)->getPosition()));
        EXPECT_FALSE(panel()->pointInRect(Vector2(900, 900)));
        EXPECT_EQ(Vector2::ZERO, panel()->getSize()) << "the hit test leaves the panel without a size";

        panel()->start(unit("plant").get());
        EXPECT_TRUE(panel()->frame(0, false)->isOwnVisible());
        EXPECT_FALSE(panel()->frame(0, true)->isOwnVisible());
    }

    TEST_F(ToolPanelTest, ItOpensOnlyWhileTheLevelIsReadyOrPlayedAndALeftClickElsewhereClosesIt)
    {
        const cUnitPtr hut = unit("hut");
        // None of these states opens the panel.
        for (Int state : {LOADING, BRIEF, BRIEF_DONE, GOALS_DONE, RESULTS})
        {
            m_game->m_game_state = state;
            panel()->start(hut.get());
            EXPECT_FALSE(panel()->isOwnVisible()) << state;
        }
        m_game->m_game_state = READY;
        panel()->start(hut.get());
        ASSERT_TRUE(panel()->isOwnVisible());
        EXPECT_EQ(hut, panel()->currentUnit());

        // (900, 700) is far from the row and the hut, so the left click lands elsewhere.
        const OIS::MouseState state = mouseState(Vector2(900, 700));
        cGame::s_onMouseClick(m_game.get(), OIS::MouseEvent(nullptr, state), OIS::MB_Right);
        EXPECT_TRUE(panel()->isOwnVisible()) << "the right button leaves it";
        cGame::s_onMouseClick(m_game.get(), OIS::MouseEvent(nullptr, state), OIS::MB_Left);
        EXPECT_FALSE(panel()->isOwnVisible());
        EXPECT_FALSE(panel()->currentUnit());
    }

    TEST_F(ToolPanelTest, ABuildingsRentDisplayHidesWhileThePanelIsOpenOnIt)
    {
        // In PLAYING, the frames below advance the rent action.
        m_game->m_game_state = PLAYING;
        const Vector2 cell(6, 6);
        cUnitPtr villa = m_game->buildUnit("Villa", cell, m_game->cellCenterPoint(cell));
        villa->setCellPos(cell);
        villa->setPlayer(true);
        villa->setState(US_IDLE, true);
        // Exactly one started action is expected: the villa's rent.
        controller().produceRent(villa);
        ASSERT_EQ(1u, controller().startedActions().size());
        auto rent = std::dynamic_pointer_cast<RentActionItem>(controller().startedActions().begin()->second);
        ASSERT_TRUE(rent);
        const struct
        {
            const char* panel;
            cUnitPtr on;
            Bool shown;
        } cases[] = {
            {"closed", cUnitPtr(), true},
            {"open on the building", villa, false},
            {"open on another unit", unit("hut"), true},
        };
        // The cases run in order without stop(). The first finds the panel never opened, and the
        // third's start() moves it from the villa to the hut.
        for (const auto& k : cases)
        {
            SCOPED_TRACE(k.panel);
            if (k.on)
                panel()->start(k.on.get());
            ASSERT_EQ(k.on, panel()->currentUnit());
            // The villa is hovered before every case, so only the panel's state decides whether
            // the rent display shows.
            villa->setHoveredFlag(true);
            // Two frames of 0.1 let the rent display update before it is checked.
            runFrames(2, 0.1f);
            EXPECT_EQ(k.shown, rent->progress()->isOwnVisible());
        }
    }

    TEST_F(ToolPanelTest, ClicksActOnTheUnitAndCloseThePanelButNotWhilePaused)
    {
        const cUnitPtr hut = unit("hut");
        const cUnitPtr theirs = unit("theirs");
        theirs->setSellState(FOR_SELL);
        stock(100000, 1000);
        // Level 4 asks for no tip when the panel opens.
        m_game->m_level_num = 4;

        const struct
        {
            cUnitPtr unit;
            Bool damaged;
            Int slot;
        } cases[] = {{theirs, false, TA_BUY_ENEMY_UNIT}, {hut, true, TA_REPAIR}, {hut, false, TA_ECO_UP},
                     {hut, false, TA_POWER_UP}, {hut, false, TA_SELL_SLOW}, {hut, false, TA_DESTROY}};
        for (const auto& c : cases)
        {
            c.unit->setDamaged(c.damaged);
            // Paused: nothing happens, the panel stays.
            m_game->m_active = false;
            panel()->start(c.unit.get());
            // The score is read before the click, so the paused click can be shown to have spent
            // nothing.
            const Int money = m_game->getScore();
            click(c.slot);
            EXPECT_TRUE(panel()->isOwnVisible()) << c.slot;
            EXPECT_EQ(money, m_game->getScore()) << c.slot;
            EXPECT_EQ(0, c.unit->m_lock) << c.slot;

            m_game->m_active = true;
            // Once active, the same click acts and closes the panel.
            click(c.slot);
            EXPECT_FALSE(panel()->isOwnVisible()) << c.slot;
            if (c.slot == TA_BUY_ENEMY_UNIT)
            {
                EXPECT_TRUE(theirs->isPlayer());
                EXPECT_EQ(PLAYING, m_game->m_game_state) << "the purchase starts the clock";
            }
            else
                EXPECT_NE(0, c.unit->m_lock) << "an action holds the unit: " << c.slot;
            // Stopping the controller and clearing the lock and damage leave the shared units
            // ready for the next case.
            controller().Stop();
            c.unit->m_lock = 0;
            c.unit->setDamaged(false);
        }
    }

    // Runs only LevelFixture::SetUp, so no tooltip file is written and no level is started. Each
    // test loads the layout it needs.
    class ToolPanelLayoutTest : public ToolPanelTest
    {
    protected:
        void SetUp() override { LevelFixture::SetUp(); }
    };

    TEST_F(ToolPanelLayoutTest, ALayoutWithoutTenButtonsIsLoggedAndNeverShowsMissingSlots)
    {
        // With 7 buttons the later slots have no button. With 12 buttons, those past ACTIONS_COUNT
        // are never looked at.
        for (Int count : {7, 12})
        {
            load(layout(count));
            for (Int i = 0; i < ACTIONS_COUNT; ++i)
                EXPECT_EQ(i < count, panel()->button(i) != nullptr) << count << " slot " << i;
            stock(100000, 1000);
            m_game->m_level_num = 3;
            unit("hut")->setDamaged(true);
            panel()->start(unit("hut").get());
            // With fewer than ten buttons, even the repair and destroy slots that do exist stay
            // hidden. Ten or more behaves like the full layout.
            EXPECT_EQ(count < 10 ? Slots{} : (Slots{TA_REPAIR, TA_DESTROY}), shown()) << count;
            EXPECT_EQ(count < 10 ? 0 : 2, panel()->updateActions()) << count;
        }
        // A layout with no Actions at all: the panel still opens, showing only the frame.
        load("<ToolPanel/>");
        panel()->start(unit("hut").get());
        EXPECT_TRUE(panel()->isOwnVisible()) << "the frame alone";
        EXPECT_EQ(Slots{}, shown());
    }
}
