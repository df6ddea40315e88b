// The level's panel of actions on one unit: a click on a unit opens it there with a selection frame
// round the unit's footprint and a row of the action buttons that apply to it (buy, eco and power
// features, repair, sell, demolish); a click elsewhere or a chosen action closes it. One panel
// lives with the level, laid out by "UI/ToolPanel.xml".
#pragma once

#include "GameResources.h"
#include "Units/UnitsPrerequisites.h"
#include "ui/views/uiControl.h"

#include <vector>

namespace vrx
{
    class cPicture;
}
class cUIButton;
class cUnitView;

// The action buttons by their place in the layout's "Actions".
enum eToolAction
{
    TA_BUY_ENEMY_UNIT = 0,
    // Eco features of level 0, 1 and 2.
    TA_ECO_UP = 1,
    // Power features of level 0, 1 and 2.
    TA_POWER_UP = 4,
    TA_REPAIR = 7,
    TA_SELL_SLOW = 8,
    TA_DESTROY = 9,
    ACTIONS_COUNT = 10
};

// The buttons of each kind of feature: levels past the third have no button.
const vrx::Int TOOL_FEATURE_BUTTONS = 3;

class cToolPanel : public vrx::cControl
{
public:
    static const vrx::String LAYOUT_FILE;

    // Made closed (hidden) under the level's interface.
    explicit cToolPanel(vrx::cView* parent);
    ~cToolPanel() override;

    void process() override;
    void loadXML(vrx::iXml* xml_doc) override;
    // Whether a click at pnt belongs to the open panel: a shown button, or the unit it is open on.
    using vrx::cControl::pointInRect;
    virtual vrx::Bool pointInRect(const vrx::Vector2& pnt);
    // Hides the unit's tip.
    virtual void hovered();

    // Opens the panel on the clicked unit, or moves it there from another unit; only while the level
    // is ready or being played.
    void start(cUnitView* unit_view);
    // Closes the panel and undoes the unit's hover; a tutorial tip about the panel keeps it open.
    void stop();
    // Places the selection frame round the unit the panel is open on.
    void updateSelection();
    // The unit the panel is open on; empty while it is closed or once that unit is gone.
    cUnitPtr currentUnit() const;

    // Shows, activates and binds the buttons that apply to the unit; returns how many it showed.
    vrx::Int updateActions();
    vrx::Int updatePowerBtn(cUnitPtr unit, cUnitTypePtr ut);
    vrx::Int updateEcoBtn(cUnitPtr unit, cUnitTypePtr ut);
    // After a change of the player's stock, while the panel is open: the buttons' active flags
    // again, and the row laid out again when other buttons show.
    void refreshActions();

    // The action button of a slot; null when the layout has none there.
    cUIButton* button(vrx::Int slot) const;
    // The corners of the large and of the small frame, TopLeft, TopRight1, TopRight2, BottomLeft,
    // BottomRight.
    vrx::cPicture* frame(vrx::Int corner, vrx::Bool small) const { return small ? m_small_frames[corner] : m_frames[corner]; }

    // What an action button's tip shows: what the action takes from the player and what it gives.
    struct sHoverBundle
    {
        cGameResources in;
        cGameResources out;
    };
    // The bundle of the buy, repair, sell and destroy buttons for a unit.
    static sHoverBundle hoverBundle(vrx::Int slot, const cUnitPtr& unit);

    // The buttons' clicks.
    static void onBuyEnemyUnit(vrx::cView* view);
    static void onGiveEcoFeature(vrx::cView* btn);
    static void onGivePowerFeature(vrx::cView* btn);
    static void onRepair(vrx::cView* view);
    static void onSellSlow(vrx::cView* view);
    static void onDestroy(vrx::cView* view);
    void buyEnemyUnit();
    void repair();
    void destroy();

    // The buttons' hovers and unhover.
    static void onBuyEnemyUnitHover(vrx::cView* btn);
    static void onEcoUpHover(vrx::cView* btn);
    static void onPowerUpHover(vrx::cView* btn);
    static void onRepairBtnHover(vrx::cView* btn);
    static void onSellSlowBtnHover(vrx::cView* btn);
    static void onDestroyBtnHover(vrx::cView* btn);
    static void onBtnUnHover(vrx::cView* btn);

    // Set by the level when a tutorial tip about the panel waits for it to open.
    vrx::Bool m_tip_pending = false;
    vrx::Bool m_tip_opened = false;

private:
    static const vrx::Int FRAME_CORNERS = 5;

    // The rest of the panel's opening once it stands at the unit: buttons, their row, the tips.
    void layRow();
    // The buttons shown now, in slot order.
    std::vector<vrx::Int> shownSlots() const;
    // While a tutorial tip points at the button, only it and the menu button take clicks.
    void lockInputTo(vrx::cView* button);
    vrx::Bool askTip(vrx::Int tip, vrx::cView* button);
    vrx::Int updateFeatureBtn(cUnitPtr unit, cUnitTypePtr ut, vrx::Bool power);
    static void giveFeature(vrx::cView* btn, vrx::Bool power);
    static void featureHover(vrx::cView* btn, vrx::Bool is_power);
    static void resourcesHover(vrx::cView* btn, vrx::Int slot);
    static cToolPanel* panelOf(vrx::cView* view);
    // The unit the panel is open on, for an action button's click.
    cUnitPtr actedUnit() const;

    cUnitView* m_unit_view = nullptr;
    // Guards m_unit_view: the unit may leave while the panel is open on it.
    cUnitWeakPtr m_unit;
    std::vector<cUIButton*> m_buttons;
    vrx::cPicture* m_frames[FRAME_CORNERS] = {};
    vrx::cPicture* m_small_frames[FRAME_CORNERS] = {};
    vrx::Vector2 m_first_btn_pos = vrx::Vector2::ZERO;
    vrx::Vector2 m_next_btn_offset = vrx::Vector2::ZERO;
    // The buttons of the row as it was laid out last, to lay it again when a refresh shows others.
    std::vector<vrx::Int> m_row;
};
