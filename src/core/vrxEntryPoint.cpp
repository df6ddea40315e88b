#include "vrxEntryPoint.h"
#include "vrxApplication.h"
#include "vrxCallStack.h"
#include "vrxEngine.h"
#include "vrxLog.h"
#include "vrxPlatform.h"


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
                if (!engine->getLogPath().empty())
                    line += " (the log: " + engine->getLogPath() + ")";
            std::fprintf(stderr, "%s\n", line.c_str());
            return 1;
        }

        // What stderr says of a failure: the reason that opens its call stack.
        String reasonOf(const String& stack)
        {
            const String first = stack.substr(0, stack.find('\n'));
            const String& reason = failureReason();
            return !reason.empty() && first.find(reason) != String::npos ? reason : first;
        }

        // Every end goes through the shutdown, an error's too, so that the sound device, the window
        // and the settings are let go as on a normal exit. A shutdown that fails itself is not run
        // a second time.
        void shutDownOnce(Bool& tried)
        {
            cApplication* application = cApplication::getSingletonPtr();
            if (tried || !application)
                return;
            tried = true;
            try
            {
                application->shutdown();
            }
            catch (...)
            {
                logError("The shutdown after the error failed as well");
            }
        }
    }

    int runApplication()
    {
        // Before anything is written: a log or a save that reaches the file size limit fails and
        // says so, and the game plays on.
        ignoreFileSizeSignal();
        const String restart = "\"Restart game please\"";
        failureReason().clear();
        int code = 0;
        Bool shutdown_tried = false;
        try
        {
            cApplication& application = cApplication::getSingleton();
            application.run(nullptr, true);
            shutdown_tried = true;
            application.shutdown();
            return 0;
        }
        catch (const String& stack)
        {
            // The usual end: a wrapped function's call stack, which opens with the failure's reason.
            logMessage("Call stack: \n" + stack + "\n" + restart);
            code = reportFailure(reasonOf(stack));
        }
        catch (const char* e)
        {
            callStack() = String(e) + "\n" + restart;
            logMessage("Call stack: \n" + callStack());
            code = reportFailure(e);
        }
        catch (...)
        {
            // Thrown past every wrapped function: the failure's own words are all there is of its path.
            try
            {
                rethrowWithSignature("int runApplication()");
            }
            catch (const String& stack)
            {
                logMessage("Call stack: \n" + stack + "\n" + restart);
                code = reportFailure(reasonOf(stack));
            }
        }
        shutDownOnce(shutdown_tried);
        return code;
    }
}
