/*
 * Sends log text to Ogre's log manager at a severity, or to standard error while no manager
 * exists; the phase helpers only frame their text.
 */
#include "vrxLog.h"

#include <OgreLogManager.h>

#include <iostream>

namespace vrx
{
    namespace
    {
        void write(const String& message, Ogre::LogMessageLevel level)
        {
            // Looked up on each call, so output moves to the log as soon as the manager exists.
            if (Ogre::LogManager* manager = Ogre::LogManager::getSingletonPtr())
                manager->logMessage(message, level);
            else
                std::cerr << message << std::endl;
        }
    }

    void logMessage(const String& message) { write(message, Ogre::LML_NORMAL); }
    void logError(const String& message) { write(message, Ogre::LML_CRITICAL); }
    void logInitialize(const String& what) { logMessage("-*- Initialize " + what + " -*-"); }
    void logShutdown(const String& what) { logMessage("-*- Shutdown " + what + " -*-"); }
}
