/*
 * Blinks a picture, and a linked control's tree, between a minimum and maximum alpha. The rate is
 * chosen so that each sweep from one end to the other takes one flash period. process reverses the
 * direction at either end and stops after the set number of sweeps; -1 means it blinks until
 * stopped.
 */
#include "FlashEffect.h"
#include "ViewTreeAlpha.h"
#include "vrxCallStack.h"
#include "vrxParsers.h"
#include "vrxTime.h"
#include "vrxXml.h"

cFlashEffect::cFlashEffect(vrx::cView* parent) : vrx::cPicture(parent) {}

// Neither the running flag nor the speed is copied, so the copy starts out stopped.
cFlashEffect::cFlashEffect(const cFlashEffect& proto, vrx::cControl* linked)
    : vrx::cPicture(proto), m_linked_view(linked), m_flash_period(proto.m_flash_period), m_elapsed(proto.m_elapsed),
      m_cycles(proto.m_cycles), m_min_alpha(proto.m_min_alpha), m_max_alpha(proto.m_max_alpha)
{
}

void cFlashEffect::loadXML(vrx::iXml* xml_doc)
{
    VRX_TRY
    vrx::cPicture::loadXML(xml_doc);
    vrx::parseValue(m_flash_period, xml_doc->getAttribute("flash_period"));
    vrx::parseValue(m_cycles, xml_doc->getAttribute("cycles"));
    vrx::parseValue(m_min_alpha, xml_doc->getAttribute("min_alpha"));
    vrx::parseValue(m_max_alpha, xml_doc->getAttribute("max_alpha"));
    // A maximum of 0 is read as unset and becomes 1.
    if (m_max_alpha == 0)
        m_max_alpha = 1.0f;
    hide();
    VRX_CATCH("void cFlashEffect::loadXML(iXml *xml_doc)")
}

void cFlashEffect::start()
{
    VRX_TRY
    if (m_running)
        return;
    if (m_flash_period <= 0)
    {
        // A sweep of no time has no speed and no count: the flash is over before it starts.
        stop();
        return;
    }
    m_running = true;
    m_elapsed = 0.0f;
    // For example, a minimum of 0.2, a maximum of 1 and a period of 0.4 give a speed of 2 per
    // second.
    m_speed = (m_max_alpha - m_min_alpha) / m_flash_period;
    setAlpha(m_min_alpha);
    setViewTreeAlpha(m_linked_view, m_min_alpha);
    show();
    VRX_CATCH("void cFlashEffect::start()")
}

void cFlashEffect::stop()
{
    VRX_TRY
    m_running = false;
    setAlpha(1.0f);
    setViewTreeAlpha(m_linked_view, 1.0f);
    hide();
    VRX_CATCH("void cFlashEffect::stop()")
}

void cFlashEffect::process()
{
    VRX_TRY
    vrx::cPicture::process();
    if (!m_running)
        return;
    const vrx::Float dt = vrx::iTime::getSingleton().getFrameTime();
    // Not clamped to the range: the sweep turns once it has passed an end.
    const vrx::Float value = getAlpha() + m_speed * dt;
    if (value >= m_max_alpha || value <= m_min_alpha)
        m_speed = -m_speed;
    setAlpha(value);
    setViewTreeAlpha(m_linked_view, value);
    m_elapsed += dt;
    // For example, 3 cycles with a period of 0.4 stop after 1.2 seconds. A count of 0 stops after
    // the first frame.
    if (m_cycles != -1 && m_cycles <= m_elapsed / m_flash_period)
        stop();
    VRX_CATCH("void cFlashEffect::process()")
}
