// The exit question, windowless: the bee's pose follows the button under the pointer and stays on a
// pressed one, Escape answers No once (also after a button answered), and without answers set
// every answer only hides the box.
#include "UI/YesNoExit.h"
#include "ui/input/uiInputManager.h"
#include "ui/utils/uiLogicUI.h"
#include "ui/utils/uiScavenger.h"
#include "ui/views/uiPicture.h"
#include "ui/views/uiTextAnimButton.h"
#include "vrxTime.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace vrx
{
    namespace
    {
        std::string g_answers;
        void onYes(cView*) { g_answers += "Y"; }
        void onNo(cView*) { g_answers += "N"; }

        class ExitQuestionTest : public ::testing::Test
        {
        protected:
            void SetUp() override
            {
                g_answers.clear();
                m_box.reset(new cYesNoExit());
                m_box->show();
                m_box->enable();
            }
            void TearDown() override
            {
                m_box.reset();
                cScavenger::freeAll();
            }
            // The pose on screen: 0 idle, 1 over No, 2 over Yes; -1 when not exactly one shows.
            int pose() const
            {
                int shown = -1, count = 0;
                for (int i = 0; i < 3; ++i)
                    if (m_box->pose(i)->isOwnVisible())
                    {
                        shown = i;
                        ++count;
                    }
                return count == 1 ? shown : -1;
            }
            void escape() { m_input.keyPressed(OIS::KeyEvent(nullptr, OIS::KC_ESCAPE, 0)); }

            cTime m_time;
            cLogicUI m_logic;
            cInputManagerUI m_input;
            std::unique_ptr<cYesNoExit> m_box;
        };
    }

    TEST_F(ExitQuestionTest, TheBeeFollowsThePointerOverTheButtons)
    {
        EXPECT_EQ(0, pose());
        cYesNoExit::onYesButtonHower(m_box->yesButton());
        EXPECT_EQ(2, pose());
        cYesNoExit::onUnButtonHower(m_box->yesButton());
        EXPECT_EQ(0, pose());
        cYesNoExit::onNoButtonHower(m_box->noButton());
        EXPECT_EQ(1, pose());
        m_box->noButton()->setState(cButtonPrototype::BS_PRESSED);
        cYesNoExit::onUnButtonHower(m_box->noButton());
        EXPECT_EQ(1, pose()) << "a pressed button keeps its pose";
    }

    TEST_F(ExitQuestionTest, EscapeAnswersNoOnce)
    {
        m_box->m_on_yes = &onYes;
        m_box->m_on_no = &onNo;
        escape();
        escape();
        EXPECT_EQ("N", g_answers);

        m_box.reset(new cYesNoExit());
        m_box->m_on_yes = &onYes;
        m_box->m_on_no = &onNo;
        cYesNoExit::onYesButton(m_box->yesButton());
        escape();
        EXPECT_EQ("NY", g_answers) << "a button's answer lets Escape go";
    }

    TEST_F(ExitQuestionTest, WithoutAnswersEachOnlyHidesTheBox)
    {
        for (int answer = 0; answer < 3; ++answer)
        {
            SCOPED_TRACE(answer);
            m_box.reset(new cYesNoExit());
            m_box->show();
            if (answer == 0)
                cYesNoExit::onYesButton(m_box->yesButton());
            else if (answer == 1)
                cYesNoExit::onNoButton(m_box->noButton());
            else
                escape();
            EXPECT_FALSE(m_box->isOwnVisible());
        }
    }
}
