/*
 * A tool tip that owns a second cToolTip made with itself as parent. The second one loads from the
 * ChildTip element and follows at its own offset. It is shown by process once the countdown set by
 * setShowing runs out, and setHiding hides both at once.
 */
#include "CascadeTip.h"
#include "vrxCallStack.h"
#include "vrxParsers.h"
#include "vrxTime.h"
#include "vrxXml.h"

// The parameter is ignored; the tip is always a root, and the second tip is created here for its
// whole life.
cCascadeTip::cCascadeTip(cToolTip*) : cToolTip(nullptr), m_child(nullptr) { m_child = new cToolTip(this); }

void cCascadeTip::loadXML(vrx::iXml* xml_doc)
{
    VRX_TRY
    cToolTip::loadXML(xml_doc);
    vrx::parseValue(m_child_show_delay, xml_doc->getAttribute("ChildShowDelay"));
    vrx::iXml* child = nullptr;
    if (xml_doc->getChild("ChildTip", child))
        m_child->loadXML(child);
    // The second tip starts hidden even when the layout has no ChildTip element.
    m_child->hide();
    VRX_CATCH("void cCascadeTip::loadXML(iXml *xml_doc)")
}

void cCascadeTip::updatePos(const vrx::Vector2& _pos)
{
    VRX_TRY
    cToolTip::updatePos(_pos);
    m_child->setPosition(getPosition() + m_child->m_offset);
    VRX_CATCH("void cCascadeTip::updatePos(const Vector2 &_pos)")
}

void cCascadeTip::setShowing()
{
    VRX_TRY
    cToolTip::setShowing();
    m_child_delay_left = m_child_show_delay;
    VRX_CATCH("void cCascadeTip::setShowing()")
}

void cCascadeTip::setHiding()
{
    VRX_TRY
    if (isHidden())
        return;
    cToolTip::setHiding();
    m_child->hide();
    m_child_delay_left = 0.0f;
    VRX_CATCH("void cCascadeTip::setHiding()")
}

void cCascadeTip::process()
{
    VRX_TRY
    cToolTip::process();
    // Counting runs only while the delay is above 0. Example: a delay of 0.5 with 0.2 s frames
    // goes 0.3, 0.1, −0.1, showing the second tip on the third frame and resetting the delay to 0.
    if (m_child_delay_left <= 0)
        return;
    vrx::iTime* time = vrx::iTime::getSingletonPtr();
    m_child_delay_left -= time ? time->getFrameTime() : 0.0f;
    if (m_child_delay_left <= 0)
    {
        m_child->setShowing();
        m_child_delay_left = 0.0f;
    }
    VRX_CATCH("void cCascadeTip::process()")
}
