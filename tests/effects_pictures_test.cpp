// The picture effects from start to self-removal on a controlled clock: clouds drifting across and
// going, fades calling back once, flashes blinking a linked tree for their sweeps, sprite
// animations fading in, holding and out, and the tree alpha they rely on.
#include "EffectsFixture.h"
#include "Effects/Clouds.h"
#include "Effects/FadeEffect.h"
#include "Effects/FlashEffect.h"
#include "Effects/SpriteAnimEffect.h"
#include "Effects/ViewTreeAlpha.h"
#include "ui/views/uiPicture.h"

#include <gtest/gtest.h>

#include <set>

namespace vrx
{
    namespace
    {
        // A cloud that says where it was when it went, as the main menu's clouds leave their list.
        class cWatchedCloud : public cClouds
        {
        public:
            // Both pointers must stay valid until the cloud is destroyed, because the destructor
            // writes through them; each test passes locals that outlive the frames in which the
            // cloud ends.
            cWatchedCloud(cView* parent, Bool* gone, Vector2* lastPosition)
                : cClouds(parent), m_gone(gone), m_last(lastPosition)
            {
            }
            // The position is read here, in the derived destructor, so it is still the cloud's
            // last position when the test compares it with the end point.
            ~cWatchedCloud() override
            {
                *m_gone = true;
                *m_last = getPosition();
            }

        private:
            // Set to true when the cloud is destroyed; the cloud does not own it.
            Bool* m_gone;
            // Receives the cloud's position at destruction; the cloud does not own it.
            Vector2* m_last;
        };

        // Adds two helpers to the shared effects fixture: a writer for the clouds variants file
        // and a frame loop that stops on a flag.
        class EffectsPicturesTest : public test::EffectsFixture
        {
        protected:
            void writeClouds(const std::string& variants)
            {
                // Each child element of the root is one variant, whatever its tag name; the
                // variant test names them A, B and C.
                writeGameFile("Effects/Clouds/Clouds.xml", "<Clouds>" + variants + "</Clouds>");
            }

            // Runs frames until the flag is set, at most limit frames; the count of frames run.
            int framesUntil(const Bool& flag, Float dt, int limit = 1000)
            {
                int frames = 0;
                // The flag is read by reference, so a destructor that sets it during frame() ends
                // the loop. A flag that is already set runs no frame, and a flag that is never set
                // returns limit.
                while (!flag && frames < limit)
                {
                    frame(dt);
                    ++frames;
                }
                return frames;
            }
        };
    }

    TEST_F(EffectsPicturesTest, CloudDriftsAcrossStopsExactlyAtItsEndAndGoes)
    {
        // A single variant: x runs from 0 to 800, and y is drawn once within 100..200.
        writeClouds(R"(<Cloud Visible="true" Enable="true" RangeX="0 800" RangeY="100 200" Speed="100"/>)");
        Bool gone = false;
        Vector2 last;
        // The cloud is owned by m_root; the test never deletes it and waits for it to remove
        // itself.
        cWatchedCloud* cloud = new cWatchedCloud(m_root.get(), &gone, &last);
        // y is fixed at construction, and the end point and the last position must keep the same
        // value.
        const Float y = cloud->getPosition().y;
        EXPECT_EQ(0.0f, cloud->getPosition().x);
        EXPECT_GE(y, 100.0f);
        EXPECT_LE(y, 200.0f);
        // The end point is the end of RangeX at the start's y, so the drift is purely horizontal.
        EXPECT_EQ(Vector2(800, y), cloud->getEndPoint());
        // 800 px at 100 px/s in frames of 0.3 s: the 27th frame would carry it past the end.
        for (int i = 0; i < 26; ++i)
            frame(0.3f);
        ASSERT_FALSE(gone);
        // 26 frames × 0.3 s × 100 px/s = 780 px.
        EXPECT_NEAR(780.0f, cloud->getPosition().x, 0.01f);
        // Without a stop, this frame would carry the cloud to 810. The test expects it to stop at
        // exactly 800 and to be destroyed in the same frame.
        frame(0.3f);
        EXPECT_TRUE(gone);
        EXPECT_EQ(Vector2(800, y), last);
    }

    TEST_F(EffectsPicturesTest, CloudDrawsEveryVariantButNeverPastTheLast)
    {
        // Three variants ending at 100, 200 and 300; the keys each variant leaves out take their
        // defaults.
        writeClouds(R"(<A RangeX="0 100" Speed="1"/><B RangeX="0 200" Speed="1"/><C RangeX="0 300" Speed="1"/>)");
        std::set<Float> ends;
        // With 60 draws, the chance of missing a given variant is (2/3)^60, about 3e-11, so the
        // set check is effectively deterministic. A draw past the last variant would add an end
        // outside the set.
        for (int i = 0; i < 60; ++i)
        {
            cClouds* cloud = new cClouds(m_root.get());
            ends.insert(cloud->getEndPoint().x);
            // The cloud is deleted directly and no frame runs, so only its construction-time draw
            // is tested.
            delete cloud;
        }
        // The extra parentheses keep the braced list's commas from splitting the macro arguments.
        EXPECT_EQ((std::set<Float>{100, 200, 300}), ends);
    }

    TEST_F(EffectsPicturesTest, CloudWithoutDistanceGoesOnItsFirstFrame)
    {
        // The start equals the end, so the cloud has zero distance to travel.
        writeClouds(R"(<Cloud Visible="true" Enable="true" RangeX="300 300" Speed="100"/>)");
        Bool gone = false;
        Vector2 last;
        new cWatchedCloud(m_root.get(), &gone, &last);
        frame(0.1f);
        EXPECT_TRUE(gone);
        // The start and end coincide, so the cloud's last x is 300.
        EXPECT_EQ(300.0f, last.x);
    }

    TEST_F(EffectsPicturesTest, CloudsFileWithoutVariantsIsLoggedAndTheCloudGoes)
    {
        // A Clouds root with no variant at all.
        writeClouds("");
        Bool gone = false;
        Vector2 last;
        new cWatchedCloud(m_root.get(), &gone, &last);
        // Exactly one logged line names the file, so construction reports the problem once.
        EXPECT_EQ(1u, linesWith("Effects/Clouds/Clouds.xml").size());
        // Even without a variant, the cloud removes itself on its first frame.
        frame(0.1f);
        EXPECT_TRUE(gone);
    }

    TEST_F(EffectsPicturesTest, FadeReachesItsTargetThenCallsBackOnTheNextFrameAndHides)
    {
        // Starts at full alpha and fades down to 0.
        cFadeEffect fade(1.0f);
        int calls = 0;
        fade.start(0.0f, 0.5f, [&] { ++calls; });
        // 4 × 0.125 s = 0.5 s, exactly the fade time, so alpha reaches 0 without yet calling back.
        for (int i = 0; i < 4; ++i)
            frame(0.125f);
        EXPECT_EQ(0.0f, fade.getAlpha());
        EXPECT_EQ(0, calls);
        EXPECT_TRUE(fade.isVisible());
        frame(0.125f);
        EXPECT_EQ(1, calls);
        EXPECT_TRUE(fade.isFinished());
        EXPECT_FALSE(fade.isVisible());
        EXPECT_FALSE(fade.isEnabled());
        // A further frame does not call again, so the callback runs at most once.
        frame(0.125f);
        EXPECT_EQ(1, calls);
    }

    TEST_F(EffectsPicturesTest, FadeThatHasNothingToDoCallsBackOnTheFirstFrame)
    {
        struct sCase
        {
            Float from, to, time;
        };
        // The three cases are equal ends, zero time and negative time; each has nothing to
        // interpolate.
        const sCase cases[] = {{0.5f, 0.5f, 1.0f}, {0.2f, 0.8f, 0.0f}, {1.0f, 0.3f, -1.0f}};
        for (const sCase& c : cases)
        {
            cFadeEffect fade(c.from);
            int calls = 0;
            fade.start(c.to, c.time, [&] { ++calls; });
            // One short frame is enough, because alpha jumps straight to the target.
            frame(0.01f);
            EXPECT_EQ(1, calls) << c.from << " to " << c.to << " in " << c.time;
            EXPECT_FLOAT_EQ(c.to, fade.getAlpha());
            EXPECT_TRUE(fade.isVisible()) << "a target above 0 stays shown";
        }
    }

    TEST_F(EffectsPicturesTest, FadeStartedFromNothingShowsItselfAndRises)
    {
        // A fade that starts at alpha 0 is hidden until started.
        cFadeEffect fade(0.0f);
        EXPECT_FALSE(fade.isVisible());
        // The target 2.0 is clamped to 1, and a null callback is accepted.
        fade.start(2.0f, 1.0f, nullptr);
        EXPECT_TRUE(fade.isVisible());
        // The rate uses the clamped target: 0.25 s of a 1 s rise gives 0.25, where a target of 2
        // would give 0.5.
        frame(0.25f);
        EXPECT_FLOAT_EQ(0.25f, fade.getAlpha());
        // The running total is 1.25 s. The target is reached at 1.0 s, on the fourth frame, and
        // the fifth frame marks the fade finished, as in the fade-down test.
        for (int i = 0; i < 4; ++i)
            frame(0.25f);
        EXPECT_TRUE(fade.isFinished());
        EXPECT_EQ(1.0f, fade.getAlpha()) << "the target is clamped to 1";
    }

    TEST_F(EffectsPicturesTest, FlashBlinksItsLinkedTreeForItsSweepsAndEndsAtFullAlpha)
    {
        cPicture* linked = new cPicture(m_root.get());
        // A child of the linked view, to show that the flash reaches the whole tree.
        cPicture* below = new cPicture(linked);
        cFlashEffect* flash = new cFlashEffect(m_root.get());
        // Four sweeps of 0.5 s between min 0.2 and max 1.
        flash->loadXML(element(R"(<F Enable="true" flash_period="0.5" cycles="4" min_alpha="0.2" max_alpha="1"/>)"));
        EXPECT_FALSE(flash->isVisible());
        flash->setLinkedView(linked);
        flash->start();
        // start applies min_alpha at once, down to the linked view's child.
        EXPECT_FLOAT_EQ(0.2f, below->getAlpha());
        Float lowest = 1.0f, highest = 0.0f;
        // 15 × 0.125 s = 1.875 s, just short of the 2 s the sweeps last.
        for (int i = 0; i < 15; ++i)
        {
            frame(0.125f);
            lowest = std::min(lowest, flash->getAlpha());
            highest = std::max(highest, flash->getAlpha());
            // On every frame the flash's own alpha is copied to the child below.
            EXPECT_EQ(flash->getAlpha(), below->getAlpha());
        }
        EXPECT_TRUE(flash->isRunning()) << "four sweeps of 0.5 s take 2 s";
        // Frames sample the sweep in 0.125 s steps, so the lowest seen can sit slightly above 0.2.
        EXPECT_LT(lowest, 0.3f);
        EXPECT_EQ(1.0f, highest);
        // Starting again while running does not restart the count.
        flash->start();
        // This 16th frame brings the total to exactly 2 s, which ends the sweeps and shows that
        // the second start did not reset the count.
        frame(0.125f);
        EXPECT_FALSE(flash->isRunning());
        EXPECT_FALSE(flash->isVisible());
        EXPECT_EQ(1.0f, flash->getAlpha());
        // When it ends, the flash puts the whole linked tree back to alpha 1.
        EXPECT_EQ(1.0f, linked->getAlpha());
        EXPECT_EQ(1.0f, below->getAlpha());
    }

    TEST_F(EffectsPicturesTest, FlashLengthComesFromItsKeys)
    {
        struct sCase
        {
            const char* keys;
            Bool runningAfterTenSeconds;
            int framesRun;
        };
        // The cases are endless cycles, which hit the 100-frame cap; no cycles key; a zero period;
        // and 2 × 0.25 s = 0.5 s, which is 4 frames, with max_alpha 0.
        const sCase cases[] = {
            {R"(flash_period="0.5" cycles="-1")", true, 100},
            {R"(flash_period="0.5")", false, 1},                // no cycles: stops on its first frame
            {R"(flash_period="0" cycles="-1")", false, 0},      // no period: over before it starts
            {R"(flash_period="0.25" cycles="2" max_alpha="0")", false, 4},
        };
        for (const sCase& c : cases)
        {
            cFlashEffect* flash = new cFlashEffect(m_root.get());
            flash->loadXML(element(std::string("<F Enable=\"true\" ") + c.keys + "/>"));
            flash->start();
            int frames = 0;
            // The 100-frame cap (12.5 s) stands in for running forever in the endless case.
            while (flash->isRunning() && frames < 100)
            {
                frame(0.125f);
                ++frames;
                // Each frame's alpha must be a number, including in the zero-period and zero-max
                // cases.
                ASSERT_FALSE(std::isnan(flash->getAlpha())) << c.keys;
            }
            EXPECT_EQ(c.runningAfterTenSeconds, flash->isRunning()) << c.keys;
            EXPECT_EQ(c.framesRun, frames) << c.keys;
            // stop must restore alpha 1 and hide the flash, whether it is still running or already
            // over.
            flash->stop();
            EXPECT_EQ(1.0f, flash->getAlpha());
            EXPECT_FALSE(flash->isVisible());
            // The flash is parented to m_root but deleted here, so each case starts alone.
            delete flash;
        }
    }

    TEST_F(EffectsPicturesTest, FlashCopyBlinksItsOwnLinkedView)
    {
        cFlashEffect proto(m_root.get());
        proto.loadXML(element(R"(<F Enable="true" flash_period="0.5" cycles="1" min_alpha="0.5"/>)"));
        cPicture* target = new cPicture(m_root.get());
        // The copy takes the prototype's keys but a new linked view, and it is not running when
        // built.
        cFlashEffect* copy = new cFlashEffect(proto, target);
        copy->setParent(m_root.get());
        EXPECT_FALSE(copy->isRunning());
        EXPECT_EQ(target, copy->getLinkedView());
        copy->start();
        // min_alpha 0.5 from the prototype is applied to the copy's target on start.
        EXPECT_FLOAT_EQ(0.5f, target->getAlpha());
        // One cycle of 0.5 s is four frames of 0.125 s.
        for (int i = 0; i < 4; ++i)
            frame(0.125f);
        EXPECT_FALSE(copy->isRunning());
        EXPECT_EQ(1.0f, target->getAlpha());
        // Running the copy leaves the prototype untouched.
        EXPECT_FALSE(proto.isRunning());
    }

    TEST_F(EffectsPicturesTest, SpriteAnimationFadesInHoldsFadesOutThenStopsOrGoes)
    {
        // The prototype has no parent and is never framed; it only carries the keys.
        cSpriteAnimEffect proto(nullptr);
        // The phases are 0.5 s fade in, 1 s hold and 0.5 s fade out, 2 s in all.
        proto.loadXML(element(R"(<S Visible="true" Enable="true" ShowTime="0.5" Time="1" HideTime="0.5"/>)"));
        EXPECT_EQ(0.0f, proto.getAlpha());
        for (Bool autoDestroy : {false, true})
        {
            // Each pass makes a fresh copy, so the two autoDestroy cases share nothing but the
            // keys.
            cSpriteAnimEffect* effect = new cSpriteAnimEffect(proto);
            effect->setParent(m_root.get());
            effect->setAutoDestroy(autoDestroy);
            EXPECT_FALSE(effect->getWorking());
            // A frame before setWorking must not advance the animation.
            frame(0.125f);
            EXPECT_EQ(0.0f, effect->getAlpha()) << "a copy waits until it is set working";
            effect->setWorking(true);
            // 4 × 0.125 s = ShowTime of 0.5 s.
            for (int i = 0; i < 4; ++i)
                frame(0.125f);
            EXPECT_FLOAT_EQ(1.0f, effect->getAlpha());
            // 8 × 0.125 s = Time of 1 s at full alpha.
            for (int i = 0; i < 8; ++i)
                frame(0.125f);
            EXPECT_EQ(1.0f, effect->getAlpha());
            // 4 × 0.125 s = HideTime of 0.5 s, ending near alpha 0.
            for (int i = 0; i < 4; ++i)
                frame(0.125f);
            EXPECT_NEAR(0.0f, effect->getAlpha(), 1e-6f);
            EXPECT_TRUE(effect->getWorking()) << "2 s of showing";
            // Only this pass's effect is under m_root, because the first pass's effect was
            // deleted.
            EXPECT_EQ(1u, m_root->getChildren().size());
            // The first frame after the 2 s ends the animation.
            frame(0.125f);
            if (autoDestroy)
                EXPECT_TRUE(m_root->getChildren().empty()) << "removed itself";
            else
            {
                EXPECT_FALSE(effect->getWorking());
                EXPECT_EQ(1u, m_root->getChildren().size());
                // It played once: working again changes nothing.
                effect->setWorking(true);
                frame(0.125f);
                EXPECT_FALSE(effect->getWorking());
                // Without autoDestroy, the test must delete the effect itself.
                delete effect;
            }
        }
    }

    TEST_F(EffectsPicturesTest, TreeAlphaReachesEveryControlBelow)
    {
        cPicture* top = new cPicture(m_root.get());
        cPicture* child = new cPicture(top);
        // A plain view that is not a control sits in the middle of the tree.
        cView* plain = new cView(top);
        cPicture* underPlain = new cPicture(plain);
        setViewTreeAlpha(top, 0.25f);
        // The picture under the plain view also gets the alpha, so the walk passes through
        // non-control views. Only controls are checked, as they are the views with an alpha.
        for (cControl* control : {static_cast<cControl*>(top), static_cast<cControl*>(child), static_cast<cControl*>(underPlain)})
            EXPECT_EQ(0.25f, control->getAlpha());
        // A null root must simply return.
        setViewTreeAlpha(nullptr, 0.5f);
    }
}
