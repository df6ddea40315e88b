// The fade of a background's whole subtree: showing, hiding and discarding from rest, turning a
// fade round half way (the timer mirrored onto the other fade's time), a hide that calls off a
// discard, and a background hidden in mid-fade. Show time 1 s, hide time 2 s, frames of 0.25 s.
#include "ui/utils/uiLogicUI.h"
#include "ui/utils/uiScavenger.h"
#include "ui/views/uiAlphaBack.h"
#include "ui/views/uiPicture.h"
#include "vrxTime.h"

#include <gtest/gtest.h>

#include <string>

namespace vrx
{
    namespace
    {
        struct sCounts
        {
            int shown = 0, hidden = 0;
            bool deleted = false;
        };

        class cCountingBack : public cAlphaBack
        {
        public:
            cCountingBack(sCounts& counts) : cAlphaBack(nullptr), m_counts(counts) {}
            ~cCountingBack() override { m_counts.deleted = true; }
            void onAlphaShow() override { ++m_counts.shown; }
            void onAlphaHide() override
            {
                ++m_counts.hidden;
                cAlphaBack::onAlphaHide();
            }

        private:
            sCounts& m_counts;
        };
    }

    TEST(AlphaBack, FadeStatesAndTimers)
    {
        const Int none = cAlphaBack::AF_NONE, showing = cAlphaBack::AF_SHOWING, hiding = cAlphaBack::AF_HIDING,
                  discarding = cAlphaBack::AF_DISCARDING;
        struct sCase
        {
            const char* steps; // S alphaShow, H alphaHide, D alphaDiscard, x hide, f one frame
            Int state;
            Float alpha;       // of the control below the back
            int shown, hidden;
            bool deleted;
        };
        const sCase cases[] = {
            {"S", showing, 0.0f, 0, 0, false},                  // from rest: alpha 0 at once
            {"Sff", showing, 0.5f, 0, 0, false},                // linear in time
            {"Sffff", none, 1.0f, 1, 0, false},                 // done: the hook runs once
            {"SffSf", showing, 0.75f, 0, 0, false},             // a second show changes nothing
            {"SffHf", hiding, 0.375f, 0, 0, false},             // 0.5 mirrored: (1 - 0.5 / 1) x 2 = 1 s left
            {"SffHfSf", showing, 0.625f, 0, 0, false},          // and back: (1 - 0.75 / 2) x 1 = 0.625 s left
            {"Hf", none, 0.0f, 0, 1, false},                    // never shown: alpha 0, hidden next frame
            {"SffffHff", hiding, 0.75f, 1, 0, false},           // from alpha 1: 2 s
            {"SffDf", discarding, 0.375f, 0, 0, false},         // mirrored as a hide
            {"SffffDf", discarding, 0.875f, 1, 0, false},       // from rest: always from alpha 1
            {"SffffDffffffff", none, 0.125f, 1, 0, true},       // discarded without a last alpha 0
            {"SffffDfHfffffff", none, 0.0f, 1, 1, false},       // a hide calls the discard off
            {"SffxS", showing, 0.0f, 0, 0, false},              // hidden mid-fade: a full fade-in again
            {"Sffxff", none, 0.5f, 0, 0, false},                // hidden mid-fade: the fade stops
        };
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(c.steps);
            cTime time;
            cLogicUI logic;
            sCounts counts;
            cCountingBack* back = new cCountingBack(counts);
            back->m_show_time = 1.0f;
            back->m_hide_time = 2.0f;
            back->show();
            back->enable();
            cPicture* picture = new cPicture(back);
            picture->show();
            for (const char* step = c.steps; *step; ++step)
            {
                switch (*step)
                {
                case 'S': back->alphaShow(); break;
                case 'H': back->alphaHide(); break;
                case 'D': back->alphaDiscard(); break;
                case 'x': back->hide(); break;
                case 'f':
                    time.update(0.25f);
                    logic.update(0.25f);
                    break;
                }
            }
            EXPECT_EQ(c.shown, counts.shown);
            EXPECT_EQ(c.hidden, counts.hidden);
            ASSERT_EQ(c.deleted, counts.deleted);
            if (c.deleted)
                continue;
            EXPECT_EQ(c.state, back->getAlphaFade());
            EXPECT_FLOAT_EQ(c.alpha, picture->getAlpha());
            delete back;
            cScavenger::freeAll();
        }
    }
}
