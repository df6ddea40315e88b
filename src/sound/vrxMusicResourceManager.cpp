/*
 * Registers the resource type "Music" with the rendering library's group manager for as long as
 * this manager lives. Each resource of that type is created as a cSound marked as music, and it
 * gets its streamed library sound only when it loads.
 */
#include "vrxMusicResourceManager.h"
#include "vrxSound.h"

#include <OgreResourceGroupManager.h>

namespace vrx
{
    cMusicResourceManager::cMusicResourceManager()
    {
        mResourceType = "Music";
        Ogre::ResourceGroupManager::getSingleton()._registerResourceManager(mResourceType, this);
    }

    cMusicResourceManager::~cMusicResourceManager()
    {
        Ogre::ResourceGroupManager::getSingleton()._unregisterResourceManager(mResourceType);
    }

    Ogre::Resource* cMusicResourceManager::createImpl(const String& name, Ogre::ResourceHandle handle, const String& group,
                                                   bool isManual, Ogre::ManualResourceLoader* loader,
                                                   const Ogre::NameValuePairList*)
    {
        // The final true makes isMusic() report music even before the resource has loaded and
        // holds a library sound.
        return new cSound(this, name, handle, group, isManual, loader, true);
    }
}
