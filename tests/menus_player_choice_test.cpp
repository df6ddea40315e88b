// The game's player chooser in the running game's window, driven by real clicks: the scroll bar's
// range follows the names and the list's five rows (every list scrolls when the layout gives no
// row count), the arrows and the wheel page through, a deletion asks in the game's question box
// (Yes deletes and goes back to the top, No changes nothing; a deletion a session keeping nothing
// refuses is told in the game's message box), and choosing a row before leaving by Exit or Escape
// tells the opener that the player changed.
#include "DialogFixture.h"
#include "UI/GCSelectProfile.h"
#include "UI/GCYesNo.h"
#include "UI/ScrollBar.h"
#include "UI/SystemMessage.h"
#include "UI/UIButton.h"
#include "ui/views/uiMultilineText.h"
#include "ui/views/uiTextAnimButton.h"
#include "vrxFileManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace vrx
{
    namespace
    {
        std::vector<bool> g_changes;
        void onCancel() { g_changes.push_back(cGCSelectProfile::instance()->hasPlayerChanged()); }

        std::vector<std::string> numbered(int count)
        {
            std::vector<std::string> out;
            for (int i = 1; i <= count; ++i)
                out.push_back("P" + std::to_string(i));
            return out;
        }

        class PlayerChoice : public test::DialogFixture
        {
        protected:
            void SetUp() override
            {
                g_changes.clear();
                DialogFixture::SetUp();
            }

            void TearDown() override
            {
                cScavenger::freeAll();
                delete cSelectProfile::getSingletonPtr();
                DialogFixture::TearDown();
            }

            cGCSelectProfile* openChooser()
            {
                cGCSelectProfile* chooser = open(new cGCSelectProfile());
                chooser->m_user_cancel_callback = &onCancel;
                return chooser;
            }

            // The rows a refill discarded go first: they are still the list's children.
            void closeChooser()
            {
                cScavenger::freeAll();
                delete cSelectProfile::getSingletonPtr();
            }

            // The list's first shown row and the bar's value, which move together.
            static void expectScrolled(const cGCSelectProfile* chooser, UInt line)
            {
                EXPECT_EQ(line, chooser->getUserList()->getFirstLine());
                EXPECT_FLOAT_EQ(static_cast<Float>(line), chooser->scrollBar()->m_value);
                EXPECT_TRUE(chooser->getUserList()->getRows()[line]->isVisible());
                if (line > 0)
                {
                    EXPECT_FALSE(chooser->getUserList()->getRows()[line - 1]->isVisible());
                }
            }

            // Ada alone, behind a list that is a link with no backup: nothing of her session is kept.
            void adaHeldInMemory()
            {
                const std::string dir = cProfile::getProfilesDir();
                iFileManager::getSingleton().createDirectories(dir);
                ASSERT_EQ(0, symlink("elsewhere.xml", (dir + "profiles.xml").c_str()));
                makeProfiles({"Ada"});
            }

            // Chooses the row, asks to delete it and answers once Yes can be clicked.
            void deleteRow(cGCSelectProfile* chooser, UInt row, Bool confirm)
            {
                const UTFString name = chooser->getUserList()->getRows().at(row)->getLabel()->getText();
                click(chooser->getUserList()->getRows()[row]->getPosition(),
                      [&] { return cProfile::getSingleton().m_name == name; });
                askToDelete(chooser, confirm);
                EXPECT_TRUE(chooser->isEnabled());
            }

            // Delete, and the answer once Yes can be clicked.
            void askToDelete(cGCSelectProfile* chooser, Bool confirm)
            {
                click(chooser->getDeleteButton()->getPosition(), [chooser] { return !chooser->isVisible(); });
                cGCYesNo* box = processed<cGCYesNo>();
                ASSERT_NE(nullptr, box);
                EXPECT_FALSE(chooser->isEnabled());
                ASSERT_TRUE(m_app.frames(15, 0.1f));
                const Vector2 at = (confirm ? box->m_yes_button : box->m_no_button)->getPosition();
                click(at, [chooser] { return chooser->isVisible(); });
                EXPECT_EQ(nullptr, processed<cGCYesNo>());
            }
        };

        // The shipped layout without the message that a deletion can't be kept.
        class PlayerChoiceWithoutNotDeletedText : public PlayerChoice
        {
        protected:
            void beforeStart() override
            {
                std::string layout = test::readFile(std::string(VRX_TEST_SOURCE_DIR) + "/data/game/UI/SelectUser.xml");
                const size_t from = layout.find("<NotDeletedTxt>");
                const std::string end = "</NotDeletedTxt>";
                ASSERT_NE(std::string::npos, from);
                layout.erase(from, layout.find(end) + end.size() - from);
                writeUserFile("UI/SelectUser.xml", layout);
            }
        };

        // The shipped layout without "MaxRows".
        class PlayerChoiceWithoutRowCount : public PlayerChoice
        {
        protected:
            void beforeStart() override
            {
                std::string layout = test::readFile(std::string(VRX_TEST_SOURCE_DIR) + "/data/game/UI/SelectUser.xml");
                const std::string rows = " MaxRows='5'";
                ASSERT_NE(std::string::npos, layout.find(rows));
                layout.erase(layout.find(rows), rows.size());
                writeUserFile("UI/SelectUser.xml", layout);
            }
        };
    }

    TEST_F(PlayerChoice, TheBarScrollsOnlyWhenTheNamesOutnumberTheRows)
    {
        const struct
        {
            int names;
            Float max;
            bool slider;
        } cases[] = {{0, 1, false}, {3, 1, false}, {5, 1, false}, {6, 1, true}, {8, 3, true}};
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::to_string(c.names) + " names");
            makeProfiles(numbered(c.names));
            cGCSelectProfile* chooser = openChooser();
            EXPECT_EQ(5u, chooser->maxRows());
            ASSERT_EQ(size_t(c.names), chooser->getUserList()->getRows().size());
            EXPECT_EQ(0.0f, chooser->scrollBar()->m_min);
            EXPECT_EQ(c.max, chooser->scrollBar()->m_max);
            EXPECT_EQ(c.slider, chooser->scrollBar()->getSlider()->isVisible());
            EXPECT_EQ(0u, chooser->getUserList()->getFirstLine());
            // The wheel moves the bar; the list follows only when it is too long.
            xdotool("click --window W 5");
            framesUntil([&] { return chooser->scrollBar()->m_value == 1.0f; });
            EXPECT_EQ(c.slider ? 1u : 0u, chooser->getUserList()->getFirstLine());
            closeChooser();
        }
    }

    TEST_F(PlayerChoice, TheArrowsAndTheWheelPageThroughEightNames)
    {
        makeProfiles(numbered(8));
        cGCSelectProfile* chooser = openChooser();
        expectScrolled(chooser, 0);
        EXPECT_FALSE(chooser->getUserList()->getRows()[5]->isVisible()) << "five rows show";
        const Vector2 down = chooser->scrollBar()->getRightButton()->getPosition();
        click(down, [&] { return chooser->scrollBar()->m_value == 1.0f; });
        expectScrolled(chooser, 1);
        // One wheel step a frame; the fourth finds the bar at its end.
        for (int i = 0; i < 4; ++i)
        {
            xdotool("click --window W 5");
            ASSERT_TRUE(m_app.frames(3));
        }
        expectScrolled(chooser, 3);
        EXPECT_TRUE(chooser->getUserList()->getRows()[7]->isVisible()) << "the last name shows at the end";
        xdotool("click --window W 4");
        framesUntil([&] { return chooser->getUserList()->getFirstLine() == 2; });
        expectScrolled(chooser, 2);
        click(chooser->scrollBar()->getLeftButton()->getPosition(), [&] { return chooser->scrollBar()->m_value == 1.0f; });
        expectScrolled(chooser, 1);

        chooser->onScrollChange(2.7f);
        EXPECT_EQ(2u, chooser->getUserList()->getFirstLine()) << "2.7 shows from line 2";
    }

    TEST_F(PlayerChoiceWithoutRowCount, EveryListScrolls)
    {
        makeProfiles(numbered(3));
        cGCSelectProfile* chooser = openChooser();
        EXPECT_EQ(0u, chooser->maxRows());
        EXPECT_EQ(3.0f, chooser->scrollBar()->m_max);
        EXPECT_TRUE(chooser->scrollBar()->getSlider()->isVisible());
    }

    TEST_F(PlayerChoice, DeletingAsksFirstYesDeletesAndGoesToTheTopNoChangesNothing)
    {
        makeProfiles(numbered(8));
        cGCSelectProfile* chooser = openChooser();
        const Vector2 down = chooser->scrollBar()->getRightButton()->getPosition();
        click(down, [&] { return chooser->scrollBar()->m_value == 1.0f; });
        click(down, [&] { return chooser->scrollBar()->m_value == 2.0f; });
        expectScrolled(chooser, 2);

        deleteRow(chooser, 4, false);
        EXPECT_EQ(numbered(8), names(chooser->getUserList()));
        expectScrolled(chooser, 2);
        EXPECT_EQ(UTFString("P5"), cProfile::getSingleton().m_name);

        deleteRow(chooser, 4, true);
        EXPECT_EQ((std::vector<std::string>{"P1", "P2", "P3", "P4", "P6", "P7", "P8"}), names(chooser->getUserList()));
        expectScrolled(chooser, 0);
        EXPECT_EQ(2.0f, chooser->scrollBar()->m_max);
        EXPECT_EQ(std::string::npos, listFile().find("P5"));
    }

    TEST_F(PlayerChoice, TheOpenerLearnsWhetherTheChosenPlayerChanged)
    {
        makeProfiles({"Ada", "Bea"});
        const struct
        {
            std::vector<UInt> rows; // clicked in turn
            const char* leave;      // "Exit" or a key
            bool changed;
        } cases[] = {{{}, "Escape", false}, {{0}, "Escape", true}, {{0}, "Exit", false},
                     {{1}, "Exit", true},   {{0, 1}, "Exit", false}};
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string(c.leave) + " after " + std::to_string(c.rows.size()) + " rows");
            g_changes.clear();
            const UTFString before = cProfile::getSingleton().m_name;
            cGCSelectProfile* chooser = openChooser();
            for (UInt row : c.rows)
            {
                const UTFString name = chooser->getUserList()->getRows()[row]->getLabel()->getText();
                click(chooser->getUserList()->getRows()[row]->getPosition(),
                      [&] { return cProfile::getSingleton().m_name == name; });
            }
            if (std::string(c.leave) == "Exit")
                click(chooser->getExitButton()->getPosition(), [] { return !g_changes.empty(); });
            else
                key(c.leave);
            ASSERT_EQ(std::vector<bool>{c.changed}, g_changes);
            EXPECT_EQ(c.changed, cProfile::getSingleton().m_name != before);
            framesUntil([] { return cSelectProfile::getSingletonPtr() == nullptr; });
        }
    }

    // A session that keeps nothing would have a deleted player back at the next start: Yes brings
    // the chooser back with his name still listed, under the game's message box saying why, and the
    // box's OK gives the chooser back. A list that reads deletes him, and nothing is told.
    TEST_F(PlayerChoice, ADeletionThatCantBeKeptIsToldAndTheNameStays)
    {
        const std::string dir = cProfile::getProfilesDir();
        const struct
        {
            const char* list;
            bool link; // with no backup, so that the list can't be read
            std::vector<std::string> after;
        } cases[] = {
            {"a link", true, {"Ada"}},
            {"a file that reads", false, {}},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.list);
            closeChooser();
            delete cProfile::getSingletonPtr();
            std::filesystem::remove_all(dir);
            if (c.link)
                adaHeldInMemory();
            else
                makeProfiles({"Ada"});
            cGCSelectProfile* chooser = openChooser();
            askToDelete(chooser, true);
            cSystemMessage* told = processed<cSystemMessage>();
            ASSERT_EQ(c.link, told != nullptr);
            if (told)
            {
                EXPECT_EQ("This player can't be deleted now: nothing of this session is kept.",
                          told->message()->getText().asUTF8());
                EXPECT_TRUE(chooser->isVisible());
                EXPECT_FALSE(chooser->isEnabled()) << "the box is answered first";
                EXPECT_EQ(std::vector<std::string>{"Ada"}, names(chooser->getUserList()));
                click(told->okButton()->getPosition(), [] { return processed<cSystemMessage>() == nullptr; });
            }
            EXPECT_TRUE(chooser->isEnabled());
            EXPECT_EQ(c.after, names(chooser->getUserList()));
            EXPECT_EQ(c.link, chooser->getDeleteButton()->isVisible());
        }
    }

    // Without its text the box would tell nothing: none comes, the log says why, and the chooser
    // takes clicks at once, the name still listed.
    TEST_F(PlayerChoiceWithoutNotDeletedText, ARefusedDeletionIsLoggedAndTheChooserComesBack)
    {
        adaHeldInMemory();
        cGCSelectProfile* chooser = openChooser();
        askToDelete(chooser, true);
        EXPECT_EQ(nullptr, processed<cSystemMessage>());
        EXPECT_TRUE(chooser->isEnabled());
        EXPECT_EQ(std::vector<std::string>{"Ada"}, names(chooser->getUserList()));
        const std::string log = m_app.readLog();
        const std::string missing = "\"UI/SelectUser.xml\": \"NotDeletedTxt\" is missing";
        EXPECT_NE(std::string::npos, log.find(missing)) << log;
    }
}
