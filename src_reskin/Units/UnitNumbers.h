// Whole-number arithmetic on values read from data: a number past what an Int holds stops at the
// limit instead of wrapping or converting what cannot be converted.
#pragma once

#include "vrxTypes.h"

#include <cmath>
#include <limits>

// Truncated toward zero; NaN is 0.
inline vrx::Int truncToInt(double value)
{
    if (std::isnan(value))
        return 0;
    const double low = static_cast<double>(std::numeric_limits<vrx::Int>::min());
    const double high = static_cast<double>(std::numeric_limits<vrx::Int>::max());
    return static_cast<vrx::Int>(std::trunc(value < low ? low : (value > high ? high : value)));
}

// x + 0.5 truncated toward zero: the game's rounding of a value to a whole number.
inline vrx::Int nearestInt(vrx::Float x) { return truncToInt(static_cast<double>(x + 0.5f)); }

inline vrx::Int addSaturated(vrx::Int a, vrx::Int b)
{
    return truncToInt(static_cast<double>(a) + static_cast<double>(b));
}

inline vrx::Int subtractSaturated(vrx::Int a, vrx::Int b)
{
    return truncToInt(static_cast<double>(a) - static_cast<double>(b));
}
