// The confirmation box in a running game: its Yes waits out the delay its layout asks for (and the
// delay starts again each time it is shown), No answers at once, answers without callbacks close
// it, and the screen it blocks stays disabled while it is up and gets its state back afterwards.
#include "DialogFixture.h"
#include "ui/dialogs/uiYesNo.h"
#include "ui/utils/uiUI.h"
#include "ui/views/uiBack.h"
#include "ui/views/uiMultilineText.h"
#include "ui/views/uiTextAnimButton.h"

namespace vrx
{
    namespace
    {
        // Counters for the callbacks below, reset in beforeStart before each test.
        int g_yes = 0;
        int g_no = 0;
        void countYes(cView*) { ++g_yes; }
        void countNo(cView*) { ++g_no; }

        // A box of the given delay whose Yes starts as the layout says.
        std::string layout(const std::string& pause, const std::string& yesEnabled)
        {
            // A box layout where only the Yes delay and whether Yes starts enabled vary. Both
            // buttons share one four-frame picture, with frame 3 for disabled.
            return "<YesNo PauseYes='" + pause + "'>"
                   "<Background Position='512 384' Size='520 300' Picture='UI/Dialogs/yesno.png'/>"
                   "<YesButton Visible='true' Enable='" + yesEnabled + "' Position='400 470' Size='200 58' "
                   "Picture='UI/Dialogs/button.png' AnimColumns='4' AnimRows='1' FramesCount='4' FrameDisabled='3'/>"
                   "<NoButton Visible='true' Enable='true' Position='624 470' Size='200 58' "
                   "Picture='UI/Dialogs/button.png' AnimColumns='4' AnimRows='1' FramesCount='4' FrameDisabled='3'/>"
                   "</YesNo>";
        }

        class YesNoBox : public test::DialogFixture
        {
        protected:
            // Three layouts are written to the per-user folder before the game starts: 1.5 s with
            // Yes enabled, 0 s with Yes disabled, and 0 s with Yes enabled.
            void beforeStart() override
            {
                g_yes = g_no = 0;
                writeUserFile("UI/Test/YesNoSlow.xml", layout("1.5", "true"));
                writeUserFile("UI/Test/YesNoStill.xml", layout("0", "false"));
                writeUserFile("UI/Test/YesNoOpen.xml", layout("0", "true"));
            }

            // A box counts as alive while the UI's process set holds it. The set is searched with
            // a non-const pointer, hence the const_cast.
            static Bool alive(const cView* box) { return cUI::getProcessSet().count(const_cast<cView*>(box)) != 0; }
        };
    }

    TEST_F(YesNoBox, YesWaitsOutTheLayoutsDelay)
    {
        struct sCase
        {
            const char* layout;
            Float pause;
            bool atOnce, after14, after16;
        };
        // The empty layout uses the 1.0 s default. After 14 frames (1.4 s) only that box has
        // enabled Yes, and the 1.5 s box joins after 16 (1.6 s). With no delay, Yes follows the
        // layout: "Still" never enables it and "Open" enables it at once.
        const sCase cases[] = {
            {"", 1.0f, false, true, true},
            {"UI/Test/YesNoSlow.xml", 1.5f, false, false, true},
            {"UI/Test/YesNoStill.xml", 0.0f, false, false, false},
            {"UI/Test/YesNoOpen.xml", 0.0f, true, true, true},
        };
        for (const sCase& c : cases)
        {
            cYesNo* box = own(new cYesNo(nullptr, c.layout));
            // Making the box leaves it hidden and disabled; open shows it, which starts the delay.
            EXPECT_FALSE(box->isVisible()) << c.layout << ": the creator shows it";
            EXPECT_FALSE(box->isEnabled()) << c.layout << ": the creator enables it";
            open(box);
            EXPECT_EQ(c.pause, box->getPauseYes()) << c.layout;
            EXPECT_EQ(c.atOnce, box->getYesButton()->isEnabled()) << c.layout;
            EXPECT_TRUE(box->getNoButton()->isEnabled()) << c.layout;
            ASSERT_TRUE(m_app.frames(14, 0.1f));
            EXPECT_EQ(c.after14, box->getYesButton()->isEnabled()) << c.layout;
            ASSERT_TRUE(m_app.frames(2, 0.1f));
            EXPECT_EQ(c.after16, box->getYesButton()->isEnabled()) << c.layout;
        }
    }

    TEST_F(YesNoBox, ShowingAgainRestartsTheDelayAndClicksWaitForIt)
    {
        cYesNo* box = own(open(new cYesNo(nullptr, "")));
        box->setOnYes(&countYes);
        box->setOnNo(&countNo);
        box->setText(UTFString("Sell the bakery?"));
        ASSERT_FALSE(box->getTextView()->getLines().empty()) << "the message is laid out at once";
        // 1.2 s of frames passes the default 1.0 s delay, so Yes is enabled before the box is
        // shown again.
        ASSERT_TRUE(m_app.frames(12, 0.1f));
        ASSERT_TRUE(box->getYesButton()->isEnabled());

        box->hide();
        // Hiding and showing again restarts the delay, so Yes is disabled once more.
        box->show();
        EXPECT_FALSE(box->getYesButton()->isEnabled());
        click(box->getYesButton()->getPosition(), [] { return true; });
        EXPECT_EQ(0, g_yes) << "Yes cannot be clicked while it waits";
        click(box->getNoButton()->getPosition(), [] { return g_no == 1; });
        // With its own callbacks, the box stays in the process set after No is answered.
        EXPECT_TRUE(alive(box)) << "with callbacks of its own, the box leaves closing to them";

        ASSERT_TRUE(m_app.frames(12, 0.1f));
        // 1.2 s after being shown again, Yes answers, so the delay restarted rather than stopped.
        click(box->getYesButton()->getPosition(), [] { return g_yes == 1; });
    }

    TEST_F(YesNoBox, WithoutCallbacksEitherAnswerClosesTheBox)
    {
        cYesNo* first = open(new cYesNo(nullptr, ""));
        // Without callbacks, No removes the box from the process set, which the wait checks.
        click(first->getNoButton()->getPosition(), [first] { return !alive(first); });
        ASSERT_TRUE(m_app.frames(2));

        cYesNo* second = open(new cYesNo(nullptr, ""));
        // Yes still waits out the default delay before it answers.
        ASSERT_TRUE(m_app.frames(12, 0.1f));
        click(second->getYesButton()->getPosition(), [second] { return !alive(second); });
        // The garbage count is zero once the box is gone, so it was freed after the frame, not
        // only unlisted.
        EXPECT_EQ(0u, cScavenger::getGarbageCount()) << "deleted after the frame";
    }

    TEST_F(YesNoBox, TheBlockedScreenStaysDisabledAndGetsItsStateBack)
    {
        cBack* screen = own(open(new cBack(nullptr)));
        ASSERT_TRUE(screen->isEnabled());

        // A box opened over the screen disables it.
        cYesNo* box = open(new cYesNo(screen, ""));
        EXPECT_FALSE(screen->isEnabled());
        screen->enable();
        ASSERT_TRUE(m_app.frames(1));
        // Re-enabling the screen by hand is undone in the next frame while the box is up.
        EXPECT_FALSE(screen->isEnabled()) << "disabled again in the next frame";
        delete box;
        // Deleting an enabled box enables the screen again.
        EXPECT_TRUE(screen->isEnabled()) << "deleting an enabled box gives the screen back";

        box = open(new cYesNo(screen, ""));
        box->disable();
        // A box that is disabled does not block the screen.
        EXPECT_TRUE(screen->isEnabled()) << "a disabled box blocks nothing";
        screen->disable();
        delete box;
        // A disabled box, when deleted, leaves the screen in the state it was given, here
        // disabled.
        EXPECT_FALSE(screen->isEnabled()) << "deleting a disabled box leaves the screen alone";
    }
}
