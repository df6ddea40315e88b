/*
 * Gives the standard button its disabled look and its tutorial gate by overriding three of the
 * text button's calls.
 */
#include "UIButton.h"

cUIButton::cUIButton(vrx::cView* parent) : cButtonT<vrx::cTextAnimButton>(parent) {}

cUIButton::cUIButton(const cUIButton& proto) : cButtonT<vrx::cTextAnimButton>(proto) {}

void cUIButton::setStatePicture(eButtonState _state)
{
    VRX_TRY
    if (m_active)
        vrx::cTextAnimButton::setStatePicture(_state);
    else
        setAnimFrame(m_frame_disabled);
    VRX_CATCH("void cUIButton::setStatePicture(eButtonState _state)")
}

void cUIButton::clicked()
{
    VRX_TRY
    if (!isTutorAllowedView(this))
        return;
    cButtonT<vrx::cTextAnimButton>::clicked();
    VRX_CATCH("void cUIButton::clicked()")
}

void cUIButton::unclicked()
{
    VRX_TRY
    if (!isTutorAllowedView(this))
        return;
    cButtonT<vrx::cTextAnimButton>::unclicked();
    VRX_CATCH("void cUIButton::unclicked()")
}
