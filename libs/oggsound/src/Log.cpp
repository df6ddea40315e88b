#include "Log.h"

#include <OgreLogManager.h>

#include <iostream>

namespace oggsound
{
    void logLine(const Ogre::String& message)
    {
        if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr())
            log->logMessage("OggSound: " + message);
        else
            std::cerr << "OggSound: " << message << std::endl;
    }
}
