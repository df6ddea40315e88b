// The game's scroll bar: its arrows and the wheel step the value by 1 between 0 and Max, call back
// on every step, work wherever the pointer is while the bar is enabled, and do nothing while it is
// disabled.
#include "WidgetsFixture.h"
#include "UI/ScrollBar.h"
#include "UI/UIButton.h"

#include <gtest/gtest.h>

#include <vector>

namespace vrx
{
    namespace
    {
        // Every value passed to onChange, in order. Each new bar clears it.
        std::vector<Float> g_values;

        void onChange(cView*, Float value) { g_values.push_back(value); }

        // The arrows sit at 90 and 310, on either side of the 200-wide bar that has its place at
        // 200.
        const char* kArrows = R"(<LeftBtn Visible="true" Enable="true" Position="90 300" Size="20 20"/>
                                 <RightBtn Visible="true" Enable="true" Position="310 300" Size="20 20"/>)";

        class WidgetsScrollBarTest : public test::WidgetsFixture
        {
        protected:
            // Builds a 200x20 bar at 200,300 with a 20x20 slider and the given children. Passing
            // "" as the children gives a bar without arrows.
            cScrollBar* bar(const std::string& keys, const std::string& children = kArrows)
            {
                g_values.clear();
                cScrollBar* made = new cScrollBar(m_root.get());
                made->loadXML(element(R"(<Bar Visible="true" Enable="true" Position="200 300" Size="200 20" )" + keys +
                                      "><Slider Size=\"20 20\"/>" + children + "</Bar>"));
                made->setOnScrollChange(&onChange);
                return made;
            }

            // Moves the pointer to 700,700, well away from the bar, with the given wheel amount.
            // This shows the wheel works wherever the pointer is.
            void wheel(int amount) { moveTo(700, 700, amount); }
        };
    }

    TEST_F(WidgetsScrollBarTest, ArrowsStepByOneAndStopAtZeroAndMax)
    {
        struct sCase
        {
            const char* keys;
            Bool right;
            Float expected;
        };
        // Each arrow click steps by exactly 1, and the result is clamped to 0..Max. Min is not
        // used as the lower bound, and fractions are kept. Even a click that cannot move the value
        // calls back once.
        const sCase cases[] = {
            {R"(Max="5" Value="0")", false, 0.0f},            // already at 0: stays, still calls back
            {R"(Max="5" Min="2" Value="2")", false, 1.0f},    // 0 is the bound, not Min
            {R"(Max="5" Value="4.5")", true, 5.0f},
            {R"(Max="5" Value="2.5")", false, 1.5f},          // not rounded
            {R"(Max="5" Value="2.5")", true, 3.5f},
        };
        for (const sCase& c : cases)
        {
            cScrollBar* b = bar(c.keys);
            const Vector2 arrow = c.right ? b->getRightButton()->getPosition() : b->getLeftButton()->getPosition();
            moveTo(arrow.x, arrow.y);
            click(arrow.x, arrow.y);
            EXPECT_EQ(std::vector<Float>{c.expected}, g_values) << c.keys << (c.right ? " right" : " left");
            EXPECT_EQ(c.expected, b->m_value);
            delete b;
        }
    }

    TEST_F(WidgetsScrollBarTest, WheelStepsWhereverThePointerIs)
    {
        // A wheel of +120 steps left, from 1 to 0, and -120 steps right. A wheel of 0 steps
        // nothing and calls nothing, so the log holds 0, 1, 2.
        cScrollBar* b = bar(R"(Max="3" Value="1")");
        wheel(120);
        EXPECT_EQ(0.0f, b->m_value) << "forward steps left";
        wheel(-120);
        wheel(-120);
        EXPECT_EQ(2.0f, b->m_value);
        wheel(0);
        EXPECT_EQ((std::vector<Float>{0, 1, 2}), g_values);
    }

    TEST_F(WidgetsScrollBarTest, SliderFollowsTheSteps)
    {
        // Four wheel steps take the value from 0 to Max 4. The slider must travel over 100 of the
        // 200-wide track and, after two steps, sit exactly half way.
        cScrollBar* b = bar(R"(Max="4" Value="0")");
        const Float start = b->getSlider()->getPosition().x;
        wheel(-120);
        wheel(-120);
        const Float half = b->getSlider()->getPosition().x;
        wheel(-120);
        wheel(-120);
        const Float end = b->getSlider()->getPosition().x;
        EXPECT_GT(end - start, 100.0f) << "the whole value range spans most of the 200-wide track";
        EXPECT_FLOAT_EQ((start + end) / 2, half) << "two steps of four: half way";
    }

    TEST_F(WidgetsScrollBarTest, DisabledBarIgnoresArrowsAndWheel)
    {
        // Disabling unbinds the wheel handler, so neither the wheel nor the arrow changes the
        // value 2 or calls back. Enabling again lets the wheel step it to 3. Deleting the bar
        // leaves the handler unbound.
        cScrollBar* b = bar(R"(Max="5" Value="2")");
        b->disable();
        EXPECT_FALSE(m_input->isMouseMoveBound(b, &cScrollBar::s_mouseWheelScroll));
        wheel(-120);
        const Vector2 arrow = b->getRightButton()->getPosition();
        click(arrow.x, arrow.y);
        EXPECT_EQ(2.0f, b->m_value);
        EXPECT_TRUE(g_values.empty());
        b->enable();
        wheel(-120);
        EXPECT_EQ(3.0f, b->m_value);
        delete b;
        EXPECT_FALSE(m_input->isMouseMoveBound(b, &cScrollBar::s_mouseWheelScroll));
    }

    TEST_F(WidgetsScrollBarTest, WithoutArrowsTheWheelStillWorks)
    {
        // With no arrow children, both getters return nullptr, yet a wheel of +120 still steps the
        // value from 2 to 1.
        cScrollBar* b = bar(R"(Max="5" Value="2")", "");
        EXPECT_EQ(nullptr, b->getLeftButton());
        EXPECT_EQ(nullptr, b->getRightButton());
        wheel(120);
        EXPECT_EQ(1.0f, b->m_value);
    }

    TEST_F(WidgetsScrollBarTest, AlphaReachesSliderAndArrows)
    {
        cScrollBar* b = bar(R"(Max="5")");
        // setAlpha on the bar reaches the slider and both arrows.
        b->setAlpha(0.3f);
        EXPECT_FLOAT_EQ(0.3f, b->getAlpha());
        EXPECT_FLOAT_EQ(0.3f, b->getSlider()->getAlpha());
        EXPECT_FLOAT_EQ(0.3f, b->getLeftButton()->getAlpha());
        EXPECT_FLOAT_EQ(0.3f, b->getRightButton()->getAlpha());
    }
}
