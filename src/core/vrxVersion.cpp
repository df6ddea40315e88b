/*
 * Formats the engine's single version value as text.
 */
#include "vrxVersion.h"

namespace vrx
{
    String sVersion::toString() const
    {
        return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch) + " (" + name +
               ")" + " rev. " + std::to_string(revision);
    }

    const sVersion& engineVersion()
    {
        // The braces follow field order patch, minor, major, revision: this reads "0.1.0".
        static const sVersion version{0, 1, 0, 0, "quorventilla"};
        return version;
    }
}
