// What the game says it keeps is what the next start finds. The file that start reads first can't
// take a change here: a player's property file or the player list made read-only, a profiles folder
// made read-only, a full disk, each from before the start or from the middle of the play on; each
// run by root and by an unprivileged user; and, for a yardstick, nothing in the way. Or a file
// can't be read for one session and reads again in the next: a player's file or the list at mode
// 000, made another user's, or failing its first read with an I/O error. In every row a change is
// made (a won street, an option, a new player, a delete), the exit question is asked as the game
// asks it (after a save of the profile), the game ends and starts again. Either the next start finds
// the change and the question promised it, or the question said that nothing is kept and no file
// changed since: a backup never ends older than it was, and no list a start may read names a player
// whose files are gone.
#include "AnotherUser.h"
#include "ChildAnswer.h"
#include "OwnMounts.h"
#include "ProfileFixture.h"
#include "UI/YesNoExit.h"
#include "XmlText.h"
#include "ui/input/uiInputManager.h"
#include "ui/utils/uiLogicUI.h"
#include "ui/utils/uiScavenger.h"
#include "ui/views/uiMultilineText.h"
#include "vrxTime.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <sys/syscall.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
    // The file whose next read fails with an I/O error, once; empty for none. A plain array: the
    // system's read may be called before any constructor has run.
    char g_failing_read[PATH_MAX];
}

// This program's read stands in front of the system's for every caller here, the game's one
// reader among them: armed, it fails the next read of that one file.
extern "C" ssize_t read(int fd, void* buffer, size_t count)
{
    if (g_failing_read[0])
    {
        char link[64];
        std::snprintf(link, sizeof(link), "/proc/self/fd/%d", fd);
        char target[PATH_MAX];
        const ssize_t length = readlink(link, target, sizeof(target) - 1);
        if (length > 0 && std::string(target, static_cast<size_t>(length)) == g_failing_read)
        {
            g_failing_read[0] = 0;
            errno = EIO;
            return -1;
        }
    }
    return syscall(SYS_read, fd, buffer, count);
}

namespace vrx
{
    namespace
    {
        enum eRow
        {
            NOTHING_IN_THE_WAY,
            PROPS_READ_ONLY,
            LIST_READ_ONLY,
            FOLDER_READ_ONLY,
            FULL_DISK,
            // These read again at the next start.
            PROPS_MODE_000,
            PROPS_OTHER_USERS,
            PROPS_READ_ERROR,
            LIST_MODE_000,
            LIST_OTHER_USERS,
            LIST_READ_ERROR
        };

        enum eChange
        {
            WON_STREET,
            OPTION,
            NEW_PLAYER,
            DELETE
        };

        const char* const kRows[] = {"nothing in the way",
                                     "00000001.xml at 0400",
                                     "profiles.xml at 0444",
                                     "the profiles folder at 0500",
                                     "a full disk",
                                     "00000001.xml at 000, then 0600",
                                     "00000001.xml another user's, then the player's",
                                     "00000001.xml failing its first read",
                                     "profiles.xml at 000, then 0600",
                                     "profiles.xml another user's, then the player's",
                                     "profiles.xml failing its first read"};

        bool readsAgain(eRow row) { return row >= PROPS_MODE_000; }

        // The file a row that reads again holds back.
        const char* heldBack(eRow row) { return row <= PROPS_READ_ERROR ? "00000001.xml" : "profiles.xml"; }

        bool otherUsers(eRow row) { return row == PROPS_OTHER_USERS || row == LIST_OTHER_USERS; }
        bool readError(eRow row) { return row == PROPS_READ_ERROR || row == LIST_READ_ERROR; }

        const char* const kChanges[] = {"a won street", "an option", "a new player", "a delete"};

        bool holds(const std::vector<std::string>& list, const std::string& name)
        {
            return std::find(list.begin(), list.end(), name) != list.end();
        }

        class KeptProgress : public test::ProfileFixture
        {
        protected:
            void TearDown() override
            {
                cScavenger::freeAll();
                test::ProfileFixture::TearDown();
            }

            // The files of the profiles folder with their bytes and modes.
            std::map<std::string, std::string> snapshot() const
            {
                std::map<std::string, std::string> taken;
                for (const std::string& name : files())
                {
                    struct stat info{};
                    lstat((dir() + name).c_str(), &info);
                    taken[name] = std::to_string(info.st_mode) + ":" + read(name);
                }
                return taken;
            }

            // What the exit question asks of the player now, from a layout of the test's own.
            std::string asked()
            {
                const std::unique_ptr<cYesNoExit> box(new cYesNoExit());
                box->loadXML(test::parseElement(
                    m_documents, "<YesNoExit><Text String='kept'/><TextNotKept String='not kept'/></YesNoExit>"));
                return box->text()->getText().asUTF8();
            }

            // Anna (00000001, the current player) and Bob (00000002), each at level 1.
            void seed()
            {
                m_sound->setMusicVolume(0.5f);
                switchTo("Anna");
                cProfile::setIntProperty("Level", 1);
                switchTo("Bob");
                cProfile::setIntProperty("Level", 1);
                switchTo("Anna");
                delete cProfile::getSingletonPtr();
            }

            // Gives the per-user folder and the test's data back to root after a row run by another
            // user, and the profiles folder its mode.
            void takeBack()
            {
                chmod(dir().c_str(), 0700);
                for (const std::string& top : {m_user->path(), m_dir})
                {
                    lchown(top.c_str(), 0, 0);
                    std::error_code error;
                    for (auto entry = std::filesystem::recursive_directory_iterator(top, error);
                         !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error))
                        lchown(entry->path().c_str(), 0, 0);
                }
            }

            // Puts the row's hindrance in the way: a mode, or a disk filled to its last block.
            void hinder(eRow row)
            {
                if (row == FULL_DISK)
                {
                    test::fillDisk(dir());
                    return;
                }
                if (row == PROPS_READ_ONLY)
                    chmod((dir() + "00000001.xml").c_str(), 0400);
                if (row == LIST_READ_ONLY)
                    chmod((dir() + "profiles.xml").c_str(), 0444);
                if (row == FOLDER_READ_ONLY)
                    chmod(dir().c_str(), 0500);
                if (row == PROPS_MODE_000 || row == LIST_MODE_000)
                    chmod((dir() + heldBack(row)).c_str(), 0);
                // Run by root, the file goes to the other user; run by him, the test gave it to root
                // before the start, and can't from the middle of the play.
                if (otherUsers(row) && geteuid() == 0)
                    lchown((dir() + heldBack(row)).c_str(), test::kAnotherUser, test::kAnotherGroup);
            }

            // The row's file fails its next read, once.
            void failNextRead(eRow row)
            {
                if (!readError(row))
                    return;
                char* real = realpath((dir() + heldBack(row)).c_str(), nullptr);
                ASSERT_TRUE(real);
                std::snprintf(g_failing_read, sizeof(g_failing_read), "%s", real);
                std::free(real);
            }

            // The row's file reads again: its mode back, the player's own again (by its owner, or as a
            // copy of his own in its place where he may not take it back), no failing read left.
            void readAgain(eRow row)
            {
                g_failing_read[0] = 0;
                if (!readsAgain(row))
                    return;
                const std::string path = dir() + heldBack(row);
                chmod(path.c_str(), 0600);
                if (otherUsers(row) && geteuid() == 0)
                    lchown(path.c_str(), 0, 0);
                else if (otherUsers(row))
                {
                    const std::string bytes = read(heldBack(row));
                    write(std::string(heldBack(row)) + ".copy", bytes);
                    std::rename((path + ".copy").c_str(), path.c_str());
                }
            }

            // Whether a list file on disk names Bob while his files are gone.
            std::string bobWithoutFiles() const
            {
                for (const char* list : {"profiles.xml", "b_profiles.xml"})
                {
                    if (read(list).find("Name=\"Bob\"") != std::string::npos && !exists("00000002.xml") &&
                        !exists("00000002_b.xml"))
                        return std::string(list) + " names Bob, whose files are gone; ";
                }
                return std::string();
            }

            // One game with the change, its exit question and its end, then the next start: what went
            // wrong, empty for nothing. The hindrance comes before the start, or once the player
            // plays.
            std::string playAndStartAgain(eRow row, eChange change, bool duringPlay)
            {
                if (!duringPlay)
                    hinder(row);
                auto before = snapshot();
                if (!duringPlay)
                    failNextRead(row);
                cProfile* profile = &switchTo("Anna");
                if (duringPlay)
                {
                    hinder(row);
                    before = snapshot();
                }
                switch (change)
                {
                case WON_STREET:
                    cProfile::setIntProperty("Level", 2);
                    break;
                case OPTION:
                    m_sound->setMusicVolume(0.3f);
                    break;
                case NEW_PLAYER:
                    profile = &switchTo("Carl");
                    break;
                case DELETE:
                    // A delete that is done replaces the profile by one for the first name left.
                    if (profile->deleteProfile("Bob"))
                        profile = &switchTo("Anna");
                    break;
                }
                // The window's close saves the profile before it asks.
                profile->storeSoundVolumes();
                profile->save();
                const std::string question = asked();
                delete cProfile::getSingletonPtr();
                const bool unchanged = snapshot() == before;
                readAgain(row);
                // As the session left the files, before a start writes the newer list over the other.
                std::string said = bobWithoutFiles();
                for (const char* backup : {"00000001_b.xml", "b_profiles.xml"})
                {
                    if (test::stampIn(read(backup)) < test::stampIn(before[backup]))
                        said += std::string(backup) + " ends older than it was; ";
                }

                cProfile& next = switchTo("Anna");
                bool found = false;
                switch (change)
                {
                case WON_STREET:
                    found = cProfile::getIntProperty("Level") == 2;
                    break;
                case OPTION:
                    found = cProfile::getUIntProperty("MusicVolume") == 30;
                    break;
                case NEW_PLAYER:
                    found = holds(test::names(next), "Carl");
                    break;
                case DELETE:
                    // His files may stay where a list that may be read still names him.
                    found = !holds(test::names(next), "Bob");
                    break;
                }
                delete cProfile::getSingletonPtr();
                // The question tells of the progress of the player it is asked of; a delete is done
                // before it is asked, whatever that player's own file allows afterwards.
                if (found && question != "kept" && change != DELETE)
                    said += "the change is found, but the question said \"" + question + "\"; ";
                if (!found && question != "not kept")
                    said += "the change is not found, but the question said \"" + question + "\"; ";
                if (!found && !unchanged)
                    said += "the change is not found, but files changed; ";
                if (row == NOTHING_IN_THE_WAY && !found)
                    said += "with nothing in the way, the change is not found; ";
                return said;
            }

            cTime m_time;
            cLogicUI m_logic;
            cInputManagerUI m_input;
            std::vector<std::unique_ptr<cXml>> m_documents;
        };
    }

    TEST_F(KeptProgress, EitherTheNextStartFindsTheChangeOrTheQuestionSaidItIsNotKept)
    {
        const std::string dropped = test::whyNoOtherUser();
        for (const bool unprivileged : {false, true})
        {
            if (unprivileged && !dropped.empty())
            {
                std::printf("Not run as another user: %s\n", dropped.c_str());
                continue;
            }
            for (int each = NOTHING_IN_THE_WAY; each <= LIST_READ_ERROR; ++each)
            {
                const eRow row = static_cast<eRow>(each);
                for (const bool duringPlay : {false, true})
                {
                    // Nothing reads the file once the player plays; and only root gives a file away.
                    if (duringPlay && (readError(row) || (otherUsers(row) && unprivileged)))
                        continue;
                    for (const eChange change : {WON_STREET, OPTION, NEW_PLAYER, DELETE})
                    {
                        SCOPED_TRACE(std::string(kRows[row]) + (duringPlay ? " once the player plays, " : " before the start, ") +
                                     kChanges[change] + (unprivileged ? ", unprivileged" : ", root"));
                        startOver();
                        m_lines.clear();
                        std::string fault;
                        const auto play = [&]() -> std::string {
                            if (unprivileged && !test::becomeAnotherUser())
                                return "the child can't become another user";
                            return playAndStartAgain(row, change, duringPlay);
                        };
                        if (row == FULL_DISK)
                        {
                            fault = test::inOwnMounts([&]() -> std::string {
                                const std::string folder = dir().substr(0, dir().size() - 1);
                                if (mount("kept-progress", folder.c_str(), "tmpfs", 0, "size=64k,mode=0700") != 0)
                                    return test::mountFault("no small file system here");
                                seed();
                                if (unprivileged &&
                                    (!test::giveToAnotherUser(m_user->path()) || !test::giveToAnotherUser(m_dir)))
                                    return "the folders can't be given to another user";
                                return play();
                            });
                        }
                        else
                        {
                            seed();
                            if (unprivileged)
                            {
                                ASSERT_TRUE(test::giveToAnotherUser(m_user->path()) && test::giveToAnotherUser(m_dir));
                                if (otherUsers(row) && !duringPlay)
                                {
                                    const std::string held = dir() + heldBack(row);
                                    ASSERT_EQ(0, lchown(held.c_str(), 0, 0));
                                    ASSERT_EQ(0, chmod(held.c_str(), 0644));
                                }
                                fault = test::answerFromChild([] { return std::string(); }, play);
                            }
                            else
                            {
                                fault = play();
                            }
                        }
                        takeBack();
                        if (fault.rfind("skip: ", 0) == 0)
                        {
                            std::printf("Not run: %s\n", fault.c_str());
                            continue;
                        }
                        EXPECT_EQ("", fault);
                    }
                }
            }
        }
    }
}
