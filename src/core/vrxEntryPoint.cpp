#include "vrxEntryPoint.h"
#include "vrxApplication.h"
#include "vrxCallStack.h"
#include "vrxEngine.h"
#include "vrxLog.h"

#include <OgreException.h>

#include <cstdio>

namespace vrx
{
    namespace
    {
        // One line for whoever started the game: what went wrong and where the log is. The exit
        // status then tells a script or launcher that the game did not run.
        int reportFailure(const String& reason)
        {
            cApplication* application = cApplication::getSingletonPtr();
            const String what = application && application->isRunning() ? "The game stopped on an error"
                                                                         : "The game can't start";
            String line = what + ": " + (reason.empty() ? String("an unknown error") : reason);
            if (cEngine* engine = cEngine::getSingletonPtr())
                if (!engine->getSharedDir().empty())
                    line += " (the log: " + engine->getSharedDir() + "vrx.log)";
            std::fprintf(stderr, "%s\n", line.c_str());
            return 1;
        }
    }

    int runApplication()
    {
        const String restart = "\"Restart game please\"";
        failureReason().clear();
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
            return reportFailure(e.getDescription());
        }
        catch (const char* e)
        {
            callStack() = String(e) + "\n" + restart;
            logMessage("Call stack: \n" + callStack());
            return reportFailure(e);
        }
        catch (...)
        {
            logMessage("Call stack: \n" + callStack() + "\n" + restart);
            return reportFailure(failureReason());
        }
        return 0;
    }
}
