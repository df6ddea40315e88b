// The game's question box: its Yes held back for the layout's delay after every showing, on a
// controlled clock; answers reaching the opener's callbacks, or discarding the box without them;
// and, in the window, a real click on Yes ignored while it waits and taken afterwards.
#include "DialogFixture.h"
#include "EffectsFixture.h"
#include "UI/GCYesNo.h"
#include "ui/utils/uiUI.h"
#include "ui/views/uiMultilineText.h"
#include "ui/views/uiTextAnimButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vrx::test
{
    namespace
    {
        std::vector<cView*> g_answers;
        void answerYes(cView* box) { g_answers.push_back(box); }

        // A box of that delay whose Yes starts as the layout says.
        std::string boxLayout(const std::string& pause, const std::string& yes_enabled)
        {
            return "<YesNo PauseYes='" + pause + "' Enable='true'>"
                   "<YesButton Visible='true' Enable='" + yes_enabled + "' Position='400 470' Size='200 58'/>"
                   "<NoButton Visible='true' Enable='true' Position='624 470' Size='200 58'/>"
                   "<Text Visible='true' Enable='true' Position='512 350' Size='440 130'/>"
                   "</YesNo>";
        }

        class QuestionBoxTest : public EffectsFixture
        {
        protected:
            void TearDown() override
            {
                g_answers.clear();
                EffectsFixture::TearDown();
            }
        };

        class QuestionBoxWindowTest : public DialogFixture
        {
        };
    }

    TEST_F(QuestionBoxTest, YesWaitsOutTheDelayAfterEveryShowing)
    {
        // Frames of half a second; "1" where Yes is enabled after that many frames (0 to 5), for the
        // first showing and again for a second one.
        const struct
        {
            const char* pause;
            const char* yes_enabled;
            const char* frames;
        } cases[] = {
            {"0", "true", "111111"},   // no delay: Yes is never touched
            {"0", "false", "000000"},  // nor enabled when the opener keeps it off
            {"1.5", "true", "000011"}, // the frame that lands the timer on 0 still holds it
            {"0.4", "true", "011111"},
        };
        int file = 0;
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string("PauseYes ") + c.pause + ", Yes enabled " + c.yes_enabled);
            // A file once read stays loaded: each case has its own.
            const std::string name = "UI/Test/Box" + std::to_string(++file) + ".xml";
            writeGameFile(name, boxLayout(c.pause, c.yes_enabled));
            cGCYesNo box(name);
            EXPECT_FALSE(box.isOwnVisible()) << "hidden until its opener shows it";
            for (int showing = 0; showing < 2; ++showing)
            {
                box.hide();
                box.show();
                std::string seen;
                std::string no;
                for (int frames = 0; frames < 6; ++frames)
                {
                    if (frames > 0)
                        frame(0.5f);
                    seen += box.m_yes_button->isEnabled() ? '1' : '0';
                    no += box.m_no_button->isEnabled() ? '1' : '0';
                }
                EXPECT_EQ(c.frames, seen) << "showing " << showing + 1;
                EXPECT_EQ("111111", no) << "No is never held";
            }
        }
    }

    TEST_F(QuestionBoxTest, AnswersGoToTheOpenerOrDiscardTheBox)
    {
        writeGameFile("UI/Test/Box.xml", boxLayout("0", "true"));
        cGCYesNo* asked = new cGCYesNo("UI/Test/Box.xml");
        asked->setOnYes(&answerYes);
        asked->setText(UTFString("Leave the level for the map?"));
        EXPECT_FALSE(asked->m_text->getLines().empty()) << "the question is laid out at once";
        cGCYesNo::onYes(asked->m_yes_button);
        EXPECT_EQ(std::vector<cView*>{asked}, g_answers) << "the callback gets the box";
        EXPECT_EQ(0u, cScavenger::getGarbageCount()) << "and decides what becomes of it";
        cGCYesNo::onNo(asked->m_no_button);
        EXPECT_EQ(1u, cScavenger::getGarbageCount()) << "No without a callback of the opener's discards the box";
        frame(0.1f);

        for (auto answer : {&cGCYesNo::onYes, &cGCYesNo::onNo})
        {
            cGCYesNo* box = new cGCYesNo("UI/Test/Box.xml");
            answer(answer == &cGCYesNo::onYes ? static_cast<cView*>(box->m_yes_button) : box->m_no_button);
            EXPECT_EQ(1u, cScavenger::getGarbageCount());
            frame(0.1f);
            EXPECT_EQ(0u, cScavenger::getGarbageCount()) << "freed after the frame";
        }
        EXPECT_EQ(1u, g_answers.size());
    }

    TEST_F(QuestionBoxTest, AMissingLayoutLeavesAPlainBox)
    {
        cGCYesNo box("UI/Test/NoSuchBox.xml");
        EXPECT_EQ(0.0f, box.getPauseYes());
        EXPECT_FALSE(linesWith("\"UI/Test/NoSuchBox.xml\": the layout file is missing").empty());
    }

    TEST_F(QuestionBoxWindowTest, ARealClickOnYesWaitsForTheDelay)
    {
        cGCYesNo* box = own(new cGCYesNo(""));
        ASSERT_EQ(1.0f, box->getPauseYes()) << "the shipped box holds Yes for a second";
        box->setOnYes(&answerYes);
        box->setText(UTFString("Start the level again?"));
        box->showTransparently();
        ASSERT_TRUE(m_app.frames(2));
        click(box->m_yes_button->getPosition(), [] { return true; });
        EXPECT_TRUE(g_answers.empty()) << "Yes waits";
        ASSERT_TRUE(m_app.frames(70));
        click(box->m_yes_button->getPosition(), [] { return !g_answers.empty(); });
        EXPECT_EQ(std::vector<cView*>{box}, g_answers);
        g_answers.clear();
    }
}
