// The sound library's lines in the rendering library's log (standard error before that log exists).
// The main thread's alone: that log has no lock of its own, so the streaming thread hands its lines
// to the manager, which logs them on the main thread.
#pragma once

#include <OgreString.h>

namespace oggsound
{
    void logLine(const Ogre::String& message);

    // Inside a catch block: what the exception being handled says went wrong.
    Ogre::String currentExceptionReason();
}
