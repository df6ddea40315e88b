// The profile files as a start of the game reads them: the profile list, its backup, and the
// current player's properties and their backup, up to four files in one input. The player is
// loaded, changed and saved; the files it saves must read back whole.
#include "FuzzTarget.h"
#include "FuzzWorld.h"

#include "vrxFileManager.h"
#include "vrxProfile.h"
#include "vrxXml.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>

namespace
{
    void emptyFolder(const std::string& dir)
    {
        if (DIR* folder = opendir(dir.c_str()))
        {
            while (dirent* entry = readdir(folder))
            {
                const std::string name = entry->d_name;
                if (name != "." && name != "..")
                    unlink((dir + name).c_str());
            }
            closedir(folder);
        }
    }

    void mustReadWhole(const std::string& path)
    {
        vrx::iFileManager& files = vrx::iFileManager::getSingleton();
        vrx::cXml saved;
        if (files.fileExists(path) && !saved.load(files.openFile(path), TIXML_ENCODING_UTF8))
            std::abort();
    }
}

VRX_FUZZ_TARGET(profile)
{
    vrx::fuzz::cFuzzWorld& world = vrx::fuzz::cFuzzWorld::get();
    // A program that runs every target (the replay test) may hold the view world's player: it
    // steps aside for the one these files make and comes back after.
    const vrx::UTFString stepsAside = vrx::cProfile::getSingletonPtr() ? vrx::cProfile::getSingleton().m_name : vrx::UTFString();
    delete vrx::cProfile::getSingletonPtr();
    const std::string dir = vrx::cProfile::getProfilesDir();
    emptyFolder(dir);
    const std::vector<std::string> files = vrx::fuzz::splitFiles(data, size, 4);
    const char* const names[] = {"profiles.xml", "b_profiles.xml", "00000001.xml", "00000001_b.xml"};
    for (size_t i = 0; i < files.size(); ++i)
        world.write(dir + names[i], files[i]);

    std::string written;
    vrx::UTFString player = vrx::cProfile::readCurrentUser();
    if (player.empty())
        player = "Player";
    {
        vrx::cProfile* profile = new vrx::cProfile(player);
        vrx::cProfile::NAME_LIST players;
        profile->getNames(players);
        vrx::cProfile::setUIntProperty("Level", vrx::cProfile::getUIntProperty("Level") + 1);
        vrx::cProfile::getColorProperty("Colour");
        vrx::cProfile::getUTFStringProperty("Name");
        vrx::cProfile::getVector2Property("Place");
        written = profile->getProfileID();
        delete profile;
    }
    // The files this player's save wrote; other players' files stay as they were.
    for (const std::string& name : {std::string(names[0]), std::string(names[1]), written + ".xml", written + "_b.xml"})
        mustReadWhole(dir + name);
    if (!stepsAside.empty())
        new vrx::cProfile(stepsAside);
}
