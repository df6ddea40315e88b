/*
 * Creates a tween from its timing and curve choice, and writes each driven value at the current
 * elapsed time along that curve.
 */
#include "TweenerParam.h"
#include "vrxCallStack.h"

namespace tween
{
    // A delay of zero or less counts as already finished.
    TweenerParam::TweenerParam(Float time, Int transition_, Int ease_, Float delay_)
        : duration(time), transition(transition_), ease(ease_), delay(delay_), delayFinished(delay_ <= 0)
    {
    }

    void TweenerParam::update()
    {
        VRX_TRY
        const vrx::Bool atEnd = elapsed >= duration;
        // The curve gets the start value and the change, so a value going from 10 to 30 gives it
        // 10 and 20.
        for (TweenerProperty& property : properties)
        {
            if (!property.target)
                continue;
            *property.target = atEnd ? property.final
                                     : tween::ease(transition, ease, elapsed, property.initial,
                                                   property.final - property.initial, duration);
        }
        VRX_CATCH("void tween::TweenerParam::update()")
    }
}
