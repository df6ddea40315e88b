// The drawable, clickable half of a unit: every cUnit derives from it, so a unit is its own view.
// It loads the type's look ("Units/" + type name + ".xml") and shows the view state its state
// matrix names for the unit's level and state; it keeps the footprint and side-effect area, draw
// offset, position and depth, dimmed flag and the fields of the level's draw-order sort, and shows
// the status bubble, the feature and upgrade bars, the side-effect texts, the flying rent and the
// unit's effects.
#pragma once

#include "Controllers/ControllersPrerequisites.h"
#include "UnitsPrerequisites.h"
#include "ui/views/uiView.h"

#include <map>
#include <set>
#include <vector>

namespace vrx
{
    class cMultilineText;
    class cPicture;
    class cPyroEffect;
    class iXml;
}

class cActionsController;
class ActionItem;
class cGame;
class cGameResources;
class cIconTextExt;
class cSpecialProgress;
class cSpriteAnimEffect;
class cUnitProgress;
class cUIButton;
class cViewState;

// The status icon a unit shows; -1 for none.
enum eStatusIcons
{
    STATUS_NONE = -1,
    STATUS_DAMAGED = 0,
    STATUS_NO_MONEY = 1,
    STATUS_NO_POWER = 2,
    STATUS_RENT = 5,
    STATUS_NO_ECO = 6
};

class cUnitView : public vrx::cView
{
public:
    // A unit view is a root of the view forest: parent is not used.
    explicit cUnitView(vrx::cView* parent);
    ~cUnitView() override;

    // The view's own teardown when its unit leaves the level.
    virtual void destroy();
    // Keeps pos plus the draw offset.
    virtual void setPosition(const vrx::Vector2& pos);
    virtual vrx::Vector2 getPosition() const { return m_position; }
    virtual const vrx::Bool& getHoveredFlag() const { return m_hovered; }
    virtual void setHoveredFlag(const vrx::Bool& v) { m_hovered = v; }
    virtual const vrx::Bool& getDimmedFlag() const { return m_dimmed; }
    virtual void setDimmedFlag(const vrx::Bool& v) { m_dimmed = v; }
    virtual const vrx::Vector2& getTopLeftCell() const { return m_top_left_cell; }
    virtual void setTopLeftCell(const vrx::Vector2& v) { m_top_left_cell = v; }
    virtual const vrx::Vector2& getBottomRightCell() const { return m_bottom_right_cell; }
    virtual void setBottomRightCell(const vrx::Vector2& v) { m_bottom_right_cell = v; }
    virtual const vrx::Vector2& getEffectTopLeft() const { return m_effect_top_left; }
    virtual void setEffectTopLeft(const vrx::Vector2& v) { m_effect_top_left = v; }
    virtual const vrx::Vector2& getEffectBottomRight() const { return m_effect_bottom_right; }
    virtual void setEffectBottomRight(const vrx::Vector2& v) { m_effect_bottom_right = v; }
    virtual const vrx::Int& getStatusIcon() const { return m_status_icon; }
    virtual void setStatusIcon(const vrx::Int& v) { m_status_icon = v; }
    // Reaches the shown view state and its elements.
    virtual void setControlColor(const vrx::Color& v);
    virtual const vrx::Vector2& getOffset() const { return m_offset; }
    virtual void setOffset(const vrx::Vector2& v) { m_offset = v; }

    // The unit shown; empty when it is gone.
    cUnitPtr unit() const { return m_wpUnit.lock(); }
    // Binds the view to its unit, once, and reads the look file of its type.
    void loadView(cUnitPtr unit);
    // Reads "Units/" + type name + ".xml" when it exists; a file that does not parse is logged and
    // leaves the view without states.
    void loadXML(const vrx::String& unitTypeName);
    using vrx::cView::loadXML;
    void loadUpgradesTable(vrx::iXml* xml_doc);
    void loadStates(vrx::iXml* xml_doc);
    // Shows what the unit's state asks: nothing for -1, the view hidden for "hidden", and for the
    // others the view state the matrix names for the unit's upgrade level. A state or level the
    // look does not cover is logged once per view and keeps the look shown.
    void onStateChanged(cUnitPtr unit, vrx::Bool reset_anim);
    void onUnitUpgraded(cUnitPtr unit);
    // The view state of a unit state at the unit's upgrade level; null for "hidden" and for a cell
    // the look leaves empty or names wrongly.
    cViewState* findState(vrx::Int state_index) const;
    cViewState* currentState() const { return m_current_state; }
    // The look file's offsets and click sound.
    vrx::Float getMoveOffset() const { return m_move_offset; }
    const vrx::Vector2& getProgressOffset() const { return m_progress_offset; }
    const vrx::Vector2& getPowerOffset() const { return m_power_offset; }
    const vrx::Vector2& getEcoOffset() const { return m_eco_offset; }
    const vrx::Vector2& getStatusOffset() const { return m_status_offset; }
    // Where the status bubble pops up from: over the roof of the unit's present upgrade level.
    vrx::Vector2 statusOffset() const;
    const vrx::Vector2& getEcoRentOffset() const { return m_eco_rent_offset; }
    const vrx::Vector2& getPplSideOffset() const { return m_ppl_side_offset; }
    const vrx::Vector2& getTipOffset() const { return m_tip_offset; }
    const vrx::Vector2& getSalutOffset() const { return m_salut_offset; }
    const vrx::String& getOnClickedSound() const { return m_on_clicked_sound; }
    // The mouse entered or left the unit, or clicked it.
    void hovered();
    void unhovered();
    // A change elsewhere found the pointer off this unit: a unit hovered till now is unhovered; any
    // other has no side effects or faded neighbours of its own to take back, only the tips on screen.
    void pointerOffAfterChange();
    void clicked();
    void process() override;
    vrx::Float getDeep() const { return m_deep; }
    // The shown view state takes the depth; bubble, texts and effects keep theirs.
    void setDeep(vrx::Float v);

    // Applies the dimmed flag to the view's look and to its feature bars.
    void updateDimmish();
    // The power and eco feature bars: level + 1 of the unit's features, shown only while the unit
    // is hovered, fading in over "feature_show_time". A bar at 0 shows the empty track of "no
    // feature yet" (the first frame of its underlay), one with a feature the track of the second.
    void updatePowerProgress(cUnitPtr unit);
    void updateEcoProgress(cUnitPtr unit);
    void deletePowerProgress();
    void deleteEcoProgress();
    void processFeaturesAlpha(const vrx::Float& dt);
    cUnitProgress* powerProgress() const { return m_power_progress; }
    // The upgrade bar of a "special" unit below its last level; it goes when the last is reached.
    void deleteSpecProgress();
    cSpecialProgress* specProgress() const { return m_spec_progress; }
    // The upgrade bar's button is active while res pays for the next upgrade level.
    void onResourcesChanged(cGameResources* res);
    cUnitProgress* ecoProgress() const { return m_eco_progress; }
    // One status icon at a time in a bubble that pops up over the unit; the last one asked for
    // wins, and hiding a kind that is not shown changes nothing.
    void showDamagedIcon(vrx::Bool show);
    void showNoMoneyIcon(vrx::Bool show);
    void showNoPowerIcon(vrx::Bool show);
    void showNoEcoIcon(vrx::Bool show);
    void setRentStatusIcon();
    // The rent of the action is waiting: the rent icon shows, and touching it (or the unit) pays.
    void setRentStatusIcon(ActionItemPtr rent_action);
    static void onRentStatusHovered_s(vrx::cView* v);
    // The rent action whose rent waits; empty when none does.
    ActionItemPtr rentAction() const { return m_rent_action.lock(); }
    void showStatusIcon(const vrx::String& icon_path);
    // -1 hides whatever is shown.
    void hideStatusIcon(vrx::Int status);
    static void onBubbleFinished_s(void* data);
    vrx::cPicture* statusBubble() const { return m_status_bubble; }
    // A building the player can buy carries a price tag over its roof, swaying gently, so that it
    // reads apart from the player's own at a glance whatever its colours; the tag goes when the
    // building is bought, and gives way to a status bubble. A level whose "Game.xml" has no
    // "SaleTag" shows buildings for sale by their tint alone.
    vrx::Bool wantsSaleTag() const;
    void processSaleTag(const vrx::Float& dt);
    vrx::cPicture* saleTag() const { return m_sale_tag; }
    // The bars over a building (its feature bars and its upgrade bar) keep clear of what hangs over
    // it: they stand above its price tag or status bubble (below it when the window's top or the
    // line leaves no room), and stay below the level's first-click line while it shows.
    void placeBars();
    cUIButton* statusButton() const { return m_status_btn; }
    // A building that loses its power flickers between its normal and its dimmed look, dimmed more
    // often as "power_off_time" runs out (never on the first tick), and ends dimmed.
    void startPowerOffEffect();
    void processPowerOffEffect(const vrx::Float& dt);
    void stopPowerOffEffect();
    // The rent picture flies from src_pos to the rent counter in "rent_fly_time", falling (or
    // rising) from rest while it moves across at a constant speed.
    void startFlyRentEffect(const vrx::Vector2& src_pos);
    void processFlyingRent(const vrx::Float& dt);
    vrx::Bool isRentFlying() const { return m_fly_rent_on; }
    vrx::cPicture* flyingRent() const { return m_fly_rent; }
    // Effects copied from the level's prototypes, drawn just in front of the unit. Without
    // "UsePyro" no particle effect is made and null is returned.
    vrx::cPyroEffect* startPyroEffect(vrx::cPyroEffect* proto);
    cSpriteAnimEffect* startSpriteEffect(cSpriteAnimEffect* proto);
    // The level the view's bubble, flying rent, feature bars and the bubble's controllers are made
    // under, and go with; the view notes which one, so that a view freed after its level (through
    // the deferred list) frees none of them twice, nor a piece of a level made since.
    cGame* levelForPieces();

    // The side effects of a source unit on the houses around it: a rent change (eco units and
    // waste) or a people gain (the player's working commercial units), as texts over the houses
    // that fade in over "eco_rent_show_time", with the houses tinted.
    vrx::Bool inSideEffectArea(cUnitPtr unit) const;
    void showEcoEffectRent(const vrx::Float& percent);
    void hideEcoEffectRent();
    void processEcoRentIcon(const vrx::Float& dt);
    void showPplSideEffect(const vrx::Float& percent);
    void hidePplSideEffect();
    void processPplSideIcon(const vrx::Float& dt);
    void showNeighboursSideEffects(cUnitPtr unit);
    void hideNeighboursSideEffect();
    cIconTextExt* ecoRentText() const { return m_eco_rent_text; }
    cIconTextExt* pplSideText() const { return m_ppl_side_text; }
    // Whether a side effect text stands over this unit or is about to fade in.
    vrx::Bool showsSideEffect() const
    {
        return m_eco_rent_text || m_ppl_side_text || m_eco_rent_shown || m_ppl_side_shown;
    }

    // The units drawn after this one that may cover it, faded while this one is hovered.
    void fadeNeighbours();
    // After "fade_buffer_time" the unit fades towards "fade_alpha" over "fade_time".
    void startFadeEffect();
    void stopFadeEffect();
    // Fades a new unit in over "waste_show_time".
    void startAlphaEffect();
    // The alpha of the shown view state and of the status bubble, with their children.
    void setAlphaChilds(vrx::Float v);
    const std::vector<cUnitWeakPtr>& neighbours() const { return m_neighbours; }
    // A unit drawn after this one is its neighbour when it stands close enough in front, for its
    // type's height, to cover it: hovering this one fades it.
    vrx::Bool coveredBy(const cUnit& front) const;
    // The neighbours from the edge list of the last draw order.
    void updateNeighbours();
    // A new unit drawn after this one, and a unit leaving the level.
    void addNeighbourInFront(cUnit& front);
    void forgetNeighbour(const cUnit& leaving);
    vrx::Float getPowerOffLeft() const { return m_power_off_left; }

    // The diagnostics text over the unit: the text shown, or hidden.
    void showDiagText(const vrx::UTFString& text);
    void hideDiagText();
    const vrx::cMultilineText* getDiagText() const { return m_diag_text; }

    // The level's draw-order sort: units drawn after this one, the visit state and the sort number.
    // The edge list does not own its units: the level keeps every unit it names until it empties
    // the list again, and a caller that adds edges itself keeps those units.
    void addEdge(const cUnitPtr& node) { m_edges.push_back(node.get()); }
    vrx::Int m_sort_visit = 0;
    vrx::Int m_sort_index = 0;
    std::vector<cUnit*> m_edges;

protected:
    // One status icon kind on or off; a kind already shown is not shown again.
    void showIcon(eStatusIcons icon, const vrx::String& path, vrx::Bool show);

    cUnitWeakPtr m_wpUnit;
    cViewState* m_current_state = nullptr;
    std::vector<std::vector<vrx::String>> m_up_table;
    std::map<vrx::String, cViewState*> m_view_states;
    vrx::Bool m_dimmed = false;
    vrx::Float m_move_offset = 0.0f;
    vrx::Vector2 m_offset = vrx::Vector2::ZERO;
    vrx::Vector2 m_top_left_cell = vrx::Vector2::ZERO;
    vrx::Vector2 m_bottom_right_cell = vrx::Vector2::ZERO;
    vrx::Vector2 m_effect_top_left = vrx::Vector2::ZERO;
    vrx::Vector2 m_effect_bottom_right = vrx::Vector2::ZERO;
    vrx::Vector2 m_status_offset = vrx::Vector2::ZERO;
    // The status offset of each upgrade level, when the look gives them.
    std::vector<vrx::Vector2> m_level_status_offsets;
    vrx::Vector2 m_progress_offset = vrx::Vector2::ZERO;
    vrx::Vector2 m_power_offset = vrx::Vector2::ZERO;
    vrx::Vector2 m_eco_offset = vrx::Vector2::ZERO;
    vrx::Vector2 m_eco_rent_offset = vrx::Vector2::ZERO;
    vrx::Vector2 m_ppl_side_offset = vrx::Vector2::ZERO;
    vrx::Vector2 m_tip_offset = vrx::Vector2::ZERO;
    vrx::Vector2 m_salut_offset = vrx::Vector2::ZERO;
    vrx::Int m_status_icon = STATUS_NONE;
    std::weak_ptr<ActionItem> m_rent_action;
    vrx::cMultilineText* m_diag_text = nullptr;
    vrx::String m_on_clicked_sound;
    // The look file's name once read, and the (level, state) pairs it lacks that were logged.
    vrx::String m_look_file;
    std::set<std::pair<vrx::Int, vrx::Int>> m_missing_logged;
    vrx::Bool m_hovered = false;
    // The serial of the level the pieces hang under (levelForPieces).
    vrx::UInt m_pieces_level = 0;
    cUnitProgress* m_power_progress = nullptr;
    cUnitProgress* m_eco_progress = nullptr;
    vrx::Float m_features_alpha_speed = 0.0f;
    vrx::Float m_features_alpha = 0.0f;
    vrx::cPicture* m_status_bubble = nullptr;
    cUIButton* m_status_btn = nullptr;
    cActionsController* m_bubble_size_ctrl = nullptr;
    cActionsController* m_bubble_move_ctrl = nullptr;
    cActionsController* m_btn_size_ctrl = nullptr;
    vrx::Vector2 m_bubble_size = vrx::Vector2::ZERO;
    vrx::Float m_bubble_time = 0.0f;
    vrx::cPicture* m_sale_tag = nullptr;
    vrx::Float m_sale_tag_time = 0.0f;
    cIconTextExt* m_eco_rent_text = nullptr;
    cIconTextExt* m_ppl_side_text = nullptr;
    vrx::Bool m_eco_rent_shown = false;
    vrx::Float m_eco_rent_alpha_speed = 0.0f;
    vrx::Float m_eco_rent_alpha = 0.0f;
    vrx::Bool m_ppl_side_shown = false;
    vrx::Float m_ppl_side_alpha_speed = 0.0f;
    vrx::Float m_ppl_side_alpha = 0.0f;
    std::vector<cUnitWeakPtr> m_neighbours;
    vrx::Float m_fade_delay = 0.0f;
    vrx::Float m_fade_left = 0.0f;
    vrx::Float m_appear_elapsed = -1.0f;
    vrx::cPicture* m_fly_rent = nullptr;
    vrx::Bool m_fly_rent_on = false;
    vrx::Vector2 m_fly_speed = vrx::Vector2::ZERO;
    vrx::Float m_fly_time = 0.0f;
    vrx::Float m_fly_accel = 0.0f;
    vrx::Float m_fly_elapsed = 0.0f;
    vrx::Vector2 m_fly_start = vrx::Vector2::ZERO;
    vrx::Float m_power_off_left = 0.0f;
    vrx::Float m_power_off_chance = 0.0f;
    vrx::Float m_power_off_tick = 0.0f;
    cSpecialProgress* m_spec_progress = nullptr;
    vrx::Vector2 m_position = vrx::Vector2::ZERO;
    vrx::Float m_deep = 0.0f;
};
