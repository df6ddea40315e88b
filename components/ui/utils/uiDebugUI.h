// The interface's debugging aid: while it exists, F9 switches the sprite renderer's debug colouring
// on and off, so that batches and special elements can be told apart on screen. The interface
// makes it only when the engine has its own debug overlay.
#pragma once

#include "uiKeyEvents.h"
#include "vrxSingleton.h"

namespace vrx
{
    class cDebugUI : public cSingleton<cDebugUI>, public cKeyEvents
    {
    public:
        cDebugUI() = default;
        ~cDebugUI() override = default;

        // Returns false for every key: the input hub does not use the answer.
        bool keyPressed(const OIS::KeyEvent& arg) override;
        bool keyReleased(const OIS::KeyEvent& arg) override;
    };
}
