#include "vrxEntryPoint.h"
#include "vrxApplication.h"
#include "vrxCallStack.h"
#include "vrxEngine.h"
#include "vrxLog.h"

#include <OgreException.h>

#include <cstdio>

namespace vrx
{
    int runApplication()
    {
        const String restart = "\"Restart game please\"";
        try
        {
            cApplication& application = cApplication::getSingleton();
            application.run(nullptr, true);
            application.shutdown();
        }
        catch (const cUserFolderRefused& e)
        {
            // Nothing to restart: the player (or an administrator) has to mend the folder first.
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
        catch (const Ogre::Exception& e)
        {
            // The rendering library's own words first, so an unwrapped failure still says what it was.
            logError(e.getFullDescription());
            logMessage("Call stack: \n" + callStack() + "\n" + restart);
        }
        catch (const char* e)
        {
            callStack() = String(e) + "\n" + restart;
            logMessage("Call stack: \n" + callStack());
        }
        catch (...)
        {
            logMessage("Call stack: \n" + callStack() + "\n" + restart);
        }
        return 0;
    }
}
