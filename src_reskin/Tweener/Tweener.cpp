/*
 * Steps a list of tweens by a time delta and tells its listeners when each one starts, moves and
 * completes. Completed tweens are dropped from the list. process steps by the frame time, while an
 * action calls step directly.
 */
#include "Tweener.h"
#include "TweenerListener.h"
#include "TweenerParam.h"
#include "vrxCallStack.h"
#include "vrxTime.h"

#include <cassert>

namespace tween
{
    Tweener::Tweener() : vrx::cControl(nullptr) {}

    void Tweener::process()
    {
        VRX_TRY
        step(vrx::iTime::getSingleton().getFrameTime());
        VRX_CATCH("void tween::Tweener::process()")
    }

    void Tweener::addParam(TweenerParam* param) { m_params.push_back(param); }

    void Tweener::addListener(TweenerListener* listener) { m_listeners.push_back(listener); }

    void Tweener::removeListener(TweenerListener* listener) { m_listeners.remove(listener); }

    void Tweener::step(vrx::Float dt)
    {
        VRX_TRY
        for (auto it = m_params.begin(); it != m_params.end();)
        {
            // The next node is taken before any event, since a completion removes nodes from the
            // list.
            auto next = std::next(it);
            TweenerParam* param = *it;
            if (!param->started)
            {
                dispatchEvent(TWEEN_START, *param);
                param->started = true;
            }
            // Time first counts toward the delay. E.g. with a delay of 0.5 and steps of 0.3, the
            // second step reaches 0.6, ends the delay and resets elapsed, so motion begins on the
            // third step.
            param->elapsed += dt;
            if (!param->delayFinished)
            {
                // The time beyond the delay is dropped: the motion starts from 0 on the next step.
                if (param->elapsed > param->delay)
                {
                    param->delayFinished = true;
                    param->elapsed = 0.0f;
                }
            }
            else
            {
                // Clamping makes the last step land at exactly the duration, never past it.
                if (param->elapsed > param->duration)
                    param->elapsed = param->duration;
                param->update();
                dispatchEvent(TWEEN_STEP, *param);
                if (param->elapsed >= param->duration)
                {
                    // The listener may delete the tween here; from now on only its address is used.
                    dispatchEvent(TWEEN_COMPLETE, *param);
                    // Every entry of the tween is erased, and next moves past any entry it pointed
                    // at, so the walk never visits an erased node.
                    for (auto held = m_params.begin(); held != m_params.end();)
                    {
                        if (*held == param)
                        {
                            if (held == next)
                                ++next;
                            held = m_params.erase(held);
                        }
                        else
                            ++held;
                    }
                }
            }
            it = next;
        }
        VRX_CATCH("void tween::Tweener::step(Float dt)")
    }

    void Tweener::dispatchEvent(vrx::Int event, TweenerParam& param)
    {
        VRX_TRY
        // A listener may leave the list while it hears an event.
        const std::list<TweenerListener*> listeners = m_listeners;
        // Each listener hears every tween's event, in the order the listeners were added.
        for (TweenerListener* listener : listeners)
        {
            switch (event)
            {
            case TWEEN_START:
                listener->onStart(param);
                break;
            case TWEEN_STEP:
                listener->onStep(param);
                break;
            case TWEEN_COMPLETE:
                listener->onComplete(param);
                break;
            default:
                assert(false);
            }
        }
        VRX_CATCH("void tween::Tweener::dispatchEvent(Int event, tween::TweenerParam &param)")
    }
}
