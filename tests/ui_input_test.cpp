// The UI input manager's own rules: bindings kept once per pair, dispatch over the pairs bound when
// an event began, the OR of the answers, a move that reaches the controls the pointer left before the
// one it entered, and a shutdown that refuses to leave bindings behind.
#include "ui/input/uiInputManager.h"
#include "ui/views/uiControl.h"
#include "ui/views/uiView.h"

#include <OgreException.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace vrx
{
    namespace
    {
        // Each recording callback appends the view it was called with, so the vector's order is
        // the order in which the dispatch reached the views.
        std::vector<cView*> g_called;
        // The view that unbindLate unbinds in the middle of a press dispatch.
        cView* g_late = nullptr;
        // The view that unbindLate binds in the middle of a press dispatch.
        cView* g_fresh = nullptr;

        // Returns false, so a press where only this callback runs answers false; the answer turns
        // true only through another callback's true.
        Bool record(cView* view, const OIS::MouseEvent&, OIS::MouseButtonID)
        {
            g_called.push_back(view);
            return false;
        }

        // Changes the bindings through getSingleton while the manager is dispatching, so the
        // test's manager must be the one the singleton returns; it records itself last and answers
        // true.
        Bool unbindLate(cView* view, const OIS::MouseEvent& evt, OIS::MouseButtonID id)
        {
            cInputManagerUI::getSingleton().unbindMousePress(g_late, &record);
            cInputManagerUI::getSingleton().bindMousePress(g_fresh, &record);
            record(view, evt, id);
            return true;
        }

        Bool recordMove(cView* view, const OIS::MouseEvent&)
        {
            g_called.push_back(view);
            return false;
        }

        // Does nothing; it gives shutdown a key binding to report.
        Bool onKey(cView*, const OIS::KeyEvent&) { return false; }

        // Reads the view it is called with, as a button's handler does: a freed view shows under
        // the sanitizers.
        Bool readView(cView* view)
        {
            g_called.push_back(view);
            return view->isVisible();
        }

        // These three adapt readView to the callback signature of each kind of event.
        Bool readOnButton(cView* view, const OIS::MouseEvent&, OIS::MouseButtonID) { return readView(view); }
        Bool readOnMove(cView* view, const OIS::MouseEvent&) { return readView(view); }
        Bool readOnKey(cView* view, const OIS::KeyEvent&) { return readView(view); }

        // The exit question's Yes: deletes another view (the level) that the same event still
        // reaches, after it let go of its bindings as a button does.
        cView* g_doomed = nullptr;
        // Set for each kind of event, so deleteDoomed unbinds the reader of that kind before it
        // deletes the view.
        void (*g_unbind_doomed)(cView*) = nullptr;
        Bool deleteDoomed(cView* view)
        {
            g_called.push_back(view);
            // Only the first call deletes: g_doomed is then null, so a second event reaches the
            // deleter without deleting anything.
            if (g_doomed)
            {
                g_unbind_doomed(g_doomed);
                delete g_doomed;
                g_doomed = nullptr;
            }
            return true;
        }
        Bool deleteOnButton(cView* view, const OIS::MouseEvent&, OIS::MouseButtonID) { return deleteDoomed(view); }
        Bool deleteOnMove(cView* view, const OIS::MouseEvent&) { return deleteDoomed(view); }
        Bool deleteOnKey(cView* view, const OIS::KeyEvent&) { return deleteDoomed(view); }
        // Never called; it only names a touch callback for isTouchMovedBound.
        Bool onTouch(cView*, const OIS::MultiTouchEvent&) { return false; }

        // Writes the absolute position into the shared state and wraps it in an event with no
        // device; every call reuses the same state.
        OIS::MouseEvent at(OIS::MouseState& state, int x, int y)
        {
            state.X.abs = x;
            state.Y.abs = y;
            return OIS::MouseEvent(nullptr, state);
        }
    }

    // Binding the same view and callback twice must store one entry, so that a single unbind
    // removes it.
    TEST(InputManagerUI, BindingTheSamePairTwiceKeepsOneEntry)
    {
        cInputManagerUI manager;
        cView view(nullptr);
        manager.bindMousePress(&view, &record);
        manager.bindMousePress(&view, &record);
        EXPECT_TRUE(manager.isMousePressBound(&view, &record));
        manager.unbindMousePress(&view, &record);
        EXPECT_FALSE(manager.isMousePressBound(&view, &record));
        // Unbinding a pair that is not bound must be a no-op.
        manager.unbindMousePress(&view, &record); // not bound: nothing happens
        // If the second bind had added a second entry, one unbind would leave it in place and
        // shutdown would throw.
        EXPECT_NO_THROW(manager.shutdown()) << "the entry is gone with its last callback";
    }

    TEST(InputManagerUI, DispatchCallsThePairsBoundWhenTheEventBegan)
    {
        cInputManagerUI manager;
        cView a(nullptr), b(nullptr), c(nullptr);
        std::vector<cView*> views = {&a, &b, &c};
        // Dispatch follows the views' addresses, so sorting fixes the order: views[0] runs
        // unbindLate first, then views[2] would come after it.
        std::sort(views.begin(), views.end());
        g_late = views[2];
        g_fresh = views[1];
        // views[2] is g_late and views[1] is g_fresh, so the first press unbinds views[2] and
        // binds views[1] while it is in progress.
        manager.bindMousePress(views[0], &unbindLate);
        manager.bindMousePress(views[2], &record);

        OIS::MouseState state;
        g_called.clear();
        // The expected order of calls is views[0] then views[2]: the pair unbound during the event
        // still runs, and the pair bound during it waits for the next event.
        EXPECT_TRUE(manager.mousePressed(at(state, 12, 34), OIS::MB_Left)) << "any callback's true makes the answer true";
        const std::vector<cView*> first = {views[0], views[2]};
        EXPECT_EQ(first, g_called) << "unbound during the dispatch, still called; bound during it, not yet";
        EXPECT_EQ(Vector2(12, 34), manager.getMousePosition());

        g_called.clear();
        // After this only views[1] stays bound, because views[2] was unbound by the first press;
        // its record answers false.
        manager.unbindMousePress(views[0], &unbindLate);
        EXPECT_FALSE(manager.mousePressed(at(state, 1, 2), OIS::MB_Left));
        EXPECT_EQ(std::vector<cView*>{views[1]}, g_called);
        // Leaves the manager with no bindings, so the next events reach nothing.
        manager.unbindMousePress(views[1], &record);

        EXPECT_FALSE(manager.mouseMoved(at(state, 5, 6))) << "nothing bound";
        EXPECT_FALSE(manager.keyPressed(OIS::KeyEvent(nullptr, OIS::KC_A, 'a')));
        EXPECT_EQ(Vector2(5, 6), manager.getMousePosition()) << "every mouse event keeps the position";
    }

    TEST(InputManagerUI, AViewDeletedByAnEarlierCallbackOfTheEventIsNotCalled)
    {
        // Per kind of event: bind the deleting callback and the reader, send the event.
        struct sKind
        {
            const char* name;
            // Plain function pointers: the lambdas below capture nothing, so each converts to one.
            void (*bindDeleter)(cInputManagerUI&, cView*);
            void (*bindReader)(cInputManagerUI&, cView*);
            // Goes through the singleton because deleteDoomed is called with a view only and has
            // no manager.
            void (*unbindReader)(cView*);
            Bool (*send)(cInputManagerUI&);
        };
        const sKind kinds[] = {
            {"mouse release", [](cInputManagerUI& m, cView* v) { m.bindMouseRelease(v, &deleteOnButton); },
             [](cInputManagerUI& m, cView* v) { m.bindMouseRelease(v, &readOnButton); },
             [](cView* v) { cInputManagerUI::getSingleton().unbindMouseRelease(v, &readOnButton); },
             [](cInputManagerUI& m) {
                 OIS::MouseState state;
                 return Bool(m.mouseReleased(at(state, 3, 4), OIS::MB_Left));
             }},
            {"mouse move", [](cInputManagerUI& m, cView* v) { m.bindMouseMove(v, &deleteOnMove); },
             [](cInputManagerUI& m, cView* v) { m.bindMouseMove(v, &readOnMove); },
             [](cView* v) { cInputManagerUI::getSingleton().unbindMouseMove(v, &readOnMove); },
             [](cInputManagerUI& m) {
                 OIS::MouseState state;
                 return Bool(m.mouseMoved(at(state, 3, 4)));
             }},
            {"key press", [](cInputManagerUI& m, cView* v) { m.bindKeyPress(v, &deleteOnKey); },
             [](cInputManagerUI& m, cView* v) { m.bindKeyPress(v, &readOnKey); },
             [](cView* v) { cInputManagerUI::getSingleton().unbindKeyPress(v, &readOnKey); },
             [](cInputManagerUI& m) { return Bool(m.keyPressed(OIS::KeyEvent(nullptr, OIS::KC_Y, 'y'))); }},
        };
        for (const sKind& kind : kinds)
        {
            // The deleter must come first in the dispatch order, which follows the views' addresses.
            std::vector<cView*> views = {new cView(nullptr), new cView(nullptr), new cView(nullptr)};
            std::sort(views.begin(), views.end());
            cView* deleter = views[0];
            cView* survivor = views[2];
            // The doomed view sits between the deleter and the survivor in address order, so the
            // dispatch reaches it after it has been deleted.
            g_doomed = views[1];
            g_unbind_doomed = kind.unbindReader;
            {
                cInputManagerUI manager;
                kind.bindDeleter(manager, deleter);
                kind.bindReader(manager, g_doomed);
                kind.bindReader(manager, survivor);

                g_called.clear();
                EXPECT_TRUE(kind.send(manager)) << kind.name;
                // The deleter and the survivor run, and the deleted reader is skipped rather than
                // read after it was freed.
                EXPECT_EQ((std::vector<cView*>{deleter, survivor}), g_called) << kind.name << ": the deleted view is skipped";
                g_called.clear();
                // g_doomed is now null, so this event deletes nothing and must reach the same two
                // views.
                kind.send(manager);
                EXPECT_EQ((std::vector<cView*>{deleter, survivor}), g_called) << kind.name << ": the next event as before";
            }
            // The manager went out of scope at the closing brace, before the views it still bound
            // are deleted.
            delete survivor;
            delete deleter;
        }
    }

    TEST(InputManagerUI, AMoveReachesTheControlsLeftBeforeTheOneEntered)
    {
        // Two buttons side by side; one move jumps from one straight onto the other. Whatever the
        // order of the bindings, the one left hears of it before the one entered.
        cInputManagerUI manager;
        cControl left(nullptr), right(nullptr);
        // Each case below puts the pointer at one button's x position, so one move leaves one
        // button and enters the other.
        left.setPosition(Vector2(50, 50));
        right.setPosition(Vector2(150, 50));
        for (cControl* control : {&left, &right})
        {
            control->setSize(Vector2(90, 40));
            // Both controls are bound to the same recordMove, so the order in g_called shows which
            // of them heard of the move first.
            manager.bindMouseMove(control, &recordMove);
        }
        const struct
        {
            int x;
            std::vector<cView*> order;
        } cases[] = {
            {150, {&left, &right}},
            {50, {&right, &left}},
        };
        OIS::MouseState state;
        for (const auto& c : cases)
        {
            g_called.clear();
            // The first case moves onto right, so left, which is left behind, is reached first;
            // the second case moves back, so right comes first.
            manager.mouseMoved(at(state, c.x, 50));
            EXPECT_EQ(c.order, g_called) << "pointer at x " << c.x;
        }
        g_called.clear();
        // A move that is over neither button still reaches every bound control, which makes two
        // calls.
        manager.mouseMoved(at(state, 100, 300));
        EXPECT_EQ(2u, g_called.size()) << "a move over neither reaches both";
        for (cControl* control : {&left, &right})
            manager.unbindMouseMove(control, &recordMove);
    }

    TEST(InputManagerUI, ShutdownNamesTheFirstKindOfBindingLeftBehind)
    {
        struct sCase
        {
            void (*bind)(cInputManagerUI&, cView*);
            const char* message;
        };
        // The third case binds both a key press and a mouse press and expects the key press
        // message, so shutdown checks key presses before mouse presses.
        const sCase cases[] = {
            {[](cInputManagerUI& m, cView* v) { m.bindKeyRelease(v, &onKey); }, "There are binded key release events"},
            {[](cInputManagerUI& m, cView* v) { m.bindMouseRelease(v, &record); }, "There are binded mouse release events"},
            {[](cInputManagerUI& m, cView* v) {
                 m.bindKeyPress(v, &onKey);
                 m.bindMousePress(v, &record);
             },
             "There are binded key press events"},
        };
        for (const sCase& c : cases)
        {
            // A fresh manager and view for each case, so only that case's bindings are left at
            // shutdown.
            cInputManagerUI manager;
            cView view(nullptr);
            c.bind(manager, &view);
            try
            {
                manager.shutdown();
                // Reached only if shutdown did not throw.
                ADD_FAILURE() << c.message;
            }
            catch (const Ogre::InternalErrorException& e)
            {
                EXPECT_EQ(c.message, e.getDescription());
                // The exception must carry both the message and the name of the function that
                // threw it.
                EXPECT_EQ("void cInputManagerUI::shutdown()", e.getSource());
            }
        }
        cInputManagerUI manager;
        cView view(nullptr);
        // On a fresh manager nothing is bound, so the closing shutdown must not throw.
        EXPECT_FALSE(manager.isTouchMovedBound(&view, &onTouch));
        EXPECT_NO_THROW(manager.shutdown());
    }
}
