/*
 * A hidden control that, between start and stop, drives a text line's size multiplier along half a
 * sine wave. The size goes from its base up by amp and back to the base over flash_period seconds.
 * The base is read from the text at construction, and both start and stop restore it.
 */
#include "ScaleEffect.h"
#include "ui/views/uiTextLine.h"
#include "vrxCallStack.h"
#include "vrxParsers.h"
#include "vrxTime.h"
#include "vrxXml.h"

#include <cmath>

cScaleEffect::cScaleEffect(vrx::cView* parent, vrx::cTextLine* object)
    : vrx::cControl(parent), m_object(object), m_base_multiplier(object->getMultiplier())
{
}

void cScaleEffect::loadXML(vrx::iXml* xml_doc)
{
    VRX_TRY
    vrx::cControl::loadXML(xml_doc);
    vrx::parseValue(m_amp, xml_doc->getAttribute("amp"));
    vrx::parseValue(m_flash_period, xml_doc->getAttribute("flash_period"));
    hide();
    VRX_CATCH("void cScaleEffect::loadXML(iXml *xml_doc)")
}

void cScaleEffect::start()
{
    VRX_TRY
    if (m_running)
        return;
    m_running = true;
    m_elapsed = 0.0f;
    m_object->setMultiplier(m_base_multiplier);
    show();
    VRX_CATCH("void cScaleEffect::start()")
}

void cScaleEffect::stop()
{
    VRX_TRY
    m_running = false;
    m_object->setMultiplier(m_base_multiplier);
    hide();
    VRX_CATCH("void cScaleEffect::stop()")
}

void cScaleEffect::process()
{
    VRX_TRY
    vrx::cControl::process();
    // While the text's alpha is below 1, time does not advance, so the pulse resumes where it
    // paused.
    if (!m_running || m_object->getAlpha() < 1)
        return;
    if (m_flash_period <= 0)
    {
        // A pulse of no length has no shape to follow: it is over at once.
        stop();
        return;
    }
    const vrx::Float pi = 4.0f * std::atan(1.0f);
    // Example: amp 0.2, period 0.4 and 0.2 seconds elapsed give sin(pi/2) = 1, so the size is 1.2
    // times the base.
    m_object->setMultiplier(m_base_multiplier * (1 + m_amp * std::sin(pi * m_elapsed / m_flash_period)));
    m_elapsed += vrx::iTime::getSingleton().getFrameTime();
    if (m_elapsed > m_flash_period)
        stop();
    VRX_CATCH("void cScaleEffect::process()")
}
