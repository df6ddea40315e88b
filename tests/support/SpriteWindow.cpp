/*
 * Sets up a bare rendering window and turns its frames into images that tests check pixel by
 * pixel. The constructor builds the chain from root to viewport once; makeTexture uploads
 * pictures, and render draws one frame, keeping the batch count and a copy of the window's pixels.
 * pixel, save and pixelsOf read that copy, so they show the last render only.
 */
#include "SpriteWindow.h"
#include "GameCalls.h"
#include "vrxEngine.h"
#include "vrxTime.h"

#include <Ogre.h>
#include <OgreWorkQueue.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace vrx::test
{
    SpriteWindow::SpriteWindow(unsigned width, unsigned height)
    {
        // Empty plugin and configuration file names: plugins come from the static loader below,
        // and the render system is simply the first one available.
        m_root = new Ogre::Root("", "", String(VRX_TEST_BINARY_DIR) + "/sprite_window.log");
        cStaticPluginLoader plugins(m_root);
        m_root->setRenderSystem(m_root->getAvailableRenderers().front());
        // As in the engine: the work queue gets no worker threads.
        if (auto* queue = dynamic_cast<Ogre::DefaultWorkQueueBase*>(m_root->getWorkQueue()))
            queue->setWorkerThreadCount(0);
        m_root->initialise(false);
        Ogre::NameValuePairList params;
        // Without vsync a frame is not held back to the display's refresh.
        params["vsync"] = "false";
        m_window = m_root->createRenderWindow("sprites", width, height, false, &params);
        m_window->setAutoUpdated(true);
        m_scene = m_root->createSceneManager();
        Ogre::Camera* camera = m_scene->createCamera("Default");
        m_scene->getRootSceneNode()->createChildSceneNode()->attachObject(camera);
        camera->setNearClipDistance(1);
        m_viewport = m_window->addViewport(camera);
        m_viewport->setBackgroundColour(Ogre::ColourValue::Black);
        m_time.reset(new cTime());
    }

    SpriteWindow::~SpriteWindow()
    {
        // The clock goes before the root, whose deletion takes the window, scene manager, camera
        // and viewport with it; the display, the first member, is destroyed only after this body.
        m_time.reset();
        delete m_root;
    }

    Ogre::TexturePtr SpriteWindow::makeTexture(const String& name, unsigned width, unsigned height,
                                               const std::vector<Ogre::ColourValue>& texels)
    {
        Ogre::TexturePtr texture = Ogre::TextureManager::getSingleton().createManual(
            name, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME, Ogre::TEX_TYPE_2D, width, height, 0,
            Ogre::PF_BYTE_RGBA);
        Ogre::Image image(Ogre::PF_BYTE_RGBA, width, height);
        // texels is read row by row and must hold width times height colours: in a 4 by 2 texture,
        // texel (1, 1) is entry 5.
        for (unsigned y = 0; y < height; ++y)
            for (unsigned x = 0; x < width; ++x)
                image.setColourAt(texels[y * width + x], x, y, 0);
        texture->getBuffer()->blitFromMemory(image.getPixelBox());
        return texture;
    }

    Ogre::TexturePtr SpriteWindow::makeTexture(const String& name, unsigned width, unsigned height,
                                               const Ogre::ColourValue& colour)
    {
        return makeTexture(name, width, height, std::vector<Ogre::ColourValue>(width * height, colour));
    }

    void SpriteWindow::render()
    {
        gameCall("a frame", [this] { m_root->renderOneFrame(); });
        m_batches = m_window->getStatistics().batchCount;
        // The image is remade at the window's current size on every render.
        m_image = Ogre::Image(Ogre::PF_BYTE_RGBA, m_window->getWidth(), m_window->getHeight());
        m_window->copyContentsToMemory(m_image.getPixelBox(), m_image.getPixelBox());
    }

    Ogre::ColourValue SpriteWindow::pixel(unsigned x, unsigned y) const { return m_image.getColourAt(x, y, 0); }

    void SpriteWindow::save(const String& name) const
    {
        Ogre::Image copy = m_image;
        copy.save(String(VRX_TEST_BINARY_DIR) + "/" + name + ".png");
    }

    ::testing::AssertionResult sameColour(const Ogre::ColourValue& expected, const Ogre::ColourValue& actual, float tolerance)
    {
        // Alpha is ignored and the bounds are inclusive; with the default 3/255, channels 0.50 and
        // 0.51 match.
        if (std::fabs(expected.r - actual.r) <= tolerance && std::fabs(expected.g - actual.g) <= tolerance &&
            std::fabs(expected.b - actual.b) <= tolerance)
            return ::testing::AssertionSuccess();
        std::ostringstream text;
        text << "expected " << expected << ", found " << actual;
        return ::testing::AssertionFailure() << text.str();
    }

    int pixelsOf(const Ogre::Image& image, const Ogre::ColourValue& colour)
    {
        // A box centred on the middle with half the picture's size spans it all: for 256 by 256, x
        // runs from 0 to min(255, 256) = 255.
        const Vector2 half(image.getWidth() / 2.0f, image.getHeight() / 2.0f);
        return pixelsOf(image, colour, half, half, 0.025f);
    }

    int pixelsOf(const Ogre::Image& image, const Ogre::ColourValue& colour, const Vector2& at, const Vector2& half,
                 float tolerance)
    {
        int n = 0;
        // The box is clamped to the picture and inclusive at both ends: at (10, 10) with half (4,
        // 4) it covers 6 to 14 on each axis, 81 pixels.
        const int x0 = std::max(0, static_cast<int>(at.x - half.x));
        const int y0 = std::max(0, static_cast<int>(at.y - half.y));
        const int x1 = std::min(static_cast<int>(image.getWidth()) - 1, static_cast<int>(at.x + half.x));
        const int y1 = std::min(static_cast<int>(image.getHeight()) - 1, static_cast<int>(at.y + half.y));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
            {
                const Ogre::ColourValue c = image.getColourAt(x, y, 0);
                // Unlike sameColour, the comparison is strict.
                n += std::fabs(c.r - colour.r) < tolerance && std::fabs(c.g - colour.g) < tolerance &&
                             std::fabs(c.b - colour.b) < tolerance
                         ? 1
                         : 0;
            }
        return n;
    }
}
