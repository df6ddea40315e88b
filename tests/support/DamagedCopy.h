// Damaged copies of a made or shipped file, for the tests that show how a damaged file is refused.
// A copy turns its bytes over rather than setting them to a value, so it is never the file itself,
// whatever the file holds.
#pragma once

#include <cstddef>

namespace vrx::test
{
    // The bytes with count of them from at on turned over, every bit flipped.
    template <class tBytes>
    tBytes withBytesFlipped(tBytes bytes, size_t at, size_t count = 1)
    {
        for (size_t i = at; i < at + count; ++i)
            bytes[i] = static_cast<typename tBytes::value_type>(~bytes[i]);
        return bytes;
    }
}
