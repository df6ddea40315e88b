/*
 * Plays one fuzz input as a sound file. The input is written under the data folder by name, then
 * opened twice through a sound manager made once per program: once as an effect and once as a
 * stream. Each sound is played, moved to half its length and destroyed.
 */
#include "FuzzSound.h"
#include "FuzzWorld.h"

#include <OggSound.h>
#include <OggSoundManager.h>

#include <cstdlib>
#include <string>

namespace vrx::fuzz
{
    void playSoundFile(const char* name, const std::uint8_t* data, size_t size)
    {
        cFuzzWorld& world = cFuzzWorld::get();
        // Made on the first call and kept; a failed init ends the program.
        static oggsound::cOggSoundManager* sounds = [] {
            // A program that runs every target (the replay test) may hold the library already,
            // made by the engine's sound service of another target.
            oggsound::cOggSoundManager* made = oggsound::cOggSoundManager::getSingletonPtr();
            if (!made)
            {
                made = new oggsound::cOggSoundManager();
                if (!made->init("", 4))
                    std::abort();
            }
            // Sounds are looked for in the GameData group that FuzzWorld sets up.
            made->setResourceGroupName("GameData");
            return made;
        }();
        // The file is rewritten on each input before either sound opens it.
        world.write(world.dataPath(name), std::string(reinterpret_cast<const char*>(data), size));

        // A null sound means the file was refused, and that kind of sound is skipped.
        if (oggsound::cOggSound* effect = sounds->createSound("effect", name, false, false))
        {
            effect->play();
            effect->setPlayPosition(effect->getLength() / 2);
            sounds->destroySound(effect);
        }
        if (oggsound::cOggSound* stream = sounds->createSound("stream", name, true, true))
        {
            stream->play();
            stream->setPlayPosition(stream->getLength() / 2);
            stream->getPlayPosition();
            stream->pause();
            stream->stop();
            sounds->destroySound(stream);
        }
    }
}
