// The application's life under a real window: start-up, frames, close requests, stop and
// shutdown, the log lines they leave, and what reaches the entry point when something fails.
#include "FolderSnapshot.h"
#include "TestApplication.h"
#include "vrxCallStack.h"
#include "vrxEngine.h"
#include "vrxEntryPoint.h"
#include "vrxFrameChanges.h"
#include "vrxLogic.h"
#include "vrxPlatform.h"
#include "vrxWindowEvents.h"

#include <OgreException.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <pwd.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/Xatom.h>
#undef Bool
#undef Status

namespace vrx
{
    using test::containsInOrder;
    using test::TestApplication;

    TEST(Application, LifeCycleWithCloseRefusedThenStop)
    {
        // Without the delegate's allowance to close, a close request reaches the delegate but must
        // not end the loop, so only stop() can end this run.
        TestApplication app;
        app.delegate().allowClose = false;
        app.start();
        EXPECT_EQ(1, app.delegate().createCalls);
        EXPECT_TRUE(app.application().isRunning());
        EXPECT_TRUE(app.frames(3));
        struct stat info;
        // The per-user folder exists once start() returns; masking st_mode with 0777 keeps only
        // the permission bits, so the file-type bits don't spoil the comparison.
        ASSERT_EQ(0, stat(app.sharedDir().c_str(), &info));
        EXPECT_EQ(0700u, info.st_mode & 0777u) << "the per-user folder is the player's alone";

        // The request is only posted to the window; it is handled while frames run, so the close
        // count is read after two frames.
        cWindowEventUtilities::requestClose(cEngine::getSingleton().getRenderWindow());
        EXPECT_TRUE(app.frames(2));
        EXPECT_EQ(1, app.delegate().closeCalls);
        EXPECT_TRUE(app.application().isRunning()) << "a refused close keeps the loop running";
        EXPECT_FALSE(cEngine::getSingleton().getRenderWindow()->isClosed());

        // stop() only marks the loop to end: the next frame is the one that reports false.
        app.application().stop();
        EXPECT_FALSE(app.frames(1)) << "the frame after stop ends the loop";
        app.shutdown();
        EXPECT_EQ(1, app.delegate().shutdownCalls);
        EXPECT_EQ(nullptr, cEngine::getSingletonPtr());
        app.shutdown(); // a second shutdown finds no engine

        // The log must hold these lines in this order: the engine and the pack location are set up
        // before the main loop starts, and the main loop shuts down before the engine.
        EXPECT_TRUE(containsInOrder(app.readLog(), {
            "-*- Initialize engine version: 0.1.0 (quorventilla) rev. 0 -*-",
            "Added resource location './Data/engine.pack' of type 'Zip' to resource group 'Internal'",
            "-*- Initialize main loop -*-",
            "-*- Shutdown main loop -*-",
            "-*- Shutdown engine -*-",
        }));
    }

    TEST(Application, AcceptedCloseEndsTheLoop)
    {
        TestApplication app;
        app.start();
        // With the fixture's allowClose left untouched, one frame after the request is enough for
        // the loop to stop running.
        cWindowEventUtilities::requestClose(cEngine::getSingleton().getRenderWindow());
        app.frames(1);
        EXPECT_EQ(1, app.delegate().closeCalls);
        EXPECT_FALSE(app.application().isRunning());
    }

    TEST(Application, CallerParametersOverrideTheDelegate)
    {
        TestApplication app;
        // A sharedDir passed by the caller replaces the delegate's; it is resolved under the
        // test's user folder, giving userFolder + "/Sorvane/Elsewhere/" with a trailing slash.
        Ogre::NameValuePairList params{{"sharedDir", "Sorvane/Elsewhere"}};
        app.start(&params);
        const String shared = cEngine::getSingleton().getSharedDir();
        EXPECT_EQ(app.userFolder().path() + "/Sorvane/Elsewhere/", shared);
        app.frames(1);
        app.shutdown();
        // The log is written under the overridden folder, so reading it there after shutdown shows
        // that the log followed the caller's parameter.
        EXPECT_TRUE(containsInOrder(test::readFile(shared + "vrx.log"), {"-*- Shutdown engine -*-"}));
    }

    TEST(Application, WindowCarriesTheGameClassAndTitle)
    {
        TestApplication app;
        app.start();
        app.frames(1);
        Ogre::RenderWindow* window = cEngine::getSingleton().getRenderWindow();
        // The render window's native display and window handle let the test ask the X server
        // directly what the window carries.
        const test::sNativeWindow native = test::nativeWindow(window);
        Display* display = static_cast<Display*>(native.display);
        const unsigned long handle = native.handle;
        XClassHint hint;
        // XGetClassHint allocates both strings, so each must be released with XFree once it has
        // been checked.
        ASSERT_TRUE(XGetClassHint(display, handle, &hint));
        EXPECT_STREQ("Sorvane_Sorvane/TessalyBloomTest", hint.res_class);
        XFree(hint.res_name);
        XFree(hint.res_class);
        // With no size or mode requested, the window opens at 1024 × 768 and not in full screen.
        EXPECT_EQ(Vector2(1024, 768), cEngine::getSingleton().getWindowSize());
        EXPECT_FALSE(cEngine::getSingleton().isFullScreen());
    }

    TEST(Application, FocusLossReachesTheDelegate)
    {
        TestApplication app;
        app.start();
        app.frames(1);
        Ogre::RenderWindow* window = cEngine::getSingleton().getRenderWindow();
        const test::sNativeWindow native = test::nativeWindow(window);
        Display* display = static_cast<Display*>(native.display);
        const unsigned long handle = native.handle;
        // FocusOut comes first and FocusIn second; after each event one frame runs, so the
        // window's focus flag follows the event that was just sent.
        for (int type : {FocusOut, FocusIn})
        {
            XEvent event{};
            event.xfocus.type = type;
            event.xfocus.window = handle;
            event.xfocus.mode = NotifyNormal;
            event.xfocus.detail = NotifyNonlinear;
            // The event is synthetic and sent straight to the game's window; XSync makes sure the
            // server has it before the frame pumps window events.
            XSendEvent(display, handle, False, FocusChangeMask, &event);
            XSync(display, False);
            app.frames(1);
            EXPECT_EQ(type == FocusIn, cWindowEventUtilities::isFocused(window));
        }
        // The delegate records one entry for each change it was told of, in order: the loss, then
        // the gain.
        EXPECT_EQ((std::vector<Bool>{false, true}), app.delegate().focusChanges);
    }

    TEST(Application, ProcessFrameIsRefusedUnderTheAutomaticLoop)
    {
        TestApplication app;
        // The listener counts ended frames and stops the application when the third one ends,
        // because run() with autoLoop does not return until then.
        struct cStopAfterFrames : Ogre::FrameListener
        {
            int left = 3;
            bool frameEnded(const Ogre::FrameEvent&) override
            {
                if (--left == 0)
                    cApplication::getSingleton().stop();
                return true;
            }
        } stopper;
        app.delegate().onCreateComponents = [&] { cEngine::getSingleton().getRoot()->addFrameListener(&stopper); };
        // The true argument selects the automatic loop; the call blocks until the stopper has run,
        // so stopper.left is exactly 0 afterwards.
        app.application().run(nullptr, true);
        EXPECT_EQ(0, stopper.left);
        try
        {
            // Once the engine has run with autoLoop, a hand-driven frame must throw
            // InvalidStateException instead of rendering; both the description and the source are
            // compared word for word.
            app.application().processFrame(0.1f);
            FAIL() << "processFrame must refuse under the automatic loop";
        }
        catch (const Ogre::InvalidStateException& e)
        {
            EXPECT_EQ("You can't call this function if engine started with autoLoop=true flag", e.getDescription());
            EXPECT_EQ("void cApplication::processFrame(Float dt)", e.getSource());
        }
        // The listener lives on the stack, so it is taken off the root before it goes out of
        // scope.
        cEngine::getSingleton().getRoot()->removeFrameListener(&stopper);
    }

    namespace
    {
        // What the logos' screen fails with; the rendering library's "no such screen" unless a case
        // says otherwise.
        std::function<void()> g_screen_failure;

        // Each of these three functions wraps its body in VRX_TRY/VRX_CATCH with a label, and an
        // exception passing through adds that label to the call stack, innermost first:
        // loadScreen, then cLogos, then createComponents.
        void loadScreen()
        {
            // A failure set by a case throws before the default; with none set, the rendering
            // library's ERR_FILE_NOT_FOUND "no such screen" is thrown.
            VRX_TRY
            if (g_screen_failure)
                g_screen_failure();
            OGRE_EXCEPT(Ogre::Exception::ERR_FILE_NOT_FOUND, "no such screen", "loadScreen");
            VRX_CATCH("void cLogos::loadScreen()")
        }

        void showLogos()
        {
            VRX_TRY
            loadScreen();
            VRX_CATCH("cLogos::cLogos()")
        }

        void createComponents()
        {
            VRX_TRY
            showLogos();
            VRX_CATCH("void cAppDelegate::createComponents()")
        }
    }

    namespace
    {
        // Runs the game's entry point against the delegate's per-user folder; what it said on
        // standard error goes to message.
        int runCapturingErrors(std::string& message)
        {
            ::testing::internal::CaptureStderr();
            // runApplication is the game's real entry point; its return code and everything it
            // wrote to standard error during the run are handed back.
            const int code = runApplication();
            message = ::testing::internal::GetCapturedStderr();
            return code;
        }
    }

    // The log's call stack opens with the failure's reason, and the one line on standard error says
    // it too: never an empty line, never a bare word.
    TEST(EntryPoint, LogsTheCallStackOfAnEscapedExceptionWithItsReason)
    {
        // failure names the case for the trace; thrower replaces the default screen failure (null
        // keeps the default); reason_in_log is the start of the stack's first line; said is the
        // start of the stderr line.
        struct sCase
        {
            const char* failure;
            std::function<void()> thrower;
            const char* reason_in_log;
            const char* said;
        };
        // The three cases cover the three families of failure that may escape: an Ogre exception,
        // a standard library exception without a system code, and a std::system_error with errno
        // EROFS.
        const sCase cases[] = {
            {"the rendering library's", nullptr, "no such screen in loadScreen", "The game can't start: no such screen (the log: "},
            {"a number that is not one", [] { static_cast<void>(std::stoull("profiles")); },
             "std::invalid_argument: stoull", "The game can't start: std::invalid_argument: stoull (the log: "},
            {"the system's", [] { throw std::system_error(EROFS, std::generic_category(), "Profiles/1.xml"); },
             "std::system_error: Profiles/1.xml: Read-only file system",
             "The game can't start: std::system_error: Profiles/1.xml: Read-only file system (the log: "},
        };
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(c.failure);
            TestApplication app;
            // The call stack is seeded with leftover text; the checks below then demand that the
            // logged stack open with this failure's reason and path.
            callStack() = "stale";
            g_screen_failure = c.thrower;
            // Components are created inside the entry point's start-up, so the exception escapes
            // through the delegate and on into runApplication.
            app.delegate().onCreateComponents = [] { createComponents(); };
            std::string message;
            EXPECT_EQ(1, runCapturingErrors(message)) << "a failed start is no normal end";
            // The failure hook is reset straight after the run so that no later case or test
            // inherits it.
            g_screen_failure = nullptr;
            const std::string log = app.readLog();
            // The reason is whatever follows "Call stack: \n" up to the next newline; for example,
            // the first case's line contains "no such screen in loadScreen".
            const size_t stack = log.find("Call stack: \n");
            ASSERT_NE(std::string::npos, stack) << log;
            const size_t first = stack + std::string("Call stack: \n").size();
            const std::string reason = log.substr(first, log.find('\n', first) - first);
            EXPECT_NE(std::string::npos, reason.find(c.reason_in_log)) << log;
            // Right after the reason come the catch labels from innermost to outermost, then the
            // quoted restart request, each on its own line.
            const std::string path = "\nvoid cLogos::loadScreen()\ncLogos::cLogos()\n"
                                     "void cAppDelegate::createComponents()\n\"Restart game please\"";
            EXPECT_EQ(path, log.substr(first + reason.size(), path.size())) << log;
            // The stderr line ends by naming the log's full path, sharedDir + "vrx.log", then a
            // closing parenthesis and newline.
            EXPECT_NE(std::string::npos, message.find(std::string(c.said) + app.sharedDir() + "vrx.log)\n")) << message;
        }
    }

    // Whatever ends the game on an error, at its start or in a frame, goes through the shutdown as a
    // normal end does: the delegate lets its part go, and the engine closes the sound device and the
    // window, or the sound library may abort the program on its way out.
    TEST(EntryPoint, AnErrorAtTheStartOrInAFrameStillShutsTheGameDown)
    {
        // The listener throws an Ogre write error from the third frame's start, so the failure
        // comes from inside the running main loop and not from start-up.
        struct cFailInAFrame : Ogre::FrameListener
        {
            int left = 3;
            bool frameStarted(const Ogre::FrameEvent&) override
            {
                if (--left == 0)
                    OGRE_EXCEPT(Ogre::Exception::ERR_CANNOT_WRITE_TO_FILE, "No space left on device", "a frame");
                return true;
            }
        };
        struct sCase
        {
            const char* when;
            bool in_a_frame;
            const char* said;
        };
        // The start case reuses the nested screen failure; the frame case lets start-up succeed
        // and fails later, and each expects its own opening on standard error.
        for (const sCase& c : {sCase{"at the start", false, "The game can't start: no such screen"},
                               sCase{"in a frame", true, "The game stopped on an error: No space left on device"}})
        {
            SCOPED_TRACE(c.when);
            cFailInAFrame failure;
            TestApplication app;
            // The call stack starts empty so that the "Call stack: " line in the log can only come
            // from this run.
            callStack().clear();
            if (c.in_a_frame)
                app.delegate().onCreateComponents = [&] { cEngine::getSingleton().getRoot()->addFrameListener(&failure); };
            else
                app.delegate().onCreateComponents = [] { createComponents(); };
            std::string message;
            EXPECT_EQ(1, runCapturingErrors(message));
            EXPECT_NE(std::string::npos, message.find(c.said)) << message;
            // Even after an error the delegate's shutdown runs exactly once and the engine
            // singleton is gone, and the log shows the stack before both shutdown lines.
            EXPECT_EQ(1, app.delegate().shutdownCalls);
            EXPECT_EQ(nullptr, cEngine::getSingletonPtr());
            EXPECT_TRUE(containsInOrder(app.readLog(), {"Call stack: ", "-*- Shutdown main loop -*-",
                                                        "-*- Shutdown engine -*-"}))
                << app.readLog();
        }
    }

    // A check that the game starts (continuous integration) sets VRX_STOP_AFTER_FRAMES=N: the game
    // draws N frames of its main loop and ends through its normal shutdown, saying why. A value that
    // is no number of frames is logged and the game runs on (here until the test ends it, at 40).
    TEST(EntryPoint, TheStopVariableEndsTheGameAfterItsFrames)
    {
        // The counter caps every run at 40 frames: frameStarted returns false on the fortieth,
        // which ends the loop when the stop variable does not.
        struct cMarkAndCount : Ogre::FrameListener
        {
            int frames = 0;
            bool frameStarted(const Ogre::FrameEvent&) override
            {
                // Every frame changes what the window shows, so every frame is drawn.
                cFrameChanges::mark();
                return ++frames < 40;
            }
        };
        const struct
        {
            const char* value;
            std::uint64_t drawn;
            const char* said;
        } cases[] = {
            {"12", 12, "Stopping after 12 drawn frames, as VRX_STOP_AFTER_FRAMES asks"},
            {"1", 1, "Stopping after 1 drawn frames, as VRX_STOP_AFTER_FRAMES asks"},
            {"12 frames", 40, "VRX_STOP_AFTER_FRAMES=12 frames is not a number of frames: the game runs on"},
            {"-12", 40, "VRX_STOP_AFTER_FRAMES=-12 is not a number of frames: the game runs on"},
            {"0", 40, "VRX_STOP_AFTER_FRAMES=0 is not a number of frames: the game runs on"},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.value);
            cMarkAndCount counter;
            std::uint64_t drawn_before = 0;
            TestApplication app;
            // The baseline is read when components are created, so only frames of the main loop
            // are counted, not any drawn before it.
            app.delegate().onCreateComponents = [&] {
                cEngine::getSingleton().getRoot()->addFrameListener(&counter);
                drawn_before = cFrameChanges::drawnFrames();
            };
            // The variable is set only for the entry point's run and removed right after, so no
            // later case or test sees it.
            setenv("VRX_STOP_AFTER_FRAMES", c.value, 1);
            std::string message;
            const int code = runCapturingErrors(message);
            unsetenv("VRX_STOP_AFTER_FRAMES");
            EXPECT_EQ(0, code) << message;
            // For "12" and "1" the game stops on its own after that many drawn frames; "12
            // frames", "-12" and "0" are rejected, so the counter's 40-frame cap ends the run.
            EXPECT_EQ(c.drawn, cFrameChanges::drawnFrames() - drawn_before);
            const std::string log = app.readLog();
            EXPECT_TRUE(containsInOrder(log, {c.said, "-*- Shutdown main loop -*-"})) << log;
            // "Stopping after" appears in the log exactly when the variable was accepted, that is,
            // in every case not capped at 40.
            EXPECT_EQ(c.drawn == 40, log.find("Stopping after") == std::string::npos) << log;
        }
    }

    TEST(EntryPoint, MissingPackIsNamedInTheLog)
    {
        TestApplication app;
        // The second pack does not exist in the data folder, so start-up fails and the missing
        // pack is named both on standard error and in the log.
        app.delegate().packs = {"Data.pack", "Missing.pack"};
        std::string message;
        EXPECT_EQ(1, runCapturingErrors(message));
        EXPECT_NE(std::string::npos, message.find("The game can't start: Can't open data file './Data/Missing.pack'"))
            << message;
        const std::string log = app.readLog();
        EXPECT_NE(std::string::npos, log.find("Can't open data file './Data/Missing.pack'")) << log;
        EXPECT_NE(std::string::npos, log.find("\"Restart game please\""));
    }

    TEST(EntryPoint, MissingDataFolderIsNamedInTheLog)
    {
        TestApplication app;
        // A data folder that doesn't exist must fail start-up with its path, prefixed "./", on
        // standard error and in the log.
        app.delegate().dataFolder = "NoSuchData";
        std::string message;
        EXPECT_EQ(1, runCapturingErrors(message));
        EXPECT_NE(std::string::npos, message.find("Can't open data folder './NoSuchData'")) << message;
        EXPECT_NE(std::string::npos, app.readLog().find("Can't open data folder './NoSuchData'"));
    }

    TEST(EntryPoint, WithoutADisplayTheGameSaysWhyAndFails)
    {
        TestApplication app;
        // DISPLAY is removed so the window cannot open, and it is set again after the run so later
        // tests can draw.
        const char* display = std::getenv("DISPLAY");
        const std::string kept = display ? display : "";
        unsetenv("DISPLAY");
        std::string message;
        const int code = runCapturingErrors(message);
        setenv("DISPLAY", kept.c_str(), 1);
        EXPECT_EQ(1, code);
        EXPECT_NE(std::string::npos, message.find("The game can't start: ")) << message;
        // Each occurrence of "The game" is counted to show that the failure was reported on a
        // single line of standard error.
        size_t lines = 0;
        for (size_t at = message.find("The game"); at != std::string::npos; at = message.find("The game", at + 1))
            ++lines;
        EXPECT_EQ(1u, lines) << "one line: " << message;
        EXPECT_NE(std::string::npos, message.find(app.sharedDir() + "vrx.log")) << "and where the log is";
        EXPECT_NE(std::string::npos, app.readLog().find("\"Restart game please\""));
    }

    // The last session's log is kept beside the new one where that name may be written; what may
    // not be written over at either name (a link's target, a read-only file, a pipe, another user's
    // file) stands as it stood through the whole session, root's too, and the game starts all the
    // same: the log says what kept the last log from being kept, standard error why the log is not
    // there but goes on standard error itself.
    TEST(Application, TheLastSessionsLogIsKeptAndNoPlantedLinkIsWritten)
    {
        struct sCase
        {
            const char* what;
            const char* prepare;   // shell commands in the per-user folder
            const char* kept;      // what "vrx.old.log" then holds, or null
            const char* note;      // a line the new log tells ("FOLDER/" the per-user folder), or empty
            const char* untouched; // names that stand as they stood, each followed by a space
            const char* refused;   // what standard error says after "The log '…vrx.log' ", or null
        };
        // Every case leaves vrx.log in place before start-up; the cases differ in what stands at
        // vrx.log or vrx.old.log and in what the game must then say or leave alone.
        const sCase cases[] = {
            {"the last log", "echo 'Call stack: of the last session' > vrx.log", "Call stack: of the last session\n", "", "",
             nullptr},
            {"a link at the log", "echo mine > notes.txt && ln -s notes.txt vrx.log", nullptr,
             "A link at 'FOLDER/vrx.log' was removed: the log is a file of its own", "notes.txt ", nullptr},
            {"a link where the last log goes",
             "echo 'of the last session' > vrx.log && echo mine > notes.txt && ln -s notes.txt vrx.old.log", nullptr,
             "The last log can't be kept as 'FOLDER/vrx.old.log': it is a link to 'notes.txt', which is left as it is",
             "vrx.old.log notes.txt ", nullptr},
            {"a read-only file where the last log goes (0400)",
             "echo 'of the last session' > vrx.log && echo older > vrx.old.log && chmod 0400 vrx.old.log", nullptr,
             "The last log can't be kept as 'FOLDER/vrx.old.log': it is a read-only file, which is left as it is",
             "vrx.old.log ", nullptr},
            {"a read-only file where the last log goes (0444)",
             "echo 'of the last session' > vrx.log && echo older > vrx.old.log && chmod 0444 vrx.old.log", nullptr,
             "The last log can't be kept as 'FOLDER/vrx.old.log': it is a read-only file, which is left as it is",
             "vrx.old.log ", nullptr},
            {"a pipe where the last log goes", "echo 'of the last session' > vrx.log && mkfifo vrx.old.log", nullptr,
             "The last log can't be kept as 'FOLDER/vrx.old.log': it is a pipe, which is left as it is",
             "vrx.old.log ", nullptr},
            {"another user's file where the last log goes",
             "echo 'of the last session' > vrx.log && echo theirs > vrx.old.log && chown 65534 vrx.old.log", nullptr,
             "The last log can't be kept as 'FOLDER/vrx.old.log': it is a file of another user, which is left as it is",
             "vrx.old.log ", nullptr},
            {"a read-only log (0400)", "echo 'of the last session' > vrx.log && chmod 0400 vrx.log && echo older > vrx.old.log",
             nullptr, "", "vrx.log vrx.old.log ",
             "is a read-only file: it is left alone, and this session's log goes to standard error"},
            {"a read-only log (0444)", "echo 'of the last session' > vrx.log && chmod 0444 vrx.log && echo older > vrx.old.log",
             nullptr, "", "vrx.log vrx.old.log ",
             "is a read-only file: it is left alone, and this session's log goes to standard error"},
        };
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(c.what);
            // Only root can plant a file of another user.
            if (std::string(c.prepare).find("chown") != std::string::npos && geteuid() != 0)
                continue;
            TestApplication app;
            const std::string folder = app.sharedDir();
            // The folder is created with mode 0700 and the case's commands run inside it, so
            // relative names such as notes.txt land in the per-user folder.
            ASSERT_EQ(0, std::system(("mkdir -p '" + folder + "' && chmod 0700 '" + folder + "' && cd '" + folder + "' && " +
                                      c.prepare)
                                         .c_str()));
            // Snapshots are taken before and after the session so every name listed in untouched
            // can be compared entry by entry.
            const test::tSnapshot before = test::snapshot(folder);
            ::testing::internal::CaptureStderr();
            std::string failure;
            try
            {
                // Any exception from start-up is turned into text so the assertion below can name
                // it; the game must start in every case.
                app.start();
            }
            catch (const std::exception& e)
            {
                failure = e.what();
            }
            const std::string said = ::testing::internal::GetCapturedStderr();
            ASSERT_EQ("", failure) << "the game starts";
            ASSERT_TRUE(app.frames(1));
            // When the log is refused, the session's log goes to standard error and no file is
            // read back.
            const std::string log = c.refused ? std::string() : app.readLog();
            app.shutdown();
            const test::tSnapshot after = test::snapshot(folder);

            for (const auto& entry : before)
            {
                // Names in untouched end with a space, so "vrx.log " does not match inside
                // "vrx.old.log notes.txt ".
                if (std::string(c.untouched).find(entry.first + " ") == std::string::npos)
                    continue;
                const auto now = after.find(entry.first);
                if (now == after.end())
                    ADD_FAILURE() << entry.first << " was " << entry.second << ", and is gone";
                else
                    EXPECT_EQ(entry.second, now->second) << entry.first << " stands as it stood";
            }
            // A refused log leaves nothing to compare in a file: standard error must give the
            // reason and then carry the session's own log lines.
            if (c.refused)
            {
                EXPECT_NE(std::string::npos, said.find("The log '" + folder + "vrx.log' " + c.refused)) << said;
                EXPECT_TRUE(containsInOrder(said, {"-*- Initialize engine version", "-*- Initialize main loop -*-"}))
                    << "the session's log is there\n" << said;
                continue;
            }
            EXPECT_EQ(std::string::npos, said.find("The log '")) << said;
            const auto made = after.find("vrx.log");
            ASSERT_TRUE(made != after.end());
            // S_ISREG holds only for a regular file, so a link left at vrx.log would fail here.
            EXPECT_TRUE(S_ISREG(made->second.mode)) << "the log is a file of its own";
            EXPECT_NE(std::string::npos, log.find("-*- Initialize engine version")) << "the new session's log";
            EXPECT_EQ(std::string::npos, log.find("of the last session")) << "the log is the new session's alone";
            if (c.kept)
            {
                EXPECT_EQ(c.kept, test::readFile(folder + "vrx.old.log"));
            }
            // An empty note means the case expects no extra line in the log.
            if (*c.note)
            {
                std::string note = c.note;
                // "FOLDER/" is 7 characters and sharedDir ends with a slash, so "FOLDER/vrx.log"
                // becomes the folder's full path followed by vrx.log.
                note.replace(note.find("FOLDER/"), 7, folder);
                EXPECT_NE(std::string::npos, log.find(note)) << log;
            }
        }
    }

    TEST(Application, AnswersWithoutADelegate)
    {
        // With no delegate, every question falls back to a built-in answer: no data folder, a
        // shared folder named "vrxApplication", only "." as the pack list, icon -1, engine
        // debugging on, and closing allowed.
        cApplication application(nullptr);
        EXPECT_EQ("", application.getDataFolder());
        EXPECT_EQ("vrxApplication", application.getSharedFolder());
        EXPECT_EQ(StringVector{"."}, *application.getPackList());
        EXPECT_EQ(-1, application.getIconId());
        EXPECT_TRUE(application.useEngineDebug());
        EXPECT_TRUE(application.onClose());
    }

    TEST(Application, PackListEndsWithTheDataFolder)
    {
        test::TestDelegate delegate;
        cApplication application(&delegate);
        // The pack list is the delegate's packs in order, with "." appended last so the data
        // folder itself is searched too.
        EXPECT_EQ((StringVector{"Data.pack", "Sounds.pack", "."}), *application.getPackList());
    }
}

namespace vrx
{
    namespace
    {
        // The watcher records every full-screen change it is told about, in order.
        struct cModeWatcher : iEngineListener
        {
            void onFullScreenChanged(Bool value) override { seen.push_back(value); }
            std::vector<Bool> seen;
        };
    }

    TEST(Application, MaximiseRequestSwitchesToFullScreenOnce)
    {
        test::TestApplication app;
        app.start();
        app.frames(1);
        cEngine& engine = cEngine::getSingleton();
        cModeWatcher watcher;
        engine.registerListener(&watcher);

        // What a window manager does when the player double-clicks the caption.
        Ogre::RenderWindow* window = engine.getRenderWindow();
        const test::sNativeWindow native = test::nativeWindow(window);
        Display* display = static_cast<Display*>(native.display);
        const unsigned long handle = native.handle;
        // Both maximised atoms are written into _NET_WM_STATE as 32-bit items, two of them,
        // replacing whatever the property held.
        Atom state[] = {XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False),
                        XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False)};
        XChangeProperty(display, handle, XInternAtom(display, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(state), 2);
        XSync(display, False);
        // The property change reaches the game as an event, so two frames pass before the mode is
        // read.
        app.frames(2);
        EXPECT_TRUE(engine.isFullScreen());
        EXPECT_EQ((std::vector<Bool>{true}), watcher.seen);

        // The window is already in full screen, so asking for it again must not notify listeners;
        // toggling then leaves it and sends one change.
        engine.setFullScreen(true);
        EXPECT_EQ(1u, watcher.seen.size()) << "switching to the mode the window has tells nobody";
        engine.toggleFullScreen();
        EXPECT_FALSE(engine.isFullScreen());
        EXPECT_EQ((std::vector<Bool>{true, false}), watcher.seen);
        // The watcher is on the stack, so it is unregistered before it goes out of scope.
        engine.unregisterListener(&watcher);
    }
}

namespace vrx
{
    TEST(Application, AnUnfocusedWindowSleepsATenthOfASecondAFrame)
    {
        test::TestApplication app;
        app.start();
        ASSERT_TRUE(app.frames(1));
        Ogre::RenderWindow* window = cEngine::getSingleton().getRenderWindow();
        const test::sNativeWindow native = test::nativeWindow(window);
        Display* display = static_cast<Display*>(native.display);
        // The synthetic FocusOut, flushed with XSync and pumped by one frame, leaves the window
        // unfocused before the timed frames begin.
        XEvent event{};
        event.xfocus.type = FocusOut;
        event.xfocus.window = native.handle;
        event.xfocus.mode = NotifyNormal;
        event.xfocus.detail = NotifyNonlinear;
        XSendEvent(display, native.handle, False, FocusChangeMask, &event);
        XSync(display, False);
        ASSERT_TRUE(app.frames(1));
        ASSERT_FALSE(cWindowEventUtilities::isFocused(window));
        // A lower bound only: however slow the machine, three unfocused frames take 0.3 s.
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(app.frames(3));
        EXPECT_GE(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0.3);
    }

    TEST(Application, APerUserFolderOpenToOthersIsClosed)
    {
        test::TestApplication app;
        const std::string folder = app.sharedDir();
        // The folder is made open to everyone before start-up; start-up must narrow it to 0700 and
        // say so in the log.
        ASSERT_EQ(0, std::system(("mkdir -p '" + folder + "' && chmod 0777 '" + folder + "'").c_str()));
        app.start();
        struct stat info;
        ASSERT_EQ(0, stat(folder.c_str(), &info));
        EXPECT_EQ(0700u, info.st_mode & 0777u);
        EXPECT_NE(std::string::npos,
                  app.readLog().find("The per-user folder '" + folder + "' was open to other users: its mode is now 0700"));
    }

    // A per-user folder that is not the player's (a file in its place, another user's folder) is
    // neither read nor written, and one the player made read-only is read but not written: either
    // way the game starts and plays, its log goes to standard error, which says why first, and the
    // folder stands as it stood once the game has ended.
    TEST(Application, APerUserFolderThatCantKeepAnythingLeavesTheGamePlayingAndIsLeftAsItStands)
    {
        struct sCase
        {
            const char* what;
            const char* prepare; // shell commands on the folder's path, $F, beside a settings file of the player's, $S
            const char* said;    // after "The per-user folder 'F/' "
            bool settingsRead;   // the player's settings are read
            bool needsRoot;      // only the administrator can give a folder away
        };
        // The settings command creates the folder with a common subfolder and writes a settings
        // file there, so a case that reads settings has something to read.
        const char* settings = "mkdir -p \"$F/common\" && echo '<main><sound music_volume=\"20\"/></main>' > \"$S\"";
        const sCase cases[] = {
            {"a file in its place", "mkdir -p \"$(dirname \"$F\")\" && echo x > \"$F\"",
             "is not a folder: nothing in it is read, and this session's settings and progress are not kept", false, false},
            {"another user's folder", "SETTINGS && chown nobody \"$F\" && chmod 0700 \"$F\"",
             "belongs to another user: nothing in it is read, and this session's settings and progress are not kept",
             false, true},
            {"a folder made read-only", "SETTINGS && chmod 0500 \"$F\"",
             "is read-only: the game plays, and this session's settings and progress are not kept", true, false},
        };
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(c.what);
            if (c.needsRoot && geteuid() != 0)
                continue;
            test::TestApplication app;
            // sharedDir ends with a slash; dropping it gives the bare path that the shell's F and
            // the expected messages use.
            std::string folder = app.sharedDir();
            folder.pop_back();
            std::string prepare = c.prepare;
            // "SETTINGS" is 8 characters; a case that opens with it has it replaced by the
            // settings command before its own steps run.
            if (prepare.find("SETTINGS") == 0)
                prepare.replace(0, 8, settings);
            ASSERT_EQ(0, std::system(("F='" + folder + "'; S=\"$F/common/settings.xml\"; " + prepare).c_str()));
            // The snapshot covers the whole user folder, so writes anywhere under it, not only in
            // the per-user folder, would show.
            const test::tSnapshot before = test::snapshot(app.userFolder().path() + "/");

            ::testing::internal::CaptureStderr();
            app.start();
            const bool played = app.frames(2);
            app.shutdown();
            const std::string said = ::testing::internal::GetCapturedStderr();
            EXPECT_TRUE(played);
            EXPECT_EQ(1, app.delegate().createCalls) << "the game starts";
            EXPECT_TRUE(containsInOrder(said, {"-*- Initialize engine version",
                                               "The per-user folder '" + folder + "/' " + c.said, "-*- Initialize main loop -*-",
                                               "-*- Shutdown engine -*-"}))
                << said;
            // The "No per-user settings" line appears exactly in the cases where the player's
            // settings file is not read.
            EXPECT_EQ(!c.settingsRead, said.find("No per-user settings '" + folder + "/common/settings.xml'") !=
                                           std::string::npos)
                << said;
            EXPECT_EQ(before, test::snapshot(app.userFolder().path() + "/")) << "nothing is written there";
            // Write permission is given back to everything under the user folder, undoing the
            // read-only case's chmod.
            std::system(("chmod -R u+w '" + app.userFolder().path() + "'").c_str());
        }
    }

    TEST(Platform, WithoutHomeTheAccountsOwnHomeIsUsed)
    {
        // Each saved variable is removed on construction and, if it was set before, restored when
        // the test ends.
        struct sSaved
        {
            explicit sSaved(const char* name) : name(name)
            {
                if (const char* v = std::getenv(name))
                    value = v, had = true;
                unsetenv(name);
            }
            ~sSaved()
            {
                if (had)
                    setenv(name, value.c_str(), 1);
            }
            const char* name;
            std::string value;
            bool had = false;
        } home("HOME"), dataHome("XDG_DATA_HOME");
        // The account's home comes from the password database, independent of HOME, which has been
        // removed.
        const passwd* account = getpwuid(getuid());
        ASSERT_TRUE(account && account->pw_dir);
        // With HOME and XDG_DATA_HOME both unset, the common data folder must be the account's own
        // home plus "/.local/share".
        EXPECT_EQ(std::string(account->pw_dir) + "/.local/share", getCommonAppDataFolder().asUTF8())
            << "never a folder that every user shares";
    }
}
