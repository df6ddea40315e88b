// Adds the places the game's files come from to a resource group and finds a file in them, so
// that for a name that several places hold the place added last wins, as the game expects of its
// per-user folder, and names are found whatever their case.
#pragma once

#include "vrxTypes.h"

#include <OgreResourceGroupManager.h>

#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace vrx
{
    struct sResourceLocation
    {
        String path;
        String type; // "Zip", "FileSystem", or "UserFolder" (a folder listed without following links)
    };

    // The places are handed to the rendering library from the last to the first, each as its
    // caseless archive type, so that its list of locations is in the order of precedence.
    void addResourceLocationsLastWins(const std::vector<sResourceLocation>& locations, const String& group);

    // The first place of the group, in the order of precedence, that holds the name in any case;
    // null when none does or the group does not exist.
    Ogre::Archive* findResourceArchive(const String& name, const String& group);
    // Every place of the group that holds the name in any case, in the order of precedence.
    std::vector<Ogre::Archive*> findResourceArchives(const String& name, const String& group);

    // Opens every resource through findResourceArchives: the library's own index matches names
    // exactly and only then falls back on its locations. A copy that can't be opened any more
    // gives way to the one below it.
    class cResourceLocator : public Ogre::ResourceLoadingListener
    {
    public:
        Ogre::DataStreamPtr resourceLoading(const String& name, const String& group, Ogre::Resource* resource) override;

        // The bytes the next load of the name in the group gets in place of opening the file again,
        // so that a file checked before the library loads it is the very file it loads; null takes
        // back what was handed over and not yet loaded.
        void handOver(const String& name, const String& group, Ogre::DataStreamPtr bytes);

    private:
        std::mutex m_handed_lock;
        std::map<std::pair<String, String>, Ogre::DataStreamPtr> m_handed;
    };
}
