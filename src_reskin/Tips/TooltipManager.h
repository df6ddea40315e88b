// The one object of a running level that decides which tip is on screen and what it says: the
// normal or problem tip of the unit under the mouse, the tool-button tip of the tool panel, and the
// tool tips of the house panel, the interface buttons and the goals panel. It owns every tip window
// and the value rows the tips borrow. The level makes it when it starts and deletes it with itself.
#pragma once

#include "GameResources.h"
#include "LevelInterfaces.h"
#include "Units/UnitsPrerequisites.h"
#include "ui/views/uiView.h"
#include "vrxSingleton.h"

#include <OIS/OISMouse.h>

#include <map>
#include <set>
#include <vector>

class cCascadeTip;
class cChildTip;
class cScaleEffect;
class cTip;
class cTipRowItem;
class cToolTip;
class cUIButton;

class TooltipManager : public vrx::cView, public vrx::cSingleton<TooltipManager>, public iLevelTooltips
{
public:
    static const vrx::String FILE_NAME;

    // Builds every window and row, reads "UI/Tooltip.xml"; a second manager throws.
    TooltipManager();
    ~TooltipManager() override;

    // Reads "UI/Tooltip.xml"; a missing file or node is logged and leaves the defaults.
    void loadXML();
    using vrx::cView::loadXML;

    // Units: only while the level is played, on a visible unit no action holds.
    void unitHovered(vrx::cView* unit_view) override;
    void unitUnhovered() override;
    void selectUnitTip(cUnitView* pUnitView);
    cTip* showNormalUnitTip(cUnitPtr unit, const vrx::UTFString& unit_name);
    cTip* showProblemUnitTip(cUnitPtr unit, const vrx::UTFString& unit_name);
    void setUpUnitTip(cTip* new_tip, cUnitPtr unit);
    void setUpTip(cTip* new_tip, const vrx::Vector2& pos);
    void setUpCurrentTip(cToolTip* new_tip, cUnitPtr unit);
    void fillChildData(cChildTip* child, cUnitTypePtr ut, vrx::Int rent_value, vrx::Int power_value,
                       vrx::Int eco_value, vrx::Int ppl_value);
    void fillChildResources(cChildTip* child, const cGameResources& res, vrx::Bool is_input);
    void fillUnitData(cToolTip* tip, cUnitTypePtr ut, vrx::Int rent_value, vrx::Int power_value, vrx::Int eco_value,
                      vrx::Int ppl_value);
    void fillEcoValue(cToolTip* tip, vrx::Int eco_value);

    void hideAllTooltips() override;
    void hideAllUnitTips();
    void toolBtnUnhovered() override;
    // Hides the tips when they belong to that unit.
    void onUnitDestroy(cUnitPtr unit) override;
    // A shown unit tip follows its unit's changes; the button tips keep over a tutorial card.
    void process() override;
    // The button tips (the build menu's, the interface's, the goals' and the tool panel's) stand
    // over the tutorial's card while one is on screen, and in their own layer otherwise: a card
    // points at a button, and must not hide that button's title, price or gain.
    void keepOverTutorCard();
    // A tip goes once the pointer is off what it belongs to, however it came up: a unit's tip off
    // its unit, a button's tip off its button. The level shows the tip of the building under a
    // resting pointer when work on it ends, and no button then hears the pointer leave.
    void dropTipsOffThePointer(const vrx::Vector2& pointer);

    // Buttons, tabs and goals.
    void showBuildUnitTip(cUnitTypePtr ut, cUIButton* btn) override;
    void showBuildHouseTip(cUnitTypePtr ut, cUIButton* btn);
    void showBuildCommercTip(cUnitTypePtr ut, cUIButton* btn);
    void showBuildCommercTipWithCapacity(cUnitTypePtr ut, cUIButton* btn);
    void showBuildEcoHouseTip(cUnitTypePtr ut, cUIButton* btn);
    void showBuildIndustryTip(cUnitTypePtr ut, cUIButton* btn);
    // category: 0 houses, 1 commercial, 2 eco, 3 industrial.
    void showBuildCategoryTip(vrx::Int category, cUIButton* btn) override;
    void showGuiInfoTip(const vrx::UTFString& tag, cUIButton* btn) override;
    void showGoalTip(const vrx::UTFString& msg, cUIButton* btn);
    // The tool panel: a price and an income (an empty bundle is left out).
    void showInOutResTip(const vrx::UTFString& name, const cGameResources& res_in, const cGameResources& res_out,
                         const vrx::Vector2& pos) override;
    // The tool panel's power or eco feature button: the price of feature feature_index and what it
    // brings.
    void showUpgradeTip(const vrx::UTFString& name, cUnitTypePtr ut, vrx::Int feature_index, vrx::Bool is_power,
                        const vrx::Vector2& pos, cUnitPtr unit) override;

    // The windows and rows, for the screens that show them and for tests.
    cTip* normalUnitTip() const { return m_normal_unit_tip; }
    cTip* problemUnitTip() const { return m_problem_unit_tip; }
    cTip* toolBtnTip() const { return m_tool_btn_tip; }
    cTip* currentTip() const { return m_current_tip; }
    cToolTip* currentToolTip() const { return m_current_tool_tip; }
    cUnitPtr tipUnit() const { return m_tip_unit.lock(); }
    cToolTip* infoTip() const { return m_info_tip; }
    cCascadeTip* buildCategoryTip() const { return m_build_category_tip; }
    cToolTip* buildHouseTip() const { return m_build_house_tip; }
    cCascadeTip* buildCommercialTip() const { return m_build_commercial_tip; }
    cCascadeTip* buildCommercialCapTip() const { return m_build_commercial_cap_tip; }
    cCascadeTip* buildEcoTip() const { return m_build_eco_tip; }
    cToolTip* buildIndustrialTip() const { return m_build_industrial_tip; }
    cToolTip* guiTip() const { return m_gui_tip; }
    cScaleEffect* moneyFlash() const { return m_money_flash; }
    cScaleEffect* menFlash() const { return m_men_flash; }

    cTipRowItem* m_eco_param;
    cTipRowItem* m_ppl_param;
    cTipRowItem* m_pwr_param;
    cTipRowItem* m_rent_param;
    cTipRowItem* m_ppl_cap_lbl;
    cTipRowItem* m_ppl_cap_value;
    cTipRowItem* m_needed_lbl;
    cTipRowItem* m_money_value;
    cTipRowItem* m_men_value;
    cTipRowItem* m_effects_lbl;
    cTipRowItem* m_pwr_effect;
    cTipRowItem* m_eco_effect;
    cTipRowItem* m_income_lbl;

private:
    // Places a tool tip at the button, attached to it.
    void placeAtButton(cToolTip* tip, cUIButton* btn);
    static vrx::Bool onMouseMoved_s(vrx::cView* view, const OIS::MouseEvent& evt);
    // A unit's tip moves up (or, with no room above, down) off the tool panel's buttons shown on
    // the level: the buttons and the figures of the tip are both read at once.
    void keepClearOfToolPanel(cTip* tip);
    // The tips of buttons, each the root of its tree.
    std::vector<vrx::cControl*> buttonTips() const;
    // A call the data can cause but no tip answers: logged once per what.
    void reportOnce(const vrx::String& what);
    // Hides the tips of a cascade tip and of its second tool tip.
    static void hideCascadeTags(cCascadeTip* tip, vrx::Bool pics);

    cTip* m_current_tip = nullptr;
    cTip* m_normal_unit_tip;
    cTip* m_problem_unit_tip;
    cTip* m_tool_btn_tip;
    cScaleEffect* m_money_flash = nullptr;
    cScaleEffect* m_men_flash = nullptr;
    cToolTip* m_current_tool_tip = nullptr;
    cUnitWeakPtr m_tip_unit;
    cToolTip* m_info_tip;
    cCascadeTip* m_build_category_tip;
    cToolTip* m_build_house_tip;
    cCascadeTip* m_build_commercial_tip;
    cCascadeTip* m_build_commercial_cap_tip;
    cCascadeTip* m_build_eco_tip;
    cToolTip* m_build_industrial_tip;
    cToolTip* m_gui_tip;
    std::set<vrx::String> m_reported;
    // The depth each button tip has in the file.
    std::map<vrx::cControl*, vrx::Float> m_file_deeps;
};

// The manager of the running level, or none between levels.
inline TooltipManager* tooltipManager() { return TooltipManager::getSingletonPtr(); }
