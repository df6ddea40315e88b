/*
 * Shows an icon and a text that drift along a direction and fade from alpha 1 to 0 over a given
 * life, then discard themselves. The constructor builds both children and loads the layout file,
 * which sets the offset, direction, life, random radius and bad colour. From these it works out a
 * per-second motion and fade rate. process moves the whole group, fades it and counts the life
 * down to 0.
 */
#include "FlyingIconText.h"
#include "ui/utils/uiScavenger.h"
#include "ui/views/uiTextLine.h"
#include "vrxCallStack.h"
#include "vrxParsers.h"
#include "vrxRandom.h"
#include "vrxResourceManager.h"
#include "vrxTime.h"
#include "vrxXml.h"
#include "vrxXmlResource.h"

cFlyingIconText::cFlyingIconText(vrx::cView* parent, const vrx::Vector2& position, const vrx::UTFString& text,
                                 vrx::Int icon_index, vrx::Bool random_offset, const vrx::String& xml_path)
    : vrx::cPicture(parent), m_text(nullptr), m_icon(nullptr), m_icon_index(icon_index)
{
    VRX_TRY
    m_text = new vrx::cTextLine(this);
    m_icon = new vrx::cPicture(this);
    vrx::XmlResourcePtr file = vrx::iResourceManager::getSingleton().getXml(xml_path);
    loadXML(file->getXml());
    vrx::Vector2 start = position + m_offset;
    if (random_offset)
    {
        // Both shifts are positive: the start lies in a square on one side of the point.
        const vrx::Float u1 = static_cast<vrx::Float>(vrx::random()) / vrx::RANDOM_MAX;
        const vrx::Float u2 = static_cast<vrx::Float>(vrx::random()) / vrx::RANDOM_MAX;
        // Each shift is between 0 and the radius; a radius of 0 leaves the start unchanged.
        start += vrx::Vector2(u1 * m_random_radius, u2 * m_random_radius);
    }
    setPosition(start);
    if (m_fly_up_time > 0)
    {
        // The whole direction is covered over the life; for example, a direction of (0, 60) over
        // 1.5 seconds moves 40 per second and fades by about 0.67 per second.
        m_motion = m_fly_up_dir / m_fly_up_time;
        m_fade_rate = 1.0f / m_fly_up_time;
    }
    setAlpha(1.0f);
    m_text->setAlpha(1.0f);
    m_icon->setAlpha(1.0f);
    m_text->setText(text);
    m_text->show();
    show();
    VRX_CATCH("cFlyingIconText::cFlyingIconText(cView *parent, const Vector2 &position, const UTFString &text, "
              "Int icon_index, Bool random_offset, const String &xml_path)")
}

void cFlyingIconText::loadXML(vrx::iXml* xml_doc)
{
    VRX_TRY
    vrx::cPicture::loadXML(xml_doc);
    vrx::iXml* element = nullptr;
    if (xml_doc->getChild("Text", element))
        m_text->loadXML(element);
    vrx::iXml* icons = nullptr;
    vrx::iXml* icon = nullptr;
    // A negative index, a missing Icons element or an index past its children leaves the icon
    // without a look.
    if (m_icon_index >= 0 && xml_doc->getChild("Icons", icons) &&
        icons->getChildAt(static_cast<vrx::UInt>(m_icon_index), icon, nullptr))
        m_icon->loadXML(icon);
    vrx::parseValue(m_offset, xml_doc->getAttribute("offset"));
    vrx::parseValue(m_fly_up_dir, xml_doc->getAttribute("fly_up_dir"));
    vrx::parseValue(m_fly_up_time, xml_doc->getAttribute("fly_up_time"));
    vrx::parseValue(m_random_radius, xml_doc->getAttribute("random_radius"));
    vrx::parseValue(m_disable_text_color, xml_doc->getAttribute("DisableTextColor"));
    VRX_CATCH("void cFlyingIconText::loadXML(iXml *xml_doc)")
}

void cFlyingIconText::setBadColor()
{
    VRX_TRY
    m_text->setColor(m_disable_text_color);
    VRX_CATCH("void cFlyingIconText::setBadColor()")
}

void cFlyingIconText::process()
{
    VRX_TRY
    vrx::cPicture::process();
    // This stops a discarded text from moving or being discarded a second time.
    if (vrx::cScavenger::isInGarbage(this))
        return;
    const vrx::Float dt = vrx::iTime::getSingleton().getFrameTime();
    // A life of no length ends on the first frame instead of never.
    m_fly_up_time -= dt;
    // m_fly_up_time holds the life that remains, so the text is gone once it runs out.
    if (m_fly_up_time <= 0)
    {
        vrx::cScavenger::discard(this);
        return;
    }
    setPosition(getPosition() + m_motion * dt);
    vrx::Float alpha = getAlpha();
    // The last step can take the alpha a little below 0, and it is then left there.
    if (alpha > 0)
        alpha -= m_fade_rate * dt;
    setAlpha(alpha);
    m_text->setAlpha(alpha);
    m_icon->setAlpha(alpha);
    VRX_CATCH("void cFlyingIconText::process()")
}
