/*
 * A text line that rises at a fixed speed every frame and keeps its alpha until its showing time
 * has passed. It then loses alpha at a pace that would bring it to zero at its lifespan, and
 * discards itself once the alpha is zero or below.
 */
#include "MeltingText.h"
#include "ui/utils/uiScavenger.h"
#include "vrxCallStack.h"
#include "vrxParsers.h"
#include "vrxResourceManager.h"
#include "vrxTime.h"
#include "vrxXml.h"
#include "vrxXmlResource.h"

cMeltingText::cMeltingText(vrx::cView* _parent, const vrx::String& xml_path) : vrx::cTextLine(_parent)
{
    VRX_TRY
    if (!xml_path.empty())
    {
        vrx::XmlResourcePtr file = vrx::iResourceManager::getSingleton().getXml(xml_path);
        loadXML(file->getXml());
    }
    VRX_CATCH("cMeltingText::cMeltingText(cView *_parent, const String &xml_path)")
}

void cMeltingText::loadXML(vrx::iXml* xml_doc)
{
    VRX_TRY
    vrx::cTextLine::loadXML(xml_doc);
    vrx::parseValue(m_lifespan, xml_doc->getAttribute("Lifespan"));
    vrx::parseValue(m_speed, xml_doc->getAttribute("Speed"));
    vrx::parseValue(m_showing_time, xml_doc->getAttribute("ShowingTime"));
    VRX_CATCH("void cMeltingText::loadXML(iXml *xml_doc)")
}

void cMeltingText::process()
{
    VRX_TRY
    vrx::cTextLine::process();
    const vrx::Float dt = vrx::iTime::getSingleton().getFrameTime();
    m_elapsed += dt;
    setPosition(getPosition() + vrx::Vector2(0, -m_speed * dt));
    if (m_elapsed > m_showing_time)
    {
        // A fade of no length is over at once.
        const vrx::Float fade = m_lifespan - m_showing_time;
        // With the defaults, the fade lasts 0.5 seconds, so each second removes 2 of alpha;
        // starting from 1, the text is gone about 0.5 seconds after the showing time.
        setAlpha(fade > 0 ? getAlpha() - dt / fade : 0.0f);
    }
    if (getAlpha() <= 0)
        vrx::cScavenger::discard(this);
    VRX_CATCH("void cMeltingText::process()")
}
