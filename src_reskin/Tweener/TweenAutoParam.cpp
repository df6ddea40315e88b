/*
 * Forwards the tweener's events to applyValue, deletes the parameter at completion when
 * auto-delete is on, and attaches it to a tweener.
 */
#include "TweenAutoParam.h"
#include "Tweener.h"
#include "vrxCallStack.h"

#include <cassert>

namespace tween
{
    TweenAutoParam::TweenAutoParam(Float time, Int transition, Int ease, Float delay)
        : TweenerParam(time, transition, ease, delay)
    {
    }

    vrx::Bool TweenAutoParam::onStart(TweenerParam& param)
    {
        // The tweener tells every listener about every parameter, so each parameter reacts only to
        // events about itself.
        VRX_TRY
        if (&param != this)
            return false;
        applyValue();
        return true;
        VRX_CATCH("bool tween::TweenAutoParam::onStart(tween::TweenerParam &param)")
    }

    vrx::Bool TweenAutoParam::onStep(TweenerParam& param)
    {
        VRX_TRY
        if (&param != this)
            return false;
        applyValue();
        return true;
        VRX_CATCH("bool tween::TweenAutoParam::onStep(tween::TweenerParam &param)")
    }

    vrx::Bool TweenAutoParam::onComplete(TweenerParam& param)
    {
        VRX_TRY
        if (&param != this)
            return false;
        if (m_auto_delete)
        {
            // The tweener keeps its listeners; a deleted one must not hear the next event.
            if (m_tweener)
                m_tweener->removeListener(this);
            // Nothing of the object is touched after this point; the return value is a constant.
            delete this;
        }
        return true;
        VRX_CATCH("bool tween::TweenAutoParam::onComplete(tween::TweenerParam &param)")
    }

    void TweenAutoParam::attachTo(Tweener* tweener)
    {
        VRX_TRY
        setupForward();
        assert(m_tweener == 0);
        m_tweener = tweener;
        tweener->addParam(this);
        tweener->addListener(this);
        VRX_CATCH("void tween::TweenAutoParam::attachTo(tween::Tweener *tweener)")
    }
}
