// The drawable, clickable half of a unit: every cUnit derives from it, so a unit is its own view.
// What is here is the view's plain data (its footprint and side-effect area, draw offset, position
// and depth, dimmed flag, status icon, power-off timing, the unit it shows and the fields of the
// level's draw-order sort) and the presentation operations the unit calls; the looks, view states,
// icons and effects that draw them come with the unit views on the level.
#pragma once

#include "UnitsPrerequisites.h"
#include "ui/views/uiView.h"

namespace vrx
{
    class cMultilineText;
}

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
    virtual void setControlColor(const vrx::Color& v);
    virtual const vrx::Vector2& getOffset() const { return m_offset; }
    virtual void setOffset(const vrx::Vector2& v) { m_offset = v; }

    // The unit shown; empty when it is gone.
    cUnitPtr unit() const { return m_wpUnit.lock(); }
    // Binds the view to its unit, once.
    void loadView(cUnitPtr unit);
    // Shows what the unit's state asks: nothing for -1, the view hidden for "hidden", shown for the
    // others.
    void onStateChanged(cUnitPtr unit, vrx::Bool reset_anim);
    void onUnitUpgraded(cUnitPtr unit);
    vrx::Float getDeep() const { return m_deep; }
    void setDeep(vrx::Float v) { m_deep = v; }

    // Applies the dimmed flag to the view's look.
    void updateDimmish();
    void showDamagedIcon(vrx::Bool show);
    void showNoPowerIcon(vrx::Bool show);
    void startPowerOffEffect();
    void stopPowerOffEffect();
    vrx::Float getPowerOffLeft() const { return m_power_off_left; }

    // The diagnostics text over the unit: the text shown, or hidden.
    void showDiagText(const vrx::UTFString& text);
    void hideDiagText();
    const vrx::cMultilineText* getDiagText() const { return m_diag_text; }

    // The level's draw-order sort: units drawn after this one, the visit state and the sort number.
    void addEdge(cUnitPtr node) { m_edges.push_back(node); }
    vrx::Int m_sort_visit = 0;
    vrx::Int m_sort_index = 0;
    tUnitsPtrList m_edges;

protected:
    // One status icon kind on or off; a kind already shown is not shown again.
    void showIcon(eStatusIcons icon, vrx::Bool show);

    cUnitWeakPtr m_wpUnit;
    vrx::Bool m_dimmed = false;
    vrx::Vector2 m_offset = vrx::Vector2::ZERO;
    vrx::Vector2 m_top_left_cell = vrx::Vector2::ZERO;
    vrx::Vector2 m_bottom_right_cell = vrx::Vector2::ZERO;
    vrx::Vector2 m_effect_top_left = vrx::Vector2::ZERO;
    vrx::Vector2 m_effect_bottom_right = vrx::Vector2::ZERO;
    vrx::Int m_status_icon = STATUS_NONE;
    vrx::cMultilineText* m_diag_text = nullptr;
    vrx::Bool m_hovered = false;
    vrx::Float m_power_off_left = 0.0f;
    vrx::Float m_power_off_chance = 0.0f;
    vrx::Float m_power_off_tick = 0.0f;
    vrx::Vector2 m_position = vrx::Vector2::ZERO;
    vrx::Float m_deep = 0.0f;
};
