#include "vrxResourceLocations.h"
#include "vrxCaselessArchive.h"

#include <OgreArchive.h>

namespace vrx
{
    void addResourceLocationsLastWins(const std::vector<sResourceLocation>& locations, const String& group)
    {
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        for (auto it = locations.rbegin(); it != locations.rend(); ++it)
            groups.addResourceLocation(it->path, caselessArchiveType(it->type), group, true);
    }

    namespace
    {
        // The places that hold the name, in the order of precedence, up to `most` of them.
        std::vector<Ogre::Archive*> placesHolding(const String& name, const String& group, size_t most)
        {
            std::vector<Ogre::Archive*> places;
            Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
            if (name.empty() || !groups.resourceGroupExists(group))
                return places;
            for (const Ogre::ResourceGroupManager::ResourceLocation& location : groups.getResourceLocationList(group))
            {
                if (places.size() == most)
                    break;
                if (location.archive->exists(name))
                    places.push_back(location.archive);
            }
            return places;
        }
    }

    Ogre::Archive* findResourceArchive(const String& name, const String& group)
    {
        const std::vector<Ogre::Archive*> places = placesHolding(name, group, 1);
        return places.empty() ? nullptr : places.front();
    }

    std::vector<Ogre::Archive*> findResourceArchives(const String& name, const String& group)
    {
        return placesHolding(name, group, static_cast<size_t>(-1));
    }

    Ogre::DataStreamPtr cResourceLocator::resourceLoading(const String& name, const String& group, Ogre::Resource*)
    {
        Ogre::Archive* archive = findResourceArchive(name, group);
        return archive ? archive->open(name) : Ogre::DataStreamPtr();
    }
}
