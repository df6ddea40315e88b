/*
 * A bordered box beside a cTip that holds rows borrowed from the manager. addRow adopts a row, and
 * update stacks the rows below the box's place relative to the parent tip. setShowing starts a
 * delayed fade-in that process drives through advanceDelayedFade. setHiding hides the box at once
 * and gives the rows back, unparented and hidden.
 */
#include "ChildTip.h"
#include "Effects/ViewTreeAlpha.h"
#include "Tip.h"
#include "TipRowItem.h"
#include "vrxCallStack.h"
#include "vrxParsers.h"
#include "vrxXml.h"

#include <algorithm>

cChildTip::cChildTip(cTip* _parent_tip) : vrx::cBorder(_parent_tip), m_parent_tip(_parent_tip) {}

cChildTip::~cChildTip()
{
    VRX_TRY
    hide();
    disable();
    // The rows are the manager's: they must not go with the box.
    releaseRows();
    VRX_CATCH("cChildTip::~cChildTip()")
}

void cChildTip::loadXML(vrx::iXml* xml_doc)
{
    VRX_TRY
    vrx::cBorder::loadXML(xml_doc);
    // The layout position is kept as an offset from the parent tip, and update adds that offset to
    // the tip's position.
    m_base_pos = getPosition();
    vrx::parseValue(m_show_delay, xml_doc->getAttribute("ShowDelay"));
    vrx::parseValue(m_show_time, xml_doc->getAttribute("ShowTime"));
    vrx::parseValue(m_row_height, xml_doc->getAttribute("rowHeight"));
    vrx::parseValue(m_row_offset, xml_doc->getAttribute("rowOffset"));
    // The whole tree stays transparent until the delayed fade brings it in.
    setViewTreeAlpha(this, 0.0f);
    hide();
    VRX_CATCH("void cChildTip::loadXML(iXml *xml_doc)")
}

void cChildTip::setShowing()
{
    VRX_TRY
    m_fade_dir = 1.0f;
    const vrx::Bool was_hidden = !isOwnVisible();
    show();
    // Only a box that was hidden restarts its delay and lays out again; a shown box just keeps
    // fading in.
    if (!was_hidden)
        return;
    m_delay_left = m_show_delay;
    setViewTreeAlpha(this, 0.0f);
    // With no rows, update hides the box again.
    update();
    VRX_CATCH("void cChildTip::setShowing()")
}

void cChildTip::releaseRows()
{
    for (cTipRowItem* row : m_rows)
    {
        // A row another box adopted meanwhile is that box's now.
        if (row->getParent() != this)
            continue;
        row->setAlpha(0.0f);
        row->setParent(nullptr);
        row->hide();
    }
    m_rows.clear();
}

void cChildTip::setHiding()
{
    VRX_TRY
    if (isHidden())
        return;
    // Hiding is instant; a fade direction of −1 keeps process from fading the box back in.
    setViewTreeAlpha(this, 0.0f);
    hide();
    m_fade_dir = -1.0f;
    releaseRows();
    VRX_CATCH("void cChildTip::setHiding()")
}

void cChildTip::addRow(cTipRowItem* row)
{
    VRX_TRY
    if (!row || std::find(m_rows.begin(), m_rows.end(), row) != m_rows.end())
        return;
    m_rows.push_back(row);
    row->setParent(this);
    // The rows are shared by the unit tips and the tool button's tip, which stand in different
    // layers: a row, its icon with it, stands just over the box that holds it now.
    row->setDeep(getDeep() + 0.5f);
    VRX_CATCH("void cChildTip::addRow(cTipRowItem *row)")
}

void cChildTip::update()
{
    VRX_TRY
    const vrx::Float n = static_cast<vrx::Float>(m_rows.size());
    if (m_rows.empty())
    {
        hide();
        return;
    }
    // Example: 3 rows of height 20 give h = 60. The box's centre is then 30 below its base place,
    // and the first row sits at q.y + row_offset.y − 30, with 20 added for each row after it.
    const vrx::Float h = n * m_row_height;
    m_outset = vrx::Vector2(0.0f, h / 2);
    m_changed = true;
    const vrx::Vector2& tip = m_parent_tip->getPosition();
    const vrx::Vector2 q(m_base_pos.x + tip.x, m_base_pos.y + tip.y + h / 2);
    setPosition(q);
    vrx::Vector2 r(q.x + m_row_offset.x, q.y + m_row_offset.y - h / 2);
    for (cTipRowItem* row : m_rows)
    {
        // A row that another box adopted keeps its slot in the stack but is not moved or shown.
        if (row->getParent() == this)
        {
            row->setPosition(r);
            row->setAlpha(0.0f);
            row->show();
        }
        r.y += m_row_height;
    }
    VRX_CATCH("void cChildTip::update()")
}

void cChildTip::process()
{
    VRX_TRY
    vrx::cBorder::process();
    advanceDelayedFade(this, m_delay_left, m_fade_dir, m_show_time);
    VRX_CATCH("void cChildTip::process()")
}
