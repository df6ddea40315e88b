#include <X11/Xlib.h>
#undef Bool
#undef Status

#include "vrxCursor.h"

#include <OgreException.h>
#include <OgreRenderWindow.h>

namespace vrx
{
    cCursor::cCursor(Ogre::RenderWindow* window, Bool visible) : m_window(window), m_visible(visible)
    {
        Display* display = nullptr;
        ::Window handle = 0;
        try
        {
            window->getCustomAttribute("XDISPLAY", &display);
            window->getCustomAttribute("WINDOW", &handle);
        }
        catch (const Ogre::Exception&)
        {
            return;
        }
        if (!display || !handle)
            return;
        m_display = display;
        m_handle = handle;

        // X has no "hide the cursor" call: a cursor of one blank pixel stands in for it.
        static const char blank[] = {0};
        Pixmap pixmap = XCreateBitmapFromData(display, handle, blank, 1, 1);
        XColor black{};
        m_invisible = XCreatePixmapCursor(display, pixmap, pixmap, &black, &black, 0, 0);
        XFreePixmap(display, pixmap);
    }

    cCursor::~cCursor()
    {
        if (m_display && m_invisible)
            XFreeCursor(static_cast<Display*>(m_display), m_invisible);
    }

    void cCursor::setVisible(Bool visible)
    {
        m_visible = visible;
        // A window the player has closed is gone on the X server; asking X about it would end the
        // program with a protocol error.
        if (!m_display || m_window->isClosed())
            return;
        Display* display = static_cast<Display*>(m_display);
        if (visible)
            XUndefineCursor(display, m_handle);
        else
            XDefineCursor(display, m_handle, m_invisible);
        XFlush(display);
    }
}
