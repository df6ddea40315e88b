/*
 * Chooses between an ok and a bad look, each an icon frame, a text colour and an optional font
 * read from the layout: update compares a stored value with m_need_value, and with HasDisableView
 * set the enabled state picks the look too, the later call winning.
 */
#include "IconTextExt.h"
#include "ui/views/uiPicture.h"
#include "vrxCallStack.h"
#include "vrxParsers.h"
#include "vrxXml.h"

cIconTextExt::cIconTextExt(vrx::cView* _parent) : cIconText(_parent) {}

void cIconTextExt::loadXML(vrx::iXml* xml_doc)
{
    VRX_TRY
    cIconText::loadXML(xml_doc);
    // Font names may carry any character: read as Unicode, kept in UTF-8.
    vrx::parseValue(m_ok_font, vrx::UTFString(xml_doc->getAttribute("TextureOk")));
    vrx::parseValue(m_bad_font, vrx::UTFString(xml_doc->getAttribute("TextureBad")));
    vrx::parseValue(m_ok_color, xml_doc->getAttribute("OkTextColor"));
    vrx::parseValue(m_bad_color, xml_doc->getAttribute("BadTextColor"));
    vrx::parseValue(m_show_time, xml_doc->getAttribute("ShowTime"));
    vrx::parseValue(m_hide_time, xml_doc->getAttribute("HideTime"));
    VRX_CATCH("void cIconTextExt::loadXML(iXml *xml_doc)")
}

void cIconTextExt::showLook(vrx::Bool ok)
{
    m_icon->setAnimFrame(ok ? 0 : 1);
    // The colour always changes; an empty font name keeps the font already set, so a layout may
    // give colours only.
    setColor(ok ? m_ok_color : m_bad_color);
    const vrx::String& font = ok ? m_ok_font : m_bad_font;
    if (!font.empty())
        setFont(font);
}

void cIconTextExt::update(vrx::Int value)
{
    VRX_TRY
    m_value = value;
    // With m_need_value 5, a value of 5 shows the ok look and 4 the bad one.
    showLook(value >= m_need_value);
    VRX_CATCH("void cIconTextExt::update(Int value)")
}

void cIconTextExt::setFrame(vrx::Int frame)
{
    VRX_TRY
    m_icon->setAnimFrame(static_cast<vrx::UInt>(frame));
    VRX_CATCH("void cIconTextExt::setFrame(Int frame)")
}

void cIconTextExt::setIcon(const vrx::String& path)
{
    VRX_TRY
    if (path.empty())
        return;
    m_icon->setPicture(path);
    m_icon->setChanged();
    VRX_CATCH("void cIconTextExt::setIcon(const String &path)")
}

void cIconTextExt::changeFont(vrx::Bool is_ok)
{
    VRX_TRY
    if (is_ok && !m_ok_font.empty())
        setFont(m_ok_font);
    else if (!m_bad_font.empty())
        setFont(m_bad_font);
    VRX_CATCH("void cIconTextExt::changeFont(Bool is_ok)")
}

void cIconTextExt::enabled()
{
    VRX_TRY
    cIconText::enabled();
    // The base call sets frame 0 first; colour and font follow here, so enabling overrides a bad
    // look left by update until the next update.
    if (m_has_disable_view)
    {
        setColor(m_ok_color);
        if (!m_ok_font.empty())
            setFont(m_ok_font);
    }
    VRX_CATCH("void cIconTextExt::enabled()")
}

void cIconTextExt::disabled()
{
    VRX_TRY
    cIconText::disabled();
    // Mirrors enabled: frame 1 from the base call, then the bad colour and font.
    if (m_has_disable_view)
    {
        setColor(m_bad_color);
        if (!m_bad_font.empty())
            setFont(m_bad_font);
    }
    VRX_CATCH("void cIconTextExt::disabled()")
}
