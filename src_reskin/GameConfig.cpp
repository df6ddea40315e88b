/*
 * Fills the cGameConfig singleton's public tuning members from "GameConfig.xml", or from a
 * document handed in, and then builds the road-type table. Each attribute goes through readKey,
 * which overwrites a member only when its text parses, so a scalar member keeps its in-class
 * default for a missing, empty or unreadable key. Three lists come from child elements: EcoRates
 * and EcoUpgradeK as floats, BuyMenTable as amount/price pairs. Lookups into EcoUpgradeK go
 * through ecoUpgradeK. The road table depends only on the traffic side taken from the constants
 * singleton, not on the XML.
 */
#include "GameConfig.h"
#include "GameConstants.h"
#include "vrxCallStack.h"
#include "vrxConstants.h"
#include "vrxLog.h"
#include "vrxParsers.h"
#include "vrxProfile.h"
#include "vrxXml.h"
#include "vrxXmlResource.h"

#include <cassert>
#include <cmath>
#include <limits>

namespace
{
    // Two different starting values per type: a text that moves both to one value is well formed,
    // one that leaves each where it was is not.
    template <class T>
    struct sProbe;
    // The primary template is only declared, so readKey compiles for these six types alone: Bool,
    // Int, UInt, Float, Vector2 and Color.
    template <>
    struct sProbe<vrx::Bool>
    {
        static vrx::Bool first() { return false; }
        static vrx::Bool second() { return true; }
    };
    template <>
    struct sProbe<vrx::Int>
    {
        static vrx::Int first() { return 0; }
        static vrx::Int second() { return 1; }
    };
    template <>
    struct sProbe<vrx::UInt>
    {
        static vrx::UInt first() { return 0; }
        static vrx::UInt second() { return 1; }
    };
    template <>
    struct sProbe<vrx::Float>
    {
        static vrx::Float first() { return 0.0f; }
        static vrx::Float second() { return 1.0f; }
    };
    template <>
    struct sProbe<vrx::Vector2>
    {
        static vrx::Vector2 first() { return vrx::Vector2::ZERO; }
        static vrx::Vector2 second() { return vrx::Vector2::UNIT_SCALE; }
    };
    template <>
    struct sProbe<vrx::Color>
    {
        static vrx::Color first() { return vrx::Color::Black; }
        static vrx::Color second() { return vrx::Color::White; }
    };

    // Every fault message is prefixed with the file name, so the log shows which configuration
    // file it comes from.
    void logFault(const vrx::String& what) { vrx::logError(cGameConfig::FILE_NAME + ": " + what); }

    // A missing or empty attribute keeps the member; so does a malformed one, which is logged.
    template <class T>
    void readKey(vrx::iXml* element, const vrx::String& key, T& member)
    {
        const vrx::String& text = element->getAttribute(key);
        // An absent attribute yields empty text and is skipped without any log entry, so optional
        // keys stay quiet.
        if (text.empty())
            return;
        T first = sProbe<T>::first();
        T second = sProbe<T>::second();
        // The same text is parsed into both probes. With "5" for an Int, 0 and 1 both become 5, so
        // they match and the member takes 5. With unreadable text, the probes are left at 0 and 1,
        // they differ, and the member is kept.
        vrx::parseValue(first, text);
        vrx::parseValue(second, text);
        if (first == second)
            member = first;
        else
            logFault("the value \"" + text + "\" of \"" + key + "\" is not understood; the key keeps its value");
    }
}

// The name is used both to load the resource and to prefix every fault message.
const vrx::String cGameConfig::FILE_NAME = "GameConfig.xml";

cGameConfig::cGameConfig()
{
    // The keys are read before the road table is built. The two steps share no state, because the
    // table uses only the traffic side.
    VRX_TRY
    loadXML();
    readRoadSide();
    VRX_CATCH("cGameConfig::cGameConfig()")
}

cGameConfig::cGameConfig(vrx::iXml* document)
{
    VRX_TRY
    loadXML(document);
    readRoadSide();
    VRX_CATCH("cGameConfig::cGameConfig(iXml* document)")
}

cGameConfig::~cGameConfig() = default;

void cGameConfig::loadXML()
{
    VRX_TRY
    vrx::XmlResourcePtr file = loadGameXml(FILE_NAME);
    // The document is still handed on when parsing failed. The log tells that every key keeps its
    // value.
    if (!file->isParsed())
        logFault("the file is not well-formed XML; every key keeps its value");
    loadXML(file->getXml());
    VRX_CATCH("void cGameConfig::loadXML()")
}

void cGameConfig::loadXML(vrx::iXml* root)
{
    VRX_TRY
    vrx::iXml* ui = nullptr;
    // Keys under "UI" are read only when that child exists. The root keys below are read either
    // way.
    if (root->getChild("UI", ui))
    {
        readKey(ui, "UsePyro", m_use_pyro);
        readKey(ui, "fade_buffer_time", m_fade_buffer_time);
        readKey(ui, "fade_time", m_fade_time);
        readKey(ui, "fade_alpha", m_fade_alpha);
        readKey(ui, "waste_show_time", m_waste_show_time);
        readKey(ui, "feature_show_time", m_feature_show_time);
        readKey(ui, "dimmish_color", m_dimmish_color);
        readKey(ui, "enemy_color", m_enemy_color);
        readKey(ui, "shake_freq", m_shake_freq);
        readKey(ui, "shake_amp", m_shake_amp);
        readKey(ui, "hide_features_time_k", m_hide_features_time_k);
        readKey(ui, "destroy_move_down_k", m_destroy_move_down_k);
        readKey(ui, "start_smoke_time_k", m_start_smoke_time_k);
        readKey(ui, "show_bubble_time", m_show_bubble_time);
        readKey(ui, "show_status_delay", m_show_status_delay);
        readKey(ui, "show_status_offset", m_show_status_offset);
        readKey(ui, "bubble_move_time", m_bubble_move_time);
        readKey(ui, "rent_fly_time", m_rent_fly_time);
        readKey(ui, "units_drag_offset", m_units_drag_offset);
        readKey(ui, "toolpanel_btn_deep", m_toolpanel_btn_deep);
        readKey(ui, "toolpanel_sel_deep", m_toolpanel_sel_deep);
        readKey(ui, "fly_param_offset", m_fly_param_offset);
        readKey(ui, "fly_param_delay", m_fly_param_delay);
        readKey(ui, "fly_rent_dst_pos", m_fly_rent_dst_pos);
        readKey(ui, "tips_flip_screen_pos", m_tips_flip_screen_pos);
        readKey(ui, "repair_rows", m_repair_rows);
        readKey(ui, "repair_tiles_offset", m_repair_tiles_offset);
        readKey(ui, "repair_row_deep", m_repair_row_deep);
        readKey(ui, "right_side_deep", m_right_side_deep);
        readKey(ui, "repair_tiles_time", m_repair_tiles_time);
        readKey(ui, "build_pyro_deep", m_build_pyro_deep);
        readKey(ui, "units_pyro_deep_offset", m_units_pyro_deep_offset);
        readKey(ui, "power_off_time", m_power_off_time);
        readKey(ui, "power_off_dt", m_power_off_dt);
        readKey(ui, "birds_density", m_birds_density);
        readKey(ui, "rent_sound_delay", m_rent_sound_delay);
        readKey(ui, "max_toolpanel_y", m_max_toolpanel_y);
        readKey(ui, "eco_rent_show_time", m_eco_rent_show_time);
        readKey(ui, "green_unit_color", m_green_unit_color);
        readKey(ui, "red_unit_color", m_red_unit_color);
    }

    readKey(root, "critical_eco_value", m_critical_eco_value);
    readKey(root, "critical_money_value", m_critical_money_value);
    readKey(root, "destroy_resin_k", m_destroy_resin_k);
    readKey(root, "destroy_resout_k", m_destroy_resout_k);
    readKey(root, "destroy_resout_cracked", m_destroy_resout_cracked);
    readKey(root, "houses_rent_k", m_houses_rent_k);
    readKey(root, "houses_rent_kk", m_houses_rent_kk);
    readKey(root, "auto_rent_time", m_auto_rent_time);
    readKey(root, "repair_mats_factor", m_repair_mats_factor);
    readKey(root, "repair_men_factor", m_repair_men_factor);
    readKey(root, "repair_time_factor", m_repair_time_factor);
    readKey(root, "destroy_time_factor", m_destroy_time_factor);
    readKey(root, "destroy_men_factor", m_destroy_men_factor);
    readKey(root, "one_material_cost", m_one_material_cost);
    readKey(root, "eco_point_cost", m_eco_point_cost);
    readKey(root, "power_point_cost", m_power_point_cost);
    readKey(root, "power_upgrade_cost_k", m_power_upgrade_cost_k);
    readKey(root, "sell_price_k", m_sell_price_k);
    readKey(root, "buy_price_k", m_buy_price_k);
    readKey(root, "buy_waste_price_k", m_buy_waste_price_k);
    readKey(root, "sell_fast_price_k", m_sell_fast_price_k);
    readKey(root, "sell_slow_time", m_sell_slow_time);
    readKey(root, "sell_fast_time", m_sell_fast_time);
    readKey(root, "discount_time", m_discount_time);
    readKey(root, "discount_k", m_discount_k);
    readKey(root, "max_turn_speed", m_max_turn_speed);
    readKey(root, "ped_live_time", m_ped_live_time);
    readKey(root, "eco_effect_distance", m_eco_effect_distance);
    readKey(root, "max_unit_size", m_max_unit_size);
    readKey(root, "max_money_value", m_max_money_value);
    {
        // Only a value that reads counts as given.
        const vrx::Int unset = std::numeric_limits<vrx::Int>::min();
        // The smallest Int serves as a marker for "not read". A file giving exactly that number
        // therefore counts as not giving the key.
        vrx::Int income = unset;
        readKey(root, "max_income_value", income);
        m_has_max_income_value = income != unset;
        if (m_has_max_income_value)
            m_max_income_value = income;
    }
    readKey(root, "max_workers_value", m_max_workers_value);
    readKey(root, "max_param_value", m_max_param_value);
    readKey(root, "rate_init", m_rate_init);

    // The lists are appended to an empty state. A second call of loadXML on the same object trips
    // these asserts.
    assert(m_eco_rates.size() == 0);
    loadFloatList(root, "EcoRates", m_eco_rates);
    assert(m_eco_upgrades_k.size() == 0);
    loadFloatList(root, "EcoUpgradeK", m_eco_upgrades_k);
    // An item whose "value" did not read stays at the 0 that loadFloatList filled in. It is
    // therefore turned into 1 here as well. Example: a factor list of "2", "", "0.5" ends as 2, 1,
    // 0.5.
    for (size_t level = 0; level < m_eco_upgrades_k.size(); ++level)
    {
        // A price is divided by the factor: 0 would make it infinite, and so would no number at all.
        vrx::Float& factor = m_eco_upgrades_k[level];
        if (factor == 0.0f || !std::isfinite(factor))
        {
            logFault("the EcoUpgradeK factor of eco feature level " + std::to_string(level) +
                     " is 0 or no number; 1 is used");
            factor = 1.0f;
        }
    }
    // BuyMenTable fills RES_PRICES, the (amount, price) pairs for buying workers.
    loadResourcePrices(root, "BuyMenTable", RES_PRICES);

    readKey(root, "weak_rep", m_weak_rep);
    readKey(root, "silver_rep", m_silver_rep);
    readKey(root, "gold_rep", m_gold_rep);
    readKey(root, "show_eco_param_lvl", m_show_eco_param_lvl);
    readKey(root, "show_worker_param_lvl", m_show_worker_param_lvl);
    readKey(root, "show_ppl_param_lvl", m_show_ppl_param_lvl);
    readKey(root, "show_power_param_lvl", m_show_power_param_lvl);
    VRX_CATCH("void cGameConfig::loadXML(iXml* root)")
}

void cGameConfig::loadFloatList(vrx::iXml* root, const vrx::String& tag, std::vector<vrx::Float>& values)
{
    vrx::iXml* list = nullptr;
    if (!root->getChild(tag, list))
        return;
    // The list gets one slot per child before any child is read. Children that cannot be fetched
    // or read keep 0.
    values.resize(list->getChildrenCount(), 0.0f);
    for (vrx::UInt i = 0; i < values.size(); ++i)
    {
        vrx::iXml* item = nullptr;
        if (list->getChildAt(i, item, nullptr))
            readKey(item, "value", values[i]);
    }
}

void cGameConfig::loadResourcePrices(vrx::iXml* xml_doc, const vrx::String& tag_name, tResPrices& prices)
{
    VRX_TRY
    assert(prices.size() == 0);
    vrx::iXml* list = nullptr;
    if (!xml_doc->getChild(tag_name, list))
        return;
    // One pair per child, starting as (0, 0). A child that cannot be fetched is skipped and stays
    // (0, 0), and so does either half whose attribute does not read.
    prices.resize(list->getChildrenCount(), std::make_pair(0, 0));
    for (vrx::UInt i = 0; i < prices.size(); ++i)
    {
        vrx::iXml* item = nullptr;
        if (!list->getChildAt(i, item, nullptr))
            continue;
        readKey(item, "amount", prices[i].first);
        readKey(item, "price", prices[i].second);
    }
    VRX_CATCH("void cGameConfig::loadResourcePrices(iXml* xml_doc, const String& tag_name, RES_PRICES& prices)")
}

const vrx::Float& cGameConfig::ecoUpgradeK(vrx::Int eco_up_lvl) const
{
    static const vrx::Float neutral = 1.0f;
    // The negative check comes first, so the cast to size_t cannot turn a negative level into a
    // huge index.
    if (eco_up_lvl < 0 || static_cast<size_t>(eco_up_lvl) >= m_eco_upgrades_k.size())
    {
        // A unit type with more eco feature levels than the list has factors.
        if (m_missing_eco_levels.insert(eco_up_lvl).second)
            logFault("no EcoUpgradeK factor for eco feature level " + std::to_string(eco_up_lvl) + "; 1 is used");
        // A static is returned because the result is a reference and must outlive the call.
        // Example: with three factors, level 3 or -1 yields 1.
        return neutral;
    }
    return m_eco_upgrades_k[eco_up_lvl];
}

vrx::Bool cGameConfig::showWorkerParam()
{
    const vrx::String highest = "MaxLaunchedLvl";
    // A profile without the property belongs to a player who started no level, so the workers are
    // shown.
    if (!vrx::cProfile::hasIntProperty(highest))
        return true;
    // Example: with m_show_worker_param_lvl 4, a highest started level of 3 hides the workers and
    // 4 shows them.
    return vrx::cProfile::getIntProperty(highest) >= m_show_worker_param_lvl;
}

void cGameConfig::readRoadSide()
{
    vrx::Bool right_side_roads = true;
    // Without the constants singleton, right-hand traffic is assumed.
    if (vrx::iConstants* constants = vrx::iConstants::getSingletonPtr())
        constants->getProperty("game", "right_side_roads", right_side_roads);
    buildRoadTypes(right_side_roads);
}

void cGameConfig::buildRoadTypes(vrx::Bool right_side_roads)
{
    // Bits of the mask: road at x-2, x-1, x+1, x+2, y-2, y-1, y+1, y+2, from the lowest up. Roads
    // are two tracks wide; k turns every direction round for left-hand traffic, and the ends where
    // vehicles enter (1) and leave (2) trade places with it.
    const vrx::Float k = right_side_roads ? 1.0f : -1.0f;
    // The enter and leave types swap with the traffic side. For left-hand traffic, a row written
    // {k, 0} points along {-1, 0}.
    const vrx::Int enter = right_side_roads ? 1 : 2;
    const vrx::Int leave = right_side_roads ? 2 : 1;
    struct sRow
    {
        vrx::UInt mask;
        vrx::Int type;
        vrx::Vector2 dir;
    };
    // Each row maps one neighbour mask to a road type and a driving direction. Masks that appear
    // in no row and in no junction have no entry in m_road_types.
    const sRow rows[] = {
        {0x2c, enter, {k, 0}},  {0x43, enter, {-k, 0}}, {0xc4, enter, {0, k}}, {0x32, enter, {0, -k}},
        {0x4c, leave, {-k, 0}}, {0x23, leave, {k, 0}},  {0xc2, leave, {0, -k}}, {0x34, leave, {0, k}},
        {0x4e, 0, {-k, 0}},     {0x4f, 0, {-k, 0}},     {0x47, 0, {-k, 0}},     {0x2e, 0, {k, 0}},
        {0x2f, 0, {k, 0}},      {0x27, 0, {k, 0}},      {0xe4, 0, {0, k}},      {0xf4, 0, {0, k}},
        {0x74, 0, {0, k}},      {0xe2, 0, {0, -k}},     {0xf2, 0, {0, -k}},     {0x72, 0, {0, -k}},
    };
    // The map is cleared first, so a rebuild for the other traffic side leaves no entries from the
    // earlier one.
    m_road_types.clear();
    for (const sRow& row : rows)
        m_road_types[row.mask] = std::make_pair(row.type, row.dir);
    // Junctions: along each axis the road reaches two cells deep on at least one side, without a gap.
    const vrx::UInt junctions[] = {0x33, 0x37, 0x3c, 0x3e, 0x3f, 0x73, 0x77, 0x7c, 0x7e, 0x7f, 0xc3, 0xc7, 0xcc,
                                   0xce, 0xcf, 0xe3, 0xe7, 0xec, 0xee, 0xef, 0xf3, 0xf7, 0xfc, 0xfe, 0xff};
    // Junctions are written after the rows with type 3 and no direction. A mask listed in both
    // would end up as a junction.
    for (vrx::UInt mask : junctions)
        m_road_types[mask] = std::make_pair(3, vrx::Vector2::ZERO);
}
