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

    Ogre::Archive* findResourceArchive(const String& name, const String& group)
    {
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        if (name.empty() || !groups.resourceGroupExists(group))
            return nullptr;
        for (const Ogre::ResourceGroupManager::ResourceLocation& location : groups.getResourceLocationList(group))
        {
            if (location.archive->exists(name))
                return location.archive;
        }
        return nullptr;
    }

    Ogre::DataStreamPtr cResourceLocator::resourceLoading(const String& name, const String& group, Ogre::Resource*)
    {
        Ogre::Archive* archive = findResourceArchive(name, group);
        return archive ? archive->open(name) : Ogre::DataStreamPtr();
    }
}
