// A keyboard listener that stays registered with the engine's input for its whole life: made, it
// hears every key; destroyed, it is taken off the list.
#pragma once

#include <OIS/OISKeyboard.h>

namespace vrx
{
    class cKeyEvents : public OIS::KeyListener
    {
    public:
        // An error of the input hub (the listener registered twice) leaves the constructor.
        cKeyEvents();
        ~cKeyEvents() override;

        cKeyEvents(const cKeyEvents&) = delete;
        cKeyEvents& operator=(const cKeyEvents&) = delete;

        bool keyPressed(const OIS::KeyEvent&) override { return true; }
        bool keyReleased(const OIS::KeyEvent&) override { return true; }
    };
}
