// The side box of a tip: a nine-part border that lists the value rows the tooltip manager lends it,
// one under the other, and grows downwards to fit them. The rows stay the manager's: hiding the box
// (or deleting it) gives them back.
#pragma once

#include "ui/views/uiBorder.h"

#include <list>

class cTip;
class cTipRowItem;

class cChildTip : public vrx::cBorder
{
public:
    explicit cChildTip(cTip* _parent_tip);
    ~cChildTip() override;

    void process() override;
    void loadXML(vrx::iXml* xml_doc) override;

    // A hidden box waits, fades in and lays its rows out; a visible one is left as it is.
    void setShowing();
    // Gives back every row still adopted by this box; a box already hidden is left as it is.
    void setHiding();
    // Hidden, transparent, no rows listed and no fade under way, as setHiding leaves it.
    vrx::Bool isHidden() const { return !isOwnVisible() && m_rows.empty() && m_fade_dir < 0 && getAlpha() == 0.0f; }
    // A row already listed is not listed again.
    void addRow(cTipRowItem* row);
    // Lays the rows out from the box's place downwards; with no rows the box hides.
    void update();

    const std::list<cTipRowItem*>& rows() const { return m_rows; }
    const vrx::Vector2& getBasePos() const { return m_base_pos; }
    vrx::Float getDelayLeft() const { return m_delay_left; }

private:
    void releaseRows();

    cTip* m_parent_tip;
    vrx::Vector2 m_base_pos = vrx::Vector2::ZERO;
    vrx::Float m_show_delay = 0.0f;
    vrx::Float m_show_time = 0.0f;
    vrx::Float m_delay_left = 0.0f;
    vrx::Float m_fade_dir = 0.0f;
    vrx::Float m_row_height = 0.0f;
    vrx::Vector2 m_row_offset = vrx::Vector2::ZERO;
    std::list<cTipRowItem*> m_rows;
};
