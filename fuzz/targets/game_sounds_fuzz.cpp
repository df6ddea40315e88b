// The game's sounds file as the game's sounds read it, then played on the engine's sound service
// over OpenAL's silent device: every id the file names, at once and with a silence time, the three
// music tracks switched on, the level music faded out, and the frames that run the silences and the
// fade. Files the file names that are not there, or are not sounds, are logged.
#include "FuzzTarget.h"
#include "FuzzWorld.h"

#include "GameSounds.h"
#include "vrxSoundManager.h"
#include "vrxXml.h"

#include <OgreDataStream.h>

#include <cstdlib>

VRX_FUZZ_TARGET(game_sounds)
{
    vrx::fuzz::cFuzzWorld& world = vrx::fuzz::cFuzzWorld::get();
    vrx::fuzz::makeViewWorld();
    static vrx::cSoundManager* service = [] {
        auto* made = new vrx::cSoundManager();
        made->initialize();
        if (!made->isInitialized())
            std::abort();
        return made;
    }();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    world.write(world.dataPath(cGameSounds::FILE_NAME), bytes);
    world.forgetResources();
    {
        cGameSounds sounds;
        // The ids the file names, as a plain parse finds them.
        vrx::cXml document;
        document.load(Ogre::DataStreamPtr(new Ogre::MemoryDataStream("GameSounds.xml", const_cast<char*>(bytes.data()),
                                                                      bytes.size())),
                      TIXML_ENCODING_UTF8);
        vrx::iXml* list = nullptr;
        if (document.getChild("Sounds", list) && list)
        {
            for (vrx::UInt i = 0; i < list->getChildrenCount() && i < 64; ++i)
            {
                vrx::iXml* item = nullptr;
                if (!list->getChildAt(i, item, nullptr) || !item)
                    continue;
                const vrx::String id = item->getAttribute("id");
                sounds.playImmediately(id);
                sounds.playSingle(id, 0.5f, 0.5f);
                sounds.playSingle(id, 0.5f, 0.5f);
            }
        }
        sounds.playMenuMusic(true);
        sounds.playMapMusic(true);
        sounds.playLevelMusic(true);
        sounds.fadeLevelMusic(0.3f);
        for (int i = 0; i < 6; ++i)
        {
            vrx::fuzz::frame(0.1f);
            service->update(0.1f);
        }
        sounds.playMenuMusic(false);
        sounds.playMapMusic(false);
        sounds.playLevelMusic(false);
    }
    world.forgetResources();
}
