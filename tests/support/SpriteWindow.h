// A bare rendering window for tests of the interface's drawing: a private display, the rendering
// library with its GL render system, one window with a scene manager, camera and viewport, and the
// game clock. Pictures are made in memory and the window's pixels read back.
#pragma once

#include "XvfbDisplay.h"
#include "vrxTypes.h"

#include <OgreColourValue.h>
#include <OgreImage.h>
#include <OgreTexture.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Ogre
{
    class Root;
    class RenderWindow;
    class SceneManager;
    class Viewport;
}

namespace vrx
{
    class cTime;
}

namespace vrx::test
{
    class SpriteWindow
    {
    public:
        SpriteWindow(unsigned width = 256, unsigned height = 256);
        ~SpriteWindow();

        SpriteWindow(const SpriteWindow&) = delete;
        SpriteWindow& operator=(const SpriteWindow&) = delete;

        // A texture of width x height texels from colours given row by row.
        Ogre::TexturePtr makeTexture(const String& name, unsigned width, unsigned height,
                                     const std::vector<Ogre::ColourValue>& texels);
        // A texture of one colour.
        Ogre::TexturePtr makeTexture(const String& name, unsigned width, unsigned height, const Ogre::ColourValue& colour);

        // Renders one frame and reads the window back.
        void render();
        Ogre::ColourValue pixel(unsigned x, unsigned y) const;
        void save(const String& name) const;
        size_t lastBatchCount() const { return m_batches; }

        Ogre::Root* root() const { return m_root; }
        Ogre::RenderWindow* window() const { return m_window; }
        Ogre::SceneManager* sceneManager() const { return m_scene; }
        Ogre::Viewport* viewport() const { return m_viewport; }
        cTime& time() const { return *m_time; }

    private:
        XvfbDisplay m_display;
        Ogre::Root* m_root = nullptr;
        Ogre::RenderWindow* m_window = nullptr;
        Ogre::SceneManager* m_scene = nullptr;
        Ogre::Viewport* m_viewport = nullptr;
        std::unique_ptr<cTime> m_time;
        Ogre::Image m_image;
        size_t m_batches = 0;
    };

    // Whether two colours match within a few steps of 8-bit precision (alpha is not compared).
    ::testing::AssertionResult sameColour(const Ogre::ColourValue& expected, const Ogre::ColourValue& actual,
                                          float tolerance = 3.0f / 255.0f);

    // The picture's pixels within 6 steps of 8-bit precision of the colour in each channel.
    int pixelsOf(const Ogre::Image& image, const Ogre::ColourValue& colour);
    // The same count within the box of half size `half` around `at`, and a tolerance of one's own.
    int pixelsOf(const Ogre::Image& image, const Ogre::ColourValue& colour, const Vector2& at, const Vector2& half,
                 float tolerance);
}
