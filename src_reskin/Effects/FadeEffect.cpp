/*
 * Fades a parentless picture's alpha towards a target at a constant rate and calls back once on
 * the frame after the target is reached. start picks the direction and rate, and process steps the
 * alpha each frame.
 */
#include "FadeEffect.h"
#include "vrxCallStack.h"
#include "vrxTime.h"

#include <algorithm>

cFadeEffect::cFadeEffect(const vrx::Float _current_fade) : vrx::cPicture(nullptr)
{
    VRX_TRY
    if (_current_fade <= 0)
    {
        m_alpha = 0.0f;
        hide();
        disable();
    }
    else
    {
        // An alpha above 1 is clamped down to 1.
        m_alpha = std::min(_current_fade, 1.0f);
        show();
        enable();
    }
    setAlpha(m_alpha);
    VRX_CATCH("cFadeEffect::cFadeEffect(const Float _current_fade)")
}

void cFadeEffect::start(vrx::Float target, vrx::Float time, fCallback callback)
{
    VRX_TRY
    m_finished = false;
    // For example, alpha 1, target 0 and time 0.5 give a rate of -2, so a frame of 0.1 leaves the
    // alpha at 0.8.
    m_rate = time > 0 ? 1.0f / time : 0.0f;
    m_target = std::max(0.0f, std::min(target, 1.0f));
    m_callback = callback;
    if (m_alpha > m_target)
        m_rate = -m_rate;
    else if (m_alpha == m_target)
        m_rate = 0.0f;
    show();
    enable();
    VRX_CATCH("void cFadeEffect::start(Float target, Float time, boost::function<void()> callback)")
}

void cFadeEffect::process()
{
    VRX_TRY
    vrx::cPicture::process();
    if (m_finished)
        return;
    if (m_rate != 0)
    {
        m_alpha += vrx::iTime::getSingleton().getFrameTime() * m_rate;
        if ((m_rate < 0 && m_alpha <= m_target) || (m_rate > 0 && m_alpha >= m_target))
        {
            m_rate = 0.0f;
            m_alpha = m_target;
        }
    }
    else
    {
        // The frame after the target was reached.
        m_alpha = m_target;
        // The callback is reached one frame after the target, or at the first frame when the time
        // or the distance is 0.
        m_finished = true;
        if (m_callback)
        {
            // The callback is cleared before it runs, so a start made from inside it keeps its new
            // callback.
            fCallback callback = m_callback;
            m_callback = nullptr;
            callback();
        }
        if (m_alpha <= 0)
        {
            hide();
            disable();
        }
    }
    setAlpha(m_alpha);
    VRX_CATCH("void cFadeEffect::process()")
}
