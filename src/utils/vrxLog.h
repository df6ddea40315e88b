// Log lines go through the rendering library's log into "vrx.log". Before the engine has made that
// log, lines go to standard error so that nothing is said into the void.
#pragma once

#include "vrxTypes.h"

namespace vrx
{
    void logMessage(const String& message);
    void logError(const String& message);

    // The engine's phase lines: "-*- Initialize " + what + " -*-" and "-*- Shutdown " + what + " -*-".
    void logInitialize(const String& what);
    void logShutdown(const String& what);
}
