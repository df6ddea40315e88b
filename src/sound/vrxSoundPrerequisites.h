// Forward declarations of the engine's sound service, for headers that only pass sounds around.
#pragma once

#include <OgreSharedPtr.h>

namespace vrx
{
    class iSound;
    class cSound;
    class iSoundManager;
    class cSoundManager;
    class cSoundResourceManager;
    class cMusicResourceManager;

    typedef Ogre::SharedPtr<cSound> SoundPtr;
}
