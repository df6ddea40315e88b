// The sound library's lines in the rendering library's log (standard error before that log exists).
#pragma once

#include <OgreString.h>

namespace oggsound
{
    void logLine(const Ogre::String& message);
}
