// The per-user settings file as the settings store reads it at start-up, beside the shipped one;
// what the store then saves must read back whole.
#include "FuzzTarget.h"
#include "FuzzWorld.h"

#include "vrxFileManager.h"
#include "vrxSettings.h"
#include "vrxXml.h"

#include <cstdlib>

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

    vrx::cXml saved;
    if (!saved.load(vrx::iFileManager::getSingleton().openFile(path), TIXML_ENCODING_UTF8))
        std::abort();
}
