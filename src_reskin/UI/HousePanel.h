// The level's build menu: a main button that opens and closes it, category tabs that fly out of the
// main button, one row of building buttons per tab and a bottom picture that slides along under the
// row. Laid out by "UI/HousePanel.xml"; a building button is copied from one prototype per type
// the file lists in a tab.
#pragma once

#include "ui/views/uiControl.h"

#include <list>
#include <vector>

namespace vrx
{
    class cPicture;
}
class cActionsController;
class cHouseView;
class cUIButton;

class cHousePanel : public vrx::cControl
{
public:
    static const vrx::String LAYOUT_FILE;

    explicit cHousePanel(vrx::cView* _parent);
    ~cHousePanel() override;

    void process() override;
    // Builds the tabs and the building buttons from the layout, reads the panel's own keys, then
    // update. Faults of the file (no "Tabs", an unknown or empty type, more tabs than tab buttons,
    // fewer badges than tabs) are logged with the file and the item and skipped.
    void loadXML(vrx::iXml* xml_doc) override;
    // Whether a point is on the main button, or on an open panel's tabs or current buttons.
    using vrx::cControl::pointInRect;
    virtual vrx::Bool pointInRect(const vrx::Vector2& pnt);

    // Every building button against the player's stock.
    void update();
    void open(vrx::Bool with_effect);
    void close();
    cUIButton* getTabBtn(size_t index);
    void setCurrentTab(size_t index);
    void onTab(cUIButton* btn, vrx::Bool with_effect);
    void onMainBtnClick();
    void updateTabSelection();
    void tabsDeepHack();

    vrx::Bool isClosed() const { return m_is_closed; }
    // Opening wave or closing slide under way.
    vrx::Bool isMoving() const { return m_is_moving; }
    void setMoving(vrx::Bool moving) { m_is_moving = moving; }
    // Open, or still sliding shut.
    vrx::Bool isOut() const { return !m_is_closed || m_is_moving; }
    size_t currentTab() const { return m_current_tab; }
    size_t tabCount() const { return m_tabs.size(); }
    cUIButton* mainButton() const { return m_main_btn; }
    cHouseView* prototype() const { return m_house_proto; }
    const std::list<cHouseView*>& tabHouses(size_t tab) const { return m_tab_houses[tab]; }
    vrx::cPicture* newCategoryIcon(size_t tab) const { return tab < m_new_category_icons.size() ? m_new_category_icons[tab] : nullptr; }
    vrx::cPicture* bottomPicture() const { return m_bottom_pic; }
    // The level turns the panel's tutorial tips on.
    vrx::Bool m_tutor_tips_enabled = false;

    static void onMainBtnClick_s(vrx::cView* _btn);
    static void onMainBtnHover_s(vrx::cView* _btn);
    static void onTab_s(vrx::cView* _btn);
    static void onTabHover_s(vrx::cView* _btn);
    static void onHideTips_s(vrx::cView* _btn);
    static void onElementMoveFinished_s(void* data);
    static void onElementMoveBackFinished_s(void* data);
    static void onBottomElementMoveFinished_s(void* data);
    static void onBottomElementMoveBackFinished_s(void* data);

private:
    // The tutorial's tips about the panel, the first that shows ends the frame's tries.
    void processTutorTips();
    // A tip of the player's action at a control of the panel; once shown only the control and the
    // menu button take clicks.
    vrx::Bool askTutorTip(vrx::Int tip, vrx::cControl* control);
    // A tab's button and first building button for a tip; none, logged once, when the layout lacks it.
    cUIButton* tabButton(size_t tab);
    cHouseView* firstHouse(size_t tab);
    void logTipFault(size_t tab, const vrx::String& what);
    // One move of a view to target over the tabs' move time, through a cleared controller.
    void moveTo(cActionsController* controller, vrx::cControl* view, const vrx::Vector2& target,
                void (*finished)(void*), void* data);
    void loadTabs(vrx::iXml* tabs);

    cUIButton* m_main_btn = nullptr;
    std::vector<cUIButton*> m_tabs;
    std::vector<vrx::Vector2> m_tab_positions;
    std::vector<vrx::cPicture*> m_new_category_icons;
    std::vector<std::list<cHouseView*>> m_tab_houses;
    cHouseView* m_house_proto = nullptr;
    vrx::Bool m_is_closed = true;
    size_t m_current_tab = 0;
    std::vector<cActionsController*> m_tab_actions;
    vrx::Float m_tabs_move_time = 0.0f;
    vrx::Bool m_is_moving = false;
    vrx::cPicture* m_bottom_pic = nullptr;
    vrx::Vector2 m_bottom_pic_pos = vrx::Vector2::ZERO;
    vrx::Float m_bottom_pic_offset = 0.0f;
    cActionsController* m_bottom_actions = nullptr;
    std::vector<vrx::Float> m_last_house_x;
    vrx::Float m_move_up_time = 0.0f;
    vrx::Float m_move_up_time_delta = 0.0f;
    vrx::Color m_inactive_tab_color = vrx::Color(1, 1, 1, 1);
    vrx::Vector2 m_first_plan_pos = vrx::Vector2::ZERO;
    vrx::Vector2 m_next_plan_offset = vrx::Vector2::ZERO;
    // The tabs whose missing or locked button a tip has logged, one bit each.
    vrx::UInt m_tip_faults_logged = 0;
};
