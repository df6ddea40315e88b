// One tween: any number of values driven from their initial to their final values along one
// easing curve, over a duration, after an optional delay.
#pragma once

#include "Easing.h"
#include "TweenerProperty.h"

#include <vector>

namespace tween
{
    class TweenerParam
    {
    public:
        TweenerParam(Float time, Int transition, Int ease, Float delay);
        virtual ~TweenerParam() = default;

        // Writes every target's value at the elapsed time; a tween at its end writes exactly the
        // final values, whatever rounding the curve would bring.
        void update();

        std::vector<TweenerProperty> properties;
        Float duration;
        Int transition;
        Int ease;
        Float delay;
        vrx::Bool started = false;
        Float elapsed = 0.0f;
        vrx::Bool delayFinished;
    };
}
