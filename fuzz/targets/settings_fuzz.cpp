// The per-user settings file as the settings store reads it at start-up, beside the shipped one;
// what the store then saves must read back whole.
#include "FuzzTarget.h"
#include "FuzzWorld.h"

#include "vrxFileManager.h"
#include "vrxSettings.h"
#include "vrxXml.h"

#include <cstdio>
#include <cstdlib>
#include <string>

VRX_FUZZ_TARGET(settings)
{
    vrx::fuzz::cFuzzWorld& world = vrx::fuzz::cFuzzWorld::get();
    const std::string path = world.userPath("common/settings.xml");
    world.write(path, std::string(reinterpret_cast<const char*>(data), size));
    {
        vrx::cSettings settings("common/settings.xml", world.userPath(""));
        settings.load();
        vrx::Bool vsync = true;
        vrx::UInt fsaa = 0, volume = 50;
        vrx::Vector2 resolution(1024, 768);
        vrx::UTFString text;
        vrx::Color colour;
        settings.getProperty("graph", "vsync", vsync);
        settings.getProperty("graph", "fsaa", fsaa);
        settings.getProperty("graph", "resolution", resolution);
        settings.getProperty("sound", "music_volume", volume);
        settings.getProperty("sound", "sound_volume", text);
        settings.getProperty("graph", "full_screen", colour);
        settings.setProperty("graph", "full_screen", true);
        settings.save();
    }
    world.forgetResources();
    // A damaged input is kept beside under a name of its own; one input must not find what another
    // left, nor may a long run use up the names.
    for (vrx::UInt number = 1; number <= 1000; ++number)
    {
        const std::string kept = path + (number == 1 ? ".bad" : ".bad-" + std::to_string(number));
        if (std::remove(kept.c_str()) != 0)
            break;
    }

    vrx::cXml saved;
    if (!saved.load(vrx::iFileManager::getSingleton().openFile(path), TIXML_ENCODING_UTF8))
        std::abort();
}
