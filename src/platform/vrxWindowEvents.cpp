/*
 * Links each Ogre render window to its X11 window and turns that window's X events into calls on
 * the listeners registered for it. attachWindow gathers the display, handle and interned atoms
 * into a record, widens the selected event mask, and sets the class hint, a minimum size and the
 * icon. messagePump drains each attached window's pending events through handleEvent, which
 * updates the record and tells listeners. All state sits in one map keyed by render window, plus a
 * single frame-extents value shared by every window. Listeners can only be added after
 * attachWindow has stored a record, and detachWindow drops it.
 */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#undef Bool
#undef Status

#include "vrxWindowEvents.h"
#include "vrxPlatform.h"

#include <OgreException.h>
#include <OgreRenderWindow.h>
#include <OgreStringConverter.h>


#include <algorithm>
#include <map>
#include <vector>

namespace vrx
{
    namespace
    {
        // The state kept for one attached window: what handleEvent compares each event against,
        // and what the query functions answer from.
        struct sWindowRecord
        {
            // Taken from Ogre's custom attributes; a record is stored only when both display and
            // handle are non-zero.
            Display* display = nullptr;
            ::Window handle = 0;
            // The atoms are interned once in attachWindow, so events and properties can be matched
            // by comparing values.
            Atom deleteAtom = 0;
            Atom stateAtom = 0;
            Atom maxVertAtom = 0;
            Atom maxHorzAtom = 0;
            Atom extentsAtom = 0;
            // Kept in the order added, with no check for duplicates: a listener added twice is
            // told twice, and removeWindowEventListener erases every copy.
            std::vector<cWindowEventListener*> listeners;
            // Starts true, so an initial FocusIn is no change and is not told; the first change
            // reported is a loss of focus.
            bool focused = true;
            bool maximized = false;
            bool fullScreen = false;
            // The last geometry seen, which each ConfigureNotify is compared against to tell a
            // move from a resize.
            int x = 0, y = 0;
            unsigned int width = 0, height = 0;
        };

        // A function-local static is built on first use, so it exists whenever any function here
        // is called.
        std::map<Ogre::RenderWindow*, sWindowRecord>& windows()
        {
            static std::map<Ogre::RenderWindow*, sWindowRecord> records;
            return records;
        }

        // Left plus right and top plus bottom of the window manager's frame; every window shares
        // it, and the last read wins.
        Vector2 g_frame_extents(0, 0);

        // Listeners may remove themselves while being told: walk a copy.
        template <class F>
        void tellListeners(Ogre::RenderWindow* window, F&& f)
        {
            // A window with no record tells nobody.
            auto found = windows().find(window);
            if (found == windows().end())
                return;
            const std::vector<cWindowEventListener*> listeners = found->second.listeners;
            for (cWindowEventListener* listener : listeners)
                f(listener);
        }

        // True when _NET_WM_STATE holds either the vertical or the horizontal maximised atom, so a
        // window maximised in one direction only counts. A failed read or a missing property gives
        // false; at most 64 atoms are looked at.
        bool readMaximized(sWindowRecord& record)
        {
            Atom type;
            int format;
            unsigned long items, after;
            unsigned char* data = nullptr;
            bool maximized = false;
            if (XGetWindowProperty(record.display, record.handle, record.stateAtom, 0, 64, False, XA_ATOM, &type,
                                   &format, &items, &after, &data) == Success && data)
            {
                const Atom* atoms = reinterpret_cast<const Atom*>(data);
                for (unsigned long i = 0; i < items; ++i)
                    if (atoms[i] == record.maxVertAtom || atoms[i] == record.maxHorzAtom)
                        maximized = true;
                XFree(data);
            }
            return maximized;
        }

        void readFrameExtents(sWindowRecord& record)
        {
            Atom type;
            int format;
            unsigned long items, after;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(record.display, record.handle, record.extentsAtom, 0, 4, False, XA_CARDINAL, &type,
                                   &format, &items, &after, &data) == Success && data)
            {
                // Per EWMH the property holds four values: left, right, top, bottom. Xlib hands
                // format-32 data back as longs, hence the cast. For example, extents 2, 2, 30, 4
                // give (4, 34). Any other shape leaves the previous value in place.
                if (items == 4 && format == 32)
                {
                    const long* e = reinterpret_cast<const long*>(data);
                    g_frame_extents = Vector2(static_cast<Float>(e[0] + e[1]), static_cast<Float>(e[2] + e[3]));
                }
                XFree(data);
            }
        }

        // All listeners are asked; one refusal keeps the window.
        void handleCloseRequest(Ogre::RenderWindow* window)
        {
            bool close = true;
            tellListeners(window, [&](cWindowEventListener* l) {
                if (!l->windowClosing(window))
                    close = false;
            });
            if (!close)
                return;
            // Listeners hear windowClosed while the window still exists, before destroy.
            tellListeners(window, [&](cWindowEventListener* l) { l->windowClosed(window); });
            window->destroy();
        }

        void handleEvent(Ogre::RenderWindow* window, sWindowRecord& record, XEvent& event)
        {
            switch (event.type)
            {
            case ClientMessage:
                // Only a WM_DELETE_WINDOW message with 32-bit data counts as a close request;
                // every other client message is dropped.
                if (event.xclient.format == 32 && static_cast<Atom>(event.xclient.data.l[0]) == record.deleteAtom)
                    handleCloseRequest(window);
                break;
            case ConfigureNotify:
            {
                const XConfigureEvent& c = event.xconfigure;
                // Example: 800x600 at (10,10) becoming 800x600 at (20,10) tells windowMoved only.
                // Ogre re-reads its geometry before any listener is told.
                const bool moved = (c.x != record.x || c.y != record.y);
                const bool resized = (static_cast<unsigned>(c.width) != record.width ||
                                      static_cast<unsigned>(c.height) != record.height);
                record.x = c.x;
                record.y = c.y;
                record.width = c.width;
                record.height = c.height;
                window->windowMovedOrResized();
                if (moved)
                    tellListeners(window, [&](cWindowEventListener* l) { l->windowMoved(window); });
                if (resized)
                    tellListeners(window, [&](cWindowEventListener* l) { l->windowResized(window); });
                break;
            }
            case FocusIn:
            case FocusOut:
            {
                // Focus that only follows the pointer across the window says nothing of activation.
                const XFocusChangeEvent& f = event.xfocus;
                if (f.detail == NotifyPointer || f.detail == NotifyInferior || f.mode == NotifyGrab ||
                    f.mode == NotifyUngrab)
                    break;
                const bool focused = (event.type == FocusIn);
                // Only a change against the recorded state is told, so a repeated FocusIn says
                // nothing.
                if (focused == record.focused)
                    break;
                record.focused = focused;
                tellListeners(window, [&](cWindowEventListener* l) { l->windowFocusChange(window); });
                break;
            }
            case Expose:
                // A run of them arrives for one uncovering: the last one says so.
                if (event.xexpose.count == 0)
                    tellListeners(window, [&](cWindowEventListener* l) { l->windowExposed(window); });
                break;
            case UnmapNotify:
                // A minimised window is never the active one.
                if (record.focused)
                {
                    record.focused = false;
                    tellListeners(window, [&](cWindowEventListener* l) { l->windowFocusChange(window); });
                }
                break;
            case PropertyNotify:
                if (event.xproperty.atom == record.stateAtom)
                {
                    const bool maximized = readMaximized(record);
                    // Listeners hear only the step from not maximised to maximised; leaving the
                    // maximised state updates the record silently.
                    const bool request = maximized && !record.maximized;
                    record.maximized = maximized;
                    if (request)
                        tellListeners(window, [&](cWindowEventListener* l) { l->windowMaximize(window); });
                }
                else if (event.xproperty.atom == record.extentsAtom)
                    readFrameExtents(record);
                break;
            default:
                break;
            }
        }
    }

    namespace cWindowEventUtilities
    {
        void attachWindow(Ogre::RenderWindow* window, const Ogre::NameValuePairList& params)
        {
            // Filled locally and stored only at the end, so any early return leaves the window
            // unattached, and the later calls fall back to Ogre or do nothing.
            sWindowRecord record;
            try
            {
                window->getCustomAttribute("XDISPLAY", &record.display);
                window->getCustomAttribute("WINDOW", &record.handle);
            }
            catch (const Ogre::Exception&)
            {
                // If either attribute lookup throws, the window stays unattached.
                return;
            }
            if (!record.display || !record.handle)
                return;
            Display* display = record.display;
            record.deleteAtom = XInternAtom(display, "WM_DELETE_WINDOW", False);
            record.stateAtom = XInternAtom(display, "_NET_WM_STATE", False);
            record.maxVertAtom = XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False);
            record.maxHorzAtom = XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False);
            record.extentsAtom = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
            Atom protocols[] = {record.deleteAtom};
            // With WM_DELETE_WINDOW registered, the window manager asks by ClientMessage instead
            // of cutting the connection, which is what lets listeners refuse.
            XSetWMProtocols(display, record.handle, protocols, 1);

            XWindowAttributes attributes;
            if (XGetWindowAttributes(display, record.handle, &attributes))
            {
                record.x = attributes.x;
                record.y = attributes.y;
                record.width = attributes.width;
                record.height = attributes.height;
                // ORs into the mask already selected rather than replacing it. If the attributes
                // can't be read, nothing extra is selected and the geometry stays 0.
                XSelectInput(display, record.handle,
                             attributes.your_event_mask | StructureNotifyMask | FocusChangeMask | PropertyChangeMask |
                                 ExposureMask);
            }

            // The class by which a second copy of the game finds this window.
            auto className = params.find("wndClassName");
            if (className != params.end())
            {
                // A copy, because XClassHint takes non-const char pointers; the same string serves
                // as both name and class.
                String name = className->second;
                XClassHint hint;
                hint.res_name = &name[0];
                hint.res_class = &name[0];
                XSetClassHint(display, record.handle, &hint);
            }

            // The window may not be dragged smaller than 100 by 100 pixels.
            XSizeHints* hints = XAllocSizeHints();
            long supplied = 0;
            if (hints)
            {
                XGetWMNormalHints(display, record.handle, hints, &supplied);
                // Raises each minimum to at least 100 and keeps any larger one: a minimum of
                // 50x200 becomes 100x200. XAllocSizeHints zero-fills, so hints without PMinSize
                // end at 100x100.
                if (!(hints->flags & PMinSize) || hints->min_width < 100 || hints->min_height < 100)
                {
                    hints->flags |= PMinSize;
                    hints->min_width = std::max(hints->min_width, 100);
                    hints->min_height = std::max(hints->min_height, 100);
                    XSetWMNormalHints(display, record.handle, hints);
                }
                XFree(hints);
            }
            // Sends the queued requests to the server now.
            XFlush(display);

            record.fullScreen = window->isFullScreen();
            windows()[window] = record;
            // Reads the extents into the stored record. They may not be set yet, in which case a
            // later PropertyNotify fills them.
            readFrameExtents(windows()[window]);

            auto icon = params.find("iconId");
            // A missing or unparsable iconId is passed on as -1.
            setWindowIcon(window, icon == params.end() ? -1 : Ogre::StringConverter::parseInt(icon->second, -1));
        }

        // Drops the record and its listeners; calls on this window then fall back as if it were
        // never attached.
        void detachWindow(Ogre::RenderWindow* window) { windows().erase(window); }

        void addWindowEventListener(Ogre::RenderWindow* window, cWindowEventListener* listener)
        {
            auto found = windows().find(window);
            if (found != windows().end())
                found->second.listeners.push_back(listener);
        }

        void removeWindowEventListener(Ogre::RenderWindow* window, cWindowEventListener* listener)
        {
            auto found = windows().find(window);
            if (found == windows().end())
                return;
            auto& listeners = found->second.listeners;
            listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
        }

        void messagePump()
        {
            const long mask =
                StructureNotifyMask | FocusChangeMask | PropertyChangeMask | VisibilityChangeMask | ExposureMask;
            // A snapshot of the keys, because handling an event can destroy a window or detach it
            // and so change the map.
            std::vector<Ogre::RenderWindow*> attached;
            for (auto& entry : windows())
                attached.push_back(entry.first);
            for (Ogre::RenderWindow* window : attached)
            {
                XEvent event;
                for (;;)
                {
                    // Looked up afresh after each event, since handling it may have erased the
                    // record; a closed window stops draining.
                    auto found = windows().find(window);
                    if (found == windows().end() || window->isClosed())
                        break;
                    sWindowRecord& record = found->second;
                    // XCheckWindowEvent never returns ClientMessage, which has no mask, so close
                    // requests need the second, typed check.
                    if (XCheckWindowEvent(record.display, record.handle, mask, &event) ||
                        XCheckTypedWindowEvent(record.display, record.handle, ClientMessage, &event))
                        handleEvent(window, record, event);
                    else
                        break;
                }
            }
        }

        void setFullScreen(Ogre::RenderWindow* window, Bool fullScreen, unsigned int width, unsigned int height)
        {
            auto found = windows().find(window);
            if (found == windows().end())
            {
                window->setFullscreen(fullScreen, width, height);
                return;
            }
            sWindowRecord& record = found->second;
            window->setFullscreen(fullScreen, width, height);
            // Back in a window, the X window itself must shrink again, which nothing does without a
            // window manager.
            XWindowAttributes attributes;
            // Only leaving full screen is checked. The X window counts as the wrong size when its
            // attributes read back differently from the asked width and height.
            const Bool wrong_size = !fullScreen && XGetWindowAttributes(record.display, record.handle, &attributes) &&
                                    (static_cast<unsigned int>(attributes.width) != width ||
                                     static_cast<unsigned int>(attributes.height) != height);
            if (window->isFullScreen() != fullScreen || wrong_size)
            {
                // No window manager took the request: cover the screen, or give the window back its size.
                if (fullScreen)
                    XMoveResizeWindow(record.display, record.handle, 0, 0, width, height);
                else
                    XResizeWindow(record.display, record.handle, width, height);
                // Waits for the server to apply the move or resize before Ogre re-reads the
                // geometry.
                XSync(record.display, False);
                window->windowMovedOrResized();
            }
            record.fullScreen = fullScreen;
        }

        Bool isFullScreen(Ogre::RenderWindow* window)
        {
            auto found = windows().find(window);
            // An unattached window gives Ogre's own answer; an attached one gives what
            // attachWindow or the last setFullScreen recorded.
            return found == windows().end() ? window->isFullScreen() : found->second.fullScreen;
        }

        Bool isFocused(Ogre::RenderWindow* window)
        {
            auto found = windows().find(window);
            // A window with no record counts as focused.
            return found == windows().end() ? true : found->second.focused;
        }

        void requestClose(Ogre::RenderWindow* window)
        {
            auto found = windows().find(window);
            if (found == windows().end())
                return;
            sWindowRecord& record = found->second;
            // Sends the window a WM_DELETE_WINDOW message, so a close asked for in code goes
            // through the same listener vote as the window manager's, at the next messagePump.
            XEvent event{};
            event.xclient.type = ClientMessage;
            event.xclient.window = record.handle;
            event.xclient.message_type = XInternAtom(record.display, "WM_PROTOCOLS", False);
            event.xclient.format = 32;
            event.xclient.data.l[0] = static_cast<long>(record.deleteAtom);
            event.xclient.data.l[1] = CurrentTime;
            XSendEvent(record.display, record.handle, False, NoEventMask, &event);
            XSync(record.display, False);
        }

        // (0, 0) until some window's extents have been read.
        Vector2 frameExtents() { return g_frame_extents; }
    }
}
