/*
 * Wraps the particle kit's graphics interface over the renderer's hardware buffers, texture
 * manager and render system. The device constructor builds one 16-bit quad index buffer, a vertex
 * binding, vertex and index data and a render operation, all reused by every draw. DrawQuads
 * points these at the kit's vertex buffer, renders, then drops the binding again. SetBlendFunc and
 * SetTexture change render-system state directly, one call at a time. Each vertex buffer owns its
 * declaration and each texture its managed texture, and both are released through their managers
 * when destroyed.
 */
#include "uiPyroGraphicsDevice.h"

#include "uiPyroIndexBuffer.h"
#include "uiPyroTexture.h"
#include "uiPyroVertexBuffer.h"
#include "vrxLog.h"

#include "pyro/PyroException.h"

#include <OgreHardwareBufferManager.h>
#include <OgreImage.h>
#include <OgreRenderSystem.h>
#include <OgreTextureManager.h>
#include <OgreVertexIndexData.h>

#include <cstring>

namespace PyroParticles
{
    namespace
    {
        const char* const kTextureGroup = "GameData";

        // n & (n - 1) clears the lowest set bit, so it is zero only for a single bit: 8 & 7 = 0,
        // but 6 & 5 = 4. The n > 0 test keeps 0 and negatives out.
        bool isPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

        // One counter for the program, so that no two effect files ever name a texture alike.
        unsigned g_texture_number = 0;
    }

    CTexture_Ogre::~CTexture_Ogre()
    {
        // Removing by handle takes the texture out of the manager's registry as well as dropping
        // this reference; when the manager is already gone, removal is skipped.
        if (m_texture)
            if (Ogre::TextureManager* manager = Ogre::TextureManager::getSingletonPtr())
                manager->remove(m_texture->getHandle());
        m_texture.reset();
    }

    // The buffer takes over the declaration, which its destructor destroys.
    CVertexBuffer_Ogre::CVertexBuffer_Ogre(const Ogre::HardwareVertexBufferSharedPtr& buffer,
                                           Ogre::VertexDeclaration* declaration, size_t vertexSize)
        : m_buffer(buffer), m_declaration(declaration), m_vertex_size(vertexSize)
    {
    }

    CVertexBuffer_Ogre::~CVertexBuffer_Ogre()
    {
        // The declaration goes back to the buffer manager only while that manager still exists.
        if (Ogre::HardwareBufferManager* manager = Ogre::HardwareBufferManager::getSingletonPtr())
            manager->destroyVertexDeclaration(m_declaration);
        m_buffer.reset();
    }

    // The second and fourth arguments are ignored: data is always written from the start of the
    // buffer.
    int CVertexBuffer_Ogre::SetData(const void* data, int, int bytes, bool)
    {
        // More than the buffer holds would be written past its end.
        if (!data || bytes < 0 || static_cast<size_t>(bytes) > m_buffer->getSizeInBytes())
            return -1;
        // An empty write succeeds without locking.
        if (bytes == 0)
            return 0;
        // With a discarding lock the renderer may drop the old contents, so each call should carry
        // all the vertices the next draw reads.
        void* target = m_buffer->lock(0, static_cast<size_t>(bytes), Ogre::HardwareBuffer::HBL_DISCARD);
        if (!target)
            return -1;
        std::memcpy(target, data, static_cast<size_t>(bytes));
        m_buffer->unlock();
        return 0;
    }

    CIndexBuffer_Ogre::~CIndexBuffer_Ogre()
    {
        // The buffer is unlocked before it goes, if a Lock was never matched by Unlock.
        if (m_locked)
            Unlock();
    }

    int CIndexBuffer_Ogre::Lock()
    {
        // m_locked holds the mapped pointer and also serves as the lock flag; null means the lock
        // failed.
        m_locked = m_buffer->lock(Ogre::HardwareBuffer::HBL_NORMAL);
        return m_locked ? 0 : -1;
    }

    int CIndexBuffer_Ogre::Unlock()
    {
        // Unlock without a successful Lock answers -1 and touches nothing.
        if (!m_locked)
            return -1;
        m_buffer->unlock();
        m_locked = nullptr;
        return 0;
    }

    // The cap of 16384 keeps every index in 16 bits: the last quad's highest corner is 4 * 16383 +
    // 3 = 65535.
    CGraphicsDevice_Ogre::CGraphicsDevice_Ogre(Ogre::RenderSystem* renderSystem, int maxQuads)
        : m_render_system(renderSystem), m_max_quads(maxQuads)
    {
        CIndexBuffer_Ogre* quads = nullptr;
        // 16-bit indices reach 16384 quads at most.
        if (maxQuads <= 0 || maxQuads > 16384 || CreateIndexBuffer(&quads, maxQuads) < 0 || !quads)
            throw CPyroException("Can't create quad index buffer");
        m_quad_indices.reset(quads);
        if (m_quad_indices->Lock() < 0)
            throw CPyroException("Can't create quad index buffer");
        // The buffer is filled once here and never written again.
        fillQuadIndices(static_cast<std::uint16_t*>(m_quad_indices->GetLockedPointer()), maxQuads);
        m_quad_indices->Unlock();

        Ogre::HardwareBufferManager& buffers = Ogre::HardwareBufferManager::getSingleton();
        // One binding and one vertex data serve all draws; DrawQuads swaps the declaration and
        // buffer in.
        m_binding = buffers.createVertexBufferBinding();
        // Each vertex buffer brings its own declaration; the one of the buffer drawn is put in here.
        m_vertex_data = new Ogre::VertexData(nullptr, m_binding);
        m_index_data = new Ogre::IndexData();
        m_index_data->indexBuffer = m_quad_indices->getBuffer();
        m_index_data->indexStart = 0;
        // No indices are drawn until DrawQuads sets a count.
        m_index_data->indexCount = 0;

        m_operation.operationType = Ogre::RenderOperation::OT_TRIANGLE_LIST;
        m_operation.useIndexes = true;
        m_operation.numberOfInstances = 1;
        m_operation.vertexData = m_vertex_data;
        m_operation.indexData = m_index_data;

        // Texture colour is multiplied by the vertex diffuse colour.
        m_texture_blend.blendType = Ogre::LBT_COLOUR;
        m_texture_blend.operation = Ogre::LBX_MODULATE;
        m_texture_blend.source1 = Ogre::LBS_TEXTURE;
        m_texture_blend.source2 = Ogre::LBS_DIFFUSE;

        m_sampler = Ogre::TextureManager::getSingleton().createSampler();
        // Linear minify and magnify with no mipmap filtering, and clamped addressing.
        m_sampler->setFiltering(Ogre::FO_LINEAR, Ogre::FO_LINEAR, Ogre::FO_NONE);
        m_sampler->setAddressingMode(Ogre::TextureUnitState::TAM_CLAMP);
    }

    CGraphicsDevice_Ogre::~CGraphicsDevice_Ogre()
    {
        // The vertex data is deleted before the binding it refers to is destroyed.
        delete m_vertex_data;
        if (Ogre::HardwareBufferManager* manager = Ogre::HardwareBufferManager::getSingletonPtr())
            manager->destroyVertexBufferBinding(m_binding);
        // The index data's buffer reference is dropped before the data itself is deleted.
        m_index_data->indexBuffer.reset();
        delete m_index_data;
        m_quad_indices.reset();
    }

    // For i = 1, v = 4 and the indices are 4, 6, 7, 4, 5, 6.
    void CGraphicsDevice_Ogre::fillQuadIndices(std::uint16_t* indices, int quadCount)
    {
        for (int i = 0; i < quadCount; ++i)
        {
            // The cast stays exact because the constructor limits quadCount to 16384.
            const std::uint16_t v = static_cast<std::uint16_t>(4 * i);
            const std::uint16_t quad[6] = {v, static_cast<std::uint16_t>(v + 2), static_cast<std::uint16_t>(v + 3),
                                           v, static_cast<std::uint16_t>(v + 1), static_cast<std::uint16_t>(v + 2)};
            std::memcpy(indices + 6 * i, quad, sizeof(quad));
        }
    }

    bool CGraphicsDevice_Ogre::blendFactor(int kitFactor, Ogre::SceneBlendFactor& factor)
    {
        // Kit numbers 0 to 7 map in order; 8 maps to SBF_ZERO, the same as 0.
        static const Ogre::SceneBlendFactor table[9] = {
            Ogre::SBF_ZERO,          Ogre::SBF_ONE,          Ogre::SBF_DEST_COLOUR,
            Ogre::SBF_ONE_MINUS_DEST_COLOUR, Ogre::SBF_SOURCE_ALPHA, Ogre::SBF_ONE_MINUS_SOURCE_ALPHA,
            Ogre::SBF_DEST_ALPHA,    Ogre::SBF_ONE_MINUS_DEST_ALPHA, Ogre::SBF_ZERO};
        if (kitFactor < 0 || kitFactor > 8)
            return false;
        factor = table[kitFactor];
        return true;
    }

    int CGraphicsDevice_Ogre::SetBlendFunc(int source, int destination)
    {
        Ogre::SceneBlendFactor from, to;
        // A factor out of range still answers 0, and the blend state is left as it was.
        if (!blendFactor(source, from) || !blendFactor(destination, to))
            return 0;
        Ogre::ColourBlendState blend;
        // The interface never writes the window's alpha.
        blend.writeA = false;
        // Colour and alpha use the same factors, combined by addition.
        blend.sourceFactor = blend.sourceFactorAlpha = from;
        blend.destFactor = blend.destFactorAlpha = to;
        blend.operation = blend.alphaOperation = Ogre::SBO_ADD;
        m_render_system->setColourBlendState(blend);
        return 0;
    }

    // The declaration follows the format bits in a fixed order, position, normal, diffuse, texture
    // coordinates, all on source 0; the kit's vertex size is ignored. Position, diffuse and
    // texture coordinates give 12 + 4 + 8 = 24 bytes a vertex.
    int CGraphicsDevice_Ogre::CreateVertexBuffer(PyroGraphics::IVertexBuffer2** buffer, int vertexCount, int,
                                                 unsigned format, unsigned)
    {
        if (!buffer)
            return -1;
        *buffer = nullptr;
        if (vertexCount <= 0)
            return -1;
        Ogre::HardwareBufferManager& buffers = Ogre::HardwareBufferManager::getSingleton();
        Ogre::VertexDeclaration* declaration = buffers.createVertexDeclaration();
        size_t offset = 0;
        if (format & PyroGraphics::VF_POSITION)
            offset += declaration->addElement(0, offset, Ogre::VET_FLOAT3, Ogre::VES_POSITION).getSize();
        if (format & PyroGraphics::VF_NORMAL)
            offset += declaration->addElement(0, offset, Ogre::VET_FLOAT3, Ogre::VES_NORMAL).getSize();
        if (format & PyroGraphics::VF_DIFFUSE)
            offset += declaration
                          ->addElement(0, offset, Ogre::VertexElement::getBestColourVertexElementType(), Ogre::VES_DIFFUSE)
                          .getSize();
        if (format & PyroGraphics::VF_TEXCOORD)
            offset += declaration->addElement(0, offset, Ogre::VET_FLOAT2, Ogre::VES_TEXTURE_COORDINATES, 0).getSize();
        const size_t vertexSize = declaration->getVertexSize(0);
        // No recognised format bit yields an empty declaration, which is destroyed, and the call
        // fails.
        if (vertexSize == 0)
        {
            buffers.destroyVertexDeclaration(declaration);
            return -1;
        }
        Ogre::HardwareVertexBufferSharedPtr hardware = buffers.createVertexBuffer(
            vertexSize, static_cast<size_t>(vertexCount), Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, false);
        if (!hardware)
        {
            buffers.destroyVertexDeclaration(declaration);
            return -1;
        }
        *buffer = new CVertexBuffer_Ogre(hardware, declaration, vertexSize);
        return 0;
    }

    // 100 quads make 600 indices, 1200 bytes.
    int CGraphicsDevice_Ogre::CreateIndexBuffer(CIndexBuffer_Ogre** buffer, int quadCount)
    {
        *buffer = nullptr;
        const size_t indices = static_cast<size_t>(quadCount) * 6;
        Ogre::HardwareIndexBufferSharedPtr hardware = Ogre::HardwareBufferManager::getSingleton().createIndexBuffer(
            Ogre::HardwareIndexBuffer::IT_16BIT, indices, Ogre::HardwareBuffer::HBU_WRITE_ONLY, false);
        if (!hardware)
            return -1;
        *buffer = new CIndexBuffer_Ogre(hardware, hardware->getSizeInBytes());
        return 0;
    }

    int CGraphicsDevice_Ogre::CreateTexture(PyroGraphics::ITexture** texture, const PyroGraphics::CBitmap& bitmap,
                                            unsigned)
    {
        if (!texture)
            return -1;
        *texture = nullptr;
        // The texture is made from the pixels the bitmap points at: without them there is nothing to copy.
        if (!bitmap.pixels || bitmap.width <= 0 || bitmap.height <= 0)
            return -1;
        const Ogre::uint32 w = static_cast<Ogre::uint32>(bitmap.width);
        const Ogre::uint32 h = static_cast<Ogre::uint32>(bitmap.height);
        Ogre::Image image;
        // The image only reads the pixels; the texture keeps a copy of its own.
        image.loadDynamicImage(reinterpret_cast<Ogre::uchar*>(const_cast<std::uint32_t*>(bitmap.pixels)), w, h, 1,
                               Ogre::PF_A8R8G8B8, false, 1, 0);
        // A size that is not a power of two is only logged; the texture is still made.
        if (!isPowerOfTwo(bitmap.width) || !isPowerOfTwo(bitmap.height))
            vrx::logError("Error: Texture in pyro file has none power of two size. Texture size is: " +
                          std::to_string(bitmap.width) + "x" + std::to_string(bitmap.height));
        // The program-wide counter keeps names distinct across devices and effect files.
        const std::string name = "PyroTexture_" + std::to_string(++g_texture_number);
        // The texture gets no mipmaps and keeps the image's A8R8G8B8 format.
        Ogre::TexturePtr made = Ogre::TextureManager::getSingleton().loadImage(
            name, kTextureGroup, image, Ogre::TEX_TYPE_2D, 0, 1.0f, false, image.getFormat(), false);
        if (!made)
            return -1;
        *texture = new CTexture_Ogre(made);
        return 0;
    }

    // The stage argument is ignored; only unit 0 is set, and a null texture turns that unit off.
    int CGraphicsDevice_Ogre::SetTexture(int, PyroGraphics::ITexture* texture)
    {
        Ogre::TexturePtr bound;
        if (texture)
            bound = static_cast<CTexture_Ogre*>(texture)->getTexture();
        m_render_system->_setTexture(0, static_cast<bool>(bound), bound);
        // The sampler is set only when a texture is bound, while the blend mode is set either way.
        if (bound)
            m_render_system->_setSampler(0, *m_sampler);
        m_render_system->_setTextureBlendMode(0, m_texture_blend);
        return 0;
    }

    // firstQuad is ignored: drawing always starts at vertex 0 and index 0. For 10 quads, 40
    // vertices and 60 indices are used, so the buffer must hold at least 40 vertices.
    int CGraphicsDevice_Ogre::DrawQuads(PyroGraphics::IVertexBuffer2* buffer, int, int quadCount, unsigned)
    {
        if (quadCount == 0)
            return 0;
        // The shared index buffer covers m_max_quads quads, and the vertex buffer what it was made for.
        CVertexBuffer_Ogre* vertices = static_cast<CVertexBuffer_Ogre*>(buffer);
        if (!vertices || quadCount < 0 || quadCount > m_max_quads ||
            static_cast<size_t>(quadCount) * 4 > vertices->getBuffer()->getNumVertices())
            return -1;
        // The declaration must match the bound buffer, so both come from the same vertex buffer.
        m_vertex_data->vertexDeclaration = vertices->getDeclaration();
        m_binding->setBinding(0, vertices->getBuffer());
        m_vertex_data->vertexStart = 0;
        m_vertex_data->vertexCount = static_cast<size_t>(quadCount) * 4;
        m_index_data->indexStart = 0;
        m_index_data->indexCount = static_cast<size_t>(quadCount) * 6;
        m_render_system->_render(m_operation);
        // The device holds no buffer between draws, so the kit's buffers go when the kit frees them.
        m_binding->unsetAllBindings();
        return 0;
    }

    // Colours are packed in the same vertex colour type CreateVertexBuffer declares, so packed
    // values match the diffuse element.
    int CGraphicsDevice_Ogre::ConvertColor(float r, float g, float b, float a, std::uint32_t* packed)
    {
        if (!packed)
            return -1;
        *packed = Ogre::VertexElement::convertColourValue(Ogre::ColourValue(r, g, b, a),
                                                          Ogre::VertexElement::getBestColourVertexElementType());
        return 0;
    }
}
