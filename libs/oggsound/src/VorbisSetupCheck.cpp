#include "VorbisSetupCheck.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace oggsound
{
    namespace
    {
        // Vorbis packs its fields least significant bit first.
        class cBitReader
        {
        public:
            explicit cBitReader(const std::vector<unsigned char>& bytes) : m_bytes(bytes) {}

            // False, reading nothing, when fewer than count (at most 32) bits are left.
            bool read(int count, std::uint32_t& value)
            {
                if (!skip(static_cast<std::uint64_t>(count)))
                    return false;
                value = 0;
                for (int i = 0; i < count; ++i)
                {
                    const std::uint64_t bit = m_at - count + i;
                    value |= static_cast<std::uint32_t>((m_bytes[bit / 8] >> (bit % 8)) & 1) << i;
                }
                return true;
            }

            bool skip(std::uint64_t count)
            {
                if (count > m_bytes.size() * 8 - m_at)
                    return false;
                m_at += count;
                return true;
            }

        private:
            const std::vector<unsigned char>& m_bytes;
            std::uint64_t m_at = 0;
        };

        // The number of bits needed to write value.
        int ilog(std::uint32_t value)
        {
            int bits = 0;
            for (; value != 0; value >>= 1)
                ++bits;
            return bits;
        }

        // The largest r with r to the power dimensions not above entries; dimensions is at least 1.
        std::uint64_t lookup1Values(std::uint32_t entries, std::uint32_t dimensions)
        {
            const auto fits = [&](std::uint64_t r) {
                std::uint64_t power = 1;
                for (std::uint32_t i = 0; i < dimensions; ++i)
                {
                    power *= r;
                    if (power > entries)
                        return false;
                }
                return true;
            };
            // Binary search: r never exceeds entries, which is below 2^24.
            std::uint64_t low = 0;
            std::uint64_t high = static_cast<std::uint64_t>(entries) + 1;
            while (high - low > 1)
            {
                const std::uint64_t middle = low + (high - low) / 2;
                (fits(middle) ? low : high) = middle;
            }
            return low;
        }

        // Reads codebook number (counted from 1) from its sync pattern to the end of its lookup table.
        bool walkCodebook(cBitReader& bits, std::uint32_t number, Ogre::String& fault)
        {
            const Ogre::String which = "the Vorbis setup header's codebook " + std::to_string(number);
            const Ogre::String cut = "the Vorbis setup header ends inside codebook " + std::to_string(number);
            std::uint32_t sync = 0, dimensions = 0, entries = 0, ordered = 0;
            if (!bits.read(24, sync) || !bits.read(16, dimensions) || !bits.read(24, entries) || !bits.read(1, ordered))
            {
                fault = cut;
                return false;
            }
            if (sync != 0x564342 || dimensions == 0 || entries == 0)
            {
                fault = which + (sync != 0x564342 ? " does not begin with its sync pattern" : dimensions == 0 ? " has no dimensions" : " has no entries");
                return false;
            }

            // Each used entry of codeword length n takes 2^(32 - n) of a whole code's 2^32. The Vorbis
            // library refuses a book whose codewords do not fill the code exactly (unless it has a
            // single entry), but it then keeps the books it had made so far, half made, and a
            // later try to decode divides by their zero dimensions.
            std::uint64_t filled = 0;
            std::uint32_t used = 0;
            std::uint32_t value = 0;
            if (ordered)
            {
                // Runs of entries whose codeword lengths go up by one from a first length.
                if (!bits.read(5, value))
                {
                    fault = cut;
                    return false;
                }
                std::uint32_t length = value + 1;
                for (std::uint32_t entry = 0; entry < entries; ++length)
                {
                    if (!bits.read(ilog(entries - entry), value))
                    {
                        fault = cut;
                        return false;
                    }
                    if (value > entries - entry || (value > 0 && length > 32))
                    {
                        fault = which + (length > 32 ? " has codewords longer than 32 bits" : " has more codeword lengths than entries");
                        return false;
                    }
                    // At most 2^24 entries of at most 2^31 each: no overflow in 64 bits.
                    filled += static_cast<std::uint64_t>(value) << (32 - std::min<std::uint32_t>(length, 32));
                    used += value;
                    entry += value;
                }
            }
            else
            {
                std::uint32_t sparse = 0;
                if (!bits.read(1, sparse))
                {
                    fault = cut;
                    return false;
                }
                // Sparse books flag each entry as used before giving its length.
                for (std::uint32_t entry = 0; entry < entries; ++entry)
                {
                    std::uint32_t inUse = 1;
                    if ((sparse && !bits.read(1, inUse)) || (inUse && !bits.read(5, value)))
                    {
                        fault = cut;
                        return false;
                    }
                    if (inUse)
                    {
                        filled += std::uint64_t(1) << (31 - value);
                        ++used;
                    }
                }
            }
            if (used > 1 && filled != (std::uint64_t(1) << 32))
            {
                fault = which + " has codeword lengths that make no whole code";
                return false;
            }

            std::uint32_t lookup = 0;
            if (!bits.read(4, lookup))
            {
                fault = cut;
                return false;
            }
            if (lookup == 0)
                return true;
            if (lookup > 2)
            {
                fault = which + " has the unknown lookup type " + std::to_string(lookup);
                return false;
            }
            std::uint32_t valueBits = 0;
            if (!bits.skip(32 + 32) || !bits.read(4, valueBits) || !bits.skip(1))
            {
                fault = cut;
                return false;
            }
            // At most 2^24 entries of 2^16 dimensions, 16 bits each: no overflow in 64 bits.
            const std::uint64_t values = lookup == 1 ? lookup1Values(entries, dimensions) : std::uint64_t(entries) * dimensions;
            if (!bits.skip(values * (valueBits + 1)))
            {
                fault = cut;
                return false;
            }
            return true;
        }
    }

    bool checkVorbisSetup(const std::vector<unsigned char>& packet, Ogre::String& fault)
    {
        cBitReader bits(packet);
        std::uint32_t count = 0;
        if (packet.size() < 7 || packet[0] != 5 || std::memcmp(&packet[1], "vorbis", 6) != 0)
        {
            fault = "the third packet is not a Vorbis setup header";
            return false;
        }
        if (!bits.skip(7 * 8) || !bits.read(8, count))
        {
            fault = "the Vorbis setup header ends before its codebooks";
            return false;
        }
        // The count is stored less one: there is always a codebook.
        for (std::uint32_t number = 1; number <= count + 1; ++number)
        {
            if (!walkCodebook(bits, number, fault))
                return false;
        }
        return true;
    }
}
