// The game configuration: every key with its type, its element and its value when absent; values
// it cannot read; the three lists and a zero price divisor; when the workers panel shows; the road
// geometry for both sides of the road; a missing file; the file the game ships. Also the clock
// text and the price rounding the game's texts use.
#include "EffectsFixture.h"
#include "GameConfig.h"
#include "GameConstants.h"
#include "vrxConstants.h"
#include "vrxProfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <variant>

namespace vrx::test
{
    namespace
    {
        // The order of the alternatives is what distinctText's switch counts on: index 0 is Bool,
        // 1 Int, 2 UInt, 3 Float, 4 Vector2, and every later index, now only Color, takes the
        // default branch, so a new alternative needs its own case there.
        typedef std::variant<Bool cGameConfig::*, Int cGameConfig::*, UInt cGameConfig::*, Float cGameConfig::*,
                             Vector2 cGameConfig::*, Color cGameConfig::*>
            tMember;

        // One row per configuration key: the attribute name, where the attribute sits, a pointer
        // to the member it fills and the text its absent value reads as, so the same table drives
        // writing the file and checking the object.
        struct sKey
        {
            const char* name;
            // True for keys read from the child element "UI"; configXml writes them there only
            // when withUi is set, and the shipped-file test looks for them there.
            Bool ui;
            // The variant alternative picks the member's type, which std::visit in holds and the
            // switch in distinctText both dispatch on.
            tMember member;
            // The value when the file does not give the key; null where the game has none.
            const char* fallback;
        };

        // Every key, in the order of the file's description.
        const sKey kKeys[] = {
            {"UsePyro", true, &cGameConfig::m_use_pyro, "false"},
            {"fade_buffer_time", true, &cGameConfig::m_fade_buffer_time, "0"},
            {"fade_time", true, &cGameConfig::m_fade_time, "0"},
            {"fade_alpha", true, &cGameConfig::m_fade_alpha, "0"},
            {"waste_show_time", true, &cGameConfig::m_waste_show_time, "0"},
            {"feature_show_time", true, &cGameConfig::m_feature_show_time, "0"},
            {"dimmish_color", true, &cGameConfig::m_dimmish_color, "1 1 1 1"},
            {"enemy_color", true, &cGameConfig::m_enemy_color, "1 1 1 1"},
            {"shake_freq", true, &cGameConfig::m_shake_freq, nullptr},
            {"shake_amp", true, &cGameConfig::m_shake_amp, nullptr},
            {"hide_features_time_k", true, &cGameConfig::m_hide_features_time_k, "0"},
            {"destroy_move_down_k", true, &cGameConfig::m_destroy_move_down_k, "0"},
            {"start_smoke_time_k", true, &cGameConfig::m_start_smoke_time_k, "0"},
            {"show_bubble_time", true, &cGameConfig::m_show_bubble_time, "0"},
            {"show_status_delay", true, &cGameConfig::m_show_status_delay, "0"},
            {"show_status_offset", true, &cGameConfig::m_show_status_offset, "0 0"},
            {"bubble_move_time", true, &cGameConfig::m_bubble_move_time, nullptr},
            {"rent_fly_time", true, &cGameConfig::m_rent_fly_time, nullptr},
            {"units_drag_offset", true, &cGameConfig::m_units_drag_offset, "0 0"},
            {"toolpanel_btn_deep", true, &cGameConfig::m_toolpanel_btn_deep, nullptr},
            {"toolpanel_sel_deep", true, &cGameConfig::m_toolpanel_sel_deep, nullptr},
            {"fly_param_offset", true, &cGameConfig::m_fly_param_offset, "0 0"},
            {"fly_param_delay", true, &cGameConfig::m_fly_param_delay, nullptr},
            {"fly_rent_dst_pos", true, &cGameConfig::m_fly_rent_dst_pos, "0 0"},
            {"tips_flip_screen_pos", true, &cGameConfig::m_tips_flip_screen_pos, "0 0"},
            {"repair_rows", true, &cGameConfig::m_repair_rows, nullptr},
            {"repair_tiles_offset", true, &cGameConfig::m_repair_tiles_offset, "0 0"},
            {"repair_row_deep", true, &cGameConfig::m_repair_row_deep, nullptr},
            {"right_side_deep", true, &cGameConfig::m_right_side_deep, nullptr},
            {"repair_tiles_time", true, &cGameConfig::m_repair_tiles_time, nullptr},
            {"build_pyro_deep", true, &cGameConfig::m_build_pyro_deep, nullptr},
            {"units_pyro_deep_offset", true, &cGameConfig::m_units_pyro_deep_offset, nullptr},
            {"power_off_time", true, &cGameConfig::m_power_off_time, nullptr},
            {"power_off_dt", true, &cGameConfig::m_power_off_dt, nullptr},
            {"birds_density", true, &cGameConfig::m_birds_density, nullptr},
            {"rent_sound_delay", true, &cGameConfig::m_rent_sound_delay, nullptr},
            {"max_toolpanel_y", true, &cGameConfig::m_max_toolpanel_y, nullptr},
            {"eco_rent_show_time", true, &cGameConfig::m_eco_rent_show_time, "0"},
            {"green_unit_color", true, &cGameConfig::m_green_unit_color, "1 1 1 1"},
            {"red_unit_color", true, &cGameConfig::m_red_unit_color, "1 1 1 1"},
            {"show_eco_param_lvl", false, &cGameConfig::m_show_eco_param_lvl, nullptr},
            {"show_worker_param_lvl", false, &cGameConfig::m_show_worker_param_lvl, nullptr},
            {"show_ppl_param_lvl", false, &cGameConfig::m_show_ppl_param_lvl, nullptr},
            {"show_power_param_lvl", false, &cGameConfig::m_show_power_param_lvl, nullptr},
            {"critical_eco_value", false, &cGameConfig::m_critical_eco_value, "0"},
            {"critical_money_value", false, &cGameConfig::m_critical_money_value, "0"},
            {"destroy_resin_k", false, &cGameConfig::m_destroy_resin_k, "0"},
            {"destroy_resout_k", false, &cGameConfig::m_destroy_resout_k, "0"},
            {"destroy_resout_cracked", false, &cGameConfig::m_destroy_resout_cracked, "0"},
            {"houses_rent_k", false, &cGameConfig::m_houses_rent_k, "0"},
            {"houses_rent_kk", false, &cGameConfig::m_houses_rent_kk, "0"},
            {"auto_rent_time", false, &cGameConfig::m_auto_rent_time, "0"},
            {"repair_mats_factor", false, &cGameConfig::m_repair_mats_factor, "0"},
            {"repair_men_factor", false, &cGameConfig::m_repair_men_factor, "0"},
            {"repair_time_factor", false, &cGameConfig::m_repair_time_factor, "0"},
            {"destroy_time_factor", false, &cGameConfig::m_destroy_time_factor, "0"},
            {"destroy_men_factor", false, &cGameConfig::m_destroy_men_factor, "0"},
            {"one_material_cost", false, &cGameConfig::m_one_material_cost, "0"},
            {"eco_point_cost", false, &cGameConfig::m_eco_point_cost, "0"},
            {"power_point_cost", false, &cGameConfig::m_power_point_cost, "0"},
            {"power_upgrade_cost_k", false, &cGameConfig::m_power_upgrade_cost_k, "0"},
            {"sell_price_k", false, &cGameConfig::m_sell_price_k, "0"},
            {"buy_price_k", false, &cGameConfig::m_buy_price_k, "0"},
            {"buy_waste_price_k", false, &cGameConfig::m_buy_waste_price_k, nullptr},
            {"sell_fast_price_k", false, &cGameConfig::m_sell_fast_price_k, "0"},
            {"sell_slow_time", false, &cGameConfig::m_sell_slow_time, "0"},
            {"sell_fast_time", false, &cGameConfig::m_sell_fast_time, "0"},
            {"discount_time", false, &cGameConfig::m_discount_time, "0"},
            {"discount_k", false, &cGameConfig::m_discount_k, "0"},
            {"rate_init", false, &cGameConfig::m_rate_init, "0"},
            {"max_turn_speed", false, &cGameConfig::m_max_turn_speed, "0"},
            {"ped_live_time", false, &cGameConfig::m_ped_live_time, "0"},
            {"eco_effect_distance", false, &cGameConfig::m_eco_effect_distance, "0"},
            {"weak_rep", false, &cGameConfig::m_weak_rep, nullptr},
            {"silver_rep", false, &cGameConfig::m_silver_rep, nullptr},
            {"gold_rep", false, &cGameConfig::m_gold_rep, nullptr},
            {"max_unit_size", false, &cGameConfig::m_max_unit_size, "0"},
            {"max_money_value", false, &cGameConfig::m_max_money_value, "0"},
            {"max_income_value", false, &cGameConfig::m_max_income_value, nullptr},
            {"max_workers_value", false, &cGameConfig::m_max_workers_value, nullptr},
            {"max_param_value", false, &cGameConfig::m_max_param_value, nullptr},
        };

        // A value of the member's type that no other key gets, by the key's position, as text.
        String distinctText(const sKey& key, int index)
        {
            // Adding 100 keeps every text at three digits and different per position, so a key
            // filled from a neighbour's attribute would hold the wrong number; index 3 gives
            // "103", "-103", "103.5" or "103 103.25" by type.
            const String n = std::to_string(index + 100);
            // A multiple of 1/64 is exact in binary, so the six decimals std::to_string prints
            // read back to the same float and the equality in holds can be exact; index 6 gives
            // "0.093750".
            const String fraction = std::to_string(index / 64.0);
            switch (key.member.index())
            {
            // Every Bool key gets true, which differs from the "false" an absent UsePyro reads as.
            case 0: return "true";
            // A negative number shows that Int members keep their sign, which a UInt could not.
            case 1: return "-" + n;
            case 2: return n;
            case 3: return n + ".5";
            // The two components differ (.0 against .25), so swapped x and y would be caught.
            case 4: return n + " " + n + ".25";
            // The red and blue channels take the position-based fraction while green and alpha
            // stay fixed, so the channels cannot be confused with each other.
            default: return fraction + " 0.5 " + fraction + " 0.25";
            }
        }

        // Whether the member holds what the text reads as, and what it holds, for the message.
        ::testing::AssertionResult holds(const cGameConfig& config, const sKey& key, const String& text)
        {
            // std::visit instantiates the lambda once per member type, so parseValue and
            // operator== are each used with that type.
            return std::visit(
                [&](auto member) -> ::testing::AssertionResult {
                    // Seeding expected from the member gives it the right type; parseValue then
                    // overwrites it with what the text reads as, so the comparison is by value,
                    // not by text, and "0" matches 0.0.
                    auto expected = config.*member;
                    parseValue(expected, text);
                    if (config.*member == expected)
                        return ::testing::AssertionSuccess();
                    std::ostringstream said;
                    // The held value is streamed for the failure message, so each alternative type
                    // needs an operator<<.
                    said << key.name << " holds " << config.*member << ", not " << text;
                    return ::testing::AssertionFailure() << said.str();
                },
                key.member);
        }

        // The configuration file with every key given by value(key, index) (skipped when empty),
        // the "UI" keys in the element "UI" when withUi, else on the root beside the others.
        String configXml(const std::function<String(const sKey&, int)>& value, Bool withUi, const String& lists = "")
        {
            // root collects the attributes of the GameConfig element itself, ui those of its "UI"
            // child; both start with a space before each attribute.
            String root, ui;
            for (size_t i = 0; i < sizeof(kKeys) / sizeof(kKeys[0]); ++i)
            {
                // The position is passed so distinctText can make each key's value differ from the
                // others.
                const String text = value(kKeys[i], static_cast<int>(i));
                // An empty text leaves the key out of the file entirely, which is how the tests
                // check absent keys.
                if (text.empty())
                    continue;
                (kKeys[i].ui && withUi ? ui : root) += String(" ") + kKeys[i].name + "=\"" + text + "\"";
            }
            // With withUi false, no "UI" element is written at all; lists is raw XML appended
            // after it, so the list elements become further children of GameConfig.
            return "<GameConfig" + root + ">" + (withUi ? "<UI" + ui + "/>" : "") + lists + "</GameConfig>";
        }
    }

    // Each test builds configurations through load and leaves the deleting of the singleton to
    // TearDown.
    class GameConfig : public EffectsFixture
    {
    protected:
        void TearDown() override
        {
            // load allocates the configuration with new, and only the singleton pointer reaches it
            // afterwards; deleting null is harmless when a test never built one.
            delete cGameConfig::getSingletonPtr();
            // Clears the profile properties the workers test sets, so they do not carry into the
            // next test.
            cProfile::clearAllProps();
            EffectsFixture::TearDown();
        }

        cGameConfig& load(const String& xml)
        {
            // The previous instance goes first, so a reference that an earlier load returned
            // dangles after this call, as in each pass of the road test.
            delete cGameConfig::getSingletonPtr();
            return *new cGameConfig(element(xml));
        }
    };

    TEST_F(GameConfig, EveryKeyIsReadFromItsElementWithItsType)
    {
        const cGameConfig& config = load(configXml(distinctText, true));
        for (size_t i = 0; i < sizeof(kKeys) / sizeof(kKeys[0]); ++i)
            EXPECT_TRUE(holds(config, kKeys[i], distinctText(kKeys[i], static_cast<int>(i))));
        // No log line beginning "GameConfig.xml: " means the reader complained about none of the
        // values.
        EXPECT_TRUE(linesWith("GameConfig.xml: ").empty());
    }

    TEST_F(GameConfig, AbsentKeysAndTheUiKeysWithoutTheirElementKeepTheirValues)
    {
        // An empty root gives every key its absent value; keys with a null fallback have no such
        // value and are skipped.
        const cGameConfig& empty = load("<GameConfig/>");
        for (const sKey& key : kKeys)
        {
            if (key.fallback)
            {
                EXPECT_TRUE(holds(empty, key, key.fallback));
            }
        }

        // Without the element "UI", its keys on the root are not read; the root's own keys are.
        const cGameConfig& noUi = load(configXml(distinctText, false));
        for (size_t i = 0; i < sizeof(kKeys) / sizeof(kKeys[0]); ++i)
        {
            const sKey& key = kKeys[i];
            if (!key.ui)
            {
                // Keys outside "UI" are read from the root whatever withUi is.
                EXPECT_TRUE(holds(noUi, key, distinctText(key, static_cast<int>(i))));
            }
            else if (key.fallback)
            {
                // A "UI" key written on the root must still hold its absent value, which shows the
                // root attribute was ignored.
                EXPECT_TRUE(holds(noUi, key, key.fallback));
            }
        }
    }

    TEST_F(GameConfig, ValuesItCannotReadKeepTheKeysValueAndAreLogged)
    {
        struct sCase
        {
            const char* key;
            const char* text;
        };
        // Each text fails its type in a different way: "12" gives a Vector2 only one component,
        // "red" is not four numbers, and "nan" is a token a plain number check might still accept.
        const sCase cases[] = {
            {"fade_time", "soon"},
            {"units_drag_offset", "12"},
            {"dimmish_color", "red"},
            {"UsePyro", "maybe"},
            {"houses_rent_kk", "x1"},
            {"max_unit_size", "lots"},
            {"shake_amp", "nan"},
        };
        // Only the listed keys appear in the file; the rest are left absent.
        auto value = [&](const sKey& key, int) -> String {
            for (const sCase& c : cases)
            {
                if (c.key == String(key.name))
                    return c.text;
            }
            return "";
        };
        const cGameConfig& config = load(configXml(value, true));
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(c.key);
            for (const sKey& key : kKeys)
            {
                if (c.key == String(key.name))
                {
                    // A key with no fallback is expected to hold 0, which is what shake_amp keeps
                    // after rejecting "nan".
                    EXPECT_TRUE(holds(config, key, key.fallback ? key.fallback : "0"));
                }
            }
            // Exactly one log line is expected for each bad value, naming both the text and the
            // key.
            EXPECT_EQ(1u, linesWith(String("GameConfig.xml: the value \"") + c.text + "\" of \"" + c.key).size());
        }
    }

    TEST_F(GameConfig, ListsKeepTheirOrderAndAZeroPriceDivisorBecomesOne)
    {
        // Every key is left out, so only the three lists are read.
        const cGameConfig& config = load(configXml([](const sKey&, int) { return String(); }, true,
                                                   "<EcoRates><R value='0.5'/><R value='2'/><R/></EcoRates>"
                                                   "<EcoUpgradeK><K value='4'/><K value='0'/><K value='2'/></EcoUpgradeK>"
                                                   "<BuyMenTable><Men amount='5' price='100'/><Men amount='12'/>"
                                                   "<Men price='7'/></BuyMenTable>"));
        // An R element without a value reads as 0 and keeps its place rather than being dropped.
        EXPECT_EQ((std::vector<Float>{0.5f, 2.0f, 0.0f}), config.m_eco_rates);
        // The 0 at level 1 is stored as 1, so a price divided by it stays finite; the log line
        // below records the change.
        EXPECT_EQ((std::vector<Float>{4.0f, 1.0f, 2.0f}), config.m_eco_upgrades_k);
        EXPECT_EQ(1u, linesWith("GameConfig.xml: the EcoUpgradeK factor of eco feature level 1 is 0").size());
        // A missing amount or price reads as 0, giving {12, 0} and {0, 7}.
        EXPECT_EQ((cGameConfig::tResPrices{{5, 100}, {12, 0}, {0, 7}}), config.RES_PRICES);

        struct sCase
        {
            Int level;
            Float factor;
        };
        // A level past the list divides by 1, and says so once however often it is asked.
        const sCase cases[] = {{0, 4.0f}, {1, 1.0f}, {2, 2.0f}, {3, 1.0f}, {-1, 1.0f}};
        // Asking twice shows that the log line about a missing level is written once, not once per
        // call.
        for (int round = 0; round < 2; ++round)
        {
            for (const sCase& c : cases)
                EXPECT_EQ(c.factor, config.ecoUpgradeK(c.level)) << c.level;
        }
        // The second round added no line, although level 3 was asked for twice.
        EXPECT_EQ(1u, linesWith("no EcoUpgradeK factor for eco feature level 3").size());
        EXPECT_EQ(1u, linesWith("no EcoUpgradeK factor for eco feature level -1").size());

        // A file without the list elements leaves all three lists empty.
        const cGameConfig& none = load("<GameConfig/>");
        EXPECT_TRUE(none.m_eco_rates.empty());
        EXPECT_TRUE(none.m_eco_upgrades_k.empty());
        EXPECT_TRUE(none.RES_PRICES.empty());
    }

    TEST_F(GameConfig, WorkersShowFromTheirLevelOnOrForAPlayerWhoStartedNone)
    {
        cGameConfig& config = load("<GameConfig show_worker_param_lvl='4'/>");
        struct sCase
        {
            // -1 means the property is never set, since every case starts from cleared properties.
            Int highest; // -1: the player has started no level
            Bool shown;
        };
        // With the threshold at 4, a highest level of 3 hides the panel, 4 and 9 show it, and a
        // player who has started no level sees it.
        const sCase cases[] = {{-1, true}, {3, false}, {4, true}, {9, true}};
        for (const sCase& c : cases)
        {
            cProfile::clearAllProps();
            if (c.highest >= 0)
                cProfile::setIntProperty("MaxLaunchedLvl", c.highest);
            EXPECT_EQ(c.shown, config.showWorkerParam()) << c.highest;
        }
    }

    TEST_F(GameConfig, RoadGeometryFollowsTheSideOfTheRoad)
    {
        struct sRow
        {
            UInt mask;
            Int type;
            Vector2 dir; // right-hand traffic
        };
        // Twenty straight and end pieces with their type and right-hand direction; types 1 and 2
        // are the two lanes that swap sides.
        const sRow rows[] = {
            {0x2c, 1, {1, 0}},  {0x43, 1, {-1, 0}}, {0xc4, 1, {0, 1}},  {0x32, 1, {0, -1}}, {0x4c, 2, {-1, 0}},
            {0x23, 2, {1, 0}},  {0xc2, 2, {0, -1}}, {0x34, 2, {0, 1}},  {0x4e, 0, {-1, 0}}, {0x4f, 0, {-1, 0}},
            {0x47, 0, {-1, 0}}, {0x2e, 0, {1, 0}},  {0x2f, 0, {1, 0}},  {0x27, 0, {1, 0}},  {0xe4, 0, {0, 1}},
            {0xf4, 0, {0, 1}},  {0x74, 0, {0, 1}},  {0xe2, 0, {0, -1}}, {0xf2, 0, {0, -1}}, {0x72, 0, {0, -1}},
        };
        // Twenty-five junction masks, each mapped to type 3 with a zero direction; with the twenty
        // rows this makes the 45 entries the size check expects, so no other mask can have one.
        const UInt junctions[] = {0x33, 0x37, 0x3c, 0x3e, 0x3f, 0x73, 0x77, 0x7c, 0x7e, 0x7f, 0xc3, 0xc7, 0xcc,
                                  0xce, 0xcf, 0xe3, 0xe7, 0xec, 0xee, 0xef, 0xf3, 0xf7, 0xfc, 0xfe, 0xff};
        // A lone cell, the middle of a stretch three cells long and a road one cell wide have no row.
        const UInt absent[] = {0x00, 0x46, 0x06, 0x66};

        // The empty string loads no constants file, which must behave like "true"; only "false"
        // turns the road to the left-hand side.
        for (const char* side : {"", "true", "false"})
        {
            SCOPED_TRACE(side[0] ? side : "no constant");
            // The constants object lives until the end of the pass, across the load that reads it,
            // and is destroyed before the next side is written.
            std::unique_ptr<cConstants> constants;
            if (side[0])
            {
                writeGameFile(String("common/") + side + ".xml",
                              String("<constants><game right_side_roads='") + side + "'/></constants>");
                constants.reset(new cConstants());
                constants->load(String("common/") + side + ".xml");
            }
            const Bool left = String(side) == "false";
            const cGameConfig& config = load("<GameConfig/>");
            EXPECT_EQ(45u, config.m_road_types.size());
            for (const sRow& row : rows)
            {
                auto found = config.m_road_types.find(row.mask);
                ASSERT_NE(config.m_road_types.end(), found) << row.mask;
                // On the left-hand side 3 - type swaps lanes 1 and 2 while type 0 stays: mask 0x2c
                // becomes type 2 and its direction (1, 0) becomes (-1, 0).
                const Int type = left && row.type != 0 ? 3 - row.type : row.type;
                EXPECT_EQ(type, found->second.first) << row.mask;
                EXPECT_EQ(left ? -row.dir : row.dir, found->second.second) << row.mask;
            }
            for (UInt mask : junctions)
                EXPECT_EQ(std::make_pair(3, Vector2::ZERO), config.m_road_types.at(mask)) << mask;
            for (UInt mask : absent)
                EXPECT_EQ(0u, config.m_road_types.count(mask)) << mask;
        }
    }

    TEST_F(GameConfig, AMissingFileEndsStartUpNamingIt)
    {
        // No game data is registered here, so constructing without a file throws a String instead
        // of building a half-read configuration.
        EXPECT_THROW(cGameConfig(), String);
        // After the throw the singleton pointer stays null, so TearDown has nothing to delete.
        EXPECT_EQ(nullptr, cGameConfig::getSingletonPtr());
        EXPECT_EQ(1u, linesWith("The game cannot go on without \"GameConfig.xml\"").size());
    }

    TEST_F(GameConfig, TheShippedFileGivesEveryKeyTheGameHasNoValueFor)
    {
        // Registers the packed game data as a zip in the "GameData" group, searched recursively,
        // so the real GameConfig.xml is found.
        Ogre::ResourceGroupManager::getSingleton().addResourceLocation(std::string(VRX_TEST_DATA_DIR) + "/Data.pack",
                                                                       "Zip", "GameData", true);
        // The pointer is not kept; TearDown deletes the object through the singleton.
        const cGameConfig& config = *new cGameConfig();
        XmlResourcePtr file = iResourceManager::getSingleton().getXml("GameConfig.xml");
        iXml* root = file->getXml();
        iXml* ui = nullptr;
        ASSERT_TRUE(root->getChild("UI", ui));
        for (const sKey& key : kKeys)
        {
            // Only keys without an absent value must be given by the shipped file, since the game
            // would otherwise have nothing for them.
            if (!key.fallback)
            {
                EXPECT_FALSE((key.ui ? ui : root)->getAttribute(key.name).empty()) << key.name;
            }
        }
        EXPECT_EQ(1, config.m_houses_rent_kk);
        EXPECT_GE(config.m_eco_upgrades_k.size(), 1u);
        EXPECT_LE(config.m_eco_upgrades_k.size(), 3u);
        EXPECT_FALSE(config.RES_PRICES.empty());
        // front() is only evaluated when the expectation fails, which means the list is not empty.
        EXPECT_TRUE(linesWith("GameConfig.xml: ").empty()) << linesWith("GameConfig.xml: ").front();
    }

    TEST(GameUtilities, ClockText)
    {
        struct sCase
        {
            Int seconds;
            const char* text;
        };
        // Minutes wrap at the hour and hours are not shown: 3725 seconds is 62 minutes and 5
        // seconds, printed as "02:05".
        const sCase cases[] = {{0, "00:00"}, {65, "01:05"}, {3599, "59:59"}, {3600, "00:00"}, {3725, "02:05"}};
        for (const sCase& c : cases)
            EXPECT_EQ(c.text, convertTimeToStr(c.seconds).asUTF8()) << c.seconds;
    }

    TEST(GameUtilities, PricesRoundToMultiplesOfFive)
    {
        struct sCase
        {
            Float price;
            Int rounded;
        };
        const Float inf = std::numeric_limits<Float>::infinity();
        // Rounding goes to the nearest multiple of five, with halves away from zero: 7.5 gives 10,
        // -7.5 gives -10 and 2.4 gives 0.
        const sCase cases[] = {
            {7.4f, 5},   {7.5f, 10}, {12.49f, 10}, {-7.5f, -10}, {0.9f, 0},    {2.4f, 0},
            {2.5f, 5},   {4.9f, 5},  {99.0f, 100}, {0.0f, 0},
            // A price divided by nothing, or no number at all, stays inside Int.
            {inf, 2147483645}, {-inf, -2147483645}, {3e9f, 2147483645}, {std::nanf(""), 0},
        };
        for (const sCase& c : cases)
            EXPECT_EQ(c.rounded, roundPrice(c.price)) << c.price;
    }
}
