/*
 * Tweens a Vector2 as two float properties aimed at m_current. It reports completion to the owning
 * action and sets up runs to the end value or back to the start.
 */
#include "TweenVectorParam.h"
#include "Action.h"
#include "vrxCallStack.h"

cTweenVectorParam::cTweenVectorParam(vrx::cControl* view, const vrx::Vector2& start, const vrx::Vector2& end,
                                     vrx::Float time, vrx::Int transition, vrx::Int ease, vrx::Float delay,
                                     cAction* owner)
    : tween::TweenAutoParam(time, transition, ease, delay), m_current(start), m_start(start), m_end(end), m_view(view),
      m_owner(owner)
{
    // The action deletes its parameters in destroy, so this parameter does not delete itself at
    // completion.
    m_auto_delete = false;
}

vrx::Bool cTweenVectorParam::onComplete(tween::TweenerParam& param)
{
    VRX_TRY
    if (&param != this)
        return false;
    // The owner's callback may clear the action and with it this parameter: nothing of it is read
    // after the owner has been told.
    const vrx::Bool autoDelete = m_auto_delete;
    if (m_owner)
        m_owner->onParamCompleted();
    if (autoDelete)
        return tween::TweenAutoParam::onComplete(param);
    return true;
    VRX_CATCH("bool cTweenVectorParam::onComplete(tween::TweenerParam &param)")
}

void cTweenVectorParam::driveTowards(const vrx::Vector2& value)
{
    // Each property's target points into m_current, which applyValue passes to the control; the
    // run starts from wherever m_current stands now.
    properties.clear();
    tween::TweenerProperty x;
    x.target = &m_current.x;
    x.initial = m_current.x;
    x.final = value.x;
    properties.push_back(x);
    tween::TweenerProperty y;
    y.target = &m_current.y;
    y.initial = m_current.y;
    y.final = value.y;
    properties.push_back(y);
}

void cTweenVectorParam::setupForward()
{
    VRX_TRY
    driveTowards(m_end);
    VRX_CATCH("void cTweenVectorParam::setupForward()")
}

void cTweenVectorParam::setupReverse()
{
    VRX_TRY
    m_end = m_start;
    driveTowards(m_start);
    VRX_CATCH("void cTweenVectorParam::setupReverse()")
}
