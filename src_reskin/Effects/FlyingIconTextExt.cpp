/*
 * A rich icon text that stays invisible for a delay, then shows its icon at full alpha, moves
 * along a direction read from XML while fading, and discards itself once its fly time runs out.
 * The constructor loads the layout and turns the fly direction and time into a per-second motion
 * and fade rate. Each process then counts the delay down first, and only after that the fly time.
 */
#include "FlyingIconTextExt.h"
#include "ui/utils/uiScavenger.h"
#include "ui/views/uiPicture.h"
#include "vrxCallStack.h"
#include "vrxParsers.h"
#include "vrxResourceManager.h"
#include "vrxTime.h"
#include "vrxXml.h"
#include "vrxXmlResource.h"

cFlyingIconTextExt::cFlyingIconTextExt(vrx::cView* parent, const vrx::Vector2& position, const vrx::UTFString& text,
                                       vrx::Float delay, const vrx::String& xml_path)
    : cIconTextExt(parent), m_delay(delay)
{
    VRX_TRY
    vrx::XmlResourcePtr file = vrx::iResourceManager::getSingleton().getXml(xml_path);
    loadXML(file->getXml());
    // A zero or negative fly time leaves the motion and fade rate at zero, and the text is
    // discarded on the frame after its delay ends.
    if (m_fly_up_time > 0)
    {
        // Example: direction (0, -60) over 1.5 seconds gives 40 units per second, and alpha falls
        // by 1/1.5 per second, so it reaches 0 as the time ends.
        m_motion = m_fly_up_dir / m_fly_up_time;
        m_fade_rate = 1.0f / m_fly_up_time;
    }
    setText(text);
    setPosition(position);
    m_icon->hide();
    setAlpha(0.0f);
    show();
    VRX_CATCH("cFlyingIconTextExt::cFlyingIconTextExt(cView *parent, const Vector2 &position, const UTFString &text, "
              "Float delay, const String &xml_path)")
}

void cFlyingIconTextExt::loadXML(vrx::iXml* xml_doc)
{
    VRX_TRY
    cIconTextExt::loadXML(xml_doc);
    vrx::parseValue(m_fly_up_dir, xml_doc->getAttribute("fly_up_dir"));
    vrx::parseValue(m_fly_up_time, xml_doc->getAttribute("fly_up_time"));
    VRX_CATCH("void cFlyingIconTextExt::loadXML(iXml *xml_doc)")
}

void cFlyingIconTextExt::process()
{
    VRX_TRY
    cIconTextExt::process();
    // The base processing may already have discarded the text; a view in the garbage is not moved
    // or faded.
    if (vrx::cScavenger::isInGarbage(this))
        return;
    const vrx::Float dt = vrx::iTime::getSingleton().getFrameTime();
    if (m_delay >= 0)
    {
        m_delay -= dt;
        if (m_delay < 0)
        {
            m_icon->show();
            setAlpha(1.0f);
        }
        return;
    }
    // A life of no length ends on the first frame after the delay instead of never.
    m_fly_up_time -= dt;
    if (m_fly_up_time <= 0)
    {
        hide();
        disable();
        vrx::cScavenger::discard(this);
        return;
    }
    setPosition(getPosition() + m_motion * dt);
    vrx::Float alpha = getAlpha();
    if (alpha > 0)
        alpha -= m_fade_rate * dt;
    setAlpha(alpha);
    VRX_CATCH("void cFlyingIconTextExt::process()")
}
