// Procedural particle images and a small PNG encoder (stored deflate blocks: the images are tiny).
#include "PyroImagePainter.h"

#include "pyro/PyroException.h"
#include "pyro/PyroRandom.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace PyroParticles
{
    namespace
    {
        // Table-driven CRC-32, as PNG chunks need; the table is built once on the first call.
        // Passing an earlier result as crc continues the checksum over a further piece, because
        // the inversions at entry and exit cancel between calls.
        std::uint32_t crc32(const std::uint8_t* data, size_t size, std::uint32_t crc = 0)
        {
            static const auto table = [] {
                std::array<std::uint32_t, 256> t{};
                for (std::uint32_t n = 0; n < 256; ++n)
                {
                    std::uint32_t c = n;
                    for (int k = 0; k < 8; ++k)
                        c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
                    t[n] = c;
                }
                return t;
            }();
            crc = ~crc;
            for (size_t i = 0; i < size; ++i)
                crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
            return ~crc;
        }

        // Big-endian, as PNG lengths and checksums are stored: 13 becomes 00 00 00 0D.
        void put32(std::vector<std::uint8_t>& out, std::uint32_t v)
        {
            for (int shift = 24; shift >= 0; shift -= 8)
                out.push_back(static_cast<std::uint8_t>(v >> shift));
        }

        // The length counts only the data, while the CRC covers the type and the data; that is why
        // start is taken after the length is written.
        void chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data)
        {
            put32(out, static_cast<std::uint32_t>(data.size()));
            const size_t start = out.size();
            out.insert(out.end(), type, type + 4);
            out.insert(out.end(), data.begin(), data.end());
            put32(out, crc32(out.data() + start, out.size() - start));
        }

        // Smooth value noise over a lattice of random corners, for smoke and dust.
        class cNoise
        {
        public:
            // cells*cells corner values come from a fixed seed, so a given kind and size always
            // paints the same image.
            explicit cNoise(int cells) : m_cells(cells), m_values(static_cast<size_t>(cells * cells))
            {
                CPyroRandom random(7);
                for (float& v : m_values)
                    v = static_cast<float>(random.Next()) / CPyroRandom::MAX;
            }

            // Bilinear blend of the four surrounding corners with smoothed weights. For example,
            // at (0.5, 0) fx is 0.5 and fy is 0, so the result is the midpoint of a and b.
            float at(float x, float y) const
            {
                const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
                const float fx = smooth(x - static_cast<float>(x0)), fy = smooth(y - static_cast<float>(y0));
                const float a = corner(x0, y0), b = corner(x0 + 1, y0);
                const float c = corner(x0, y0 + 1), d = corner(x0 + 1, y0 + 1);
                return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
            }

        private:
            // Smoothstep 3t²-2t³ maps 0, 0.5 and 1 to themselves with zero slope at both ends,
            // which hides the lattice seams.
            static float smooth(float t) { return t * t * (3 - 2 * t); }
            float corner(int x, int y) const
            {
                // The double modulo wraps negative coordinates: with 8 cells, x = -1 gives ((-1 %
                // 8) + 8) % 8 = 7. As a result the noise repeats every m_cells units.
                const int cx = ((x % m_cells) + m_cells) % m_cells, cy = ((y % m_cells) + m_cells) % m_cells;
                return m_values[static_cast<size_t>(cy * m_cells + cx)];
            }
            int m_cells;
            std::vector<float> m_values;
        };

        // x and y run from -1 to 1 across the image; the result is the pixel's alpha from 0 to 1.
        float alphaOf(const std::string& kind, float x, float y, const cNoise& noise)
        {
            const float r = std::sqrt(x * x + y * y); // 0 at the centre, 1 at the edge
            if (kind == "glow")
            {
                // Quadratic falloff: r = 0.5 gives 0.25, and everything past r = 1 is clear.
                const float f = std::max(0.0f, 1.0f - r);
                return f * f;
            }
            if (kind == "dot")
                return std::clamp((1.0f - r) * 4.0f, 0.0f, 1.0f);
            if (kind == "star")
            {
                // A cubed core plus two thin spikes along the axes. exp(-24|y|) narrows a spike
                // quickly: at |y| = 0.1 it is already about 0.09.
                const float core = std::pow(std::max(0.0f, 1.0f - r), 3.0f);
                const float ax = std::fabs(x), ay = std::fabs(y);
                const float spikeX = std::exp(-ay * 24.0f) * std::max(0.0f, 1.0f - ax);
                const float spikeY = std::exp(-ax * 24.0f) * std::max(0.0f, 1.0f - ay);
                return std::min(1.0f, core + spikeX + spikeY);
            }
            if (kind == "puff")
            {
                const float body = std::max(0.0f, 1.0f - r);
                // Two noise octaves, weighted 0.55 and 0.45, shape a squared radial body; with n
                // between 0 and 1 the body is scaled by 0.4 to 1.6 before clamping.
                const float n = 0.55f * noise.at(x * 2.5f + 3, y * 2.5f + 3) + 0.45f * noise.at(x * 5 + 9, y * 5 + 9);
                return std::clamp(body * body * (0.4f + 1.2f * n), 0.0f, 1.0f);
            }
            throw CPyroException("unknown image kind '" + kind + "' (glow, dot, star or puff)");
        }
    }

    std::vector<std::uint8_t> PaintParticleImage(const std::string& kind, int size)
    {
        // size & (size-1) is zero only for powers of two: 64 & 63 = 0, but 48 & 47 = 32.
        if (size < 8 || size > 256 || (size & (size - 1)) != 0)
            throw CPyroException("image size " + std::to_string(size) + " is not a power of two from 8 to 256");
        const cNoise noise(8);
        std::vector<std::uint8_t> rgba(static_cast<size_t>(size * size * 4));
        for (int py = 0; py < size; ++py)
            for (int px = 0; px < size; ++px)
            {
                // Samples at pixel centres mapped to -1..1: for size 8, pixel 0 maps to -0.875 and
                // pixel 7 to 0.875.
                const float x = (static_cast<float>(px) + 0.5f) / static_cast<float>(size) * 2 - 1;
                const float y = (static_cast<float>(py) + 0.5f) / static_cast<float>(size) * 2 - 1;
                const float a = alphaOf(kind, x, y, noise);
                std::uint8_t* p = &rgba[static_cast<size_t>((py * size + px) * 4)];
                // RGB is white and only alpha carries the shape, so a particle's colour tints the
                // whole image.
                p[0] = p[1] = p[2] = 255;
                // lround sends a half step up: alpha 0.5 becomes 127.5 and is stored as 128.
                p[3] = static_cast<std::uint8_t>(std::lround(a * 255.0f));
            }
        return EncodePng(rgba, size, size);
    }

    // Each row is prefixed with filter byte 0, the rows are wrapped in a zlib stream of
    // uncompressed deflate blocks, and that stream goes into IHDR, IDAT and IEND chunks. rgba must
    // hold width*height*4 bytes.
    std::vector<std::uint8_t> EncodePng(const std::vector<std::uint8_t>& rgba, int width, int height)
    {
        std::vector<std::uint8_t> raw;
        const size_t row = static_cast<size_t>(width) * 4;
        for (int y = 0; y < height; ++y)
        {
            raw.push_back(0); // no filter
            raw.insert(raw.end(), rgba.begin() + static_cast<long>(row * static_cast<size_t>(y)),
                       rgba.begin() + static_cast<long>(row * static_cast<size_t>(y + 1)));
        }

        std::vector<std::uint8_t> zlib = {0x78, 0x01};
        // Adler-32 of the uncompressed data, appended after the blocks as zlib requires.
        std::uint32_t a = 1, b = 0;
        for (std::uint8_t byte : raw)
        {
            a = (a + byte) % 65521;
            b = (b + a) % 65521;
        }
        // Stored blocks hold at most 65535 bytes each, so 200000 bytes become 65535, 65535, 65535
        // and 3395, with only the last flagged final. For empty input, the at == 0 test and the
        // break emit one empty final block.
        for (size_t at = 0; at < raw.size() || at == 0; at += 65535)
        {
            const size_t n = std::min<size_t>(65535, raw.size() - at);
            // The first byte sets the final-block bit with block type 0 (stored); LEN follows,
            // then its one's complement NLEN, both little-endian.
            zlib.push_back(at + n >= raw.size() ? 1 : 0);
            zlib.push_back(static_cast<std::uint8_t>(n));
            zlib.push_back(static_cast<std::uint8_t>(n >> 8));
            zlib.push_back(static_cast<std::uint8_t>(~n));
            zlib.push_back(static_cast<std::uint8_t>(~n >> 8));
            zlib.insert(zlib.end(), raw.begin() + static_cast<long>(at), raw.begin() + static_cast<long>(at + n));
            if (raw.empty())
                break;
        }
        put32(zlib, (b << 16) | a);

        std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        std::vector<std::uint8_t> header;
        put32(header, static_cast<std::uint32_t>(width));
        put32(header, static_cast<std::uint32_t>(height));
        header.insert(header.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, no filter, no interlace
        chunk(png, "IHDR", header);
        chunk(png, "IDAT", zlib);
        chunk(png, "IEND", {});
        return png;
    }
}
