// Measures what a player pays for the interface's sprites: the main-thread CPU of whole frames
// (collection, batching and the draw calls) for pictures of 32 x 32 pixels over 4 textures in a
// 1280 x 1024 window with vsync off. The pictures do not change, so the sprite renderer draws the
// quads its buffer already holds; it is timed a second time with a change noted every frame, which
// makes it walk the shown controls and fill its buffer again. In the same run the same quads are drawn by a plain batcher
// written here (one dynamic vertex buffer, one index buffer, one draw call per texture run) and by
// OGRE's overlay panels. Per case it prints the draw calls, the CPU per frame (median and worst), the
// ratio to the plain batcher and a hash of the window's pixels. Run from the build folder:
//   xvfb-run -a -s "-screen 0 1280x1024x24" ./tools/ui_sprite_batch [sprites] [sorted|random] [frames] [renderers]
// "sorted" puts the textures in runs of 50 pictures, "random" picks each picture's texture at random.
// "renderers" names those to run, separated by commas (sprites, changed, plain, overlay; all four by
// default): "sprites,changed,plain" leaves out the slow overlay panels, one alone suits a profiler.
#include "ui/utils/uiLogicUI.h"
#include "ui/utils/uiSpriteManager.h"
#include "ui/utils/uiUI.h"
#include "ui/views/uiPicture.h"
#include "vrxEngine.h"
#include "vrxTime.h"

#include <Ogre.h>
#include <OgreWorkQueue.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>
#include <Overlay/OgreOverlaySystem.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
    const int kTextures = 4;
    const int kRunLength = 50;
    const int kPictureSize = 32;
    const unsigned kWidth = 1280, kHeight = 1024;
    const int kWarmUpFrames = 20;
    // The sprite renderer and the plain batcher take turns in short rounds, so that the changing
    // load of a shared machine falls on both alike; each round starts with a few unmeasured frames.
    const int kRounds = 25;
    const int kRoundWarmUpFrames = 3;
    const Ogre::uint8 kGroup = Ogre::RENDER_QUEUE_OVERLAY;
    // Freed memory stays with the process, as the game runs it; without this the allocator's trimming
    // shows up as noise in single frames.
    const char* const kTunables = "glibc.malloc.trim_threshold=268435456";

    double threadMilliseconds()
    {
        timespec t;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
    }

    double median(std::vector<double> values)
    {
        if (values.empty())
            return 0;
        std::sort(values.begin(), values.end());
        const size_t n = values.size();
        return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    }

    // A picture whose texels all differ, half transparent on one side, so that a shifted texel or a
    // different blend changes the hash.
    Ogre::TexturePtr makeTexture(int index)
    {
        const Ogre::ColourValue colours[kTextures] = {Ogre::ColourValue(1, 0.2f, 0.1f), Ogre::ColourValue(0.1f, 1, 0.3f),
                                                      Ogre::ColourValue(0.2f, 0.3f, 1), Ogre::ColourValue(1, 1, 0.2f)};
        const Ogre::String name = "bench" + std::to_string(index);
        Ogre::TexturePtr texture = Ogre::TextureManager::getSingleton().createManual(
            name, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME, Ogre::TEX_TYPE_2D, kPictureSize, kPictureSize, 0,
            Ogre::PF_BYTE_RGBA);
        Ogre::Image image(Ogre::PF_BYTE_RGBA, kPictureSize, kPictureSize);
        for (int y = 0; y < kPictureSize; ++y)
            for (int x = 0; x < kPictureSize; ++x)
            {
                const float fx = static_cast<float>(x) / (kPictureSize - 1), fy = static_cast<float>(y) / (kPictureSize - 1);
                const Ogre::ColourValue& c = colours[index];
                image.setColourAt(Ogre::ColourValue(c.r * (0.5f + 0.5f * fx), c.g * (0.5f + 0.5f * fy), c.b, 0.35f + 0.65f * fx),
                                  static_cast<size_t>(x), static_cast<size_t>(y), 0);
            }
        texture->getBuffer()->blitFromMemory(image.getPixelBox());
        Ogre::MaterialPtr material =
            Ogre::MaterialManager::getSingleton().create(name, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
        Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
        pass->createTextureUnitState(name)->setTextureAddressingMode(Ogre::TextureUnitState::TAM_CLAMP);
        pass->setSceneBlending(Ogre::SBT_TRANSPARENT_ALPHA);
        pass->setLightingEnabled(false);
        pass->setDepthCheckEnabled(false);
        material->load();
        return texture;
    }

    // The plain batcher a developer would write by hand: every frame all quads go into one dynamic
    // vertex buffer, four vertices each, and each run of one texture is one indexed draw call.
    class cReferenceBatcher : public Ogre::RenderQueueListener
    {
    public:
        cReferenceBatcher(const std::vector<vrx::sSpriteElement>& quads, const std::vector<Ogre::TexturePtr>& textures)
            : m_quads(quads), m_textures(textures), m_rs(Ogre::Root::getSingleton().getRenderSystem())
        {
            const size_t vertices = quads.size() * 4;
            m_vertex_data.reset(new Ogre::VertexData());
            Ogre::VertexDeclaration* declaration = m_vertex_data->vertexDeclaration;
            declaration->addElement(0, 0, Ogre::VET_FLOAT3, Ogre::VES_POSITION);
            declaration->addElement(0, 12, Ogre::VET_COLOUR_ABGR, Ogre::VES_DIFFUSE);
            declaration->addElement(0, 16, Ogre::VET_FLOAT2, Ogre::VES_TEXTURE_COORDINATES, 0);
            m_vertices = Ogre::HardwareBufferManager::getSingleton().createVertexBuffer(
                24, vertices, Ogre::HardwareBuffer::HBU_DYNAMIC_WRITE_ONLY_DISCARDABLE, false);
            m_vertex_data->vertexBufferBinding->setBinding(0, m_vertices);
            m_vertex_data->vertexCount = vertices;
            m_index_data.reset(new Ogre::IndexData());
            m_index_data->indexBuffer = Ogre::HardwareBufferManager::getSingleton().createIndexBuffer(
                Ogre::HardwareIndexBuffer::IT_32BIT, quads.size() * 6, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, false);
            std::vector<Ogre::uint32> indexes;
            for (Ogre::uint32 q = 0; q < quads.size(); ++q)
                for (Ogre::uint32 corner : {1u, 3u, 0u, 1u, 2u, 3u})
                    indexes.push_back(q * 4 + corner);
            m_index_data->indexBuffer->writeData(0, indexes.size() * 4, indexes.data(), true);
            m_operation.operationType = Ogre::RenderOperation::OT_TRIANGLE_LIST;
            m_operation.useIndexes = true;
            m_operation.vertexData = m_vertex_data.get();
            m_operation.indexData = m_index_data.get();
            const Ogre::Matrix4 projection(2.0f / kWidth, 0, 0, -1, 0, -2.0f / kHeight, 0, 1, 0, 0, 0.0000625f, 0.5f, 0, 0, 0, 1);
            m_rs->_convertProjectionMatrix(projection, m_projection, false);
            m_sampler = Ogre::TextureManager::getSingleton().createSampler();
            m_sampler->setFiltering(Ogre::FO_LINEAR, Ogre::FO_LINEAR, Ogre::FO_NONE);
            m_sampler->setAddressingMode(Ogre::TextureUnitState::TAM_CLAMP);
        }

        void renderQueueStarted(Ogre::uint8 group, const Ogre::String&, bool&) override
        {
            if (group != kGroup)
                return;
            setState();
            m_runs.clear();
            unsigned char* out = static_cast<unsigned char*>(m_vertices->lock(Ogre::HardwareBuffer::HBL_DISCARD));
            for (size_t q = 0; q < m_quads.size(); ++q)
            {
                const vrx::sSpriteElement& quad = m_quads[q];
                if (m_runs.empty() || m_runs.back().texture != quad.texture)
                    m_runs.push_back({quad.texture, q, 0});
                ++m_runs.back().count;
                for (const vrx::sSpriteVertex& v : quad.vertices)
                {
                    const float position[3] = {v.x, v.y, -1.0f};
                    const Ogre::uint32 colour = pack(v);
                    const float uv[2] = {v.u, v.v};
                    std::memcpy(out, position, 12);
                    std::memcpy(out + 12, &colour, 4);
                    std::memcpy(out + 16, uv, 8);
                    out += 24;
                }
            }
            m_vertices->unlock();
            for (const auto& run : m_runs)
            {
                const Ogre::TexturePtr& texture = textureFor(run.texture);
                m_rs->_setTexture(0, true, texture);
                m_rs->_setSampler(0, *m_sampler);
                m_index_data->indexStart = run.first * 6;
                m_index_data->indexCount = run.count * 6;
                m_rs->_render(m_operation);
            }
        }

    private:
        struct sRun
        {
            std::uint64_t texture;
            size_t first, count;
        };

        static Ogre::uint32 pack(const vrx::sSpriteVertex& v)
        {
            return static_cast<Ogre::uint32>(static_cast<Ogre::uint8>(v.a * 255)) << 24 |
                   static_cast<Ogre::uint32>(static_cast<Ogre::uint8>(v.b * 255)) << 16 |
                   static_cast<Ogre::uint32>(static_cast<Ogre::uint8>(v.g * 255)) << 8 |
                   static_cast<Ogre::uint32>(static_cast<Ogre::uint8>(v.r * 255));
        }

        const Ogre::TexturePtr& textureFor(std::uint64_t handle) const
        {
            for (const Ogre::TexturePtr& texture : m_textures)
                if (texture->getHandle() == handle)
                    return texture;
            return m_textures.front();
        }

        void setState()
        {
            Ogre::RenderSystem* rs = m_rs;
            const Ogre::GpuProgramParametersPtr& params = rs->getFixedFunctionParams(Ogre::TVC_NONE, Ogre::FOG_NONE);
            params->setConstant(0, Ogre::Matrix4::IDENTITY);
            params->setConstant(4, Ogre::Matrix4::IDENTITY);
            params->setConstant(8, m_projection);
            rs->applyFixedFunctionParams(params, Ogre::GPV_ALL);
            rs->_setTextureMatrix(0, Ogre::Matrix4::IDENTITY);
            rs->_setTextureCoordSet(0, 0);
            rs->_setTextureCoordCalculation(0, Ogre::TEXCALC_NONE);
            Ogre::LayerBlendModeEx blend;
            blend.blendType = Ogre::LBT_COLOUR;
            blend.operation = Ogre::LBX_MODULATE;
            blend.source1 = Ogre::LBS_TEXTURE;
            blend.source2 = Ogre::LBS_DIFFUSE;
            rs->_setTextureBlendMode(0, blend);
            blend.blendType = Ogre::LBT_ALPHA;
            rs->_setTextureBlendMode(0, blend);
            rs->_disableTextureUnitsFrom(1);
            Ogre::ColourBlendState colourBlend;
            colourBlend.writeA = false;
            colourBlend.sourceFactor = colourBlend.sourceFactorAlpha = Ogre::SBF_SOURCE_ALPHA;
            colourBlend.destFactor = colourBlend.destFactorAlpha = Ogre::SBF_ONE_MINUS_SOURCE_ALPHA;
            rs->setColourBlendState(colourBlend);
            rs->_setAlphaRejectSettings(Ogre::CMPF_ALWAYS_PASS, 0, false);
            rs->setStencilState(Ogre::StencilState());
            rs->setLightingEnabled(false);
            rs->_setCullingMode(Ogre::CULL_NONE);
            rs->_setDepthBufferParams(false, false, Ogre::CMPF_LESS_EQUAL);
            rs->_setDepthBias(0, 0);
            rs->setShadingType(Ogre::SO_GOURAUD);
            rs->_setPolygonMode(Ogre::PM_SOLID);
            rs->setCurrentPassIterationCount(1);
            if (rs->isGpuProgramBound(Ogre::GPT_FRAGMENT_PROGRAM))
                rs->unbindGpuProgram(Ogre::GPT_FRAGMENT_PROGRAM);
            if (rs->isGpuProgramBound(Ogre::GPT_VERTEX_PROGRAM))
                rs->unbindGpuProgram(Ogre::GPT_VERTEX_PROGRAM);
        }

        const std::vector<vrx::sSpriteElement>& m_quads;
        const std::vector<Ogre::TexturePtr>& m_textures;
        Ogre::RenderSystem* m_rs;
        std::unique_ptr<Ogre::VertexData> m_vertex_data;
        std::unique_ptr<Ogre::IndexData> m_index_data;
        Ogre::HardwareVertexBufferSharedPtr m_vertices;
        Ogre::RenderOperation m_operation;
        Ogre::Matrix4 m_projection;
        Ogre::SamplerPtr m_sampler;
        std::vector<sRun> m_runs;
    };

    // One way of drawing the scene: what it does before rendering each frame, and how it is switched
    // on and off between rounds.
    struct sRenderer
    {
        const char* name;
        const char* alias;
        bool runs = true;
        std::function<void()> enable, disable, beforeFrame;
        std::vector<double> frames;
        std::vector<double> roundMedians;
        size_t drawCalls = 0;
        std::uint64_t hash = 0;
    };

    std::uint64_t hashWindow(Ogre::RenderWindow* window)
    {
        Ogre::Image image(Ogre::PF_BYTE_RGBA, window->getWidth(), window->getHeight());
        window->copyContentsToMemory(image.getPixelBox(), image.getPixelBox());
        std::uint64_t hash = 14695981039346656037ull;
        const unsigned char* bytes = image.getData();
        for (size_t i = 0; i < image.getSize(); ++i)
            hash = (hash ^ bytes[i]) * 1099511628211ull;
        return hash;
    }

    void useGlibcTunables(char** argv)
    {
        const char* current = std::getenv("GLIBC_TUNABLES");
        if (current && std::strstr(current, kTunables))
            return;
        setenv("GLIBC_TUNABLES", kTunables, 1);
        char self[4096];
        const ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
        if (length <= 0)
            return;
        self[length] = '\0';
        execv(self, argv);
        std::perror("ui_sprite_batch: cannot restart with GLIBC_TUNABLES");
    }
}

int main(int argc, char** argv)
{
    using namespace vrx;
    useGlibcTunables(argv);
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5000;
    const bool sorted = argc <= 2 || std::strcmp(argv[2], "random") != 0;
    const int frames = argc > 3 ? std::max(kRounds, std::atoi(argv[3])) : 500;
    const int framesPerRound = frames / kRounds;

    Ogre::LogManager* logs = new Ogre::LogManager();
    logs->createLog("ui_sprite_batch.log", true, false, true);
    Ogre::Root* root = new Ogre::Root("", "", "");
    {
        cStaticPluginLoader plugins(root);
    }
    root->setRenderSystem(root->getAvailableRenderers().front());
    if (auto* queue = dynamic_cast<Ogre::DefaultWorkQueueBase*>(root->getWorkQueue()))
        queue->setWorkerThreadCount(0);
    root->initialise(false);
    Ogre::NameValuePairList params;
    params["vsync"] = "false";
    Ogre::RenderWindow* window = root->createRenderWindow("sprites", kWidth, kHeight, false, &params);
    Ogre::OverlaySystem* overlays = new Ogre::OverlaySystem();
    Ogre::SceneManager* scene = root->createSceneManager();
    scene->addRenderQueueListener(overlays);
    Ogre::Camera* camera = scene->createCamera("Default");
    scene->getRootSceneNode()->createChildSceneNode()->attachObject(camera);
    camera->setNearClipDistance(1);
    Ogre::Viewport* viewport = window->addViewport(camera);
    viewport->setBackgroundColour(Ogre::ColourValue(0.1f, 0.1f, 0.1f));

    std::vector<Ogre::TexturePtr> textures;
    for (int i = 0; i < kTextures; ++i)
        textures.push_back(makeTexture(i));

    cTime time;
    cLogicUI logic;
    cSpriteManager sprites;
    sprites.initialize(scene, viewport, kGroup);

    // The interface: one picture per quad, in depth order, each with a tint of its own.
    std::mt19937 random(12345);
    std::uniform_real_distribution<float> across(16, kWidth - 16), down(16, kHeight - 16), tint(0.5f, 1.0f);
    std::vector<std::unique_ptr<cPicture>> pictures;
    std::vector<int> textureOf;
    for (int i = 0; i < count; ++i)
    {
        const int texture = sorted ? (i / kRunLength) % kTextures : static_cast<int>(random() % kTextures);
        std::unique_ptr<cPicture> p(new cPicture(nullptr));
        p->setSize(Vector2(kPictureSize, kPictureSize));
        p->setPosition(Vector2(across(random), down(random)));
        p->setDeep(static_cast<Float>(i));
        p->setColor(Color(tint(random), tint(random), tint(random), tint(random)));
        p->setPicture(Ogre::static_pointer_cast<Ogre::Resource>(textures[static_cast<size_t>(texture)]));
        p->show();
        pictures.push_back(std::move(p));
        textureOf.push_back(texture);
    }
    size_t runs = 0;
    for (int i = 0; i < count; ++i)
        runs += (i == 0 || textureOf[static_cast<size_t>(i)] != textureOf[static_cast<size_t>(i - 1)]) ? 1 : 0;

    // The plain batcher draws copies of the very records the controls hand to the sprite renderer.
    logic.update(0);
    std::vector<sSpriteElement> quads;
    for (const sSpriteElement* sprite : sprites.getSprites())
        quads.push_back(*sprite);
    sprites.clearSprites();
    std::unique_ptr<cReferenceBatcher> reference(new cReferenceBatcher(quads, textures));

    const auto chosen = [&](const char* alias) {
        if (argc <= 4)
            return true;
        const std::string list = "," + std::string(argv[4]) + ",";
        return list.find("," + std::string(alias) + ",") != std::string::npos;
    };

    // The same quads as overlay panels, in the same order; only made when they run, as making
    // them takes long.
    Ogre::OverlayManager& overlayManager = Ogre::OverlayManager::getSingleton();
    Ogre::Overlay* overlay = overlayManager.create("bench");
    for (size_t i = 0; chosen("overlay") && i < quads.size(); ++i)
    {
        auto* panel = static_cast<Ogre::OverlayContainer*>(overlayManager.createOverlayElement("Panel", "panel" + std::to_string(i)));
        panel->setMetricsMode(Ogre::GMM_PIXELS);
        panel->setPosition(quads[i].vertices[0].x, quads[i].vertices[0].y);
        panel->setDimensions(kPictureSize, kPictureSize);
        panel->setMaterialName("bench" + std::to_string(textureOf[i]));
        overlay->add2D(panel);
    }

    std::vector<sRenderer> renderers(4);
    renderers[0].name = "sprite renderer";
    renderers[0].alias = "sprites";
    renderers[0].enable = [&] { scene->addRenderQueueListener(&sprites); };
    renderers[0].disable = [&] { scene->removeRenderQueueListener(&sprites); };
    renderers[0].beforeFrame = [&] {
        time.update(1.0f / 60);
        logic.update(1.0f / 60);
    };
    renderers[1].name = "plain batcher";
    renderers[1].alias = "plain";
    renderers[1].enable = [&] { scene->addRenderQueueListener(reference.get()); };
    renderers[1].disable = [&] { scene->removeRenderQueueListener(reference.get()); };
    renderers[1].beforeFrame = [] {};
    // A change noted somewhere, as a moving or animated control would, with every picture as it was.
    renderers[2].name = "sprites, changed";
    renderers[2].alias = "changed";
    renderers[2].enable = renderers[0].enable;
    renderers[2].disable = renderers[0].disable;
    renderers[2].beforeFrame = [&] {
        cChangeFlag::noteQuadsEdited();
        renderers[0].beforeFrame();
    };
    renderers[3].name = "overlay panels";
    renderers[3].alias = "overlay";
    renderers[3].enable = [&] { overlay->show(); };
    renderers[3].disable = [&] { overlay->hide(); };
    renderers[3].beforeFrame = [] {};
    for (sRenderer& r : renderers)
    {
        r.disable();
        r.runs = chosen(r.alias);
    }

    auto measure = [&](sRenderer& r, int warmUp, int frames) {
        r.enable();
        std::vector<double> measured;
        for (int frame = 0; frame < warmUp + frames; ++frame)
        {
            const double start = threadMilliseconds();
            r.beforeFrame();
            root->renderOneFrame();
            const double spent = threadMilliseconds() - start;
            if (frame >= warmUp)
                measured.push_back(spent);
        }
        r.drawCalls = window->getStatistics().batchCount;
        r.hash = hashWindow(window);
        r.frames.insert(r.frames.end(), measured.begin(), measured.end());
        r.roundMedians.push_back(median(measured));
        r.disable();
    };
    for (int round = 0; round < kRounds; ++round)
        for (size_t i = 0; i < 3; ++i)
            if (renderers[i].runs)
                measure(renderers[i], round == 0 ? kWarmUpFrames : kRoundWarmUpFrames, framesPerRound);
    // The overlay panels are far slower: a fifth of the frames, in one block.
    if (renderers[3].runs)
        measure(renderers[3], kWarmUpFrames / 5, std::max(1, frames / 5));

    std::printf("%d pictures of %dx%d px over %d textures (%s), %zu texture runs, %ux%u window; %d frames each in %d rounds "
                "taking turns with the plain batcher (overlay panels: %d frames after them)\n",
                count, kPictureSize, kPictureSize, kTextures, sorted ? "runs of 50" : "random", runs, kWidth, kHeight,
                framesPerRound * kRounds, kRounds, std::max(1, frames / 5));
    std::printf("%-16s %10s %12s %12s %8s  %s\n", "renderer", "draw calls", "median ms", "worst ms", "ratio", "screenshot");
    const sRenderer& base = renderers[1];
    for (const sRenderer& r : renderers)
    {
        if (!r.runs)
            continue;
        // Round by round where the two took turns; against the whole median for the overlay panels.
        std::vector<double> ratios;
        for (size_t round = 0; base.runs && round < r.roundMedians.size(); ++round)
            ratios.push_back(r.roundMedians[round] /
                             (r.roundMedians.size() == base.roundMedians.size() ? base.roundMedians[round] : median(base.frames)));
        std::printf("%-16s %10zu %12.3f %12.3f %8.3f  %016llx\n", r.name, r.drawCalls, median(r.frames),
                    *std::max_element(r.frames.begin(), r.frames.end()), median(ratios), static_cast<unsigned long long>(r.hash));
    }
    bool sameCalls = true, samePixels = true;
    for (size_t i : {size_t(0), size_t(2)})
    {
        const sRenderer& r = renderers[i];
        if (!r.runs || !renderers[1].runs)
            continue;
        const bool calls = r.drawCalls == runs, pixels = r.hash == renderers[1].hash;
        std::printf("%s: %s draw calls as texture runs, %s pixels as the plain batcher\n", r.name,
                    calls ? "as many" : "NOT as many", pixels ? "the same" : "DIFFERENT");
        sameCalls = sameCalls && calls;
        samePixels = samePixels && pixels;
    }
    std::fflush(stdout);

    pictures.clear();
    reference.reset();
    textures.clear();
    sprites.shutdown();
    overlayManager.destroyAll();
    delete overlays;
    delete root;
    delete logs;
    return sameCalls && samePixels ? 0 : 1;
}
