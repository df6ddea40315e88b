// Particle emitters of our kit with a seeded random source: how many particles live over time, how
// long they live, reset, placement and scale, explosions, and what reaches the graphics device.
#include "PyroRecordingDevice.h"
#include "pyro/PyroException.h"
#include "pyro/PyroFormat.h"
#include "pyro/PyroParticleLibrary.h"
#include "pyro/PyroRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace vrx
{
    namespace
    {
        using namespace PyroParticles;
        using test::PyroRecordingDevice;

        // A layer that does nothing until a test says.
        sLayerDesc quietLayer(const std::string& name)
        {
            // Life and size are both fixed, so particle counts and quad corners come out exact.
            // The tests set rate, bursts or explosions themselves.
            sLayerDesc layer;
            layer.name = name;
            layer.lifeMin = layer.lifeMax = 1.0f;
            layer.sizeMin = layer.sizeMax = 10.0f;
            return layer;
        }

        // A library over a recording device and a seeded generator, and the emitter of one layer set.
        class PyroEmitterTest : public ::testing::Test
        {
        protected:
            // Init comes before any file is loaded. The random lambda reads m_random on every
            // draw, so a test that reseeds m_random, or replaces the source with SetRandom,
            // changes what later particles get.
            void SetUp() override
            {
                m_library.Init(&m_device);
                m_library.SetRandom([this] { return m_random.Next(); });
            }
            // Destroys the one emitter a test left in m_emitter. A test that destroys it itself
            // must clear m_emitter to nullptr, or TearDown would destroy it a second time.
            void TearDown() override
            {
                if (m_emitter)
                    m_emitter->Destroy();
            }

            // Builds a one-emitter effect named "Test", serialises it with WriteEffect and loads
            // it back through a memory file, so every test also passes through the file reader and
            // its checks. A second call replaces m_file and m_emitter, so the caller destroys the
            // earlier emitter first.
            IPyroParticleEmitter& make(const std::vector<sLayerDesc>& layers)
            {
                sEffectDesc effect;
                effect.emitters.push_back({"Test", layers});
                const std::vector<std::uint8_t> bytes = WriteEffect(effect);
                CPyroMemoryFile io(bytes);
                m_file = m_library.LoadPyroFile(io);
                m_emitter = m_file->CreateEmitter("Test");
                return *m_emitter;
            }

            // What the effect control does: steps of at most 0.05 s, move first, then advance.
            void play(float seconds, float step = 0.05f, bool emit = true)
            {
                // The step count is rounded, not truncated, so a span such as 0.75 - 0.25 that
                // comes out as 9.9999 steps in float still plays 10; play(0.25f) runs 5 steps.
                for (int n = static_cast<int>(std::lround(seconds / step)); n > 0; --n)
                {
                    m_emitter->Move(m_time, step);
                    // The 0, 0 give the place where this step's particles are born. With emit
                    // false, particles age and die but none are born.
                    m_emitter->Advance(m_time, step, 0, 0, -1, emit);
                    // m_time only feeds the time argument. Tests that compute spans from it, as
                    // the steady-rate rows do, rely on it tracking the seconds already played.
                    m_time += step;
                }
            }

            // The device is declared before the library and the file, and members are destroyed in
            // reverse order, so m_file goes first, then m_library, then the device.
            PyroRecordingDevice m_device;
            CPyroRandom m_random{1234};
            CPyroParticleLibrary m_library;
            std::unique_ptr<IPyroFile> m_file;
            // Not owned here: it is released through Destroy in TearDown, never by delete.
            IPyroParticleEmitter* m_emitter = nullptr;
            float m_time = 0;
        };
    }

    TEST_F(PyroEmitterTest, SteadyRateFillsUpThenHoldsAsManyAsLiveAtOnce)
    {
        sLayerDesc layer = quietLayer("steady");
        layer.rate = 10;
        layer.lifeMin = layer.lifeMax = 1.02f;
        IPyroParticleEmitter& emitter = make({layer});

        struct Row
        {
            float until;
            int alive;
        };
        // Ten a second, each living just over a second: ten at once once the first have died.
        for (const Row& row : {Row{0.25f, 2}, Row{0.75f, 7}, Row{1.75f, 10}, Row{5.05f, 10}, Row{9.95f, 10}})
        {
            // Plays only the span since the previous row, so the rows build on each other: 0.25 s
            // is 5 steps, then the 0.75 s row adds 10 more. With a life of 1.02 s the count
            // settles at 10 and then holds through 9.95 s.
            play(row.until - m_time);
            EXPECT_EQ(row.alive, emitter.GetNumParticles()) << "at " << row.until << " s";
        }
    }

    TEST_F(PyroEmitterTest, CountsHardlyDependOnTheStepSize)
    {
        sLayerDesc layer = quietLayer("steady");
        layer.rate = 40;
        layer.lifeMin = layer.lifeMax = 0.5f;
        // Room far above the 20 expected, so the layer limit plays no part in the count.
        layer.maxParticles = 1000;
        IPyroParticleEmitter& emitter = make({layer});
        for (float step : {0.01f, 0.02f, 0.05f, 0.25f})
        {
            // Reset restarts the same emitter for each step size. 40 a second, each living 0.5 s,
            // gives 40 * 0.5 = 20 at once; the tolerance of 1 lets a coarse step such as 0.25 s (8
            // steps over 2 s) be one off.
            emitter.Reset();
            play(2.0f, step);
            EXPECT_NEAR(20, emitter.GetNumParticles(), 1) << "step " << step;
        }
    }

    TEST_F(PyroEmitterTest, ParticlesLiveBetweenTheirShortestAndLongestLife)
    {
        sLayerDesc layer = quietLayer("burst");
        layer.burstCount = 50;
        layer.lifeMin = 0.5f;
        layer.lifeMax = 1.0f;
        IPyroParticleEmitter& emitter = make({layer});

        // 0.45 s is 9 steps, short of the 0.5 s shortest life. The next 0.3 s reaches 0.75 s,
        // between the two lives, and the last 0.3 s brings the total to 1.05 s, past the 1.0 s
        // longest.
        play(0.45f);
        EXPECT_EQ(50, emitter.GetNumParticles()) << "none dies before its shortest life";
        play(0.3f);
        EXPECT_GT(emitter.GetNumParticles(), 0);
        EXPECT_LT(emitter.GetNumParticles(), 50);
        play(0.3f);
        EXPECT_EQ(0, emitter.GetNumParticles()) << "all are gone after the longest life";
    }

    TEST_F(PyroEmitterTest, WithoutEmittingParticlesAgeButNoneAreBorn)
    {
        sLayerDesc layer = quietLayer("steady");
        layer.rate = 10;
        IPyroParticleEmitter& emitter = make({layer});
        play(0.55f);
        ASSERT_EQ(5, emitter.GetNumParticles());
        // The layer keeps quietLayer's 1 s life, so a further second without emission outlasts
        // every particle born so far.
        play(1.0f, 0.05f, false);
        EXPECT_EQ(0, emitter.GetNumParticles()) << "the five died and none followed them";
    }

    TEST_F(PyroEmitterTest, ResetEmptiesTheEmitterAndStartsItsOwnClockAgain)
    {
        // A layer that emits only in its first 0.3 seconds shows the clock start again.
        sLayerDesc layer = quietLayer("opening");
        layer.rate = 20;
        // Emission ends at 0.3 s of the emitter's own time: 20 a second for 0.3 s gives the 6
        // expected, and the 5 s life keeps all 6 alive through the second played.
        layer.stop = 0.3f;
        layer.lifeMin = layer.lifeMax = 5.0f;
        IPyroParticleEmitter& emitter = make({layer});

        play(1.0f);
        const int first = emitter.GetNumParticles();
        EXPECT_EQ(6, first);
        // m_time keeps counting on from 1.0 after Reset. Getting the same 6 after the next second
        // therefore shows the layer's window is measured from the reset, not from the time passed
        // to Move and Advance.
        emitter.Reset();
        EXPECT_EQ(0, emitter.GetNumParticles());
        // Render must cope with no particles at all by issuing no draw.
        emitter.Render();
        EXPECT_TRUE(m_device.draws.empty()) << "an empty emitter draws nothing";
        play(1.0f);
        EXPECT_EQ(first, emitter.GetNumParticles());
    }

    TEST_F(PyroEmitterTest, PositionAndScalePlaceAndSizeTheQuads)
    {
        // The effect control puts the emitter at Position * (1 - s), scales it by s and emits at
        // Position: the particle stays at Position and shrinks.
        sLayerDesc layer = quietLayer("still");
        layer.burstCount = 1;
        IPyroParticleEmitter& emitter = make({layer});
        // The emitter sits at (50, 30) and the particle is born at (100, 60). Size 10 scaled by
        // 0.5 gives a quad 5 wide, so each corner lies 2.5 from (100, 60), as the expected table
        // holds.
        emitter.SetPosition(50, 30, 0);
        emitter.SetScale(0.5f);
        // A single Advance with no Move: the burst of one is born within this step.
        emitter.Advance(0, 0.05f, 100, 60, -1, true);
        emitter.Render();

        ASSERT_EQ(1u, m_device.draws.size());
        const auto& v = m_device.draws[0].vertices;
        ASSERT_EQ(4u, v.size());
        // The corners run from (97.5, 57.5) along x, then down y, then back, one quad of four
        // vertices.
        const float expected[4][2] = {{97.5f, 57.5f}, {102.5f, 57.5f}, {102.5f, 62.5f}, {97.5f, 62.5f}};
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_FLOAT_EQ(expected[i][0], v[static_cast<size_t>(i)].x) << "corner " << i;
            EXPECT_FLOAT_EQ(expected[i][1], v[static_cast<size_t>(i)].y) << "corner " << i;
        }
        // The first corner starts u at 0 and the third corner ends v at 1.
        EXPECT_FLOAT_EQ(0, v[0].u);
        EXPECT_FLOAT_EQ(1, v[2].v);
    }

    TEST_F(PyroEmitterTest, TheSameSeedPlaysTheSameEffect)
    {
        sLayerDesc layer = quietLayer("spray");
        layer.rate = 30;
        layer.speedMin = 20;
        layer.speedMax = 90;
        layer.spread = 180;
        // Speed, direction and start place all draw on the generator, so a different seed moves
        // the quads.
        layer.shape = SHAPE_CIRCLE;
        layer.shapeA = 15;
        IPyroParticleEmitter& emitter = make({layer});

        // Each frame reseeds the shared generator, resets the emitter and plays one second. It
        // clears earlier draws so draws[0] is this frame's first batch; at() throws rather than
        // reading an empty list.
        auto frame = [&](std::uint32_t seed) {
            m_random.Seed(seed);
            emitter.Reset();
            play(1.0f);
            m_device.draws.clear();
            emitter.Render();
            return m_device.draws.at(0).vertices;
        };
        const auto first = frame(77);
        const auto again = frame(77);
        const auto other = frame(78);
        ASSERT_EQ(first.size(), again.size());
        for (size_t i = 0; i < first.size(); ++i)
            EXPECT_EQ(first[i].x, again[i].x);
        // The sprays are compared by x alone; a different number of vertices also counts as a
        // difference.
        bool differs = first.size() != other.size();
        for (size_t i = 0; !differs && i < first.size(); ++i)
            differs = first[i].x != other[i].x;
        EXPECT_TRUE(differs) << "another seed gives another spray";
    }

    TEST_F(PyroEmitterTest, ADyingParticleBurstsIntoTheLayerItNamesInItsTint)
    {
        sLayerDesc rocket = quietLayer("rocket");
        rocket.burstCount = 2;
        rocket.lifeMin = rocket.lifeMax = 0.5f;
        rocket.tints = {{1, 0, 0}};
        // Index 1 in the layer list is the star layer, and each dying rocket asks for 30 stars.
        rocket.explodeLayer = 1;
        rocket.explodeCount = 30;
        sLayerDesc star = quietLayer("star");
        // Two rockets dying together ask for 2 * 30 = 60 stars; this cap keeps 50 of them.
        star.maxParticles = 50;
        IPyroParticleEmitter& emitter = make({rocket, star});

        play(0.45f);
        EXPECT_EQ(2, emitter.GetNumParticles());
        // This takes play to 0.55 s, past the rockets' 0.5 s life. The stars keep quietLayer's 1 s
        // life, so only stars are counted and drawn.
        play(0.1f);
        EXPECT_EQ(50, emitter.GetNumParticles()) << "two bursts of 30, held to the layer's 50";
        emitter.Render();
        ASSERT_EQ(1u, m_device.draws.size());
        EXPECT_EQ(0xff0000ffu, m_device.draws[0].vertices[0].diffuse) << "stars take the rocket's red";
    }

    TEST_F(PyroEmitterTest, TheHighestRandomDrawStillPicksAnExistingTint)
    {
        sLayerDesc layer = quietLayer("tinted");
        layer.burstCount = 1;
        layer.tints = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        // Set before make, this replaces the seeded source from SetUp, so every draw returns the
        // top of the range. With three tints the pick must land on index 2, not 3.
        m_library.SetRandom([] { return CPyroRandom::MAX; });
        IPyroParticleEmitter& emitter = make({layer});
        play(0.05f);
        emitter.Render();
        ASSERT_EQ(1u, m_device.draws.size());
        EXPECT_EQ(0xffff0000u, m_device.draws[0].vertices[0].diffuse) << "the last tint, blue";
    }

    TEST_F(PyroEmitterTest, EachLayerDrawsWithItsBlendInBatchesOfTheDevicesSize)
    {
        sLayerDesc glow = quietLayer("glow");
        // 700 particles exceed one batch, so this additive layer splits into 512 and 188. Smoke's
        // 3 particles follow in a draw of their own with the default blend.
        glow.burstCount = 700;
        glow.maxParticles = 1000;
        glow.blend = LAYER_BLEND_ADD;
        sLayerDesc smoke = quietLayer("smoke");
        smoke.burstCount = 3;
        IPyroParticleEmitter& emitter = make({glow, smoke});
        play(0.05f);
        emitter.Render();

        struct Row
        {
            int source, destination, quads;
        };
        // Draws come in layer order: both glow batches, then smoke.
        ASSERT_EQ(3u, m_device.draws.size());
        const Row rows[] = {{PyroGraphics::BLEND_SRC_ALPHA, PyroGraphics::BLEND_ONE, 512},
                            {PyroGraphics::BLEND_SRC_ALPHA, PyroGraphics::BLEND_ONE, 188},
                            {PyroGraphics::BLEND_SRC_ALPHA, PyroGraphics::BLEND_INV_SRC_ALPHA, 3}};
        for (size_t i = 0; i < 3; ++i)
        {
            EXPECT_EQ(rows[i].source, m_device.draws[i].source) << "draw " << i;
            EXPECT_EQ(rows[i].destination, m_device.draws[i].destination) << "draw " << i;
            EXPECT_EQ(rows[i].quads, m_device.draws[i].quads) << "draw " << i;
            EXPECT_EQ(nullptr, m_device.draws[i].texture) << "layers without an image draw untextured";
        }
        // Exactly one vertex format is set over the whole render.
        EXPECT_EQ(std::vector<unsigned>{PyroGraphics::VF_PARTICLE}, m_device.vertexFormats);
    }

    TEST_F(PyroEmitterTest, ALongPauseEndsAndLeavesAtMostTheLayersLimit)
    {
        sLayerDesc layer = quietLayer("busy");
        layer.rate = 1000;
        layer.burstCount = 10;
        layer.burstInterval = 0.01f;
        layer.maxParticles = 100;
        // In the single 1e6 s step the rate and bursts ask for vast numbers, and the lives are
        // long enough that none die. The call must return and leave only the cap.
        layer.lifeMin = layer.lifeMax = 1e6f;
        IPyroParticleEmitter& emitter = make({layer});
        // One step of a million seconds, not many small ones.
        emitter.Move(0, 1e6f);
        emitter.Advance(0, 1e6f, 0, 0, -1, true);
        EXPECT_EQ(100, emitter.GetNumParticles());
    }

    TEST_F(PyroEmitterTest, HugeRatesAndExplosionsStayWithinTheLayersLimits)
    {
        // A rate far past what an integer holds fills the layer and no more.
        sLayerDesc flood = quietLayer("flood");
        flood.rate = 3e38f;
        flood.maxParticles = 120;
        // The first emitter is destroyed and cleared below, before the second make, so TearDown
        // handles only the chain emitter.
        make({flood});
        play(2.0f);
        EXPECT_EQ(120, m_emitter->GetNumParticles());
        m_emitter->Destroy();
        m_emitter = nullptr;

        // A full layer whose every particle dies at once into sixteen of its own kind: the layer
        // takes what it can hold, however many explosions are asked for.
        sLayerDesc chain = quietLayer("chain");
        // 4096 particles, each dying after 0.06 s and asking for 16, request 65536 in all into
        // their own layer of 4096.
        chain.burstCount = 4096;
        chain.maxParticles = 4096;
        chain.lifeMin = chain.lifeMax = 0.06f;
        chain.explodeLayer = 0;
        chain.explodeCount = 16;
        make({chain});
        // Forty steps of 0.05 s cover 2 s, many generations of the chain; ASSERT_LE stops at the
        // first step that overfills.
        for (int step = 0; step < 40; ++step)
        {
            play(0.05f);
            ASSERT_LE(m_emitter->GetNumParticles(), 4096);
        }
        EXPECT_GT(m_emitter->GetNumParticles(), 0) << "the chain goes on";
    }

    TEST_F(PyroEmitterTest, DeviceFailuresAreTheKitsErrors)
    {
        sLayerDesc layer = quietLayer("one");
        layer.burstCount = 1;
        IPyroParticleEmitter& emitter = make({layer});
        play(0.05f);
        // The particle is already alive, so the failure strikes when Render hands vertex data to
        // the device.
        m_device.failSetData = true;
        EXPECT_THROW(emitter.Render(), CPyroException);

        PyroRecordingDevice refusing;
        refusing.failBuffers = true;
        CPyroParticleLibrary library;
        try
        {
            // If Init does not throw, FAIL records a fatal failure and returns from the test.
            library.Init(&refusing);
            FAIL() << "a library without its vertex buffer must not start";
        }
        catch (const CPyroException& e)
        {
            EXPECT_STREQ("Can't create particles vertex buffer", e.what());
        }
    }

    TEST_F(PyroEmitterTest, AnEmitterOutlivingItsLibraryDrawsNothing)
    {
        sLayerDesc layer = quietLayer("one");
        layer.burstCount = 1;
        IPyroParticleEmitter& emitter = make({layer});
        play(0.05f);
        // The library is shut down while the emitter still exists. Render must then draw nothing,
        // and TearDown still destroys the emitter afterwards.
        m_library.Done();
        emitter.Render();
        EXPECT_TRUE(m_device.draws.empty());
    }
}
