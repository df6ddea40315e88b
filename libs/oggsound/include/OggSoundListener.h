// What a sound tells the object that owns it. Notices arrive on the thread that calls
// cOggSoundManager::update or destroys the sound, never on the library's streaming thread.
#pragma once

#include "OggSoundPrerequisites.h"

namespace oggsound
{
    class iOggSoundListener
    {
    public:
        virtual ~iOggSoundListener() = default;

        // The sound came to its end by itself (not through stop); a looping sound never does.
        virtual void soundFinished(cOggSound* sound) { (void)sound; }
        // The sound is about to be deleted; the pointer is valid until this returns.
        virtual void soundDestroyed(cOggSound* sound) { (void)sound; }
    };
}
