// The particle kit's graphics device over the renderer's render system. Effects draw inside the
// sprite renderer's pass: the device changes only blending, the texture of unit 0 and the vertex and
// index source, and keeps the rest of the render state the sprite renderer set for the frame.
#pragma once

#include "pyro/PyroGraphics.h"

#include <OgreBlendMode.h>
#include <OgreRenderOperation.h>
#include <OgreTexture.h>
#include <OgreTextureUnitState.h>

#include <cstdint>
#include <memory>

namespace Ogre
{
    class RenderSystem;
    class VertexData;
    class IndexData;
    class VertexBufferBinding;
}

namespace PyroParticles
{
    class CIndexBuffer_Ogre;

    class CGraphicsDevice_Ogre : public PyroGraphics::IDevice
    {
    public:
        // Fills one index buffer with the triangles of maxQuads quads, shared by every draw. Throws
        // CPyroException "Can't create quad index buffer" when the renderer gives no buffer.
        CGraphicsDevice_Ogre(Ogre::RenderSystem* renderSystem, int maxQuads);
        ~CGraphicsDevice_Ogre() override;

        CGraphicsDevice_Ogre(const CGraphicsDevice_Ogre&) = delete;
        CGraphicsDevice_Ogre& operator=(const CGraphicsDevice_Ogre&) = delete;

        int SetBlendFunc(int source, int destination) override;
        int CreateVertexBuffer(PyroGraphics::IVertexBuffer2** buffer, int vertexCount, int vertexSize, unsigned format,
                               unsigned flags) override;
        int CreateTexture(PyroGraphics::ITexture** texture, const PyroGraphics::CBitmap& bitmap, unsigned flags) override;
        int SetTexture(int stage, PyroGraphics::ITexture* texture) override;
        int DrawQuads(PyroGraphics::IVertexBuffer2* buffer, int firstQuad, int quadCount, unsigned flags) override;
        int ConvertColor(float r, float g, float b, float a, std::uint32_t* packed) override;

        // A write-only buffer of six 16-bit indices a quad; -1 and a null buffer when the renderer
        // gives none.
        int CreateIndexBuffer(CIndexBuffer_Ogre** buffer, int quadCount);

        // The six indices of each of quadCount quads: triangles (0, 2, 3) and (0, 1, 2) of its corners.
        static void fillQuadIndices(std::uint16_t* indices, int quadCount);
        // The renderer's factor for one of the kit's blend numbers; false outside 0..8.
        static bool blendFactor(int kitFactor, Ogre::SceneBlendFactor& factor);

        int getMaxQuads() const { return m_max_quads; }
        // What the last DrawQuads handed to the render system (tests read it).
        const Ogre::RenderOperation& getRenderOperation() const { return m_operation; }

    private:
        Ogre::RenderSystem* m_render_system;
        int m_max_quads;
        std::unique_ptr<CIndexBuffer_Ogre> m_quad_indices;
        Ogre::VertexBufferBinding* m_binding = nullptr;
        Ogre::VertexData* m_vertex_data = nullptr;
        Ogre::IndexData* m_index_data = nullptr;
        Ogre::RenderOperation m_operation;
        Ogre::LayerBlendModeEx m_texture_blend;
        Ogre::SamplerPtr m_sampler;
    };
}
