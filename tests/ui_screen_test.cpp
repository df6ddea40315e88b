// A screen file in the running engine with the interface component installed: its pictures are
// drawn where the file puts them, a picture that cannot be found is named in the log and draws
// nothing, and mouse and key events that come in through the engine's input reach the callbacks
// bound to views, in interface coordinates.
#include "SpriteWindow.h"
#include "TestApplication.h"
#include "ui/input/uiInputManager.h"
#include "ui/pyro/uiPyroRoot.h"
#include "ui/utils/uiComponentUI.h"
#include "ui/utils/uiLogicUI.h"
#include "ui/utils/uiScavenger.h"
#include "ui/utils/uiSpriteManager.h"
#include "ui/views/uiPicture.h"
#include "vrxEngine.h"
#include "vrxInputManager.h"
#include "vrxMask.h"
#include "vrxResourceManager.h"
#include "vrxXml.h"
#include "vrxXmlResource.h"

#include <Ogre.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace vrx
{
    namespace
    {
        // Expected pixel colours; black is what the screenshot shows where nothing was drawn.
        const Ogre::ColourValue kRed(1, 0, 0), kBlue(0, 0, 1), kBlack(0, 0, 0);

        // Everything one callback saw.
        struct sSeen
        {
            // Every view a callback was called with, in call order; mouse and key callbacks both
            // append here.
            std::vector<cView*> views;
            // Absolute pointer positions from mouse events, one per mouse callback call.
            std::vector<Vector2> positions;
            std::vector<OIS::KeyCode> keys;
        };
        // Kept at namespace scope because the bound callbacks are plain functions with nothing
        // else to write to; SetUp and the tests reset it so each check sees only its own calls.
        sSeen g_seen;

        // Records the view and the event's absolute X and Y as floats, so the tests can compare
        // them with interface coordinates.
        Bool onPress(cView* view, const OIS::MouseEvent& evt, OIS::MouseButtonID)
        {
            g_seen.views.push_back(view);
            g_seen.positions.push_back(Vector2(static_cast<Float>(evt.state.X.abs), static_cast<Float>(evt.state.Y.abs)));
            return true;
        }

        // Discards the view first and then records it like onPress, so the click is still counted
        // after the view has been handed to the scavenger.
        Bool onPressDiscarding(cView* view, const OIS::MouseEvent& evt, OIS::MouseButtonID id)
        {
            // A view that must go because of a click goes to the scavenger, never deleted here.
            cScavenger::discard(view);
            return onPress(view, evt, id);
        }

        // Records the view and the key code; it returns false where onPress returns true.
        Bool onKey(cView* view, const OIS::KeyEvent& evt)
        {
            g_seen.views.push_back(view);
            g_seen.keys.push_back(evt.key);
            return false;
        }

        class ScreenTest : public ::testing::Test
        {
        protected:
            // The component has to be created and installed inside onCreateComponents, which
            // start() runs, so that the interface singletons exist before the screen file is
            // loaded. Each child element of the screen file becomes one parentless cPicture, in
            // file order, until getChildAt fails. The tests rely on that order: red first, blue
            // second, the missing picture last.
            void SetUp() override
            {
                g_seen = sSeen();
                m_app.delegate().onCreateComponents = [this] {
                    m_component.reset(new cComponentUI());
                    cEngine::getSingleton().installComponent(m_component.get());
                };
                m_app.start();
                Ogre::ResourcePtr resource = iResourceManager::getSingleton().getXml("UI/Test/Screen.xml");
                iXml* screen = static_cast<cXmlResource*>(resource.get())->getXml();
                iXml* element = nullptr;
                for (UInt i = 0; screen->getChildAt(i, element, nullptr); ++i)
                {
                    m_pictures.push_back(new cPicture(nullptr));
                    m_pictures.back()->loadXML(element);
                }
            }

            // Pictures already in the scavenger's garbage are left to freeAll, so none is deleted
            // twice. A test that already uninstalled and reset the component leaves m_component
            // null, so uninstalling is skipped.
            void TearDown() override
            {
                for (cPicture* picture : m_pictures)
                    if (!cScavenger::isInGarbage(picture))
                        delete picture;
                cScavenger::freeAll();
                if (m_component)
                    cEngine::getSingleton().uninstallComponent(m_component.get());
                m_component.reset();
                m_app.shutdown();
            }

            Ogre::ColourValue screenshotAt(unsigned x, unsigned y)
            {
                // Saves the window to an image on each call and reads the pixel at (x, y) on depth
                // slice 0.
                return m_app.windowImage("ui_screen_test.png").getColourAt(x, y, 0);
            }

            // Casts the interface to the engine's own input manager so a test can call its OIS
            // listener methods directly, as if a device had sent the event.
            cInputManager& input() { return static_cast<cInputManager&>(iInputManager::getSingleton()); }
            cInputManagerUI& ui() { return cInputManagerUI::getSingleton(); }

            test::TestApplication m_app;
            std::unique_ptr<cComponentUI> m_component;
            std::vector<cPicture*> m_pictures;
        };

        ::testing::AssertionResult near(const Ogre::ColourValue& expected, const Ogre::ColourValue& actual)
        {
            // Defers to the shared test helper, so every colour check here uses one tolerance.
            return test::sameColour(expected, actual);
        }
    }

    TEST_F(ScreenTest, PicturesOfTheScreenFileAreDrawnAndAMissingOneIsNamedAndSkipped)
    {
        // Red, blue and the missing picture: a child that fails to load is still made into a
        // picture.
        ASSERT_EQ(3u, m_pictures.size());
        // At least two frames, so the pictures are drawn before the screenshot is taken.
        ASSERT_TRUE(m_app.frames(2));
        EXPECT_TRUE(near(kRed, screenshotAt(40, 30)));
        EXPECT_TRUE(near(kRed, screenshotAt(31, 21)));
        // Just outside the red picture's left edge, while (31, 21) is just inside its corner.
        EXPECT_TRUE(near(kBlack, screenshotAt(28, 30)));
        EXPECT_TRUE(near(kBlue, screenshotAt(100, 30)));
        EXPECT_TRUE(near(kBlue, screenshotAt(100, 42))) << "turned by 45 degrees, its corner points down";
        EXPECT_TRUE(near(kBlack, screenshotAt(160, 30))) << "a missing picture draws nothing";
        // The failed load leaves only this log line to show for it.
        EXPECT_NE(std::string::npos, m_app.readLog().find("Can't load picture 'UI/Test/missing.png'"));
    }

    TEST_F(ScreenTest, APictureDeletedBetweenFramesLeavesNoSpriteToDraw)
    {
        ASSERT_TRUE(m_app.frames(2));
        cPicture* red = m_pictures.front();
        const cSpriteManager::tSpriteList& listed = cSpriteManager::getSingleton().getSprites();
        // The sprite is looked up by address, which shows that the manager's list holds pointers
        // into the picture itself.
        ASSERT_NE(listed.end(), std::find(listed.begin(), listed.end(), &red->getSprite()))
            << "the frame's list holds the picture's sprite until the next frame draws it";

        // The bytes of the control object. A sprite pointer that falls in this range would point
        // into the picture that is about to be freed.
        const char* begin = reinterpret_cast<const char*>(static_cast<cControl*>(red));
        const char* end = begin + sizeof(cControl);
        delete red;
        // Removed from the fixture's list so TearDown does not delete it a second time.
        m_pictures.erase(m_pictures.begin());
        for (const sSpriteElement* sprite : listed)
        {
            const char* at = reinterpret_cast<const char*>(sprite);
            EXPECT_FALSE(at >= begin && at < end) << "a sprite of the deleted picture would be drawn from freed memory";
        }
        // After two more frames the red area is background again while the blue picture is
        // untouched.
        ASSERT_TRUE(m_app.frames(2));
        EXPECT_TRUE(near(kBlack, screenshotAt(40, 30)));
        EXPECT_TRUE(near(kBlue, screenshotAt(100, 30)));
    }

    TEST_F(ScreenTest, EngineInputReachesBoundCallbacksInInterfaceCoordinates)
    {
        cPicture* red = m_pictures[0];
        cPicture* blue = m_pictures[1];
        // Bound twice on purpose; the count below expects this pair to be called only once.
        ui().bindMousePress(red, &onPress);
        ui().bindMousePress(red, &onPress);
        ui().bindMousePress(blue, &onPressDiscarding);
        ui().bindKeyPress(red, &onKey);

        // Width and height are given because the event carries the window size. Windowed, the
        // interface position equals the pointer position (41, 33).
        OIS::MouseState state;
        state.width = 1024;
        state.height = 768;
        state.X.abs = 41;
        state.Y.abs = 33;
        input().mousePressed(OIS::MouseEvent(nullptr, state), OIS::MB_Left);
        // One call for red and one for blue.
        ASSERT_EQ(2u, g_seen.views.size()) << "each bound view once, a pair bound twice only once";
        EXPECT_EQ(Vector2(41, 33), g_seen.positions[0]);
        EXPECT_EQ(Vector2(41, 33), ui().getMousePosition());
        EXPECT_TRUE(cScavenger::isInGarbage(blue));
        EXPECT_FALSE(blue->isVisible()) << "discarded: hidden at once";

        // Unbound before the next frame, which frees the discarded picture.
        ui().unbindMousePress(blue, &onPressDiscarding);
        ASSERT_TRUE(m_app.frames(1));
        EXPECT_FALSE(cScavenger::isInGarbage(blue)) << "deleted after that frame";
        // The scavenger has now deleted blue, so it must leave the fixture's list before TearDown.
        m_pictures.erase(m_pictures.begin() + 1);

        // Reaches red's onKey, which returns false.
        input().keyPressed(OIS::KeyEvent(nullptr, OIS::KC_A, 'a'));
        EXPECT_EQ(OIS::KC_A, g_seen.keys.at(0));

        ui().unbindMousePress(red, &onPress);
        ui().unbindKeyPress(red, &onKey);
        // A fresh record, so the last check sees only the press below.
        g_seen = sSeen();
        input().mousePressed(OIS::MouseEvent(nullptr, state), OIS::MB_Left);
        EXPECT_TRUE(g_seen.views.empty()) << "nothing bound any more";
    }

    TEST_F(ScreenTest, RealPointerClicksArriveThroughTheWholeInputPath)
    {
        cPicture* red = m_pictures[0];
        ui().bindMousePress(red, &onPress);
        ASSERT_TRUE(m_app.frames(1));
        size_t handle = 0;
        // The native window id, handed to xdotool so the move and the click target this window.
        cEngine::getSingleton().getRenderWindow()->getCustomAttribute("WINDOW", &handle);
        const std::string command = "xdotool mousemove --window " + std::to_string(handle) + " 57 44 click 1";
        // Zero from system() means the command ran and succeeded, which needs xdotool and a
        // display.
        ASSERT_EQ(0, std::system(command.c_str()));
        // The click comes through the window system, so frames are pumped until it arrives: at
        // most 50 frames with 10 ms pauses.
        for (int i = 0; i < 50 && g_seen.positions.empty(); ++i)
        {
            ASSERT_TRUE(m_app.frames(1));
            usleep(10000);
        }
        ASSERT_FALSE(g_seen.positions.empty());
        EXPECT_EQ(Vector2(57, 44), g_seen.positions.back());
        ui().unbindMousePress(red, &onPress);
    }

    TEST_F(ScreenTest, FullScreenDrawsIntoACentredFourByThreeAreaAndInputFollowsIt)
    {
        cEngine& engine = cEngine::getSingleton();
        engine.setFullScreen(true);
        ASSERT_TRUE(m_app.frames(2));
        ASSERT_TRUE(engine.isFullScreen());
        const Vector2 window = engine.getWindowSize();
        const Vector2& resolution = engine.getResolution();
        // The widest 4:3 area that fits the window. For a 1920 x 1080 window, used is {min(1440,
        // 1920), min(1440, 1080)} = {1440, 1080}, centred with an offset of (240, 0).
        const Float used[2] = {static_cast<Float>(std::min(static_cast<int>(window.y * 4 / 3), static_cast<int>(window.x))),
                               static_cast<Float>(std::min(static_cast<int>(window.x * 0.75f), static_cast<int>(window.y)))};
        const cSpriteManager& sprites = cSpriteManager::getSingleton();
        EXPECT_FLOAT_EQ(used[0] / resolution.x, sprites.getScreenScale()[0]);
        EXPECT_FLOAT_EQ(used[1] / resolution.y, sprites.getScreenScale()[1]);
        EXPECT_FLOAT_EQ((window.x - used[0]) / 2, sprites.getScreenOffset()[0]);
        EXPECT_FLOAT_EQ((window.y - used[1]) / 2, sprites.getScreenOffset()[1]);

        cPicture* red = m_pictures[0];
        ui().bindMousePress(red, &onPress);
        OIS::MouseState state;
        state.X.abs = 580;
        state.Y.abs = 300;
        input().mousePressed(OIS::MouseEvent(nullptr, state), OIS::MB_Left);
        ui().unbindMousePress(red, &onPress);
        ASSERT_EQ(1u, g_seen.positions.size());
        const Float* offset = sprites.getScreenOffset();
        const Float* scale = sprites.getScreenScale();
        // Subtract the offset, truncate, divide by the scale, truncate again. With the 1920 x 1080
        // window and, for instance, a 1024 x 768 resolution, the scale is 1.40625: (580 − 240) /
        // 1.40625 = 241.8 gives 241, and 300 / 1.40625 = 213.3 gives 213.
        const Vector2 expected(static_cast<Float>(static_cast<int>(static_cast<Float>(static_cast<int>(580 - offset[0])) / scale[0])),
                               static_cast<Float>(static_cast<int>(static_cast<Float>(static_cast<int>(300 - offset[1])) / scale[1])));
        EXPECT_EQ(expected, g_seen.positions[0]);
        EXPECT_NE(Vector2(580, 300), g_seen.positions[0]) << "the area is scaled, so the position must move";
        // Back to windowed mode before TearDown shuts the application down.
        engine.setFullScreen(false);
    }

    TEST_F(ScreenTest, ComponentOwnsTheParticleRootAndFreesDiscardedViewsBeforeItsServices)
    {
        // Installing the component creates the particle root, which logs its start.
        EXPECT_NE(nullptr, cPyroRoot::getSingletonPtr());
        EXPECT_NE(std::string::npos, m_app.readLog().find("-*- Initialize Pyro -*-"));
        EXPECT_EQ(m_component.get(), cComponentUI::getSingletonPtr()) << "the installed component is the one";

        // The last picture, the one that failed to load, is taken from the fixture's list so
        // TearDown never sees it.
        cPicture* doomed = m_pictures.back();
        m_pictures.pop_back();
        cScavenger::discard(doomed);
        // Uninstalled while a view is still in the garbage: afterwards the garbage is empty and
        // the particle root, sprite manager and interface input manager singletons are all gone.
        cEngine::getSingleton().uninstallComponent(m_component.get());
        m_component.reset();
        EXPECT_EQ(0u, cScavenger::getGarbageCount());
        EXPECT_EQ(nullptr, cPyroRoot::getSingletonPtr());
        EXPECT_EQ(nullptr, cSpriteManager::getSingletonPtr());
        EXPECT_EQ(nullptr, cInputManagerUI::getSingletonPtr());
    }

    TEST_F(ScreenTest, MaskedOverlapTestsLookAtTheSetPixelsOnly)
    {
        // Masks made from pictures. As the cases show, half's set pixels lie on the left of the
        // control, red's cover it all.
        const MaskPtr solid = Ogre::static_pointer_cast<cMask>(iResourceManager::getSingleton().getMask("UI/Test/red.png"));
        const MaskPtr half = Ogre::static_pointer_cast<cMask>(iResourceManager::getSingleton().getMask("UI/Test/half.png"));
        ASSERT_TRUE(solid && half);
        // Two 80 x 80 controls; only b is moved by the cases.
        cControl a(nullptr), b(nullptr);
        a.setSize(Vector2(80, 80));
        b.setSize(Vector2(80, 80));
        struct sCase
        {
            Vector2 b;
            Bool masks, expected;
            const char* name;
        };
        // With null masks collide returns true even for controls far apart. With masks, b at +70
        // overlaps only a's clear right strip, while b at −70 overlaps a's set left strip.
        const sCase cases[] = {
            {Vector2(1000, 1000), false, true, "without masks everything collides"},
            {Vector2(70, 0), true, false, "overlapping only the clear half"},
            {Vector2(-70, 0), true, true, "overlapping the set half"},
            {Vector2(0, 200), true, false, "apart"},
            {Vector2(-79.5f, 0), true, true, "half a pixel over the set edge"},
        };
        for (const sCase& c : cases)
        {
            b.setPosition(c.b);
            EXPECT_EQ(c.expected, cControl::collide(&a, &b, c.masks ? half : MaskPtr(), c.masks ? solid : MaskPtr())) << c.name;
        }
    }
}
