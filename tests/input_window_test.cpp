// Real keyboard and mouse events on the game's window under a private X display: sent with
// xdotool, read by the input library in the engine's frame and handed to the registered listeners
// in order; Alt+Enter, the mouse area and the cursor.
#include "TestApplication.h"
#include "vrxEngine.h"
#include "vrxInputManager.h"
#include "vrxLogic.h"

#include <OgreException.h>
#include <OgreRenderWindow.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>
#undef Bool
#undef Status

namespace vrx
{
    using test::containsInOrder;
    using test::TestApplication;

    namespace
    {
        // Entries read "name event @frame", e.g. "a press0 @7", so equal suffixes show events
        // arrived in the same frame.
        typedef std::vector<std::string> tJournal;

        // Notes every key and mouse event with the number of the frame it arrived in.
        class cRecorder : public OIS::KeyListener, public OIS::MouseListener
        {
        public:
            // frame is a reference to the fixture's counter, so each entry carries the frame
            // current when the event arrives, not when the recorder was built.
            cRecorder(const std::string& name, tJournal& journal, const int& frame)
                : m_name(name), m_journal(journal), m_frame(frame)
            {
            }

            // Last mouse state from any move, press or release; the tests read its absolute
            // position and its area.
            OIS::MouseState lastMouse;

            bool keyPressed(const OIS::KeyEvent& e) override { return note("key+" + std::to_string(e.key)); }
            bool keyReleased(const OIS::KeyEvent& e) override { return note("key-" + std::to_string(e.key)); }
            bool mouseMoved(const OIS::MouseEvent& e) override
            {
                lastMouse = e.state;
                return note("move");
            }
            bool mousePressed(const OIS::MouseEvent& e, OIS::MouseButtonID id) override
            {
                lastMouse = e.state;
                // The button id is written as a number, so the left click sent with xdotool button
                // 1 shows up as press0.
                return note("press" + std::to_string(id));
            }
            bool mouseReleased(const OIS::MouseEvent& e, OIS::MouseButtonID id) override
            {
                lastMouse = e.state;
                return note("release" + std::to_string(id));
            }

        private:
            bool note(const std::string& what)
            {
                m_journal.push_back(m_name + " " + what + " @" + std::to_string(m_frame));
                return true;
            }

            std::string m_name;
            tJournal& m_journal;
            const int& m_frame;
        };

        // Collects every full-screen state engine listeners are told of, in order, so a test can
        // count the toggles and check their direction.
        class cFullScreenWatcher : public iEngineListener
        {
        public:
            std::vector<Bool> seen;
            void onFullScreenChanged(Bool isFullScreen) override { seen.push_back(isFullScreen); }
        };

        // A started game whose window xdotool can reach; frames are counted so that each event can
        // be tied to the frame that delivered it.
        class InputWindow : public ::testing::Test
        {
        protected:
            void SetUp() override
            {
                // Two frames run before the window handle is read; a zero handle fails setup
                // because every xdotool command needs it.
                app.start();
                ASSERT_TRUE(app.frames(2));
                // Writes the native X window id into window; it stays 0 if the attribute is not
                // provided.
                cEngine::getSingleton().getRenderWindow()->getCustomAttribute("WINDOW", &window);
                ASSERT_NE(0ul, window);
            }

            // Runs xdotool on the test's display; "W" in the arguments stands for the game's window.
            void xdotool(std::string arguments)
            {
                // Every capital W is replaced with the window id, e.g. "key --window W a" becomes
                // "key --window 123 a"; arguments must therefore carry no other capital W.
                for (size_t at = arguments.find('W'); at != std::string::npos; at = arguments.find('W', at + 1))
                    arguments.replace(at, 1, std::to_string(window));
                // xdotool complains on stderr that a display without a window manager has no
                // focused window; that is expected here.
                const std::string line = "xdotool " + arguments + " 2>/dev/null";
                // A nonzero exit status fails the test and prints the command; an ASSERT inside a
                // helper returns only from the helper, so the calling test keeps running.
                ASSERT_EQ(0, std::system(line.c_str())) << line;
            }

            // Renders frames until the journal holds count entries; a bounded number of frames.
            void framesUntil(const tJournal& journal, size_t count)
            {
                // Stops when the journal reaches count or after 200 frames; hitting the limit is
                // not itself a failure, the caller's size check reports it.
                for (int i = 0; i < 200 && journal.size() < count; ++i)
                    nextFrame();
                // A few more frames show that nothing arrives twice.
                for (int i = 0; i < 3; ++i)
                    nextFrame();
            }

            void nextFrame()
            {
                // The counter rises before the frame renders, so events read during this frame are
                // tagged with the new number.
                ++frame;
                ASSERT_TRUE(app.frames(1));
            }

            TestApplication app;
            // Native X window id, filled in by SetUp and substituted for W in xdotool arguments.
            unsigned long window = 0;
            int frame = 0;
        };

        // Key codes as numbers, matching how cRecorder writes them.
        std::string key(OIS::KeyCode code) { return std::to_string(code); }
    }

    TEST_F(InputWindow, KeysReachEveryListenerInOrderOnceInTheSameFrame)
    {
        tJournal journal;
        // Three listeners share one journal and the fixture's frame counter.
        cRecorder a("a", journal, frame), b("b", journal, frame), c("c", journal, frame);
        iInputManager& input = iInputManager::getSingleton();
        for (cRecorder* listener : {&a, &b, &c})
            input.registerKeyListener(listener);

        // One xdotool key sends both press and release of a, so three listeners should give six
        // entries.
        xdotool("key --window W a");
        // The extra frames framesUntil runs after the sixth entry would expose duplicates; the
        // ASSERT below then requires exactly six.
        framesUntil(journal, 6);
        ASSERT_EQ(6u, journal.size());
        // The "@frame" suffix of the first entry; every expected entry carries it, so both press
        // and release must arrive in that one frame.
        const std::string at = journal.front().substr(journal.front().find('@'));
        EXPECT_EQ((tJournal{"a key+" + key(OIS::KC_A) + " " + at, "b key+" + key(OIS::KC_A) + " " + at,
                            "c key+" + key(OIS::KC_A) + " " + at, "a key-" + key(OIS::KC_A) + " " + at,
                            "b key-" + key(OIS::KC_A) + " " + at, "c key-" + key(OIS::KC_A) + " " + at}),
                  journal);

        // Listeners are removed because the input manager refuses to shut down while key listeners
        // remain.
        for (cRecorder* listener : {&a, &b, &c})
            input.unregisterKeyListener(listener);
    }

    // Keys typed 12 ms apart while no frame runs are all read in the next one, in order: a key
    // pressed again soon after its release is not taken for a key held down.
    TEST_F(InputWindow, KeysTypedWithinOneFrameAllArriveInOrder)
    {
        tJournal journal;
        cRecorder a("a", journal, frame);
        iInputManager& input = iInputManager::getSingleton();
        input.registerKeyListener(&a);

        // Codes for BackSpace, A and left shift as the journal prints them.
        const std::string back = key(OIS::KC_BACK), letter = key(OIS::KC_A), shift = key(OIS::KC_LSHIFT);
        // In the shift+a case the expected order is shift down, a down, shift up, a up, twice, so
        // the modifier's release comes before the letter's.
        const struct
        {
            const char* keys;
            std::vector<std::string> expected;
        } cases[] = {
            {"BackSpace BackSpace BackSpace", {"+" + back, "-" + back, "+" + back, "-" + back, "+" + back, "-" + back}},
            {"a a", {"+" + letter, "-" + letter, "+" + letter, "-" + letter}},
            {"a BackSpace a", {"+" + letter, "-" + letter, "+" + back, "-" + back, "+" + letter, "-" + letter}},
            {"shift+a shift+a", {"+" + shift, "+" + letter, "-" + shift, "-" + letter, "+" + shift, "+" + letter, "-" + shift, "-" + letter}},
        };
        // Each case starts from an empty journal and requires all its entries in the frame of its
        // first one.
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.keys);
            journal.clear();
            xdotool(std::string("key --window W --delay 12 ") + c.keys);
            framesUntil(journal, c.expected.size());
            // A failed case still lets the listener go below, so that the input can shut down.
            EXPECT_EQ(c.expected.size(), journal.size()) << ::testing::PrintToString(journal);
            // Skipping on a count mismatch keeps c.expected from being indexed past its end when
            // the journal is longer.
            if (journal.size() != c.expected.size())
                continue;
            const std::string at = journal.front().substr(journal.front().find('@'));
            for (size_t i = 0; i < journal.size(); ++i)
                EXPECT_EQ("a key" + c.expected[i] + " " + at, journal[i]) << "all in one frame";
        }
        input.unregisterKeyListener(&a);
    }

    // The character each press types, as the text fields read it.
    TEST_F(InputWindow, KeysCarryTheCharacterTheyType)
    {
        // Records the key code and text value of each press; releases are ignored.
        struct cTyped : OIS::KeyListener
        {
            std::vector<std::pair<OIS::KeyCode, unsigned int>> presses;
            bool keyPressed(const OIS::KeyEvent& e) override
            {
                presses.emplace_back(e.key, e.text);
                return true;
            }
            bool keyReleased(const OIS::KeyEvent&) override { return true; }
        } typed;
        iInputManager& input = iInputManager::getSingleton();
        input.registerKeyListener(&typed);
        // A layout with some Latin-1 letters and signs, laid on while the game runs.
        ASSERT_TRUE(app.addKeys({XK_eacute, XK_udiaeresis, XK_sterling}));
        // Expected text values: BackSpace, Return and Escape carry 8, 13 and 27, F1 carries 0, and
        // shifted keys carry the shifted character.
        const struct
        {
            const char* keys;
            OIS::KeyCode key;
            unsigned int text;
        } cases[] = {{"a", OIS::KC_A, 'a'},          {"shift+a", OIS::KC_A, 'A'},     {"7", OIS::KC_7, '7'},
                     {"BackSpace", OIS::KC_BACK, 8}, {"Return", OIS::KC_RETURN, 13}, {"space", OIS::KC_SPACE, ' '},
                     {"Escape", OIS::KC_ESCAPE, 27}, {"shift+1", OIS::KC_1, '!'},
                     {"F1", OIS::KC_F1, 0},
                     // Latin-1 letters and signs, on keys no key code of the game names.
                     {"eacute", OIS::KC_UNASSIGNED, 0xE9}, {"shift+eacute", OIS::KC_UNASSIGNED, 0xC9},
                     {"udiaeresis", OIS::KC_UNASSIGNED, 0xFC}, {"sterling", OIS::KC_UNASSIGNED, 0xA3}};
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.keys);
            typed.presses.clear();
            xdotool(std::string("key --window W ") + c.keys);
            // Waits up to 200 frames for a press; the last press is checked because a chord such
            // as shift+a first reports the modifier's own press.
            for (int i = 0; i < 200 && typed.presses.empty(); ++i)
                nextFrame();
            EXPECT_FALSE(typed.presses.empty());
            if (typed.presses.empty())
                continue;
            const auto& last = typed.presses.back();
            EXPECT_EQ(c.key, last.first);
            EXPECT_EQ(c.text, last.second);
        }
        input.unregisterKeyListener(&typed);
    }

    TEST_F(InputWindow, MouseReachesEveryListenerAndTheLogic)
    {
        tJournal journal;
        cRecorder a("a", journal, frame), b("b", journal, frame);
        iInputManager& input = iInputManager::getSingleton();
        input.registerMouseListener(&a);
        input.registerMouseListener(&b);

        // The move lands inside the window at 100,50; with two listeners it gives two entries.
        xdotool("mousemove --window W 100 50");
        framesUntil(journal, 2);
        // Button 1 is clicked where the pointer already is, adding a press and a release for each
        // listener, six entries in all.
        xdotool("click --window W 1");
        framesUntil(journal, 6);

        ASSERT_EQ(6u, journal.size()) << ::testing::PrintToString(journal);
        const std::vector<std::string> expected = {"a move", "b move", "a press0", "b press0", "a release0", "b release0"};
        // Only the part before " @" is compared, since the move and the click may arrive in
        // different frames.
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(0u, journal[i].find(expected[i] + " @")) << journal[i];
        EXPECT_EQ(100, a.lastMouse.X.abs);
        EXPECT_EQ(50, a.lastMouse.Y.abs);
        // The logic's mouse position is expected to match the absolute coordinates the listeners
        // saw.
        EXPECT_EQ(Vector2(100, 50), iLogic::getSingleton().getMousePosition());

        xdotool("mousemove --window W 300 200");
        // Waiting for two more move entries ensures the new position has been read before the
        // logic is asked for it.
        framesUntil(journal, 8);
        EXPECT_EQ(Vector2(300, 200), iLogic::getSingleton().getMousePosition());

        input.unregisterMouseListener(&a);
        input.unregisterMouseListener(&b);
    }

    TEST_F(InputWindow, AltEnterTogglesFullScreenAndNothingElseDoes)
    {
        cEngine& engine = cEngine::getSingleton();
        cFullScreenWatcher watcher;
        engine.registerListener(&watcher);

        struct sCase
        {
            const char* keys;
            Bool fullScreenAfter;
        };
        // Return, alt+a and ctrl+Return leave the window as it is; left or right Alt with Return
        // toggles, giving true, false, true, false across the four toggling cases.
        const sCase cases[] = {
            {"Return", false},
            {"alt+a", false},
            {"ctrl+Return", false},
            {"alt+Return", true},
            {"Return", true},
            {"Alt_R+Return", false},
            {"Alt_R+Return", true},
            {"alt+Return", false},
        };
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(c.keys);
            xdotool(std::string("key --window W ") + c.keys);
            // A fixed ten frames rather than a wait, because the cases that change nothing produce
            // no event to wait for.
            for (int i = 0; i < 10; ++i)
                nextFrame();
            EXPECT_EQ(c.fullScreenAfter, engine.isFullScreen());
        }
        // Each of the four toggles is expected to be reported once, and the non-toggling keys not
        // at all.
        EXPECT_EQ((std::vector<Bool>{true, false, true, false}), watcher.seen);
        engine.unregisterListener(&watcher);
    }

    TEST_F(InputWindow, MouseAreaFollowsTheWindowSize)
    {
        tJournal journal;
        cRecorder a("a", journal, frame);
        iInputManager::getSingleton().registerMouseListener(&a);

        xdotool("mousemove --window W 10 10");
        framesUntil(journal, 1);
        // The test expects an initial mouse area of 1024 by 768.
        EXPECT_EQ(1024, a.lastMouse.width);
        EXPECT_EQ(768, a.lastMouse.height);

        // Ten frames pass after the resize before the next move, and the journal is cleared so
        // framesUntil waits for a fresh event carrying the new size.
        xdotool("windowsize W 640 480");
        for (int i = 0; i < 10; ++i)
            nextFrame();
        journal.clear();
        xdotool("mousemove --window W 20 20");
        framesUntil(journal, 1);
        EXPECT_EQ(640, a.lastMouse.width);
        EXPECT_EQ(480, a.lastMouse.height);

        // Full screen is set through the engine rather than by keys; the area expected afterwards
        // is 1280 by 1024.
        cEngine::getSingleton().setFullScreen(true);
        for (int i = 0; i < 10; ++i)
            nextFrame();
        journal.clear();
        xdotool("mousemove --window W 30 30");
        framesUntil(journal, 1);
        EXPECT_EQ(1280, a.lastMouse.width);
        EXPECT_EQ(1024, a.lastMouse.height);

        iInputManager::getSingleton().unregisterMouseListener(&a);
    }

    TEST_F(InputWindow, RefusedShutdownKeepsTheDevicesAndCanBeDoneAgain)
    {
        tJournal journal;
        cRecorder forgotten("forgotten", journal, frame);
        // shutdown is called through cInputManager, the concrete manager behind the interface.
        cInputManager& input = static_cast<cInputManager&>(iInputManager::getSingleton());
        input.registerKeyListener(&forgotten);
        // Refused because a key listener is still registered.
        EXPECT_THROW(input.shutdown(), Ogre::InternalErrorException);

        xdotool("key --window W a");
        framesUntil(journal, 2);
        // Press and release were both recorded, so the refused shutdown left the keyboard working.
        EXPECT_EQ(2u, journal.size()) << "the keyboard is still open";

        // The engine's own shutdown takes the manager down once the listener has gone.
        input.unregisterKeyListener(&forgotten);
        app.shutdown();
        // After the application shuts down, no input manager singleton remains.
        EXPECT_EQ(nullptr, iInputManager::getSingletonPtr());
        // Two input shutdown markers are expected, one for the refused attempt and one for the
        // engine's shutdown, both before the engine's own marker.
        EXPECT_TRUE(containsInOrder(app.readLog(), {"-*- Shutdown Input manager -*-", "-*- Shutdown Input manager -*-",
                                                    "-*- Shutdown engine -*-"}));
    }

    TEST_F(InputWindow, CursorStartsHiddenAndFollowsRequests)
    {
        // What the X server shows under the pointer, not the flag the engine keeps: a hidden cursor
        // is one blank pixel.
        const test::sNativeWindow native = test::nativeWindow(cEngine::getSingleton().getRenderWindow());
        Display* display = static_cast<Display*>(native.display);
        int eventBase = 0, errorBase = 0;
        // XFixes is needed to read the cursor image; without it the test stops here.
        ASSERT_TRUE(XFixesQueryExtension(display, &eventBase, &errorBase));
        auto shownBlank = [&] {
            // The pointer is warped into the game's window at 200,200 and XSync flushes the
            // request, so the image read next is the cursor shown over that window.
            XWarpPointer(display, None, native.handle, 0, 0, 0, 0, 200, 200);
            XSync(display, False);
            XFixesCursorImage* image = XFixesGetCursorImage(display);
            bool blank = true;
            // A pixel counts as drawn if the top byte of its ARGB value, its alpha, is nonzero;
            // the cursor is blank only if no pixel is drawn, and a missing image also counts as
            // blank.
            for (int i = 0; image && i < image->width * image->height; ++i)
                blank = blank && (image->pixels[i] & 0xFF000000ul) == 0;
            // The image returned by XFixesGetCursorImage is released with XFree.
            if (image)
                XFree(image);
            return blank;
        };
        iInputManager& input = iInputManager::getSingleton();
        // The manager reports the cursor hidden right after start-up.
        EXPECT_FALSE(input.isCursorVisible());
        EXPECT_TRUE(shownBlank()) << "hidden from the start";
        input.setCursorVisible(true);
        EXPECT_TRUE(input.isCursorVisible());
        EXPECT_FALSE(shownBlank());
        input.setCursorVisible(false);
        EXPECT_FALSE(input.isCursorVisible());
        EXPECT_TRUE(shownBlank());
    }

    TEST_F(InputWindow, StartUpAndShutdownAreLogged)
    {
        // Shutting down first puts both start-up and shutdown lines in the log; containsInOrder
        // checks the listed lines appear in this order.
        app.shutdown();
        EXPECT_TRUE(containsInOrder(app.readLog(), {
            "-*- Initialize Input manager -*-",
            "\t use ois version: ",
            "\t Create mouse device: ",
            "\t Create keyboard device: ",
            "\t There are no multitouch devices",
            "-*- Initialize main loop -*-",
            "-*- Shutdown main loop -*-",
            "-*- Shutdown Input manager -*-",
            "-*- Shutdown engine -*-",
        }));
    }
}
