// The system mouse cursor over the game's window: shown, or replaced by an invisible one. This is
// the input service's own small X11 helper; no other code touches the cursor.
#pragma once

#include "vrxTypes.h"

namespace Ogre
{
    class RenderWindow;
}

namespace vrx
{
    class cCursor
    {
    public:
        // visible is the state the cursor is in when this object starts watching it.
        cCursor(Ogre::RenderWindow* window, Bool visible);
        ~cCursor();

        cCursor(const cCursor&) = delete;
        cCursor& operator=(const cCursor&) = delete;

        void setVisible(Bool visible);
        Bool isVisible() const { return m_visible; }

    private:
        Ogre::RenderWindow* m_window = nullptr;
        void* m_display = nullptr;
        unsigned long m_handle = 0;
        unsigned long m_invisible = 0;
        Bool m_visible = true;
    };
}
