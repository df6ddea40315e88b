/*
 * Wraps a text line and a child picture, and passes the line's enable, disable and alpha changes
 * on to that picture.
 */
#include "IconText.h"
#include "ui/views/uiPicture.h"
#include "vrxCallStack.h"
#include "vrxParsers.h"
#include "vrxXml.h"

cIconText::cIconText(vrx::cView* _parent) : vrx::cTextLine(_parent), m_icon(nullptr)
{
    m_icon = new vrx::cPicture(this);
}

cIconText::cIconText(const cIconText& _obj)
    : vrx::cTextLine(_obj), m_value(_obj.m_value), m_need_value(_obj.m_need_value), m_icon(nullptr),
      m_has_disable_view(_obj.m_has_disable_view)
{
    VRX_TRY
    m_icon = new vrx::cPicture(*_obj.m_icon);
    m_icon->setParent(this);
    VRX_CATCH("cIconText::cIconText(const cIconText &_obj)")
}

void cIconText::loadXML(vrx::iXml* xml_doc)
{
    VRX_TRY
    vrx::cTextLine::loadXML(xml_doc);
    vrx::parseValue(m_has_disable_view, xml_doc->getAttribute("HasDisableView"));
    vrx::iXml* icon = nullptr;
    // Without an Icon element the icon keeps what construction or copying gave it, yet its
    // position below is still offset from the line.
    if (xml_doc->getChild("Icon", icon))
        m_icon->loadXML(icon);
    // The icon's own position is an offset from the line; later moves of the line carry it along.
    m_icon->setPosition(getPosition() + m_icon->getPosition());
    VRX_CATCH("void cIconText::loadXML(iXml *xml_doc)")
}

void cIconText::enabled()
{
    VRX_TRY
    vrx::cTextLine::enabled();
    // Frame 0 is the enabled look and frame 1 the disabled one; without HasDisableView the frame
    // is left as it is.
    if (m_has_disable_view && m_icon)
        m_icon->setAnimFrame(0);
    VRX_CATCH("void cIconText::enabled()")
}

void cIconText::disabled()
{
    VRX_TRY
    vrx::cTextLine::disabled();
    if (m_has_disable_view && m_icon)
        m_icon->setAnimFrame(1);
    VRX_CATCH("void cIconText::disabled()")
}

void cIconText::setAlpha(vrx::Float v)
{
    VRX_TRY
    vrx::cTextLine::setAlpha(v);
    // Fading the line fades its icon by the same alpha.
    if (m_icon)
        m_icon->setAlpha(v);
    VRX_CATCH("void cIconText::setAlpha(const Float &v)")
}

void cIconText::setText(const vrx::UTFString& _string)
{
    VRX_TRY
    vrx::cTextLine::setText(_string);
    VRX_CATCH("void cIconText::setText(const UTFString &_string)")
}
