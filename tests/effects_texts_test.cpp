// The text effects from start to self-removal on a controlled clock: flying icon texts rising and
// fading over their life, the delayed flying text, melting text, and the scale pulse of a text.
#include "EffectsFixture.h"
#include "Effects/FlyingIconText.h"
#include "Effects/FlyingIconTextExt.h"
#include "Effects/MeltingText.h"
#include "Effects/ScaleEffect.h"
#include "ui/views/uiPicture.h"
#include "ui/views/uiTextLine.h"

#include <gtest/gtest.h>

namespace vrx
{
    namespace
    {
        // Every test starts with the same flying text file written into the game folder.
        class EffectsTextsTest : public test::EffectsFixture
        {
        protected:
            void SetUp() override
            {
                test::EffectsFixture::SetUp();
                // The file gives an offset of (5, 0), a rise of 60 px over 1.5 s, a random radius
                // of 20, and two icons of 8×8 and 16×16.
                writeGameFile("Effects/FlyingIconText.xml",
                              R"(<Fly Enable="true" offset="5 0" fly_up_dir="0 -60" fly_up_time="1.5" random_radius="20">
                                   <Text Visible="true" Enable="true"/>
                                   <Icons><Icon Size="8 8" Visible="true"/><Icon Size="16 16" Visible="true"/></Icons>
                                 </Fly>)");
            }

            // alive only compares the pointer against the root's children, so it is safe to call
            // after the view has deleted itself.
            Bool alive(cView* view) const { return m_root->getChildren().count(view) != 0; }
        };
    }

    TEST_F(EffectsTextsTest, FlyingIconTextRisesFadesAndGoesWhenItsLifeRunsOut)
    {
        // Icon index 1, without a random start.
        cFlyingIconText* text = new cFlyingIconText(m_root.get(), Vector2(100, 200), "+15", 1, false,
                                                    "Effects/FlyingIconText.xml");
        EXPECT_EQ(Vector2(105, 200), text->getPosition()) << "the file's offset is added";
        EXPECT_EQ(Vector2(16, 16), text->getIcon()->getSize()) << "the icon of the index given";
        EXPECT_EQ(UTFString("+15"), text->getText()->getText());
        EXPECT_TRUE(text->getText()->isVisible());
        // 60 px over 1.5 s: 40 px a second, alpha falling by 1/1.5 a second.
        for (int i = 1; i <= 5; ++i)
        {
            frame(0.25f);
            ASSERT_TRUE(alive(text));
            // 60 px / 1.5 s = 40 px/s, so each 0.25 s frame rises 10 px; after 5 frames y is 150.
            EXPECT_NEAR(200 - 10.0f * i, text->getPosition().y, 1e-3f);
            // For example, i = 5 gives 1 − 1.25/1.5 ≈ 0.167.
            EXPECT_NEAR(1 - 0.25f * i / 1.5f, text->getAlpha(), 1e-5f);
            // The text and the icon follow the effect's alpha on every frame.
            EXPECT_EQ(text->getAlpha(), text->getText()->getAlpha());
            EXPECT_EQ(text->getAlpha(), text->getIcon()->getAlpha());
        }
        // The sixth frame brings the total to 1.5 s, the whole fly_up_time.
        frame(0.25f);
        EXPECT_FALSE(alive(text)) << "gone in the frame its life ran out";
    }

    TEST_F(EffectsTextsTest, FlyingIconTextRandomStartLiesInASquareOnOneSide)
    {
        for (int i = 0; i < 50; ++i)
        {
            // Random start on, icon index 0.
            cFlyingIconText* text = new cFlyingIconText(m_root.get(), Vector2(0, 0), "1", 0, true,
                                                        "Effects/FlyingIconText.xml");
            // The shift is measured from the offset-only position (5, 0).
            const Vector2 shift = text->getPosition() - Vector2(5, 0);
            // Both shifts lie within 0..20, a square on the positive side rather than around the
            // point.
            EXPECT_GE(shift.x, 0.0f);
            EXPECT_LE(shift.x, 20.0f);
            EXPECT_GE(shift.y, 0.0f);
            EXPECT_LE(shift.y, 20.0f);
            delete text;
        }
    }

    TEST_F(EffectsTextsTest, FlyingIconTextLooks)
    {
        // Index 7 is past the two icons in the file; the view has no parent and lives on the
        // stack.
        cFlyingIconText plain(nullptr, Vector2::ZERO, "-5", 7, false, "Effects/FlyingIconText.xml");
        EXPECT_EQ(Vector2(1, 1), plain.getIcon()->getSize()) << "no icon at that index: left unloaded";
        plain.setBadColor();
        // With no colour in the file, setBadColor uses (1, 96/255, 96/255, 1).
        EXPECT_EQ(Color(1, 96 / 255.0f, 96 / 255.0f, 1), plain.getText()->getColor());

        // DisableTextColor in the file overrides the default bad colour.
        writeGameFile("Effects/Red.xml", R"(<Fly DisableTextColor="1 0 0 1" fly_up_time="1"/>)");
        cFlyingIconText red(nullptr, Vector2::ZERO, "-5", 0, false, "Effects/Red.xml");
        red.setBadColor();
        EXPECT_EQ(Color(1, 0, 0, 1), red.getText()->getColor());
    }

    TEST_F(EffectsTextsTest, FlyingIconTextWithoutLifeGoesOnItsFirstFrame)
    {
        // Zero life: the text should go on the very first frame.
        writeGameFile("Effects/NoLife.xml", R"(<Fly Enable="true" fly_up_time="0"/>)");
        cFlyingIconText* text = new cFlyingIconText(m_root.get(), Vector2(10, 10), "0", 0, false, "Effects/NoLife.xml");
        frame(0.1f);
        EXPECT_FALSE(alive(text));
    }

    TEST_F(EffectsTextsTest, DelayedFlyingTextAppearsWhenItsDelayExpiresAndMovesAfter)
    {
        // A rise of 30 px over 0.5 s is 60 px/s, and alpha falls by 2 per second.
        writeGameFile("Effects/FlyEcoText.xml",
                      R"(<Eco Enable="true" fly_up_dir="0 -30" fly_up_time="0.5"><Icon Size="4 4"/></Eco>)");
        // A delay of 0.2 s before the text appears.
        cFlyingIconTextExt* text = new cFlyingIconTextExt(m_root.get(), Vector2(50, 50), "+3", 0.2f,
                                                          "Effects/FlyEcoText.xml");
        EXPECT_EQ(0.0f, text->getAlpha());
        EXPECT_FALSE(text->getIcon()->isVisible());
        // After 0.125 s the delay has not expired.
        frame(0.125f);
        EXPECT_EQ(0.0f, text->getAlpha());
        // After 0.25 s the delay is over, but the flight starts only on the next frame.
        frame(0.125f);
        EXPECT_EQ(1.0f, text->getAlpha()) << "visible in the frame the delay expires";
        EXPECT_TRUE(text->getIcon()->isVisible());
        EXPECT_EQ(Vector2(50, 50), text->getPosition()) << "nothing moves in that frame";
        frame(0.125f);
        // After one flight frame: 50 − 60 × 0.125 = 42.5, and alpha 1 − 0.125/0.5 = 0.75.
        EXPECT_NEAR(42.5f, text->getPosition().y, 1e-4f);
        EXPECT_NEAR(0.75f, text->getAlpha(), 1e-5f);
        // Two more frames make 0.375 s of flight.
        for (int i = 0; i < 2; ++i)
            frame(0.125f);
        ASSERT_TRUE(alive(text));
        // The fourth flight frame reaches 0.5 s, and the text goes.
        frame(0.125f);
        EXPECT_FALSE(alive(text));
    }

    TEST_F(EffectsTextsTest, MeltingTextRisesHoldsThenMeltsAway)
    {
        // With an empty file name, the test shows and enables the text itself.
        cMeltingText* text = new cMeltingText(m_root.get(), "");
        text->show();
        text->enable();
        text->setPosition(Vector2(0, 100));
        for (int i = 1; i <= 4; ++i)
        {
            frame(0.25f);
            EXPECT_EQ(1.0f, text->getAlpha()) << "full alpha for the first second";
            // 12.5 px per 0.25 s is 50 px/s upward.
            EXPECT_NEAR(100 - 12.5f * i, text->getPosition().y, 1e-4f);
        }
        frame(0.25f);
        // Alpha falls by 0.5 in 0.25 s after the first second, and the text goes at 1.5 s.
        EXPECT_FLOAT_EQ(0.5f, text->getAlpha());
        ASSERT_TRUE(alive(text));
        frame(0.25f);
        EXPECT_FALSE(alive(text));
    }

    TEST_F(EffectsTextsTest, MeltingTextTakesItsKeysFromItsFile)
    {
        writeGameFile("Effects/FlyRentText.xml",
                      R"(<Rent Visible="true" Enable="true" Lifespan="1" ShowingTime="1" Speed="10"/>)");
        cMeltingText* text = new cMeltingText(m_root.get(), "Effects/FlyRentText.xml");
        for (int i = 0; i < 4; ++i)
            frame(0.25f);
        // 10 px/s × 1 s = 10 px up from 0.
        EXPECT_NEAR(-10.0f, text->getPosition().y, 1e-4f);
        ASSERT_TRUE(alive(text));
        frame(0.25f);
        EXPECT_FALSE(alive(text)) << "no time to melt: gone at once";
    }

    TEST_F(EffectsTextsTest, ScalePulseGrowsToItsPeakAndEndsAtTheBaseSize)
    {
        cTextLine* line = new cTextLine(m_root.get());
        // The base multiplier is 2, so the peak is 2 × 1.2.
        line->setMultiplier(2.0f);
        // Full alpha is needed; the next test shows that the pulse waits while alpha is below 1.
        line->setAlpha(1.0f);
        cScaleEffect* pulse = new cScaleEffect(m_root.get(), line);
        // Amplitude 0.2 over a 0.4 s period.
        pulse->loadXML(element(R"(<Pulse Enable="true" amp="0.2" flash_period="0.4"/>)"));
        EXPECT_FALSE(pulse->isVisible());
        pulse->start();
        for (int i = 0; i < 3; ++i)
            frame(0.1f);
        EXPECT_FLOAT_EQ(2.4f, line->getMultiplier()) << "1.2 times the base at 0.2 s";
        EXPECT_TRUE(pulse->isRunning());
        frame(0.1f);
        // Two more frames make 0.5 s, past the period.
        frame(0.1f);
        EXPECT_FALSE(pulse->isRunning());
        EXPECT_FALSE(pulse->isVisible());
        // The multiplier returns exactly to its base.
        EXPECT_EQ(2.0f, line->getMultiplier());
    }

    TEST_F(EffectsTextsTest, ScalePulseWaitsWhileItsTextFades)
    {
        cTextLine* line = new cTextLine(m_root.get());
        line->setAlpha(0.5f);
        cScaleEffect* pulse = new cScaleEffect(m_root.get(), line);
        pulse->loadXML(element(R"(<Pulse Enable="true" amp="0.2" flash_period="0.4"/>)"));
        pulse->start();
        // One second at alpha 0.5: the pulse keeps running but does not scale.
        for (int i = 0; i < 10; ++i)
            frame(0.1f);
        EXPECT_TRUE(pulse->isRunning());
        EXPECT_EQ(1.0f, line->getMultiplier());
        line->setAlpha(1.0f);
        for (int i = 0; i < 3; ++i)
            frame(0.1f);
        // Once alpha is 1, the pulse peaks at 1.2 × the base of 1.
        EXPECT_FLOAT_EQ(1.2f, line->getMultiplier());
    }

    TEST_F(EffectsTextsTest, ScalePulseWithoutPeriodEndsAtOnce)
    {
        cTextLine* line = new cTextLine(m_root.get());
        line->setAlpha(1.0f);
        cScaleEffect* pulse = new cScaleEffect(m_root.get(), line);
        // No flash_period key.
        pulse->loadXML(element(R"(<Pulse Enable="true" amp="0.2"/>)"));
        pulse->start();
        frame(0.1f);
        EXPECT_FALSE(pulse->isRunning());
        EXPECT_EQ(1.0f, line->getMultiplier());
    }
}
