// The platform layer's guards around files and processes: a replaced file is never written through
// a link planted in its temporary's place, a left-over temporary does not block the next save, a
// save that can't happen says where and why and leaves the old file whole, the desktop opener's
// child is reaped, a call a caught stop signal interrupts is taken up again, and the frame pacer
// keeps a loop whose driver does not wait to the display's rate.
#include "vrxFileManager.h"
#include "vrxFramePacer.h"
#include "vrxParsers.h"
#include "vrxPlatform.h"

#include <OgreException.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <pthread.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace vrx
{
    namespace
    {
        std::string readAll(const std::string& path)
        {
            std::ifstream in(path, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            return text.str();
        }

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

    TEST_F(FilesTest, ALinkPlantedAsTheTemporaryIsNeverWrittenThrough)
    {
        const std::string victim = m_dir + "/victim";
        std::ofstream(victim) << "precious";
        const std::string target = m_dir + "/settings.xml";
        ASSERT_EQ(0, symlink(victim.c_str(), (target + ".tmp").c_str()));
        EXPECT_EQ("", replaceFile(target, "<main/>"));
        EXPECT_EQ("precious", readAll(victim));
        EXPECT_EQ("<main/>", readAll(target));
        struct stat info;
        ASSERT_EQ(0, lstat(target.c_str(), &info));
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(0600u, info.st_mode & 0777u) << "the player's files are the player's alone";
        EXPECT_NE(0, lstat((target + ".tmp").c_str(), &info)) << "no temporary left behind";
    }

    TEST_F(FilesTest, ATemporaryLeftByACrashDoesNotBlockTheNextSave)
    {
        const std::string target = m_dir + "/1.xml";
        std::ofstream(target) << "old";
        std::ofstream(target + ".tmp") << "half a fi";
        EXPECT_EQ("", replaceFile(target, "new"));
        EXPECT_EQ("new", readAll(target));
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
            {target, "Can't create file '" + target + ".tmp': "},
        };
        for (const sCase& c : cases)
            EXPECT_EQ(0u, replaceFile(c.path, "text").rfind(c.expected, 0)) << c.path;
        EXPECT_EQ("old", readAll(target));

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
        for (int i = 0; i < 200 && readAll(m_dir + "/opened").empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        EXPECT_EQ("/some where/it's \"here\"; rm -rf x", readAll(m_dir + "/opened"));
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
            while (readAll(call).rfind(std::to_string(SYS_read) + " ", 0) != 0)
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
}
