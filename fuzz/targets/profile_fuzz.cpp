// The profile files as a start of the game reads them: the profile list, its backup, and the
// current player's properties and their backup, up to four files in one input, and as a fifth
// part a number: how many of the names "set-aside-N" are taken already (at most 1001). The
// player is loaded, changed and saved; the files it saves must read back whole.
#include "FuzzTarget.h"
#include "FuzzWorld.h"

#include "vrxFileManager.h"
#include "vrxProfile.h"
#include "vrxXml.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace
{
    // Everything of the folder goes, sub-folders too: one input must not find what another left.
    void emptyFolder(const std::string& dir)
    {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(dir, error))
        {
            std::error_code ignored;
            std::filesystem::remove_all(entry.path(), ignored);
        }
    }

    void takeAsideNames(const std::string& dir, const std::string& count)
    {
        unsigned taken = 0;
        for (char c : count.substr(0, 5))
        {
            if (c < '0' || c > '9')
                break;
            taken = taken * 10 + static_cast<unsigned>(c - '0');
        }
        if (taken > 1001)
            taken = 1001;
        for (unsigned number = 1; number <= taken; ++number)
            mkdir((dir + "set-aside-" + std::to_string(number)).c_str(), 0700);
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
    const std::vector<std::string> files = vrx::fuzz::splitFiles(data, size, 5);
    const char* const names[] = {"profiles.xml", "b_profiles.xml", "00000001.xml", "00000001_b.xml"};
    for (size_t i = 0; i < files.size() && i < 4; ++i)
        world.write(dir + names[i], files[i]);
    if (files.size() == 5)
        takeAsideNames(dir, files[4]);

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
