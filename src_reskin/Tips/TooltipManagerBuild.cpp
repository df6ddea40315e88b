// The tips of what the pointer rests on other than a unit: the house panel's buttons and tabs, the
// interface buttons, the goals, and the tool panel's commands with their prices, gains and bonuses.
#include "CascadeTip.h"
#include "ChildTip.h"
#include "Game.h"
#include "GameConfig.h"
#include "GameConstants.h"
#include "Tip.h"
#include "TipRowItem.h"
#include "TooltipManager.h"
#include "TooltipTexts.h"
#include "ToolTip.h"
#include "UI/UIButton.h"
#include "Units/Unit.h"
#include "Units/UnitType.h"
#include "Units/UnitsConfig.h"
#include "vrxCallStack.h"

namespace
{
    // Wraps the std::string results of the tip format helpers (tipDecimal, tipPositiveForm,
    // tipMultiplier, tipRentText) in the UTF string the tip rows and texts take.
    vrx::UTFString utf(const std::string& text) { return vrx::UTFString(text); }

    // The values of a type at its first upgrade level.
    struct sLevelZero
    {
        // Net power: supply minus consumption, so a type that only consumes shows a negative
        // value, e.g. supply 0 and consumption 5 give -5.
        vrx::Int power = 0;
        vrx::Int eco = 0;
        vrx::Int ppl = 0;
    };

    // Reads the front upgrade, so the type must have at least one upgrade level; every
    // showBuild*Tip checks m_upgrades.empty() and reports before calling this, as front() on an
    // empty vector is undefined.
    sLevelZero levelZero(const cUnitTypePtr& ut)
    {
        sLevelZero v;
        const cUnitUpgradePtr& first = ut->m_upgrades.front();
        v.power = first->PowerSupply - first->PowerConsumption;
        v.eco = first->EcoParam;
        v.ppl = first->PplValue;
        return v;
    }

    // Net power at an upgrade level. showUpgradeTip subtracts two of these: supply 10 and
    // consumption 2 at level i, supply 6 and consumption 2 at level i - 1, give a gain of 8 - 4 =
    // 4.
    vrx::Int powerBalance(const cUnitTypePtr& ut, vrx::Int level)
    {
        return ut->powerSupplyValue(level) - ut->powerConsumptionValue(level);
    }
}

// Clears the texts of the cascade tip and its child tip; pictures are cleared only when pics is
// true, so the category tip, which passes false, keeps its pictures as they were.
void TooltipManager::hideCascadeTags(cCascadeTip* tip, vrx::Bool pics)
{
    tip->showAllTexts(false);
    tip->child()->showAllTexts(false);
    if (!pics)
        return;
    tip->showAllPics(false);
    tip->child()->showAllPics(false);
}

void TooltipManager::placeAtButton(cToolTip* tip, cUIButton* btn)
{
    tip->updatePos(btn->getPosition());
    tip->setParent(btn);
}

// Picks the build tip by category, checked in this order: house, commercial, eco, industrial. The
// CafeGood and Office test must come before the plain commercial test, or those two types would
// never get the capacity tip. A null type or button shows nothing, and a type of another category
// is reported once.
void TooltipManager::showBuildUnitTip(cUnitTypePtr ut, cUIButton* btn)
{
    VRX_TRY
    if (!ut || !btn)
        return;
    const cUnitsConfig& units = cUnitsConfig::getSingleton();
    if (units.isCategoryOf(ut->m_category_id, CATEGORY_HOUSE))
        showBuildHouseTip(ut, btn);
    else if (units.isCategoryOf(ut->m_category_id, CATEGORY_COMMERCIAL) &&
             (ut->m_name == "CafeGood" || ut->m_name == "Office"))
        showBuildCommercTipWithCapacity(ut, btn);
    else if (units.isCategoryOf(ut->m_category_id, CATEGORY_COMMERCIAL))
        showBuildCommercTip(ut, btn);
    else if (units.isCategoryOf(ut->m_category_id, CATEGORY_ECO_UNIT))
        showBuildEcoHouseTip(ut, btn);
    else if (units.isCategoryOf(ut->m_category_id, CATEGORY_INDUSTRIAL))
        showBuildIndustryTip(ut, btn);
    else
        reportOnce("the unit type \"" + ut->m_name + "\" has no build tip for its category");
    VRX_CATCH("void TooltipManager::showBuildUnitTip(cUnitTypePtr ut, cUIButton *btn)")
}

void TooltipManager::showBuildHouseTip(cUnitTypePtr ut, cUIButton* btn)
{
    VRX_TRY
    if (ut->m_upgrades.empty())
        return reportOnce("the unit type \"" + ut->m_name + "\" has no upgrade levels");
    placeAtButton(m_build_house_tip, btn);
    // The house and industry tips are plain tool tips with no child, so their texts and pictures
    // are hidden directly rather than through hideCascadeTags.
    m_build_house_tip->showAllTexts(false);
    m_build_house_tip->showAllPics(false);
    const sLevelZero v = levelZero(ut);
    // Only the house tip gets a rent, from getInitialRent; the commercial, eco and industry tips
    // pass 0, and the eco and industry tips also pass 0 people.
    fillUnitData(m_build_house_tip, ut, ut->getInitialRent(), v.power, v.eco, v.ppl);
    // An empty unit pointer, as a build tip is tied to a button and not to a unit.
    setUpCurrentTip(m_build_house_tip, cUnitPtr());
    VRX_CATCH("void TooltipManager::showBuildHouseTip(cUnitTypePtr ut, cUIButton *btn)")
}

void TooltipManager::showBuildCommercTip(cUnitTypePtr ut, cUIButton* btn)
{
    VRX_TRY
    if (ut->m_upgrades.empty())
        return reportOnce("the unit type \"" + ut->m_name + "\" has no upgrade levels");
    placeAtButton(m_build_commercial_tip, btn);
    hideCascadeTags(m_build_commercial_tip, true);
    const sLevelZero v = levelZero(ut);
    fillUnitData(m_build_commercial_tip, ut, 0, v.power, v.eco, v.ppl);
    // The bonus names are tested in the order rent, people, eco, bank.
    cToolTip* child = m_build_commercial_tip->child();
    // Only the first bonus the type has is named.
    if (ut->rentBonus(-1) > 0)
        child->showText("rent_bonus", true);
    else if (ut->pplBonus(-1) > 0)
        child->showText("ppl_bonus", true);
    else if (ut->ecoBonus(-1) > 0)
        child->showText("eco_bonus", true);
    else if (ut->bankBonus(-1) > 0)
        child->showText("bank_bonus", true);
    setUpCurrentTip(m_build_commercial_tip, cUnitPtr());
    VRX_CATCH("void TooltipManager::showBuildCommercTip(cUnitTypePtr ut, cUIButton *btn)")
}

void TooltipManager::showBuildCommercTipWithCapacity(cUnitTypePtr ut, cUIButton* btn)
{
    VRX_TRY
    if (ut->m_upgrades.empty())
        return reportOnce("the unit type \"" + ut->m_name + "\" has no upgrade levels");
    placeAtButton(m_build_commercial_cap_tip, btn);
    hideCascadeTags(m_build_commercial_cap_tip, true);
    const sLevelZero v = levelZero(ut);
    fillUnitData(m_build_commercial_cap_tip, ut, 0, v.power, v.eco, v.ppl);
    // Of the bonuses, this tip names only the people bonus.
    if (ut->pplBonus(-1) > 0)
        m_build_commercial_cap_tip->child()->showText("ppl_bonus", true);
    // The capacity picture, label and value are shown only for a positive capacity; zero or less
    // leaves them hidden by hideCascadeTags. A capacity of 12 sets "pplcapvalue" to
    // tipDecimal(12).
    const vrx::Int capacity = ut->pplMaxValue(-1);
    if (capacity > 0)
    {
        m_build_commercial_cap_tip->showPic("pplcap");
        m_build_commercial_cap_tip->showText("pplcap", true);
        m_build_commercial_cap_tip->showText("pplcapvalue", true);
        m_build_commercial_cap_tip->setText("pplcapvalue", utf(tipDecimal(capacity)));
    }
    setUpCurrentTip(m_build_commercial_cap_tip, cUnitPtr());
    VRX_CATCH("void TooltipManager::showBuildCommercTipWithCapacity(cUnitTypePtr ut, cUIButton *btn)")
}

void TooltipManager::showBuildEcoHouseTip(cUnitTypePtr ut, cUIButton* btn)
{
    VRX_TRY
    if (ut->m_upgrades.empty())
        return reportOnce("the unit type \"" + ut->m_name + "\" has no upgrade levels");
    placeAtButton(m_build_eco_tip, btn);
    hideCascadeTags(m_build_eco_tip, true);
    const sLevelZero v = levelZero(ut);
    fillUnitData(m_build_eco_tip, ut, 0, v.power, v.eco, 0);
    // WaterCleaner and AirControl get the child's "unit" text; every other eco type gets "park".
    const vrx::Bool is_unit = ut->m_name == "WaterCleaner" || ut->m_name == "AirControl";
    m_build_eco_tip->child()->showText(is_unit ? "unit" : "park", true);
    setUpCurrentTip(m_build_eco_tip, cUnitPtr());
    VRX_CATCH("void TooltipManager::showBuildEcoHouseTip(cUnitTypePtr ut, cUIButton *btn)")
}

void TooltipManager::showBuildIndustryTip(cUnitTypePtr ut, cUIButton* btn)
{
    VRX_TRY
    if (ut->m_upgrades.empty())
        return reportOnce("the unit type \"" + ut->m_name + "\" has no upgrade levels");
    placeAtButton(m_build_industrial_tip, btn);
    m_build_industrial_tip->showAllTexts(false);
    m_build_industrial_tip->showAllPics(false);
    const sLevelZero v = levelZero(ut);
    fillUnitData(m_build_industrial_tip, ut, 0, v.power, v.eco, 0);
    setUpCurrentTip(m_build_industrial_tip, cUnitPtr());
    VRX_CATCH("void TooltipManager::showBuildIndustryTip(cUnitTypePtr ut, cUIButton *btn)")
}

void TooltipManager::showBuildCategoryTip(vrx::Int category, cUIButton* btn)
{
    VRX_TRY
    if (!btn)
        return;
    // Indexed by the category number, and each name is used as the text tag in both the tip and
    // its child.
    static const char* const NAMES[] = {"houses", "commercial", "eco", "industrial"};
    placeAtButton(m_build_category_tip, btn);
    hideCascadeTags(m_build_category_tip, false);
    // An index outside 0 to 3 reports once and shows no category text, but the tip is still placed
    // and set up.
    if (category >= 0 && category < 4)
    {
        m_build_category_tip->showText(NAMES[category], true);
        m_build_category_tip->child()->showText(NAMES[category], true);
    }
    else
        reportOnce("the category tab " + std::to_string(category) + " has no text");
    setUpCurrentTip(m_build_category_tip, cUnitPtr());
    VRX_CATCH("void TooltipManager::showBuildCategoryTip(Int category, cUIButton *btn)")
}

void TooltipManager::showGuiInfoTip(const vrx::UTFString& tag, cUIButton* btn)
{
    VRX_TRY
    if (!btn)
        return;
    // All texts are hidden first so only the one matching tag is visible after showText.
    m_gui_tip->showAllTexts(false);
    m_gui_tip->showText(tag, true);
    placeAtButton(m_gui_tip, btn);
    setUpCurrentTip(m_gui_tip, cUnitPtr());
    VRX_CATCH("void TooltipManager::showGuiInfoTip(const UTFString &tag, cUIButton *btn)")
}

void TooltipManager::showGoalTip(const vrx::UTFString& msg, cUIButton* btn)
{
    VRX_TRY
    if (!btn)
        return;
    // The name and info texts are cleared so that, of the info tip's three texts, only the goal
    // message is left.
    m_info_tip->setText("UnitName", vrx::UTFString());
    m_info_tip->setText("InfoMsg", vrx::UTFString());
    m_info_tip->setText("GoalMsg", msg);
    placeAtButton(m_info_tip, btn);
    setUpCurrentTip(m_info_tip, cUnitPtr());
    VRX_CATCH("void TooltipManager::showGoalTip(const UTFString &msg, cUIButton *btn)")
}

void TooltipManager::showInOutResTip(const vrx::UTFString& name, const cGameResources& res_in,
                                     const cGameResources& res_out, const vrx::Vector2& pos)
{
    VRX_TRY
    cChildTip* child = m_tool_btn_tip->m_child_tip;
    child->setHiding();
    m_tool_btn_tip->showAllTexts(false);
    m_tool_btn_tip->showAllPics(false);
    m_tool_btn_tip->setText("UnitName", name);
    m_tool_btn_tip->showText("UnitName", true);
    if (!res_in.items().empty())
    {
        cGameConfig* config = cGameConfig::getSingletonPtr();
        // Worker figures count as hidden when there is no config or the config turns the worker
        // parameter off.
        const vrx::Bool men_hidden = !config || !config->showWorkerParam();
        const vrx::Bool only_men = res_in.items().size() == 1 && res_in.getItemValue(RESOURCE_MEN) > 0;
        // A price made of nothing but a positive number of men is left out entirely while workers
        // are hidden: {men 3} gives no needed part, while {money 100, men 3} shows both.
        if (!(only_men && men_hidden))
        {
            child->addRow(m_needed_lbl);
            fillChildResources(child, res_in, true);
        }
    }
    if (!res_out.items().empty())
    {
        child->addRow(m_income_lbl);
        fillChildResources(child, res_out, false);
    }
    // Unlike the button tips, the tool panel tip is placed at the given position, not attached to
    // a button.
    setUpTip(m_tool_btn_tip, pos);
    VRX_CATCH("void TooltipManager::showInOutResTip(...)")
}

void TooltipManager::showUpgradeTip(const vrx::UTFString& name, cUnitTypePtr ut, vrx::Int feature_index,
                                    vrx::Bool is_power, const vrx::Vector2& pos, cUnitPtr unit)
{
    VRX_TRY
    if (!ut || !unit)
        return;
    const vrx::Int i = feature_index;
    cChildTip* child = m_tool_btn_tip->m_child_tip;
    cGameResources price;
    // The money price depends on whether the button is the power or the eco feature; the men price
    // comes from getPriceInMen either way.
    const vrx::Int money_price = is_power ? ut->powerUpPriceInMoney(i) : ut->ecoUpPriceInMoney(i);
    price.addItem(RESOURCE_MONEY, money_price);
    price.addItem(RESOURCE_MEN, ut->getPriceInMen(i));
    m_tool_btn_tip->showAllTexts(false);
    m_tool_btn_tip->showAllPics(false);
    m_tool_btn_tip->showText("UnitName", true);
    m_tool_btn_tip->setText("UnitName", name);
    child->addRow(m_needed_lbl);
    fillChildResources(child, price, true);
    child->addRow(m_effects_lbl);
    if (is_power)
    {
        // The tip shows what feature level i adds over level i - 1, written by tipPositiveForm.
        const vrx::Int gain = powerBalance(ut, i) - powerBalance(ut, i - 1);
        m_pwr_effect->setText(utf(tipPositiveForm(gain)));
        child->addRow(m_pwr_effect);
    }
    else
    {
        cGame* game = cGame::getSingletonPtr();
        // With no game, the level's eco is 0, so the multiplier row below can't be shown.
        const vrx::Int level_eco = game ? game->ecoValue() : 0;
        const vrx::Int eco_gain = ut->ecoParamValue(i) - ut->ecoParamValue(i - 1);
        // An additive eco gain is preferred; a multiplier row, giving the multiplier at level i,
        // appears only when there is no additive gain, the level's eco is positive and the type
        // already has a positive multiplier at level i - 1.
        if (eco_gain > 0)
        {
            m_eco_effect->setText(utf("+" + tipDecimal(eco_gain)));
            child->addRow(m_eco_effect);
        }
        else if (level_eco > 0 && ut->ecoMultValue(i - 1) > 0)
        {
            m_eco_effect->setText(utf(tipMultiplier(ut->ecoMultValue(i))));
            child->addRow(m_eco_effect);
        }
        // The rent gain is computed one of three ways, by the unit's bonus: for a bank bonus the
        // new level's rent uses the score already lowered by the money price; for an eco bonus the
        // new level uses the level's eco plus eco_gain against the current eco; otherwise both
        // levels use -1 for that argument.
        const vrx::Int score = game ? game->getScore() : 0;
        const vrx::Int ppl = unit->getDynPplValue();
        vrx::Int gain = 0;
        if (unit->bankBonus() > 0)
            gain = ut->getRent(score - money_price, i, ppl, -1) - ut->getRent(score, i - 1, ppl, -1);
        else if (unit->ecoBonus() > 0)
            gain = ut->getRent(score, i, ppl, level_eco + eco_gain) - ut->getRent(score, i - 1, ppl, level_eco);
        else
            gain = ut->getRent(score, i, ppl, -1) - ut->getRent(score, i - 1, ppl, -1);
        // With no positive rent gain, a rent-bonus unit shows the growth of its bonus share of the
        // level's house and other rent: a base of 1000 with bonuses 0.05 at level i and 0.03 now
        // rounds 50 and 30, giving 20 before the last roundPrice.
        vrx::Int shown = 0;
        if (gain > 0)
            shown = roundPrice(static_cast<vrx::Float>(gain));
        else if (unit->rentBonus() > 0 && game)
        {
            const vrx::Float base = static_cast<vrx::Float>(game->m_houses_rent + game->m_other_rent);
            const vrx::Int bonus_gain =
                roundPrice(ut->rentBonus(i) * base) - roundPrice(unit->rentBonus() * base);
            if (bonus_gain > 0)
                shown = roundPrice(static_cast<vrx::Float>(bonus_gain));
        }
        // The rent row is added only for a positive amount and is marked positive.
        if (shown > 0)
        {
            m_rent_param->setText(utf(tipRentText(shown)));
            m_rent_param->setPositive(true);
            child->addRow(m_rent_param);
        }
    }
    setUpTip(m_tool_btn_tip, pos);
    VRX_CATCH("void TooltipManager::showUpgradeTip(...)")
}
