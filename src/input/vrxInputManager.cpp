/*
 * Owns the input library's system for one render window: initialize opens a mouse, the game's own
 * X11 keyboard and any multitouch device, and subscribes to window and engine events. The devices
 * run buffered, so capture makes them call the key, mouse and touch handlers here, which pass each
 * event on to the listeners registered for that kind; a touch also reaches the mouse listeners as
 * a left-button event. Cursor showing and hiding goes through a cCursor that exists only once a
 * mouse is open. Shutdown expects every key, mouse and multitouch listener gone, then releases the
 * devices.
 */
#include "vrxInputManager.h"
#include "vrxCursor.h"
#include "vrxEngine.h"
#include "vrxLog.h"
#include "vrxX11Keyboard.h"

#include <OIS/OISInputManager.h>
#include <OgreRenderWindow.h>

#include <algorithm>

namespace vrx
{
    namespace
    {
        // Where the input library places the pointer in the window when it opens the mouse on X11.
        const int kOpeningPointerPosition = 6;

        // Listeners may come and go while an event is handed on: the event goes to those that were
        // registered when it began.
        template <class L, class F>
        void handOn(const std::vector<L*>& listeners, F&& call)
        {
            // Iterating a copy keeps the loop valid when a listener registers or unregisters
            // during its call: one removed mid-event still gets this event, and one added only
            // gets the next.
            const std::vector<L*> copy = listeners;
            for (L* listener : copy)
                call(listener);
        }

        // Listeners are matched by pointer, not by value.
        template <class L>
        Bool contains(const std::vector<L*>& listeners, L* listener)
        {
            return std::find(listeners.begin(), listeners.end(), listener) != listeners.end();
        }

        // Erases only the first match, which is enough because each register call refuses
        // duplicates; false lets the caller raise its not-found error.
        template <class L>
        Bool remove(std::vector<L*>& listeners, L* listener)
        {
            auto found = std::find(listeners.begin(), listeners.end(), listener);
            if (found == listeners.end())
                return false;
            listeners.erase(found);
            return true;
        }

        // A touch seen as the mouse: the touch's axes over a mouse state of the default area.
        OIS::MouseState mouseStateOf(const OIS::MultiTouchState& touch)
        {
            // Only the axes are copied; the buttons stay at their default, so a mouse listener
            // sees no button held in the state itself.
            OIS::MouseState state;
            state.X = touch.X;
            state.Y = touch.Y;
            state.Z = touch.Z;
            return state;
        }

        // Opens one device of the given kind and makes the manager its event callback; null when
        // there is none. The log texts are the game's own.
        template <class tDevice, class tListener>
        tDevice* createDevice(OIS::InputManager* system, OIS::Type type, tListener* listener, const String& none,
                              const String& failed, const String& created)
        {
            // No device of this kind is not an error: the log line is written and the manager
            // works on without it.
            if (system->getNumberOfDevices(type) < 1)
            {
                logMessage(none);
                return nullptr;
            }
            // The true asks for a buffered device, whose events arrive through the callback set
            // below; the empty vendor accepts any device of the type.
            tDevice* device = static_cast<tDevice*>(system->createInputObject(type, true, ""));
            if (!device)
            {
                logMessage(failed);
                return nullptr;
            }
            // The created text is followed directly by the device's vendor name.
            logMessage(created + device->vendor());
            device->setEventCallback(listener);
            return device;
        }
    }

    cInputManager::cInputManager() = default;

    // Only the listener lists are emptied here; the devices and the input system are released by
    // shutdown's destroyDevices.
    cInputManager::~cInputManager()
    {
        m_key_listeners.clear();
        m_mouse_listeners.clear();
        m_multi_touch_listeners.clear();
        m_zoom_listeners.clear();
    }

    // m_window must be set before createDevices, which reads the window handle and metrics from
    // it.
    void cInputManager::initialize(Ogre::RenderWindow* window)
    {
        m_window = window;
        logInitialize("Input manager");
        createDevices();
        cWindowEventUtilities::addWindowEventListener(window, this);
        cEngine::getSingleton().registerListener(this);
    }

    void cInputManager::createDevices()
    {
        unsigned long handle = 0;
        m_window->getCustomAttribute("WINDOW", &handle);

        // A windowed game must leave the pointer and the keyboard to the desktop: no grabs.
        OIS::ParamList params;
        // The parameter list allows a key more than once, so the two foreground and non-exclusive
        // options for each device both reach the library.
        params.insert(std::make_pair(String("WINDOW"), std::to_string(handle)));
        params.insert(std::make_pair(String("w32_mouse"), String("DISCL_FOREGROUND")));
        params.insert(std::make_pair(String("w32_mouse"), String("DISCL_NONEXCLUSIVE")));
        params.insert(std::make_pair(String("w32_keyboard"), String("DISCL_FOREGROUND")));
        params.insert(std::make_pair(String("w32_keyboard"), String("DISCL_NONEXCLUSIVE")));
        params.insert(std::make_pair(String("x11_mouse_grab"), String("false")));
        params.insert(std::make_pair(String("x11_mouse_hide"), String("true")));
        params.insert(std::make_pair(String("x11_keyboard_grab"), String("false")));
        params.insert(std::make_pair(String("XAutoRepeatOn"), String("true")));

        // Every device below is created from this system and must be destroyed before it.
        m_input_system = OIS::InputManager::createInputSystem(params);
        logMessage("\t use ois version: " + m_input_system->getVersionName());

        // The explicit cast picks which listener base the template receives, since the manager is
        // a listener of several kinds.
        m_mouse = createDevice<OIS::Mouse>(m_input_system, OIS::OISMouse, static_cast<OIS::MouseListener*>(this),
                                           "\t There are no mouse input deveices", "\t Can't create mouse device",
                                           "\t Create mouse device: ");
        if (m_mouse)
        {
            // On X11 the input library puts the pointer at (6, 6) in the window when it opens the
            // mouse and then counts moves from there, but starts its absolute position at (0, 0):
            // every position would be 6 pixels short. Start it where the pointer is.
            const OIS::MouseState& state = m_mouse->getMouseState();
            // The state comes back const, so the cast writes into the library's own copy. With the
            // pointer at (6, 6), a move of 10 pixels to the right now reads 16 instead of 10.
            const_cast<OIS::MouseState&>(state).X.abs = kOpeningPointerPosition;
            const_cast<OIS::MouseState&>(state).Y.abs = kOpeningPointerPosition;
            // The input library also hides the cursor over the window when it opens the mouse
            // ("x11_mouse_hide" above); from here on the cursor is ours to show and hide.
            m_cursor = new cCursor(m_window, false);
        }
        // The keyboard is built by hand rather than through createDevice, so destroyDevices frees
        // it with delete instead of through the input system.
        m_keyboard = createKeyboard(handle);
        m_multi_touch = createDevice<OIS::MultiTouch>(
            m_input_system, OIS::OISMultiTouch, static_cast<OIS::MultiTouchListener*>(this),
            "\t There are no multitouch devices", "\t Can't create multitouch device", "\t Create multitouch device: ");

        // No resize event comes for the size the window opens with, so the mouse's clip area is
        // set from it here.
        windowResized(m_window);
    }

    OIS::Keyboard* cInputManager::createKeyboard(unsigned long handle)
    {
        // The library is still asked whether any keyboard exists, even though the one opened below
        // is not the library's.
        if (m_input_system->getNumberOfDevices(OIS::OISKeyboard) < 1)
        {
            logMessage("\t There are no keyboard input deveices");
            return nullptr;
        }
        // The keys are read by our own keyboard, which loses none (see cX11Keyboard).
        cX11Keyboard* keyboard = new cX11Keyboard(handle);
        // Opening happens in _initialize; a keyboard that did not open is freed at once and the
        // manager runs with none.
        keyboard->_initialize();
        if (!keyboard->isOpen())
        {
            delete keyboard;
            logMessage("\t Can't create keyboard device");
            return nullptr;
        }
        logMessage("\t Create keyboard device: " + keyboard->vendor());
        keyboard->setEventCallback(this);
        return keyboard;
    }

    // In buffered mode each capture call hands that device's pending events to the handlers below,
    // so listeners are called from inside capture, once per frame it is called.
    void cInputManager::capture()
    {
        if (m_mouse)
            m_mouse->capture();
        if (m_keyboard)
            m_keyboard->capture();
        if (m_multi_touch)
            m_multi_touch->capture();
    }

    // Leaving the engine comes before the checks: when a check throws, the devices and the window
    // subscription stay, and a later call skips the engine step through hasListener.
    void cInputManager::shutdown()
    {
        // A shutdown that failed below has left the engine already; trying again must not fail
        // on that.
        cEngine* engine = cEngine::getSingletonPtr();
        if (engine && engine->hasListener(this))
            engine->unregisterListener(this);
        logShutdown("Input manager");

        // Each check throws before anything is released, so a failed shutdown leaves the devices
        // usable.
        if (!m_key_listeners.empty())
            OGRE_EXCEPT(Ogre::Exception::ERR_INTERNAL_ERROR,
                        "There are registered key listeners. Check if you have unregister all listeners, before shutdown",
                        "void cInputManager::shutdown()");
        if (!m_mouse_listeners.empty())
            OGRE_EXCEPT(Ogre::Exception::ERR_INTERNAL_ERROR,
                        "There are registered mouse listeners. Check if you have unregister all listeners, before shutdown",
                        "void cInputManager::shutdown()");
        if (!m_multi_touch_listeners.empty())
            OGRE_EXCEPT(Ogre::Exception::ERR_INTERNAL_ERROR,
                        "There are registered multitouch listeners. Check if you have unregister all listeners, before shutdown",
                        "void cInputManager::shutdown()");

        // The devices go before the window subscription is dropped.
        destroyDevices();
        if (m_window)
            cWindowEventUtilities::removeWindowEventListener(m_window, this);
    }

    // The cursor goes first, the mouse and the touch device are returned to the input system, the
    // hand-built keyboard is deleted, and the system itself goes last. Each pointer is nulled, so
    // a second call frees nothing twice.
    void cInputManager::destroyDevices()
    {
        delete m_cursor;
        m_cursor = nullptr;
        if (m_mouse)
        {
            m_input_system->destroyInputObject(m_mouse);
            m_mouse = nullptr;
        }
        delete m_keyboard;
        m_keyboard = nullptr;
        if (m_multi_touch)
        {
            m_input_system->destroyInputObject(m_multi_touch);
            m_multi_touch = nullptr;
        }
        if (m_input_system)
        {
            OIS::InputManager::destroyInputSystem(m_input_system);
            m_input_system = nullptr;
        }
    }

    // Without a keyboard every key reads as up.
    Bool cInputManager::isKeyDown(OIS::KeyCode key) const { return m_keyboard && m_keyboard->isKeyDown(key); }

    void cInputManager::registerKeyListener(OIS::KeyListener* keyListener)
    {
        // A listener registered twice throws; that keeps each one in the list once, which remove
        // relies on.
        if (static_cast<iInputManager*>(this)->hasKeyListener(keyListener))
            OGRE_EXCEPT(Ogre::Exception::ERR_DUPLICATE_ITEM, "Key listener already registered",
                        "void cInputManager::registerKeyListener(KeyListener *keyListener)");
        m_key_listeners.push_back(keyListener);
    }

    void cInputManager::unregisterKeyListener(OIS::KeyListener* keyListener)
    {
        // Removing a listener that was never registered throws.
        if (!remove(m_key_listeners, keyListener))
            OGRE_EXCEPT(Ogre::Exception::ERR_ITEM_NOT_FOUND, "Specified key listener doesn't exist",
                        "void cInputManager::unregisterKeyListener(KeyListener *keyListener)");
    }

    Bool cInputManager::hasKeyListener(OIS::KeyListener* keyListener) const { return contains(m_key_listeners, keyListener); }

    void cInputManager::registerMouseListener(OIS::MouseListener* mouseListener)
    {
        // The same at-most-once rule holds for mouse listeners.
        if (static_cast<iInputManager*>(this)->hasMouseListener(mouseListener))
            OGRE_EXCEPT(Ogre::Exception::ERR_DUPLICATE_ITEM, "Mouse listener already registered",
                        "void cInputManager::registerMouseListener(MouseListener *mouseListener)");
        m_mouse_listeners.push_back(mouseListener);
    }

    void cInputManager::unregisterMouseListener(OIS::MouseListener* mouseListener)
    {
        // An unknown mouse listener throws, like a key listener does.
        if (!remove(m_mouse_listeners, mouseListener))
            OGRE_EXCEPT(Ogre::Exception::ERR_ITEM_NOT_FOUND, "Specified mouse listener doesn't exist",
                        "void cInputManager::unregisterMouseListener(MouseListener *mouseListener)");
    }

    Bool cInputManager::hasMouseListener(OIS::MouseListener* mouseListener) const
    {
        return contains(m_mouse_listeners, mouseListener);
    }

    void cInputManager::registerMultiTouchListener(OIS::MultiTouchListener* multiTouchListener)
    {
        // Touch listeners follow the same at-most-once rule.
        if (static_cast<iInputManager*>(this)->hasMultiTouchListener(multiTouchListener))
            OGRE_EXCEPT(Ogre::Exception::ERR_DUPLICATE_ITEM, "MultiTouch listener already registered",
                        "void cInputManager::registerMultiTouchListener(MultiTouchListener *multiTouchListener)");
        m_multi_touch_listeners.push_back(multiTouchListener);
    }

    void cInputManager::unregisterMultiTouchListener(OIS::MultiTouchListener* multiTouchListener)
    {
        // An unknown touch listener throws.
        if (!remove(m_multi_touch_listeners, multiTouchListener))
            OGRE_EXCEPT(Ogre::Exception::ERR_ITEM_NOT_FOUND, "Specified multitouch listener doesn't exist",
                        "void cInputManager::unregisterMultiTouchListener(MultiTouchListener *multiTouchListener)");
    }

    Bool cInputManager::hasMultiTouchListener(OIS::MultiTouchListener* multiTouchListener) const
    {
        return contains(m_multi_touch_listeners, multiTouchListener);
    }

    void cInputManager::registerZoomListener(ZoomListener* zoomListener)
    {
        // Zoom listeners are kept once each, like the other kinds.
        if (static_cast<iInputManager*>(this)->hasZoomListener(zoomListener))
            OGRE_EXCEPT(Ogre::Exception::ERR_DUPLICATE_ITEM, "Zoom listener already registered",
                        "void cInputManager::registerZoomListener(ZoomListener *zoomListener)");
        m_zoom_listeners.push_back(zoomListener);
    }

    void cInputManager::unregisterZoomListener(ZoomListener* zoomListener)
    {
        // An unknown zoom listener throws.
        if (!remove(m_zoom_listeners, zoomListener))
            OGRE_EXCEPT(Ogre::Exception::ERR_ITEM_NOT_FOUND, "Specified zoom listener doesn't exist",
                        "void cInputManager::unregisterZoomListener(ZoomListener *zoomListener)");
    }

    Bool cInputManager::hasZoomListener(ZoomListener* zoomListener) const { return contains(m_zoom_listeners, zoomListener); }

    // Without a mouse nothing happens, and isCursorVisible keeps reporting false.
    void cInputManager::setCursorVisible(Bool visible)
    {
        if (m_mouse && m_cursor)
            m_cursor->setVisible(visible);
    }

    // With no mouse open the cursor reads as hidden, whatever the desktop shows.
    Bool cInputManager::isCursorVisible() const { return m_mouse && m_cursor && m_cursor->isVisible(); }

    void cInputManager::windowResized(Ogre::RenderWindow* window)
    {
        unsigned int width = 0, height = 0, colourDepth = 0;
        int left = 0, top = 0;
        // The metrics are read even when there is no mouse, and then go unused.
        window->getMetrics(width, height, colourDepth, left, top);
        if (!m_mouse)
            return;
        // The input library clips absolute mouse positions to this area.
        const OIS::MouseState& state = m_mouse->getMouseState();
        // width and height are mutable in the library's mouse state, so they can be set through
        // the const reference. For a 1280 by 720 window, absolute positions stay within 0 to 1280
        // and 0 to 720.
        state.width = static_cast<int>(width);
        state.height = static_cast<int>(height);
    }

    bool cInputManager::keyPressed(const OIS::KeyEvent& arg)
    {
        // Listeners' own return values are ignored; returning true keeps the library delivering
        // the rest of its buffered events.
        handOn(m_key_listeners, [&](OIS::KeyListener* l) { l->keyPressed(arg); });
        return true;
    }

    bool cInputManager::keyReleased(const OIS::KeyEvent& arg)
    {
        handOn(m_key_listeners, [&](OIS::KeyListener* l) { l->keyReleased(arg); });
        return true;
    }

    bool cInputManager::mouseMoved(const OIS::MouseEvent& arg)
    {
        // Every mouse listener sees the same event object in turn.
        handOn(m_mouse_listeners, [&](OIS::MouseListener* l) { l->mouseMoved(arg); });
        return true;
    }

    bool cInputManager::mousePressed(const OIS::MouseEvent& arg, OIS::MouseButtonID id)
    {
        handOn(m_mouse_listeners, [&](OIS::MouseListener* l) { l->mousePressed(arg, id); });
        return true;
    }

    bool cInputManager::mouseReleased(const OIS::MouseEvent& arg, OIS::MouseButtonID id)
    {
        handOn(m_mouse_listeners, [&](OIS::MouseListener* l) { l->mouseReleased(arg, id); });
        return true;
    }

    bool cInputManager::touchMoved(const OIS::MultiTouchEvent& arg)
    {
        // Touch listeners hear the move first, then the mouse listeners get it as a mouse move
        // built without a device.
        handOn(m_multi_touch_listeners, [&](OIS::MultiTouchListener* l) { l->touchMoved(arg); });
        const OIS::MouseState state = mouseStateOf(arg.state);
        mouseMoved(OIS::MouseEvent(nullptr, state));
        return true;
    }

    bool cInputManager::touchPressed(const OIS::MultiTouchEvent& arg)
    {
        handOn(m_multi_touch_listeners, [&](OIS::MultiTouchListener* l) { l->touchPressed(arg); });
        const OIS::MouseState state = mouseStateOf(arg.state);
        // Every touch press reaches the mouse listeners as the left button, whatever finger made
        // it.
        mousePressed(OIS::MouseEvent(nullptr, state), OIS::MB_Left);
        return true;
    }

    bool cInputManager::touchReleased(const OIS::MultiTouchEvent& arg)
    {
        handOn(m_multi_touch_listeners, [&](OIS::MultiTouchListener* l) { l->touchReleased(arg); });
        const OIS::MouseState state = mouseStateOf(arg.state);
        // The release likewise reaches the mouse listeners as the left button.
        mouseReleased(OIS::MouseEvent(nullptr, state), OIS::MB_Left);
        return true;
    }

    bool cInputManager::touchCancelled(const OIS::MultiTouchEvent& arg)
    {
        // A cancelled touch reaches only the touch listeners; no mouse event is sent for it.
        handOn(m_multi_touch_listeners, [&](OIS::MultiTouchListener* l) { l->touchCancelled(arg); });
        return true;
    }
}
