// The dimming layer, windowless: the depth it takes behind a control or a container of controls, its
// plain and timed showing with frames of 0.125 s, and its one instance.
#include "Menus/FadeScreen.h"
#include "ui/utils/uiLogicUI.h"
#include "ui/utils/uiScavenger.h"
#include "ui/views/uiBack.h"
#include "ui/views/uiPicture.h"
#include "ui/views/uiTextAnimButton.h"
#include "vrxTime.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace vrx
{
    namespace
    {
        // A fresh layer at depth 7 for each test; a frame advances both the time and the UI logic
        // by 0.125 s, so a 0.5 s fade takes four frames.
        class FadeScreenTest : public ::testing::Test
        {
        protected:
            void SetUp() override
            {
                m_fade.reset(new cFadeScreen());
                m_fade->setDeep(7.0f);
            }
            void TearDown() override
            {
                // The layer goes before the scavenger frees what is left.
                m_fade.reset();
                cScavenger::freeAll();
            }
            void frame()
            {
                m_time.update(0.125f);
                m_logic.update(0.125f);
            }

            cTime m_time;
            cLogicUI m_logic;
            std::unique_ptr<cFadeScreen> m_fade;
        };

        template <class T>
        T* withDeep(cView* parent, Float deep)
        {
            T* view = new T(parent);
            view->setDeep(deep);
            return view;
        }
    }

    TEST_F(FadeScreenTest, TheLayerGoesJustBehindTheViewItIsShownUnder)
    {
        // The layer sits 0.01 in front of the view it is shown under: a picture at 40 gives 39.99;
        // for a container, its lowest nonzero direct child counts, so 50, 0 and 45 give 44.99;
        // with no such child the depth is 99999.99; with no view it stays at 7.
        const struct
        {
            const char* what;
            std::function<cView*()> make;
            Float deep;
        } rows[] = {
            {"a picture", [] { return withDeep<cPicture>(nullptr, 40.0f); }, 39.99f},
            {"a button", [] { return withDeep<cTextAnimButton>(nullptr, 12.0f); }, 11.99f},
            {"a container: its lowest drawn child that is not 0",
             [] {
                 cBack* back = new cBack(nullptr);
                 withDeep<cPicture>(back, 50.0f);
                 withDeep<cPicture>(back, 0.0f);
                 withDeep<cTextAnimButton>(back, 45.0f);
                 return back;
             },
             44.99f},
            {"a container whose children are all at 0",
             [] {
                 cBack* back = new cBack(nullptr);
                 withDeep<cPicture>(back, 0.0f);
                 return back;
             },
             99999.99f},
            {"a container of containers: grandchildren do not count",
             [] {
                 cBack* back = new cBack(nullptr);
                 withDeep<cPicture>(new cBack(back), 3.0f);
                 return back;
             },
             99999.99f},
            {"nothing", [] { return static_cast<cView*>(nullptr); }, 7.0f},
        };
        for (const auto& row : rows)
        {
            SCOPED_TRACE(row.what);
            // Reset on each row, so the row with no view checks 7 and not the depth the row before
            // left behind.
            m_fade->setDeep(7.0f);
            // The row's view is deleted when the row ends.
            std::unique_ptr<cView> under(row.make());
            m_fade->show(under.get());
            EXPECT_NEAR(row.deep, m_fade->getDeep(), 0.001f);
            EXPECT_TRUE(m_fade->isOwnVisible());
            m_fade->hide();
            EXPECT_FALSE(m_fade->isOwnVisible());
        }
    }

    TEST_F(FadeScreenTest, APlainShowDimsAtOnceATimedOneFadesIn)
    {
        const Float full = m_fade->getFullAlpha();
        m_fade->enable();
        m_fade->show(nullptr);
        EXPECT_FLOAT_EQ(full, m_fade->getAlpha());

        m_fade->show(nullptr, 0.5f);
        EXPECT_FLOAT_EQ(0.5f, m_fade->getShowTime()) << "the time last given, not the layout's";
        EXPECT_FLOAT_EQ(0.0f, m_fade->getAlpha());
        frame();
        // One frame of 0.125 s into a 0.5 s fade: 0.125 / 0.5 = 0.25 of the full alpha.
        EXPECT_NEAR(full * 0.25f, m_fade->getAlpha(), 1e-5f);
        // A plain show in mid-fade sets full dimming, which the running fade takes over again.
        m_fade->show(nullptr);
        EXPECT_FLOAT_EQ(full, m_fade->getAlpha());
        // The alpha follows the fade's elapsed time, 0.25 s of 0.5 s, rather than building on the
        // full value the plain show set.
        frame();
        EXPECT_NEAR(full * 0.5f, m_fade->getAlpha(), 1e-5f);
        frame();
        // Four frames make 0.5 s, so the fade is done: full alpha and the timer back at 0.
        frame();
        EXPECT_FLOAT_EQ(full, m_fade->getAlpha()) << "the last step lands on the full alpha";
        EXPECT_FLOAT_EQ(0.0f, m_fade->getFadeTimer());

        // A fade of no time shows the layer fully transparent, and it stays so.
        m_fade->show(nullptr, 0.0f);
        frame();
        EXPECT_TRUE(m_fade->isOwnVisible());
        EXPECT_FLOAT_EQ(0.0f, m_fade->getAlpha());
    }

    TEST_F(FadeScreenTest, ThereIsOneLayer)
    {
        EXPECT_EQ(m_fade.get(), cFadeScreen::getSingletonPtr());
        // A second layer can't be made while this one lives.
        EXPECT_THROW(cFadeScreen(), std::exception);
        // Destroying the only layer clears the singleton pointer.
        m_fade.reset();
        EXPECT_EQ(nullptr, cFadeScreen::getSingletonPtr());
    }
}
