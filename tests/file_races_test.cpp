// What a racing hand does to a per-user file between the game's look at it and its use: another
// file put at a save's name just before the move that puts the save in place (on a file system
// that can exchange two names, and on one that can't), a link or a pipe put at its temporary's name
// just after the save looked there, and a pipe, a link or another file put at a file just after
// the one reader looked at it. The moments are reached through this program's own renameat2, lstat
// and link, which stand in front of the system's for every caller here: when a case arms them they
// act once at that very moment, or answer as a file system that lacks a move would, and otherwise
// pass every call through.
#include "ChildAnswer.h"
#include "OpenWatch.h"
#include "ProfileFixture.h"
#include "vrxPlatform.h"
#include "vrxUserFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace
{
    // Called with the name moved to, once, just before the next move renameat2 is asked for (an
    // exchange of two names, or a move that refuses a taken name).
    std::function<void(const std::string&)> g_before_move;
    // The exchanges since the case began, and the one of them that fails as an I/O error (0: none).
    int g_exchanges = 0;
    int g_failing_exchange = 0;
    // The moves this file system lacks (RENAME_EXCHANGE, RENAME_NOREPLACE), answered as a network
    // file system answers them, and how many were asked for; whether it has no hard links either.
    unsigned int g_lacking = 0;
    int g_lacked = 0;
    bool g_no_links = false;
    // Called once, just after the next look at this path.
    std::string g_looked_at;
    std::function<void()> g_after_look;
}

extern "C" int renameat2(int from_dir, const char* from, int to_dir, const char* to, unsigned int flags) noexcept
{
    if (flags & RENAME_EXCHANGE)
        ++g_exchanges;
    if ((flags & (RENAME_EXCHANGE | RENAME_NOREPLACE)) && g_before_move)
    {
        const auto hand = std::move(g_before_move);
        g_before_move = nullptr;
        hand(to);
    }
    if (flags & g_lacking)
    {
        ++g_lacked;
        errno = EINVAL;
        return -1;
    }
    if ((flags & RENAME_EXCHANGE) && g_exchanges == g_failing_exchange)
    {
        errno = EIO;
        return -1;
    }
    return static_cast<int>(syscall(SYS_renameat2, from_dir, from, to_dir, to, flags));
}

extern "C" int link(const char* from, const char* to) noexcept
{
    if (g_no_links)
    {
        errno = EPERM;
        return -1;
    }
    return static_cast<int>(syscall(SYS_linkat, AT_FDCWD, from, AT_FDCWD, to, 0));
}

extern "C" int lstat(const char* path, struct stat* info) noexcept
{
    const int answer = fstatat(AT_FDCWD, path, info, AT_SYMLINK_NOFOLLOW);
    if (g_after_look && g_looked_at == path)
    {
        const auto hand = std::move(g_after_look);
        g_after_look = nullptr;
        hand();
    }
    return answer;
}

namespace vrx
{
    namespace
    {
        bool writeAll(const std::string& path, const std::string& bytes, mode_t mode = 0600)
        {
            return bool(std::ofstream(path, std::ios::binary) << bytes) && chmod(path.c_str(), mode) == 0;
        }

        // What a save must not remove and a read must neither wait on nor follow: a pipe, and a
        // link to target. Each plants itself at a path and gives the words the game tells it by.
        struct sOddThing
        {
            const char* name;
            std::function<bool(const std::string&)> plant;
            std::string told;
        };

        std::vector<sOddThing> pipeAndLinkTo(const std::string& target)
        {
            return {
                {"a pipe", [](const std::string& at) { return mkfifo(at.c_str(), 0600) == 0; }, "a pipe"},
                {"a link", [target](const std::string& at) { return symlink(target.c_str(), at.c_str()) == 0; },
                 "a link to '" + target + "'"},
            };
        }

        ino_t inodeAt(const std::string& path)
        {
            struct stat info;
            return lstat(path.c_str(), &info) == 0 ? info.st_ino : 0;
        }

        // What a save refused over a file put at its name leaves: the refusal, that very file at
        // the name (not one that got the number of the file looked at) with its bytes, and no
        // temporary.
        void expectTheTakerStays(const std::string& answer, const std::string& target, ino_t looked, ino_t planted,
                                 const char* bytes)
        {
            EXPECT_EQ("Can't replace file '" + target + "': something else took its name while it was written", answer);
            EXPECT_NE(looked, planted) << "the file made anew got the number of the file looked at, which the save holds";
            EXPECT_EQ(planted, inodeAt(target)) << "what took the name is at it";
            if (bytes)
            {
                EXPECT_EQ(bytes, test::readFile(target));
            }
            struct stat info;
            EXPECT_NE(0, lstat((target + ".tmp").c_str(), &info)) << "no temporary is left behind";
        }

        class FileRaces : public ::testing::Test
        {
        protected:
            void SetUp() override
            {
                char pattern[] = "/tmp/vrx-races-XXXXXX";
                ASSERT_TRUE(mkdtemp(pattern));
                m_dir = pattern;
                disarm();
            }
            void TearDown() override
            {
                disarm();
                std::system(("rm -rf '" + m_dir + "'").c_str());
            }
            static void disarm()
            {
                g_before_move = nullptr;
                g_exchanges = 0;
                g_failing_exchange = 0;
                g_lacking = 0;
                g_lacked = 0;
                g_no_links = false;
                g_after_look = nullptr;
                g_looked_at.clear();
            }

            // What may take a save's name once it is free: the player's own file moved there, a file
            // made anew, a read-only file, a pipe, a link to victim.
            struct sTaker
            {
                const char* name;
                std::function<bool(const std::string&)> plant;
                const char* bytes; // what the planted file holds; null: not a file
            };
            std::vector<sTaker> whatTakesTheName(const std::string& victim) const
            {
                const std::string moved = m_dir + "/moved";
                return {
                    {"the player's own file moved there",
                     [moved](const std::string& at) {
                         return writeAll(moved, "moved there") && std::rename(moved.c_str(), at.c_str()) == 0;
                     },
                     "moved there"},
                    {"a file made anew at the name", [](const std::string& at) { return writeAll(at, "made anew"); },
                     "made anew"},
                    {"a read-only file", [](const std::string& at) { return writeAll(at, "read-only", 0400); },
                     "read-only"},
                    {"a pipe", [](const std::string& at) { return mkfifo(at.c_str(), 0600) == 0; }, nullptr},
                    {"a link", [victim](const std::string& at) { return symlink(victim.c_str(), at.c_str()) == 0; },
                     nullptr},
                };
            }

            std::string m_dir;
        };
    }

    // Another file takes a save's name after the look and before the exchange: the player's own
    // file, one made anew, a read-only file, a pipe, a link. The exchange brings it out, the check
    // finds it is not the file looked at, and it goes back to its name whole; the save says so and
    // leaves no temporary. A file made at once where one was removed gets the freed number on this
    // file system, so a check of the number alone would take it for the file looked at: the save
    // holds that file from the look to the check, and the number is never free.
    TEST_F(FileRaces, WhatTakesTheNameBeforeTheExchangeGoesBackToIt)
    {
        const std::string probe = m_dir + "/probe";
        ASSERT_TRUE(writeAll(probe, "first"));
        const ino_t first = inodeAt(probe);
        ASSERT_EQ(0, unlink(probe.c_str()));
        ASSERT_TRUE(writeAll(probe, "second"));
        if (inodeAt(probe) != first)
            std::printf("This file system does not give a freed number again at once: the check of a reused number "
                        "is not put to the test here\n");

        const std::string victim = m_dir + "/victim";
        ASSERT_TRUE(writeAll(victim, "precious"));
        for (const auto& c : whatTakesTheName(victim))
        {
            SCOPED_TRACE(c.name);
            disarm();
            const std::string target = m_dir + "/00000001.xml";
            ASSERT_TRUE(writeAll(target, "old"));
            const ino_t looked = inodeAt(target);
            ino_t planted = 0;
            bool took = false;
            g_before_move = [&](const std::string& name) {
                took = name == target && unlink(target.c_str()) == 0 && c.plant(target);
                planted = inodeAt(target);
            };
            const std::string answer = replaceFile(target, "new");
            ASSERT_TRUE(took) << "the hand reached the moment before the exchange";
            expectTheTakerStays(answer, target, looked, planted, c.bytes);
            EXPECT_EQ(2, g_exchanges) << "the exchange and its undo";
            std::remove(target.c_str());
        }
        EXPECT_EQ("precious", test::readFile(victim));
    }

    // A file system that can't exchange two names (a network one answers EINVAL), nor perhaps move
    // a file only where nothing stands, nor make a hard link: saves go on all the same. The new
    // file stands at the name, and nothing is left at the temporary's.
    TEST_F(FileRaces, SavesGoOnWhereTheFileSystemCantExchangeNames)
    {
        const struct
        {
            const char* name;
            bool standing; // a file of the player's stands at the name before the save
            unsigned int lacking;
            bool noLinks;
        } cases[] = {
            {"a file replaced without the exchange", true, RENAME_EXCHANGE, false},
            {"a file replaced on a file system that lacks both moves", true, RENAME_EXCHANGE | RENAME_NOREPLACE, false},
            {"a first save without a move that refuses a taken name", false, RENAME_EXCHANGE | RENAME_NOREPLACE, false},
            {"a first save without hard links either", false, RENAME_EXCHANGE | RENAME_NOREPLACE, true},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            disarm();
            const std::string target = m_dir + "/settings.xml";
            if (c.standing)
            {
                ASSERT_TRUE(writeAll(target, "old"));
            }
            g_lacking = c.lacking;
            g_no_links = c.noLinks;
            EXPECT_EQ("", replaceFile(target, "new"));
            EXPECT_EQ(1, g_lacked) << "the save took the way without the move the file system lacks";
            EXPECT_EQ("new", test::readFile(target));
            struct stat info;
            EXPECT_NE(0, lstat((target + ".tmp").c_str(), &info)) << "no temporary is left behind";
            std::remove(target.c_str());
        }
    }

    // On a file system that can't exchange two names, another file takes a save's name after the
    // look and before the plain rename that then puts the save in place: the player's own file, one
    // made anew, a read-only file, a pipe, a link. What stands at the name is not the file looked at,
    // and the rename could not put it back: it stays as it is, the save is refused and leaves no
    // temporary. The same where the look found nothing at the name, with hard links or without.
    TEST_F(FileRaces, WhatTakesTheNameBeforeAPlainRenameStays)
    {
        const std::string victim = m_dir + "/victim";
        ASSERT_TRUE(writeAll(victim, "precious"));
        const struct
        {
            const char* name;
            bool standing; // the look finds a file of the player's at the name
            bool noLinks;
        } ways[] = {
            {"over a file of the player's", true, false},
            {"where nothing stood", false, false},
            {"where nothing stood, without hard links", false, true},
        };
        for (const auto& way : ways)
        {
            SCOPED_TRACE(way.name);
            for (const auto& c : whatTakesTheName(victim))
            {
                SCOPED_TRACE(c.name);
                disarm();
                g_lacking = RENAME_EXCHANGE | RENAME_NOREPLACE;
                g_no_links = way.noLinks;
                const std::string target = m_dir + "/00000001.xml";
                if (way.standing)
                {
                    ASSERT_TRUE(writeAll(target, "old"));
                }
                const ino_t looked = inodeAt(target);
                ino_t planted = 0;
                bool took = false;
                g_before_move = [&](const std::string& name) {
                    took = name == target && (!way.standing || unlink(target.c_str()) == 0) && c.plant(target);
                    planted = inodeAt(target);
                };
                const std::string answer = replaceFile(target, "new");
                ASSERT_TRUE(took) << "the hand reached the moment before the move";
                expectTheTakerStays(answer, target, looked, planted, c.bytes);
                std::remove(target.c_str());
            }
        }
        EXPECT_EQ("precious", test::readFile(victim));
    }

    // Something takes a save's name just after the save's look found the player's own file there:
    // the move holds what stands at the name when it comes, finds it is not a file the save may
    // replace, and leaves it as it is: nothing is exchanged, and nothing is removed.
    TEST_F(FileRaces, WhatTakesTheNameAfterTheLookIsNeitherExchangedNorRemoved)
    {
        const std::string victim = m_dir + "/victim";
        ASSERT_TRUE(writeAll(victim, "precious"));
        std::vector<sOddThing> cases = pipeAndLinkTo(victim);
        cases.push_back({"a read-only file", [](const std::string& at) { return writeAll(at, "read-only", 0400); },
                         "a read-only file"});
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            disarm();
            const std::string target = m_dir + "/00000001.xml";
            ASSERT_TRUE(writeAll(target, "old"));
            bool planted = false;
            g_looked_at = target;
            g_after_look = [&] { planted = unlink(target.c_str()) == 0 && c.plant(target); };
            EXPECT_EQ("Can't replace file '" + target + "': something else took its name while it was written",
                      replaceFile(target, "new"));
            ASSERT_TRUE(planted) << "the hand reached the moment after the look";
            EXPECT_EQ(0, g_exchanges) << "nothing is exchanged with what took the name";
            struct stat info;
            ASSERT_EQ(0, lstat(target.c_str(), &info)) << "what took the name stands";
            EXPECT_EQ(c.name == std::string("a pipe"), S_ISFIFO(info.st_mode));
            if (S_ISREG(info.st_mode))
            {
                EXPECT_EQ("read-only", test::readFile(target));
            }
            EXPECT_NE(0, lstat((target + ".tmp").c_str(), &info)) << "no temporary is left behind";
            chmod(target.c_str(), 0600);
            std::remove(target.c_str());
        }
        EXPECT_EQ("precious", test::readFile(victim));
    }

    // A file put at the log's name just after the look found nothing there: the log opens what
    // stands there by then, holds it to the same rule, and leaves a file it may not write as it is.
    TEST_F(FileRaces, AFilePutAtTheLogsNameAfterTheLookIsLeftAsItIs)
    {
        struct sCase
        {
            const char* name;
            std::function<bool(const std::string&)> plant;
            const char* told; // as root, who may open any file
        };
        std::vector<sCase> cases = {
            {"a read-only file", [](const std::string& at) { return writeAll(at, "the player's notes", 0400); },
             "is a read-only file"},
        };
        if (geteuid() == 0)
            cases.push_back({"another user's file",
                             [](const std::string& at) {
                                 return writeAll(at, "the player's notes") && chown(at.c_str(), 65534, 65534) == 0;
                             },
                             "is a file of another user"});
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            disarm();
            const std::string log = m_dir + "/vrx.log";
            bool planted = false;
            g_looked_at = log;
            g_after_look = [&] { planted = c.plant(log); };
            String refused;
            startLogFile(log, refused);
            ASSERT_TRUE(planted) << "the hand reached the moment after the look";
            EXPECT_FALSE(refused.empty()) << "no log is written there";
            if (geteuid() == 0)
            {
                EXPECT_EQ(c.told, refused);
            }
            EXPECT_EQ("the player's notes", test::readFile(log));
            std::remove(log.c_str());
        }
    }

    // The undo itself fails: the other file stays at the temporary's name, and the log says where.
    // No later save takes it for a temporary left by a crash: it stays, and that save is refused.
    TEST_F(FileRaces, AFileAnUndoLeftAtTheTemporarysNameIsNeverRemoved)
    {
        const std::string target = m_dir + "/profiles.xml";
        const std::string temporary = target + ".tmp";
        ASSERT_TRUE(writeAll(target, "old"));
        g_before_move = [&](const std::string&) {
            unlink(target.c_str());
            writeAll(target, "the player's");
        };
        g_failing_exchange = 2;
        EXPECT_EQ("Can't replace file '" + target + "': something else took its name while it was written, and stays as '" +
                      temporary + "' (Input/output error)",
                  replaceFile(target, "new"));
        EXPECT_EQ("the player's", test::readFile(temporary));
        EXPECT_EQ("new", test::readFile(target));

        disarm();
        EXPECT_EQ("Can't replace file '" + target + "': its temporary '" + temporary + "' is a file that took the name '" +
                      target + "' while it was saved, which is left as it is",
                  replaceFile(target, "newer"));
        EXPECT_EQ("the player's", test::readFile(temporary)) << "the other file survives the next save";
        EXPECT_EQ("new", test::readFile(target));
    }

    // A link or a pipe put at the temporary's name just after the save looked there finds the
    // temporary's name taken: it is looked at again, and as it is not the game's own file left by
    // a crash it stays, and the save is refused; the link's target is untouched.
    TEST_F(FileRaces, WhatIsPutAtTheTemporarysNameAfterTheLookIsNeverRemoved)
    {
        const std::string victim = m_dir + "/victim";
        ASSERT_TRUE(writeAll(victim, "precious"));
        for (const auto& c : pipeAndLinkTo(victim))
        {
            SCOPED_TRACE(c.name);
            disarm();
            const std::string target = m_dir + "/settings.xml";
            const std::string temporary = target + ".tmp";
            ASSERT_TRUE(writeAll(target, "old"));
            bool planted = false;
            g_looked_at = temporary;
            g_after_look = [&] { planted = c.plant(temporary); };
            EXPECT_EQ("Can't create file '" + temporary + "': it is " + c.told + ", which is left as it is",
                      replaceFile(target, "new"));
            ASSERT_TRUE(planted) << "the hand reached the moment after the look";
            struct stat info;
            ASSERT_EQ(0, lstat(temporary.c_str(), &info)) << "what was put there stands";
            EXPECT_FALSE(S_ISREG(info.st_mode));
            EXPECT_EQ("old", test::readFile(target));
            std::remove(temporary.c_str());
        }
        EXPECT_EQ("precious", test::readFile(victim));
    }

    // A pipe or a link put at a file just after the one reader looked at it: the open neither waits
    // for a writer nor follows the link. The reader tells what stands there, opens nothing
    // elsewhere, and the file is left as it stands. Each read runs in a child with a bound, so
    // that a read that waits ends the case instead of the run.
    TEST_F(FileRaces, APipeOrALinkPutAtAFileAfterTheLookIsNeitherWaitedOnNorFollowed)
    {
        const std::string elsewhere = m_dir + "/elsewhere";
        ASSERT_EQ(0, mkdir(elsewhere.c_str(), 0700));
        const std::string target = elsewhere + "/props.xml";
        ASSERT_TRUE(writeAll(target, "<Props/>"));
        for (const auto& c : pipeAndLinkTo(target))
        {
            SCOPED_TRACE(c.name);
            const std::string path = m_dir + "/00000001.xml";
            ASSERT_TRUE(writeAll(path, "<Props/>"));
            const std::string fault = test::answerFromChild(
                [] {
                    alarm(60);
                    return std::string();
                },
                [&]() -> std::string {
                    test::OpenWatch watch(elsewhere);
                    if (!watch.isWatching())
                        return "the folder elsewhere can't be watched";
                    bool planted = false;
                    g_looked_at = path;
                    g_after_look = [&] { planted = unlink(path.c_str()) == 0 && c.plant(path); };
                    const sUserFile read = readUserFile(path);
                    std::string said;
                    if (!planted)
                        said += "nothing was put at the name after the look; ";
                    if (read.state != UF_UNREADABLE || !read.bytes.empty())
                        said += "it is read; ";
                    if (read.what != c.told)
                        said += "it is told as \"" + read.what + "\"; ";
                    if (watch.take("props.xml").opens != 0)
                        said += "the link is followed; ";
                    return said;
                });
            EXPECT_EQ("", fault);
            struct stat info;
            ASSERT_EQ(0, lstat(path.c_str(), &info));
            EXPECT_FALSE(S_ISREG(info.st_mode)) << "what was put there stands";
            std::remove(path.c_str());
        }
        EXPECT_EQ("<Props/>", test::readFile(target));
    }

    // Another regular file of the player's put at a file just after the one reader looked at it:
    // the open finds a file, but not the one looked at. It is not read as that file: the read says
    // the file changed while it was opened and gives none of its bytes, and the next read looks at
    // the new file afresh. The file looked at keeps its number taken meanwhile (it is moved aside,
    // or the other file existed before), so that the new one can't be given it.
    TEST_F(FileRaces, AnotherFilePutAtAFileAfterTheLookIsNotReadAsIt)
    {
        const std::string path = m_dir + "/00000001.xml";
        const std::string other = m_dir + "/other.xml";
        const std::string aside = m_dir + "/aside.xml";
        const struct
        {
            const char* name;
            std::function<bool()> plant;
        } cases[] = {
            {"another file moved over it",
             [&] { return writeAll(other, "<Other/>") && std::rename(other.c_str(), path.c_str()) == 0; }},
            {"a file made anew where it was moved aside",
             [&] { return std::rename(path.c_str(), aside.c_str()) == 0 && writeAll(path, "<Other/>"); }},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            disarm();
            ASSERT_TRUE(writeAll(path, "<Props/>"));
            const ino_t looked = inodeAt(path);
            bool planted = false;
            g_looked_at = path;
            g_after_look = [&] { planted = c.plant(); };
            const sUserFile read = readUserFile(path);
            ASSERT_TRUE(planted) << "the hand reached the moment after the look";
            ASSERT_NE(looked, inodeAt(path)) << "another file stands at the name";
            EXPECT_EQ(UF_UNREADABLE, read.state);
            EXPECT_EQ("a file that changed while it was opened", read.what);
            EXPECT_EQ("", read.bytes);

            const sUserFile again = readUserFile(path);
            EXPECT_EQ(UF_READ, again.state);
            EXPECT_EQ("<Other/>", again.bytes);
            std::remove(path.c_str());
            std::remove(aside.c_str());
        }
    }

    namespace
    {
        class PlayerFileRaces : public test::ProfileFixture
        {
        };
    }

    // At a player's own file: a pipe put at his properties just after the look holds nothing up.
    // His backup is read, the pipe stays, and only the backup is saved while it stands there.
    TEST_F(PlayerFileRaces, APipePutAtAPlayersFileAfterTheLookHoldsNothingUp)
    {
        switchTo("Anna");
        cProfile::setIntProperty("Level", 6);
        delete cProfile::getSingletonPtr();
        const std::string props = dir() + "00000001.xml";
        const std::string fault = test::answerFromChild(
            [] {
                alarm(60);
                return std::string();
            },
            [&]() -> std::string {
                g_looked_at = props;
                g_after_look = [&] {
                    unlink(props.c_str());
                    mkfifo(props.c_str(), 0600);
                };
                m_lines.clear();
                std::string said;
                if (switchTo("Anna").getIntProperty("Level") != 6)
                    said += "the backup is not read; ";
                if (linesWith("'" + props + "' is a pipe, which can't be read and is left as it is: it is read from its "
                              "backup")
                        .size() != 1)
                    said += "the log does not tell the pipe; ";
                cProfile::setIntProperty("Level", 7);
                delete cProfile::getSingletonPtr();
                struct stat info;
                if (lstat(props.c_str(), &info) != 0 || !S_ISFIFO(info.st_mode))
                    said += "the pipe does not stand; ";
                if (read("00000001_b.xml").find("Name=\"Level\" Val=\"7\"") == std::string::npos)
                    said += "the backup does not keep the change; ";
                return said;
            });
        EXPECT_EQ("", fault);
    }
}
