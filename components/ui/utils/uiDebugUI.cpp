/*
 * F9 toggles the sprite renderer's debug colouring when a sprite manager exists; every key,
 * pressed or released, gets false back.
 */
#include "uiDebugUI.h"

#include "uiSpriteManager.h"

namespace vrx
{
    bool cDebugUI::keyPressed(const OIS::KeyEvent& arg)
    {
        if (arg.key == OIS::KC_F9)
            if (cSpriteManager* sprites = cSpriteManager::getSingletonPtr())
                sprites->toggleDebugColour();
        return false;
    }

    bool cDebugUI::keyReleased(const OIS::KeyEvent&) { return false; }
}
