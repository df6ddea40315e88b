// The easing curves of the tweener: eleven families, each with an ease-in, an ease-out and an
// ease-in-out kind, giving where a value stands at time t of a motion from b by the change c over
// the duration d.
#pragma once

#include "vrxTypes.h"

namespace tween
{
    using vrx::Float;
    using vrx::Int;

    enum eTweenTransition
    {
        LINEAR = 0,
        SINE = 1,
        QUINT = 2,
        QUART = 3,
        QUAD = 4,
        EXPO = 5,
        ELASTIC = 6,
        CUBIC = 7,
        CIRC = 8,
        BOUNCE = 9,
        BACK = 10,
        TRANSITIONS_COUNT = 11
    };

    enum eTweenEase
    {
        EASE_IN = 0,
        EASE_OUT = 1,
        EASE_IN_OUT = 2
    };

    class Easing
    {
    public:
        virtual ~Easing() = default;
        virtual Float easeIn(Float t, Float b, Float c, Float d) const = 0;
        virtual Float easeOut(Float t, Float b, Float c, Float d) const = 0;
        virtual Float easeInOut(Float t, Float b, Float c, Float d) const = 0;
    };

    // The curve of a family; asserts that the family is one of the table's.
    const Easing& getEasing(Int transition);

    // The value of a family and kind at time t. A motion without duration is at its end at once,
    // so no curve ever divides by a zero duration.
    Float ease(Int transition, Int kind, Float t, Float b, Float c, Float d);
}
