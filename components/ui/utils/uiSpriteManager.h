// The batched sprite renderer: draws the frame's sprites of the interface in one render-queue group,
// one draw call per run of consecutive sprites that share a texture and a render type. It also maps
// window pixels to interface units (one to one in a window, a centred 4:3 area in full screen).
#pragma once

#include "uiSpriteElement.h"
#include "vrxLogic.h"
#include "vrxSingleton.h"

#include <OgreHardwareIndexBuffer.h>
#include <OgreHardwareVertexBuffer.h>
#include <OgreMatrix4.h>
#include <OgreRenderOperation.h>
#include <OgreRenderQueueListener.h>
#include <OgreTexture.h>
#include <OgreViewport.h>

#include <memory>
#include <unordered_map>
#include <vector>

namespace Ogre
{
    class SceneManager;
    class RenderSystem;
    class VertexData;
    class IndexData;
}

namespace vrx
{
    // A run of plain quads drawn by one call, or one 3D or self-drawn element with no quads.
    struct sSpriteBatch
    {
        std::uint64_t texture = 0;
        Int firstQuad = 0;
        Int quadCount = 0;
        UInt renderType = 0;
        iRenderable* renderable = nullptr;
        iSelfRenderable* selfRenderable = nullptr;

        bool operator==(const sSpriteBatch& other) const
        {
            return texture == other.texture && firstQuad == other.firstQuad && quadCount == other.quadCount &&
                   renderType == other.renderType && renderable == other.renderable &&
                   selfRenderable == other.selfRenderable;
        }
    };

    class cSpriteManager : public cSingleton<cSpriteManager>,
                           public Ogre::RenderQueueListener,
                           public Ogre::Viewport::Listener,
                           public iEngineListener
    {
    public:
        typedef std::vector<const sSpriteElement*> tSpriteList;
        typedef std::vector<sSpriteBatch> tBatchList;

        cSpriteManager();
        ~cSpriteManager() override;

        void initialize(Ogre::SceneManager* sceneManager, Ogre::Viewport* viewport, Ogre::uint8 group);
        void shutdown();

        static constexpr std::uint64_t kNoVersion = ~std::uint64_t(0);

        void clearSprites()
        {
            m_sprites.clear();
            m_version = kNoVersion;
        }
        // The sprite must stay valid and unchanged until the frame has been drawn.
        void addSprite(const sSpriteElement* sprite) { m_sprites.push_back(sprite); }
        const tSpriteList& getSprites() const { return m_sprites; }
        // Says that the frame's list is all the interface draws as of the given version (see
        // cUI::getSpritesVersion). Such a list is kept after drawing, with its quads in the buffer.
        void setSpritesVersion(std::uint64_t version) { m_version = version; }
        // Takes the last drawn frame's list for this frame if it was made at this version; the
        // frame then draws the quads already in the buffer. False if it was not, or none is kept.
        bool reuseSprites(std::uint64_t version);
        // Drops from the frame's list every sprite stored in [begin, end): a control deleted
        // between the frame's collection and its drawing must not leave its sprites behind.
        // A kept list and the quads in the buffer are not reused after it.
        void forgetSprites(const void* begin, const void* end);

        void renderQueueStarted(Ogre::uint8 queueGroupId, const String& invocation, bool& skipThisInvocation) override;
        void viewportDimensionsChanged(Ogre::Viewport* viewport) override;
        // The window may switch mode without changing the viewport's size as the switch is told.
        void onFullScreenChanged(Bool isFullScreen) override;

        const Float* getScreenScale() const { return m_screen_scale; }
        const Float* getScreenOffset() const { return m_screen_offset; }
        Vector2 screenToUI(const Vector2& point) const;
        // Recomputes the mapping, for instance after a switch between window and full screen.
        void updateScreenTransform();

        Bool toggleDebugColour() { return m_debug_colour = !m_debug_colour; }
        void setDebugColour(Bool on) { m_debug_colour = on; }
        Bool isDebugColour() const { return m_debug_colour; }

        Ogre::uint8 getRenderQueueGroup() const { return m_group; }
        // Cuts the sprite list into batches and fills the vertex buffer; drawing calls it itself.
        // Quads and batches that differ from those the buffer held mark the frame to be drawn.
        void buildBatches();
        // Builds the frame's quads once its list is complete, so that whether it shows anything new
        // is known before the frame would be drawn.
        void prepareFrame()
        {
            if (m_render_system)
                buildBatches();
        }
        const tBatchList& getBatches() const { return m_batches; }
        // Quads the vertex buffer holds, four vertices each; the shared index buffer covers as many.
        size_t getQuadCapacity() const { return m_quad_capacity; }
        // The colour of a vertex as the render system reads it, each channel clamped to [0, 1].
        Ogre::uint32 packColour(const sSpriteVertex& vertex) const;

        // One vertex as the buffer holds it.
        struct sPackedVertex
        {
            float x, y, z;
            Ogre::uint32 colour;
            float u, v;
        };

    private:
        // What the last batch left set, so that the next one changes only what differs. A field
        // that does not know the state (after a self-drawn element) holds kUnknown.
        struct sDrawState
        {
            UInt stencil;
            UInt blend;
            UInt sampler;
            std::uint64_t texture;
            Bool textureKnown;
            Bool textureBlend;
            Bool flat;
        };

        void updateProjection();
        void createBuffers(size_t quads);
        void releaseBuffers();
        void setupRenderState();
        void drawBatches();
        // After drawing: a list of a known version is kept for the next frame, any other let go.
        void keepSprites();
        void drawBatchFixed(const sSpriteBatch& batch);
        void forgetDrawState();
        struct sKnownTexture;
        // The entry of a texture handle, looked up in the texture manager the first time only.
        sKnownTexture& knownTexture(std::uint64_t handle);
        void applyStencilMode(UInt renderType);
        void applyBlendMode(UInt renderType);
        void applyTextureBlend();
        void applyMatrices(const Ogre::Matrix4& world);
        void nextDebugColour();

        Ogre::uint8 m_group = 100;
        Ogre::SceneManager* m_scene_manager = nullptr;
        Ogre::RenderSystem* m_render_system = nullptr;
        Ogre::Viewport* m_viewport = nullptr;
        Ogre::HardwareVertexBufferSharedPtr m_vertex_buffer;
        Ogre::VertexData* m_vertex_data = nullptr;
        Ogre::IndexData* m_index_data = nullptr;
        size_t m_quad_capacity = 0;
        Ogre::RenderOperation m_sprite_operation;
        Ogre::RenderOperation m_element_operation;
        tSpriteList m_sprites;
        // The last drawn list, when it was made at a known version, and what the buffer holds.
        tSpriteList m_kept;
        std::uint64_t m_version = kNoVersion;
        std::uint64_t m_kept_version = kNoVersion;
        std::uint64_t m_buffer_version = kNoVersion;
        Float m_buffer_scale = 0.0f;
        Bool m_buffer_debug_colour = false;
        tBatchList m_batches;
        tBatchList m_previous_batches;
        // The quads of the frame as they are built, and those the batches draw, which fill the
        // vertex buffer before each frame's draws: a frame whose quads and batches match the last
        // ones shows nothing new.
        std::vector<sPackedVertex> m_packed;
        std::vector<sPackedVertex> m_uploaded;
        Bool m_buffer_holds_uploaded = false;
        sDrawState m_state{};
        Bool m_solid = true;
        // A texture drawn before, by handle, kept from frame to frame. It is held weakly, so that a
        // texture no control holds any more can still be unloaded or freed: a freed one is looked
        // up again (and not found, as handles are never given twice); an unloaded one is the same
        // object and loads again when bound. With it, the mode its filtering and addressing were
        // last set to, valid while sampledAt equals m_sampler_epoch.
        struct sKnownTexture
        {
            std::weak_ptr<Ogre::Texture> texture;
            Bool found = false;
            UInt sampler = 0;
            std::uint64_t sampledAt = 0;
        };
        std::unordered_map<std::uint64_t, sKnownTexture> m_textures;
        // Entries of freed textures are swept out when the table reaches this size.
        size_t m_textures_sweep_at = 64;
        // Advances each frame and after each self-drawn element: the sampler settings made before
        // may no longer hold (a reloaded texture is a new texture to the render system).
        std::uint64_t m_sampler_epoch = 1;
        Int m_width = 0;
        Int m_height = 0;
        Ogre::Matrix4 m_projection = Ogre::Matrix4::IDENTITY;
        Ogre::Matrix4 m_world = Ogre::Matrix4::IDENTITY;
        Float m_screen_scale[2] = {1.0f, 1.0f};
        Float m_screen_offset[2] = {0.0f, 0.0f};
        Bool m_fixed_function = true;
        Bool m_debug_colour = false;
        Color m_current_debug_colour = Color(0, 0, 0, 1);
        // Where red and blue go in a packed colour: ABGR on OpenGL, ARGB elsewhere.
        unsigned m_red_shift = 0;
        unsigned m_blue_shift = 16;
    };
}
