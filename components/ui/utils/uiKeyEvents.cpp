/*
 * Registers the listener with the input manager on construction and, if the input manager still
 * exists, removes it on destruction.
 */
#include "uiKeyEvents.h"

#include "vrxInputManager.h"

namespace vrx
{
    cKeyEvents::cKeyEvents() { iInputManager::getSingleton().registerKeyListener(this); }

    cKeyEvents::~cKeyEvents()
    {
        if (iInputManager* input = iInputManager::getSingletonPtr())
            input->unregisterKeyListener(this);
    }
}
