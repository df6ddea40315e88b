// The graphics device the kit draws through. The program implements it over its renderer; the kit
// owns what the device creates and deletes it through these interfaces.
#pragma once

#include <cstdint>

namespace PyroParticles
{
    namespace PyroGraphics
    {
        // Vertex format flags; the particle buffer uses position, diffuse and texture coordinates.
        enum eVertexFormat : unsigned
        {
            VF_POSITION = 0x1,
            VF_DIFFUSE = 0x8,
            VF_NORMAL = 0x10,
            VF_TEXCOORD = 0x10000,
            VF_PARTICLE = VF_POSITION | VF_DIFFUSE | VF_TEXCOORD
        };

        // One particle vertex as the kit writes it for VF_PARTICLE: 24 bytes.
        struct sParticleVertex
        {
            float x, y, z;
            std::uint32_t diffuse; // packed by IDevice::ConvertColor
            float u, v;
        };
        static_assert(sizeof(sParticleVertex) == 24, "the particle vertex is 24 bytes");

        // Blend factor numbers of SetBlendFunc.
        enum eBlendFactor
        {
            BLEND_ZERO = 0,
            BLEND_ONE = 1,
            BLEND_DEST_COLOR = 2,
            BLEND_INV_DEST_COLOR = 3,
            BLEND_SRC_ALPHA = 4,
            BLEND_INV_SRC_ALPHA = 5,
            BLEND_DEST_ALPHA = 6,
            BLEND_INV_DEST_ALPHA = 7
        };

        // Pixels handed to texture creation, 32-bit A8R8G8B8, width * height of them. The device
        // copies them; the kit frees them afterwards.
        struct CBitmap
        {
            const std::uint32_t* pixels = nullptr;
            int width = 0;
            int height = 0;
            unsigned flags = 0;
        };

        class ITexture
        {
        public:
            virtual ~ITexture() = default;
        };

        class IVertexBuffer2
        {
        public:
            virtual ~IVertexBuffer2() = default;
            // Negative on failure.
            virtual int SetData(const void* data, int offset, int bytes, bool discard) = 0;
        };

        // Every operation returns 0 on success and a negative number on failure.
        class IDevice
        {
        public:
            virtual ~IDevice() = default;

            virtual int SetBlendFunc(int source, int destination) = 0;
            virtual int CreateVertexBuffer(IVertexBuffer2** buffer, int vertexCount, int vertexSize, unsigned format,
                                           unsigned flags) = 0;
            virtual int CreateTexture(ITexture** texture, const CBitmap& bitmap, unsigned flags) = 0;
            // A null texture draws untextured.
            virtual int SetTexture(int stage, ITexture* texture) = 0;
            // Draws quadCount quads of four vertices each (corners in order round the quad).
            virtual int DrawQuads(IVertexBuffer2* buffer, int firstQuad, int quadCount, unsigned flags) = 0;
            // Packs a colour (components 0..1) into the device's vertex colour layout.
            virtual int ConvertColor(float r, float g, float b, float a, std::uint32_t* packed) = 0;
        };
    }
}
