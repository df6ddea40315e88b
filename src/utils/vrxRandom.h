// The game's one pseudo-random generator. Its draws run from 0 to RANDOM_MAX (32767), the range
// the game's arithmetic was tuned for; it is seeded once at start-up, and tests seed it themselves.
#pragma once

#include "vrxTypes.h"

namespace vrx
{
    const Int RANDOM_MAX = 32767;

    void seedRandom(UInt seed);

    // 0 to RANDOM_MAX inclusive.
    Int random();

    // 0 to n - 1; 0 when n is not positive. Never n, whatever the draw.
    Int randomBelow(Int n);
}
