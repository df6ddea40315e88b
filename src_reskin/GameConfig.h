// The game's tuning values from "GameConfig.xml": timings, colours, depths and offsets of the unit
// effects, price and time factors of the unit commands, display limits of the level interface,
// reputation points, the levels from which the parameter panels appear, three lists, and the table
// of road geometry. Read once at start-up; everything reads the members directly afterwards.
#pragma once

#include "vrxSingleton.h"
#include "vrxTypes.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

namespace vrx
{
    class iXml;
}

class cGameConfig : public vrx::cSingleton<cGameConfig>
{
public:
    // Pairs of (amount, price): what a purchase of workers gives and costs.
    typedef std::vector<std::pair<vrx::Int, vrx::Int>> tResPrices;
    // By the mask of road neighbours of a road cell: its road type and driving direction.
    typedef std::map<vrx::UInt, std::pair<vrx::Int, vrx::Vector2>> tRoadTypes;

    static const vrx::String FILE_NAME;

    // Reads "GameConfig.xml"; a missing file is logged by name and its exception leaves.
    cGameConfig();
    // Reads the given document in place of the file (tools and tests that have the text at hand).
    explicit cGameConfig(vrx::iXml* document);
    ~cGameConfig() override;

    void loadXML();
    void loadXML(vrx::iXml* document);
    // The divisor of the money price of an eco feature level. A level the list does not hold is
    // logged and divides by 1.
    const vrx::Float& ecoUpgradeK(vrx::Int eco_up_lvl) const;
    void loadResourcePrices(vrx::iXml* xml_doc, const vrx::String& tag_name, tResPrices& prices);
    // Whether the level interface shows the workers: from the level "show_worker_param_lvl" on,
    // counted by the highest level the player has started; always for a player who started none.
    vrx::Bool showWorkerParam();

    // Keys of the element "UI". A key written "none" in the comments has no value of its own in the
    // game: the file must give it (0 until it does).
    vrx::Bool m_use_pyro = false;
    vrx::Float m_fade_buffer_time = 0.0f;
    vrx::Float m_fade_time = 0.0f;
    vrx::Float m_fade_alpha = 0.0f;
    vrx::Float m_waste_show_time = 0.0f;
    vrx::Float m_feature_show_time = 0.0f;
    vrx::Color m_dimmish_color = vrx::Color::White;
    vrx::Color m_enemy_color = vrx::Color::White;
    vrx::Float m_shake_freq = 0.0f;             // none
    vrx::Float m_shake_amp = 0.0f;              // none
    vrx::Float m_hide_features_time_k = 0.0f;
    vrx::Float m_destroy_move_down_k = 0.0f;
    vrx::Float m_start_smoke_time_k = 0.0f;
    vrx::Float m_show_bubble_time = 0.0f;
    vrx::Float m_show_status_delay = 0.0f;
    vrx::Vector2 m_show_status_offset = vrx::Vector2::ZERO;
    vrx::Float m_bubble_move_time = 0.0f;       // none
    vrx::Float m_rent_fly_time = 0.0f;          // none
    vrx::Vector2 m_units_drag_offset = vrx::Vector2::ZERO;
    vrx::Float m_toolpanel_btn_deep = 0.0f;     // none
    vrx::Float m_toolpanel_sel_deep = 0.0f;     // none
    vrx::Vector2 m_fly_param_offset = vrx::Vector2::ZERO;
    vrx::Float m_fly_param_delay = 0.0f;        // none
    vrx::Vector2 m_fly_rent_dst_pos = vrx::Vector2::ZERO;
    vrx::Vector2 m_tips_flip_screen_pos = vrx::Vector2::ZERO;
    vrx::Int m_repair_rows = 0;                 // none
    vrx::Vector2 m_repair_tiles_offset = vrx::Vector2::ZERO;
    vrx::Float m_repair_row_deep = 0.0f;        // none
    vrx::Float m_right_side_deep = 0.0f;        // none
    vrx::Float m_repair_tiles_time = 0.0f;      // none
    vrx::Float m_build_pyro_deep = 0.0f;        // none
    vrx::Float m_units_pyro_deep_offset = 0.0f; // none
    vrx::Float m_power_off_time = 0.0f;         // none
    vrx::Float m_power_off_dt = 0.0f;           // none
    vrx::Float m_birds_density = 0.0f;          // none
    vrx::Float m_rent_sound_delay = 0.0f;       // none
    vrx::Float m_max_toolpanel_y = 0.0f;        // none

    // Keys of the root element.
    vrx::Int m_show_eco_param_lvl = 0;          // none
    vrx::Int m_show_worker_param_lvl = 0;       // none
    vrx::Int m_show_ppl_param_lvl = 0;          // none
    vrx::Int m_show_power_param_lvl = 0;        // none
    vrx::Int m_critical_eco_value = 0;
    vrx::Int m_critical_money_value = 0;
    vrx::Float m_destroy_resin_k = 0.0f;
    vrx::Float m_destroy_resout_k = 0.0f;
    vrx::Float m_destroy_resout_cracked = 0.0f;
    vrx::Float m_houses_rent_k = 0.0f;
    vrx::Int m_houses_rent_kk = 0;
    vrx::Float m_auto_rent_time = 0.0f;
    vrx::Float m_repair_mats_factor = 0.0f;
    vrx::Float m_repair_men_factor = 0.0f;
    vrx::Float m_repair_time_factor = 0.0f;
    vrx::Float m_destroy_time_factor = 0.0f;
    vrx::Float m_destroy_men_factor = 0.0f;
    vrx::Float m_one_material_cost = 0.0f;
    vrx::Float m_eco_point_cost = 0.0f;
    vrx::Float m_power_point_cost = 0.0f;
    vrx::Float m_power_upgrade_cost_k = 0.0f;
    vrx::Float m_sell_price_k = 0.0f;
    vrx::Float m_buy_price_k = 0.0f;
    vrx::Float m_buy_waste_price_k = 0.0f;      // none
    vrx::Float m_sell_fast_price_k = 0.0f;
    vrx::Float m_sell_slow_time = 0.0f;
    vrx::Float m_sell_fast_time = 0.0f;
    vrx::Float m_discount_time = 0.0f;
    vrx::Float m_discount_k = 0.0f;
    vrx::Float m_rate_init = 0.0f;

    // The lists: "EcoRates", "EcoUpgradeK" (read through ecoUpgradeK) and "BuyMenTable".
    std::vector<vrx::Float> m_eco_rates;
    std::vector<vrx::Float> m_eco_upgrades_k;
    tResPrices RES_PRICES;
    tRoadTypes m_road_types;

    vrx::Float m_max_turn_speed = 0.0f;
    vrx::Float m_ped_live_time = 0.0f;
    vrx::Float m_eco_effect_distance = 0.0f;

    // Keys of the element "UI".
    vrx::Float m_eco_rent_show_time = 0.0f;
    vrx::Color m_green_unit_color = vrx::Color::White;
    vrx::Color m_red_unit_color = vrx::Color::White;

    // Keys of the root element.
    vrx::Int m_weak_rep = 0;                    // none
    vrx::Int m_silver_rep = 0;                  // none
    vrx::Int m_gold_rep = 0;                    // none
    vrx::UInt m_max_unit_size = 0;
    vrx::Int m_max_money_value = 0;
    vrx::Int m_max_income_value = 0;            // none
    // Whether the file gives "max_income_value": without it the rent shown has no cap.
    vrx::Bool m_has_max_income_value = false;
    vrx::Int m_max_workers_value = 0;           // none
    vrx::Int m_max_param_value = 0;             // none

private:
    // Reads the list element tag under root into values, one per child, each from "value".
    void loadFloatList(vrx::iXml* root, const vrx::String& tag, std::vector<vrx::Float>& values);
    // Fills m_road_types for right-hand (true) or left-hand traffic.
    void buildRoadTypes(vrx::Bool right_side_roads);
    void readRoadSide();

    // The eco feature levels found without a factor, each logged once: prices are asked often.
    mutable std::set<vrx::Int> m_missing_eco_levels;
};
