#include "uiSpriteManager.h"
#include "uiRenderable.h"
#include "uiSelfRenderable.h"
#include "vrxEngine.h"
#include "vrxLog.h"

#include <OgreCamera.h>
#include <OgreGpuProgramParams.h>
#include <OgreHardwareBufferManager.h>
#include <OgreRenderSystem.h>
#include <OgreRenderSystemCapabilities.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreTextureManager.h>

#include <algorithm>
#include <functional>

namespace vrx
{
    namespace
    {
        // Corners of a quad in the order of its two triangles, 1-3-0 and 1-2-3.
        const int kTriangleCorners[6] = {1, 3, 0, 1, 2, 3};
        const size_t kVertexSize = 24;
        const size_t kMinimumVertices = 120;

        Ogre::SamplerPtr g_samplers[4];

        Ogre::SamplerPtr& samplerFor(UInt renderType)
        {
            return g_samplers[((renderType & RF_ANISOTROPIC) ? 1 : 0) + ((renderType & RF_MIRROR) ? 2 : 0)];
        }
    }

    cSpriteManager::cSpriteManager()
    {
        m_sprite_operation.operationType = Ogre::RenderOperation::OT_TRIANGLE_LIST;
        m_sprite_operation.useIndexes = false;
        m_element_operation.operationType = Ogre::RenderOperation::OT_TRIANGLE_LIST;
        m_element_operation.useIndexes = true;
    }

    cSpriteManager::~cSpriteManager()
    {
        releaseVertexBuffer();
    }

    void cSpriteManager::initialize(Ogre::SceneManager* sceneManager, Ogre::Viewport* viewport, Ogre::uint8 group)
    {
        logInitialize("sprite manager");
        m_group = group;
        m_scene_manager = sceneManager;
        m_scene_manager->addRenderQueueListener(this);
        // The scene manager only starts groups that exist in its queue.
        m_scene_manager->getRenderQueue()->getQueueGroup(m_group);
        m_render_system = Ogre::Root::getSingleton().getRenderSystem();
        m_viewport = viewport;
        m_viewport->addListener(this);
        if (cEngine* engine = cEngine::getSingletonPtr())
            engine->registerListener(this);
        m_width = m_viewport->getActualWidth();
        m_height = m_viewport->getActualHeight();
        updateProjection();
        updateScreenTransform();
        m_fixed_function = m_render_system->getCapabilities()->hasCapability(Ogre::RSC_FIXED_FUNCTION);
        // The GL render system draws the sprites with its fixed-function pipeline; a render system
        // without one would need sprite programs, which this renderer does not bring.
        if (!m_fixed_function)
            logError("The render system has no fixed-function pipeline: the interface is not drawn");
        m_colour_type = Ogre::VertexElement::getBestColourVertexElementType();

        for (int i = 0; i < 4; ++i)
        {
            g_samplers[i] = Ogre::TextureManager::getSingleton().createSampler();
            const Ogre::FilterOptions filter = (i & 1) ? Ogre::FO_ANISOTROPIC : Ogre::FO_LINEAR;
            g_samplers[i]->setFiltering(filter, filter, Ogre::FO_NONE);
            g_samplers[i]->setAddressingMode((i & 2) ? Ogre::TextureUnitState::TAM_MIRROR : Ogre::TextureUnitState::TAM_CLAMP);
        }
    }

    void cSpriteManager::shutdown()
    {
        if (m_viewport)
            m_viewport->removeListener(this);
        if (cEngine* engine = cEngine::getSingletonPtr())
            if (engine->hasListener(this))
                engine->unregisterListener(this);
        releaseVertexBuffer();
        if (m_scene_manager)
            m_scene_manager->removeRenderQueueListener(this);
        for (Ogre::SamplerPtr& sampler : g_samplers)
            sampler.reset();
        m_viewport = nullptr;
        m_scene_manager = nullptr;
        m_sprites.clear();
        m_batches.clear();
        logShutdown("sprite manager");
    }

    void cSpriteManager::updateProjection()
    {
        const Float w = static_cast<Float>(std::max(1, m_width));
        const Float h = static_cast<Float>(std::max(1, m_height));
        const Ogre::Matrix4 projection(2.0f / w, 0, 0, -1,
                                       0, -2.0f / h, 0, 1,
                                       0, 0, 0.0000625f, 0.5f,
                                       0, 0, 0, 1);
        if (m_render_system)
            m_render_system->_convertProjectionMatrix(projection, m_projection, false);
        else
            m_projection = projection;
    }

    void cSpriteManager::updateScreenTransform()
    {
        m_world = Ogre::Matrix4::IDENTITY;
        m_screen_scale[0] = m_screen_scale[1] = 1.0f;
        m_screen_offset[0] = m_screen_offset[1] = 0.0f;
        cEngine* engine = cEngine::getSingletonPtr();
        if (!engine || !engine->isFullScreen())
            return;
        const Float W = static_cast<Float>(m_width);
        const Float H = static_cast<Float>(m_height);
        const Vector2& resolution = engine->getResolution();
        const Float usedWidth = static_cast<Float>(std::min(static_cast<int>(H * 4 / 3), static_cast<int>(W)));
        const Float usedHeight = static_cast<Float>(std::min(static_cast<int>(W * 0.75f), static_cast<int>(H)));
        m_screen_scale[0] = usedWidth / resolution.x;
        m_screen_scale[1] = usedHeight / resolution.y;
        m_screen_offset[0] = (W - usedWidth) * 0.5f;
        m_screen_offset[1] = (H - usedHeight) * 0.5f;
        m_world[0][0] = m_screen_scale[0];
        m_world[1][1] = m_screen_scale[1];
        m_world[0][3] = m_screen_offset[0];
        m_world[1][3] = m_screen_offset[1];
    }

    Vector2 cSpriteManager::screenToUI(const Vector2& point) const
    {
        return Vector2((point.x - m_screen_offset[0]) / m_screen_scale[0], (point.y - m_screen_offset[1]) / m_screen_scale[1]);
    }

    void cSpriteManager::viewportDimensionsChanged(Ogre::Viewport* viewport)
    {
        m_width = viewport->getActualWidth();
        m_height = viewport->getActualHeight();
        updateProjection();
        updateScreenTransform();
    }

    void cSpriteManager::onFullScreenChanged(Bool)
    {
        if (m_viewport)
            viewportDimensionsChanged(m_viewport);
    }

    void cSpriteManager::createVertexBuffer(size_t vertices)
    {
        releaseVertexBuffer();
        m_vertex_data = new Ogre::VertexData();
        Ogre::VertexDeclaration* declaration = m_vertex_data->vertexDeclaration;
        declaration->addElement(0, 0, Ogre::VET_FLOAT3, Ogre::VES_POSITION);
        declaration->addElement(0, 12, m_colour_type, Ogre::VES_DIFFUSE);
        declaration->addElement(0, 16, Ogre::VET_FLOAT2, Ogre::VES_TEXTURE_COORDINATES, 0);
        m_vertex_buffer = Ogre::HardwareBufferManager::getSingleton().createVertexBuffer(
            kVertexSize, vertices, Ogre::HardwareBuffer::HBU_DYNAMIC_WRITE_ONLY_DISCARDABLE, false);
        m_vertex_data->vertexBufferBinding->setBinding(0, m_vertex_buffer);
        m_vertex_data->vertexStart = 0;
        m_vertex_data->vertexCount = 0;
        m_sprite_operation.vertexData = m_vertex_data;
    }

    void cSpriteManager::releaseVertexBuffer()
    {
        m_sprite_operation.vertexData = nullptr;
        delete m_vertex_data;
        m_vertex_data = nullptr;
        m_vertex_buffer.reset();
    }

    void cSpriteManager::nextDebugColour()
    {
        Color& c = m_current_debug_colour;
        c.r += 0.25f;
        if (c.r > 1.0f)
        {
            c.r = 0.0f;
            c.g += 0.25f;
            if (c.g > 1.0f)
            {
                c.g = 0.0f;
                c.b += 0.25f;
                if (c.b > 1.0f)
                    c.b = 0.0f;
            }
        }
    }

    void cSpriteManager::buildBatches()
    {
        m_batches.clear();
        const size_t needed = std::max(kMinimumVertices, m_sprites.size() * 6);
        if (!m_vertex_buffer || m_vertex_buffer->getNumVertices() < needed)
            createVertexBuffer(needed);
        if (m_sprites.empty())
            return;

        float* out = static_cast<float*>(m_vertex_buffer->lock(Ogre::HardwareBuffer::HBL_DISCARD));
        const Float s = cEngine::getUIScale();
        m_current_debug_colour = Color(0, 0, 0, 1);
        nextDebugColour();
        Ogre::uint32 debugPacked = Ogre::VertexElement::convertColourValue(m_current_debug_colour, m_colour_type);

        sSpriteBatch batch;
        bool first = true;
        for (const sSpriteElement* sprite : m_sprites)
        {
            const bool special = sprite->renderable || sprite->selfRenderable;
            if (!first && (sprite->renderType != batch.renderType || sprite->texture != batch.texture || special ||
                           batch.renderable || batch.selfRenderable))
            {
                m_batches.push_back(batch);
                sSpriteBatch next;
                next.firstVertex = batch.firstVertex + batch.vertexCount;
                batch = next;
            }
            first = false;
            batch.texture = sprite->texture;
            batch.renderType = sprite->renderType;
            if (special)
            {
                batch.renderable = sprite->renderable;
                batch.selfRenderable = sprite->selfRenderable;
                batch.vertexCount = 0;
                if (m_debug_colour)
                {
                    nextDebugColour();
                    debugPacked = Ogre::VertexElement::convertColourValue(m_current_debug_colour, m_colour_type);
                }
                continue;
            }
            batch.renderable = nullptr;
            batch.vertexCount += 6;
            for (int corner : kTriangleCorners)
            {
                const sSpriteVertex& v = sprite->vertices[corner];
                // OpenGL samples pixel centres, so positions go in as they are: no half-pixel shift.
                out[0] = v.x * s;
                out[1] = v.y * s;
                out[2] = -1.0f;
                Ogre::uint32 colour = m_debug_colour ? debugPacked
                                                     : Ogre::VertexElement::convertColourValue(Color(v.r, v.g, v.b, v.a), m_colour_type);
                std::memcpy(out + 3, &colour, sizeof(colour));
                out[4] = v.u;
                out[5] = v.v;
                out += 6;
            }
        }
        m_batches.push_back(batch);
        m_vertex_buffer->unlock();
    }

    void cSpriteManager::applyMatrices(const Ogre::Matrix4& world)
    {
        const Ogre::GpuProgramParametersPtr& params = m_render_system->getFixedFunctionParams(Ogre::TVC_NONE, Ogre::FOG_NONE);
        params->setConstant(0, world);
        params->setConstant(4, Ogre::Matrix4::IDENTITY);
        params->setConstant(8, m_projection);
        m_render_system->applyFixedFunctionParams(params, Ogre::GPV_ALL);
    }

    void cSpriteManager::setupRenderState()
    {
        Ogre::RenderSystem* rs = m_render_system;
        applyMatrices(m_world);

        rs->_setTextureMatrix(0, Ogre::Matrix4::IDENTITY);
        rs->_setTextureCoordSet(0, 0);
        rs->_setTextureCoordCalculation(0, Ogre::TEXCALC_NONE);
        Ogre::LayerBlendModeEx colourBlend;
        colourBlend.blendType = Ogre::LBT_COLOUR;
        colourBlend.operation = Ogre::LBX_MODULATE;
        colourBlend.source1 = Ogre::LBS_TEXTURE;
        colourBlend.source2 = Ogre::LBS_DIFFUSE;
        Ogre::LayerBlendModeEx alphaBlend = colourBlend;
        alphaBlend.blendType = Ogre::LBT_ALPHA;
        rs->_setTextureBlendMode(0, colourBlend);
        rs->_setTextureBlendMode(0, alphaBlend);
        rs->_disableTextureUnitsFrom(1);

        applyBlendMode(0);
        rs->setLightingEnabled(false);
        rs->_setCullingMode(Ogre::CULL_NONE);
        rs->_setDepthBufferParams(false, false, Ogre::CMPF_LESS_EQUAL);
        rs->_setDepthBias(0, 0);
        rs->setShadingType(Ogre::SO_GOURAUD);
        rs->_setPolygonMode(Ogre::PM_SOLID);
        // Each batch is drawn once; the count also makes the frame statistics count our batches.
        rs->setCurrentPassIterationCount(1);
        if (rs->isGpuProgramBound(Ogre::GPT_FRAGMENT_PROGRAM))
            rs->unbindGpuProgram(Ogre::GPT_FRAGMENT_PROGRAM);
        if (rs->isGpuProgramBound(Ogre::GPT_VERTEX_PROGRAM))
            rs->unbindGpuProgram(Ogre::GPT_VERTEX_PROGRAM);
    }

    void cSpriteManager::applyStencilMode(UInt renderType)
    {
        Ogre::StencilState state;
        if (renderType & RF_STENCIL_TEST)
        {
            state.enabled = true;
            state.compareOp = Ogre::CMPF_EQUAL;
            state.referenceValue = 1;
            state.writeMask = 0;
        }
        else if (renderType & RF_STENCIL_WRITE)
        {
            state.enabled = true;
            state.compareOp = Ogre::CMPF_ALWAYS_PASS;
            state.referenceValue = 1;
            state.depthStencilPassOp = Ogre::SOP_REPLACE;
            state.twoSidedOperation = true;
        }
        m_render_system->setStencilState(state);
    }

    void cSpriteManager::applyBlendMode(UInt renderType)
    {
        Ogre::ColourBlendState blend;
        blend.writeA = false;
        if (renderType & RF_OPAQUE)
        {
            blend.sourceFactor = Ogre::SBF_ONE;
            blend.destFactor = Ogre::SBF_ZERO;
        }
        else if (renderType & (RF_DEST_COLOUR | RF_DEST_COLOUR_2))
        {
            blend.sourceFactor = Ogre::SBF_DEST_COLOUR;
            blend.destFactor = Ogre::SBF_SOURCE_ALPHA;
        }
        else if (renderType & RF_ADDITIVE)
        {
            blend.sourceFactor = Ogre::SBF_SOURCE_ALPHA;
            blend.destFactor = Ogre::SBF_ONE;
        }
        else if (renderType & RF_MULTIPLY)
        {
            blend.sourceFactor = Ogre::SBF_ZERO;
            blend.destFactor = Ogre::SBF_SOURCE_COLOUR;
        }
        else
        {
            blend.sourceFactor = Ogre::SBF_SOURCE_ALPHA;
            blend.destFactor = Ogre::SBF_ONE_MINUS_SOURCE_ALPHA;
        }
        blend.sourceFactorAlpha = blend.sourceFactor;
        blend.destFactorAlpha = blend.destFactor;
        m_render_system->setColourBlendState(blend);

        if (renderType & (RF_STENCIL_WRITE | RF_STENCIL_TEST))
            m_render_system->_setAlphaRejectSettings(Ogre::CMPF_GREATER,
                                                     (renderType & (RF_ALPHA_HIGH | RF_ALPHA_HIGH_2)) ? 160 : 0, false);
        else
            m_render_system->_setAlphaRejectSettings(Ogre::CMPF_ALWAYS_PASS, 0, false);
    }

    void cSpriteManager::applySamplerMode(UInt renderType)
    {
        m_render_system->_setSampler(0, *samplerFor(renderType));
    }

    void cSpriteManager::drawBatchFixed(const sSpriteBatch& batch)
    {
        Ogre::RenderSystem* rs = m_render_system;
        applyStencilMode(batch.renderType);
        if (batch.selfRenderable)
        {
            batch.selfRenderable->render();
            return;
        }
        if (batch.renderable)
        {
            rs->_setDepthBufferParams(true, true, Ogre::CMPF_LESS_EQUAL);
            applyMatrices(m_world * batch.renderable->getWorldMatrix());
        }
        else
        {
            rs->_setCullingMode(Ogre::CULL_NONE);
            rs->_setDepthBufferParams(false, false, Ogre::CMPF_LESS_EQUAL);
            applyMatrices(m_world);
            m_sprite_operation.vertexData->vertexCount = static_cast<size_t>(batch.vertexCount);
        }

        Ogre::TexturePtr texture;
        if (batch.texture)
            texture = Ogre::static_pointer_cast<Ogre::Texture>(Ogre::TextureManager::getSingleton().getByHandle(batch.texture));
        applyBlendMode(batch.renderType);
        const bool solid = !m_viewport->getCamera() || m_viewport->getCamera()->getPolygonMode() == Ogre::PM_SOLID;
        rs->_setTexture(0, solid && texture, texture);
        if (texture)
            applySamplerMode(batch.renderType);
        Ogre::LayerBlendModeEx colourBlend;
        colourBlend.blendType = Ogre::LBT_COLOUR;
        colourBlend.operation = Ogre::LBX_MODULATE;
        colourBlend.source1 = Ogre::LBS_TEXTURE;
        colourBlend.source2 = Ogre::LBS_DIFFUSE;
        rs->_setTextureBlendMode(0, colourBlend);

        if (batch.renderable)
        {
            const UInt count = batch.renderable->getNumRenderOperations();
            for (UInt i = 0; i < count; ++i)
            {
                batch.renderable->getRenderOperation(i, m_element_operation);
                rs->_render(m_element_operation);
            }
            return;
        }
        rs->_render(m_sprite_operation);
        m_sprite_operation.vertexData->vertexStart += static_cast<size_t>(batch.vertexCount);
    }

    void cSpriteManager::drawBatches()
    {
        if (m_sprite_operation.vertexData)
            m_sprite_operation.vertexData->vertexStart = 0;
        m_render_system->clearFrameBuffer(Ogre::FBT_STENCIL, Color::Black, 1.0f, 0);
        for (const sSpriteBatch& batch : m_batches)
            drawBatchFixed(batch);
        m_sprites.clear();
        m_render_system->setStencilState(Ogre::StencilState());
    }

    void cSpriteManager::renderQueueStarted(Ogre::uint8 queueGroupId, const String&, bool&)
    {
        if (queueGroupId != m_group || !m_render_system)
            return;
        buildBatches();
        setupRenderState();
        if (m_fixed_function)
            drawBatches();
        else
            m_sprites.clear();
    }

    void cSpriteManager::forgetSprites(const void* begin, const void* end)
    {
        const std::less<const void*> before;
        m_sprites.erase(std::remove_if(m_sprites.begin(), m_sprites.end(),
                                       [&](const sSpriteElement* sprite) {
                                           return !before(sprite, begin) && before(sprite, end);
                                       }),
                        m_sprites.end());
    }
}
