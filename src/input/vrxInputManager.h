// The engine's one input service: reads the keyboard, the mouse and any multi-touch device of the
// game's window once a frame and hands every event to the listeners registered with it, keeps the
// mouse area equal to the window size, and shows or hides the system cursor.
#pragma once

#include "vrxLogic.h"
#include "vrxSingleton.h"
#include "vrxTypes.h"
#include "vrxWindowEvents.h"
#include "vrxZoomListener.h"

#include <OIS/OISKeyboard.h>
#include <OIS/OISMouse.h>
#include <OIS/OISMultiTouch.h>

#include <vector>

namespace OIS
{
    class InputManager;
}

namespace vrx
{
    class cCursor;

    class iInputManager : public cSingleton<iInputManager>
    {
    public:
        // False when there is no keyboard.
        virtual Bool isKeyDown(OIS::KeyCode key) const = 0;

        virtual void registerKeyListener(OIS::KeyListener* keyListener) = 0;
        virtual void unregisterKeyListener(OIS::KeyListener* keyListener) = 0;
        virtual Bool hasKeyListener(OIS::KeyListener* keyListener) const = 0;
        virtual void registerMouseListener(OIS::MouseListener* mouseListener) = 0;
        virtual void unregisterMouseListener(OIS::MouseListener* mouseListener) = 0;
        virtual Bool hasMouseListener(OIS::MouseListener* mouseListener) const = 0;
        virtual void registerMultiTouchListener(OIS::MultiTouchListener* multiTouchListener) = 0;
        virtual void unregisterMultiTouchListener(OIS::MultiTouchListener* multiTouchListener) = 0;
        virtual Bool hasMultiTouchListener(OIS::MultiTouchListener* multiTouchListener) const = 0;
        virtual void registerZoomListener(ZoomListener* zoomListener) = 0;
        virtual void unregisterZoomListener(ZoomListener* zoomListener) = 0;
        virtual Bool hasZoomListener(ZoomListener* zoomListener) const = 0;

        // Both do nothing, and the cursor counts as hidden, when there is no mouse.
        virtual void setCursorVisible(Bool visible) = 0;
        virtual Bool isCursorVisible() const = 0;
    };

    class cInputManager : public iInputManager,
                          public cWindowEventListener,
                          public OIS::KeyListener,
                          public OIS::MouseListener,
                          public OIS::MultiTouchListener,
                          public iEngineListener
    {
    public:
        cInputManager();
        ~cInputManager() override;

        // Opens the devices on window and follows its size. Once, after construction.
        void initialize(Ogre::RenderWindow* window);
        // Reads every device; their events reach the listeners from inside this call.
        void capture();
        // Every key, mouse and multi-touch listener must have gone by now.
        void shutdown();

        Bool isKeyDown(OIS::KeyCode key) const override;

        void registerKeyListener(OIS::KeyListener* keyListener) override;
        void unregisterKeyListener(OIS::KeyListener* keyListener) override;
        Bool hasKeyListener(OIS::KeyListener* keyListener) const override;
        void registerMouseListener(OIS::MouseListener* mouseListener) override;
        void unregisterMouseListener(OIS::MouseListener* mouseListener) override;
        Bool hasMouseListener(OIS::MouseListener* mouseListener) const override;
        void registerMultiTouchListener(OIS::MultiTouchListener* multiTouchListener) override;
        void unregisterMultiTouchListener(OIS::MultiTouchListener* multiTouchListener) override;
        Bool hasMultiTouchListener(OIS::MultiTouchListener* multiTouchListener) const override;
        void registerZoomListener(ZoomListener* zoomListener) override;
        void unregisterZoomListener(ZoomListener* zoomListener) override;
        Bool hasZoomListener(ZoomListener* zoomListener) const override;

        void setCursorVisible(Bool visible) override;
        Bool isCursorVisible() const override;

        // The mouse area follows the window's size.
        void windowResized(Ogre::RenderWindow* window) override;

        // The devices call these from inside capture; each hands the event on to every listener
        // of its kind.
        bool keyPressed(const OIS::KeyEvent& arg) override;
        bool keyReleased(const OIS::KeyEvent& arg) override;
        bool mouseMoved(const OIS::MouseEvent& arg) override;
        bool mousePressed(const OIS::MouseEvent& arg, OIS::MouseButtonID id) override;
        bool mouseReleased(const OIS::MouseEvent& arg, OIS::MouseButtonID id) override;
        // Touches also reach the mouse listeners as left-button mouse input.
        bool touchMoved(const OIS::MultiTouchEvent& arg) override;
        bool touchPressed(const OIS::MultiTouchEvent& arg) override;
        bool touchReleased(const OIS::MultiTouchEvent& arg) override;
        bool touchCancelled(const OIS::MultiTouchEvent& arg) override;

        void onFullScreenChanged(Bool) override {}

    private:
        void createDevices();
        // The keyboard of the window `handle`; null, and logged, when there is none.
        OIS::Keyboard* createKeyboard(unsigned long handle);
        void destroyDevices();

        OIS::InputManager* m_input_system = nullptr;
        Ogre::RenderWindow* m_window = nullptr;
        OIS::Keyboard* m_keyboard = nullptr;
        OIS::Mouse* m_mouse = nullptr;
        OIS::MultiTouch* m_multi_touch = nullptr;
        cCursor* m_cursor = nullptr;
        std::vector<OIS::KeyListener*> m_key_listeners;
        std::vector<OIS::MouseListener*> m_mouse_listeners;
        std::vector<OIS::MultiTouchListener*> m_multi_touch_listeners;
        std::vector<ZoomListener*> m_zoom_listeners;
    };
}
