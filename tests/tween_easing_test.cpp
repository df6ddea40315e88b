// The tweener's easing curves: every family and kind at fixed points of a motion from 10 by -20
// over 2 s, against values worked out from the published equations, and the landmarks each curve
// is known for.
#include "Tweener/Easing.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tween
{
    namespace
    {
        // One family and kind with its expected values at the five times of kTimes.
        struct sEasingRow
        {
            Int transition;
            Int kind;
            Float at[5];
        };

        // Times 0, 0.3, 1, 1.4 and 2 of a 2 s motion from 10 to -10.
        const Float kTimes[5] = {0.0f, 0.3f, 1.0f, 1.4f, 2.0f};

        // Every row begins at 10 and ends at -10, and each in-out row passes 0 at half time; at t
        // = 1 each out value is the negative of its in value. For QUAD in at 0.3: 10 - 20 x (0.3 /
        // 2)^2 = 10 - 0.45 = 9.55.
        const sEasingRow kRows[] = {
            {LINEAR, EASE_IN, {10.000000f, 7.000000f, 0.000000f, -4.000000f, -10.000000f}},
            {LINEAR, EASE_OUT, {10.000000f, 7.000000f, 0.000000f, -4.000000f, -10.000000f}},
            {LINEAR, EASE_IN_OUT, {10.000000f, 7.000000f, 0.000000f, -4.000000f, -10.000000f}},
            {SINE, EASE_IN, {10.000000f, 9.447398f, 4.142136f, -0.920190f, -10.000000f}},
            {SINE, EASE_OUT, {10.000000f, 5.331093f, -4.142136f, -7.820130f, -10.000000f}},
            {SINE, EASE_IN_OUT, {10.000000f, 8.910065f, 0.000000f, -5.877853f, -10.000000f}},
            {QUINT, EASE_IN, {10.000000f, 9.998481f, 9.375000f, 6.638600f, -10.000000f}},
            {QUINT, EASE_OUT, {10.000000f, -1.125894f, -9.375000f, -9.951400f, -10.000000f}},
            {QUINT, EASE_IN_OUT, {10.000000f, 9.975700f, 0.000000f, -9.222400f, -10.000000f}},
            {QUART, EASE_IN, {10.000000f, 9.989875f, 8.750000f, 5.198000f, -10.000000f}},
            {QUART, EASE_OUT, {10.000000f, 0.440125f, -8.750000f, -9.838000f, -10.000000f}},
            {QUART, EASE_IN_OUT, {10.000000f, 9.919000f, 0.000000f, -8.704000f, -10.000000f}},
            {QUAD, EASE_IN, {10.000000f, 9.550000f, 5.000000f, 0.200000f, -10.000000f}},
            {QUAD, EASE_OUT, {10.000000f, 4.450000f, -5.000000f, -8.200000f, -10.000000f}},
            {QUAD, EASE_IN_OUT, {10.000000f, 9.100000f, 0.000000f, -6.400000f, -10.000000f}},
            {EXPO, EASE_IN, {10.000000f, 9.944757f, 9.375000f, 7.500000f, -10.000000f}},
            {EXPO, EASE_OUT, {10.000000f, -2.928932f, -9.375000f, -9.843750f, -10.000000f}},
            {EXPO, EASE_IN_OUT, {10.000000f, 9.921875f, 0.000000f, -9.375000f, -10.000000f}},
            {ELASTIC, EASE_IN, {10.000000f, 9.972379f, 10.312500f, 7.500000f, -10.000000f}},
            {ELASTIC, EASE_OUT, {10.000000f, -17.071068f, -10.312500f, -10.078125f, -10.000000f}},
            {ELASTIC, EASE_IN_OUT, {10.000000f, 10.073413f, 0.000000f, -9.521222f, -10.000000f}},
            {CUBIC, EASE_IN, {10.000000f, 9.932500f, 7.500000f, 3.140000f, -10.000000f}},
            {CUBIC, EASE_OUT, {10.000000f, 2.282500f, -7.500000f, -9.460000f, -10.000000f}},
            {CUBIC, EASE_IN_OUT, {10.000000f, 9.730000f, 0.000000f, -7.840000f, -10.000000f}},
            {CIRC, EASE_IN, {10.000000f, 9.773720f, 7.320508f, 4.282857f, -10.000000f}},
            {CIRC, EASE_OUT, {10.000000f, -0.535654f, -7.320508f, -9.078784f, -10.000000f}},
            {CIRC, EASE_IN_OUT, {10.000000f, 9.539392f, 0.000000f, -8.000000f, -10.000000f}},
            {BOUNCE, EASE_IN, {10.000000f, 8.903125f, 5.312500f, 3.612500f, -10.000000f}},
            {BOUNCE, EASE_OUT, {10.000000f, 6.596875f, -5.312500f, -8.612500f, -10.000000f}},
            {BOUNCE, EASE_IN_OUT, {10.000000f, 9.306250f, 0.000000f, -9.100000f, -10.000000f}},
            {BACK, EASE_IN, {10.000000f, 10.583354f, 11.753950f, 8.142645f, -10.000000f}},
            {BACK, EASE_OUT, {10.000000f, -1.405675f, -11.753950f, -11.603991f, -10.000000f}},
            {BACK, EASE_IN_OUT, {10.000000f, 11.364793f, 0.000000f, -11.576670f, -10.000000f}},
        };
    }

    TEST(Easing, EveryFamilyAndKindAtFixedPoints)
    {
        for (const sEasingRow& row : kRows)
        {
            for (int i = 0; i < 5; ++i)
            {
                // The tolerance of 2e-4 allows for float rounding in the curves; the message names
                // the family, the kind and the time that failed.
                EXPECT_NEAR(row.at[i], ease(row.transition, row.kind, kTimes[i], 10.0f, -20.0f, 2.0f), 2e-4f)
                    << "family " << row.transition << " kind " << row.kind << " at t = " << kTimes[i];
            }
        }
    }

    TEST(Easing, Landmarks)
    {
        // Quart in-out is half way at half time.
        EXPECT_FLOAT_EQ(5.0f, ease(QUART, EASE_IN_OUT, 1.0f, 0.0f, 10.0f, 2.0f));
        // Bounce out touches the end first at 1/2.75 of the motion, then rebounds.
        EXPECT_NEAR(10.0f, ease(BOUNCE, EASE_OUT, 2.0f / 2.75f, 0.0f, 10.0f, 2.0f), 1e-4f);
        // At t = 1 the motion is half done, past 1/2.75, so the value has bounced back below 10.
        EXPECT_LT(ease(BOUNCE, EASE_OUT, 1.0f, 0.0f, 10.0f, 2.0f), 10.0f);
        // Back out overshoots past the end before it settles.
        Float highest = 0.0f;
        // Samples every 0.05 s over the 2 s; the table's BACK out value at t = 1 (-11.75 for a
        // change of -20) implies 10.88 here, well past 10.5.
        for (Float t = 0.0f; t <= 2.0f; t += 0.05f)
            highest = std::max(highest, ease(BACK, EASE_OUT, t, 0.0f, 10.0f, 2.0f));
        EXPECT_GT(highest, 10.5f);
    }

    TEST(Easing, ZeroDurationIsAtTheEndAtOnce)
    {
        // With zero duration every family and kind must give exactly begin plus change, -10,
        // already at t = 0.
        for (Int transition = 0; transition < TRANSITIONS_COUNT; ++transition)
        {
            for (Int kind : {EASE_IN, EASE_OUT, EASE_IN_OUT})
                EXPECT_EQ(-10.0f, ease(transition, kind, 0.0f, 10.0f, -20.0f, 0.0f)) << transition << "/" << kind;
        }
    }
}
