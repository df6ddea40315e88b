/*
 * Sets a control's position from the tweened vector on each event, along a Quart in-out curve.
 */
#include "TweenPositionsParam.h"
#include "ui/views/uiControl.h"
#include "vrxCallStack.h"

cTweenPositionsParam::cTweenPositionsParam(vrx::cControl* view, const vrx::Vector2& start, const vrx::Vector2& end,
                                           vrx::Float time, vrx::Float delay, cAction* owner)
    : cTweenVectorParam(view, start, end, time, tween::QUART, tween::EASE_IN_OUT, delay, owner)
{
}

void cTweenPositionsParam::applyValue()
{
    // A null control leaves the tween running without moving anything.
    VRX_TRY
    if (m_view)
        m_view->setPosition(m_current);
    VRX_CATCH("void cTweenPositionsParam::applyValue()")
}
