/*
 * Implements the easing families as stateless Easing subclasses, one constant instance each,
 * reached through a table indexed by the transition number. ease picks the curve and the kind.
 * Every curve takes the elapsed time t, the start b, the change c and the duration d. It gives b
 * at t = 0 and b + c at t = d, up to float rounding; Elastic and Back pass outside that range in
 * between.
 */
#include "Easing.h"

#include <cassert>
#include <cmath>

namespace tween
{
    namespace
    {
        // π from the arctangent, since atan(1) = π/4.
        const Float PI = 4.0f * std::atan(1.0f);

        class Linear : public Easing
        {
        public:
            // All three kinds give the same straight line; e.g. t = d/4 gives b + c/4.
            Float easeIn(Float t, Float b, Float c, Float d) const override { return c * t / d + b; }
            Float easeOut(Float t, Float b, Float c, Float d) const override { return c * t / d + b; }
            Float easeInOut(Float t, Float b, Float c, Float d) const override { return c * t / d + b; }
        };

        class Sine : public Easing
        {
        public:
            // A quarter cosine: at t = d/2 the value is b + c(1 − cos 45°) ≈ b + 0.29c.
            Float easeIn(Float t, Float b, Float c, Float d) const override
            {
                return -c * std::cos(t / d * (PI / 2)) + c + b;
            }
            Float easeOut(Float t, Float b, Float c, Float d) const override { return c * std::sin(t / d * (PI / 2)) + b; }
            Float easeInOut(Float t, Float b, Float c, Float d) const override
            {
                return -c / 2 * (std::cos(PI * t / d) - 1) + b;
            }
        };

        // Raises u to the whole power n by repeated multiplication; an n of 0 or less gives 1.
        Float power(Float u, Int n)
        {
            Float result = 1.0f;
            for (Int i = 0; i < n; ++i)
                result *= u;
            return result;
        }

        // Quad, Cubic, Quart and Quint share the in kind and the first half of in-out; their out
        // kinds are written as the published equations have them.
        class Quad : public Easing
        {
        public:
            Float easeIn(Float t, Float b, Float c, Float d) const override { return c * power(t / d, 2) + b; }
            // −t(t − 2) is a parabola peaking at t = 1; at t/d = 0.5 it gives b + 0.75c.
            Float easeOut(Float t, Float b, Float c, Float d) const override
            {
                t /= d;
                return -c * t * (t - 2) + b;
            }
            // Time is scaled to 0..2 over the duration. The first half runs the in curve over c/2,
            // and the second half runs the mirrored out curve. At t = 0.75d: t becomes 1.5, then
            // 0.5, and −c/2·(0.5·(−1.5) − 1) gives b + 0.875c.
            Float easeInOut(Float t, Float b, Float c, Float d) const override
            {
                t /= d / 2;
                if (t < 1)
                    return c / 2 * t * t + b;
                t -= 1;
                return -c / 2 * (t * (t - 2) - 1) + b;
            }
        };

        // Serves Cubic (n = 3) and Quint (n = 5). The out and in-out forms rely on an odd n, for
        // which (t/d − 1)^n is negative before the end; e.g. n = 3 at t/d = 0.5 gives c(−0.125 +
        // 1) = 0.875c.
        class OddPower : public Easing
        {
        public:
            explicit OddPower(Int n) : m_n(n) {}
            Float easeIn(Float t, Float b, Float c, Float d) const override { return c * power(t / d, m_n) + b; }
            Float easeOut(Float t, Float b, Float c, Float d) const override
            {
                return c * (power(t / d - 1, m_n) + 1) + b;
            }
            Float easeInOut(Float t, Float b, Float c, Float d) const override
            {
                t /= d / 2;
                if (t < 1)
                    return c / 2 * power(t, m_n) + b;
                t -= 2;
                return c / 2 * (power(t, m_n) + 2) + b;
            }

        private:
            Int m_n;
        };

        class Quart : public Easing
        {
        public:
            Float easeIn(Float t, Float b, Float c, Float d) const override { return c * power(t / d, 4) + b; }
            // An even power stays positive, so the sign is flipped instead: at t/d = 0.5, −(0.0625
            // − 1) gives b + 0.9375c.
            Float easeOut(Float t, Float b, Float c, Float d) const override
            {
                return -c * (power(t / d - 1, 4) - 1) + b;
            }
            Float easeInOut(Float t, Float b, Float c, Float d) const override
            {
                t /= d / 2;
                if (t < 1)
                    return c / 2 * power(t, 4) + b;
                t -= 2;
                return -c / 2 * (power(t, 4) - 2) + b;
            }
        };

        class Expo : public Easing
        {
        public:
            Float easeIn(Float t, Float b, Float c, Float d) const override
            {
                // At t = 0, 2^(10(t/d − 1)) is 2^−10 ≈ 0.001, not 0, so the start is returned
                // exactly.
                return t == 0 ? b : c * std::pow(2.0f, 10 * (t / d - 1)) + b;
            }
            Float easeOut(Float t, Float b, Float c, Float d) const override
            {
                // Likewise 1 − 2^−10 at t = d falls short of 1, so the end is returned exactly.
                return t == d ? b + c : c * (1 - std::pow(2.0f, -10 * t / d)) + b;
            }
            Float easeInOut(Float t, Float b, Float c, Float d) const override
            {
                // Both ends are fixed exactly for the same reason. Between them, each half uses
                // the in or out formula over c/2.
                if (t == 0)
                    return b;
                if (t == d)
                    return b + c;
                t /= d / 2;
                if (t < 1)
                    return c / 2 * std::pow(2.0f, 10 * (t - 1)) + b;
                return c / 2 * (2 - std::pow(2.0f, -10 * (t - 1))) + b;
            }
        };

        class Elastic : public Easing
        {
        public:
            Float easeIn(Float t, Float b, Float c, Float d) const override
            {
                if (t == 0)
                    return b;
                t /= d;
                if (t == 1)
                    return b + c;
                // p is the oscillation period, 0.3 of the duration, and s is a quarter period. At
                // the end (t = 0 after t −= 1) the sine is sin(−π/2) = −1, and the value reaches b
                // + c; before that, the wave oscillates about b with growing amplitude.
                const Float p = d * 0.3f;
                const Float s = p / 4;
                t -= 1;
                return -(c * std::pow(2.0f, 10 * t) * std::sin((t * d - s) * (2 * PI) / p)) + b;
            }
            Float easeOut(Float t, Float b, Float c, Float d) const override
            {
                if (t == 0)
                    return b;
                t /= d;
                if (t == 1)
                    return b + c;
                const Float p = d * 0.3f;
                const Float s = p / 4;
                return c * std::pow(2.0f, -10 * t) * std::sin((t * d - s) * (2 * PI) / p) + c + b;
            }
            Float easeInOut(Float t, Float b, Float c, Float d) const override
            {
                if (t == 0)
                    return b;
                t /= d / 2;
                if (t == 2)
                    return b + c;
                // In-out uses a period 1.5 times longer, 0.45 of the duration, and v is the scaled
                // time measured from the middle.
                const Float p = d * (0.3f * 1.5f);
                const Float s = p / 4;
                const Float v = t - 1;
                if (t < 1)
                    return -0.5f * (c * std::pow(2.0f, 10 * v) * std::sin((v * d - s) * (2 * PI) / p)) + b;
                return c * std::pow(2.0f, -10 * v) * std::sin((v * d - s) * (2 * PI) / p) * 0.5f + c + b;
            }
        };

        class Circ : public Easing
        {
        public:
            Float easeIn(Float t, Float b, Float c, Float d) const override
            {
                // A quarter circle: t must stay within 0..d, or 1 − t² goes negative under the
                // square root.
                t /= d;
                return -c * (std::sqrt(1 - t * t) - 1) + b;
            }
            Float easeOut(Float t, Float b, Float c, Float d) const override
            {
                t = t / d - 1;
                return c * std::sqrt(1 - t * t) + b;
            }
            Float easeInOut(Float t, Float b, Float c, Float d) const override
            {
                t /= d / 2;
                if (t < 1)
                    return -c / 2 * (std::sqrt(1 - t * t) - 1) + b;
                t -= 2;
                return c / 2 * (std::sqrt(1 - t * t) + 1) + b;
            }
        };

        class Bounce : public Easing
        {
        public:
            // The in kind is the out curve run backwards in time and flipped: c − easeOut(d − t).
            Float easeIn(Float t, Float b, Float c, Float d) const override { return c - easeOut(d - t, 0, c, d) + b; }
            Float easeOut(Float t, Float b, Float c, Float d) const override
            {
                // Four parabolic arcs, breaking at 1/2.75, 2/2.75 and 2.5/2.75 of the duration,
                // each shifted to its own vertex and peaking closer to c. At t = d: t − 2.625/2.75
                // ≈ 0.0455, 7.5625·0.0455² ≈ 0.0156, and adding 0.984375 gives c.
                t /= d;
                if (t < 1 / 2.75f)
                    return c * (7.5625f * t * t) + b;
                if (t < 2 / 2.75f)
                {
                    t -= 1.5f / 2.75f;
                    return c * (7.5625f * t * t + 0.75f) + b;
                }
                if (t < 2.5f / 2.75f)
                {
                    t -= 2.25f / 2.75f;
                    return c * (7.5625f * t * t + 0.9375f) + b;
                }
                t -= 2.625f / 2.75f;
                return c * (7.5625f * t * t + 0.984375f) + b;
            }
            Float easeInOut(Float t, Float b, Float c, Float d) const override
            {
                // Each half plays a whole in or out curve over the full duration, at double speed
                // and half the change.
                if (t < d / 2)
                    return easeIn(t * 2, 0, c, d) * 0.5f + b;
                return easeOut(t * 2 - d, 0, c, d) * 0.5f + c * 0.5f + b;
            }
        };

        class Back : public Easing
        {
        public:
            Float easeIn(Float t, Float b, Float c, Float d) const override
            {
                // s sets the overshoot. At t/d = 0.5 the in curve gives c·0.25·(1.351 − 1.702) ≈
                // −0.088c, dipping below b before it turns.
                const Float s = 1.70158f;
                t /= d;
                return c * t * t * ((s + 1) * t - s) + b;
            }
            Float easeOut(Float t, Float b, Float c, Float d) const override
            {
                const Float s = 1.70158f;
                t = t / d - 1;
                return c * (t * t * ((s + 1) * t + s) + 1) + b;
            }
            Float easeInOut(Float t, Float b, Float c, Float d) const override
            {
                const Float s = 1.70158f * 1.525f;
                t /= d / 2;
                if (t < 1)
                    return c / 2 * (t * t * ((s + 1) * t - s)) + b;
                t -= 2;
                return c / 2 * (t * t * ((s + 1) * t + s) + 2) + b;
            }
        };

        // One shared constant instance per family. The curves keep no state but OddPower's
        // exponent, so every tween uses the same object.
        const Linear s_linear;
        const Sine s_sine;
        const OddPower s_quint(5);
        const Quart s_quart;
        const Quad s_quad;
        const Expo s_expo;
        const Elastic s_elastic;
        const OddPower s_cubic(3);
        const Circ s_circ;
        const Bounce s_bounce;
        const Back s_back;

        // In the order of eTweenTransition.
        const Easing* const s_table[TRANSITIONS_COUNT] = {&s_linear,  &s_sine, &s_quint, &s_quart,  &s_quad, &s_expo,
                                                          &s_elastic, &s_cubic, &s_circ, &s_bounce, &s_back};
    }

    const Easing& getEasing(Int transition)
    {
        // transition must lie in 0..10; the assert checks this only in debug builds.
        assert(transition >= 0 && transition < TRANSITIONS_COUNT);
        return *s_table[transition];
    }

    Float ease(Int transition, Int kind, Float t, Float b, Float c, Float d)
    {
        if (d <= 0)
            return b + c;
        const Easing& easing = getEasing(transition);
        switch (kind)
        {
        case EASE_IN:
            return easing.easeIn(t, b, c, d);
        case EASE_OUT:
            return easing.easeOut(t, b, c, d);
        // Any kind other than in and out reaches in-out; the assert only checks that it really is
        // EASE_IN_OUT.
        default:
            assert(kind == EASE_IN_OUT);
            return easing.easeInOut(t, b, c, d);
        }
    }
}
