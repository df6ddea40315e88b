// A tool tip that opens a second tool tip beside itself after a further delay (the build palette's
// tips: the category or type first, its bonuses a moment later).
#pragma once

#include "ToolTip.h"

class cCascadeTip : public cToolTip
{
public:
    // The manager passes none.
    explicit cCascadeTip(cToolTip* _parent);
    ~cCascadeTip() override = default;

    void process() override;
    void loadXML(vrx::iXml* xml_doc) override;
    // The second tool tip keeps its own offset from this one and is never flipped.
    void updatePos(const vrx::Vector2& _pos) override;
    // Every call restarts the second tool tip's countdown; a delay of 0 or less never shows it.
    void setShowing() override;
    void setHiding() override;
    // Hidden and detached, its second tool tip hidden and not due.
    vrx::Bool isHidden() const { return cToolTip::isHidden() && !m_child->isOwnVisible() && m_child_delay_left <= 0; }

    cToolTip* child() const { return m_child; }
    vrx::Float getChildDelayLeft() const { return m_child_delay_left; }

private:
    cToolTip* m_child;
    vrx::Float m_child_show_delay = 0.0f;
    vrx::Float m_child_delay_left = 0.0f;
};
