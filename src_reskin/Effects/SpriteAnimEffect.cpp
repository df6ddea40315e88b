/*
 * A picture that, once set working, runs three timed phases in turn. It fades in over ShowTime,
 * holds full alpha for Time, then fades out over HideTime; after that it either discards itself or
 * stops working. Each phase counts its own time down to zero, so an instance plays only once. The
 * copy constructor carries the timings and the auto-destroy flag, but not the working flag.
 */
#include "SpriteAnimEffect.h"
#include "ui/utils/uiScavenger.h"
#include "vrxCallStack.h"
#include "vrxParsers.h"
#include "vrxTime.h"
#include "vrxXml.h"

cSpriteAnimEffect::cSpriteAnimEffect(vrx::cView* parent) : vrx::cPicture(parent) {}

cSpriteAnimEffect::cSpriteAnimEffect(const cSpriteAnimEffect& proto)
    : vrx::cPicture(proto), m_auto_destroy(proto.m_auto_destroy), m_time(proto.m_time), m_show_time(proto.m_show_time),
      m_hide_time(proto.m_hide_time), m_show_rate(proto.m_show_rate), m_hide_rate(proto.m_hide_rate)
{
}

void cSpriteAnimEffect::loadXML(vrx::iXml* xml_doc)
{
    VRX_TRY
    vrx::cPicture::loadXML(xml_doc);
    vrx::parseValue(m_time, xml_doc->getAttribute("Time"));
    vrx::parseValue(m_show_time, xml_doc->getAttribute("ShowTime"));
    vrx::parseValue(m_hide_time, xml_doc->getAttribute("HideTime"));
    // A fade-in starts from zero alpha. A show time of 0.5 gives a rate of 2 per second, which
    // brings the alpha to 1 as the show time runs out.
    if (m_show_time > 0)
    {
        m_show_rate = 1.0f / m_show_time;
        setAlpha(0.0f);
    }
    if (m_hide_time > 0)
        m_hide_rate = 1.0f / m_hide_time;
    VRX_CATCH("void cSpriteAnimEffect::loadXML(iXml *xml_doc)")
}

void cSpriteAnimEffect::process()
{
    VRX_TRY
    vrx::cPicture::process();
    if (!m_working)
        return;
    const vrx::Float dt = vrx::iTime::getSingleton().getFrameTime();
    if (m_show_time > 0)
    {
        setAlpha(getAlpha() + dt * m_show_rate);
        m_show_time -= dt;
    }
    else if (m_time > 0)
    {
        setAlpha(1.0f);
        m_time -= dt;
    }
    else if (m_hide_time > 0)
    {
        setAlpha(getAlpha() - dt * m_hide_rate);
        m_hide_time -= dt;
    }
    else if (m_auto_destroy)
        destroyMe();
    else
        m_working = false;
    VRX_CATCH("void cSpriteAnimEffect::process()")
}

void cSpriteAnimEffect::destroyMe()
{
    VRX_TRY
    m_working = false;
    disable();
    hide();
    vrx::cScavenger::discard(this);
    VRX_CATCH("void cSpriteAnimEffect::destroyMe()")
}
