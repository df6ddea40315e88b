// Numbers as the sound file formats store them: least significant byte first.
#pragma once

#include <cstdint>

namespace oggsound
{
    inline std::uint16_t readLE16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

    inline std::uint32_t readLE32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }

    inline std::int64_t readLE64(const unsigned char* p)
    {
        return static_cast<std::int64_t>(readLE32(p) | (std::uint64_t(readLE32(p + 4)) << 32));
    }
}
