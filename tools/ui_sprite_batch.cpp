// Measures the interface's sprite batching: 5,000 pictures over 4 textures at random depths, the
// draw calls per frame (one per change of texture or render type in depth order) and the CPU time
// per frame to collect and batch them, beside the rendering library's own overlay panels drawing
// the same 5,000 quads. Run from the build folder on a display:
//   xvfb-run -a -s "-screen 0 1280x1024x24" ./tools/ui_sprite_batch
#include "ui/utils/uiLogicUI.h"
#include "ui/utils/uiSpriteManager.h"
#include "ui/utils/uiUI.h"
#include "ui/views/uiPicture.h"
#include "vrxEngine.h"
#include "vrxTime.h"

#include <Ogre.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>
#include <Overlay/OgreOverlaySystem.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace
{
    const int kSprites = 5000;
    const int kTextures = 4;
    const int kFrames = 100;
    const unsigned kWidth = 1024, kHeight = 768;

    typedef std::chrono::steady_clock tClock;

    double millisecondsSince(tClock::time_point start)
    {
        return std::chrono::duration<double, std::milli>(tClock::now() - start).count();
    }

    Ogre::TexturePtr makeTexture(int index)
    {
        const Ogre::ColourValue colours[kTextures] = {Ogre::ColourValue(1, 0, 0), Ogre::ColourValue(0, 1, 0),
                                                      Ogre::ColourValue(0, 0, 1), Ogre::ColourValue(1, 1, 0)};
        const Ogre::String name = "bench" + std::to_string(index);
        Ogre::TexturePtr texture = Ogre::TextureManager::getSingleton().createManual(
            name, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME, Ogre::TEX_TYPE_2D, 32, 32, 0, Ogre::PF_BYTE_RGBA);
        Ogre::Image image(Ogre::PF_BYTE_RGBA, 32, 32);
        for (unsigned y = 0; y < 32; ++y)
            for (unsigned x = 0; x < 32; ++x)
                image.setColourAt(colours[index], x, y, 0);
        texture->getBuffer()->blitFromMemory(image.getPixelBox());
        Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().create(
            name, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
        Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
        pass->createTextureUnitState(name);
        pass->setSceneBlending(Ogre::SBT_TRANSPARENT_ALPHA);
        pass->setLightingEnabled(false);
        pass->setDepthCheckEnabled(false);
        material->load();
        return texture;
    }

    struct sQuad
    {
        float x, y, deep;
        int texture;
    };
}

int main()
{
    using namespace vrx;
    Ogre::LogManager* logs = new Ogre::LogManager();
    logs->createLog("ui_sprite_batch.log", true, false, true);
    Ogre::Root* root = new Ogre::Root("", "", "");
    {
        cStaticPluginLoader plugins(root);
    }
    root->setRenderSystem(root->getAvailableRenderers().front());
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

    std::vector<Ogre::TexturePtr> textures;
    for (int i = 0; i < kTextures; ++i)
        textures.push_back(makeTexture(i));

    std::mt19937 random(12345);
    std::uniform_real_distribution<float> across(0, kWidth), down(0, kHeight), depth(0, 100);
    std::vector<sQuad> quads;
    for (int i = 0; i < kSprites; ++i)
        quads.push_back({across(random), down(random), depth(random), static_cast<int>(random() % kTextures)});

    cTime time;
    cLogicUI logic;
    cSpriteManager sprites;
    sprites.initialize(scene, viewport, 100);

    // The interface: one picture per quad.
    std::vector<std::unique_ptr<cPicture>> pictures;
    for (const sQuad& q : quads)
    {
        std::unique_ptr<cPicture> p(new cPicture(nullptr));
        p->show();
        p->setSize(Vector2(8, 8));
        p->setPosition(Vector2(q.x, q.y));
        p->setDeep(q.deep);
        p->setPicture(Ogre::static_pointer_cast<Ogre::Resource>(textures[q.texture]));
        pictures.push_back(std::move(p));
    }
    size_t changes = 0;
    const cControl* previous = nullptr;
    for (const cControl* control : cUI::getRenderSet())
    {
        if (previous && (previous->getPicture() != control->getPicture() || previous->getRenderType() != control->getRenderType()))
            ++changes;
        previous = control;
    }

    double collect = 0, batch = 0, spriteFrame = 0;
    size_t spriteCalls = 0;
    for (int frame = 0; frame < kFrames; ++frame)
    {
        // Every picture moves, so every frame rebuilds every quad.
        const float step = (frame % 2) ? 1.0f : -1.0f;
        for (auto& p : pictures)
            p->move(Vector2(step, 0));
        const tClock::time_point start = tClock::now();
        time.update(1.0f / 60);
        logic.update(1.0f / 60);
        collect += millisecondsSince(start);
        const tClock::time_point batching = tClock::now();
        sprites.buildBatches();
        batch += millisecondsSince(batching);
        const tClock::time_point rendering = tClock::now();
        root->renderOneFrame();
        spriteFrame += millisecondsSince(rendering);
        spriteCalls = window->getStatistics().batchCount;
    }
    for (auto& p : pictures)
        p->hide();
    logic.update(0);

    // The same quads as overlay panels, added in depth order.
    std::vector<sQuad> ordered = quads;
    std::stable_sort(ordered.begin(), ordered.end(), [](const sQuad& a, const sQuad& b) { return a.deep < b.deep; });
    Ogre::OverlayManager& overlayManager = Ogre::OverlayManager::getSingleton();
    Ogre::Overlay* overlay = overlayManager.create("bench");
    std::vector<Ogre::OverlayContainer*> panels;
    for (size_t i = 0; i < ordered.size(); ++i)
    {
        Ogre::OverlayContainer* panel =
            static_cast<Ogre::OverlayContainer*>(overlayManager.createOverlayElement("Panel", "panel" + std::to_string(i)));
        panel->setMetricsMode(Ogre::GMM_PIXELS);
        panel->setPosition(ordered[i].x - 4, ordered[i].y - 4);
        panel->setDimensions(8, 8);
        panel->setMaterialName("bench" + std::to_string(ordered[i].texture));
        overlay->add2D(panel);
        panels.push_back(panel);
    }
    overlay->show();
    double overlayUpdate = 0, overlayFrame = 0;
    size_t overlayCalls = 0;
    for (int frame = 0; frame < kFrames; ++frame)
    {
        const float step = (frame % 2) ? 1.0f : -1.0f;
        const tClock::time_point start = tClock::now();
        for (size_t i = 0; i < panels.size(); ++i)
            panels[i]->setLeft(panels[i]->getLeft() + step);
        overlayUpdate += millisecondsSince(start);
        const tClock::time_point rendering = tClock::now();
        root->renderOneFrame();
        overlayFrame += millisecondsSince(rendering);
        overlayCalls = window->getStatistics().batchCount;
    }

    const double spriteCpu = (collect + batch) / kFrames;
    const double spriteTotal = (collect + batch + spriteFrame) / kFrames;
    const double overlayTotal = (overlayUpdate + overlayFrame) / kFrames;
    std::printf("%d sprites over %d textures, %d frames, every quad moving each frame\n", kSprites, kTextures, kFrames);
    std::printf("texture or render-type changes in depth order: %zu (so %zu draw calls expected)\n", changes, changes + 1);
    std::printf("sprite renderer : %6zu draw calls/frame, collect %.3f ms + batch %.3f ms = %.3f ms CPU/frame, "
                "whole frame %.3f ms\n",
                spriteCalls, collect / kFrames, batch / kFrames, spriteCpu, spriteTotal);
    std::printf("overlay panels  : %6zu draw calls/frame, move %.3f ms + render %.3f ms, whole frame %.3f ms\n", overlayCalls,
                overlayUpdate / kFrames, overlayFrame / kFrames, overlayTotal);
    std::printf("ratio overlay/sprites: draw calls %.2f, whole frame %.2f\n",
                spriteCalls ? static_cast<double>(overlayCalls) / static_cast<double>(spriteCalls) : 0.0,
                spriteTotal > 0 ? overlayTotal / spriteTotal : 0.0);

    std::fflush(stdout);
    pictures.clear();
    textures.clear();
    sprites.shutdown();
    overlayManager.destroyAll();
    delete overlays;
    delete root;
    delete logs;
    return spriteCalls == changes + 1 ? 0 : 1;
}
