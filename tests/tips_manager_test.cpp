// The tooltip manager over units on a bare level: which unit tip a building gets and what it says
// (name, the most urgent problem, value rows and their looks), prices and their pulses, the hide
// operations, the refresh, and the tips of house buttons, tabs, interface buttons, goals and the
// tool panel's commands.
#include "UnitWorldFixture.h"
#include "vrxProfile.h"
#include "Controllers/ActionItem.h"
#include "Controllers/GameController.h"
#include "Effects/ScaleEffect.h"
#include "Tips/CascadeTip.h"
#include "Tips/ChildTip.h"
#include "Tips/Tip.h"
#include "Tips/TipRowItem.h"
#include "Tips/ToolTip.h"
#include "Tips/TooltipManager.h"
#include "UI/UIButton.h"
#include "Units/Unit.h"
#include "Units/UnitType.h"
#include "ui/utils/uiUI.h"
#include "ui/views/uiMultilineText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace vrx::test
{
    namespace
    {
        // show_worker_param_lvl is 3, so the price test's MaxLaunchedLvl of 1 falls below it. The
        // EcoUpgradeK node gives two levels.
        const char* kConfig = R"(<GameConfig max_param_value="999" show_worker_param_lvl="3">
            <UI tips_flip_screen_pos="700 450"/><EcoUpgradeK><L value="1"/><L value="1"/></EcoUpgradeK></GameConfig>)";

        // Hut has all four flags and the plan name "Cosy hut" on its one level. Shack has only
        // Rent, so its other rows drop out. Kiosk's PplMax of 8 gives the "0/8" capacity.
        // AirControl's EcoMult of 1.5 reads "x1.5" and "x2.0" after its EcoUps level. Dump's waste
        // category has no build tip.
        const char* kTypes = R"(<Units><U Name="Money"/><U Name="Men"/>
            <U Name="Hut" Category="house" Ecology="true" Rent="true" Population="true" Power="true" Size="1 1">
                <Upgrades><L EcoParam="-2" RentValue="40" PplValue="10" PowerConsumption="3">
                    <Plan Name="Cosy hut"/></L></Upgrades></U>
            <U Name="Shack" Category="house" Rent="true" Size="1 1"><Upgrades><L RentValue="1500"/></Upgrades></U>
            <U Name="Kiosk" Category="commercial" Rent="true" Size="1 1"><Upgrades><L PplMax="8"/></Upgrades></U>
            <U Name="Shop" Category="commercial" Rent="true" Size="1 1">
                <Upgrades><L RentBonus="0.15" BankBonus="0.1"/></Upgrades></U>
            <U Name="Bank" Category="commercial" Rent="true" Size="1 1"><Upgrades><L BankBonus="0.1"/></Upgrades></U>
            <U Name="Cafe" Category="commercial" Size="1 1"><Upgrades><L PplBonus="0.2" EcoBonus="0.1"/></Upgrades></U>
            <U Name="CafeGood" Category="commercial" Size="1 1"><Upgrades><L PplMax="5" PplBonus="0.2"/></Upgrades></U>
            <U Name="Office" Category="commercial" Size="1 1"><Upgrades><L PplMax="6"/></Upgrades></U>
            <U Name="Park" Category="eco_unit" Ecology="true" Size="1 1"><Upgrades><L EcoParam="6"/></Upgrades></U>
            <U Name="WaterCleaner" Category="eco_unit" Ecology="true" Size="1 1">
                <Upgrades><L EcoParam="4"/></Upgrades></U>
            <U Name="AirControl" Category="eco_unit" Ecology="true" Size="1 1">
                <Upgrades><L EcoMult="1.5"/></Upgrades>
                <EcoUps><L EcoMult="0.5"/></EcoUps></U>
            <U Name="Plant" Category="industrial" Power="true" Size="1 1">
                <Upgrades><L PowerSupply="10"/></Upgrades>
                <PowerUps><L/></PowerUps></U>
            <U Name="Mill" Category="industrial" Power="true" Size="1 1"><Upgrades><L PowerConsumption="5"/></Upgrades></U>
            <U Name="Dump" Category="waste" Size="1 1"><Upgrades><L/></Upgrades></U>
            </Units>)";

        // The eight texts each unit and tool-button tip carries. The count 8 passed with this
        // array below must match its length.
        const char* const kUnitTags[] = {"UnitName", "EnemyUnit", "NoPower",  "DamagedUnit",
                                         "NoCustomers", "NoMoney", "NoRent", "LowEco"};
        // The twenty texts of every build, interface and info tip. The count 20 used below must
        // match.
        const char* const kValueTags[] = {"rent_val", "power_txt", "power_val", "power_val_neg", "eco_txt",
                                          "eco_val",  "eco_val_neg", "ppl_txt", "people_val", "pplcap",
                                          "pplcapvalue", "houses", "commercial", "eco", "industrial",
                                          "build", "buymen", "UnitName", "InfoMsg", "GoalMsg"};
        const char* const kValuePics[] = {"rent", "power", "power_neg", "ecology", "ecology_neg", "people", "pplcap"};
        // The ten texts of each cascade tip's child. The count 10 used below must match.
        const char* const kChildTags[] = {"rent_bonus", "ppl_bonus", "eco_bonus", "bank_bonus", "unit", "park",
                                          "houses", "commercial", "eco", "industrial"};
        // The row nodes. Each gets an icon with two animation frames, so a disabled row can switch
        // to frame 1.
        const char* const kRows[] = {"EcoParam",  "PplParam",   "PwrParam",   "RentParam", "PplCapLbl",
                                     "PplCapValue", "NeededLbl", "MoneyValue", "MenValue",  "EffectsLbl",
                                     "PwrEffect", "EcoEffect",  "IncomeLbl"};

        // Gives one hidden T node per tag. n must not exceed the array's length.
        std::string texts(const char* const* tags, size_t n)
        {
            std::string s = "<Texts>";
            for (size_t i = 0; i < n; ++i)
                s += std::string("<T Tag='") + tags[i] + "' Visible='false'/>";
            return s + "</Texts>";
        }

        std::string pics(const char* const* tags, size_t n)
        {
            std::string s = "<Pics>";
            for (size_t i = 0; i < n; ++i)
                s += std::string("<P Tag='") + tags[i] + "' Visible='false'/>";
            return s + "</Pics>";
        }

        // A layout with every node, row and tag the manager names; windows show at once.
        std::string tooltipFile()
        {
            std::string s = "<Tooltip>";
            for (const char* row : kRows)
                s += std::string("<") + row +
                     "><Icon AnimColumns='2' FramesCount='2'/></" +
                     row + ">";
            // The two unit tips and the tool-button tip each get the unit texts and a hidden child
            // tip whose rows stand 20 apart.
            for (const char* tip : {"NormalUnitTip", "ProblemUnitTip", "ToolBtnTip"})
                s += std::string("<") + tip + " Visible='false' Enable='true' Size='200 56' Offset='4 4'>" +
                     texts(kUnitTags, 8) + "<ChildTip Visible='false' Enable='true' rowHeight='20'/></" + tip + ">";
            // The panel, value texts and pictures that every build, interface and info tip shares.
            const std::string tool = "<Panel Visible='false' Enable='true' Size='200 100'/>" + texts(kValueTags, 20) +
                                     pics(kValuePics, 7);
            for (const char* tip : {"BuildHouseTip", "BuildIndustrialTip", "GuiTip", "InfoTip"})
                s += std::string("<") + tip + ">" + tool + "</" + tip + ">";
            // These tips also get a child show delay of 0.5 and a child tip holding the child
            // texts, the layout a cascade tip reads.
            for (const char* tip :
                 {"BuildCategoryTip", "BuildCommercialTip", "BuildCommercialTipWithCapacity", "BuildEcoTip"})
                s += std::string("<") + tip + " ChildShowDelay='0.5'>" + tool + "<ChildTip>" + texts(kChildTags, 10) +
                     "</ChildTip></" + tip + ">";
            return s + "<FlashEffect amp='0.2' flash_period='0.5'/></Tooltip>";
        }

        // The tagged texts of a window that are shown.
        template <class Window>
        std::set<std::string> shownTexts(Window* tip, const char* const* tags, size_t n)
        {
            // A tag counts only if the window has such a text and that text's own visibility flag
            // is set. The template takes both tool tips and their child windows, since each offers
            // text(tag).
            std::set<std::string> shown;
            for (size_t i = 0; i < n; ++i)
                if (tip->text(tags[i]) && tip->text(tags[i])->isOwnVisible())
                    shown.insert(tags[i]);
            return shown;
        }

        // Relies on every kValuePics tag being in the window. tooltipFile gives each tool window
        // all seven.
        std::set<std::string> shownPics(cToolTip* tip)
        {
            std::set<std::string> shown;
            for (const char* tag : kValuePics)
                if (tip->pic(tag)->isOwnVisible())
                    shown.insert(tag);
            return shown;
        }

        // Tip windows hidden since the count was last reset, however they were hidden.
        int g_tip_hides = 0;
        // Installed as onHid on all eleven tip windows in the finished-action test.
        void countHide(cPicture*) { ++g_tip_hides; }

        // An action that ends at its first update, as any action ends: the level works out its
        // figures again and refreshes every unit's display.
        class FinishingAction : public ActionItem
        {
        public:
            // A build-type action item.
            FinishingAction() : ActionItem(BuildActionItemType) {}
            // The base update runs first and finish() then ends the action, so a single controller
            // Update completes it.
            void Update() override
            {
                ActionItem::Update();
                finish();
            }
        };

        class TipsManagerTest : public UnitWorldFixture
        {
        protected:
            // Tooltip.xml and Hut's look are written before the world and the manager are made;
            // the missing-file test shows the manager reads its layout when it is built. The
            // PLAYING state lets a hover give a tip by default.
            void SetUp() override
            {
                UnitWorldFixture::SetUp();
                writeGameFile("UI/Tooltip.xml", tooltipFile());
                writeGameFile("Units/Hut.xml", "<Look tip_offset='0 -30'/>");
                makeWorld("<GameSounds><Sounds/></GameSounds>", kConfig, kTypes);
                m_game->m_game_state = PLAYING;
                m_manager.reset(new TooltipManager());
                m_button = new cUIButton(m_root.get());
                m_button->setPosition(Vector2(100, 600));
            }

            // The manager goes first, then the units the test holds, then the fixture's world.
            void TearDown() override
            {
                m_manager.reset();
                m_placed.clear();
                UnitWorldFixture::TearDown();
            }

            // Each placed unit is the player's and idle. m_placed holds a reference until
            // TearDown.
            cUnitPtr place(const char* type, Vector2 pos = Vector2(300, 200))
            {
                cUnitPtr unit = cUnit::createUnit("", m_units->unitIntType(type), 0, pos);
                unit->setPlayer(true);
                unit->setState(US_IDLE, false);
                m_placed.push_back(unit);
                return unit;
            }

            cUnitTypePtr type(const char* name) { return m_units->unitType(m_units->unitIntType(name)); }

            // Copies the rows the tip's child currently holds, in order, so tests can compare them
            // with the manager's row items.
            std::vector<cTipRowItem*> rowsOf(cTip* tip)
            {
                return std::vector<cTipRowItem*>(tip->m_child_tip->rows().begin(), tip->m_child_tip->rows().end());
            }

            std::unique_ptr<TooltipManager> m_manager;
            cUIButton* m_button = nullptr;
            std::vector<cUnitPtr> m_placed;
        };
    }

    TEST_F(TipsManagerTest, AUnitTipComesOnlyWhileTheLevelIsPlayedAndCarriesTheName)
    {
        cUnitPtr hut = place("Hut");
        // In the READY state a hover gives no tip.
        m_game->m_game_state = READY;
        m_manager->unitHovered(hut.get());
        EXPECT_FALSE(m_manager->normalUnitTip()->isOwnVisible());

        m_game->m_game_state = PLAYING;
        m_manager->unitHovered(hut.get());
        cTip* tip = m_manager->normalUnitTip();
        ASSERT_TRUE(tip->isOwnVisible());
        EXPECT_EQ(tip, m_manager->currentTip());
        EXPECT_EQ(hut, m_manager->tipUnit());
        EXPECT_EQ("Cosy hut", tip->text("UnitName")->getText().asUTF8());
        // Beside the unit's point lifted by its look's tip offset.
        tip->updatePos(hut->getPosition() + Vector2(0, -30));
        const Vector2 expected = tip->getPosition();
        m_manager->unitHovered(hut.get());
        EXPECT_EQ(expected, tip->getPosition());

        cUnitPtr shack = place("Shack");
        m_manager->unitHovered(shack.get());
        EXPECT_EQ("Shack", tip->text("UnitName")->getText().asUTF8()) << "no plan name: the type's name";

        // Hidden units and units held by an action get no new tip.
        m_manager->unitUnhovered();
        shack->setState(US_HIDDEN, false);
        m_manager->unitHovered(shack.get());
        EXPECT_FALSE(tip->isOwnVisible());
        // A nonzero lock stands for a unit held by an action.
        hut->m_lock = 1;
        m_manager->unitHovered(hut.get());
        EXPECT_FALSE(tip->isOwnVisible());
    }

    TEST_F(TipsManagerTest, TheLowestProblemBitIsNamedAndTheRowsShowWhatIsMissing)
    {
        struct sCase
        {
            const char* type;
            Bool enemy, no_power, damaged;
            Int level_eco;
            const char* text;
        };
        // Where several problems hold, the earlier one in kUnitTags wins. Enemy, no power and
        // damaged together name EnemyUnit; no power and damaged name NoPower. The player starts
        // with no money, so Bank and Shop read NoMoney. An ecology of 0 gives AirControl LowEco.
        const sCase cases[] = {
            {"Hut", true, false, false, 10, "EnemyUnit"},
            {"Hut", false, true, false, 10, "NoPower"},
            {"Hut", false, false, true, 10, "DamagedUnit"},
            {"Hut", true, true, true, 10, "EnemyUnit"},
            {"Hut", false, true, true, 10, "NoPower"},
            {"Kiosk", false, false, false, 10, "NoCustomers"},
            {"Bank", false, false, false, 10, "NoMoney"},
            {"Shop", false, false, false, 10, "NoMoney"},
            {"AirControl", false, false, false, 0, "LowEco"},
        };
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(std::string(c.type) + " " + c.text);
            // The level's ecology is set before the unit is placed. Every case but AirControl's
            // uses 10.
            m_game->m_eco_value = c.level_eco;
            cUnitPtr unit = place(c.type);
            unit->setPlayer(!c.enemy);
            unit->setPowerOn(!c.no_power);
            if (c.damaged)
                unit->setDamaged(true);
            m_manager->unitHovered(unit.get());
            cTip* tip = m_manager->problemUnitTip();
            ASSERT_TRUE(tip->isOwnVisible());
            EXPECT_FALSE(m_manager->normalUnitTip()->isOwnVisible());
            // Exactly the name and the one chosen problem show, never two problems at once.
            EXPECT_EQ((std::set<std::string>{"UnitName", c.text}), shownTexts(tip, kUnitTags, 8));
            // Unhovering clears the tip, so the next case starts without one.
            m_manager->unitUnhovered();
        }
    }

    TEST_F(TipsManagerTest, ProblemRowsTakeTheDisabledLookOrReadZero)
    {
        // Not the player's, without power and damaged: the values it would give are not available.
        cUnitPtr hut = place("Hut");
        hut->setPlayer(false);
        hut->setPowerOn(false);
        hut->setDamaged(true);
        m_manager->unitHovered(hut.get());
        std::vector<cTipRowItem*> rows = rowsOf(m_manager->problemUnitTip());
        // The rows come in this order: ecology, people, power, rent.
        ASSERT_EQ((std::vector<cTipRowItem*>{m_manager->m_eco_param, m_manager->m_ppl_param, m_manager->m_pwr_param,
                                             m_manager->m_rent_param}),
                  rows);
        // Every row but the ecology row takes the disabled look and shows the icon's second frame.
        for (cTipRowItem* row : {m_manager->m_ppl_param, m_manager->m_pwr_param, m_manager->m_rent_param})
        {
            EXPECT_EQ(1u, row->getIcon()->getAnimFrame());
            EXPECT_EQ(cTipRowItem::LOOK_DISABLED, row->getLook());
        }
        m_manager->unitUnhovered();

        // A shop while the player has no money: "NoMoney" and a rent of 0 in its row.
        cUnitPtr shop = place("Shop");
        m_manager->unitHovered(shop.get());
        EXPECT_EQ((std::set<std::string>{"UnitName", "NoMoney"}), shownTexts(m_manager->problemUnitTip(), kUnitTags, 8));
        EXPECT_EQ("0", m_manager->m_rent_param->getText().asUTF8());
        m_manager->unitUnhovered();

        // A shop whose bonus finds no income: "NoRent" and a rent of 0.
        m_game->m_resources.addItem(RESOURCE_MONEY, 500);
        m_game->m_common_rent = 0;
        m_manager->unitHovered(shop.get());
        cTip* tip = m_manager->problemUnitTip();
        EXPECT_EQ((std::set<std::string>{"UnitName", "NoRent"}), shownTexts(tip, kUnitTags, 8));
        EXPECT_EQ("0", m_manager->m_rent_param->getText().asUTF8());
        EXPECT_EQ(cTipRowItem::LOOK_OK, m_manager->m_rent_param->getLook());
        // Only the rent row is left, and it keeps the OK look even at 0.
        EXPECT_EQ(rowsOf(tip), std::vector<cTipRowItem*>{m_manager->m_rent_param});
        m_manager->unitUnhovered();

        // A kiosk for eight without customers.
        cUnitPtr kiosk = place("Kiosk");
        m_manager->unitHovered(kiosk.get());
        EXPECT_EQ("0", m_manager->m_rent_param->getText().asUTF8());
        // Current customers over the type's PplMax of 8.
        EXPECT_EQ("0/8", m_manager->m_ppl_cap_value->getText().asUTF8());
        EXPECT_EQ((std::vector<cTipRowItem*>{m_manager->m_rent_param, m_manager->m_ppl_cap_lbl,
                                             m_manager->m_ppl_cap_value}),
                  rowsOf(m_manager->problemUnitTip()));
    }

    TEST_F(TipsManagerTest, ValueRowsAndTheirForms)
    {
        struct sCase
        {
            const char* type;
            Int rent, power, eco, ppl;
            std::vector<std::string> texts;
        };
        // Rows come as ecology, people, power, rent, and a zero value leaves its row out. In the
        // second case rent 0 drops the rent row while ppl -1 reads "+-1". Rents of 1000 and 1500
        // read "+1k" and "+1.5k", while 999 stays "+999".
        const sCase cases[] = {
            {"Hut", 40, -3, -2, 10, {"-2", "+10", "-3", "+40"}},
            {"Hut", 0, 4, 5, -1, {"+5", "+-1", "+4"}},
            {"Hut", 1000, 0, 0, 0, {"+1k"}},
            {"Hut", 1500, 0, 0, 0, {"+1.5k"}},
            {"Hut", 999, 0, 0, 0, {"+999"}},
            // Flags the type lacks leave their rows out.
            {"Shack", 40, 4, 5, 6, {"+40"}},
        };
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.rent));
            cChildTip* child = m_manager->normalUnitTip()->m_child_tip;
            // fillChildData is called directly, so the rows reflect only the values passed in, not
            // a unit's state.
            m_manager->fillChildData(child, type(c.type), c.rent, c.power, c.eco, c.ppl);
            std::vector<std::string> texts;
            for (cTipRowItem* row : child->rows())
                texts.push_back(row->getText().asUTF8());
            EXPECT_EQ(c.texts, texts);
            // Hides the child before the next case fills it again.
            child->setHiding();
        }
        // A negative value has the bad look.
        m_manager->fillChildData(m_manager->normalUnitTip()->m_child_tip, type("Hut"), 0, -3, -2, 0);
        EXPECT_EQ(cTipRowItem::LOOK_BAD, m_manager->m_eco_param->getLook());
        EXPECT_EQ(cTipRowItem::LOOK_BAD, m_manager->m_pwr_param->getLook());
    }

    TEST_F(TipsManagerTest, TheEcoMultiplierTakesTheEcoRowInPlace)
    {
        // With the town's ecology above 0, AirControl's multiplier shows as the eco row's text in
        // place of a figure.
        m_game->m_eco_value = 10;
        cUnitPtr air = place("AirControl");
        m_manager->unitHovered(air.get());
        EXPECT_EQ("x1.5", m_manager->m_eco_param->getText().asUTF8());
        EXPECT_EQ(rowsOf(m_manager->normalUnitTip()), std::vector<cTipRowItem*>{m_manager->m_eco_param});
    }

    TEST_F(TipsManagerTest, APriceThePlayerCannotPayPulsesAndBuildersHideWithTheirParameter)
    {
        // The player holds 50 money and 1 man against a price of 100 and 2, so both are short.
        m_game->m_resources.addItem(RESOURCE_MONEY, 50);
        m_game->m_resources.addItem(RESOURCE_MEN, 1);
        cGameResources price;
        price.addItem(RESOURCE_MONEY, 100);
        price.addItem(RESOURCE_MEN, 2);
        m_manager->showInOutResTip("Repair", price, cGameResources(), Vector2(500, 500));
        cTip* tip = m_manager->toolBtnTip();
        EXPECT_TRUE(tip->isOwnVisible());
        EXPECT_EQ("Repair", tip->text("UnitName")->getText().asUTF8());
        EXPECT_EQ((std::vector<cTipRowItem*>{m_manager->m_needed_lbl, m_manager->m_money_value, m_manager->m_men_value}),
                  rowsOf(tip));
        EXPECT_EQ("100", m_manager->m_money_value->getText().asUTF8());
        // A price above what the player holds gets the bad look, and both the money and men
        // flashes run.
        EXPECT_EQ(cTipRowItem::LOOK_BAD, m_manager->m_money_value->getLook());
        EXPECT_TRUE(m_manager->moneyFlash()->isRunning());
        EXPECT_TRUE(m_manager->menFlash()->isRunning());

        // The same as an income neither looks bad nor pulses.
        m_manager->showInOutResTip("Sell", cGameResources(), price, Vector2(500, 500));
        EXPECT_EQ((std::vector<cTipRowItem*>{m_manager->m_income_lbl, m_manager->m_money_value,
                                             m_manager->m_men_value}),
                  rowsOf(tip));
        EXPECT_EQ(cTipRowItem::LOOK_OK, m_manager->m_money_value->getLook());
        EXPECT_FALSE(m_manager->moneyFlash()->isRunning());

        // From a level the player has started below "show_worker_param_lvl" on, builders are hidden.
        cProfile profile(UTFString("Tester"));
        cProfile::setIntProperty("MaxLaunchedLvl", 1);
        m_manager->showInOutResTip("Repair", price, cGameResources(), Vector2(500, 500));
        EXPECT_EQ((std::vector<cTipRowItem*>{m_manager->m_needed_lbl, m_manager->m_money_value}), rowsOf(tip));
        cGameResources men_only;
        men_only.addItem(RESOURCE_MEN, 3);
        // With a price of men only and the men row hidden, the tip has no rows, not even the
        // needed label.
        m_manager->showInOutResTip("Hire", men_only, cGameResources(), Vector2(500, 500));
        EXPECT_TRUE(rowsOf(tip).empty());
    }

    TEST_F(TipsManagerTest, HidingRefreshingAndDestroyedUnits)
    {
        cUnitPtr hut = place("Hut");
        cUnitPtr shack = place("Shack");
        // A tool-button tip with empty resources.
        m_manager->showInOutResTip("Repair", cGameResources(), cGameResources(), Vector2(10, 10));
        // Unhovering a unit leaves the tool-button tip; hiding all takes it too.
        m_manager->unitUnhovered();
        EXPECT_TRUE(m_manager->toolBtnTip()->isOwnVisible());
        EXPECT_FALSE(m_manager->normalUnitTip()->isOwnVisible());
        m_manager->hideAllTooltips();
        EXPECT_FALSE(m_manager->toolBtnTip()->isOwnVisible());

        // A changed unit is shown again: here it has turned into a problem.
        m_manager->unitHovered(hut.get());
        // Losing power alone does not refresh the tip; only a frame after the change flag is set
        // does. That frame clears the flag and swaps the normal tip for the problem tip.
        hut->setPowerOn(false);
        frame(0.1f);
        EXPECT_TRUE(m_manager->normalUnitTip()->isOwnVisible()) << "no change flag: no refresh";
        hut->setChanged(true);
        frame(0.1f);
        EXPECT_FALSE(hut->getChanged());
        EXPECT_FALSE(m_manager->normalUnitTip()->isOwnVisible());
        EXPECT_TRUE(m_manager->problemUnitTip()->isOwnVisible());

        // Destroying another unit leaves the tip; destroying its unit takes every tip.
        m_manager->onUnitDestroy(shack);
        EXPECT_TRUE(m_manager->problemUnitTip()->isOwnVisible());
        m_manager->onUnitDestroy(hut);
        EXPECT_FALSE(m_manager->problemUnitTip()->isOwnVisible());
        EXPECT_EQ(nullptr, m_manager->tipUnit());
    }

    TEST_F(TipsManagerTest, BuildTipsByCategory)
    {
        struct sCase
        {
            const char* type;
            const char* tip;
            std::set<std::string> texts;
            std::set<std::string> child_texts;
        };
        // A commercial type with PplMax gets the capacity tip. Only one bonus shows even when a
        // type has two: Shop shows its rent bonus and not its bank bonus, Cafe its people bonus
        // and not its eco bonus. WaterCleaner's child says "unit", Park's says "park".
        const sCase cases[] = {
            {"Hut", "house", {"rent_val", "power_txt", "power_val_neg", "eco_txt", "eco_val_neg", "ppl_txt", "people_val"}, {}},
            {"Shop", "commercial", {}, {"rent_bonus"}},
            {"Bank", "commercial", {}, {"bank_bonus"}},
            {"Cafe", "commercial", {}, {"ppl_bonus"}},
            {"Kiosk", "commercial", {}, {}},
            {"CafeGood", "capacity", {"pplcap", "pplcapvalue"}, {"ppl_bonus"}},
            {"Office", "capacity", {"pplcap", "pplcapvalue"}, {}},
            {"WaterCleaner", "eco", {"eco_txt", "eco_val"}, {"unit"}},
            {"Park", "eco", {"eco_txt", "eco_val"}, {"park"}},
            {"Plant", "industrial", {"power_txt", "power_val"}, {}},
        };
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(c.type);
            m_manager->showBuildUnitTip(type(c.type), m_button);
            cToolTip* tip = m_manager->currentToolTip();
            ASSERT_NE(nullptr, tip);
            const std::string chosen = tip == m_manager->buildHouseTip()                ? "house"
                                       : tip == m_manager->buildCommercialTip()         ? "commercial"
                                       : tip == m_manager->buildCommercialCapTip()      ? "capacity"
                                       : tip == m_manager->buildEcoTip()                ? "eco"
                                       : tip == m_manager->buildIndustrialTip()         ? "industrial"
                                                                                        : "other";
            EXPECT_EQ(c.tip, chosen);
            // The build tip hangs on the button it was shown for.
            EXPECT_EQ(m_button, tip->getParent());
            EXPECT_TRUE(tip->isOwnVisible());
            EXPECT_EQ(c.texts, shownTexts(tip, kValueTags, 20));
            // Only cascade tips have a child whose texts can be checked.
            if (cCascadeTip* cascade = dynamic_cast<cCascadeTip*>(tip))
            {
                EXPECT_EQ(c.child_texts, shownTexts(cascade->child(), kChildTags, 10));
            }
        }
        // Hut's level values appear in the house tip: rent 40 as "+40" and power consumption 3 as
        // "-3". Only the pictures for rent, negative power, negative ecology and people show.
        m_manager->showBuildUnitTip(type("Hut"), m_button);
        EXPECT_EQ("+40", m_manager->buildHouseTip()->text("rent_val")->getText().asUTF8());
        EXPECT_EQ("-3", m_manager->buildHouseTip()->text("power_val_neg")->getText().asUTF8());
        EXPECT_EQ((std::set<std::string>{"rent", "power_neg", "ecology_neg", "people"}),
                  shownPics(m_manager->buildHouseTip()));
        m_manager->showBuildUnitTip(type("CafeGood"), m_button);
        EXPECT_EQ("5", m_manager->buildCommercialCapTip()->text("pplcapvalue")->getText().asUTF8());
        // Showing another build tip hides the one before and takes it off the button.
        EXPECT_FALSE(m_manager->buildHouseTip()->isOwnVisible()) << "the tip shown before goes";
        EXPECT_EQ(nullptr, m_manager->buildHouseTip()->getParent());

        // A category without a build tip is logged once and shows nothing.
        m_manager->hideAllTooltips();
        // It is shown twice so the same category goes unhandled twice; no build tip shows and none
        // hangs on the button.
        m_manager->showBuildUnitTip(type("Dump"), m_button);
        m_manager->showBuildUnitTip(type("Dump"), m_button);
        for (cToolTip* tip : {m_manager->buildHouseTip(), static_cast<cToolTip*>(m_manager->buildCommercialTip()),
                              static_cast<cToolTip*>(m_manager->buildCommercialCapTip()),
                              static_cast<cToolTip*>(m_manager->buildEcoTip()), m_manager->buildIndustrialTip()})
            EXPECT_FALSE(tip->isOwnVisible());
        for (cView* child : m_button->getChildren())
            EXPECT_EQ(nullptr, dynamic_cast<cToolTip*>(child));
    }

    TEST_F(TipsManagerTest, CategoryInterfaceAndGoalTips)
    {
        const char* const names[] = {"houses", "commercial", "eco", "industrial"};
        // Categories run from -1 to 4 to take in one value on each side of the four valid ones.
        // Outside 0 to 3 the category tip still shows, but with no texts in it or its child.
        for (Int category = -1; category <= 4; ++category)
        {
            SCOPED_TRACE(category);
            m_manager->showBuildCategoryTip(category, m_button);
            cCascadeTip* tip = m_manager->buildCategoryTip();
            EXPECT_TRUE(tip->isOwnVisible());
            const std::set<std::string> expected =
                category >= 0 && category < 4 ? std::set<std::string>{names[category]} : std::set<std::string>{};
            EXPECT_EQ(expected, shownTexts(tip, kValueTags, 20));
            EXPECT_EQ(expected, shownTexts(tip->child(), kChildTags, 10));
        }

        // The interface tip shows only the text tagged by the argument and hides the category tip.
        // An unknown tag shows nothing.
        m_manager->showGuiInfoTip("buymen", m_button);
        EXPECT_EQ(std::set<std::string>{"buymen"}, shownTexts(m_manager->guiTip(), kValueTags, 20));
        EXPECT_FALSE(m_manager->buildCategoryTip()->isOwnVisible());
        m_manager->showGuiInfoTip("no such tag", m_button);
        EXPECT_TRUE(shownTexts(m_manager->guiTip(), kValueTags, 20).empty());

        cToolTip* info = m_manager->infoTip();
        // Old texts are planted so the goal tip can be seen clearing UnitName and InfoMsg before
        // it sets GoalMsg.
        info->setText("UnitName", "old");
        info->setText("InfoMsg", "old");
        m_manager->showGoalTip("Build 3 houses", m_button);
        EXPECT_EQ("", info->text("UnitName")->getText().asUTF8());
        EXPECT_EQ("", info->text("InfoMsg")->getText().asUTF8());
        EXPECT_EQ("Build 3 houses", info->text("GoalMsg")->getText().asUTF8());
        EXPECT_EQ(m_button, info->getParent());
        EXPECT_EQ(info, m_manager->currentToolTip());
    }

    TEST_F(TipsManagerTest, UpgradeTipsShowThePriceAndWhatTheFeatureBrings)
    {
        // With money enough, the price row is not short.
        m_game->m_resources.addItem(RESOURCE_MONEY, 1000);
        cUnitPtr plant = place("Plant");
        m_manager->showUpgradeTip("Power up", type("Plant"), 0, true, Vector2(400, 400), plant);
        cTip* tip = m_manager->toolBtnTip();
        EXPECT_TRUE(tip->isOwnVisible());
        EXPECT_EQ("Power up", tip->text("UnitName")->getText().asUTF8());
        std::vector<cTipRowItem*> rows = rowsOf(tip);
        // The rows start with the needed label and end with the power effect. The plant's upgrade
        // gives no PowerSupply, which is why the effect reads "0".
        ASSERT_GE(rows.size(), 3u);
        EXPECT_EQ(m_manager->m_needed_lbl, rows.front());
        EXPECT_EQ(m_manager->m_pwr_effect, rows.back());
        EXPECT_EQ("0", m_manager->m_pwr_effect->getText().asUTF8()) << "a feature that changes no power still says so";
        m_manager->hideAllTooltips();

        // No eco gain: the next multiplier while the town's ecology is above 0, else nothing.
        cUnitPtr air = place("AirControl");
        // AirControl's level multiplier of 1.5 plus its EcoUps 0.5 gives "x2.0" while the ecology
        // is 10. At an ecology of 0 the eco effect row is left out.
        m_game->m_eco_value = 10;
        m_manager->showUpgradeTip("Cleaner air", type("AirControl"), 0, false, Vector2(400, 400), air);
        EXPECT_EQ("x2.0", m_manager->m_eco_effect->getText().asUTF8());
        rows = rowsOf(tip);
        EXPECT_NE(rows.end(), std::find(rows.begin(), rows.end(), m_manager->m_eco_effect));
        m_manager->hideAllTooltips();
        m_game->m_eco_value = 0;
        m_manager->showUpgradeTip("Cleaner air", type("AirControl"), 0, false, Vector2(400, 400), air);
        rows = rowsOf(tip);
        EXPECT_EQ(rows.end(), std::find(rows.begin(), rows.end(), m_manager->m_eco_effect));
    }

    TEST_F(TipsManagerTest, TheManagerFreesItsWindowsAndLeavesTheButtonsItHungOn)
    {
        // The manager is dropped first, so the processed-view count below is taken with no manager
        // present.
        m_manager.reset();
        cUnitPtr hut = place("Hut");
        const size_t processed = cUI::getProcessSet().size();
        m_manager.reset(new TooltipManager());
        m_manager->showBuildUnitTip(type("Hut"), m_button);
        m_manager->showInOutResTip("Repair", cGameResources(), cGameResources(), Vector2(10, 10));
        m_manager->unitHovered(hut.get());
        // After three tips were shown, freeing the manager leaves no tooltip on the button, the
        // process set back at its former size and no singleton.
        m_manager.reset();
        for (cView* child : m_button->getChildren())
            EXPECT_EQ(nullptr, dynamic_cast<cToolTip*>(child));
        EXPECT_EQ(processed, cUI::getProcessSet().size());
        EXPECT_EQ(nullptr, TooltipManager::getSingletonPtr());
    }

    // A finished action refreshes every unit of a busy level and unhovers those away from the
    // pointer: a tip on screen is hidden once, and tips already hidden are not hidden again, however
    // many units there are. The tool-button tip stays.
    TEST_F(TipsManagerTest, AFinishedActionHidesOnlyTheTipsOnScreenAndEachOnce)
    {
        // Points the game at the manager, so the finished action's refresh reaches the tips.
        sLevelInterfaces interfaces;
        interfaces.tooltips = m_manager.get();
        m_game->setInterfaces(interfaces);
        // Well away from the pointer, which stands at the corner.
        for (int i = 0; i < 200; ++i)
            m_game->m_units.push_back(place("Hut", Vector2(300.0f + (i % 20) * 30.0f, 200.0f + (i / 20) * 30.0f)));
        cUnitPtr hut = m_game->m_units.front();
        for (cPicture* tip : std::initializer_list<cPicture*>{
                 m_manager->normalUnitTip(), m_manager->problemUnitTip(), m_manager->toolBtnTip(),
                 m_manager->infoTip(), m_manager->buildCategoryTip(), m_manager->buildHouseTip(),
                 m_manager->buildCommercialTip(), m_manager->buildCommercialCapTip(), m_manager->buildEcoTip(),
                 m_manager->buildIndustrialTip(), m_manager->guiTip()})
            tip->onHid = &countHide;

        struct sCase
        {
            const char* name;
            std::function<void()> show;
            int hides;
            cPicture* stays;
        };
        // One hide for a unit tip and one for a build tip, however many units are refreshed. The
        // tool-button tip is never hidden and stays on screen.
        const sCase cases[] = {
            {"no tip on screen", [] {}, 0, nullptr},
            {"a unit's tip", [&] { m_manager->unitHovered(hut.get()); }, 1, nullptr},
            {"a build button's tip", [&] { m_manager->showBuildUnitTip(type("Hut"), m_button); }, 1, nullptr},
            {"the tool-button tip",
             [&] { m_manager->showInOutResTip("Repair", cGameResources(), cGameResources(), Vector2(10, 10)); }, 0,
             m_manager->toolBtnTip()},
        };
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(c.name);
            c.show();
            // The count is reset after the tip is shown, so only hides caused by the finished
            // action are counted.
            g_tip_hides = 0;
            // runAction starts the action and Update finishes it, which triggers the level's
            // refresh.
            m_game->gameController().runAction(std::make_shared<FinishingAction>(), false);
            m_game->gameController().Update();
            EXPECT_EQ(c.hides, g_tip_hides);
            EXPECT_FALSE(m_manager->normalUnitTip()->isOwnVisible());
            EXPECT_FALSE(m_manager->buildHouseTip()->isOwnVisible());
            EXPECT_EQ(nullptr, m_manager->buildHouseTip()->getParent());
            if (c.stays)
            {
                EXPECT_TRUE(c.stays->isOwnVisible());
            }

            // The next finish finds nothing left to hide.
            m_game->gameController().runAction(std::make_shared<FinishingAction>(), false);
            m_game->gameController().Update();
            EXPECT_EQ(c.hides, g_tip_hides);
            // Clears every tip so the next case starts with none.
            m_manager->hideAllTooltips();
        }
    }

    TEST_F(TipsManagerTest, MissingFileAndNodesAreLoggedAndLeaveEmptyTips)
    {
        m_manager.reset();
        // An empty Tooltip node gives the manager none of the nodes it names. Hovering, showing a
        // build tip and hiding all must still run without throwing.
        writeGameFile("UI/Tooltip.xml", "<Tooltip/>");
        m_manager.reset(new TooltipManager());
        cUnitPtr hut = place("Hut");
        m_manager->unitHovered(hut.get());
        m_manager->showBuildUnitTip(type("Hut"), m_button);
        m_manager->hideAllTooltips();
        // A second manager built while m_manager exists is expected to throw an Ogre::Exception.
        EXPECT_THROW(TooltipManager(), Ogre::Exception);
    }
}
