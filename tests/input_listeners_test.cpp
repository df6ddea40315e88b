// The input manager's listener lists without a window: registration rules, how one event is handed
// on while listeners come and go, touches seen as the mouse, and what shutdown insists on. Events
// enter where the devices deliver them, through the manager's own device callbacks.
#include "vrxInputManager.h"

#include <OgreException.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace vrx
{
    namespace
    {
        // Shared log of "name event" lines; several recorders append to one journal so that the
        // order across listeners can be compared with a single equality check.
        typedef std::vector<std::string> tJournal;

        // Writes "name event" into a shared journal for every key, mouse and touch event.
        class cRecorder : public OIS::KeyListener, public OIS::MouseListener, public OIS::MultiTouchListener
        {
        public:
            // The journal is held by reference, so it must outlive the recorder; each test
            // declares it before the recorders that write to it.
            cRecorder(const std::string& name, tJournal& journal) : m_name(name), m_journal(journal) {}

            // Optional hook run after each entry is written, letting a test change registrations
            // in the middle of delivering one event.
            std::function<void()> onEvent;
            // Copies of every mouse state received from moves, presses and releases alike, in
            // arrival order.
            std::vector<OIS::MouseState> mouseStates;
            // Button ids come only from presses and releases, so a press, move and release leave
            // two entries here but three in mouseStates.
            std::vector<OIS::MouseButtonID> buttons;

            // Keys are logged by their numeric code, e.g. "a key+" followed by the code of KC_A,
            // which is how the expected journals are built.
            bool keyPressed(const OIS::KeyEvent& e) override { return note("key+" + std::to_string(e.key)); }
            bool keyReleased(const OIS::KeyEvent& e) override { return note("key-" + std::to_string(e.key)); }
            bool mouseMoved(const OIS::MouseEvent& e) override
            {
                mouseStates.push_back(e.state);
                return note("move");
            }
            bool mousePressed(const OIS::MouseEvent& e, OIS::MouseButtonID id) override
            {
                mouseStates.push_back(e.state);
                buttons.push_back(id);
                return note("press");
            }
            bool mouseReleased(const OIS::MouseEvent& e, OIS::MouseButtonID id) override
            {
                mouseStates.push_back(e.state);
                buttons.push_back(id);
                return note("release");
            }
            // Touch events get names distinct from the mouse ones, so a touch that is also handed
            // on as a mouse event shows up as two separate journal lines.
            bool touchMoved(const OIS::MultiTouchEvent&) override { return note("touch-move"); }
            bool touchPressed(const OIS::MultiTouchEvent&) override { return note("touch-press"); }
            bool touchReleased(const OIS::MultiTouchEvent&) override { return note("touch-release"); }
            bool touchCancelled(const OIS::MultiTouchEvent&) override { return note("touch-cancel"); }

        private:
            // Listeners' answers are ignored; false here proves it.
            bool note(const std::string& what)
            {
                // The entry is written before onEvent runs, so a listener that unregisters others
                // from its hook is still recorded for the event that set the hook off.
                m_journal.push_back(m_name + " " + what);
                if (onEvent)
                    onEvent();
                return false;
            }

            std::string m_name;
            tJournal& m_journal;
        };

        // Overrides nothing; only its address matters to the register, has and unregister calls
        // for zoom.
        class cZoom : public ZoomListener
        {
        };

        // The manager as the devices see it.
        void pressKey(cInputManager& manager, OIS::KeyCode key)
        {
            // Calls the manager through its OIS::KeyListener base, the way a keyboard device
            // delivers events; a null device and zero text suffice because the recorders read only
            // the key.
            static_cast<OIS::KeyListener&>(manager).keyPressed(OIS::KeyEvent(nullptr, key, 0));
        }

        // Joins description and source with " | " so one string comparison checks both what failed
        // and which function reported it.
        std::string describe(const Ogre::Exception& e) { return e.getDescription() + " | " + e.getSource(); }

        // One listener kind's register, unregister and has, with the texts its failures carry.
        struct sKind
        {
            // Label passed to SCOPED_TRACE so that a failure names the listener kind it came from.
            const char* name;
            std::function<void(iInputManager&)> add;
            std::function<void(iInputManager&)> remove;
            std::function<Bool(iInputManager&)> has;
            // Expected describe() text when a second registration is refused; missing is the text
            // expected when removing a listener that is not registered.
            std::string duplicate;
            std::string missing;
        };
    }

    TEST(InputListeners, RegisterUnregisterAndTheirFailures)
    {
        tJournal journal;
        // One recorder serves the key, mouse and multi-touch kinds because it implements all three
        // interfaces; zoom needs its own object.
        cRecorder listener("a", journal);
        cZoom zoom;
        const std::vector<sKind> kinds = {
            {"key", [&](iInputManager& m) { m.registerKeyListener(&listener); },
             [&](iInputManager& m) { m.unregisterKeyListener(&listener); },
             [&](iInputManager& m) { return m.hasKeyListener(&listener); },
             "Key listener already registered | void cInputManager::registerKeyListener(KeyListener *keyListener)",
             "Specified key listener doesn't exist | void cInputManager::unregisterKeyListener(KeyListener *keyListener)"},
            {"mouse", [&](iInputManager& m) { m.registerMouseListener(&listener); },
             [&](iInputManager& m) { m.unregisterMouseListener(&listener); },
             [&](iInputManager& m) { return m.hasMouseListener(&listener); },
             "Mouse listener already registered | void cInputManager::registerMouseListener(MouseListener *mouseListener)",
             "Specified mouse listener doesn't exist | void cInputManager::unregisterMouseListener(MouseListener *mouseListener)"},
            {"multi-touch", [&](iInputManager& m) { m.registerMultiTouchListener(&listener); },
             [&](iInputManager& m) { m.unregisterMultiTouchListener(&listener); },
             [&](iInputManager& m) { return m.hasMultiTouchListener(&listener); },
             "MultiTouch listener already registered | void cInputManager::registerMultiTouchListener(MultiTouchListener "
             "*multiTouchListener)",
             "Specified multitouch listener doesn't exist | void cInputManager::unregisterMultiTouchListener(MultiTouchListener "
             "*multiTouchListener)"},
            {"zoom", [&](iInputManager& m) { m.registerZoomListener(&zoom); },
             [&](iInputManager& m) { m.unregisterZoomListener(&zoom); },
             [&](iInputManager& m) { return m.hasZoomListener(&zoom); },
             "Zoom listener already registered | void cInputManager::registerZoomListener(ZoomListener *zoomListener)",
             "Specified zoom listener doesn't exist | void cInputManager::unregisterZoomListener(ZoomListener *zoomListener)"},
        };

        // Constructing the manager makes it the singleton reachable through iInputManager, which
        // is checked before anything relies on it.
        cInputManager manager;
        ASSERT_EQ(&manager, iInputManager::getSingletonPtr());
        // Each kind runs the same cycle (absent, added, duplicate refused, removed, second removal
        // refused) and ends unregistered, so the next kind starts from an empty manager.
        for (const sKind& kind : kinds)
        {
            SCOPED_TRACE(kind.name);
            EXPECT_FALSE(kind.has(manager));
            kind.add(manager);
            EXPECT_TRUE(kind.has(manager));
            // If the duplicate is accepted, ADD_FAILURE records it and the loop goes on; any
            // exception other than ItemIdentityException escapes the catch and ends the test.
            try
            {
                kind.add(manager);
                ADD_FAILURE() << "a second registration must be refused";
            }
            catch (const Ogre::ItemIdentityException& e)
            {
                EXPECT_EQ(kind.duplicate, describe(e));
            }
            // A refused duplicate must leave exactly one registration, so a single removal is
            // expected to make has() false.
            kind.remove(manager);
            EXPECT_FALSE(kind.has(manager));
            try
            {
                kind.remove(manager);
                ADD_FAILURE() << "removing an absent listener must be refused";
            }
            catch (const Ogre::ItemIdentityException& e)
            {
                EXPECT_EQ(kind.missing, describe(e));
            }
        }
        // Reached only with every kind unregistered;
        // ShutdownRefusesWhileListenersRemainButNotForZoom shows shutdown throws while key, mouse
        // or multi-touch listeners remain.
        manager.shutdown();
    }

    TEST(InputListeners, EventsGoToListenersInOrderWhileTheyComeAndGo)
    {
        tJournal journal;
        // The names become the journal prefixes; all four share one journal so the delivery order
        // across listeners is visible.
        cRecorder first("1", journal), second("2", journal), third("3", journal), late("late", journal);
        cInputManager manager;
        manager.registerKeyListener(&first);
        manager.registerKeyListener(&second);
        manager.registerKeyListener(&third);
        // The refused duplicate must not add a second entry for second: the first event reaches it
        // only once.
        EXPECT_THROW(manager.registerKeyListener(&second), Ogre::ItemIdentityException);

        // During the first event the second listener leaves, takes the third with it and brings
        // in a newcomer: the event still reaches all three, the newcomer hears only what follows.
        second.onEvent = [&] {
            manager.unregisterKeyListener(&second);
            manager.unregisterKeyListener(&third);
            manager.registerKeyListener(&late);
            // The hook clears itself so the rearrangement runs at most once.
            second.onEvent = nullptr;
        };
        // KC_A is expected to reach 1, 2 and 3, although 3 is removed during this same event, and
        // not late, which was added during it.
        pressKey(manager, OIS::KC_A);
        // With the list changed, B reaches only 1 and then late: the newcomer is placed after the
        // surviving first listener.
        pressKey(manager, OIS::KC_B);
        // Releases go through the same list as presses, so the expected lines are "1 key-" then
        // "late key-".
        static_cast<OIS::KeyListener&>(manager).keyReleased(OIS::KeyEvent(nullptr, OIS::KC_B, 0));

        // Expected lines carry the key codes as numbers, exactly as cRecorder writes them.
        const std::string a = std::to_string(OIS::KC_A), b = std::to_string(OIS::KC_B);
        EXPECT_EQ((tJournal{"1 key+" + a, "2 key+" + a, "3 key+" + a,
                            "1 key+" + b, "late key+" + b,
                            "1 key-" + b, "late key-" + b}),
                  journal);

        // Both remaining key listeners are removed because shutdown refuses while any key listener
        // is registered.
        manager.unregisterKeyListener(&first);
        manager.unregisterKeyListener(&late);
        manager.shutdown();
    }

    TEST(InputListeners, TouchesReachTouchListenersThenTheMouseAsTheLeftButton)
    {
        tJournal journal;
        cRecorder mouse("mouse", journal), touch("touch", journal);
        cInputManager manager;
        manager.registerMouseListener(&mouse);
        manager.registerMultiTouchListener(&touch);

        OIS::MultiTouchState state;
        // The 320 by 200 area differs from the 50 by 50 checked below, so copying the touch area
        // into the mouse state would be caught.
        state.width = 320;
        state.height = 200;
        // The axis values are expected to come through unchanged: 31, 4, 17, -2 and 3 are checked
        // in each of the three mouse states.
        state.X.abs = 31;
        state.X.rel = 4;
        state.Y.abs = 17;
        state.Y.rel = -2;
        state.Z.abs = 3;
        // Binding a MultiTouchListener reference makes the calls below go through the interface a
        // touch device uses.
        OIS::MultiTouchListener& device = manager;
        device.touchPressed(OIS::MultiTouchEvent(nullptr, state));
        device.touchMoved(OIS::MultiTouchEvent(nullptr, state));
        device.touchReleased(OIS::MultiTouchEvent(nullptr, state));
        // Cancel is the only touch event with no mouse counterpart: the journal ends on "touch
        // touch-cancel" with no mouse line after it.
        device.touchCancelled(OIS::MultiTouchEvent(nullptr, state));

        // For each touch the touch listener is expected first and the mouse listener right after
        // it.
        EXPECT_EQ((tJournal{"touch touch-press", "mouse press", "touch touch-move", "mouse move", "touch touch-release",
                            "mouse release", "touch touch-cancel"}),
                  journal);
        // Press and release both map to the left button; the move adds no button, hence exactly
        // two entries.
        EXPECT_EQ((std::vector<OIS::MouseButtonID>{OIS::MB_Left, OIS::MB_Left}), mouse.buttons);
        // ASSERT so the loop below runs over exactly the press, move and release states.
        ASSERT_EQ(3u, mouse.mouseStates.size());
        for (const OIS::MouseState& seen : mouse.mouseStates)
        {
            // The mouse state's own area, not the touch's.
            EXPECT_EQ(50, seen.width);
            EXPECT_EQ(50, seen.height);
            // No button bits are set in the converted state, not even for the press.
            EXPECT_EQ(0, seen.buttons);
            EXPECT_EQ(31, seen.X.abs);
            EXPECT_EQ(4, seen.X.rel);
            EXPECT_EQ(17, seen.Y.abs);
            EXPECT_EQ(-2, seen.Y.rel);
            EXPECT_EQ(3, seen.Z.abs);
        }

        manager.unregisterMouseListener(&mouse);
        manager.unregisterMultiTouchListener(&touch);
        manager.shutdown();
    }

    TEST(InputListeners, ShutdownRefusesWhileListenersRemainButNotForZoom)
    {
        tJournal journal;
        cRecorder listener("a", journal);
        cZoom zoom;
        cInputManager manager;
        // The same recorder is registered under all three kinds, so each unregistration step
        // removes exactly one reason for refusal.
        manager.registerKeyListener(&listener);
        manager.registerMouseListener(&listener);
        manager.registerMultiTouchListener(&listener);
        manager.registerZoomListener(&zoom);

        // Each attempt is expected to name the first kind, in key, mouse, multi-touch order, that
        // still has a listener; the paired action then removes that kind.
        const std::vector<std::pair<std::string, std::function<void()>>> steps = {
            {"There are registered key listeners. Check if you have unregister all listeners, before shutdown",
             [&] { manager.unregisterKeyListener(&listener); }},
            {"There are registered mouse listeners. Check if you have unregister all listeners, before shutdown",
             [&] { manager.unregisterMouseListener(&listener); }},
            {"There are registered multitouch listeners. Check if you have unregister all listeners, before shutdown",
             [&] { manager.unregisterMultiTouchListener(&listener); }},
        };
        for (const auto& step : steps)
        {
            try
            {
                manager.shutdown();
                ADD_FAILURE() << "shutdown must refuse: " << step.first;
            }
            catch (const Ogre::InternalErrorException& e)
            {
                EXPECT_EQ(step.first + " | void cInputManager::shutdown()", describe(e));
            }
            // Runs whether or not shutdown threw, so the next step always starts with one fewer
            // kind registered.
            step.second();
        }
        // At this point only the zoom listener remains registered.
        EXPECT_NO_THROW(manager.shutdown()) << "a zoom listener left behind does not matter";
        // Shutdown leaves zoom registrations in place; the listener is still reported afterwards.
        EXPECT_TRUE(manager.hasZoomListener(&zoom));
    }

    TEST(InputListeners, WithoutDevicesNothingIsHeldAndThereIsNoCursor)
    {
        // A manager with no window and no input devices created.
        cInputManager manager;
        // With no keyboard, no key reads as held down.
        EXPECT_FALSE(manager.isKeyDown(OIS::KC_LMENU));
        manager.setCursorVisible(true);
        // The request to show the cursor has no effect without a mouse device; visibility stays
        // false.
        EXPECT_FALSE(manager.isCursorVisible());
        // capture and shutdown are expected to run without throwing when there are no devices and
        // no listeners.
        manager.capture();
        manager.shutdown();
    }
}
