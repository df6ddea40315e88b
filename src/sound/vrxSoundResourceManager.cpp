/*
 * Creates the engine's sound resources for Ogre's resource system: construction registers this
 * manager under its type, and each resource the system asks it for is built as a cSound.
 */
#include "vrxSoundResourceManager.h"
#include "vrxSound.h"

#include <OgreResourceGroupManager.h>

namespace vrx
{
    cSoundResourceManager::cSoundResourceManager()
    {
        mResourceType = "Sound";
        Ogre::ResourceGroupManager::getSingleton()._registerResourceManager(mResourceType, this);
    }

    cSoundResourceManager::~cSoundResourceManager()
    {
        // Unregisters under the same type text that the constructor registered.
        Ogre::ResourceGroupManager::getSingleton()._unregisterResourceManager(mResourceType);
    }

    Ogre::Resource* cSoundResourceManager::createImpl(const String& name, Ogre::ResourceHandle handle, const String& group,
                                                   bool isManual, Ogre::ManualResourceLoader* loader,
                                                   const Ogre::NameValuePairList*)
    {
        return new cSound(this, name, handle, group, isManual, loader, false);
    }
}
