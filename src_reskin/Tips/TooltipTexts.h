// How the tips write their numbers: whole numbers in decimal, a gain with its "+", a multiplier as
// "x1.5", and a rent above "max_param_value" in its short form ("+12k").
#pragma once

#include "vrxTypes.h"

vrx::String tipDecimal(vrx::Int value);
// "+" and the decimal above 0; the plain decimal otherwise.
vrx::String tipPositiveForm(vrx::Int value);
// "x" and the value with one digit after the point.
vrx::String tipMultiplier(vrx::Float value);
// "+" and the decimal, or "+" and the short form above the configuration's "max_param_value".
vrx::String tipRentText(vrx::Int value);
