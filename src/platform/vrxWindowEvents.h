// Window events of the engine's render windows: move, resize, close requests asked of every
// listener, focus changes, maximise requests and uncovered parts. The rendering library's own GLX
// event pump knows nothing of focus or maximise, so the engine runs this pump in its place.
#pragma once

#include "vrxTypes.h"

#include <OgreCommon.h>

namespace vrx
{
    class cWindowEventListener
    {
    public:
        virtual ~cWindowEventListener() = default;
        virtual void windowMoved(Ogre::RenderWindow*) {}
        virtual void windowResized(Ogre::RenderWindow*) {}
        virtual Bool windowClosing(Ogre::RenderWindow*) { return true; }
        virtual void windowClosed(Ogre::RenderWindow*) {}
        virtual void windowFocusChange(Ogre::RenderWindow*) {}
        virtual void windowMaximize(Ogre::RenderWindow*) {}
        // Part of the window was uncovered, or the window shown again: its picture must be drawn anew.
        virtual void windowExposed(Ogre::RenderWindow*) {}
    };

    namespace cWindowEventUtilities
    {
        // Takes a freshly created render window into the pump: its class name ("wndClassName"),
        // icon ("iconId"), minimum size and the events the pump needs.
        void attachWindow(Ogre::RenderWindow* window, const Ogre::NameValuePairList& params);
        void detachWindow(Ogre::RenderWindow* window);

        void addWindowEventListener(Ogre::RenderWindow* window, cWindowEventListener* listener);
        void removeWindowEventListener(Ogre::RenderWindow* window, cWindowEventListener* listener);

        // Handles every pending event of every attached window.
        void messagePump();

        // Full screen at width by height, or a window of that size. Where the window manager cannot
        // make a window full screen (or there is none), the window covers the screen by itself.
        void setFullScreen(Ogre::RenderWindow* window, Bool fullScreen, unsigned int width, unsigned int height);
        Bool isFullScreen(Ogre::RenderWindow* window);

        // True from creation; follows the window's keyboard focus.
        Bool isFocused(Ogre::RenderWindow* window);

        // The close request a window manager sends, as if the user had pressed the close box.
        void requestClose(Ogre::RenderWindow* window);

        // The frame the window manager draws around attached windows, in pixels (left + right,
        // top + bottom); zero until the window manager says.
        Vector2 frameExtents();
    }
}
