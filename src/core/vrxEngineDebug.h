// The developer's debug overlay: frame statistics over the game in a full panel or a small one,
// and keys to switch the panels, the text colour, the camera's polygon mode, take a screenshot
// and change the time speed. The engine makes it only when the game asks for it.
#pragma once

#include "vrxSingleton.h"
#include "vrxTypes.h"

#include <OIS/OISKeyboard.h>
#include <OIS/OISMouse.h>

namespace Ogre
{
    class Overlay;
}

namespace vrx
{
    class cEngineDebug : public cSingleton<cEngineDebug>, public OIS::KeyListener, public OIS::MouseListener
    {
    public:
        cEngineDebug() = default;
        ~cEngineDebug() override = default;

        // Finds the two panels of the engine's data and starts listening to the keys.
        void initialize();
        void shutdown();
        // Refreshes the shown panel; at the end of every frame.
        void update();

        // Shows or hides the small panel (small true) or the full one; nothing when it is missing.
        void setOverlayVisible(Bool visible, Bool small);
        Bool isVisible() const;
        // Adds a line to the text that the small panel shows below its numbers.
        void addDebugText(const String& text);

        bool keyPressed(const OIS::KeyEvent& arg) override;
        bool keyReleased(const OIS::KeyEvent&) override { return true; }
        bool mouseMoved(const OIS::MouseEvent&) override { return true; }
        bool mousePressed(const OIS::MouseEvent&, OIS::MouseButtonID) override { return true; }
        bool mouseReleased(const OIS::MouseEvent&, OIS::MouseButtonID) override { return true; }

        static const UInt COLORS_COUNT = 8;

    private:
        void applyTextColor();
        // F2 walks: nothing, small panel, small panel with the debug text, full panel, nothing.
        void switchPanels();

        Ogre::Overlay* m_overlay = nullptr;
        Ogre::Overlay* m_overlay_min = nullptr;
        String m_debug_text;
        Bool m_show_debug_text = false;
        Color m_colors[COLORS_COUNT];
        // The small panel's text colour, which Alt+F2 walks through the eight colours.
        UInt m_color_index = 0;
    };
}
