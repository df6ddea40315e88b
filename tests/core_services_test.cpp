// The small engine services that need no window: time, logic with its sub-logics, the engine's
// listener and component lists, and the file manager in a temporary folder.
#include "TestApplication.h"
#include "vrxEngine.h"
#include "vrxFileManager.h"
#include "vrxLogic.h"
#include "vrxTime.h"

#include <OgreException.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sys/stat.h>

namespace vrx
{
    // Each case uses a fresh cTime. Frame time is dt times speed, for example 0.016 x 2 = 0.032.
    // Total time adds the scaled frames, so after two updates it is twice the frame time.
    TEST(Time, FrameTimeFollowsTheSpeed)
    {
        struct sCase
        {
            Float speed;
            Float dt;
            Float frame;
        };
        // Speed 0 gives 0 whatever dt is, and a dt of 0 gives 0 whatever the speed is.
        const sCase cases[] = {{1.0f, 0.016f, 0.016f}, {2.0f, 0.016f, 0.032f}, {0.0f, 0.5f, 0.0f}, {0.5f, 0.0f, 0.0f}};
        for (const sCase& c : cases)
        {
            cTime time;
            time.setTimeSpeed(c.speed);
            time.update(c.dt);
            EXPECT_FLOAT_EQ(c.frame, time.getFrameTime()) << "speed " << c.speed;
            time.update(c.dt);
            EXPECT_FLOAT_EQ(2 * c.frame, time.getTotalTime()) << "speed " << c.speed;
        }
    }

    TEST(Time, NegativeSpeedIsRefusedAndKeepsTheOldOne)
    {
        cTime time;
        time.setTimeSpeed(3.0f);
        try
        {
            time.setTimeSpeed(-0.1f);
            FAIL();
        }
        catch (const Ogre::InvalidParametersException& e)
        {
            EXPECT_EQ("Time speed must be >= 0", e.getDescription());
            EXPECT_EQ("void cTime::setTimeSpeed(Float speed)", e.getSource());
        }
        // The refused value leaves the earlier 3.0 in place.
        EXPECT_FLOAT_EQ(3.0f, time.getTimeSpeed());
    }

    TEST(Time, SpeedAppliesFromTheNextFrame)
    {
        cTime time;
        time.update(0.1f);
        time.setTimeSpeed(2.0f);
        // The frame time already computed stays 0.1 until the next update applies the new speed:
        // 0.1 x 2 = 0.2.
        EXPECT_FLOAT_EQ(0.1f, time.getFrameTime());
        time.update(0.1f);
        EXPECT_FLOAT_EQ(0.2f, time.getFrameTime());
    }

    TEST(Time, LocalDateIsFullYearAndZeroBasedMonth)
    {
        // The system's own calendar, counted from 1 for months and days of the year, as a
        // second opinion; read twice, so that a date changing at midnight in between is seen.
        auto calendar = [] {
            std::string out;
            // `date` gives month, day and day of the year counted from 1, and the weekday with
            // Sunday as 0.
            if (FILE* pipe = popen("date '+%Y %m %d %j %w'", "r"))
            {
                char buffer[64];
                while (fgets(buffer, sizeof(buffer), pipe))
                    out += buffer;
                pclose(pipe);
            }
            return out;
        };
        cTime time;
        std::string before, after;
        const sDateTime* now = nullptr;
        do
        {
            before = calendar();
            now = time.getLocalDateTime();
            after = calendar();
        } while (before != after);
        int year = 0, month = 0, day = 0, yearDay = 0, weekDay = 0;
        ASSERT_EQ(5, std::sscanf(before.c_str(), "%d %d %d %d %d", &year, &month, &day, &yearDay, &weekDay)) << before;
        EXPECT_EQ(year, now->year) << "the full year";
        EXPECT_EQ(month - 1, now->month) << "January is 0";
        EXPECT_EQ(day, now->day);
        EXPECT_EQ(yearDay - 1, now->yearDay) << "1 January is 0";
        EXPECT_EQ(weekDay, now->weekDay) << "Sunday is 0";
        // A second call returns the same pointer, not a new record.
        EXPECT_EQ(now, time.getLocalDateTime()) << "the record lives in the service";
    }

    namespace
    {
        // Every sub-logic appends to one shared vector, so the order of calls across sub-logics is
        // visible. The test sets `paused` directly.
        struct cRecordingSubLogic : iSubLogic
        {
            cRecordingSubLogic(String name, std::vector<String>& calls) : m_name(std::move(name)), m_calls(calls) {}
            void update(Float) override { m_calls.push_back(m_name); }
            Bool isPaused() const override { return paused; }
            const String& getName() const override { return m_name; }
            void onRegister() override { m_calls.push_back("register " + m_name); }
            void onUnregister() override { m_calls.push_back("unregister " + m_name); }
            Bool paused = false;
            String m_name;
            std::vector<String>& m_calls;
        };
    }

    TEST(Logic, SubLogicsRunInOrderSkippingPausedOnes)
    {
        std::vector<String> calls;
        cRecordingSubLogic a("a", calls), b("b", calls), c("c", calls);
        cLogic logic;
        logic.addSubLogic(&a);
        logic.addSubLogic(&b);
        logic.addSubLogic(&c);
        // onRegister runs as soon as each sub-logic is added, in the order they are added.
        EXPECT_EQ((std::vector<String>{"register a", "register b", "register c"}), calls);

        calls.clear();
        b.paused = true;
        logic.update(0.1f);
        EXPECT_EQ((std::vector<String>{"a", "c"}), calls);

        calls.clear();
        logic.setPause(true);
        logic.update(0.1f);
        EXPECT_TRUE(calls.empty()) << "a paused logic updates nothing";
        logic.setPause(false);

        b.paused = false;
        // After removal, b is skipped even though it is no longer paused.
        logic.removeSubLogic(&b);
        calls.clear();
        logic.update(0.1f);
        EXPECT_EQ((std::vector<String>{"a", "c"}), calls);
    }

    TEST(Logic, RegistrationErrors)
    {
        std::vector<String> calls;
        cRecordingSubLogic a("ui", calls), stranger("stranger", calls);
        cLogic logic;
        logic.addSubLogic(&a);
        try
        {
            // Adding the same sub-logic twice throws with its name quoted, and onRegister is not
            // called a second time.
            logic.addSubLogic(&a);
            FAIL();
        }
        catch (const Ogre::ItemIdentityException& e)
        {
            EXPECT_EQ("Sub-logic 'ui' already exist", e.getDescription());
            EXPECT_EQ("cLogic::addSubLogic(iSubLogic *subLogic)", e.getSource());
        }
        EXPECT_EQ((std::vector<String>{"register ui"}), calls) << "onRegister is not called again";

        try
        {
            logic.removeSubLogic(&stranger);
            FAIL();
        }
        catch (const Ogre::ItemIdentityException& e)
        {
            EXPECT_EQ("Can't find sub-logic 'stranger'", e.getDescription());
            EXPECT_EQ("cLogic::removeSubLogic(iSubLogic *subLogic)", e.getSource());
        }
        // Removing a sub-logic that was never added still calls its onUnregister before the
        // exception.
        EXPECT_EQ("unregister stranger", calls.back()) << "onUnregister runs before the error";
    }

    namespace
    {
        struct cNamedComponent : iComponent
        {
            explicit cNamedComponent(String name) : m_name(std::move(name)) {}
            // Counts calls. The test expects installComponent to return true even though this
            // returns false.
            Bool initialize() override
            {
                ++initialized;
                return false;
            }
            void shutdown() override { ++shutDown; }
            const String& getName() const override { return m_name; }
            String m_name;
            int initialized = 0;
            int shutDown = 0;
        };

        struct cModeListener : iEngineListener
        {
            void onFullScreenChanged(Bool value) override { seen.push_back(value); }
            std::vector<Bool> seen;
        };

        // Runs f and checks the exception's type E, description and source. It records a failure
        // if nothing is thrown; an exception of another type leaves the test uncaught.
        template <class E, class F>
        void expectError(F&& f, const String& description, const String& source)
        {
            try
            {
                f();
                ADD_FAILURE() << "expected: " << description;
            }
            catch (const E& e)
            {
                EXPECT_EQ(description, e.getDescription());
                EXPECT_EQ(source, e.getSource());
            }
        }
    }

    TEST(Engine, ComponentAndListenerLists)
    {
        cEngine engine;
        cNamedComponent ui("UI component");
        EXPECT_TRUE(engine.installComponent(&ui));
        EXPECT_EQ(1, ui.initialized);
        expectError<Ogre::ItemIdentityException>([&] { engine.installComponent(&ui); },
                                                 "Component 'UI component' already installed",
                                                 "bool cEngine::installComponent(iComponent *component)");
        EXPECT_EQ(1, ui.initialized) << "a second install must not initialise again";
        engine.uninstallComponent(&ui);
        EXPECT_EQ(1, ui.shutDown);
        // A second uninstall of the same component throws.
        expectError<Ogre::ItemIdentityException>([&] { engine.uninstallComponent(&ui); },
                                                 "There are no insyalled component 'UI component'",
                                                 "void cEngine::uninstallComponent(iComponent *component)");

        cModeListener first, second;
        engine.registerListener(&first);
        engine.registerListener(&second);
        expectError<Ogre::ItemIdentityException>([&] { engine.registerListener(&first); }, "Listener already registered",
                                                 "void cEngine::registerListener(iEngineListener *listener)");
        engine.notifyFullScreenChanged(true);
        engine.unregisterListener(&first);
        // After unregistering, only the second listener gets the later notification.
        engine.notifyFullScreenChanged(false);
        EXPECT_EQ((std::vector<Bool>{true}), first.seen);
        EXPECT_EQ((std::vector<Bool>{true, false}), second.seen);
        expectError<Ogre::ItemIdentityException>([&] { engine.unregisterListener(&first); }, "Listener doesn't registered",
                                                 "void cEngine::unregisterListener(iEngineListener *listener)");
    }

    // Each test gets its own temporary folder and its own file manager; root() is that folder's
    // path.
    class FileManagerTest : public ::testing::Test
    {
    protected:
        test::TemporaryUserFolder m_folder;
        cFileManager m_files;
        String root() const { return m_folder.path(); }
    };

    TEST_F(FileManagerTest, CreateWriteReadFindRemove)
    {
        m_files.createDirectories(root() + "/profiles/backup");
        m_files.createFile(root() + "/profiles/1.xml", true)->write("<a/>", 4);
        // The expected list below shows this backslash path landing in profiles/backup.
        m_files.createFile(root() + "\\profiles\\backup\\1.xml", true)->write("<b/>", 4);
        EXPECT_TRUE(m_files.fileExists(root() + "/profiles/1.xml"));
        EXPECT_FALSE(m_files.fileExists(root() + "/profiles/")) << "a folder named with a trailing slash";
        EXPECT_EQ("<a/>", m_files.openFile(root() + "/profiles/1.xml")->getAsString());

        StringVectorPtr found = m_files.findFiles(root() + "/profiles", true);
        // Sorted because the order findFiles returns is not relied on.
        std::sort(found->begin(), found->end());
        EXPECT_EQ((StringVector{root() + "/profiles/1.xml", root() + "/profiles/backup/1.xml"}), *found);
        // Without recursion, only the file directly in profiles is found.
        EXPECT_EQ(1u, m_files.findFiles(root() + "/profiles", false)->size());

        EXPECT_TRUE(m_files.removeFile(root() + "/profiles/1.xml"));
        EXPECT_FALSE(m_files.fileExists(root() + "/profiles/1.xml"));
        // Removing a file that does not exist still returns true.
        EXPECT_TRUE(m_files.removeFile(root() + "/profiles/missing.xml")) << "a missing file counts as removed";
        EXPECT_THROW(m_files.openFile(root() + "/profiles/1.xml"), Ogre::Exception);
    }

    TEST_F(FileManagerTest, FoldersArePrivateAndBackslashesAreNoSeparators)
    {
        m_files.createDirectories(root() + "/a/b/c");
        // Creating an existing folder again does not fail.
        m_files.createDirectories(root() + "/a/b/c"); // again: nothing fails
        struct stat info;
        ASSERT_EQ(0, stat((root() + "/a/b/c").c_str(), &info));
        // Masking with 0777 keeps only the permission bits, which must be owner-only.
        EXPECT_EQ(0700u, info.st_mode & 0777u) << "no folder every user may write";

        // Unlike createFile above, createDirectories keeps the backslash as part of one folder
        // name.
        m_files.createDirectories(root() + "/x\\y");
        EXPECT_EQ(0, stat((root() + "/x\\y").c_str(), &info)) << "one folder named x\\y";
        EXPECT_NE(0, stat((root() + "/x").c_str(), &info));
        // A fresh file manager has empty work and root folders.
        EXPECT_EQ("", m_files.getWorkDir());
        EXPECT_EQ("", m_files.getRootDir());
    }
}
