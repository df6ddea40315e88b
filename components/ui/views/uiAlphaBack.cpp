/*
 * Fades a background's whole subtree in and out. alphaShow, alphaHide and alphaDiscard choose a
 * fade and set a countdown timer. process, run once a frame, lowers that timer by the frame time
 * and hands the derived alpha to every control below through setupAlpha. When the timer runs out,
 * a show calls onAlphaShow, a hide calls onAlphaHide, and a discard disables the back and passes
 * it to cScavenger::discard. Switching fades midway converts the time left, so the alpha carries
 * on from where it stood.
 */
#include "uiAlphaBack.h"
#include "uiControl.h"
#include "ui/utils/uiScavenger.h"
#include "vrxCallStack.h"
#include "vrxParsers.h"
#include "vrxTime.h"
#include "vrxXml.h"

namespace vrx
{
    namespace
    {
        // Depth first in the children's order; views that are not controls pass it on.
        void giveAlpha(cView* view, Float alpha)
        {
            for (cView* child : view->getChildren())
            {
                if (cControl* control = dynamic_cast<cControl*>(child))
                    control->setAlpha(alpha);
                giveAlpha(child, alpha);
            }
        }
    }

    cAlphaBack::cAlphaBack(cView* parent) : cBack(parent) {}

    void cAlphaBack::loadXML(iXml* xml)
    {
        VRX_TRY
        cBack::loadXML(xml);
        parseValue(m_show_time, xml->getAttribute("ShowTime"));
        parseValue(m_hide_time, xml->getAttribute("HideTime"));
        VRX_CATCH("cAlphaBack::loadXML")
    }

    void cAlphaBack::setupAlpha(Float alpha)
    {
        VRX_TRY
        giveAlpha(this, alpha);
        m_alpha = alpha;
        VRX_CATCH("cAlphaBack::setupAlpha")
    }

    void cAlphaBack::alphaShow()
    {
        VRX_TRY
        show();
        // A hide or discard under way turns into a show at the same alpha. With hide time 2 and
        // 0.5 left the alpha is 0.25, and with show time 1 the timer becomes 0.75, so process
        // gives 1 - 0.75 = 0.25.
        if (m_alpha_fade == AF_HIDING || m_alpha_fade == AF_DISCARDING)
            m_timer = (1 - m_timer / m_hide_time) * m_show_time;
        else if (m_alpha_fade == AF_NONE)
        {
            m_timer = m_show_time;
            setupAlpha(0.0f);
        }
        m_alpha_fade = AF_SHOWING;
        VRX_CATCH("cAlphaBack::alphaShow")
    }

    void cAlphaBack::alphaHide()
    {
        // A show under way becomes a hide at the same alpha. From rest the timer starts at the
        // current alpha times the hide time: alpha 0.5 with hide time 2 leaves 1 second.
        VRX_TRY
        if (m_alpha_fade == AF_SHOWING)
            m_timer = (1 - m_timer / m_show_time) * m_hide_time;
        else if (m_alpha_fade == AF_NONE)
            m_timer = m_alpha * m_hide_time;
        m_alpha_fade = AF_HIDING;
        VRX_CATCH("cAlphaBack::alphaHide")
    }

    void cAlphaBack::alphaDiscard()
    {
        // From rest a discard runs the whole hide time, starting from alpha 1 whatever the current
        // alpha is.
        VRX_TRY
        if (m_alpha_fade == AF_SHOWING)
            m_timer = m_hide_time * (1 - m_timer / m_show_time);
        else if (m_alpha_fade == AF_NONE)
            m_timer = m_hide_time;
        m_alpha_fade = AF_DISCARDING;
        VRX_CATCH("cAlphaBack::alphaDiscard")
    }

    void cAlphaBack::hid()
    {
        VRX_TRY
        cBack::hid();
        m_alpha_fade = AF_NONE;
        VRX_CATCH("cAlphaBack::hid")
    }

    void cAlphaBack::process()
    {
        VRX_TRY
        cBack::process();
        if (m_alpha_fade == AF_NONE)
            return;
        m_timer -= iTime::getSingleton().getFrameTime();
        if (m_timer > 0)
        {
            // Showing climbs from 0 to 1 and the other fades fall from 1 to 0; with show time 2
            // and 0.5 left, the show stands at 0.75.
            setupAlpha(m_alpha_fade == AF_SHOWING ? 1 - m_timer / m_show_time : m_timer / m_hide_time);
            return;
        }
        switch (m_alpha_fade)
        {
        case AF_SHOWING:
            setupAlpha(1.0f);
            onAlphaShow();
            break;
        case AF_HIDING:
            setupAlpha(0.0f);
            onAlphaHide();
            break;
        default:
            disable();
            cScavenger::discard(this);
            break;
        }
        m_alpha_fade = AF_NONE;
        VRX_CATCH("cAlphaBack::process")
    }
}
