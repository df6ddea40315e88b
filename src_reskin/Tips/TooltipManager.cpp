/*
 * Owns every hover tip and value row and decides which to show. A unit hover goes through
 * unitHovered and selectUnitTip to the normal or problem tip. That tip's side box is filled from
 * the shared row objects, and setUpUnitTip places and shows it. Button hovers use setUpTip or
 * setUpCurrentTip, with fillUnitData and fillChildResources filling tags and rows. m_tip_unit, a
 * weak link to the unit whose tip is up, lets process refresh the tip when the unit changes,
 * onUnitDestroy drop it, and the mouse-move callback hide tips once the pointer leaves.
 */
#include "TooltipManager.h"
#include "CascadeTip.h"
#include "ChildTip.h"
#include "Effects/ScaleEffect.h"
#include "Game.h"
#include "GameConfig.h"
#include "GameGoals.h"
#include "Tip.h"
#include "TipRowItem.h"
#include "TooltipTexts.h"
#include "ToolTip.h"
#include "Tutorial/BriefTip.h"
#include "Tutorial/TutorialManager.h"
#include "Units/Unit.h"
#include "Units/UnitType.h"
#include "Units/UnitsConfig.h"
#include "Units/ViewState.h"
#include "UI/ToolPanel.h"
#include "UI/UIButton.h"
#include "ui/views/uiBorder.h"
#include "ui/input/uiInputManager.h"
#include "vrxCallStack.h"
#include "vrxLog.h"
#include "vrxResourceManager.h"
#include "vrxXml.h"
#include "vrxXmlResource.h"

#include <algorithm>
#include <cstdio>

const vrx::String TooltipManager::FILE_NAME = "UI/Tooltip.xml";

namespace
{
    // These are parallel arrays: each text tag names the problem bit at the same index.
    // showProblemUnitTip shows the text of only the first set bit in this order.
    const vrx::Int PROBLEM_BITS[] = {PROBLEM_ENEMY_UNIT,  PROBLEM_NO_POWER, PROBLEM_DAMAGED_UNIT, PROBLEM_NO_CUSTOMERS,
                                     PROBLEM_NO_MONEY,    PROBLEM_NO_RENT,  PROBLEM_LOW_ECO};
    const char* const PROBLEM_TEXTS[] = {"EnemyUnit", "NoPower", "DamagedUnit", "NoCustomers",
                                         "NoMoney",   "NoRent",  "LowEco"};

    vrx::UTFString utf(const std::string& text) { return vrx::UTFString(text); }
}

vrx::String tipDecimal(vrx::Int value) { return std::to_string(value); }

// Zero and negative values get no sign: 5 gives "+5", 0 gives "0" and -3 gives "-3".
vrx::String tipPositiveForm(vrx::Int value) { return value > 0 ? "+" + std::to_string(value) : std::to_string(value); }

vrx::String tipMultiplier(vrx::Float value)
{
    char text[64];
    // One decimal place with an x in front, so 2.0 gives "x2.0".
    std::snprintf(text, sizeof(text), "x%.1f", static_cast<double>(value));
    return text;
}

vrx::String tipRentText(vrx::Int value)
{
    const cGameConfig* config = cGameConfig::getSingletonPtr();
    // Values above the configured m_max_param_value go through convertGoalParam. Smaller ones, and
    // every value when there is no config, are written as plain digits. Both forms get a leading
    // +.
    if (config && value > config->m_max_param_value)
        return "+" + convertGoalParam(value, false).asUTF8();
    return "+" + std::to_string(value);
}

TooltipManager::TooltipManager() : vrx::cView(nullptr)
{
    // Every row is made without a parent and is lent to a side box while a tip lists it.
    m_eco_param = new cTipRowItem();
    m_ppl_param = new cTipRowItem();
    m_pwr_param = new cTipRowItem();
    m_rent_param = new cTipRowItem();
    m_ppl_cap_lbl = new cTipRowItem();
    m_ppl_cap_value = new cTipRowItem();
    m_needed_lbl = new cTipRowItem();
    m_money_value = new cTipRowItem();
    m_men_value = new cTipRowItem();
    m_effects_lbl = new cTipRowItem();
    m_pwr_effect = new cTipRowItem();
    m_eco_effect = new cTipRowItem();
    m_income_lbl = new cTipRowItem();
    // Every tip is a root view. The cascade tips keep their own type but are also handled through
    // cToolTip pointers below.
    m_normal_unit_tip = new cTip(nullptr);
    m_problem_unit_tip = new cTip(nullptr);
    m_tool_btn_tip = new cTip(nullptr);
    m_build_category_tip = new cCascadeTip(nullptr);
    m_build_house_tip = new cToolTip(nullptr);
    m_build_commercial_tip = new cCascadeTip(nullptr);
    m_build_commercial_cap_tip = new cCascadeTip(nullptr);
    m_build_eco_tip = new cCascadeTip(nullptr);
    m_build_industrial_tip = new cToolTip(nullptr);
    m_info_tip = new cToolTip(nullptr);
    m_gui_tip = new cToolTip(nullptr);
    // The two pulses scale the money and men rows; fillChildResources starts one when the stock
    // falls short.
    m_money_flash = new cScaleEffect(m_money_value, m_money_value);
    m_men_flash = new cScaleEffect(m_men_value, m_men_value);
    // loadXML also fills m_file_deeps, which keepOverTutorCard reads every frame.
    loadXML();
    enable();
    show();
    // Without an input manager no mouse-move hook is made, and tips are then dropped only through
    // the unhover and destroy calls.
    if (vrx::cInputManagerUI* input = vrx::cInputManagerUI::getSingletonPtr())
        input->bindMouseMove(this, &TooltipManager::onMouseMoved_s);
}

TooltipManager::~TooltipManager()
{
    VRX_TRY
    if (vrx::cInputManagerUI* input = vrx::cInputManagerUI::getSingletonPtr())
        if (input->isMouseMoveBound(this, &TooltipManager::onMouseMoved_s))
            input->unbindMouseMove(this, &TooltipManager::onMouseMoved_s);
    m_tip_unit.reset();
    // Tool tips leave the buttons they hang on and the side boxes give their rows back before
    // anything is freed; the pulses go with their rows.
    hideAllTooltips();
    for (cTip* tip : {m_normal_unit_tip, m_problem_unit_tip, m_tool_btn_tip})
        delete tip;
    // Cascade tips are deleted through cToolTip pointers, which relies on cToolTip's virtual
    // destructor.
    for (cToolTip* tip : {static_cast<cToolTip*>(m_build_category_tip), m_build_house_tip,
                          static_cast<cToolTip*>(m_build_commercial_tip),
                          static_cast<cToolTip*>(m_build_commercial_cap_tip), static_cast<cToolTip*>(m_build_eco_tip),
                          m_build_industrial_tip, m_gui_tip, m_info_tip})
        delete tip;
    for (cTipRowItem* row : {m_eco_param, m_ppl_param, m_pwr_param, m_rent_param, m_ppl_cap_lbl, m_ppl_cap_value,
                             m_needed_lbl, m_money_value, m_men_value, m_effects_lbl, m_pwr_effect, m_eco_effect,
                             m_income_lbl})
        delete row;
    VRX_CATCH("TooltipManager::~TooltipManager()")
}

void TooltipManager::loadXML()
{
    VRX_TRY
    vrx::iResourceManager* resources = vrx::iResourceManager::getSingletonPtr();
    vrx::XmlResourcePtr file;
    // Only the "GameData" group is checked; a file missing there is never requested.
    if (resources && resources->resourceExists(FILE_NAME, "GameData"))
        file = resources->getXml(FILE_NAME);
    vrx::iXml* root = file && file->isParsed() ? file->getXml() : nullptr;
    // With no root every node lookup below returns null without another log, so each tip and row
    // keeps its constructed defaults.
    if (!root)
        vrx::logError("\"" + FILE_NAME + "\": the file cannot be read; the level shows empty tips");
    auto node = [&](const vrx::String& name) -> vrx::iXml* {
        vrx::iXml* found = nullptr;
        if (root && !root->getChild(name, found))
            vrx::logError("\"" + FILE_NAME + "\": no \"" + name + "\"; it keeps its defaults");
        return found;
    };
    // loadRows loads every named row it finds, then hides every row of the group, found or not.
    auto loadRows = [&](std::initializer_list<std::pair<const char*, cTipRowItem*>> rows) {
        for (const auto& row : rows)
            if (vrx::iXml* element = node(row.first))
                row.second->loadXML(element);
        for (const auto& row : rows)
            row.second->hide();
    };
    loadRows({{"EcoParam", m_eco_param},
              {"PplParam", m_ppl_param},
              {"PwrParam", m_pwr_param},
              {"RentParam", m_rent_param},
              {"PplCapLbl", m_ppl_cap_lbl},
              {"PplCapValue", m_ppl_cap_value}});
    loadRows({{"NeededLbl", m_needed_lbl},
              {"MoneyValue", m_money_value},
              {"MenValue", m_men_value},
              {"EffectsLbl", m_effects_lbl},
              {"PwrEffect", m_pwr_effect},
              {"EcoEffect", m_eco_effect},
              {"IncomeLbl", m_income_lbl}});
    for (const auto& tip : {std::make_pair("NormalUnitTip", m_normal_unit_tip),
                            std::make_pair("ProblemUnitTip", m_problem_unit_tip),
                            std::make_pair("ToolBtnTip", m_tool_btn_tip)})
    {
        if (vrx::iXml* element = node(tip.first))
            tip.second->loadXML(element);
        // The tip needs setHiding here rather than hide. loadXML leaves m_fade_dir at 0, and only
        // setHiding puts a tip into the state isHidden expects.
        tip.second->setHiding();
    }
    for (const auto& tip : {std::make_pair("BuildCategoryTip", static_cast<cToolTip*>(m_build_category_tip)),
                            std::make_pair("BuildHouseTip", m_build_house_tip),
                            std::make_pair("BuildCommercialTip", static_cast<cToolTip*>(m_build_commercial_tip)),
                            std::make_pair("BuildCommercialTipWithCapacity",
                                           static_cast<cToolTip*>(m_build_commercial_cap_tip)),
                            std::make_pair("BuildEcoTip", static_cast<cToolTip*>(m_build_eco_tip)),
                            std::make_pair("BuildIndustrialTip", m_build_industrial_tip),
                            std::make_pair("GuiTip", m_gui_tip), std::make_pair("InfoTip", m_info_tip)})
    {
        if (vrx::iXml* element = node(tip.first))
            tip.second->loadXML(element);
        // Tool tips need only hide, since they were made without a parent and isHidden already
        // holds once they are invisible.
        tip.second->hide();
    }
    // Depths are recorded after loading, so keepOverTutorCard can return each button tip to the
    // depth its layout gave it.
    for (vrx::cControl* tip : buttonTips())
        m_file_deeps[tip] = tip->getDeep();
    if (vrx::iXml* flash = node("FlashEffect"))
    {
        // Both pulses are loaded from the one effect element.
        m_money_flash->loadXML(flash);
        m_men_flash->loadXML(flash);
    }
    VRX_CATCH("void TooltipManager::loadXML()")
}

void TooltipManager::unitHovered(vrx::cView* unit_view)
{
    VRX_TRY
    cGame* game = cGame::getSingletonPtr();
    // Hovering does nothing outside the PLAYING state.
    if (!game || game->m_game_state != PLAYING)
        return;
    cUnitView* view = dynamic_cast<cUnitView*>(unit_view);
    cUnitPtr unit = view ? view->unit() : cUnitPtr();
    if (!unit)
    {
        // A view that is not a unit view, or has no unit, only drops the unit link. A tip already
        // up stays until the pointer check hides it.
        m_tip_unit.reset();
        return;
    }
    const vrx::Int state = unit->getState();
    // Units in state -1, hidden units and locked units get no tip, and the current tip is left as
    // it is.
    if (state != -1 && state != US_HIDDEN && !unit->isLocked())
        selectUnitTip(view);
    VRX_CATCH("void TooltipManager::unitHovered(cView *unit_view)")
}

void TooltipManager::selectUnitTip(cUnitView* pUnitView)
{
    VRX_TRY
    cUnitPtr unit = pUnitView->unit();
    if (!unit)
        return;
    cUnitTypePtr ut = unit->unitType();
    cUnitUpgradePtr upgrade = unit->currentUpgrade();
    vrx::UTFString name = upgrade ? upgrade->Plan.Name : vrx::UTFString();
    // Later levels keep the name the type is known by from its first.
    if (name.empty() && !ut->m_upgrades.empty())
        name = ut->m_upgrades.front()->Plan.Name;
    // As a last resort, when no upgrade plan names the unit, the type name comes from the units
    // config.
    if (name.empty())
        name = utf(cUnitsConfig::getSingleton().unitTypeName(ut->m_type_id));
    // Any problem bit picks the problem tip. Both paths fill rows before setUpUnitTip hides the
    // previous tip and shows this one.
    cTip* tip = unit->getProblem() != 0 ? showProblemUnitTip(unit, name) : showNormalUnitTip(unit, name);
    setUpUnitTip(tip, unit);
    VRX_CATCH("void TooltipManager::selectUnitTip(cUnitView *pUnitView)")
}

namespace
{
    struct sUnitValues
    {
        vrx::Int rent = 0;
        vrx::Int power = 0;
        vrx::Int eco = 0;
        vrx::Int ppl = 0;
    };

    sUnitValues unitValues(const cUnitPtr& unit, const cUnitTypePtr& ut)
    {
        sUnitValues v;
        // The bonus rent replaces the plain rent only while the bonus is positive.
        v.rent = unit->rentBonus() > 0 ? unit->rentWithBonus() : unit->rentValue(true);
        // Net power: supply 10 and consumption 4 give 6. Units whose type lacks the Power flag
        // report 0.
        v.power = ut->Power ? unit->powerSupply() - unit->powerConsumption() : 0;
        v.eco = unit->ecoValue();
        v.ppl = unit->pplValue(true);
        return v;
    }

    void startTip(cTip* tip, const vrx::UTFString& unit_name)
    {
        // Every text and picture is hidden first, so the tip shows only what this unit sets;
        // showProblemUnitTip adds a problem text back.
        tip->showAllTexts(false);
        tip->showAllPics(false);
        tip->setText("UnitName", unit_name);
        tip->showText("UnitName", true);
    }
}

void TooltipManager::fillChildData(cChildTip* child, cUnitTypePtr ut, vrx::Int rent_value, vrx::Int power_value,
                                   vrx::Int eco_value, vrx::Int ppl_value)
{
    // Rows are added in the order eco, people, power, rent. Each needs its type flag and a
    // non-zero value, and rent must be positive. The same row objects serve both unit tips' side
    // boxes.
    VRX_TRY
    if (ut->Ecology && eco_value != 0)
    {
        m_eco_param->setText(utf(tipPositiveForm(eco_value)));
        m_eco_param->setPositive(eco_value > 0);
        child->addRow(m_eco_param);
    }
    if (ut->Population && ppl_value != 0)
    {
        // People always read as a gain, with a + before the digits and the ok look.
        m_ppl_param->setText(utf("+" + tipDecimal(ppl_value)));
        m_ppl_param->setPositive(true);
        child->addRow(m_ppl_param);
    }
    if (ut->Power && power_value != 0)
    {
        m_pwr_param->setText(utf(tipPositiveForm(power_value)));
        m_pwr_param->setPositive(power_value > 0);
        child->addRow(m_pwr_param);
    }
    if (ut->Rent && rent_value > 0)
    {
        m_rent_param->setText(utf(tipRentText(rent_value)));
        m_rent_param->setPositive(true);
        child->addRow(m_rent_param);
    }
    VRX_CATCH("void TooltipManager::fillChildData(...)")
}

cTip* TooltipManager::showNormalUnitTip(cUnitPtr unit, const vrx::UTFString& unit_name)
{
    VRX_TRY
    cTip* tip = m_normal_unit_tip;
    cChildTip* child = tip->m_child_tip;
    cUnitTypePtr ut = unit->unitType();
    startTip(tip, unit_name);
    const sUnitValues v = unitValues(unit, ut);
    fillChildData(child, ut, v.rent, v.power, v.eco, v.ppl);
    cGame* game = cGame::getSingletonPtr();
    // The multiplier reuses the eco row and needs a positive game eco value. If fillChildData
    // already listed the row, it keeps its place and its text becomes the multiplier, e.g. "x1.5".
    if (unit->ecoMult() > 0 && game && game->ecoValue() > 0)
    {
        m_eco_param->setText(utf(tipMultiplier(unit->ecoMult())));
        m_eco_param->setPositive(true);
        child->addRow(m_eco_param);
    }
    const vrx::Int ppl_max = ut->pplMaxValue(unit->ecoUpLevel());
    if (ppl_max > 0)
    {
        child->addRow(m_ppl_cap_lbl);
        // Current people against the most the unit's eco level allows, e.g. "3/8"; the label row
        // goes in just before it.
        m_ppl_cap_value->setText(utf(tipDecimal(unit->getDynPplValue()) + "/" + tipDecimal(ppl_max)));
        m_ppl_cap_value->setPositive(true);
        child->addRow(m_ppl_cap_value);
    }
    return tip;
    VRX_CATCH("cTip* TooltipManager::showNormalUnitTip(cUnitPtr unit, const UTFString &unit_name)")
    return nullptr;
}

cTip* TooltipManager::showProblemUnitTip(cUnitPtr unit, const vrx::UTFString& unit_name)
{
    VRX_TRY
    cTip* tip = m_problem_unit_tip;
    cChildTip* child = tip->m_child_tip;
    cUnitTypePtr ut = unit->unitType();
    const vrx::Int problem = unit->getProblem();
    const vrx::Bool commercial = unit->isCategoryOf(CATEGORY_COMMERCIAL);
    startTip(tip, unit_name);
    const sUnitValues v = unitValues(unit, ut);
    fillChildData(child, ut, v.rent, v.power, v.eco, v.ppl);
    // Here the multiplier shows whatever the game's eco value. It is greyed out when power is
    // missing or eco is low.
    if (unit->ecoMult() > 0)
    {
        m_eco_param->setText(utf(tipMultiplier(unit->ecoMult())));
        child->addRow(m_eco_param);
        if (problem & (PROBLEM_NO_POWER | PROBLEM_LOW_ECO))
            m_eco_param->setDisabled();
    }
    const vrx::Int ppl_max = ut->pplMaxValue(unit->ecoUpLevel());
    // zeroRent shows the rent as 0 with the ok look; a later setDisabled can still grey it.
    auto zeroRent = [&] {
        m_rent_param->setText(utf("0"));
        m_rent_param->setPositive(true);
        child->addRow(m_rent_param);
    };
    if (ppl_max > 0)
    {
        // Without customers the rent reads 0 and, if it is not listed yet, goes in before the
        // capacity rows.
        if (problem & PROBLEM_NO_CUSTOMERS)
            zeroRent();
        child->addRow(m_ppl_cap_lbl);
        m_ppl_cap_value->setText(utf(tipDecimal(unit->getDynPplValue()) + "/" + tipDecimal(ppl_max)));
        m_ppl_cap_value->setPositive(true);
        child->addRow(m_ppl_cap_value);
    }
    if (problem & PROBLEM_ENEMY_UNIT)
    {
        // An enemy greys the rent row whether or not it is listed; a commercial unit's rent also
        // reads 0.
        m_rent_param->setDisabled();
        if (commercial)
            m_rent_param->setText(utf("0"));
        if (ppl_max > 0)
            m_ppl_cap_value->setDisabled();
    }
    // Without power or while damaged the building houses and pays nothing; damaged, it also uses
    // no power.
    if (problem & (PROBLEM_NO_POWER | PROBLEM_DAMAGED_UNIT))
    {
        m_ppl_param->setDisabled();
        if (problem & PROBLEM_DAMAGED_UNIT)
            m_pwr_param->setDisabled();
        m_rent_param->setDisabled();
        // A commercial unit lists its rent as a greyed 0 even when fillChildData did not list it.
        if (commercial)
        {
            m_rent_param->setText(utf("0"));
            child->addRow(m_rent_param);
        }
        if (ppl_max > 0)
            m_ppl_cap_value->setDisabled();
    }
    // Only the first set bit in PROBLEM_BITS order gets its text, so a unit with no power and no
    // money shows "NoPower" alone.
    for (size_t i = 0; i < sizeof(PROBLEM_BITS) / sizeof(PROBLEM_BITS[0]); ++i)
    {
        if (!(problem & PROBLEM_BITS[i]))
            continue;
        tip->showText(utf(PROBLEM_TEXTS[i]), true);
        // This compares flag values, not places in the array. For such a commercial unit zeroRent
        // restores the ok look, undoing an earlier greying.
        if (commercial && PROBLEM_BITS[i] >= PROBLEM_NO_MONEY)
            zeroRent();
        break;
    }
    return tip;
    VRX_CATCH("cTip* TooltipManager::showProblemUnitTip(cUnitPtr unit, const UTFString &unit_name)")
    return nullptr;
}

void TooltipManager::setUpUnitTip(cTip* new_tip, cUnitPtr unit)
{
    VRX_TRY
    if (m_current_tip && m_current_tip != new_tip)
        m_current_tip->setHiding();
    // A null tip clears the current tip and the unit link.
    if (!new_tip)
    {
        if (m_current_tip)
            m_current_tip->setHiding();
        m_current_tip = nullptr;
        m_tip_unit.reset();
        return;
    }
    m_tip_unit = unit;
    // The tip is placed at the unit's position plus its tip offset and shown first. Only then is
    // it moved off the tool panel, which measures the tip and its side box where they now stand.
    new_tip->updatePos(unit->getPosition() + unit->getTipOffset());
    new_tip->setShowing();
    keepClearOfToolPanel(new_tip);
    m_current_tip = new_tip;
    VRX_CATCH("void TooltipManager::setUpUnitTip(cTip *new_tip, cUnitPtr unit)")
}

void TooltipManager::setUpTip(cTip* new_tip, const vrx::Vector2& pos)
{
    VRX_TRY
    if (!new_tip)
    {
        if (m_current_tip)
            m_current_tip->setHiding();
        m_current_tip = nullptr;
        m_tip_unit.reset();
        return;
    }
    // Tips set up here follow no unit, so process never refreshes them and onUnitDestroy ignores
    // them.
    m_tip_unit.reset();
    // Unlike setUpUnitTip, the new tip is shown before the old one is hidden, and it is not moved
    // off the tool panel.
    new_tip->updatePos(pos);
    new_tip->setShowing();
    if (m_current_tip && m_current_tip != new_tip)
        m_current_tip->setHiding();
    m_current_tip = new_tip;
    VRX_CATCH("void TooltipManager::setUpTip(cTip *new_tip, const Vector2 &pos)")
}

void TooltipManager::setUpCurrentTip(cToolTip* new_tip, cUnitPtr unit)
{
    VRX_TRY
    if (!new_tip)
    {
        if (m_current_tool_tip)
            m_current_tool_tip->setHiding();
        m_current_tool_tip = nullptr;
        m_tip_unit.reset();
        return;
    }
    // Tool tips are tracked apart from m_current_tip. The unit is recorded so that its destruction
    // hides every tip. This call neither places nor attaches the tool tip.
    m_tip_unit = unit;
    new_tip->setShowing();
    if (m_current_tool_tip && m_current_tool_tip != new_tip)
        m_current_tool_tip->setHiding();
    m_current_tool_tip = new_tip;
    VRX_CATCH("void TooltipManager::setUpCurrentTip(cToolTip *new_tip, cUnitPtr unit)")
}

void TooltipManager::fillChildResources(cChildTip* child, const cGameResources& res, vrx::Bool is_input)
{
    VRX_TRY
    cGame* game = cGame::getSingletonPtr();
    auto fill = [&](cTipRowItem* row, cScaleEffect* flash, const vrx::String& name) {
        const vrx::Int amount = res.getItemValue(name);
        row->setText(utf(tipDecimal(amount)));
        const vrx::Int stock = game ? game->m_resources.getItemValue(name) : 0;
        // Only an input list checks the stock. A cost of 500 with 300 in stock gives the bad look
        // and a pulse; 500 in stock gives the ok look and stops the pulse. An output list is
        // always ok.
        if (is_input && stock < amount)
        {
            row->setPositive(false);
            flash->start();
        }
        else
        {
            row->setPositive(true);
            flash->stop();
        }
        child->addRow(row);
    };
    // Money is listed first, then men. An amount of 0 or less lists no row, and the men row also
    // needs the config to allow the worker value.
    if (res.getItemValue(RESOURCE_MONEY) > 0)
        fill(m_money_value, m_money_flash, RESOURCE_MONEY);
    cGameConfig* config = cGameConfig::getSingletonPtr();
    if (res.getItemValue(RESOURCE_MEN) > 0 && config && config->showWorkerParam())
        fill(m_men_value, m_men_flash, RESOURCE_MEN);
    VRX_CATCH("void TooltipManager::fillChildResources(cChildTip *child, const cGameResources &res, Bool is_input)")
}

void TooltipManager::fillUnitData(cToolTip* tip, cUnitTypePtr ut, vrx::Int rent_value, vrx::Int power_value,
                                  vrx::Int eco_value, vrx::Int ppl_value)
{
    VRX_TRY
    if (ut->Rent && rent_value > 0)
    {
        // Each value shows its picture, label and value text by tag; a tag the tool tip lacks is
        // skipped, so one routine serves every layout.
        tip->showPic("rent");
        tip->showText("rent_val", true);
        tip->setText("rent_val", utf(tipRentText(rent_value)));
    }
    if (ut->Power && power_value != 0)
    {
        // Positive power uses the plain tags with a + in front. Negative power uses the _neg tags
        // and keeps the number's own minus, e.g. -4 gives "-4".
        if (power_value > 0)
        {
            tip->showPic("power");
            tip->showText("power_txt", true);
            tip->showText("power_val", true);
            tip->setText("power_val", utf("+" + tipDecimal(power_value)));
        }
        else
        {
            tip->showPic("power_neg");
            tip->showText("power_txt", true);
            tip->showText("power_val_neg", true);
            tip->setText("power_val_neg", utf(tipDecimal(power_value)));
        }
    }
    if (ut->Ecology && eco_value != 0)
        fillEcoValue(tip, eco_value);
    if (ut->Population && ppl_value != 0)
    {
        tip->showPic("people");
        tip->showText("ppl_txt", true);
        tip->showText("people_val", true);
        tip->setText("people_val", utf("+" + tipDecimal(ppl_value)));
    }
    VRX_CATCH("void TooltipManager::fillUnitData(...)")
}

void TooltipManager::fillEcoValue(cToolTip* tip, vrx::Int eco_value)
{
    // An eco value of 0 shows nothing.
    VRX_TRY
    if (eco_value > 0)
    {
        tip->showPic("ecology");
        tip->showText("eco_txt", true);
        tip->showText("eco_val", true);
        tip->setText("eco_val", utf("+" + tipDecimal(eco_value)));
    }
    else if (eco_value < 0)
    {
        tip->showPic("ecology_neg");
        tip->showText("eco_txt", true);
        tip->showText("eco_val_neg", true);
        tip->setText("eco_val_neg", utf(tipDecimal(eco_value)));
    }
    VRX_CATCH("void TooltipManager::fillEcoValue(cToolTip *tip, Int eco_value)")
}

void TooltipManager::hideAllTooltips()
{
    VRX_TRY
    m_normal_unit_tip->setHiding();
    m_problem_unit_tip->setHiding();
    m_tool_btn_tip->setHiding();
    m_build_category_tip->setHiding();
    m_build_house_tip->setHiding();
    m_build_commercial_tip->setHiding();
    m_build_commercial_cap_tip->setHiding();
    m_build_eco_tip->setHiding();
    m_build_industrial_tip->setHiding();
    m_gui_tip->setHiding();
    m_info_tip->setHiding();
    VRX_CATCH("void TooltipManager::hideAllTooltips()")
}

void TooltipManager::hideAllUnitTips()
{
    VRX_TRY
    m_normal_unit_tip->setHiding();
    m_problem_unit_tip->setHiding();
    m_build_category_tip->setHiding();
    m_build_house_tip->setHiding();
    m_build_commercial_tip->setHiding();
    m_build_commercial_cap_tip->setHiding();
    m_build_eco_tip->setHiding();
    m_build_industrial_tip->setHiding();
    m_gui_tip->setHiding();
    m_info_tip->setHiding();
    VRX_CATCH("void TooltipManager::hideAllUnitTips()")
}

void TooltipManager::unitUnhovered()
{
    VRX_TRY
    hideAllUnitTips();
    m_tip_unit.reset();
    VRX_CATCH("void TooltipManager::unitUnhovered()")
}

void TooltipManager::toolBtnUnhovered()
{
    VRX_TRY
    hideAllTooltips();
    m_tip_unit.reset();
    VRX_CATCH("void TooltipManager::toolBtnUnhovered()")
}

void TooltipManager::onUnitDestroy(cUnitPtr unit)
{
    VRX_TRY
    cUnitPtr shown = m_tip_unit.lock();
    if (!shown || shown != unit)
        return;
    // Every tip goes, tool tips included, since setUpCurrentTip also records the unit.
    hideAllTooltips();
    m_tip_unit.reset();
    VRX_CATCH("void TooltipManager::onUnitDestroy(cUnitPtr unit)")
}

void TooltipManager::process()
{
    // Depths are redone every frame, so the button tips rise over the tutorial card while it shows
    // and fall back when it goes.
    VRX_TRY
    keepOverTutorCard();
    // The tool panel may open under a unit's tip already up.
    for (cTip* tip : {m_normal_unit_tip, m_problem_unit_tip})
        if (tip->isOwnVisible())
            keepClearOfToolPanel(tip);
    cUnitPtr unit = m_tip_unit.lock();
    if (!unit || !unit->getChanged())
        return;
    // The flag is cleared before the rebuild, so one change causes one rebuild. The tip is rebuilt
    // through unitHovered, with its game-state, unit-state and lock checks.
    unit->setChanged(false);
    unitHovered(unit.get());
    VRX_CATCH("void TooltipManager::process()")
}

vrx::Bool TooltipManager::onMouseMoved_s(vrx::cView* view, const OIS::MouseEvent& evt)
{
    VRX_TRY
    const vrx::Vector2 pointer(static_cast<vrx::Float>(evt.state.X.abs), static_cast<vrx::Float>(evt.state.Y.abs));
    // The bound view is the manager itself, registered in the constructor.
    static_cast<TooltipManager*>(view)->dropTipsOffThePointer(pointer);
    return false;
    VRX_CATCH("Bool TooltipManager::onMouseMoved_s(cView* view, const OIS::MouseEvent& evt)")
    return false;
}

void TooltipManager::dropTipsOffThePointer(const vrx::Vector2& pointer)
{
    VRX_TRY
    const cUnitPtr unit = m_tip_unit.lock();
    // The pointer counts as on the unit only inside its current state's rect.
    const vrx::Bool on_unit = unit && unit->currentState() && unit->currentState()->pointInRect(pointer);
    // Unit tips drop when the pointer is off the unit, and also when the link is gone but a unit
    // tip is still up. Any other tip held in m_current_tip is left as it is.
    if (!on_unit && (unit || m_normal_unit_tip->isOwnVisible() || m_problem_unit_tip->isOwnVisible()))
    {
        m_normal_unit_tip->setHiding();
        m_problem_unit_tip->setHiding();
        if (m_current_tip == m_normal_unit_tip || m_current_tip == m_problem_unit_tip)
            m_current_tip = nullptr;
        m_tip_unit.reset();
    }
    if (m_current_tool_tip && !m_current_tool_tip->isHidden())
    {
        // A tool tip hangs on its button as parent. It is hidden when it has no control parent,
        // when that parent is invisible, or when the pointer is outside it.
        const vrx::cControl* button = dynamic_cast<const vrx::cControl*>(m_current_tool_tip->getParent());
        if (!button || !button->isVisible() || !button->pointInRect(pointer))
            m_current_tool_tip->setHiding();
    }
    VRX_CATCH("void TooltipManager::dropTipsOffThePointer(const Vector2& pointer)")
}

namespace
{
    struct sBox
    {
        vrx::Vector2 low, high;
        vrx::Bool overlaps(const sBox& other) const
        {
            // The comparisons are strict, so boxes that only share an edge do not overlap.
            return low.x < other.high.x && other.low.x < high.x && low.y < other.high.y && other.low.y < high.y;
        }
    };

    // Where a control draws; a frame reaches out by its outset.
    sBox drawnBox(const vrx::cControl* control)
    {
        // Positions are centres; e.g. size (100, 40) with outset (8, 8) gives a half extent of
        // (58, 28).
        vrx::Vector2 half = control->getSize() / 2.0f;
        if (const vrx::cBorder* border = dynamic_cast<const vrx::cBorder*>(control))
            half += border->m_outset;
        return {control->getPosition() - half, control->getPosition() + half};
    }
}

void TooltipManager::keepClearOfToolPanel(cTip* tip)
{
    VRX_TRY
    const cGame* game = cGame::getSingletonPtr();
    const cToolPanel* panel = game ? game->m_tool_panel : nullptr;
    if (!panel || !panel->isVisible())
        return;
    // The tip with its box of figures.
    sBox box = drawnBox(tip);
    // The side box widens the box only while it is itself visible.
    if (tip->m_child_tip->isOwnVisible())
    {
        const sBox figures = drawnBox(tip->m_child_tip);
        box.low.makeFloor(figures.low);
        box.high.makeCeil(figures.high);
    }
    const vrx::Float gap = 2.0f;
    vrx::Float up = 0.0f, down = 0.0f;
    for (vrx::Int slot = 0; slot < ACTIONS_COUNT; ++slot)
    {
        const vrx::cControl* button = panel->button(slot);
        if (!button || !button->isOwnVisible())
            continue;
        const sBox taken = drawnBox(button);
        if (!taken.overlaps(box))
            continue;
        // up is how far to lift the box to clear a button's low edge by the gap, and down is how
        // far to lower it to clear the high edge. Each keeps the largest value over every
        // overlapping button.
        up = std::max(up, box.high.y - taken.low.y + gap);
        down = std::max(down, taken.high.y - box.low.y + gap);
    }
    // up stays 0 only when no visible button overlaps, since any overlap makes it larger than the
    // gap.
    if (up <= 0.0f)
        return;
    // Example: box y 300..380 against a button at 350..420 gives up 32 and down 122. Since 300 -
    // 32 is not below 0, the tip moves by -32 to 268..348, 2 short of the button. When lifting
    // would take the low edge below 0, the tip moves down instead.
    const vrx::Float shift = box.low.y - up >= 0.0f ? -up : down;
    tip->setPosition(tip->getPosition() + vrx::Vector2(0.0f, shift));
    VRX_CATCH("void TooltipManager::keepClearOfToolPanel(cTip* tip)")
}

std::vector<vrx::cControl*> TooltipManager::buttonTips() const
{
    // Nine controls: the tool-button tip and the eight tool tips, the same set whose file depths
    // loadXML stores.
    return {m_tool_btn_tip,         m_build_category_tip,   m_build_house_tip, m_build_commercial_tip,
            m_build_commercial_cap_tip, m_build_eco_tip, m_build_industrial_tip, m_gui_tip,
            m_info_tip};
}

void TooltipManager::keepOverTutorCard()
{
    VRX_TRY
    // The card's top layer while it is on screen: its arrow, its OK, its text and its picture.
    const cTutorialManager* tutorial = cTutorialManager::getSingletonPtr();
    const cBriefTip* card = tutorial ? tutorial->window() : nullptr;
    vrx::Bool card_shown = card && card->isVisible();
    vrx::Float card_top = 0.0f;
    if (card_shown)
        for (const vrx::cView* part : card->getChildren())
            if (const vrx::cControl* control = dynamic_cast<const vrx::cControl*>(part))
                card_top = std::max(card_top, control->getDeep());
    // Every part of a tip stands over its own picture, so the tip is over the card once its
    // picture is.
    for (vrx::cControl* tip : buttonTips())
    {
        const vrx::Float own = m_file_deeps[tip];
        // Example: card parts at depths 40 and 45 lift a tip read as 30 to 46, while a tip read as
        // 50 stays at 50. Both go back to their file depths once the card hides.
        tip->setDeep(card_shown && own <= card_top ? card_top + 1.0f : own);
    }
    VRX_CATCH("void TooltipManager::keepOverTutorCard()")
}

void TooltipManager::reportOnce(const vrx::String& what)
{
    // m_reported keeps every message logged so far, so a repeat is not logged again.
    if (m_reported.insert(what).second)
        vrx::logError(FILE_NAME + ": " + what + "; no tip is shown for it");
}
