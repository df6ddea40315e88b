// Ogg files with every page's checksum made right first, so that fuzzing reaches past the page check.
#include "FuzzSound.h"
#include "FuzzTarget.h"

#include <ogg/ogg.h>

#include <string>

VRX_FUZZ_TARGET(sound_ogg_pages)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    // The scan looks for "OggS" page starts. A page needs its 27-byte fixed header, so fewer
    // remaining bytes end the scan.
    for (size_t at = 0; at + 27 <= bytes.size();)
    {
        if (bytes.compare(at, 4, "OggS") != 0)
        {
            ++at;
            continue;
        }
        // Byte 26 counts the segment-table entries, and each entry adds its value to the body. For
        // example, entries 255 and 10 give 27+2+265=294 bytes.
        const size_t segments = static_cast<unsigned char>(bytes[at + 26]);
        size_t length = 27 + segments;
        // A page cut short by the end of the input is left unchanged and stops the scan.
        if (at + length > bytes.size())
            break;
        for (size_t i = 0; i < segments; ++i)
            length += static_cast<unsigned char>(bytes[at + 27 + i]);
        if (at + length > bytes.size())
            break;
        ogg_page og;
        og.header = reinterpret_cast<unsigned char*>(&bytes[at]);
        og.header_len = static_cast<long>(27 + segments);
        og.body = og.header + og.header_len;
        og.body_len = static_cast<long>(length) - og.header_len;
        // libogg writes the CRC over header and body into this copy's header, so the corrected
        // bytes are played, not the raw input.
        ogg_page_checksum_set(&og);
        at += length;
    }
    vrx::fuzz::playSoundFile("fuzz.ogg", reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}
