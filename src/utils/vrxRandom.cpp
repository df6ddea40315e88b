#include "vrxRandom.h"

#include <cstdint>

namespace vrx
{
    namespace
    {
        std::uint32_t g_state = 1;
    }

    void seedRandom(UInt seed) { g_state = seed; }

    Int random()
    {
        // A linear congruential step; the upper bits are the better ones.
        g_state = g_state * 214013u + 2531011u;
        return static_cast<Int>((g_state >> 16) & 0x7fffu);
    }

    Int randomBelow(Int n)
    {
        if (n <= 0)
            return 0;
        const Int draw = static_cast<Int>(static_cast<std::int64_t>(random()) * n / (RANDOM_MAX + 1));
        return draw < n ? draw : n - 1;
    }
}
