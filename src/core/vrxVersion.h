// The engine's version, logged at start-up.
#pragma once

#include "vrxTypes.h"

namespace vrx
{
    struct sVersion
    {
        std::uint8_t patch;
        std::uint8_t minor;
        std::uint16_t major;
        std::uint32_t revision;
        String name;

        // "major.minor.patch (name) rev. revision"
        String toString() const;
    };

    const sVersion& engineVersion();
}
