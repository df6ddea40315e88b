/*
 * Drives the slider's drag. A press on the knob or on the track sets the dragging flag and tells
 * the drag listener. While the flag is set, each process call maps the pointer's place along the
 * track's axis to a value between the minimum and the maximum. A release maps it once more before
 * the flag clears. The knob's handlers reach the box through their parent, and each change of
 * value calls the scroll listener and then moves the knob to match.
 */
#include "uiScrollBox.h"
#include "ui/input/uiInputManager.h"
#include "vrxCallStack.h"
#include "vrxParsers.h"
#include "vrxXml.h"

#include <algorithm>

namespace vrx
{
    // When the knob hides during a drag, the drag ends, so the listener hears false rather than
    // being left mid-drag.
    void cScrollBox::cSlider::hid()
    {
        cScrollBox* owner = box();
        if (owner && owner->m_dragging)
            owner->stopDrag();
        cButton::hid();
    }

    // A press on the knob starts the box's drag, but a drag already under way is not reported a
    // second time.
    void cScrollBox::cSlider::clicked()
    {
        VRX_TRY
        cButton::clicked();
        cScrollBox* owner = box();
        if (owner && !owner->m_dragging)
            owner->startDrag();
        VRX_CATCH("void cScrollBox::cSlider::clicked()")
    }

    // The pointer's last place is applied before the button's own release handling, and the flag
    // clears only afterwards, because dropped acts only while m_dragging is still set.
    void cScrollBox::cSlider::unclicked()
    {
        VRX_TRY
        cScrollBox* owner = box();
        if (owner)
            owner->dropped();
        cButton::unclicked();
        if (owner && owner->m_dragging)
            owner->stopDrag();
        VRX_CATCH("void cScrollBox::cSlider::unclicked()")
    }

    cScrollBox::cScrollBox(cView* parent) : cButton(parent)
    {
        VRX_TRY
        m_slider = new cSlider(this);
        VRX_CATCH("cScrollBox::cScrollBox(cView *_parent)")
    }

    cScrollBox::~cScrollBox()
    {
        // A drag in progress ends while the box is still whole, so its listener hears of it.
        if (m_dragging)
            stopDrag();
    }

    // The flag is set before the listener runs, so a listener that asks isDragging sees the new
    // state.
    void cScrollBox::startDrag()
    {
        m_dragging = true;
        if (m_on_slider_drag)
            m_on_slider_drag(this, true);
    }

    void cScrollBox::stopDrag()
    {
        m_dragging = false;
        if (m_on_slider_drag)
            m_on_slider_drag(this, false);
    }

    void cScrollBox::clicked()
    {
        VRX_TRY
        cButton::clicked();
        if (!m_dragging)
            startDrag();
        VRX_CATCH("void cScrollBox::clicked()")
    }

    // Same order as the knob's release: dropped needs the flag still set, so stopDrag comes last.
    void cScrollBox::unclicked()
    {
        dropped();
        cButton::unclicked();
        if (m_dragging)
            stopDrag();
    }

    // Layout 0 uses x and width, layout 1 uses y and height, and the track is centred on
    // m_position: x 100 with width 40 gives ends 80 and 120.
    Bool cScrollBox::axis(Float& lo, Float& hi) const
    {
        lo = hi = 0.0f;
        if (m_layout != 0 && m_layout != 1)
            return false;
        const Float centre = m_layout == 0 ? m_position.x : m_position.y;
        const Float half = (m_layout == 0 ? m_size.x : m_size.y) / 2;
        lo = centre - half;
        hi = centre + half;
        return true;
    }

    void cScrollBox::placeSlider()
    {
        VRX_TRY
        Float lo, hi;
        // With no axis, the knob simply sits on the box's own position.
        if (!axis(lo, hi))
        {
            m_slider->setPosition(m_position);
            return;
        }
        // Equal bounds give no fraction: the knob then rests at the near end.
        const Float range = m_max - m_min;
        const Float t = range != 0.0f ? (m_value - m_min) / range : 0.0f;
        // With min 0, max 10 and value 5 on a track from 80 to 120, t is 0.5 and the knob goes to
        // 100.
        const Float along = lo + t * (hi - lo);
        m_slider->setPosition(m_layout == 0 ? Vector2(along, m_position.y) : Vector2(m_position.x, along));
        VRX_CATCH("void cScrollBox::placeSlider()")
    }

    void cScrollBox::process()
    {
        VRX_TRY
        if (m_dragging)
            followPointer();
        VRX_CATCH("void cScrollBox::process()")
    }

    void cScrollBox::dropped()
    {
        // A press and its release may both come before the next frame: the knob still goes where
        // the pointer let go, as a longer drag would have taken it.
        if (m_dragging && isEnabled())
            followPointer();
    }

    void cScrollBox::followPointer()
    {
        Float lo, hi;
        const Bool hasAxis = axis(lo, hi);
        // Without an axis or with a track of no length the pointer cannot choose a value.
        if (!hasAxis || hi <= lo)
            return;
        const cInputManagerUI* input = cInputManagerUI::getSingletonPtr();
        // Without an input manager the pointer counts as the origin, and the clamp then pulls it
        // onto the track.
        const Vector2 p = input ? input->getMousePosition() : Vector2::ZERO;
        // The pointer is clamped to the track before scaling: with ends 80 and 120 and range 0 to
        // 10, a pointer at x 130 becomes 120 and gives 10, and one at 90 gives 2.5.
        const Float c = std::min(hi, std::max(lo, m_layout == 0 ? p.x : p.y));
        const Float v = m_min + (m_max - m_min) * (c - lo) / (hi - lo);
        // An unchanged value calls no listener and leaves the knob where it is.
        if (v == m_value)
            return;
        m_value = v;
        if (m_on_scroll_change)
            m_on_scroll_change(this, v);
        placeSlider();
    }

    void cScrollBox::loadXML(iXml* xml)
    {
        VRX_TRY
        cButton::loadXML(xml);
        iXml* slider = nullptr;
        if (xml->getChild("Slider", slider) && slider)
            m_slider->loadXML(slider);
        // The range and value are read after the button's and the knob's own keys, and placeSlider
        // runs last so the knob starts at the loaded value.
        parseValue(m_max, xml->getAttribute("Max"));
        parseValue(m_min, xml->getAttribute("Min"));
        parseValue(m_value, xml->getAttribute("Value"));
        Int layout = 0;
        parseValue(layout, xml->getAttribute("Layout"));
        m_layout = layout;
        placeSlider();
        VRX_CATCH("void cScrollBox::loadXML(iXml* xml_doc)")
    }
}
