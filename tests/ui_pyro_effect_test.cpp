// The particle effect control on a clock the test drives: how long a timed effect plays, when its
// finish function is called, looping, auto kill, the start offset, how frame time is cut into
// simulation steps, where the emitter is placed and how copies are made. The effects are the
// game's own, drawn into a recording device.
#include "PyroRecordingDevice.h"
#include "ui/pyro/uiPyroResource.h"
#include "ui/pyro/uiPyroResourceManager.h"
#include "ui/pyro/uiPyroRoot.h"
#include "ui/utils/uiScavenger.h"
#include "ui/views/uiPyroEffect.h"
#include "vrxRandom.h"
#include "vrxTime.h"
#include "vrxXml.h"

#include "pyro/PyroParticleEmitter.h"

#include <OgreDataStream.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include <cmath>
#include <memory>

namespace vrx
{
    namespace
    {
        struct sFinishLog
        {
            int calls = 0;
            void* data = nullptr;
        };

        // Stores the pointer it was given, so a test can check that the finish function receives
        // the data passed to start.
        void onFinish(void* data)
        {
            sFinishLog* log = static_cast<sFinishLog*>(data);
            ++log->calls;
            log->data = data;
        }

        class PyroEffectTest : public ::testing::Test
        {
        protected:
            static void SetUpTestSuite()
            {
                // Empty plugin and config file names; the one codec plugin is loaded by hand.
                s_root = new Ogre::Root("", "", String(VRX_TEST_BINARY_DIR) + "/ui_pyro_effect_test.log");
                s_root->loadPlugin(std::string(VRX_OGRE_PLUGIN_DIR) + "/Codec_STBI");
                Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
                groups.createResourceGroup("GameData");
                // The pack is added recursively to its own group, which is the group the resource
                // manager loads from below.
                groups.addResourceLocation(String(VRX_TEST_BINARY_DIR) + "/data-stage/Data.pack", "FileSystem",
                                           "GameData", true);
                s_device = new test::PyroRecordingDevice();
                s_pyro = new cPyroRoot();
                // The unique_ptr hands the device to the pyro root, so TearDownTestSuite deletes
                // the root and never deletes s_device itself.
                s_pyro->initialize(std::unique_ptr<PyroParticles::PyroGraphics::IDevice>(s_device));
                // The shared clock that frames() advances; effects read their frame time from it.
                s_time = new cTime();
            }

            static void TearDownTestSuite()
            {
                // Deletes in the reverse order of creation.
                delete s_time;
                delete s_pyro;
                delete s_root;
            }

            // Reseeds before every test so that particle counts and positions repeat from run to
            // run.
            void SetUp() override { seedRandom(11); }

            void TearDown() override
            {
                // The scavenger is emptied before the effects the fixture still owns are deleted.
                cScavenger::freeAll();
                for (cPyroEffect* effect : m_effects)
                    delete effect;
            }

            // An effect from the attributes of one XML element.
            cPyroEffect* effect(const String& attributes)
            {
                const String text = "<Effect " + attributes + "/>";
                // The stream reads text's buffer without taking ownership (freeOnClose false), so
                // text must outlive it; it is used only inside this function.
                Ogre::DataStreamPtr stream(new Ogre::MemoryDataStream("effect.xml", const_cast<char*>(text.data()),
                                                                      text.size(), false, true));
                cXml xml;
                EXPECT_TRUE(xml.load(stream, TIXML_ENCODING_UTF8));
                cPyroEffect* made = new cPyroEffect(nullptr, "");
                made->loadXML(&xml);
                // Kept so that TearDown deletes it.
                m_effects.push_back(made);
                return made;
            }

            // Runs frames of dt seconds through the effect, as the interface does once a frame.
            static void frames(cPyroEffect* effect, int count, Float dt)
            {
                for (int i = 0; i < count; ++i)
                {
                    // The clock is updated before process, so each frame sees its own dt.
                    s_time->update(dt);
                    effect->process();
                }
            }

            // Takes an effect that discarded itself out of the list the fixture deletes.
            void forget(cPyroEffect* effect) { m_effects.erase(std::find(m_effects.begin(), m_effects.end(), effect)); }

            static Ogre::Root* s_root;
            static test::PyroRecordingDevice* s_device;
            static cPyroRoot* s_pyro;
            static cTime* s_time;
            std::vector<cPyroEffect*> m_effects;
        };

        Ogre::Root* PyroEffectTest::s_root = nullptr;
        test::PyroRecordingDevice* PyroEffectTest::s_device = nullptr;
        cPyroRoot* PyroEffectTest::s_pyro = nullptr;
        cTime* PyroEffectTest::s_time = nullptr;
    }

    TEST_F(PyroEffectTest, PlayTimeFinishFunctionLoopAndAutoKill)
    {
        // Frames of a quarter second add up exactly.
        const Float dt = 0.25f;
        struct Row
        {
            const char* what;
            const char* attributes;
            Bool autoKill;
            Float time;
            int framesBeforeEnd; // frames that play without ending; -1 for endless
            int finishCalls;     // after the end
            Bool playingAfter;
            Bool discarded;
        };
        // The offset rows: time 3 less offset 1 leaves 2 seconds, so 7 frames; an offset of 3 is
        // at least the time of 2, so the first frame ends the play.
        const Row rows[] = {
            {"endless", "PyroFile='Effects/dust.pyro'", false, 0, -1, 0, true, false},
            {"timed, auto kill", "PyroFile='Effects/dust.pyro'", true, 1.5f, 5, 1, false, true},
            {"timed without auto kill keeps no finish function", "PyroFile='Effects/dust.pyro' AnimLoop='false'",
             false, 1.5f, 5, 0, false, false},
            {"live time, looping", "PyroFile='Effects/dust.pyro' LiveTime='2'", false, 0, 7, 0, true, false},
            {"live time, once", "PyroFile='Effects/dust.pyro' LiveTime='2' AnimLoop='false'", false, 0, 7, 0, false, false},
            {"offset shortens the play", "PyroFile='Effects/dust.pyro' TimeOffset='1' AnimLoop='false'", true, 3, 7, 1,
             false, true},
            {"offset as long as the play ends it at once", "PyroFile='Effects/dust.pyro' TimeOffset='3'", true, 2, 0, 1,
             false, true},
        };
        for (const Row& row : rows)
        {
            SCOPED_TRACE(row.what);
            cPyroEffect* e = effect(row.attributes);
            ASSERT_TRUE(e->getEmitter());
            sFinishLog log;
            e->start(row.autoKill, row.time, onFinish, &log);
            ASSERT_TRUE(e->isPlaying());
            // An endless row plays 40 frames, which is 10 seconds, and must still be playing.
            const int played = row.framesBeforeEnd < 0 ? 40 : row.framesBeforeEnd;
            frames(e, played, dt);
            EXPECT_TRUE(e->isPlaying());
            EXPECT_EQ(0, log.calls) << "no finish before the time is up";
            if (row.framesBeforeEnd < 0)
                continue;
            frames(e, 1, dt);
            EXPECT_EQ(row.finishCalls, log.calls);
            // The data is checked only when the finish function was actually called.
            if (row.finishCalls)
            {
                EXPECT_EQ(&log, log.data);
            }
            EXPECT_EQ(row.playingAfter, e->isPlaying());
            EXPECT_EQ(row.discarded, cScavenger::isInGarbage(e));
            // A discarded effect belongs to the scavenger from now on, so it gets no more frames.
            if (row.discarded)
                forget(e);
            // Whatever happened, later frames call the finish function no more.
            if (!row.discarded)
            {
                frames(e, 3, dt);
                EXPECT_EQ(row.finishCalls, log.calls);
            }
        }
    }

    TEST_F(PyroEffectTest, ALoopingEffectStartsAgainWithNoParticlesAndItsLiveTime)
    {
        cPyroEffect* e = effect("PyroFile='Effects/dust.pyro' LiveTime='2'");
        e->start(false, 0, nullptr, nullptr);
        // Seven frames are 1.75 seconds, still inside the live time of 2.
        frames(e, 7, 0.25f);
        EXPECT_GT(e->getEmitter()->GetNumParticles(), 10);
        // The eighth frame reaches 2 seconds: the particles are cleared, the remaining time starts
        // again at 2, and the total goes on counting.
        frames(e, 1, 0.25f);
        EXPECT_EQ(0, e->getEmitter()->GetNumParticles()) << "reset at the end of the live time";
        EXPECT_FLOAT_EQ(2.0f, e->getRemaining());
        EXPECT_FLOAT_EQ(2.0f, e->getTotal()) << "the clock runs on";
    }

    TEST_F(PyroEffectTest, FrameTimeIsGatheredAndSimulatedInShortSteps)
    {
        cPyroEffect* e = effect("PyroFile='Effects/sparks.pyro'");
        e->start(false, 0, nullptr, nullptr);
        // 0.01 is less than the effect's time delta, so the time is only stored as pending; the
        // second 0.01 is enough to simulate the whole 0.02 and empty the pending time.
        frames(e, 1, 0.01f);
        EXPECT_FLOAT_EQ(0.01f, e->getPending()) << "shorter than the time delta: waits";
        EXPECT_EQ(0.0f, e->getTotal());
        frames(e, 1, 0.01f);
        EXPECT_EQ(0.0f, e->getPending());
        EXPECT_FLOAT_EQ(0.02f, e->getTotal());

        // At the end of a timed play the time still gathering is simulated once, no more.
        cPyroEffect* timed = effect("PyroFile='Effects/sparks.pyro' AnimLoop='false'");
        timed->start(false, 0.05f, nullptr, nullptr);
        // Five frames reach the 0.05 play time, which ends the play; whatever time was still
        // pending is simulated then, once.
        frames(timed, 5, 0.01f);
        EXPECT_FALSE(timed->isPlaying());
        EXPECT_NEAR(0.05f, timed->getTotal(), 1e-5f);
        EXPECT_EQ(0.0f, timed->getPending());

        // One frame of 0.2 seconds gives the emitter what four steps of 0.05 seconds give.
        seedRandom(5);
        cPyroEffect* once = effect("PyroFile='Effects/sparks.pyro'");
        PyroResourcePtr file = cPyroResourceManager::getSingleton().load("Effects/sparks.pyro", "GameData");
        PyroParticles::IPyroParticleEmitter* stepped = file->createFirstEmitter();
        once->start(false, 0, nullptr, nullptr);
        seedRandom(5);
        frames(once, 1, 0.2f);
        const int particles = once->getEmitter()->GetNumParticles();
        seedRandom(5);
        for (int i = 0; i < 4; ++i)
        {
            // Move and Advance take the current time (0, 0.05, 0.1, 0.15) and the step, and
            // together they add up to the effect's single 0.2 frame.
            stepped->Move(0.05f * i, 0.05f);
            stepped->Advance(0.05f * i, 0.05f, 0, 0, -1, true);
        }
        EXPECT_GT(particles, 0);
        EXPECT_EQ(stepped->GetNumParticles(), particles);
        // This emitter came straight from the file, not from an effect, so it has to be destroyed
        // here.
        stepped->Destroy();
    }

    TEST_F(PyroEffectTest, TheEmitterIsPlacedSoTheEffectStaysOnItsPositionAtAnyScale)
    {
        // Drawn particles lie around the control's position; the scale shrinks how far they spread.
        auto spread = [this](const char* scale, Vector2& centre) {
            seedRandom(3);
            cPyroEffect* e = effect(String("PyroFile='Effects/sparkle.pyro' Position='100 60' PyroScale='") + scale + "'");
            e->start(false, 0, nullptr, nullptr);
            // Ten frames of 0.1 give one second of particles before the one render that is
            // measured.
            frames(e, 10, 0.1f);
            s_device->draws.clear();
            e->render();
            // centre is the mean of all vertex positions, and far is the largest distance from
            // (100, 60) on each axis.
            Vector2 sum = Vector2::ZERO, far = Vector2::ZERO;
            size_t n = 0;
            for (const auto& draw : s_device->draws)
                for (const auto& v : draw.vertices)
                {
                    sum += Vector2(v.x, v.y);
                    far.x = std::max(far.x, std::fabs(v.x - 100));
                    far.y = std::max(far.y, std::fabs(v.y - 60));
                    ++n;
                }
            EXPECT_GT(n, 0u);
            // Safe to divide because n > 0 was just checked.
            centre = sum / static_cast<Float>(n);
            return far;
        };
        // At scale 0.5 the emitter's place, Position x (1 - s), equals Position x s: other scales
        // tell the two apart.
        Vector2 centreFull;
        const Vector2 full = spread("1", centreFull);
        EXPECT_NEAR(100, centreFull.x, 10);
        EXPECT_NEAR(60, centreFull.y, 10);
        for (const char* scale : {"0.25", "0.5", "2"})
        {
            const Float s = static_cast<Float>(std::atof(scale));
            Vector2 centre;
            const Vector2 far = spread(scale, centre);
            // Example: if the unscaled centre lies (3, −4) from the position, at scale 2 it is
            // expected at (106, 52), and the spread doubles as well.
            const Vector2 expected = Vector2(100, 60) + (centreFull - Vector2(100, 60)) * s;
            EXPECT_NEAR(expected.x, centre.x, 0.5f) << "scale " << scale;
            EXPECT_NEAR(expected.y, centre.y, 0.5f) << "scale " << scale;
            EXPECT_NEAR(full.x * s, far.x, 0.5f) << "scale " << scale;
            EXPECT_NEAR(full.y * s, far.y, 0.5f) << "scale " << scale;
        }
    }

    TEST_F(PyroEffectTest, CopiesAndEffectsWithoutEmitter)
    {
        cPyroEffect* proto = effect("PyroFile='Effects/smoke.pyro' PyroScale='2' LiveTime='3' TimeDelta='0.04' "
                                    "TimeOffset='0.5' UseOffset='true'");
        // The offset is set by hand before the copy, so the copy is checked for carrying it over.
        proto->setOffset(Vector2(4, 5));
        proto->start(false, 0, nullptr, nullptr);
        // The prototype has been playing for two frames, yet the copy starts with no play and a
        // total of 0.
        frames(proto, 2, 0.1f);
        cPyroEffect* copy = new cPyroEffect(*proto);
        m_effects.push_back(copy);
        EXPECT_EQ("Effects/smoke.pyro", copy->getPyroFile());
        EXPECT_TRUE(copy->getEmitter());
        EXPECT_NE(proto->getEmitter(), copy->getEmitter());
        EXPECT_EQ(1.0f, copy->getScale()) << "a copy is drawn at scale 1";
        EXPECT_EQ(3.0f, copy->getLiveTime());
        EXPECT_EQ(0.04f, copy->getTimeDelta());
        EXPECT_EQ(0.5f, copy->getTimeOffset());
        EXPECT_EQ(Vector2(4, 5), copy->getOffset());
        EXPECT_TRUE(copy->isUseOffset());
        EXPECT_FALSE(copy->isPlaying());
        EXPECT_EQ(0.0f, copy->getTotal());
        EXPECT_FALSE(copy->isVisible()) << "the prototype was never shown";

        // No file: nothing to play or draw, and nothing read of the effect's own keys.
        cPyroEffect* idle = effect("LiveTime='5'");
        EXPECT_FALSE(idle->getEmitter());
        EXPECT_EQ(0.0f, idle->getLiveTime());
        // Passing onFinish with null data means any call would dereference null, so the three
        // frames also check that the finish function is never called.
        idle->start(true, 2, onFinish, nullptr);
        EXPECT_FALSE(idle->isPlaying());
        frames(idle, 3, 1.0f);
        s_device->draws.clear();
        idle->render();
        EXPECT_TRUE(s_device->draws.empty());
        sSpriteElement sprite = idle->getSprite();
        // An effect with no emitter still returns a sprite that points back to itself.
        EXPECT_EQ(idle, sprite.selfRenderable) << "it still takes its place among the sprites";
    }

    // A layout (a level's prototypes, the map's puzzle sparkle) may name an effect file that is not
    // there or is not an effect: the effect is made all the same, and starting it plays nothing.
    TEST_F(PyroEffectTest, AnEffectWhoseFileCannotBeLoadedIsMadeAndPlaysNothing)
    {
        // One file is not in the pack and the other is a mesh, not an effect.
        for (const char* file : {"Effects/rain.pyro", "Meshes/Windmill.mesh"})
        {
            cPyroEffect* made = nullptr;
            ASSERT_NO_THROW(made = effect(String("PyroFile='") + file + "' LiveTime='1'")) << file;
            EXPECT_EQ(nullptr, made->getEmitter()) << file;
            made->start(true, 1.0f, nullptr, nullptr);
            EXPECT_FALSE(made->isPlaying()) << file;
            // Eight frames of 0.25 run past the 1 second play time, so auto kill and the end of
            // the play are reached with no emitter.
            frames(made, 8, 0.25f);
        }
    }
}
