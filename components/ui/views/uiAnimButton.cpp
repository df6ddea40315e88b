/*
 * Shows each button state as one fixed frame of the picture's sprite sheet. loadXML reads the
 * frame for each state, stops the sheet from playing and picks the starting state from whether the
 * button is enabled. setStatePicture then maps each state to its frame.
 */
#include "uiAnimButton.h"
#include "vrxCallStack.h"
#include "vrxParsers.h"
#include "vrxXml.h"

namespace vrx
{
    cAnimButton::cAnimButton(cView* parent) : cButtonPrototype(parent) {}

    cAnimButton::~cAnimButton()
    {
        VRX_TRY
        VRX_CATCH("cAnimButton::~cAnimButton()")
    }

    void cAnimButton::loadXML(iXml* xml)
    {
        VRX_TRY
        cButtonPrototype::loadXML(xml);
        parseValue(m_frame_normal, xml->getAttribute("FrameNormal"));
        parseValue(m_frame_pressed, xml->getAttribute("FramePressed"));
        parseValue(m_frame_hover, xml->getAttribute("FrameHover"));
        parseValue(m_frame_disabled, xml->getAttribute("FrameDisabled"));
        setPlayAnimation(false);
        setState(isEnabled() ? BS_NORMAL : BS_DISABLED);
        VRX_CATCH("void cAnimButton::loadXML(iXML* xml_doc)")
    }

    void cAnimButton::setStatePicture(eButtonState state)
    {
        VRX_TRY
        switch (state)
        {
        case BS_DISABLED: setAnimFrame(m_frame_disabled); break;
        case BS_NORMAL: setAnimFrame(m_frame_normal); break;
        case BS_HOVER: setAnimFrame(m_frame_hover); break;
        case BS_PRESSED: setAnimFrame(m_frame_pressed); break;
        // A state outside the four leaves the current frame as it is.
        default: break;
        }
        // Set in every case, including a state that matched none of the four.
        m_changed = true;
        VRX_CATCH("void cAnimButton::setStatePicture(eButtonState _state)")
    }
}
