// Hears the start, every step and the completion of the tweens of a tweener. Every listener hears
// every tween's events and picks out its own; the tweener ignores the answers.
#pragma once

#include "vrxTypes.h"

namespace tween
{
    class TweenerParam;

    class TweenerListener
    {
    public:
        virtual vrx::Bool onStart(TweenerParam& param) = 0;
        virtual vrx::Bool onStep(TweenerParam& param) = 0;
        virtual vrx::Bool onComplete(TweenerParam& param) = 0;

    protected:
        // Listeners are never deleted through this interface.
        ~TweenerListener() = default;
    };
}
