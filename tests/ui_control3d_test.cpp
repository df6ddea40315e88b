// Models and effects in a screen of the running engine: the game's windmill drawn and turned by its
// animation, the cross-fade between two animations, the listeners, controls without a model, and a
// particle effect shining where the screen puts it.
#include "TestApplication.h"
#include "ui/utils/uiComponentUI.h"
#include "ui/utils/uiScavenger.h"
#include "ui/views/uiControl3d.h"
#include "ui/views/uiPyroEffect.h"
#include "vrxRandom.h"
#include "vrxEngine.h"
#include "vrxResourceManager.h"
#include "vrxTime.h"
#include "vrxXml.h"
#include "vrxXmlResource.h"

#include "pyro/PyroParticleEmitter.h"

#include <Ogre.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>

namespace vrx
{
    namespace
    {
        // Each list holds animation names in the order the listeners received them. Tests reset it
        // by assigning a fresh value, so only calls made after that point are counted.
        struct sHeard
        {
            std::vector<String> played, cycled, stopped;
        };
        // The listeners are free functions with no context pointer, so what they hear is kept in
        // this one file-level object.
        sHeard g_heard;

        // Each listener ignores the control and appends the animation name to its own list.
        void onPlay(cControl3d*, const String& name) { g_heard.played.push_back(name); }
        void onCycle(cControl3d*, const String& name) { g_heard.cycled.push_back(name); }
        void onStop(cControl3d*, const String& name) { g_heard.stopped.push_back(name); }

        // Starts the test application with a UI component installed, loads the model screen, and
        // deletes every view a test registers in m_views.
        class Control3dTest : public ::testing::Test
        {
        protected:
            void SetUp() override
            {
                // Clears the names heard in an earlier test before this test's listeners can add
                // to them.
                g_heard = sHeard();
                // The hook is set before start() so the component exists and is installed while
                // the engine starts.
                m_app.delegate().onCreateComponents = [this] {
                    m_component.reset(new cComponentUI());
                    cEngine::getSingleton().installComponent(m_component.get());
                };
                m_app.start();
                // The resource manager is used only after start(). The screen's root element is
                // kept for element lookups, and the resource is held so that element stays usable
                // until TearDown.
                XmlResourcePtr document(iResourceManager::getSingleton().getXml("UI/Test/Models.xml"));
                m_screen = document->getXml();
                m_document = document;
            }

            // Runs in reverse order of setup: views are deleted, then the scavenger frees its
            // objects, the document is released, and the component is uninstalled before the
            // application shuts down.
            void TearDown() override
            {
                for (cView* view : m_views)
                    delete view;
                cScavenger::freeAll();
                m_document.reset();
                // The component exists only if start() reached the component hook.
                if (m_component)
                    cEngine::getSingleton().uninstallComponent(m_component.get());
                m_component.reset();
                m_app.shutdown();
            }

            // Fails the current test, naming the element, when the screen has no child of that
            // name. In that case it returns null.
            iXml* element(const String& name)
            {
                iXml* found = nullptr;
                EXPECT_TRUE(m_screen->getChild(name, found)) << name;
                return found;
            }

            // Builds a parentless control from the named screen element and registers it for
            // deletion in TearDown. "Turned" is the other element used.
            cControl3d* windmill(const String& name = "Windmill")
            {
                cControl3d* control = new cControl3d(nullptr);
                control->loadXML(element(name));
                m_views.push_back(control);
                return control;
            }

            // One frame of the game clock, then the control's own step, as the interface runs it.
            static void step(cControl3d* control, Float dt)
            {
                // Advances the global clock first, so process() sees the new time. The cast is
                // needed because update is called on the concrete clock.
                static_cast<cTime&>(iTime::getSingleton()).update(dt);
                control->process();
            }

            // Writes the render window to a PNG in the test binary directory and reads it back.
            // The false argument leaves the ifstream, which the stream does not own, open for its
            // destructor.
            Ogre::Image screenshot()
            {
                const String path = String(VRX_TEST_BINARY_DIR) + "/ui_control3d_test.png";
                cEngine::getSingleton().getRenderWindow()->writeContentsToFile(path);
                Ogre::Image image;
                std::ifstream file(path, std::ios::binary);
                Ogre::DataStreamPtr stream(new Ogre::FileStreamDataStream(&file, false));
                image.load(stream, "png");
                return image;
            }

            test::TestApplication m_app;
            std::unique_ptr<cComponentUI> m_component;
            XmlResourcePtr m_document;
            iXml* m_screen = nullptr;
            std::vector<cView*> m_views;
        };

        ::testing::AssertionResult near(const Ogre::ColourValue& expected, const Ogre::ColourValue& actual)
        {
            // Allows four 8-bit steps of difference per colour channel; alpha is not compared.
            const float tolerance = 4.0f / 255.0f;
            if (std::fabs(expected.r - actual.r) <= tolerance && std::fabs(expected.g - actual.g) <= tolerance &&
                std::fabs(expected.b - actual.b) <= tolerance)
                return ::testing::AssertionSuccess();
            return ::testing::AssertionFailure() << "expected " << expected << ", found " << actual;
        }

        // The tower and blade colours are as drawn on screen; black is the empty background.
        const Ogre::ColourValue kTower(0.80f, 0.62f, 0.42f), kBlade(0.95f, 0.93f, 0.85f), kBlack(0, 0, 0);
    }

    TEST_F(Control3dTest, TheWindmillIsDrawnInItsScreenAndItsRotorTurns)
    {
        cControl3d* mill = windmill();
        // A null entity would mean the element loaded no model.
        ASSERT_TRUE(mill->getEntity());
        mill->playAnimation("Turn", true, false);
        // The interface collects its sprites after a frame is drawn: the second frame shows them.
        ASSERT_TRUE(m_app.frames(2, 0.0f));
        // After two frames of zero time the rotor is still at the animation's start.
        Ogre::Image still = screenshot();
        // Twice the model's size, its y axis up the screen: the tower's front at model (10, -30).
        EXPECT_TRUE(near(kTower, still.getColourAt(320, 360, 0)));
        EXPECT_TRUE(near(kBlack, still.getColourAt(300, 130, 0))) << "above the top blade";
        // The rotor's first blade points right from the hub at model (0, 30).
        EXPECT_TRUE(near(kBlade, still.getColourAt(360, 244, 0)));

        // About an eighth of a turn later that blade has moved on and the place is empty.
        ASSERT_TRUE(m_app.frames(5, 0.05f));
        // Five frames of 0.05 s make 0.25 s. Turn lasts 2 s, so 0.25 / 2 is an eighth of a turn.
        Ogre::Image turned = screenshot();
        // The blade has left the probed pixel, while the tower stays where it was.
        EXPECT_TRUE(near(kBlack, turned.getColourAt(360, 244, 0)));
        EXPECT_TRUE(near(kTower, turned.getColourAt(320, 360, 0)));
    }

    TEST_F(Control3dTest, AnimationsOfTheSkeletonByName)
    {
        cControl3d* mill = windmill();
        StringVectorPtr names = mill->getAnimationNames();
        ASSERT_TRUE(names);
        // The names come back in alphabetical order, Sway before Turn.
        EXPECT_EQ((StringVector{"Sway", "Turn"}), *names) << "the skeleton keeps them by name";
        EXPECT_TRUE(mill->hasAnimation("Sway"));
        EXPECT_FALSE(mill->hasAnimation("Dance"));
        EXPECT_FLOAT_EQ(2.0f, mill->getAnimationLength("Turn"));
        // An unknown name gives -1, the same value as a control with no model.
        EXPECT_EQ(-1.0f, mill->getAnimationLength("Dance"));
        // Playing an unknown name on a loaded model throws a String.
        EXPECT_THROW(mill->playAnimation("Dance", true, false), String) << "the renderer's error, on the call stack";

        // A control without a model has no animations, and neither has a copy of it.
        cControl3d* empty = new cControl3d(nullptr);
        m_views.push_back(empty);
        EXPECT_FALSE(empty->getAnimationNames());
        EXPECT_FALSE(empty->hasAnimation("Turn"));
        EXPECT_EQ(-1.0f, empty->getAnimationLength("Turn"));
        // Copying a control that has no model gives a copy that also has no entity.
        cControl3d* copy = new cControl3d(*empty);
        m_views.push_back(copy);
        EXPECT_FALSE(copy->getEntity());
        EXPECT_EQ(0u, copy->getNumRenderOperations());
        // Without an entity, playing an unknown name is ignored instead of throwing.
        copy->playAnimation("Turn", true, true);
        EXPECT_FALSE(copy->isAnimationPlaying());
        copy->show();
        ASSERT_TRUE(m_app.frames(1)) << "drawn with nothing to draw";
    }

    TEST_F(Control3dTest, CrossFadeCyclesAndListeners)
    {
        cControl3d* mill = windmill();
        mill->setOnPlay(onPlay);
        mill->setOnCycle(onCycle);
        mill->setOnStop(onStop);

        mill->playAnimation("Turn", true, false);
        // Playing the same animation again still calls onPlay, but the state keeps looping as the
        // first call set it.
        mill->playAnimation("Turn", false, true);
        EXPECT_EQ((std::vector<String>{"Turn", "Turn"}), g_heard.played) << "played again: only the listener hears";
        EXPECT_TRUE(mill->getCurrentAnimationState()->getLoop());

        // With 0.1 s of Turn left the fade to Sway takes 0.1 s, not the blend time of 0.2 s.
        mill->setAnimationTime(1.9f);
        mill->playAnimation("Sway", true, true);
        Ogre::AnimationState* turn = mill->getPreviousAnimation();
        Ogre::AnimationState* sway = mill->getCurrentAnimationState();
        ASSERT_TRUE(turn && sway);
        // At 0.05 s into a 0.1 s fade, each animation weighs 0.5.
        step(mill, 0.05f);
        EXPECT_NEAR(0.5f, sway->getWeight(), 1e-4f);
        EXPECT_NEAR(0.5f, turn->getWeight(), 1e-4f);
        // 0.05 + 0.06 = 0.11 s passes the 0.1 s fade. The previous state is cleared and disabled,
        // and Sway weighs 1.
        step(mill, 0.06f);
        EXPECT_FALSE(mill->getPreviousAnimation());
        EXPECT_FALSE(turn->getEnabled());
        EXPECT_EQ(1.0f, sway->getWeight());

        // A looping animation that passes its end has finished a cycle; a non-looping one ends.
        g_heard = sHeard();
        mill->setAnimationTime(1.55f);
        // 1.55 + 0.1 passes Sway's end, so the looping animation reports one cycle and keeps
        // playing.
        step(mill, 0.1f);
        EXPECT_EQ(std::vector<String>{"Sway"}, g_heard.cycled);
        EXPECT_TRUE(mill->isAnimationPlaying());
        // Turn does not loop here. 1.95 + 0.1 = 2.05 passes its 2 s end, so it also reports a
        // cycle and stops playing. It adds nothing to the stop list, which holds only Sway after
        // stopAnimation.
        mill->playAnimation("Turn", false, false);
        mill->setAnimationTime(1.95f);
        step(mill, 0.1f);
        EXPECT_EQ((std::vector<String>{"Sway", "Turn"}), g_heard.cycled);
        EXPECT_FALSE(mill->isAnimationPlaying());

        // Held still while PlayAnimation is off.
        mill->playAnimation("Sway", true, false);
        // While PlayAnimation is off, a 0.5 s step leaves the time at 0.
        mill->setPlayAnimation(false);
        step(mill, 0.5f);
        EXPECT_EQ(0.0f, mill->getAnimationTime());

        mill->stopAnimation();
        EXPECT_EQ(std::vector<String>{"Sway"}, g_heard.stopped);
        EXPECT_FALSE(mill->isAnimationPlaying());
    }

    TEST_F(Control3dTest, PlacementBlendTimeAndCopies)
    {
        cControl3d* turned = windmill("Turned");
        // The Turned element gives a yaw of 90 degrees, read back in radians.
        EXPECT_FLOAT_EQ(Ogre::Math::HALF_PI, turned->getYaw().valueRadians());
        turned->setYaw(Ogre::Radian(0));
        // The sprite is fetched before the world matrix is read; its result is not used.
        turned->getSprite();
        EXPECT_EQ(Vector3(10, 20, -0.5f), turned->getWorldMatrix().getTrans());
        // The matrix diagonal (1, -1, 1) shows the y axis flipped.
        EXPECT_EQ(Vector3(1, -1, 1), Vector3(turned->getWorldMatrix()[0][0], turned->getWorldMatrix()[1][1],
                                             turned->getWorldMatrix()[2][2]));

        cControl3d* mill = windmill();
        try
        {
            // A blend time of 0 is refused with an InvalidParametersException. Its description and
            // source are checked, and the blend time stays at its default of 0.2.
            mill->setSkeletalAnimationBlendTime(0.0f);
            ADD_FAILURE() << "a blend time of 0 was taken";
        }
        catch (const Ogre::InvalidParametersException& e)
        {
            EXPECT_EQ("Use blendTime > 0.f", e.getDescription());
            EXPECT_EQ("void cEntityActor::setSkeletalAnimationBlendTime(Float blendTime)", e.getSource());
        }
        EXPECT_EQ(0.2f, mill->getSkeletalAnimationBlendTime());

        mill->setSkeletalAnimationBlendTime(0.5f);
        mill->setOnPlay(onPlay);
        mill->playAnimation("Sway", true, false);
        // Both copies are taken while Sway plays and a listener is set.
        cControl3d* first = new cControl3d(*mill);
        cControl3d* second = new cControl3d(*mill);
        m_views.push_back(first);
        m_views.push_back(second);
        ASSERT_TRUE(first->getEntity() && second->getEntity());
        const String a = first->getEntity()->getName(), b = second->getEntity()->getName();
        ASSERT_EQ(0u, a.find("Control3d_"));
        // Entity names are "Control3d_" plus a number, and the second copy's number is one higher.
        // For example, Control3d_7 is followed by Control3d_8.
        EXPECT_EQ("Control3d_" + std::to_string(std::stoi(a.substr(10)) + 1), b);
        EXPECT_EQ(0.5f, first->getSkeletalAnimationBlendTime());
        EXPECT_EQ(Vector3(2, 2, 2), first->getScale());
        // A copy keeps the blend time and scale but is not playing, and it gets no listeners.
        EXPECT_FALSE(first->isAnimationPlaying());
        first->playAnimation("Turn", true, false);
        EXPECT_EQ(std::vector<String>{"Sway"}, g_heard.played) << "a copy has no listeners";
    }

    TEST_F(Control3dTest, AnEffectOfTheScreenShinesWhereItStands)
    {
        // Seeds the random source so particle emission is the same on every run.
        seedRandom(2);
        cPyroEffect* sparkle = new cPyroEffect(nullptr, "");
        m_views.push_back(sparkle);
        sparkle->loadXML(element("Sparkle"));
        sparkle->start(false, 0.0f, nullptr, nullptr);
        // Thirty frames of 1/30 s each let the effect run for one second.
        ASSERT_TRUE(m_app.frames(30, 1.0f / 30.0f));
        Ogre::Image image = screenshot();
        // Counts pixels whose red channel exceeds 0.3 in a square of side 2 * half centred on (cx,
        // cy). For half = 100 that is 40000 pixels.
        auto lit = [&image](unsigned cx, unsigned cy, unsigned half) {
            int count = 0;
            for (unsigned y = cy - half; y < cy + half; ++y)
                for (unsigned x = cx - half; x < cx + half; ++x)
                    count += image.getColourAt(x, y, 0).r > 0.3f;
            return count;
        };
        // More than 200 of the 40000 pixels around the effect's place must be lit.
        EXPECT_GT(lit(700, 300, 100), 200) << "the sparkle at its place, twice its size";
        EXPECT_EQ(0, lit(300, 600, 100)) << "and nothing elsewhere";
        EXPECT_GT(sparkle->getEmitter()->GetNumParticles(), 10);
    }

    TEST(EffectsSwitchedOff, AnEffectLoadsNothingReadsNoKeysAndStaysIdle)
    {
        test::TestApplication app;
        // Takes the shipped constants, asserts the attribute appears in exactly that form, and
        // flips it to true.
        String constants = test::readFile(String(VRX_TEST_SOURCE_DIR) + "/data/game/common/constants.xml");
        const String shipped = "no_pyro=\"false\"";
        const size_t at = constants.find(shipped);
        ASSERT_NE(String::npos, at);
        constants.replace(at, shipped.size(), "no_pyro=\"true\"");
        // The per-user copy of the constants wins over the shipped one.
        ASSERT_EQ(0, std::system(("mkdir -p '" + app.sharedDir() + "common'").c_str()));
        std::ofstream(app.sharedDir() + "common/constants.xml") << constants;
        std::unique_ptr<cComponentUI> component;
        // Installs the UI component through the same hook the fixture uses.
        app.delegate().onCreateComponents = [&component] {
            component.reset(new cComponentUI());
            cEngine::getSingleton().installComponent(component.get());
        };
        app.start();
        EXPECT_TRUE(cComponentUI::getSingleton().isPyroDisabled());
        {
            // Scoped so the document and effect are destroyed before the component is uninstalled
            // and the application shuts down.
            XmlResourcePtr document(iResourceManager::getSingleton().getXml("UI/Test/Models.xml"));
            iXml* element = nullptr;
            EXPECT_TRUE(document->getXml()->getChild("Sparkle", element));
            cPyroEffect effect(nullptr, "");
            effect.loadXML(element);
            // With effects switched off, loading the element creates no emitter and leaves the
            // scale at 1.
            EXPECT_FALSE(effect.getEmitter());
            EXPECT_EQ(1.0f, effect.getScale()) << "PyroScale is not read";
            effect.start(false, 0.0f, nullptr, nullptr);
            // Starting does nothing, and frames still run with the idle effect present.
            EXPECT_FALSE(effect.isPlaying());
            EXPECT_TRUE(app.frames(2));
        }
        // Uninstalls the component before releasing it and shutting down, the same order as the
        // fixture's TearDown.
        cEngine::getSingleton().uninstallComponent(component.get());
        component.reset();
        app.shutdown();
    }
}
