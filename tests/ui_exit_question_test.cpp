// The exit question, windowless: the bee's pose follows the button under the pointer and stays on a
// pressed one, Escape answers No once (also after a button answered), and without answers set
// every answer only hides the box. The layout's second text is asked of a player whose session
// keeps nothing (a save past the file size limit among the causes), and of any session whose
// per-user folder keeps nothing.
#include "ProfileFixture.h"
#include "UI/YesNoExit.h"
#include "XmlText.h"
#include "ui/input/uiInputManager.h"
#include "ui/utils/uiLogicUI.h"
#include "ui/utils/uiScavenger.h"
#include "ui/views/uiMultilineText.h"
#include "ui/views/uiPicture.h"
#include "ui/views/uiTextAnimButton.h"
#include "vrxTime.h"
#include "vrxUserFiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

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

    namespace
    {
        // The question laid out from a layout of the test's own, for the player the profiles hold.
        class ExitQuestionText : public test::ProfileFixture
        {
        protected:
            void TearDown() override
            {
                cScavenger::freeAll();
                test::ProfileFixture::TearDown();
            }

            // What the question asks, laid out from layout.
            std::string asked(const String& layout)
            {
                const std::unique_ptr<cYesNoExit> box(new cYesNoExit());
                box->loadXML(test::parseElement(m_documents, layout));
                return box->text()->getText().asUTF8();
            }

            cTime m_time;
            cLogicUI m_logic;
            cInputManagerUI m_input;
            std::vector<std::unique_ptr<cXml>> m_documents;
        };
    }

    // The question looks when it is asked: a file the next start reads first that was made
    // read-only since the player started (his properties, the list, their folder) is not promised
    // either, though nothing has failed yet.
    TEST_F(ExitQuestionText, OnlyAPlayerWhoseProgressIsKeptIsPromisedAKeptStreet)
    {
        const String both = "<YesNoExit><Text String='kept'/><TextNotKept String='not kept'/></YesNoExit>";
        const String first = "<YesNoExit><Text String='kept'/></YesNoExit>";
        const struct
        {
            const char* player; // null: none yet
            bool listALink;     // with no backup, so that the list can't be read
            const char* madeReadOnly; // since the start, in the profiles folder ("" the folder itself)
            String layout;
            const char* asked;
            size_t logged; // lines naming the missing second text, a fault of the data
            bool folderKeepsNothing = false; // as the start found the per-user folder
            bool sizeLimited = false;        // a save since the start went past the file size limit
        } cases[] = {
            {nullptr, false, nullptr, both, "kept", 0},
            {"Kim", false, nullptr, both, "kept", 0},
            {"Kim", true, nullptr, both, "not kept", 0},
            {"Kim", true, nullptr, first, "kept", 1},
            {"Kim", false, "00000001.xml", both, "not kept", 0},
            {"Kim", false, "profiles.xml", both, "not kept", 0},
            {"Kim", false, "", both, "not kept", 0},
            {nullptr, false, nullptr, both, "not kept", 0, true},
            {"Kim", false, nullptr, both, "not kept", 0, true},
            {"Kim", false, nullptr, both, "not kept", 0, false, true},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string(c.player ? c.player : "no player") + (c.listALink ? " behind a link " : " ") +
                         (c.madeReadOnly ? "with '" + std::string(c.madeReadOnly) + "' made read-only " : "") +
                         (c.folderKeepsNothing ? "in a folder that keeps nothing " : "") +
                         (c.sizeLimited ? "past the file size limit " : "") + c.layout);
            startOver();
            keepNothingInUserFolder(c.folderKeepsNothing ? "the per-user folder is read-only" : "");
            if (c.listALink)
            {
                write("elsewhere.xml", "<Profiles/>");
                ASSERT_EQ(0, symlink("elsewhere.xml", (dir() + "profiles.xml").c_str()));
            }
            if (c.player)
            {
                ASSERT_EQ(!c.listALink && !c.folderKeepsNothing, switchTo(c.player).keepsProgress());
                cProfile::getSingleton().save();
            }
            if (c.madeReadOnly)
            {
                ASSERT_EQ(0, chmod((dir() + c.madeReadOnly).c_str(), 0500));
            }
            if (c.sizeLimited)
            {
                // As the game runs: the write fails as on a full disk, and the game goes on.
                struct rlimit unlimited;
                ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &unlimited));
                const struct rlimit small = {8, unlimited.rlim_max};
                const auto previous = signal(SIGXFSZ, SIG_IGN);
                ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
                cProfile::setIntProperty("Level", 2);
                cProfile::getSingleton().save();
                setrlimit(RLIMIT_FSIZE, &unlimited);
                signal(SIGXFSZ, previous);
            }
            m_lines.clear();
            EXPECT_EQ(c.asked, asked(c.layout));
            EXPECT_EQ(c.logged, linesWith("\"TextNotKept\" is missing").size());
            if (c.madeReadOnly)
                chmod((dir() + c.madeReadOnly).c_str(), 0700);
            keepNothingInUserFolder("");
        }
    }
}
