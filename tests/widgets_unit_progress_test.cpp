// The bars over units: the feature bar keeps its value at most its maximum and fades with its
// underlay; the action indicator copies its prototype with a chosen icon, writes "current/max",
// and in round mode steps through the frames of its round picture.
#include "EffectsFixture.h"
#include "UI/UIButton.h"
#include "UI/UnitProgress.h"
#include "ui/views/uiTextLine.h"

#include <gtest/gtest.h>

#include <memory>

namespace vrx::test
{
    namespace
    {
        const char* kPrototype = R"(<UnitProgress Size="40 6" ProgressMaxValue="100"
                                                  ProgressCurrentValue="0" Visible="true" Enable="true">
            <Substrate Size="42 8" Visible="true"/>
            <Icon Size="16 16" Visible="true"/>
            <Text Localized="false" Visible="false"/>
            <CancelBtn Size="12 12" Visible="false"/>
            <RoundProgress Size="24 24" AnimColumns="8" FramesCount="8" Visible="true"/>
            <Icons><I path="one.png"/><I path="two.png"/></Icons>
        </UnitProgress>)";

        class UnitProgressTest : public EffectsFixture
        {
        protected:
            void SetUp() override
            {
                EffectsFixture::SetUp();
                // The prototype is built without a parent and filled from the XML afterwards; each
                // test then makes its own bar by copying it with an icon index.
                m_prototype.reset(new cIconProgress(nullptr));
                m_prototype->loadXML(element(kPrototype));
            }

            void TearDown() override
            {
                m_prototype.reset();
                EffectsFixture::TearDown();
            }

            // Released in TearDown before EffectsFixture::TearDown, the reverse of the order SetUp
            // creates things in.
            std::unique_ptr<cIconProgress> m_prototype;
        };
    }

    TEST_F(UnitProgressTest, TheCurrentValueStaysAtMostTheMaximum)
    {
        cUnitProgress bar(nullptr);
        bar.setMaxValue(10.0f);
        const struct
        {
            // Each case is the value given and the value read back. Over a maximum of 10, 12 is
            // stored as 10 while -3 is kept, so only the upper bound is enforced.
            Float set, stored;
        } cases[] = {{4.0f, 4.0f}, {12.0f, 10.0f}, {-3.0f, -3.0f}};
        for (const auto& c : cases)
        {
            bar.setCurrent(c.set);
            EXPECT_FLOAT_EQ(c.stored, bar.getCurrent()) << c.set;
        }
        // With 8 stored, raising the maximum to 20 leaves it alone, while lowering it to 5 pulls
        // the stored value down to 5. The bound is kept when the maximum shrinks, not only when a
        // value is set.
        bar.setCurrent(8.0f);
        bar.setMaxValue(20.0f);
        EXPECT_FLOAT_EQ(8.0f, bar.getCurrent());
        bar.setMaxValue(5.0f);
        EXPECT_FLOAT_EQ(5.0f, bar.getCurrent());
    }

    TEST_F(UnitProgressTest, TheTextIsTheWholeCurrentValueOverTheWholeMaximum)
    {
        cIconProgress progress(*m_prototype, -1);
        // 42.7 over 100 reads "42/100", and 0.9 over 1 reads "0/1", so the fraction is dropped
        // rather than rounded.
        progress.setCurrent(42.7f);
        EXPECT_EQ("42/100", progress.text()->getText().asUTF8());
        progress.setMaxValue(1.0f);
        progress.setCurrent(0.9f);
        EXPECT_EQ("0/1", progress.text()->getText().asUTF8());
    }

    TEST_F(UnitProgressTest, RoundProgressStepsThroughItsFrames)
    {
        cIconProgress progress(*m_prototype, -1);
        progress.setCurrent(30.0f);
        // Round mode shows the round picture and hides the substrate. It also zeroes
        // m_currentValue, so the 30 set before it is not kept there.
        progress.setRoundProgress(true);
        EXPECT_TRUE(progress.roundProgress()->isOwnVisible());
        EXPECT_FALSE(progress.substrate().isOwnVisible());
        EXPECT_FLOAT_EQ(0.0f, progress.m_currentValue);
        const struct
        {
            Float value;
            // In round mode a value from 0 to 1 picks one of the 8 frames: 0.49 × 8 = 3.92 lands
            // on frame 3. Values of 1 or more stay on frame 7 and negative ones on frame 0, while
            // getCurrent returns each value as given.
            UInt frame;
        } cases[] = {{0.0f, 0}, {0.49f, 3}, {0.999f, 7}, {1.0f, 7}, {3.0f, 7}, {-0.5f, 0}};
        for (const auto& c : cases)
        {
            progress.setCurrent(c.value);
            EXPECT_EQ(c.frame, progress.roundProgress()->getAnimFrame()) << c.value;
            EXPECT_FLOAT_EQ(c.value, progress.getCurrent());
        }
        // The maximum changes only the round maximum; a maximum of 0 stops nothing.
        progress.setMaxValue(0.0f);
        progress.setCurrent(0.5f);
        // 0.5 still lands on frame 4, half of 8, and m_currentValue stays 0.
        EXPECT_EQ(4u, progress.roundProgress()->getAnimFrame());
        EXPECT_FLOAT_EQ(0.0f, progress.m_currentValue);
    }

    TEST_F(UnitProgressTest, ACopyTakesThePrototypesIconOfItsIndex)
    {
        // Indexes outside the prototype's list keep its icon (one inside it loads that picture,
        // which needs a renderer).
        ASSERT_EQ(2u, m_prototype->icons().size());
        EXPECT_EQ("one.png", m_prototype->icons()[0]);
        for (Int index : {-1, 2, 7})
        {
            // A copy given an index outside the list keeps no icon list of its own. Copying that
            // copy again still builds an icon, and every cloned part names the clone as its
            // parent, not the object it came from.
            cIconProgress copy(*m_prototype, index);
            EXPECT_TRUE(copy.icons().empty());
            cIconProgress copy_of_copy(copy, 0);
            EXPECT_EQ(copy_of_copy.icon()->getParent(), &copy_of_copy);
            EXPECT_EQ(copy.icon()->getParent(), &copy);
            EXPECT_EQ(copy.cancelButton()->getParent(), &copy);
        }
    }

    TEST_F(UnitProgressTest, AlphaReachesEveryPartAlsoTheHiddenOnes)
    {
        cIconProgress progress(*m_prototype, -1);
        // The text and cancel button are Visible="false" in the prototype, yet they take the alpha
        // as well.
        progress.setAlpha(0.3f);
        EXPECT_FLOAT_EQ(0.3f, progress.getAlpha());
        EXPECT_FLOAT_EQ(0.3f, progress.substrate().getAlpha());
        EXPECT_FLOAT_EQ(0.3f, progress.icon()->getAlpha());
        EXPECT_FLOAT_EQ(0.3f, progress.text()->getAlpha());
        EXPECT_FLOAT_EQ(0.3f, progress.cancelButton()->getAlpha());
        EXPECT_FLOAT_EQ(0.3f, progress.roundProgress()->getAlpha());
    }
}
