/*
 * Draws the interface's collected sprites when its render-queue group starts. Each frame,
 * buildBatches packs every plain quad into m_packed and cuts the list into batches, keeping the
 * upload and skipping the frame mark when nothing differs from what the buffer holds.
 * setupRenderState then resets the fixed-function state, and drawBatches copies m_uploaded into
 * the dynamic vertex buffer and draws batch by batch. drawBatchFixed changes only the state that
 * differs from m_state, the per-frame cache of what the last batch left set. A list stamped with a
 * version is kept after drawing so that reuseSprites can hand it back unchanged. initialize must
 * run before any frame, and shutdown undoes it.
 */
#include "uiSpriteManager.h"
#include "uiRenderable.h"
#include "uiSelfRenderable.h"
#include "vrxEngine.h"
#include "vrxFrameChanges.h"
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
#include <cstddef>
#include <cstring>
#include <functional>

namespace vrx
{
    namespace
    {
        // Corners of a quad in the order of its two triangles, 1-3-0 and 1-2-3.
        const Ogre::uint32 kTriangleCorners[6] = {1, 3, 0, 1, 2, 3};
        // Floor for the buffer size in quads, so that the first frames do not remake the buffers
        // for every few sprites added.
        const size_t kMinimumQuads = 20;
        // No masked stencil or blend value and no sampler index (0 to 3) can reach all ones, so a
        // cached field holding this always compares different and forces the next batch to set
        // that state again.
        const UInt kUnknown = ~0u;
        // The render-type bits that choose the stencil mode; drawBatchFixed compares them with
        // m_state.stencil.
        const UInt kStencilBits = RF_STENCIL_WRITE | RF_STENCIL_TEST;
        // Every bit applyBlendMode reads, stencil and alpha-high bits included because they pick
        // the alpha-reject test; a change in any of them reapplies the blend mode.
        const UInt kBlendBits = RF_OPAQUE | RF_DEST_COLOUR | RF_DEST_COLOUR_2 | RF_ADDITIVE | RF_MULTIPLY | kStencilBits |
                                RF_ALPHA_HIGH | RF_ALPHA_HIGH_2;

        typedef cSpriteManager::sPackedVertex sPackedVertex;
        // Three floats, a 32-bit colour and two floats add up to 24 bytes, so the struct has no
        // padding. This keeps the offsetof-based declaration exact and makes the byte comparison
        // in buildBatches compare only real data.
        static_assert(sizeof(sPackedVertex) == 24, "the vertex declaration expects 24 bytes a vertex");

        // Made in initialize and reset in shutdown, indexed by samplerIndex.
        Ogre::SamplerPtr g_samplers[4];

        UInt samplerIndex(UInt renderType)
        {
            // Bit 0 is anisotropic filtering and bit 1 is mirrored addressing: RF_ANISOTROPIC with
            // RF_MIRROR gives 3, neither gives 0.
            return ((renderType & RF_ANISOTROPIC) ? 1 : 0) + ((renderType & RF_MIRROR) ? 2 : 0);
        }

        inline Ogre::uint32 channel(Float value, unsigned shift)
        {
            // Written so that a NaN gives 0; the product truncates as the render system's own conversion does.
            const Float clamped = value > 0.0f ? std::min(value, 1.0f) : 0.0f;
            // For example, 0.5 gives 127.5 truncated to 127, 1.5 clamps to 255, and -0.2 gives 0,
            // each then shifted into its byte.
            return static_cast<Ogre::uint32>(clamped * 255) << shift;
        }

        // Packing runs once or more a quad while the buffer is filled: kept inline in that loop.
        __attribute__((always_inline)) inline Ogre::uint32 pack(const sSpriteVertex& v, unsigned redShift, unsigned blueShift)
        {
            // Alpha always takes the top byte and green the second; red and blue trade the low and
            // third bytes by the shifts chosen in initialize.
            return channel(v.a, 24) | channel(v.r, redShift) | channel(v.g, 8) | channel(v.b, blueShift);
        }

        // Quad q owns vertices 4q to 4q+3. For q = 2 this writes 9, 11, 8, 9, 10, 11.
        template <typename tIndex>
        void writeQuadIndexes(Ogre::HardwareIndexBuffer& buffer, size_t quads)
        {
            std::vector<tIndex> indexes;
            indexes.reserve(quads * 6);
            for (size_t q = 0; q < quads; ++q)
                for (Ogre::uint32 corner : kTriangleCorners)
                    indexes.push_back(static_cast<tIndex>(q * 4 + corner));
            // The whole buffer is written at once, discarding what it held.
            buffer.writeData(0, indexes.size() * sizeof(tIndex), indexes.data(), true);
        }
    }

    // Both operations draw indexed triangle lists. The sprite operation gets its vertex and index
    // data in createBuffers, and the element one is filled by each 3D element's render operations
    // in turn.
    cSpriteManager::cSpriteManager()
    {
        m_sprite_operation.operationType = Ogre::RenderOperation::OT_TRIANGLE_LIST;
        m_sprite_operation.useIndexes = true;
        m_element_operation.operationType = Ogre::RenderOperation::OT_TRIANGLE_LIST;
        m_element_operation.useIndexes = true;
    }

    cSpriteManager::~cSpriteManager()
    {
        releaseBuffers();
    }

    void cSpriteManager::initialize(Ogre::SceneManager* sceneManager, Ogre::Viewport* viewport, Ogre::uint8 group)
    {
        logInitialize("sprite manager");
        m_group = group;
        m_scene_manager = sceneManager;
        // Drawing happens from renderQueueStarted, which only acts for m_group.
        m_scene_manager->addRenderQueueListener(this);
        // The scene manager only starts groups that exist in its queue.
        m_scene_manager->getRenderQueue()->getQueueGroup(m_group);
        m_render_system = Ogre::Root::getSingleton().getRenderSystem();
        m_viewport = viewport;
        // Registers for viewportDimensionsChanged, which recomputes the projection and screen
        // mapping on resize.
        m_viewport->addListener(this);
        if (cEngine* engine = cEngine::getSingletonPtr())
            engine->registerListener(this);
        // The size must be set before the two updates below, which both read it.
        m_width = m_viewport->getActualWidth();
        m_height = m_viewport->getActualHeight();
        updateProjection();
        updateScreenTransform();
        m_fixed_function = m_render_system->getCapabilities()->hasCapability(Ogre::RSC_FIXED_FUNCTION);
        // The GL render system draws the sprites with its fixed-function pipeline; a render system
        // without one would need sprite programs, which this renderer does not bring.
        if (!m_fixed_function)
            logError("The render system has no fixed-function pipeline: the interface is not drawn");
        // Red and blue positions follow the render system's preferred colour format; createBuffers
        // declares the matching vertex element from m_red_shift.
        const bool argb = Ogre::VertexElement::getBestColourVertexElementType() == Ogre::VET_COLOUR_ARGB;
        m_red_shift = argb ? 16 : 0;
        m_blue_shift = argb ? 0 : 16;

        // Index 0 is linear and clamped, 1 anisotropic and clamped, 2 linear and mirrored, 3
        // anisotropic and mirrored, all without mipmap filtering.
        for (int i = 0; i < 4; ++i)
        {
            g_samplers[i] = Ogre::TextureManager::getSingleton().createSampler();
            const Ogre::FilterOptions filter = (i & 1) ? Ogre::FO_ANISOTROPIC : Ogre::FO_LINEAR;
            g_samplers[i]->setFiltering(filter, filter, Ogre::FO_NONE);
            g_samplers[i]->setAddressingMode((i & 2) ? Ogre::TextureUnitState::TAM_MIRROR : Ogre::TextureUnitState::TAM_CLAMP);
        }
    }

    // Unhooks every listener before the buffers go, then drops the kept list, batches and texture
    // table, so a later initialize starts with nothing reused.
    void cSpriteManager::shutdown()
    {
        if (m_viewport)
            m_viewport->removeListener(this);
        if (cEngine* engine = cEngine::getSingletonPtr())
            if (engine->hasListener(this))
                engine->unregisterListener(this);
        releaseBuffers();
        if (m_scene_manager)
            m_scene_manager->removeRenderQueueListener(this);
        for (Ogre::SamplerPtr& sampler : g_samplers)
            sampler.reset();
        m_viewport = nullptr;
        m_scene_manager = nullptr;
        clearSprites();
        m_kept.clear();
        // With kNoVersion, reuseSprites cannot hand back a list from before shutdown.
        m_kept_version = kNoVersion;
        m_batches.clear();
        m_textures.clear();
        logShutdown("sprite manager");
    }

    // Maps pixel coordinates to clip space with y flipped. With w = 800, x = 0 gives -1, x = 400
    // gives 0 and x = 800 gives +1; y = 0 gives +1 at the top. The z of -1 written in buildBatches
    // ends up near 0.5. A zero size counts as 1 so nothing is divided by zero.
    void cSpriteManager::updateProjection()
    {
        const Float w = static_cast<Float>(std::max(1, m_width));
        const Float h = static_cast<Float>(std::max(1, m_height));
        const Ogre::Matrix4 projection(2.0f / w, 0, 0, -1,
                                       0, -2.0f / h, 0, 1,
                                       0, 0, 0.0000625f, 0.5f,
                                       0, 0, 0, 1);
        // The render system adapts the matrix to its own depth-range convention; without one the
        // matrix is kept as it is.
        if (m_render_system)
            m_render_system->_convertProjectionMatrix(projection, m_projection, false);
        else
            m_projection = projection;
    }

    // Windowed, the mapping is the identity. In full screen the largest centred 4:3 area is used.
    // With 1920x1080 and a 1024x768 resolution: used width min(1440, 1920) = 1440, used height
    // min(1440, 1080) = 1080, scale 1.40625 both ways, offset (240, 0).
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

    // Inverts the scale and offset put into m_world. With the full-screen example, window x = 240
    // maps to 0 and x = 1680 to 1024.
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

    // Goes through the resize path with the viewport's current size, since the switch may come
    // without a resize.
    void cSpriteManager::onFullScreenChanged(Bool)
    {
        if (m_viewport)
            viewportDimensionsChanged(m_viewport);
    }

    // Releases first, so the old contents are lost and m_buffer_holds_uploaded is false: the next
    // buildBatches uploads and marks the frame. The declaration follows sPackedVertex field for
    // field.
    void cSpriteManager::createBuffers(size_t quads)
    {
        releaseBuffers();
        m_vertex_data = new Ogre::VertexData();
        Ogre::VertexDeclaration* declaration = m_vertex_data->vertexDeclaration;
        declaration->addElement(0, offsetof(sPackedVertex, x), Ogre::VET_FLOAT3, Ogre::VES_POSITION);
        declaration->addElement(0, offsetof(sPackedVertex, colour),
                                m_red_shift ? Ogre::VET_COLOUR_ARGB : Ogre::VET_COLOUR_ABGR, Ogre::VES_DIFFUSE);
        declaration->addElement(0, offsetof(sPackedVertex, u), Ogre::VET_FLOAT2, Ogre::VES_TEXTURE_COORDINATES, 0);
        Ogre::HardwareBufferManager& buffers = Ogre::HardwareBufferManager::getSingleton();
        // Filled whole just before each frame's draws (see drawBatches).
        m_vertex_buffer = buffers.createVertexBuffer(sizeof(sPackedVertex), quads * 4,
                                                     Ogre::HardwareBuffer::HBU_DYNAMIC_WRITE_ONLY_DISCARDABLE, false);
        m_vertex_data->vertexBufferBinding->setBinding(0, m_vertex_buffer);
        m_vertex_data->vertexStart = 0;
        m_vertex_data->vertexCount = quads * 4;

        // Every quad uses the same six corners of its own four vertices, so one index buffer made
        // with the vertex buffer serves every frame.
        const bool small = quads * 4 <= 65536;
        m_index_data = new Ogre::IndexData();
        m_index_data->indexBuffer = buffers.createIndexBuffer(small ? Ogre::HardwareIndexBuffer::IT_16BIT
                                                                    : Ogre::HardwareIndexBuffer::IT_32BIT,
                                                              quads * 6, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, false);
        if (small)
            writeQuadIndexes<Ogre::uint16>(*m_index_data->indexBuffer, quads);
        else
            writeQuadIndexes<Ogre::uint32>(*m_index_data->indexBuffer, quads);
        // From here on the sprite operation draws from these buffers; drawBatchFixed sets only the
        // index range per batch.
        m_quad_capacity = quads;
        m_sprite_operation.vertexData = m_vertex_data;
        m_sprite_operation.indexData = m_index_data;
    }

    // Deleting null pointers does nothing, so running this again after shutdown, as the destructor
    // does, changes nothing more. Resetting the version and upload flag makes the next build
    // refill and redraw.
    void cSpriteManager::releaseBuffers()
    {
        m_sprite_operation.vertexData = nullptr;
        m_sprite_operation.indexData = nullptr;
        delete m_vertex_data;
        m_vertex_data = nullptr;
        delete m_index_data;
        m_index_data = nullptr;
        m_vertex_buffer.reset();
        m_quad_capacity = 0;
        m_buffer_version = kNoVersion;
        m_buffer_holds_uploaded = false;
    }

    // Counts in steps of 0.25 on red, carrying into green and then blue, like a base-5 counter.
    // (1, 0, 0) becomes (0, 0.25, 0), and after (1, 1, 1) it wraps to black, giving 125 colours in
    // turn.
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

    Ogre::uint32 cSpriteManager::packColour(const sSpriteVertex& v) const
    {
        return pack(v, m_red_shift, m_blue_shift);
    }

    bool cSpriteManager::reuseSprites(std::uint64_t version)
    {
        // kNoVersion never matches, so a list drawn without a version is never reused.
        if (version == kNoVersion || version != m_kept_version)
            return false;
        // The swap puts the frame's current list into m_kept, which is then dropped.
        m_sprites.swap(m_kept);
        m_kept.clear();
        m_kept_version = kNoVersion;
        // Setting m_version lets buildBatches find the buffer already at this version and return
        // early.
        m_version = version;
        return true;
    }

    void cSpriteManager::buildBatches()
    {
        const Float s = cEngine::getUIScale();
        // The same list at the same version: the buffer already holds its quads as they are.
        if (m_version != kNoVersion && m_version == m_buffer_version && s == m_buffer_scale &&
            m_debug_colour == m_buffer_debug_colour)
            return;
        // Until the build finishes below, the buffer counts as matching no version.
        m_buffer_version = kNoVersion;
        // The last frame's batches are kept only to compare with the new ones at the end.
        m_previous_batches.swap(m_batches);
        m_batches.clear();
        const size_t quads = m_sprites.size();
        // The buffers grow by half again at least, so that a count creeping up frame by frame does
        // not remake them every frame; they never shrink.
        if (m_quad_capacity < std::max(kMinimumQuads, quads))
            createBuffers(std::max(std::max(kMinimumQuads, quads), m_quad_capacity + m_quad_capacity / 2));

        // Sized for every sprite, then trimmed to the quads actually written.
        m_packed.resize(quads * 4);
        sPackedVertex* out = m_packed.data();
        // Restarting at the first colour (0.25, 0, 0) makes the same list get the same debug
        // colours every frame.
        m_current_debug_colour = Color(0, 0, 0, 1);
        nextDebugColour();
        Ogre::uint32 debugPacked = packColour({0, 0, 0, 0, m_current_debug_colour.r, m_current_debug_colour.g,
                                               m_current_debug_colour.b, m_current_debug_colour.a});

        // Local copies of the shifts for the hot loop.
        const unsigned redShift = m_red_shift, blueShift = m_blue_shift;
        sSpriteBatch batch;
        Int quad = 0;
        const size_t count = m_sprites.size();
        for (size_t i = 0; i < count; ++i)
        {
            // The records lie inside their controls, far apart: fetch ahead of the walk.
            if (i + 8 < count)
            {
                const char* ahead = reinterpret_cast<const char*>(m_sprites[i + 8]);
                __builtin_prefetch(ahead);
                __builtin_prefetch(ahead + 64);
                __builtin_prefetch(ahead + sizeof(sSpriteElement) - 1);
            }
            const sSpriteElement* sprite = m_sprites[i];
            const bool special = sprite->renderable || sprite->selfRenderable;
            // A new batch starts when texture or render type change, or when the new or previous
            // sprite is special, so each 3D or self-drawn element stands alone. For A and B on
            // texture 1, then element C, then D on texture 1: batches (first 0, count 2), (first
            // 2, count 0), (first 2, count 1).
            if (i > 0 && (sprite->renderType != batch.renderType || sprite->texture != batch.texture || special ||
                          batch.renderable || batch.selfRenderable))
            {
                m_batches.push_back(batch);
                batch = sSpriteBatch();
                batch.firstQuad = quad;
            }
            batch.texture = sprite->texture;
            batch.renderType = sprite->renderType;
            // A special element adds no quads; in debug mode it advances the colour, so the plain
            // runs on either side of it show different colours.
            if (special)
            {
                batch.renderable = sprite->renderable;
                batch.selfRenderable = sprite->selfRenderable;
                if (m_debug_colour)
                {
                    nextDebugColour();
                    debugPacked = packColour({0, 0, 0, 0, m_current_debug_colour.r, m_current_debug_colour.g,
                                              m_current_debug_colour.b, m_current_debug_colour.a});
                }
                continue;
            }
            ++batch.quadCount;
            ++quad;
            const sSpriteVertex* v = sprite->vertices;
            Ogre::uint32 colours[4];
            if (m_debug_colour)
                colours[0] = colours[1] = colours[2] = colours[3] = debugPacked;
            else
            {
                // Most quads have one colour on all corners: pack it once.
                colours[0] = pack(v[0], redShift, blueShift);
                for (int k = 1; k < 4; ++k)
                    colours[k] = (v[k].r == v[0].r && v[k].g == v[0].g && v[k].b == v[0].b && v[k].a == v[0].a)
                                     ? colours[0]
                                     : pack(v[k], redShift, blueShift);
            }
            // OpenGL samples pixel centres, so positions go in as they are: no half-pixel shift.
            for (int k = 0; k < 4; ++k)
                out[k] = {v[k].x * s, v[k].y * s, -1.0f, colours[k], v[k].u, v[k].v};
            out += 4;
        }
        // An empty list leaves no batches at all, not one empty batch.
        if (!m_sprites.empty())
            m_batches.push_back(batch);
        m_packed.resize(static_cast<size_t>(quad) * 4);
        m_buffer_version = m_version;
        m_buffer_scale = s;
        m_buffer_debug_colour = m_debug_colour;

        // Quads and batches as the last frame drew them draw the picture the window shows: no
        // reason to draw the next frame.
        if (m_buffer_holds_uploaded && m_batches == m_previous_batches && m_packed.size() == m_uploaded.size() &&
            std::memcmp(m_packed.data(), m_uploaded.data(), m_packed.size() * sizeof(sPackedVertex)) == 0)
            return;
        // After the swap m_packed holds stale data, which the next build overwrites.
        m_uploaded.swap(m_packed);
        m_buffer_holds_uploaded = true;
        cFrameChanges::mark();
    }

    // Each matrix takes four constant slots: world first, identity second, the projection third,
    // all sent to the fixed-function pipeline at once.
    void cSpriteManager::applyMatrices(const Ogre::Matrix4& world)
    {
        const Ogre::GpuProgramParametersPtr& params = m_render_system->getFixedFunctionParams(Ogre::TVC_NONE, Ogre::FOG_NONE);
        params->setConstant(0, world);
        params->setConstant(4, Ogre::Matrix4::IDENTITY);
        params->setConstant(8, m_projection);
        m_render_system->applyFixedFunctionParams(params, Ogre::GPV_ALL);
    }

    // Colour is the texture times the vertex colour.
    void cSpriteManager::applyTextureBlend()
    {
        Ogre::LayerBlendModeEx colourBlend;
        colourBlend.blendType = Ogre::LBT_COLOUR;
        colourBlend.operation = Ogre::LBX_MODULATE;
        colourBlend.source1 = Ogre::LBS_TEXTURE;
        colourBlend.source2 = Ogre::LBS_DIFFUSE;
        m_render_system->_setTextureBlendMode(0, colourBlend);
    }

    // Puts the whole fixed-function state into a known form each frame. drawBatches relies on this
    // when it marks the flat matrices and texture blend as already set. Mode 0 is plain alpha
    // blending, and depth is neither tested nor written.
    void cSpriteManager::setupRenderState()
    {
        Ogre::RenderSystem* rs = m_render_system;
        applyMatrices(m_world);

        rs->_setTextureMatrix(0, Ogre::Matrix4::IDENTITY);
        rs->_setTextureCoordSet(0, 0);
        rs->_setTextureCoordCalculation(0, Ogre::TEXCALC_NONE);
        applyTextureBlend();
        Ogre::LayerBlendModeEx alphaBlend;
        alphaBlend.blendType = Ogre::LBT_ALPHA;
        alphaBlend.operation = Ogre::LBX_MODULATE;
        alphaBlend.source1 = Ogre::LBS_TEXTURE;
        alphaBlend.source2 = Ogre::LBS_DIFFUSE;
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
        // Any bound program would replace the fixed-function path for these draws.
        if (rs->isGpuProgramBound(Ogre::GPT_FRAGMENT_PROGRAM))
            rs->unbindGpuProgram(Ogre::GPT_FRAGMENT_PROGRAM);
        if (rs->isGpuProgramBound(Ogre::GPT_VERTEX_PROGRAM))
            rs->unbindGpuProgram(Ogre::GPT_VERTEX_PROGRAM);
    }

    // The test takes priority when both bits are set. A testing batch draws only where the stencil
    // holds 1 and writes nothing. A writing batch always passes and puts 1 where it draws. Neither
    // bit gives the default-constructed state. drawBatches clears the stencil to 0 first, so tests
    // pass only where a mask was drawn this frame.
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

    // Modes are chosen in this order: opaque, destination colour, additive, multiply, then
    // ordinary alpha blending. Alpha writes are off, so the destination alpha is left alone.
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

        // In stencil batches, fragments with alpha at or below the threshold are dropped and write
        // no stencil: only fully transparent ones at 0, anything up to 160 of 255 with an
        // alpha-high bit.
        if (renderType & (RF_STENCIL_WRITE | RF_STENCIL_TEST))
            m_render_system->_setAlphaRejectSettings(Ogre::CMPF_GREATER,
                                                     (renderType & (RF_ALPHA_HIGH | RF_ALPHA_HIGH_2)) ? 160 : 0, false);
        else
            m_render_system->_setAlphaRejectSettings(Ogre::CMPF_ALWAYS_PASS, 0, false);
    }

    void cSpriteManager::forgetDrawState()
    {
        // The flags are set to false so that the next plain batch sets its matrices, texture and
        // texture blend again.
        m_state.stencil = m_state.blend = m_state.sampler = kUnknown;
        m_state.textureKnown = m_state.textureBlend = m_state.flat = false;
    }

    cSpriteManager::sKnownTexture& cSpriteManager::knownTexture(std::uint64_t handle)
    {
        auto entry = m_textures.find(handle);
        // A live entry or one whose handle was not found is returned as it is; a handle that is
        // not found is never looked up again.
        if (entry != m_textures.end() && (!entry->second.found || !entry->second.texture.expired()))
            return entry->second;
        if (entry == m_textures.end())
        {
            // The sweep removes only entries whose texture was found and has since been freed.
            // With 64 entries and 10 of them freed, 54 remain and the next sweep comes at 108.
            if (m_textures.size() >= m_textures_sweep_at)
            {
                for (auto it = m_textures.begin(); it != m_textures.end();)
                    it = it->second.found && it->second.texture.expired() ? m_textures.erase(it) : std::next(it);
                m_textures_sweep_at = std::max<size_t>(64, m_textures.size() * 2);
            }
            entry = m_textures.emplace(handle, sKnownTexture()).first;
        }
        sKnownTexture& known = entry->second;
        Ogre::TexturePtr texture;
        // Handle 0 is never looked up and stays not found.
        if (handle)
            texture = Ogre::static_pointer_cast<Ogre::Texture>(Ogre::TextureManager::getSingleton().getByHandle(handle));
        known.texture = texture;
        known.found = static_cast<bool>(texture);
        // 0 never equals m_sampler_epoch, which starts at 1 and only grows, so the sampler is set
        // on first use.
        known.sampledAt = 0;
        return known;
    }

    void cSpriteManager::drawBatchFixed(const sSpriteBatch& batch)
    {
        Ogre::RenderSystem* rs = m_render_system;
        // The stencil mode is applied before everything else, so a self-drawn element also draws
        // under it.
        if ((batch.renderType & kStencilBits) != m_state.stencil)
        {
            applyStencilMode(batch.renderType);
            m_state.stencil = batch.renderType & kStencilBits;
        }
        if (batch.selfRenderable)
        {
            // It draws with the state of the moment and may change any of it.
            batch.selfRenderable->render();
            // Nothing the element left can be trusted: every cached field is dropped, and the
            // epoch advance makes each texture's sampler be set again.
            forgetDrawState();
            ++m_sampler_epoch;
            return;
        }
        if (batch.renderable)
        {
            // A 3D element draws with depth test and writes, placed by its own world matrix inside
            // the screen mapping. Clearing flat makes the next plain batch restore flat drawing.
            rs->_setDepthBufferParams(true, true, Ogre::CMPF_LESS_EQUAL);
            applyMatrices(m_world * batch.renderable->getWorldMatrix());
            m_state.flat = false;
        }
        else if (!m_state.flat)
        {
            rs->_setCullingMode(Ogre::CULL_NONE);
            rs->_setDepthBufferParams(false, false, Ogre::CMPF_LESS_EQUAL);
            applyMatrices(m_world);
            m_state.flat = true;
        }

        sKnownTexture& known = knownTexture(batch.texture);
        const Ogre::TexturePtr texture = known.texture.lock();
        const UInt blend = batch.renderType & kBlendBits;
        if (blend != m_state.blend)
        {
            applyBlendMode(batch.renderType);
            m_state.blend = blend;
        }
        const bool textureChanged = !m_state.textureKnown || batch.texture != m_state.texture;
        if (textureChanged)
        {
            // The unit is enabled only for a solid-drawing camera and a texture that exists;
            // otherwise the quads draw without the texture.
            rs->_setTexture(0, m_solid && texture, texture);
            m_state.texture = batch.texture;
            m_state.textureKnown = true;
        }
        const UInt sampler = samplerIndex(batch.renderType);
        // With no texture there is nothing to sample, so the sampler is left as it is.
        if (texture && (textureChanged || sampler != m_state.sampler))
        {
            // Filtering and addressing live with the texture on this render system and with the unit
            // on others: set them again unless both already hold this mode.
            const bool held = known.sampledAt == m_sampler_epoch && known.sampler == sampler;
            // A sampler change always sets it; the same sampler is set again only for a texture
            // not confirmed this epoch.
            if (sampler != m_state.sampler || !held)
            {
                rs->_setSampler(0, *g_samplers[sampler]);
                m_state.sampler = known.sampler = sampler;
                known.sampledAt = m_sampler_epoch;
            }
        }
        // Binding another texture leaves the unit's blending alone: only a self-drawn element may have changed it.
        if (!m_state.textureBlend)
        {
            applyTextureBlend();
            m_state.textureBlend = true;
        }

        if (batch.renderable)
        {
            const UInt count = batch.renderable->getNumRenderOperations();
            for (UInt i = 0; i < count; ++i)
            {
                // Each render operation of the element is fetched into m_element_operation and
                // drawn at once.
                batch.renderable->getRenderOperation(i, m_element_operation);
                rs->_render(m_element_operation);
            }
            return;
        }
        // Six indexes per quad: firstQuad 3 and quadCount 2 give indexes 18 to 29, covering
        // vertices 12 to 19.
        m_index_data->indexStart = static_cast<size_t>(batch.firstQuad) * 6;
        m_index_data->indexCount = static_cast<size_t>(batch.quadCount) * 6;
        rs->_render(m_sprite_operation);
    }

    void cSpriteManager::drawBatches()
    {
        // Only an interface that masks pictures uses the stencil: a frame without such batches
        // leaves it as it is, and sends the render system no clear of a full-window buffer.
        const bool stencil = std::any_of(m_batches.begin(), m_batches.end(),
                                         [](const sSpriteBatch& batch) { return (batch.renderType & kStencilBits) != 0; });
        // The stencil is cleared to 0, so masks from earlier frames do not leak.
        if (stencil)
            m_render_system->clearFrameBuffer(Ogre::FBT_STENCIL, Color::Black, 1.0f, 0);
        // With no camera, drawing counts as solid.
        m_solid = !m_viewport->getCamera() || m_viewport->getCamera()->getPolygonMode() == Ogre::PM_SOLID;
        // The quads go into the buffer right before they are drawn, every frame, through a discarding
        // lock: Mesa's software GL draws from a buffer filled so faster than from one written at
        // another moment or through a whole write, by far more than the copy costs
        // (tools/ui_sprite_batch: 1.2 times the plain batcher the other ways, 1.0 this way).
        if (m_vertex_buffer && !m_uploaded.empty() && m_uploaded.size() <= m_quad_capacity * 4)
        {
            const size_t bytes = m_uploaded.size() * sizeof(sPackedVertex);
            // The discard lock means the old contents need not be kept or waited on.
            void* out = m_vertex_buffer->lock(0, bytes, Ogre::HardwareBuffer::HBL_DISCARD);
            std::memcpy(out, m_uploaded.data(), bytes);
            m_vertex_buffer->unlock();
        }
        // The frame state was just set: the first plain batch changes only its own modes.
        forgetDrawState();
        ++m_sampler_epoch;
        // setupRenderState left flat matrices and the texture blend in place; stencil, blend,
        // sampler and texture stay unknown until the first batch sets them.
        m_state.flat = m_state.textureBlend = true;
        for (const sSpriteBatch& batch : m_batches)
            drawBatchFixed(batch);
        // Must come after the draws: it moves or clears the list whose sprites the batches point
        // into.
        keepSprites();
        // A self-drawn element may have left the stencil test on.
        m_render_system->setStencilState(Ogre::StencilState());
    }

    // A list with a known version moves to m_kept for reuseSprites; otherwise m_kept stays empty
    // at kNoVersion. Either way m_sprites ends empty and unversioned.
    void cSpriteManager::keepSprites()
    {
        m_kept.clear();
        m_kept_version = m_version;
        if (m_version != kNoVersion)
            m_kept.swap(m_sprites);
        clearSprites();
    }

    void cSpriteManager::renderQueueStarted(Ogre::uint8 queueGroupId, const String&, bool&)
    {
        // Only this manager's group is handled, and only after initialize has found the render
        // system.
        if (queueGroupId != m_group || !m_render_system)
            return;
        // This usually returns at once when prepareFrame already built this version.
        buildBatches();
        setupRenderState();
        if (m_fixed_function)
            drawBatches();
        else
            clearSprites();
    }

    void cSpriteManager::forgetSprites(const void* begin, const void* end)
    {
        m_kept.clear();
        // The buffer's quads may come from the dropped sprites, so neither they nor the kept list
        // may be reused.
        m_kept_version = m_buffer_version = kNoVersion;
        // std::less gives a total order even for pointers into unrelated objects, which the
        // built-in < does not promise.
        const std::less<const void*> before;
        m_sprites.erase(std::remove_if(m_sprites.begin(), m_sprites.end(),
                                       [&](const sSpriteElement* sprite) {
                                           // Half-open range: a sprite at begin is dropped, one at
                                           // end is kept.
                                           return !before(sprite, begin) && before(sprite, end);
                                       }),
                        m_sprites.end());
    }
}
