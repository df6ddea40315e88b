// A graphics device for particle tests that draws nothing and remembers what the kit asked of it,
// and a bitmap loader that reads only a PNG's size, so that effects load without a renderer.
#pragma once

#include "pyro/PyroGraphics.h"
#include "pyro/PyroParticleLibrary.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace vrx::test
{
    // Public members are what tests read back; the kit only ever sees the IDevice calls.
    class PyroRecordingDevice : public PyroParticles::PyroGraphics::IDevice
    {
    public:
        // Keeps its own copy of the bitmap's size and pixels, so a test can check them after the
        // bitmap is gone.
        struct Texture : PyroParticles::PyroGraphics::ITexture
        {
            int width = 0, height = 0;
            std::vector<std::uint32_t> pixels;
        };

        struct Buffer : PyroParticles::PyroGraphics::IVertexBuffer2
        {
            explicit Buffer(PyroRecordingDevice& owner) : device(owner) {}
            int SetData(const void* data, int offset, int bytes, bool) override
            {
                // Only a whole write from offset 0 that fits the buffer is taken; failSetData lets
                // a test make every write fail and watch how the kit copes.
                if (device.failSetData || offset != 0 || bytes < 0 || bytes > capacity)
                    return -1;
                // Sized in whole vertices, rounding down the byte count, and shared by all buffers
                // of this device.
                device.written.resize(static_cast<size_t>(bytes) / sizeof(PyroParticles::PyroGraphics::sParticleVertex));
                std::memcpy(device.written.data(), data, static_cast<size_t>(bytes));
                return 0;
            }
            PyroRecordingDevice& device;
            // Set in bytes by CreateVertexBuffer.
            int capacity = 0;
        };

        // One DrawQuads call with the state it was made in.
        struct Draw
        {
            // The blend factors last given to SetBlendFunc, -1 when none was given.
            int source, destination;
            // The texture last bound, null before any SetTexture.
            const Texture* texture;
            int quads;
            // A copy of written at draw time, so a later SetData doesn't change what earlier draws
            // recorded.
            std::vector<PyroParticles::PyroGraphics::sParticleVertex> vertices;
        };

        int SetBlendFunc(int source, int destination) override
        {
            m_source = source;
            m_destination = destination;
            return 0;
        }
        int CreateVertexBuffer(PyroParticles::PyroGraphics::IVertexBuffer2** buffer, int vertexCount, int vertexSize,
                               unsigned format, unsigned) override
        {
            // The format is kept even when failBuffers makes the creation fail.
            vertexFormats.push_back(format);
            if (failBuffers)
                return -1;
            auto* made = new Buffer(*this);
            // The capacity in bytes, e.g. 400 vertices of 24 bytes give 9600.
            made->capacity = vertexCount * vertexSize;
            *buffer = made;
            return 0;
        }
        int CreateTexture(PyroParticles::PyroGraphics::ITexture** texture, const PyroParticles::PyroGraphics::CBitmap& bitmap,
                          unsigned) override
        {
            auto* made = new Texture;
            made->width = bitmap.width;
            made->height = bitmap.height;
            made->pixels.assign(bitmap.pixels, bitmap.pixels + bitmap.width * bitmap.height);
            textures.push_back(made);
            *texture = made;
            return 0;
        }
        int SetTexture(int, PyroParticles::PyroGraphics::ITexture* texture) override
        {
            // Assumes any texture handed back came from CreateTexture.
            m_texture = static_cast<Texture*>(texture);
            return 0;
        }
        int DrawQuads(PyroParticles::PyroGraphics::IVertexBuffer2*, int, int quadCount, unsigned) override
        {
            draws.push_back({m_source, m_destination, m_texture, quadCount, written});
            return 0;
        }
        // The layout of OpenGL's vertex colours: red in the lowest byte.
        int ConvertColor(float r, float g, float b, float a, std::uint32_t* packed) override
        {
            // Rounds to the nearest byte: 1.0 gives 255 and 0.5 gives 128, so opaque red packs to
            // 0xff0000ff.
            auto byte = [](float v) { return static_cast<std::uint32_t>(v * 255.0f + 0.5f); };
            *packed = byte(r) | (byte(g) << 8) | (byte(b) << 16) | (byte(a) << 24);
            return 0;
        }

        // The quads of all recorded draws together.
        int drawnQuads() const
        {
            int total = 0;
            for (const Draw& d : draws)
                total += d.quads;
            return total;
        }

        std::vector<Draw> draws;
        std::vector<const Texture*> textures; // every texture made, freed by the kit
        std::vector<unsigned> vertexFormats;
        // The vertices from the last accepted SetData.
        std::vector<PyroParticles::PyroGraphics::sParticleVertex> written;
        bool failBuffers = false;
        bool failSetData = false;

    private:
        int m_source = -1, m_destination = -1;
        Texture* m_texture = nullptr;
    };

    // Reads the size from a PNG header and fills the picture with opaque white.
    inline bool loadPngSizeOnly(PyroParticles::IPyroFileIO& file, PyroParticles::sBitmapData& bitmap)
    {
        std::uint8_t header[24];
        static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        if (file.Read(header, 24) != 24 || std::memcmp(header, signature, 8) != 0)
            return false;
        // Reads a big-endian 32-bit value at a byte offset; the width and height follow the
        // signature, the chunk length and the chunk type.
        auto be = [&](int at) {
            return static_cast<int>((header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3]);
        };
        bitmap.width = be(16);
        bitmap.height = be(20);
        // A size outside 1 to 4096 either way is taken as a bad file.
        if (bitmap.width <= 0 || bitmap.height <= 0 || bitmap.width > 4096 || bitmap.height > 4096)
            return false;
        // Every pixel is 0xffffffff, opaque white, one per width times height.
        bitmap.pixels.assign(static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.height), 0xffffffffu);
        return true;
    }
}
