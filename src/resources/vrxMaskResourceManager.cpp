/*
 * Registers a resource manager for the type "Mask" with Ogre's group manager for as long as it
 * exists, and makes a cMask for each resource Ogre asks it to create.
 */
#include "vrxMaskResourceManager.h"
#include "vrxMask.h"

#include <OgreResourceGroupManager.h>

namespace vrx
{
    cMaskResourceManager::cMaskResourceManager()
    {
        // Set before registering, because the registration and the destructor's unregistering are
        // both keyed by this name.
        mResourceType = "Mask";
        Ogre::ResourceGroupManager::getSingleton()._registerResourceManager(mResourceType, this);
    }

    cMaskResourceManager::~cMaskResourceManager()
    {
        Ogre::ResourceGroupManager::getSingleton()._unregisterResourceManager(mResourceType);
    }

    Ogre::Resource* cMaskResourceManager::createImpl(const String& name, Ogre::ResourceHandle handle, const String& group,
                                                     bool isManual, Ogre::ManualResourceLoader* loader,
                                                     const Ogre::NameValuePairList*)
    {
        return new cMask(this, name, handle, group, isManual, loader);
    }
}
