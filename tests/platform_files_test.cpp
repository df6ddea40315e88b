// The platform layer's guards around files and processes: whatever stands at a file's name or at
// its temporary's (a link, a pipe, a folder, a read-only or another user's file) is left as it
// stands by a save, and so is a folder its owner may not write, a left-over temporary of the game's
// own does not block the next save, a save that can't happen says where and why and leaves the old
// file whole, the desktop opener's child is reaped, a call a caught stop signal interrupts is taken
// up again, the frame pacer keeps a loop whose driver does not wait to the display's rate, and
// whatever stands at the instance lock's name, one copy holds a lock that a second one finds held;
// a log that cannot be made says why, and what may not be written over at the log's names stands
// as it stood. A file whose read fails is one the game can't read, and a file the session leaves
// alone is that very file, not whatever is put at its name later. What the per-user folder is
// (read-only, open to others with a mode that can't be changed, not the player's) decides whether
// the session reads it and keeps anything there, and the log's lines go on to standard error once
// its file refuses them.
#include "vrxFileManager.h"
#include "vrxFramePacer.h"
#include "vrxLogOutput.h"
#include "vrxParsers.h"
#include "vrxPlatform.h"
#include "vrxUserFiles.h"
#include "AnotherUser.h"
#include "ChildAnswer.h"
#include "FolderSnapshot.h"
#include "OwnMounts.h"
#include "RefusedCalls.h"
#include "TestApplication.h"

#include <OgreException.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <fcntl.h>
#include <functional>
#include <pthread.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace vrx
{
    namespace
    {
        class FilesTest : public ::testing::Test
        {
        protected:
            void SetUp() override
            {
                char pattern[] = "/tmp/vrx-files-XXXXXX";
                ASSERT_TRUE(mkdtemp(pattern));
                m_dir = pattern;
            }
            void TearDown() override { std::system(("rm -rf '" + m_dir + "'").c_str()); }

            std::string m_dir;
        };
    }

    TEST_F(FilesTest, AFileWhoseReadFailsIsLeftAloneUntilItReadsAgain)
    {
        // The process's own memory reads as an I/O error at offset 0, where nothing is mapped.
        const std::string failing = "/proc/self/mem";
        const sUserFile read = readUserFile(failing);
        EXPECT_EQ(UF_UNREADABLE, read.state);
        EXPECT_EQ("a file that can't be read (Input/output error)", read.what);
        EXPECT_TRUE(read.bytes.empty());
        EXPECT_EQ(read.what, unwritableFileAt(failing)) << "nothing is written over it this session";

        // A damaged file left alone is that file: one put at its name afterwards is the player's new
        // file, and a later read clears what an earlier one found.
        const std::string path = m_dir + "/kept.xml";
        std::ofstream(path) << "damaged";
        leaveAlone(path, "a damaged file that can't be kept apart (Read-only file system)");
        EXPECT_EQ("a damaged file that can't be kept apart (Read-only file system)", unwritableFileAt(path));
        ASSERT_EQ("", replaceFile(path + ".new", "whole"));
        ASSERT_EQ(0, std::rename((path + ".new").c_str(), path.c_str()));
        EXPECT_EQ("", unwritableFileAt(path));
        EXPECT_EQ(UF_READ, readUserFile(path).state);
        EXPECT_EQ("whole", readUserFile(path).bytes);
    }

    // Whatever stands at a file's name or at its temporary's before a save (a link, a pipe, a
    // folder, a file its owner made read-only, another user's file) is found by the save's first
    // look: nothing is written, it stands as it stood, and the save says what stands where. A
    // link at the temporary's name is neither written through nor removed. What takes the name
    // after that look is the business of the exchange that puts the file in place.
    TEST_F(FilesTest, WhatStandsAtTheNameOrItsTemporaryIsLeftAsItStands)
    {
        const std::string victim = m_dir + "/victim";
        std::ofstream(victim) << "precious";
        const struct
        {
            const char* name;
            std::function<bool(const std::string&)> plant;
            const char* what;
        } cases[] = {
            {"a link", [&](const std::string& at) { return symlink(victim.c_str(), at.c_str()) == 0; },
             "a link to 'VICTIM'"},
            {"a pipe", [](const std::string& at) { return mkfifo(at.c_str(), 0600) == 0; }, "a pipe"},
            {"a folder", [](const std::string& at) { return mkdir(at.c_str(), 0700) == 0; }, "a folder"},
            {"a read-only file",
             [](const std::string& at) { return bool(std::ofstream(at) << "mine") && chmod(at.c_str(), 0400) == 0; },
             "a read-only file"},
            {"another user's file",
             [](const std::string& at) {
                 return geteuid() == 0 && bool(std::ofstream(at) << "theirs") && chown(at.c_str(), 65534, 65534) == 0;
             },
             "a file of another user"},
        };
        for (const auto& c : cases)
        {
            for (const bool atTheTemporary : {false, true})
            {
                SCOPED_TRACE(std::string(c.name) + (atTheTemporary ? " at the temporary's name" : " at the name"));
                const std::string target = m_dir + "/" + c.name + (atTheTemporary ? ".tmp-case" : "") + ".xml";
                const std::string at = atTheTemporary ? target + ".tmp" : target;
                if (!c.plant(at))
                    continue;
                std::string what = c.what;
                if (what.find("VICTIM") != std::string::npos)
                    what.replace(what.find("VICTIM"), 6, victim);
                struct stat before;
                ASSERT_EQ(0, lstat(at.c_str(), &before));
                EXPECT_EQ("Can't replace file '" + target + "': " +
                              (atTheTemporary ? "its temporary '" + at + "' is " : std::string("it is ")) + what +
                              ", which is left as it is",
                          replaceFile(target, "<main/>"));
                struct stat after;
                ASSERT_EQ(0, lstat(at.c_str(), &after));
                EXPECT_EQ(before.st_ino, after.st_ino);
                EXPECT_EQ(before.st_mode, after.st_mode);
                EXPECT_NE(0, lstat((atTheTemporary ? target : target + ".tmp").c_str(), &after)) << "nothing is written";
            }
        }
        EXPECT_EQ("precious", test::readFile(victim));
    }

    // A folder its owner may not write is read-only to whoever runs the game, root too: no file in
    // it is saved or removed.
    TEST_F(FilesTest, AFolderItsOwnerMayNotWriteIsReadOnly)
    {
        const std::string folder = m_dir + "/kept";
        ASSERT_EQ(0, mkdir(folder.c_str(), 0700));
        const std::string file = folder + "/00000001.xml";
        std::ofstream(file) << "old";
        ASSERT_EQ(0, chmod(folder.c_str(), 0500));
        EXPECT_EQ("its folder '" + folder + "' is read-only", whatStopsSaving(file));
        EXPECT_EQ("Can't replace file '" + file + "': its folder '" + folder + "' is read-only", replaceFile(file, "new"));
        String why;
        EXPECT_FALSE(removeUserFile(file, why));
        EXPECT_EQ("is not removed: its folder '" + folder + "' is read-only", why);
        EXPECT_EQ("old", test::readFile(file));
        chmod(folder.c_str(), 0700);
        EXPECT_EQ("", whatStopsSaving(file));
    }

    TEST_F(FilesTest, ATemporaryLeftByACrashDoesNotBlockTheNextSave)
    {
        const std::string target = m_dir + "/1.xml";
        std::ofstream(target) << "old";
        std::ofstream(target + ".tmp") << "half a fi";
        EXPECT_EQ("", replaceFile(target, "new"));
        EXPECT_EQ("new", test::readFile(target));
    }

    TEST_F(FilesTest, ASaveThatCantHappenSaysWhereAndWhyAndKeepsTheOldFile)
    {
        std::ofstream(m_dir + "/blocker") << "a file, not a folder";
        const std::string target = m_dir + "/kept.xml";
        std::ofstream(target) << "old";
        ASSERT_EQ(0, mkdir((target + ".tmp").c_str(), 0700)) << "a folder where the temporary goes";
        struct sCase
        {
            std::string path, expected;
        };
        const sCase cases[] = {
            {m_dir + "/blocker/settings.xml", "Can't create file '" + m_dir + "/blocker/settings.xml.tmp': Not a directory"},
            {target, "Can't replace file '" + target + "': its temporary '" + target + ".tmp' is a folder, which is left as it is"},
        };
        for (const sCase& c : cases)
            EXPECT_EQ(0u, replaceFile(c.path, "text").rfind(c.expected, 0)) << c.path;
        EXPECT_EQ("old", test::readFile(target));

        // Through the value parsers' writer the reason reaches the log (standard error here).
        cFileManager files;
        ::testing::internal::CaptureStderr();
        EXPECT_THROW(writeStringToFile(m_dir + "/blocker/settings.xml", UTFString("x")), Ogre::Exception);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(std::string::npos, said.find("Can't create file '" + m_dir + "/blocker/settings.xml.tmp': Not a directory"))
            << said;
    }

    TEST_F(FilesTest, TheDesktopOpenerGetsThePathWholeAndLeavesNoChildBehind)
    {
        const std::string opener = m_dir + "/xdg-open";
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << m_dir << "/opened'\n";
        ASSERT_EQ(0, chmod(opener.c_str(), 0700));
        const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
        setenv("PATH", (m_dir + ":" + path).c_str(), 1);
        openWithShell("/some where/it's \"here\"; rm -rf x");
        setenv("PATH", path.c_str(), 1);
        EXPECT_EQ(-1, waitpid(-1, nullptr, WNOHANG)) << "no child of the game is left to reap";
        EXPECT_EQ(ECHILD, errno);
        for (int i = 0; i < 200 && test::readFile(m_dir + "/opened").empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        EXPECT_EQ("/some where/it's \"here\"; rm -rf x", test::readFile(m_dir + "/opened"));
    }

    // A caught stop signal only notes itself: a call it interrupts (the start reading a file, a
    // sound thread waiting on its pipe) is taken up again and ends as it would have, not with EINTR.
    TEST(StopSignals, ACallASignalInterruptsIsTakenUpAgain)
    {
        for (int signal : {SIGTERM, SIGINT, SIGHUP})
        {
            SCOPED_TRACE(strsignal(signal));
            catchStopSignals();
            int ends[2];
            ASSERT_EQ(0, pipe(ends));
            pid_t reader_id = 0;
            std::atomic<bool> started{false};
            ssize_t got = 0;
            int error = 0;
            char byte = 0;
            std::thread reader([&] {
                reader_id = static_cast<pid_t>(syscall(SYS_gettid));
                started = true;
                got = read(ends[0], &byte, 1);
                error = got < 0 ? errno : 0;
            });
            while (!started)
                std::this_thread::yield();
            // The signal goes in once the thread waits in its read: the kernel names the call.
            const std::string call = "/proc/self/task/" + std::to_string(reader_id) + "/syscall";
            while (test::readFile(call).rfind(std::to_string(SYS_read) + " ", 0) != 0)
                std::this_thread::yield();
            ASSERT_EQ(0, pthread_kill(reader.native_handle(), signal));
            while (stopSignal() != signal)
                std::this_thread::yield();
            ASSERT_EQ(1, write(ends[1], "x", 1));
            reader.join();
            EXPECT_EQ(1, got) << "read ended with " << strerror(error);
            EXPECT_EQ('x', byte);
            close(ends[0]);
            close(ends[1]);
            releaseStopSignals();
        }
    }

    TEST(FramePacer, SleepsTheRestOfTheFrameOnlyWhenTheDriverDoesNotWait)
    {
        struct sCase
        {
            const char* what;
            Float period;       // 0: vsync off
            double frameTime;   // how long each frame takes without sleeping
            Bool pacing;        // after a second of frames
            Float rest;         // the sleep after the last frame
            Bool drawn = true;  // whether the frames draw anything
        };
        const sCase cases[] = {
            {"vsync off: as fast as it goes", 0.0f, 0.001, false, 0.0f},
            {"a driver that does not wait: one frame per refresh", 1.0f / 60, 0.001, true, 1.0f / 60 - 0.001f},
            {"a driver that waits: nothing added", 1.0f / 60, 1.0 / 60, false, 0.0f},
            {"frames slower than the display: nothing added", 1.0f / 60, 0.03, false, 0.0f},
            // Nothing to show: no buffer swap waits, so the pacer keeps the frames to the period.
            {"a driver that waits, frames not drawn", 1.0f / 60, 0.001, false, 1.0f / 60 - 0.001f, false},
            {"vsync off, frames not drawn: 60 a second", 0.0f, 0.001, false, 1.0f / 60 - 0.001f, false},
            {"frames not drawn slower than the display", 1.0f / 60, 0.03, false, 0.0f, false},
        };
        for (const sCase& c : cases)
        {
            cFramePacer pacer(c.period);
            double now = 0;
            Float rest = pacer.frameEnded(now, c.drawn);
            while (now < 1.0)
            {
                now += rest + c.frameTime;
                rest = pacer.frameEnded(now, c.drawn);
            }
            EXPECT_EQ(c.pacing, pacer.isPacing()) << c.what;
            EXPECT_NEAR(c.rest, rest, 1e-4) << c.what;
        }
    }

    // Whatever stands at "instance.lock" in the per-user folder, the first copy holds a lock that a
    // second copy finds held; nothing there is followed, opened to wait on or written, and the log
    // note says what was done.
    TEST(InstanceLock, WhateverStandsAtTheLockOneCopyHoldsItAndASecondFindsItHeld)
    {
        struct sCase
        {
            const char* planted;
            // Makes the thing at the lock's name (the per-user folder exists, the lock's path given).
            std::function<void(const std::string& shared, const std::string& lock)> plant;
            // The kind of thing left at the lock's name afterwards, and the note's words.
            mode_t left;
            const char* note;
            // Only root can plant a file of another user.
            bool anotherUsers = false;
        };
        auto shell = [](const std::string& line) { ASSERT_EQ(0, std::system(line.c_str())) << line; };
        const sCase cases[] = {
            {"nothing", [](const std::string&, const std::string&) {}, S_IFREG, ""},
            {"a lock file left by an ended copy",
             [&](const std::string&, const std::string& lock) { shell("touch '" + lock + "'"); }, S_IFREG, ""},
            {"a folder with a file in it",
             [&](const std::string&, const std::string& lock) { shell("mkdir '" + lock + "' && echo kept > '" + lock + "/notes'"); },
             S_IFDIR, "is a folder: it is left alone, and the per-user folder itself holds this copy's lock"},
            {"a pipe", [&](const std::string&, const std::string& lock) { shell("mkfifo '" + lock + "'"); }, S_IFIFO,
             "is a pipe: it is left alone, and the per-user folder itself holds this copy's lock"},
            {"a link to a file of the player's",
             [&](const std::string& shared, const std::string& lock) {
                 shell("echo mine > '" + shared + "notes.txt' && ln -s notes.txt '" + lock + "'");
             },
             S_IFREG, "was removed: the instance lock is a file of its own"},
            {"a link to nowhere", [&](const std::string& shared, const std::string& lock) {
                 shell("ln -s '" + shared + "gone/nowhere' '" + lock + "'");
             },
             S_IFREG, "was removed: the instance lock is a file of its own"},
            {"a file of another user that holds something",
             [&](const std::string&, const std::string& lock) {
                 shell("echo theirs > '" + lock + "' && chmod 0600 '" + lock + "' && chown 65534 '" + lock + "'");
             },
             S_IFREG, "is a file of another user: it is left alone, and the per-user folder itself holds this copy's lock",
             true},
        };
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(c.planted);
            if (c.anotherUsers && !test::whyNoOtherUser().empty())
                continue;
            test::TemporaryUserFolder user;
            const std::string name = "Sorvane/InstanceLockTest";
            const std::string shared = user.path() + "/" + name + "/";
            const std::string lock = shared + "instance.lock";
            shell("mkdir -p '" + shared + "' && chmod 0700 '" + shared + "'");
            c.plant(shared, lock);

            EXPECT_FALSE(isAnotherInstanceRunning(name)) << "the first copy runs";
            const std::string note = instanceLockNote();
            if (*c.note)
            {
                EXPECT_NE(std::string::npos, note.find(c.note)) << note;
            }
            else
            {
                EXPECT_EQ("", note);
            }
            // A second copy names the same folder in other words, and so takes it afresh.
            EXPECT_TRUE(isAnotherInstanceRunning(name + "/.")) << "a second copy finds the lock held";
            EXPECT_FALSE(isAnotherInstanceRunning(name)) << "and the first still holds it";

            struct stat info;
            ASSERT_EQ(0, lstat(lock.c_str(), &info));
            EXPECT_EQ(c.left, info.st_mode & S_IFMT);
            if (c.left == S_IFREG && info.st_uid == geteuid())
            {
                // The lock file is held too, where a folder can't be locked (some network file systems).
                const int fd = open(lock.c_str(), O_RDONLY | O_CLOEXEC);
                ASSERT_GE(fd, 0);
                EXPECT_NE(0, flock(fd, LOCK_EX | LOCK_NB)) << "the lock file is held as well";
                close(fd);
            }
            if (c.left == S_IFDIR)
            {
                    EXPECT_EQ("kept\n", test::readFile(lock + "/notes"));
            }
            if (c.left == S_IFREG && info.st_uid != geteuid())
            {
                    EXPECT_EQ("theirs\n", test::readFile(lock));
            }
            if (std::string(c.planted).find("player's") != std::string::npos)
            {
                    EXPECT_EQ("mine\n", test::readFile(shared + "notes.txt")) << "the file the link named is left alone";
            }
            EXPECT_NE(0, access((shared + "gone").c_str(), F_OK)) << "nothing is made where a link pointed";
        }
    }

    // A log that cannot be made says what stopped it (here no inode left in the per-user folder, on
    // a small file system of its own), not what the open after it found: nothing at the name.
    TEST(LogFile, ALogThatCantBeMadeSaysWhatStoppedIt)
    {
        struct sCase
        {
            const char* what;
            const char* name;  // the log's, in the folder
            bool lastLog;      // a log of the last session lies there
            bool full;         // every inode is used
            const char* refused;
        };
        const sCase cases[] = {
            {"room for the log", "vrx.log", true, false, ""},
            {"no inode left", "vrx.log", false, true, "can't be written: No space left on device"},
            {"no inode left once the last log is kept", "vrx.log", true, true, "can't be written: No space left on device"},
            {"a folder that is not there", "gone/vrx.log", false, false, "can't be written: No such file or directory"},
        };
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(c.what);
            char pattern[] = "/tmp/vrx-log-XXXXXX";
            ASSERT_TRUE(mkdtemp(pattern));
            const std::string folder = pattern;
            const std::string fault = test::inOwnMounts([&]() -> std::string {
                if (mount("vrx-log-test", folder.c_str(), "tmpfs", 0, "size=1m,nr_inodes=16") != 0)
                    return test::mountFault("no small file system here");
                if (c.lastLog)
                    std::ofstream(folder + "/vrx.log") << "the last session";
                for (int number = 0; c.full; ++number)
                {
                    const std::string filler = folder + "/filler-" + std::to_string(number);
                    const int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
                    if (fd < 0)
                    {
                        if (errno == ENOSPC)
                            break;
                        return "can't fill the folder: " + std::string(std::strerror(errno));
                    }
                    close(fd);
                }
                String refused;
                startLogFile(folder + "/" + c.name, refused);
                std::string answer;
                if (refused != c.refused)
                    answer += "the log \"" + refused + "\"; ";
                if (c.lastLog && test::readFile(folder + "/vrx.old.log") != "the last session")
                    answer += "the last log is not kept; ";
                return answer;
            });
            rmdir(folder.c_str());
            if (fault.rfind("skip: ", 0) == 0)
                GTEST_SKIP() << fault;
            EXPECT_EQ("", fault);
        }
    }

    // What may not be written over at the log's name or the last log's (a read-only file, a link, a
    // pipe, another user's file) stands as it stood, whoever readies the log, root too: a last log
    // that can't be kept is not, the session's log then starting afresh at the log's name, and a
    // log that may not be written is refused.
    TEST(LogFile, WhatMayNotBeWrittenOverAtTheLogsNamesStandsAsItStood)
    {
        struct sCase
        {
            const char* what;
            const char* prepare; // shell commands in the folder, run by root
            const char* theirs;  // the name given to another user than the one who readies the log
            const char* note;    // what the note says after "The last log can't be kept as '…': "
            const char* refused;
            const char* kept;    // what "vrx.old.log" then holds, or null where it stands as it stood
        };
        const sCase cases[] = {
            {"the last log", "echo last > vrx.log", "", "", "", "last\n"},
            {"an older log of the player's", "echo last > vrx.log && echo older > vrx.old.log", "", "", "", "last\n"},
            {"a read-only older log (0400)", "echo last > vrx.log && echo older > vrx.old.log && chmod 0400 vrx.old.log", "",
             "it is a read-only file, which is left as it is", "", nullptr},
            {"a read-only older log (0444)", "echo last > vrx.log && echo older > vrx.old.log && chmod 0444 vrx.old.log", "",
             "it is a read-only file, which is left as it is", "", nullptr},
            {"a pipe at the last log's name", "echo last > vrx.log && mkfifo vrx.old.log", "",
             "it is a pipe, which is left as it is", "", nullptr},
            {"a link at the last log's name", "echo last > vrx.log && echo mine > notes.txt && ln -s notes.txt vrx.old.log", "",
             "it is a link to 'notes.txt', which is left as it is", "", nullptr},
            {"another user's file at the last log's name", "echo last > vrx.log && echo theirs > vrx.old.log", "vrx.old.log",
             "it is a file of another user, which is left as it is", "", nullptr},
            {"a read-only log (0400)", "echo last > vrx.log && chmod 0400 vrx.log && echo older > vrx.old.log", "", "",
             "is a read-only file", nullptr},
            {"a read-only log (0444)", "echo last > vrx.log && chmod 0444 vrx.log && echo older > vrx.old.log", "", "",
             "is a read-only file", nullptr},
            {"another user's log", "echo theirs > vrx.log && echo older > vrx.old.log", "vrx.log", "",
             "is a file of another user", nullptr},
        };
        for (const bool unprivileged : {false, true})
        {
            // Only root can plant a file of another user, or become an unprivileged player.
            if (unprivileged && !test::whyNoOtherUser().empty())
                continue;
            for (const sCase& c : cases)
            {
                SCOPED_TRACE(std::string(c.what) + (unprivileged ? ", readied by an unprivileged player" : ", readied by root"));
                if (*c.theirs && !test::whyNoOtherUser().empty())
                    continue;
                char pattern[] = "/tmp/vrx-log-XXXXXX";
                ASSERT_TRUE(mkdtemp(pattern));
                const std::string folder = pattern;
                ASSERT_EQ(0, std::system(("cd '" + folder + "' && " + c.prepare).c_str())) << c.prepare;
                if (unprivileged)
                {
                    ASSERT_TRUE(test::giveToAnotherUser(folder));
                }
                const uid_t player = unprivileged ? test::kAnotherUser : geteuid();
                if (*c.theirs)
                {
                    ASSERT_EQ(0, lchown((folder + "/" + c.theirs).c_str(), unprivileged ? 0 : test::kAnotherUser, 0));
                }
                const test::tSnapshot before = test::snapshot(folder + "/");

                const auto ready = [&folder]() {
                    String refused;
                    const String note = startLogFile(folder + "/vrx.log", refused);
                    return note + "\n" + refused;
                };
                const std::string answer = unprivileged ? test::asAnotherUser(ready) : ready();
                const test::tSnapshot after = test::snapshot(folder + "/");
                std::system(("rm -rf '" + folder + "'").c_str());

                const std::string note = *c.note ? "The last log can't be kept as '" + folder + "/vrx.old.log': " + c.note : "";
                EXPECT_EQ(note + "\n" + c.refused, answer);
                for (const auto& entry : before)
                {
                    const bool renewed = (entry.first == "vrx.log" && !*c.refused) || (entry.first == "vrx.old.log" && c.kept);
                    const auto now = after.find(entry.first);
                    if (renewed)
                        continue;
                    if (now == after.end())
                        ADD_FAILURE() << entry.first << " was " << entry.second << ", and is gone";
                    else
                        EXPECT_EQ(entry.second, now->second) << entry.first << " stands as it stood";
                }
                const auto log = after.find("vrx.log");
                if (!*c.refused)
                {
                    ASSERT_TRUE(log != after.end());
                    EXPECT_TRUE(S_ISREG(log->second.mode) && (log->second.mode & S_IWUSR) && log->second.owner == player)
                        << "the log is the player's own file: " << log->second;
                    EXPECT_EQ("", log->second.bytes) << "the session's log starts afresh";
                }
                if (c.kept)
                {
                    const auto kept = after.find("vrx.old.log");
                    ASSERT_TRUE(kept != after.end());
                    EXPECT_TRUE(S_ISREG(kept->second.mode)) << kept->second;
                    EXPECT_EQ(c.kept, kept->second.bytes) << "the last log is kept";
                }
            }
        }
    }
}

namespace vrx
{
    // What the per-user folder is decides what the session does with it: a folder of the player's
    // that is closed to others, or that the game closes, is used; one that others may read and whose
    // mode can't be changed (a FAT disk mounted with a umask: here the kernel refuses every change
    // of mode) is used as it is; one that the game can't write, or that others may write and whose
    // mode can't be changed, keeps nothing; and what is not the player's folder at all is neither
    // read nor kept in. The folder's mode is left as the answer says.
    TEST(PerUserFolder, WhatTheFolderIsDecidesWhatTheSessionReadsAndKeeps)
    {
        struct sCase
        {
            const char* what;
            const char* prepare; // shell commands on the folder's path $F, whose parent exists
            bool readOnlyDisk;   // the folder then lies on a disk mounted read-only
            bool modeFixed;      // no mode can be changed
            bool theirs;         // the folder is given to another user
            ePrivateFolder state;
            const char* reason;
            unsigned mode; // the folder's afterwards; 0 when no folder stands there
        };
        const sCase cases[] = {
            {"none yet", "true", false, false, false, PF_READY, "", 0700},
            {"closed to others", "mkdir -m 0700 \"$F\"", false, false, false, PF_READY, "", 0700},
            {"open to others", "mkdir -m 0777 \"$F\"", false, false, false, PF_TIGHTENED, "", 0700},
            {"open to read, its mode fixed", "mkdir -m 0755 \"$F\"", false, true, false, PF_OPEN_TO_READ,
             "is open to other users to read, and its mode can't be changed (Operation not permitted)", 0755},
            {"open to enter, its mode fixed", "mkdir -m 0711 \"$F\"", false, true, false, PF_OPEN_TO_READ,
             "is open to other users to read, and its mode can't be changed (Operation not permitted)", 0711},
            {"open to write, its mode fixed", "mkdir -m 0777 \"$F\"", false, true, false, PF_KEEPS_NOTHING,
             "is open to other users to write, and its mode can't be changed (Operation not permitted)", 0777},
            {"open to its group's writing, its mode fixed", "mkdir -m 0770 \"$F\"", false, true, false, PF_KEEPS_NOTHING,
             "is open to other users to write, and its mode can't be changed (Operation not permitted)", 0770},
            {"closed, its mode fixed", "mkdir -m 0700 \"$F\"", false, true, false, PF_READY, "", 0700},
            {"made read-only by the player", "mkdir -m 0500 \"$F\"", false, false, false, PF_KEEPS_NOTHING, "is read-only",
             0500},
            {"on a read-only disk", "mkdir -m 0700 \"$F\"", true, false, false, PF_KEEPS_NOTHING,
             "is not writable (Read-only file system)", 0700},
            {"open to others on a read-only disk", "mkdir -m 0755 \"$F\"", true, false, false, PF_KEEPS_NOTHING,
             "is not writable (Read-only file system)", 0755},
            {"a file in its place", "echo mine > \"$F\"", false, false, false, PF_REFUSED, "is not a folder", 0},
            {"another user's", "mkdir -m 0700 \"$F\"", false, false, true, PF_REFUSED, "belongs to another user", 0700},
            {"no home to live in", nullptr, false, false, false, PF_REFUSED, "has no home folder to live in", 0},
        };
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(c.what);
            if (c.theirs && !test::whyNoOtherUser().empty())
                continue;
            char pattern[] = "/tmp/vrx-folder-XXXXXX";
            ASSERT_TRUE(mkdtemp(pattern));
            const std::string parent = pattern;
            const std::string folder = parent + "/Sorvane";
            if (c.prepare)
            {
                ASSERT_EQ(0, std::system(("F='" + folder + "'; " + c.prepare).c_str())) << c.prepare;
            }
            if (c.theirs)
            {
                ASSERT_EQ(0, lchown(folder.c_str(), test::kAnotherUser, test::kAnotherGroup));
            }
            const std::string answer = test::answerFromChild(
                [&]() -> std::string {
                    if (c.readOnlyDisk)
                    {
                        const std::string fault = test::ownMountsHere();
                        if (!fault.empty())
                            return fault;
                        const std::string ro = test::mountReadOnly(folder);
                        if (!ro.empty())
                            return ro;
                    }
                    return c.modeFixed ? test::refuseModeChanges() : std::string();
                },
                [&]() -> std::string {
                    String reason;
                    const ePrivateFolder state = preparePrivateFolder(c.prepare ? folder : String(), reason);
                    return std::to_string(state) + " " + reason;
                });
            struct stat info{};
            const unsigned mode = stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? info.st_mode & 07777u : 0u;
            std::system(("rm -rf '" + parent + "'").c_str());
            if (answer.rfind("skip: ", 0) == 0)
            {
                std::printf("[  SKIPPED ] %s: %s\n", c.what, answer.c_str());
                continue;
            }
            EXPECT_EQ(std::to_string(c.state) + " " + c.reason, answer);
            EXPECT_EQ(c.mode, mode) << std::oct << "the folder's mode afterwards: 0" << mode;
        }
    }

    // Once the start finds that the per-user folder keeps nothing, nothing there is written, moved
    // aside or removed, while what it holds is still read; and a folder that is not the player's is
    // not even read: every file there is absent, and the folder lists as empty.
    TEST_F(FilesTest, AFolderThatKeepsNothingIsLeftAsItStandsAndOneNotReadHoldsNothing)
    {
        struct sCase
        {
            const char* what;
            std::function<void(const String& why)> word;
            const char* found; // what the looks and reads find, in the order below; WHY is the word's why
        };
        const String why = "the per-user folder '/x/' is read-only";
        const sCase cases[] = {
            {"a folder that keeps what is saved", [](const String&) {},
             "read 'mine' | 2 names | save '' | apart 'notes.xml.bad' | removed 1, ''"},
            {"a folder that keeps nothing", &keepNothingInUserFolder,
             "read 'mine' | 2 names | save 'WHY' | apart '' (WHY) | removed 0, 'is not removed: WHY'"},
            {"a folder that is not read", &readNothingInUserFolder,
             "absent | 0 names | save 'WHY' | apart '' (WHY) | removed 1, ''"},
        };
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(c.what);
            std::system(("rm -rf '" + m_dir + "'/*").c_str());
            std::ofstream(m_dir + "/notes.xml") << "mine";
            std::ofstream(m_dir + "/old.xml") << "older";
            const test::tSnapshot before = test::snapshot(m_dir + "/");

            c.word(why);
            const bool keepsNothing = !whyUserFolderKeepsNothing().empty();
            const sUserFile read = readUserFile(m_dir + "/notes.xml");
            StringVector names;
            String listed;
            folderNames(m_dir, names, listed);
            const String save = whatStopsSaving(m_dir + "/new.xml");
            String notApart;
            const String apart =
                keepApart(m_dir + "/notes.xml", [this](UInt n) { return keptCopyName(m_dir + "/notes.xml.bad", n); }, notApart);
            String notRemoved;
            const Bool removed = removeUserFile(m_dir + "/old.xml", notRemoved);
            keepNothingInUserFolder("");

            const std::string found =
                (read.state == UF_READ ? "read '" + read.bytes + "'" : read.state == UF_ABSENT ? "absent" : "unreadable") +
                " | " + std::to_string(names.size()) + " names | save '" + save + "' | apart '" +
                (apart.empty() ? std::string() : apart.substr(m_dir.size() + 1)) + "'" +
                (notApart.empty() ? "" : " (" + notApart + ")") + " | removed " + std::to_string(removed) + ", '" +
                notRemoved + "'";
            std::string expected = c.found;
            for (size_t at; (at = expected.find("WHY")) != std::string::npos;)
                expected.replace(at, 3, why);
            EXPECT_EQ(expected, found);
            if (keepsNothing)
            {
                EXPECT_EQ(before, test::snapshot(m_dir + "/")) << "the folder stands as it stood";
            }
        }
    }

    // The log's lines go to its file as they come, and to standard error where the folder can't
    // take a log; a write that the file size limit refuses (ulimit -f, which ends the game unless
    // its signal is ignored) ends the file there, standard error says so once and takes the rest.
    TEST(LogOutput, AFileThatStopsTakingLinesHandsTheRestToStandardError)
    {
        struct sCase
        {
            const char* what;
            bool toFile;      // a log file is given
            rlim_t limit;     // the file size limit, or RLIM_INFINITY
            const char* said; // what standard error says of the file, or ""
            bool allInFile;   // every line is in the file
        };
        const sCase cases[] = {
            {"a file with room", true, RLIM_INFINITY, "", true},
            {"a file past the size limit", true, 1024,
             "The log 'LOG' can't be written (File too large): it stops here, and the rest of this session's log goes to "
             "standard error\n",
             false},
            {"no file", false, RLIM_INFINITY, "", false},
        };
        const int lines = 30;
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(c.what);
            char pattern[] = "/tmp/vrx-logout-XXXXXX";
            ASSERT_TRUE(mkdtemp(pattern));
            const std::string folder = pattern;
            const std::string log = folder + "/vrx.log";
            const std::string errors = folder + "/errors.txt";
            std::ofstream(log).flush();
            const std::string answer = test::answerFromChild(
                [&]() -> std::string {
                    const int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
                    if (fd < 0 || dup2(fd, 2) < 0)
                        return "no standard error to read";
                    close(fd);
                    ignoreFileSizeSignal();
                    const struct rlimit limit = {c.limit, RLIM_INFINITY};
                    return setrlimit(RLIMIT_FSIZE, &limit) == 0 ? std::string() : "no file size limit here";
                },
                [&]() -> std::string {
                    cLogOutput output(c.toFile ? log : String());
                    bool skip = false;
                    for (int n = 0; n < lines; ++n)
                        output.messageLogged("line " + std::to_string(n) + " of the session's log, forty bytes", Ogre::LML_NORMAL,
                                             false, "vrx.log", skip);
                    return std::string();
                });
            const std::string inFile = test::readFile(log);
            const std::string said = test::readFile(errors);
            std::system(("rm -rf '" + folder + "'").c_str());
            EXPECT_EQ("", answer) << "the game goes on";
            std::string told = c.said;
            if (told.find("LOG") != std::string::npos)
                told.replace(told.find("LOG"), 3, log);
            EXPECT_EQ(told.empty() ? std::string::npos : 0u, said.find(told.empty() ? "The log '" : told)) << said;
            const std::string last = "line " + std::to_string(lines - 1) + " of";
            EXPECT_EQ(c.allInFile, inFile.find(last) != std::string::npos) << inFile;
            EXPECT_EQ(!c.allInFile, said.find(last) != std::string::npos) << "no line is lost\n" << said;
            EXPECT_EQ(c.toFile, inFile.find("line 0 of") != std::string::npos) << inFile;
            if (c.limit != RLIM_INFINITY)
            {
                EXPECT_LE(inFile.size(), c.limit);
            }
        }
    }
}
