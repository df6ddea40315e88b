// Effect preview: plays a ".pyro" file with a seeded generator and draws frames of it side by side
// into a PNG through a small software device, to look at an effect without starting the game.
//   pyroview EFFECT.pyro OUTPUT.png [SECONDS...]
#include "PyroImagePainter.h"
#include "pyro/PyroException.h"
#include "pyro/PyroParticleLibrary.h"
#include "pyro/PyroRandom.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>

namespace
{
    using namespace PyroParticles;

    // Each frame is a SIZE by SIZE square, and the picture is SIZE times the number of frames
    // wide.
    const int SIZE = 320;

    // Holds its own copy of the bitmap's packed pixels, alpha in the top byte, as loadPaintedPng
    // packs them and triangle unpacks them.
    struct Texture : PyroGraphics::ITexture
    {
        int width = 0, height = 0;
        std::vector<std::uint32_t> pixels;
    };

    // Offset and flags are ignored, so each SetData replaces the whole content with a copy of the
    // given bytes.
    struct Buffer : PyroGraphics::IVertexBuffer2
    {
        int SetData(const void* data, int, int bytes, bool) override
        {
            vertices.resize(static_cast<size_t>(bytes) / sizeof(PyroGraphics::sParticleVertex));
            std::memcpy(vertices.data(), data, static_cast<size_t>(bytes));
            return 0;
        }
        std::vector<PyroGraphics::sParticleVertex> vertices;
    };

    // Draws into a float picture; one frame at a time at a horizontal offset.
    class SoftDevice : public PyroGraphics::IDevice
    {
    public:
        // Three floats per pixel, starting as a dark background so additive particles show up.
        SoftDevice(int width, int height) : m_width(width), m_height(height), m_rgb(static_cast<size_t>(width * height * 3))
        {
            for (size_t i = 0; i < m_rgb.size(); i += 3)
            {
                m_rgb[i] = 0.08f;
                m_rgb[i + 1] = 0.10f;
                m_rgb[i + 2] = 0.16f;
            }
        }
        int SetBlendFunc(int source, int destination) override
        {
            // Only source-alpha with destination-one draws additively; any other pair is drawn as
            // alpha blending.
            m_additive = source == PyroGraphics::BLEND_SRC_ALPHA && destination == PyroGraphics::BLEND_ONE;
            return 0;
        }
        // The requested sizes are ignored, since Buffer grows on each SetData.
        int CreateVertexBuffer(PyroGraphics::IVertexBuffer2** buffer, int, int, unsigned, unsigned) override
        {
            *buffer = new Buffer;
            return 0;
        }
        int CreateTexture(PyroGraphics::ITexture** texture, const PyroGraphics::CBitmap& bitmap, unsigned) override
        {
            auto* made = new Texture;
            made->width = bitmap.width;
            made->height = bitmap.height;
            made->pixels.assign(bitmap.pixels, bitmap.pixels + bitmap.width * bitmap.height);
            *texture = made;
            return 0;
        }
        int SetTexture(int, PyroGraphics::ITexture* texture) override
        {
            m_texture = static_cast<Texture*>(texture);
            return 0;
        }
        // Splits each quad into triangles (0,2,3) and (0,1,2), which share the 0-2 diagonal;
        // drawing always starts at the buffer's first vertex.
        int DrawQuads(PyroGraphics::IVertexBuffer2* buffer, int, int quadCount, unsigned) override
        {
            const auto& v = static_cast<Buffer*>(buffer)->vertices;
            for (int q = 0; q < quadCount; ++q)
            {
                const PyroGraphics::sParticleVertex* c = &v[static_cast<size_t>(q * 4)];
                triangle(c[0], c[2], c[3]);
                triangle(c[0], c[1], c[2]);
            }
            return 0;
        }
        // Packs alpha, red, green and blue into one word, rounding to the nearest byte: 0.5
        // becomes 128. triangle reads the colour back in the same layout.
        int ConvertColor(float r, float g, float b, float a, std::uint32_t* packed) override
        {
            auto byte = [](float x) { return static_cast<std::uint32_t>(x * 255.0f + 0.5f); };
            *packed = (byte(a) << 24) | (byte(r) << 16) | (byte(g) << 8) | byte(b);
            return 0;
        }

        // The offset is added only where pixels are written, so each frame draws into its own
        // column of the picture.
        void setFrame(int left) { m_left = left; }

        // Clamps to 0..1 because additive blending can push channels above 1; alpha is written
        // opaque.
        std::vector<std::uint8_t> png() const
        {
            std::vector<std::uint8_t> rgba;
            for (size_t i = 0; i < m_rgb.size(); i += 3)
            {
                for (int k = 0; k < 3; ++k)
                    rgba.push_back(static_cast<std::uint8_t>(std::clamp(m_rgb[i + static_cast<size_t>(k)], 0.0f, 1.0f) * 255));
                rgba.push_back(255);
            }
            return EncodePng(rgba, m_width, m_height);
        }

    private:
        // Rasterises with barycentric weights over a clipped bounding box. The colour is flat,
        // taken from the first vertex, and the texture is sampled at the nearest texel to the
        // interpolated u,v. Near-zero area is skipped to avoid dividing by it.
        void triangle(const PyroGraphics::sParticleVertex& a, const PyroGraphics::sParticleVertex& b,
                      const PyroGraphics::sParticleVertex& c)
        {
            const float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
            if (std::fabs(area) < 1e-6f)
                return;
            // The box is clipped to the frame's 0..SIZE-1 columns and the picture's rows; m_left
            // shifts it when writing.
            const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
            const int x1 = std::min(SIZE - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
            const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
            const int y1 = std::min(m_height - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
            const std::uint32_t d = a.diffuse;
            const float ca = static_cast<float>(d >> 24) / 255, cr = static_cast<float>((d >> 16) & 255) / 255,
                        cg = static_cast<float>((d >> 8) & 255) / 255, cb = static_cast<float>(d & 255) / 255;
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x)
                {
                    const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                    // Each weight is the signed area opposite a vertex over the whole area, so the
                    // sign cancels and either winding works. A pixel is inside only when all three
                    // weights are non-negative.
                    const float wa = ((b.x - px) * (c.y - py) - (c.x - px) * (b.y - py)) / area;
                    const float wb = ((c.x - px) * (a.y - py) - (a.x - px) * (c.y - py)) / area;
                    const float wc = 1 - wa - wb;
                    if (wa < 0 || wb < 0 || wc < 0)
                        continue;
                    // With no texture set the texel is opaque white, so only the vertex colour
                    // shows.
                    float tr = 1, tg = 1, tb = 1, ta = 1;
                    if (m_texture)
                    {
                        const float u = wa * a.u + wb * b.u + wc * c.u, v = wa * a.v + wb * b.v + wc * c.v;
                        // Nearest texel: u = 0.5 on a 32-wide texture gives column 16, and the
                        // clamp keeps u = 1 at column 31.
                        const int tx = std::clamp(static_cast<int>(u * static_cast<float>(m_texture->width)), 0, m_texture->width - 1);
                        const int ty = std::clamp(static_cast<int>(v * static_cast<float>(m_texture->height)), 0, m_texture->height - 1);
                        const std::uint32_t t = m_texture->pixels[static_cast<size_t>(ty * m_texture->width + tx)];
                        ta = static_cast<float>(t >> 24) / 255;
                        tr = static_cast<float>((t >> 16) & 255) / 255;
                        tg = static_cast<float>((t >> 8) & 255) / 255;
                        tb = static_cast<float>(t & 255) / 255;
                    }
                    // Coverage is the texel's alpha times the vertex alpha.
                    const float alpha = ta * ca;
                    float* p = &m_rgb[static_cast<size_t>((y * m_width + m_left + x) * 3)];
                    const float src[3] = {tr * cr, tg * cg, tb * cb};
                    for (int k = 0; k < 3; ++k)
                        p[k] = m_additive ? p[k] + src[k] * alpha : p[k] * (1 - alpha) + src[k] * alpha;
                }
        }

        int m_width, m_height, m_left = 0;
        std::vector<float> m_rgb;
        Texture* m_texture = nullptr;
        bool m_additive = false;
    };

    std::uint32_t be32(const std::uint8_t* p) { return (std::uint32_t(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3]; }

    // Reads the PNGs the effect compiler paints: RGBA, unfiltered rows, stored deflate blocks.
    bool loadPaintedPng(IPyroFileIO& file, sBitmapData& bitmap)
    {
        // Anything under 33 bytes is rejected: that is the signature plus a whole IHDR chunk.
        std::vector<std::uint8_t> bytes(static_cast<size_t>(file.GetSize()));
        if (file.Read(bytes.data(), static_cast<int>(bytes.size())) != static_cast<int>(bytes.size()) || bytes.size() < 33)
            return false;
        // Width and height are read where IHDR data sits when it is the first chunk, as EncodePng
        // writes it.
        bitmap.width = static_cast<int>(be32(&bytes[16]));
        bitmap.height = static_cast<int>(be32(&bytes[20]));
        // Only 8-bit RGBA is accepted, with each side at most 4096.
        if (bytes[24] != 8 || bytes[25] != 6 || bitmap.width > 4096 || bitmap.height > 4096)
            return false;
        std::vector<std::uint8_t> zlib;
        // Walks chunks as length, type, data and CRC, twelve bytes plus the data; CRCs are not
        // checked, and all IDAT data is joined in order.
        for (size_t at = 8; at + 12 <= bytes.size();)
        {
            const size_t length = be32(&bytes[at]);
            if (at + 12 + length > bytes.size())
                return false;
            if (std::memcmp(&bytes[at + 4], "IDAT", 4) == 0)
                zlib.insert(zlib.end(), bytes.begin() + static_cast<long>(at + 8), bytes.begin() + static_cast<long>(at + 8 + length));
            at += 12 + length;
        }
        std::vector<std::uint8_t> raw;
        // Skips the two-byte zlib header and copies stored blocks: each has a five-byte header and
        // a little-endian LEN. NLEN and the Adler sum are not checked.
        for (size_t at = 2; at + 5 <= zlib.size();)
        {
            if ((zlib[at] & 6) != 0)
                return false; // compressed: not one of ours
            const size_t n = zlib[at + 1] | (zlib[at + 2] << 8);
            if (at + 5 + n > zlib.size())
                return false;
            raw.insert(raw.end(), zlib.begin() + static_cast<long>(at + 5), zlib.begin() + static_cast<long>(at + 5 + n));
            const bool last = zlib[at] & 1;
            at += 5 + n;
            if (last)
                break;
        }
        // Each row is one filter byte plus four bytes a pixel; the filter byte is skipped and
        // treated as no filter.
        const size_t row = static_cast<size_t>(bitmap.width) * 4 + 1;
        if (raw.size() < row * static_cast<size_t>(bitmap.height))
            return false;
        bitmap.pixels.resize(static_cast<size_t>(bitmap.width * bitmap.height));
        for (int y = 0; y < bitmap.height; ++y)
            for (int x = 0; x < bitmap.width; ++x)
            {
                const std::uint8_t* p = &raw[static_cast<size_t>(y) * row + 1 + static_cast<size_t>(x) * 4];
                // Repacks RGBA bytes into the device's word with alpha on top.
                bitmap.pixels[static_cast<size_t>(y * bitmap.width + x)] =
                    (std::uint32_t(p[3]) << 24) | (p[0] << 16) | (p[1] << 8) | p[2];
            }
        return true;
    }
}

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::cerr << "usage: pyroview EFFECT.pyro OUTPUT.png [SECONDS...]\n";
        return 2;
    }
    std::vector<float> times;
    for (int i = 3; i < argc; ++i)
        times.push_back(std::stof(argv[i]));
    // With no times given, four frames are drawn at 0.5, 1, 2 and 3 seconds.
    if (times.empty())
        times = {0.5f, 1.0f, 2.0f, 3.0f};
    try
    {
        std::ifstream in(argv[1], std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // device and random are declared before library, so both outlive it: the library's
        // destructor still finds the device, and the random lambda never outlives random.
        SoftDevice device(SIZE * static_cast<int>(times.size()), SIZE);
        // A fixed seed makes the library's draws repeat from run to run.
        CPyroRandom random(5);
        CPyroParticleLibrary library;
        library.Init(&device);
        library.SetRandom([&] { return random.Next(); });
        // This loader only reads stored-block PNGs like those EncodePng writes. A compressed PNG
        // embedded by pyroc's "file" kind fails here, and CreateTextures then throws.
        library.SetBitmapLoader(loadPaintedPng);
        CPyroMemoryFile io(bytes);
        std::unique_ptr<IPyroFile> file = library.LoadPyroFile(io);
        file->CreateTextures();
        // Only the file's first emitter is previewed.
        IPyroParticleEmitter* emitter = file->CreateEmitter(file->GetEmitterName(0));
        float now = 0;
        for (size_t frame = 0; frame < times.size(); ++frame)
        {
            // Steps in fixed 0.05 s increments until within half a step of the target. For 0.5 s,
            // ten steps run, from now = 0 to now = 0.45. now carries over between frames, so times
            // should ascend; a smaller later time draws with no further steps.
            for (; now + 0.025f < times[frame]; now += 0.05f)
            {
                emitter->Move(now, 0.05f);
                // The emitter sits at the middle of the frame horizontally, 70 percent of the way
                // down.
                emitter->Advance(now, 0.05f, SIZE / 2.0f, SIZE * 0.7f, -1, true);
            }
            // The offset must be set before Render so this frame lands in its own column.
            device.setFrame(SIZE * static_cast<int>(frame));
            emitter->Render();
            std::cout << "t=" << times[frame] << " particles " << emitter->GetNumParticles() << "\n";
        }
        // The emitter is released through Destroy before the file and library it came from go out
        // of scope.
        emitter->Destroy();
        const std::vector<std::uint8_t> png = device.png();
        std::ofstream(argv[2], std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<long>(png.size()));
    }
    catch (const std::exception& e)
    {
        std::cerr << "pyroview: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
