/*
 * Reads an Ogg stream page by page into one buffer big enough for the largest possible page. Each
 * page is checked for its capture pattern, whole length, version, flags and checksum, and its
 * serial number, sequence number and granule position are checked against the page before it.
 * Along the way the bodies of the first three packets are gathered. When the stream ends, if the
 * first packet is a Vorbis identification header, the third is handed to checkVorbisSetup. The
 * walk stops at the first fault and names the page and its byte offset.
 */
#include "OggPageCheck.h"
#include "LittleEndian.h"
#include "VorbisSetupCheck.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace oggsound
{
    namespace
    {
        // The fixed part of a page header holds, at the offsets read below, the capture pattern,
        // version (4), flags (5), 64-bit granule position (6), serial (14), sequence (18),
        // checksum (22) and segment count (26); the segment table follows it.
        constexpr size_t kHeaderBytes = 27;
        constexpr unsigned char kContinued = 0x01;
        constexpr unsigned char kFirst = 0x02;
        constexpr unsigned char kLast = 0x04;

        // Ogg's checksum: CRC-32 with the polynomial 0x04c11db7, most significant bit first, no
        // reflection, starting from zero.
        std::array<std::uint32_t, 256> makeCrcTable()
        {
            std::array<std::uint32_t, 256> table{};
            for (std::uint32_t i = 0; i < 256; ++i)
            {
                // Each table entry is one byte shifted to the top of the register and run through
                // eight shift-and-xor steps.
                std::uint32_t r = i << 24;
                for (int bit = 0; bit < 8; ++bit)
                    r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
                table[i] = r;
            }
            return table;
        }

        std::uint32_t crcOf(const unsigned char* data, size_t size)
        {
            static const std::array<std::uint32_t, 256> table = makeCrcTable();
            std::uint32_t crc = 0;
            for (size_t i = 0; i < size; ++i)
                crc = (crc << 8) ^ table[((crc >> 24) ^ data[i]) & 0xff];
            return crc;
        }
    }

    bool checkOggPages(Ogre::DataStream& stream, Ogre::String& fault)
    {
        // The largest page there can be: a full segment table of full segments.
        std::vector<unsigned char> page(kHeaderBytes + 255 + 255 * 255);
        // at is the byte offset of the current page, used only in messages; index counts the pages
        // that have passed so far.
        size_t at = 0;
        size_t index = 0;
        std::uint32_t serial = 0;
        std::uint32_t sequence = 0;
        std::int64_t granule = 0;
        bool packetOpen = false;
        bool ended = false;
        // The first three packets: a Vorbis stream's identification, comment and setup headers.
        std::vector<std::vector<unsigned char>> headers(1);
        for (;;)
        {
            const Ogre::String where = "page " + std::to_string(index + 1) + " at byte " + std::to_string(at);
            const size_t got = stream.read(page.data(), kHeaderBytes);
            // A clean end means reading nothing at a page boundary after at least one page. An
            // empty stream falls through: memcmp of zero bytes matches, the segment count stays 0,
            // and got < 27 reports "page 1 at byte 0 is cut short".
            if (got == 0 && index > 0)
            {
                // A stream that is not Vorbis, or ends before its setup header, is the Vorbis
                // library's to refuse.
                const std::vector<unsigned char>& first = headers[0];
                const bool vorbis = first.size() >= 7 && first[0] == 1 && std::memcmp(&first[1], "vorbis", 6) == 0;
                // headers holds every finished packet plus the one still being built, so a size of
                // four means the first three packets are complete.
                return !vorbis || headers.size() < 4 || checkVorbisSetup(headers[2], fault);
            }
            // Only the bytes that arrived are compared, so a short tail that starts with a correct
            // pattern is reported below as cut short rather than as no page.
            if (std::memcmp(page.data(), "OggS", std::min<size_t>(got, 4)) != 0)
            {
                fault = "no Ogg page at byte " + std::to_string(at);
                return false;
            }
            // The segment count is read only from a full header, and the || below skips the table
            // read when the header is short.
            const size_t segments = got == kHeaderBytes ? page[26] : 0;
            if (got < kHeaderBytes || stream.read(page.data() + kHeaderBytes, segments) != segments)
            {
                fault = where + " is cut short";
                return false;
            }
            // The body length is the sum of the lacing values; for example, lacing values 255, 255
            // and 10 give 520 bytes, and the most any page can hold is 255 × 255.
            size_t body = 0;
            for (size_t i = 0; i < segments; ++i)
                body += page[kHeaderBytes + i];
            const size_t size = kHeaderBytes + segments + body;
            if (stream.read(page.data() + kHeaderBytes + segments, body) != body)
            {
                fault = where + " is cut short";
                return false;
            }

            const unsigned char flags = page[5];
            const std::uint32_t stated = readLE32(&page[22]);
            // The checksum covers the page with its own field zeroed, so the stated value is saved
            // before the field is cleared.
            std::memset(&page[22], 0, 4);
            Ogre::String wrong;
            // The checks run in a fixed order and only the first one that fails is reported; for
            // example, a page with an unknown version is reported for its version even if its
            // checksum fails as well.
            if (page[4] != 0)
                wrong = " has the unknown version " + std::to_string(page[4]);
            else if (flags & ~(kContinued | kFirst | kLast))
                wrong = " has unknown header flags " + std::to_string(flags);
            else if (crcOf(page.data(), size) != stated)
                wrong = " fails its checksum";
            else if (index > 0 && readLE32(&page[14]) != serial)
                wrong = " belongs to a second logical stream";
            else if (ended)
                wrong = " follows the page that ends the stream";
            else if (index > 0 && readLE32(&page[18]) != sequence + 1)
                wrong = " has sequence number " + std::to_string(readLE32(&page[18])) + " after " + std::to_string(sequence);
            else if (((flags & kFirst) != 0) != (index == 0))
                wrong = index == 0 ? " does not begin the stream" : " begins a stream again";
            else if (((flags & kContinued) != 0) != packetOpen)
                wrong = packetOpen ? " does not go on with the packet left open" : " goes on with a packet that was finished";
            if (!wrong.empty())
            {
                fault = where + wrong;
                return false;
            }

            // -1: no packet ends on this page, so it gives no position.
            const std::int64_t position = readLE64(&page[6]);
            if (position != -1)
            {
                if (position < granule)
                {
                    fault = where + " goes back to granule position " + std::to_string(position) + " from " + std::to_string(granule);
                    return false;
                }
                granule = position;
            }
            const unsigned char* data = &page[kHeaderBytes + segments];
            // Splits the body into packets by lacing: bytes go onto the last entry, and a value
            // below 255 ends that packet and starts an empty one. Collecting stops once three
            // packets are complete.
            for (size_t i = 0; i < segments && headers.size() < 4; ++i)
            {
                const unsigned char lacing = page[kHeaderBytes + i];
                headers.back().insert(headers.back().end(), data, data + lacing);
                data += lacing;
                if (lacing < 255)
                    headers.emplace_back();
            }
            // When a page's last lacing value is 255, its packet goes on into the next page, and
            // that page must then carry the continued flag. A page with no segments leaves this
            // state as it was.
            if (segments > 0)
                packetOpen = page[kHeaderBytes + segments - 1] == 255;
            // These are stored only after the page has passed, so each page is compared with the
            // last good one.
            serial = readLE32(&page[14]);
            sequence = readLE32(&page[18]);
            ended = (flags & kLast) != 0;
            at += size;
            ++index;
        }
    }
}
