/*
 * Sends the library's lines to the rendering library's log, or to standard error while no log
 * manager exists, and turns the exception being handled into its reason.
 */
#include "Log.h"

#include <OgreException.h>
#include <OgreLogManager.h>

#include <exception>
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

    Ogre::String currentExceptionReason()
    {
        try
        {
            // Rethrows the exception in flight, so that each catch below can read it by its type.
            throw;
        }
        catch (const Ogre::Exception& e)
        {
            return e.getDescription();
        }
        catch (const std::exception& e)
        {
            return e.what();
        }
        catch (...)
        {
            return "an unknown error";
        }
    }
}
