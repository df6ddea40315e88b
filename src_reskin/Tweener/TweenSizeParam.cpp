/*
 * Sets a control's size from the tweened vector on each event, along a Back ease-out curve that
 * overshoots the end before settling.
 */
#include "TweenSizeParam.h"
#include "ui/views/uiControl.h"
#include "vrxCallStack.h"

cTweenSizeParam::cTweenSizeParam(vrx::cControl* view, const vrx::Vector2& start, const vrx::Vector2& end,
                                 vrx::Float time, vrx::Float delay, cAction* owner)
    : cTweenVectorParam(view, start, end, time, tween::BACK, tween::EASE_OUT, delay, owner)
{
}

void cTweenSizeParam::applyValue()
{
    VRX_TRY
    if (m_view)
        m_view->setSize(m_current);
    VRX_CATCH("void cTweenSizeParam::applyValue()")
}
