// Measures what opening a sound costs: every Ogg file of the game's sound pack opened as a stream
// (the file's pages are walked and checked, the Vorbis headers read, the length found) and as an
// effect (the same, then decoded whole), the median of several rounds each, largest file first.
// Run from the build folder:
//   ./tools/sound_open_timing [rounds]
#include "GameTool.h"

#include <OggSound.h>
#include <OggSoundManager.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
    struct sFile
    {
        std::string name;
        size_t bytes;
    };

    // Milliseconds of the median of rounds openings of file, as a stream or as an effect.
    double medianOpen(oggsound::cOggSoundManager& sounds, const std::string& file, bool streamed, int rounds, bool& opened)
    {
        std::vector<double> times;
        for (int i = 0; i < rounds; ++i)
        {
            const auto start = std::chrono::steady_clock::now();
            oggsound::cOggSound* sound = sounds.createSound("timed", file, streamed, false);
            times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            opened = opened && sound;
            if (sound)
                sounds.destroySound(sound);
        }
        return tool::median(times);
    }
}

int main(int argc, char** argv)
{
    const int rounds = std::max(1, argc > 1 ? std::atoi(argv[1]) : 20);
    const tool::sSoundPack pack("sound_open_timing.log");
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();

    std::vector<sFile> files;
    const Ogre::StringVectorPtr names = groups.findResourceNames("GameData", "Sounds/*.ogg");
    for (const Ogre::String& name : *names)
        files.push_back({name, groups.openResource(name, "GameData")->size()});
    std::sort(files.begin(), files.end(), [](const sFile& a, const sFile& b) { return a.bytes > b.bytes; });

    oggsound::cOggSoundManager* sounds = new oggsound::cOggSoundManager();
    if (files.empty() || !sounds->init("", 4))
    {
        std::fprintf(stderr, "sound_open_timing: no sound device or no Ogg files in Data/Sounds.pack (run from the build folder)\n");
        return 1;
    }
    sounds->setResourceGroupName("GameData");

    bool opened = true;
    std::printf("sound_open_timing: median of %d openings, in ms\n", rounds);
    std::printf("  %-34s %9s %9s %9s\n", "file", "bytes", "stream", "effect");
    for (const sFile& file : files)
    {
        const double stream = medianOpen(*sounds, file.name, true, rounds, opened);
        const double effect = medianOpen(*sounds, file.name, false, rounds, opened);
        std::printf("  %-34s %9zu %9.3f %9.3f\n", file.name.c_str(), file.bytes, stream, effect);
    }
    if (!opened)
        std::printf("  SOME FILES DID NOT OPEN: see sound_open_timing.log\n");

    delete sounds;
    return opened ? 0 : 1;
}
