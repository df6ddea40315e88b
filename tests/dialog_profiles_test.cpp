// The engine's profile dialogs in a running game, driven by real keys and clicks on its window:
// a new player types a name, a second player is made in the chooser, the first is chosen again,
// and the second is deleted once the confirmation's Yes has waited out its delay. The profile
// files on disk follow every step. Also the characters a name refuses, the limit of fifteen
// players, the chooser after its last player is deleted, and a deletion that a session keeping
// nothing refuses.
#include "DialogFixture.h"
#include "ui/dialogs/uiNewProfile.h"
#include "ui/dialogs/uiSelectProfile.h"
#include "ui/dialogs/uiYesNo.h"
#include "ui/utils/uiUI.h"
#include "ui/views/uiTextAnimButton.h"
#include "vrxFileManager.h"

#include <X11/keysym.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <utility>
#include <vector>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

namespace vrx
{
    namespace
    {
        // Counters bumped by the callbacks below. SetUp zeroes them, so each test counts only its
        // own confirmations and cancels: the main test expects 1 after the first player is made
        // and 2 after the chooser makes the second.
        int g_ok_calls = 0;
        int g_cancel_calls = 0;
        // Fits cNewProfile's m_onOk, which passes the dialog. The pointer is ignored; only the
        // count is checked.
        void countOk(cNewProfile*) { ++g_ok_calls; }
        // The chooser's OK callback shares g_ok_calls with countOk, so one count follows
        // confirmations from both dialogs.
        void countChooserOk() { ++g_ok_calls; }
        void countChooserCancel() { ++g_cancel_calls; }

        // Drives the profile dialogs through the game's window with keys and clicks, then checks
        // the dialogs, the current profile and the files on disk.
        class ProfileDialogs : public test::DialogFixture
        {
        protected:
            void SetUp() override
            {
                // Zeroed before the base fixture starts the game, so no count from an earlier test
                // is carried in.
                g_ok_calls = 0;
                g_cancel_calls = 0;
                DialogFixture::SetUp();
            }

            void TearDown() override
            {
                // A test may end with either dialog still open. Deleting both singletons here,
                // before the base fixture shuts the game down, keeps a dialog from outliving the
                // engine; deleting a null pointer does nothing when the dialog already closed.
                delete cNewProfile::getSingletonPtr();
                delete cSelectProfile::getSingletonPtr();
                DialogFixture::TearDown();
            }

            template <class T>
            void waitClosed()
            {
                // Return, Escape and OK do not remove a dialog at once. Frames run until T's
                // singleton is gone, which is the point where a later step can rely on the dialog
                // being closed.
                framesUntil([] { return T::getSingletonPtr() == nullptr; });
            }

            // The confirmation box the chooser opened.
            static cYesNo* openBox() { return processed<cYesNo>(); }

            // Chooses the row, asks to delete it and answers once Yes can be clicked.
            void deleteRow(cSelectProfile* chooser, UInt row, Bool confirm)
            {
                // chooseRow only returns once the row's player is current, so the deletion that
                // follows acts on that player.
                chooseRow(chooser, row);
                askToDelete(chooser, confirm);
            }

            void chooseRow(cSelectProfile* chooser, UInt row)
            {
                // The label is read before the click so the wait below can compare names. at()
                // throws for a row past the end instead of reading outside the list.
                const UTFString name = chooser->getUserList()->getRows().at(row)->getLabel()->getText();
                click(chooser->getUserList()->getRows()[row]->getPosition(),
                      [&] { return cProfile::getSingleton().m_name == name; });
            }

            // Delete, and the answer once Yes can be clicked.
            void askToDelete(cSelectProfile* chooser, Bool confirm)
            {
                // Delete hides the chooser while the question is up. Waiting for that makes sure
                // the box exists before openBox looks for it.
                click(chooser->getDeleteButton()->getPosition(), [chooser] { return !chooser->isVisible(); });
                cYesNo* box = openBox();
                ASSERT_NE(nullptr, box);
                // Twelve frames of 0.1 s make 1.2 s, past the 1.0 s the chooser's box holds Yes
                // back (checked in the main test), so a Yes click is not swallowed.
                ASSERT_TRUE(m_app.frames(12, 0.1f));
                const Vector2 at = (confirm ? box->getYesButton() : box->getNoButton())->getPosition();
                // The chooser shows again after either answer, and after a refused deletion too,
                // so this one wait fits every case.
                click(at, [chooser] { return chooser->isVisible(); });
            }
        };

        // One character, whether both name filters must take it, and the label printed when a
        // check fails.
        struct sCharCase
        {
            UInt code;
            Bool accepted;
            const char* what;
        };
    }

    TEST(ProfileName, BothDialogsRefuseTheSameCharacters)
    {
        // Printable ASCII, Backspace (8), letters beyond ASCII, Latin-1 signs and control
        // characters. 191 (inverted ?) is refused and 192 (A grave) is taken, so the letters start
        // exactly at 192.
        const sCharCase cases[] = {
            {'a', true, "a letter"},          {'Z', true, "a capital"},        {'7', true, "a digit"},
            {'-', true, "the hyphen"},        {8, true, "Backspace"},          {0x416, true, "Cyrillic"},
            {0x4E2D, true, "a CJK letter"},   {0xE9, true, "e acute"},         {' ', false, "the blank"},
            {'!', false, "!"},                {',', false, "the comma"},       {'.', false, "the full stop"},
            {'/', false, "the slash"},        {':', false, ":"},               {'<', false, "<"},
            {'&', false, "&"},                {'"', false, "the quote"},       {'@', false, "@"},
            {'[', false, "["},                {'_', false, "_"},               {'`', false, "`"},
            {'{', false, "{"},                {'~', false, "~"},               {132, false, "132"},
            {147, false, "147"},              {150, false, "150"},             {160, false, "no-break space"},
            {191, false, "inverted ?"},       {8470, false, "the numero sign"}, {192, true, "A grave"},
            // Control characters cannot stand in the profile list file at all.
            {0, false, "NUL"},                {9, false, "Tab"},               {10, false, "line feed"},
            {13, false, "Return"},            {27, false, "Escape"},           {31, false, "31"},
            {127, false, "Delete"},           {128, false, "a C1 control"},    {159, false, "159"},
        };
        for (const sCharCase& c : cases)
        {
            UInt code = c.code;
            // Each character goes to both filters, so the new-player dialog and the chooser must
            // agree on every entry.
            EXPECT_EQ(c.accepted, cNewProfile::onConfirmChar(code)) << c.what;
            EXPECT_EQ(c.accepted, cSelectProfile::OnConfirmChar(code)) << c.what;
        }
    }

    TEST_F(ProfileDialogs, PlayersAreCreatedChosenAndDeletedThroughTheWindow)
    {
        // The folder starts without profile files, so each later look at the disk sees only what
        // this test did.
        ASSERT_TRUE(profileFiles().empty());

        // A new player: punctuation and blanks do not take, OK follows the name.
        cNewProfile* fresh = open(new cNewProfile("UI/NewUser.xml"));
        fresh->m_onOk = &countOk;
        EXPECT_FALSE(fresh->getOkButton()->isEnabled()) << "the layout starts OK disabled";
        // Of "A d,a." the blank, comma and full stop are refused, so the field ends up as "Ada".
        type("A d,a.", fresh->getNameEdit(), "Ada");
        EXPECT_TRUE(fresh->getOkButton()->isEnabled());
        // Tab (9) is a refused character, so it must leave the name unchanged.
        key("Tab");
        EXPECT_EQ(UTFString("Ada"), fresh->getNameEdit()->getText());
        // Three Backspaces typed quickly, all read in the same frame, delete all three letters.
        xdotool("key --window W --delay 12 BackSpace BackSpace BackSpace");
        ASSERT_TRUE(m_app.frames(8));
        EXPECT_TRUE(fresh->getNameEdit()->getText().empty()) << fresh->getNameEdit()->getText().asUTF8();
        EXPECT_FALSE(fresh->getOkButton()->isEnabled()) << "an empty name cannot be confirmed";
        // OK is disabled here, so Return must create nothing; no profile file may appear.
        key("Return");
        EXPECT_TRUE(profileFiles().empty()) << "Return with an empty name does nothing";
        type("Ada-1", fresh->getNameEdit(), "Ada-1");
        key("Return");
        // The second Return falls while the dialog is closing. The count of 1 below shows that it
        // did not confirm again.
        key("Return");
        waitClosed<cNewProfile>();
        EXPECT_EQ(1, g_ok_calls) << "a second Return during the fade creates nothing";
        ASSERT_NE(nullptr, cProfile::getSingletonPtr());
        EXPECT_EQ(UTFString("Ada-1"), cProfile::getSingleton().m_name);
        // listFile returns the text of the profile list on disk, so a found name means it was
        // written there.
        EXPECT_NE(std::string::npos, listFile().find("Ada-1"));

        // A second player, typed into the chooser in place of the current name.
        cSelectProfile* chooser = open(new cSelectProfile(false, true));
        chooser->m_user_ok_callback = &countChooserOk;
        // After the first player is made, the chooser lists only that player.
        EXPECT_EQ(std::vector<std::string>{"Ada-1"}, names(chooser->getUserList()));
        EXPECT_EQ(UTFString("Ada-1"), chooser->getNameEdit()->getText()) << "the current name fills the field";
        // With a listed name in the field, Delete shows and Cancel hides. The next block checks
        // that an unlisted name turns both around.
        EXPECT_TRUE(chooser->getDeleteButton()->isVisible());
        EXPECT_FALSE(chooser->getCancelButton()->isVisible());
        // Five Backspaces clear the five characters of "Ada-1".
        for (int i = 0; i < 5; ++i)
            key("BackSpace");
        type("Bea", chooser->getNameEdit(), "Bea");
        // An unlisted name turns OK into Create.
        EXPECT_EQ(UTFString("Create"), chooser->getOkButton()->getLabel()->getText());
        EXPECT_FALSE(chooser->getDeleteButton()->isVisible());
        EXPECT_TRUE(chooser->getCancelButton()->isVisible());
        // Waiting for the chooser's singleton to go makes the count and the current name below
        // final.
        click(chooser->getOkButton()->getPosition(), [] { return cSelectProfile::getSingletonPtr() == nullptr; });
        EXPECT_EQ(2, g_ok_calls);
        EXPECT_EQ(UTFString("Bea"), cProfile::getSingleton().m_name);
        const std::string both = listFile();
        EXPECT_NE(std::string::npos, both.find("Ada-1"));
        EXPECT_NE(std::string::npos, both.find("Bea"));

        // Choosing a row makes that player current before OK; Escape then leaves it so.
        chooser = open(new cSelectProfile(false, true));
        // Rows come in the order the players were made: Ada-1 as row 0, Bea as row 1.
        ASSERT_EQ((std::vector<std::string>{"Ada-1", "Bea"}), names(chooser->getUserList()));
        // Only a click on the row happens here, with no OK. Waiting until Ada-1 is current shows
        // that choosing a row switches the player at once.
        click(chooser->getUserList()->getRows()[0]->getPosition(),
              [] { return cProfile::getSingleton().m_name == UTFString("Ada-1"); });
        EXPECT_EQ(UTFString("Ada-1"), chooser->getNameEdit()->getText());
        EXPECT_EQ(UTFString("Play"), chooser->getOkButton()->getLabel()->getText());
        // Escape closes the chooser without undoing the choice. readCurrentUser shows it was also
        // stored, not only held in memory.
        key("Escape");
        waitClosed<cSelectProfile>();
        EXPECT_EQ(UTFString("Ada-1"), cProfile::getSingleton().m_name);
        EXPECT_EQ(UTFString("Ada-1"), cProfile::readCurrentUser());

        // Deleting the second player asks first; Yes waits out its delay.
        chooser = open(new cSelectProfile(false, true));
        // Row 1 is Bea, so Bea is the player asked about.
        click(chooser->getUserList()->getRows()[1]->getPosition(),
              [] { return cProfile::getSingleton().m_name == UTFString("Bea"); });
        click(chooser->getDeleteButton()->getPosition(), [chooser] { return !chooser->isVisible(); });
        cYesNo* box = openBox();
        ASSERT_NE(nullptr, box);
        // The chooser's box holds Yes back for 1.0 s.
        EXPECT_EQ(1.0f, box->getPauseYes());
        EXPECT_FALSE(box->getYesButton()->isEnabled()) << "held back right after it appears";
        // The predicate is true at once, so click waits for nothing. It only proves that a click
        // this early changes nothing.
        click(box->getYesButton()->getPosition(), [] { return true; });
        EXPECT_TRUE(box->isVisible()) << "a click during the delay does nothing";
        EXPECT_NE(std::string::npos, listFile().find("Bea")) << "nothing deleted yet";
        // Ten frames of 0.1 s add 1.0 s to the frames already run since the box appeared, which is
        // enough for Yes to be enabled below.
        ASSERT_TRUE(m_app.frames(10, 0.1f));
        EXPECT_TRUE(box->getYesButton()->isEnabled());
        click(box->getYesButton()->getPosition(), [chooser] { return chooser->isVisible(); });
        // Bea is gone and Ada-1, the only one left, becomes current and fills the field.
        EXPECT_EQ(std::vector<std::string>{"Ada-1"}, names(chooser->getUserList()));
        EXPECT_EQ(UTFString("Ada-1"), cProfile::getSingleton().m_name) << "the first one left is current";
        EXPECT_EQ(UTFString("Ada-1"), chooser->getNameEdit()->getText());
        // After a deletion both Exit and Escape are taken away, so only Return, which confirms
        // Ada-1, closes the chooser.
        EXPECT_FALSE(chooser->getExitButton()->isVisible()) << "no way out by Exit after a deletion";
        key("Escape");
        EXPECT_NE(nullptr, cSelectProfile::getSingletonPtr()) << "Escape does nothing after a deletion";
        key("Return");
        waitClosed<cSelectProfile>();

        const std::string last = listFile();
        EXPECT_NE(std::string::npos, last.find("Ada-1"));
        EXPECT_EQ(std::string::npos, last.find("Bea"));
        // Only Ada-1's two files, 00000001.xml and 00000001_b.xml, stay beside the two list files.
        // No file numbered 00000002 remains.
        EXPECT_EQ((std::vector<std::string>{"00000001.xml", "00000001_b.xml", "b_profiles.xml", "profiles.xml"}),
                  profileFiles());
    }

    // Latin-1 letters typed on a keyboard that has them make a name the profile keeps as typed.
    TEST_F(ProfileDialogs, ANameWithLatin1LettersIsTypedAndKept)
    {
        // é and ü are added to the test keyboard so type can enter them as real keys.
        ASSERT_TRUE(m_app.addKeys({XK_eacute, XK_udiaeresis}));
        // The name is a UTF-8 string. It is searched for byte for byte in the list file below, so
        // the file must hold the name in UTF-8.
        const std::string name = "Zo\u00e9-M\u00fcller";
        cNewProfile* fresh = open(new cNewProfile("UI/NewUser.xml"));
        fresh->m_onOk = &countOk;
        type(name, fresh->getNameEdit(), name);
        key("Return");
        waitClosed<cNewProfile>();
        ASSERT_NE(nullptr, cProfile::getSingletonPtr());
        EXPECT_EQ(UTFString(name), cProfile::getSingleton().m_name);
        EXPECT_EQ(UTFString(name), cProfile::readCurrentUser());
        EXPECT_NE(std::string::npos, listFile().find(name)) << listFile();
    }

    TEST_F(ProfileDialogs, FifteenPlayersAreTheMostTheChooserCreates)
    {
        std::vector<std::string> made;
        // Fifteen names, "Pa" to "Po": the loop stops before 'a' + 15, which is 'p'.
        for (char c = 'a'; c < 'a' + 15; ++c)
            made.push_back(std::string("P") + c);
        makeProfiles(made);
        cSelectProfile* chooser = open(new cSelectProfile(false, true));
        ASSERT_EQ(15u, chooser->getUserList()->getRows().size());
        // The field starts with the current player, "Po", the last one made, so typing x gives
        // "Pox", which would be a sixteenth player.
        type("x", chooser->getNameEdit(), "Pox");
        EXPECT_FALSE(chooser->getOkButton()->isEnabled()) << "no sixteenth player";
        key("Return");
        // Return must not get past the disabled OK: the chooser stays up and enabled, and "Pox" is
        // never written.
        EXPECT_TRUE(chooser->isEnabled()) << "Return cannot pass the disabled OK";
        EXPECT_EQ(std::string::npos, listFile().find("Pox"));
        // Two Backspaces leave "P", and typing b gives "Pb", a listed player, so OK plays instead
        // of creating.
        key("BackSpace");
        key("BackSpace");
        type("b", chooser->getNameEdit(), "Pb");
        EXPECT_TRUE(chooser->getOkButton()->isEnabled()) << "a listed name may still be played";
        EXPECT_EQ(UTFString("Play"), chooser->getOkButton()->getLabel()->getText());
        key("BackSpace");
        // One Backspace leaves "P", and "PB" matches no listed name, so it would be a sixteenth
        // player and OK stays disabled.
        type("B", chooser->getNameEdit(), "PB");
        EXPECT_FALSE(chooser->getOkButton()->isEnabled()) << "names differing in case are different";
    }

    // The chooser fills its list once: ten thousand players, as a list file from elsewhere may
    // hold, open in a moment (filling row by row took seconds, laying out the list at every row).
    TEST_F(ProfileDialogs, TenThousandPlayersOpenInAMoment)
    {
        const int players = 10000;
        // The list file is written by hand: ten thousand entries with IDs 1 to 10000, NextID one
        // past the last, and P1 current.
        std::string list = "<Profiles NextID=\"" + std::to_string(players + 1) + "\" CurrentUser=\"P1\">";
        for (int i = 1; i <= players; ++i)
            list += "<Profile Name=\"P" + std::to_string(i) + "\" ID=\"" + std::to_string(i) + "\"/>";
        list += "</Profiles>";
        // The folder must exist before the ofstream opens a file in it. Otherwise the stream fails
        // and writes nothing.
        iFileManager::getSingleton().createDirectories(cProfile::getProfilesDir());
        // The temporary stream is closed and flushed at the end of this statement, before the
        // chooser reads the file.
        std::ofstream(cProfile::getProfilesDir() + "profiles.xml", std::ios::binary) << list;
        // The chooser is made with P1 as the current player in memory, as in the other tests.
        new cProfile(UTFString("P1"));

        // std::clock counts processor time, so waiting on the window does not count against the
        // 1.5 s limit.
        const std::clock_t start = std::clock();
        cSelectProfile* chooser = open(new cSelectProfile(false, true));
        const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
        ASSERT_EQ(static_cast<size_t>(players), chooser->getUserList()->getRows().size());
        EXPECT_EQ("P1", names(chooser->getUserList()).front());
        EXPECT_LT(seconds, 1.5) << "the processor time the chooser took to open";
    }

    // A session that keeps nothing would have a deleted player back at the next start: Yes leaves
    // him listed and current, the dialog as it stood and his session going on, and changes nothing
    // in the profiles folder. A player whose files read is deleted as ever.
    TEST_F(ProfileDialogs, ADeletionThatCantBeKeptLeavesThePlayerListed)
    {
        const std::string dir = cProfile::getProfilesDir();
        // Each case lays out a profiles folder in which the chosen player's deletion cannot last,
        // with the rows the chooser should list.
        const struct
        {
            const char* what;
            std::function<void()> lay;
            std::vector<std::string> listed;
            UInt row;          // the player held in memory
            const char* kept;  // a player whose files read, deleted afterwards; null: none
        } cases[] = {
            {"the list behind a link",
             [&] {
                 iFileManager::getSingleton().createDirectories(dir);
                 // symlink fails when the name exists, which the remove_all before each case
                 // prevents. The list file becomes a link, not a regular file.
                 ASSERT_EQ(0, symlink("elsewhere.xml", (dir + "profiles.xml").c_str()));
                 makeProfiles({"Ada"});
             },
             {"Ada"}, 0, nullptr},
            {"his own file a pipe",
             [&] {
                 // Ada and Bea are made. Then Bea's in-memory profile and both of his files are
                 // removed, and a pipe takes the place of his main file, so his profile cannot be
                 // read as a file.
                 makeProfiles({"Ada", "Bea"});
                 delete cProfile::getSingletonPtr();
                 std::remove((dir + "00000002_b.xml").c_str());
                 std::remove((dir + "00000002.xml").c_str());
                 ASSERT_EQ(0, mkfifo((dir + "00000002.xml").c_str(), 0600));
                 // makeProfiles runs again for Bea with the pipe in place, giving a current player
                 // whose file is not a regular file.
                 makeProfiles({"Bea"});
             },
             {"Ada", "Bea"}, 1, "Ada"},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.what);
            // Each case starts afresh: leftover views freed, dialog and profile deleted and the
            // folder removed, so one case's state cannot reach the next.
            cScavenger::freeAll();
            delete cSelectProfile::getSingletonPtr();
            delete cProfile::getSingletonPtr();
            std::filesystem::remove_all(dir);
            c.lay();
            cSelectProfile* chooser = open(new cSelectProfile(false, true));
            ASSERT_EQ(c.listed, names(chooser->getUserList()));
            chooseRow(chooser, c.row);
            // A precondition, not the check itself: the chosen player must be one whose progress
            // cannot be kept, which is the situation under test.
            ASSERT_FALSE(cProfile::getSingleton().keepsProgress());
            const UTFString name = cProfile::getSingleton().m_name;
            // A property set before the deletion. Reading 3 back afterwards shows that the
            // player's session was left as it was.
            cProfile::setIntProperty("Level", 3);
            // A snapshot of the folder, compared after the refused Yes to prove that nothing on
            // disk changed.
            const std::vector<std::string> files = profileFiles();

            askToDelete(chooser, true);
            EXPECT_TRUE(chooser->wasDeleteRefused());
            EXPECT_EQ(c.listed, names(chooser->getUserList()));
            EXPECT_EQ(name, chooser->getNameEdit()->getText());
            EXPECT_EQ(name, cProfile::getSingleton().m_name);
            EXPECT_EQ(3, cProfile::getIntProperty("Level")) << "his session goes on";
            EXPECT_TRUE(chooser->getDeleteButton()->isVisible());
            EXPECT_TRUE(chooser->getExitButton()->isVisible()) << "nothing changed that Exit may not leave";
            EXPECT_EQ(files, profileFiles());

            if (c.kept)
            {
                // Ada's files do read, so deleting row 0 succeeds. Only the player whose file is a
                // pipe stays listed, and Ada's files go.
                deleteRow(chooser, 0, true);
                EXPECT_FALSE(chooser->wasDeleteRefused());
                EXPECT_EQ(std::vector<std::string>{name.asUTF8()}, names(chooser->getUserList()));
                EXPECT_EQ(std::string::npos, listFile().find(c.kept));
                EXPECT_FALSE(std::ifstream(dir + "00000001_b.xml").good()) << "his files go";
            }
        }
    }

    TEST_F(ProfileDialogs, DeclineKeepsThePlayerAndDeletingTheLastLeavesOnlyCreating)
    {
        makeProfiles({"Solo"});
        cSelectProfile* chooser = open(new cSelectProfile(false, true));
        // Cancel is counted to show it never fires while no player exists.
        chooser->m_user_cancel_callback = &countChooserCancel;
        // No is answered, so Solo stays and Exit stays available.
        deleteRow(chooser, 0, false);
        EXPECT_EQ(std::vector<std::string>{"Solo"}, names(chooser->getUserList()));
        EXPECT_EQ(UTFString("Solo"), chooser->getNameEdit()->getText());
        EXPECT_TRUE(chooser->getExitButton()->isVisible()) << "declining takes nothing away";

        // Deleting the last player leaves no current profile. The chooser falls back to creating
        // only: an empty field, a disabled Create, and Cancel shown but disabled.
        deleteRow(chooser, 0, true);
        EXPECT_TRUE(names(chooser->getUserList()).empty());
        EXPECT_EQ(nullptr, cProfile::getSingletonPtr());
        EXPECT_TRUE(chooser->getNameEdit()->getText().empty());
        EXPECT_TRUE(chooser->getOkButton()->isVisible());
        EXPECT_FALSE(chooser->getOkButton()->isEnabled());
        EXPECT_EQ(UTFString("Create"), chooser->getOkButton()->getLabel()->getText());
        EXPECT_TRUE(chooser->getCancelButton()->isVisible());
        EXPECT_FALSE(chooser->getCancelButton()->isEnabled());
        EXPECT_FALSE(chooser->getDeleteButton()->isVisible());
        EXPECT_FALSE(chooser->getExitButton()->isVisible());
        EXPECT_TRUE(profileFiles().empty()) << "no player, no files";

        // Neither the disabled Cancel nor Escape may close the chooser while there is no player.
        click(chooser->getCancelButton()->getPosition(), [] { return true; });
        key("Escape");
        EXPECT_NE(nullptr, cSelectProfile::getSingletonPtr()) << "the chooser cannot be left without a player";
        EXPECT_EQ(0, g_cancel_calls);

        // A new name enables Create again, and OK then closes the chooser with Neo current and
        // listed.
        type("Neo", chooser->getNameEdit(), "Neo");
        EXPECT_TRUE(chooser->getOkButton()->isEnabled());
        click(chooser->getOkButton()->getPosition(), [] { return cSelectProfile::getSingletonPtr() == nullptr; });
        EXPECT_EQ(UTFString("Neo"), cProfile::getSingleton().m_name);
        EXPECT_NE(std::string::npos, listFile().find("Neo"));
    }
}

namespace vrx
{
    namespace
    {
        // A dialog's layout damaged in the per-user folder, and the dialog's buttons that must be there.
        struct sDamagedLayout
        {
            const char* name;
            const char* file;
            // Makes the dialog, shown: the dialog and its buttons.
            std::function<std::pair<cView*, std::vector<cControl*>>()> open;

            // GoogleTest prints each parameter through this, as its name and file, instead of as
            // raw bytes.
            friend void PrintTo(const sDamagedLayout& d, std::ostream* os) { *os << d.name << " (" << d.file << ")"; }
        };

        class DamagedDialogLayout : public test::DialogFixture, public ::testing::WithParamInterface<sDamagedLayout>
        {
        protected:
            // Before the game starts, an empty file is written at the layout's path in the
            // per-user folder, so the dialog first finds a damaged copy.
            void beforeStart() override { writeUserFile(GetParam().file, ""); }
            void TearDown() override
            {
                // The test owns its dialog through a unique_ptr. This only catches a singleton
                // still left when the base fixture shuts the game down.
                delete cNewProfile::getSingletonPtr();
                delete cSelectProfile::getSingletonPtr();
                DialogFixture::TearDown();
            }
        };
    }

    // The dialog is laid out from the game's own copy, so the player can go on; the log says which.
    TEST_P(DamagedDialogLayout, GivesWayToTheGamesOwn)
    {
        const auto made = GetParam().open();
        // The unique_ptr deletes the dialog when the test ends, before TearDown runs.
        const std::unique_ptr<cView> dialog(made.first);
        for (cControl* button : made.second)
        {
            // A button laid out from the game's own copy must be shown and have a size in both
            // directions. An empty layout would leave it missing or zero-sized.
            EXPECT_TRUE(button->isVisible() && button->getSize().x > 0 && button->getSize().y > 0)
                << "a button of the dialog is missing";
        }
        // The log must name the damaged file in quotes, followed by " in '", which ties the
        // message to this layout.
        EXPECT_NE(std::string::npos, m_app.readLog().find(std::string("\"") + GetParam().file + "\" in '")) << m_app.readLog();
    }

    INSTANTIATE_TEST_SUITE_P(
        PerUserFolder, DamagedDialogLayout,
        ::testing::Values(
            sDamagedLayout{"NewPlayer", "UI/NewUser.xml",
                           [] {
                               cNewProfile* dialog = new cNewProfile("UI/NewUser.xml");
                               dialog->show();
                               return std::pair<cView*, std::vector<cControl*>>(
                                   dialog, {dialog->getOkButton(), dialog->getNameEdit()});
                           }},
            sDamagedLayout{"Chooser", "UI/SelectUser.xml",
                           [] {
                               // The chooser is opened with a current player, as in the other
                               // chooser tests.
                               new cProfile(UTFString("Ada"));
                               cSelectProfile* dialog = new cSelectProfile(false, true);
                               dialog->show();
                               return std::pair<cView*, std::vector<cControl*>>(
                                   dialog, {dialog->getOkButton(), dialog->getExitButton()});
                           }},
            sDamagedLayout{"Question", "ui/YesNo.xml",
                           [] {
                               // An empty layout name gives the box its default layout, which is
                               // the damaged file in this case.
                               cYesNo* box = new cYesNo(nullptr, "");
                               box->show();
                               return std::pair<cView*, std::vector<cControl*>>(
                                   box, {box->getYesButton(), box->getNoButton()});
                           }}),
        [](const ::testing::TestParamInfo<sDamagedLayout>& info) { return std::string(info.param.name); });
}
