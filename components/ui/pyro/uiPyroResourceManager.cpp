/*
 * Registers itself with the resource group manager under the type "Pyro" while it exists;
 * createImpl makes a cPyroResource for each new name, and load returns the base manager's result
 * as that type.
 */
#include "uiPyroResourceManager.h"

#include <OgreResourceGroupManager.h>

namespace vrx
{
    cPyroResourceManager::cPyroResourceManager()
    {
        mResourceType = "Pyro";
        // Within a resource group, resource managers with a lower load order load their resources
        // earlier.
        mLoadOrder = 400.0f;
        Ogre::ResourceGroupManager::getSingleton()._registerResourceManager(mResourceType, this);
    }

    cPyroResourceManager::~cPyroResourceManager()
    {
        // Effects may still hold their files; the textures go now, while the device is there.
        unloadAll();
        // unloadAll runs first so that each file destroys its textures; removeAll then drops the
        // manager's own references.
        removeAll();
        Ogre::ResourceGroupManager::getSingleton()._unregisterResourceManager(mResourceType);
    }

    PyroResourcePtr cPyroResourceManager::load(const String& name, const String& group)
    {
        // The cast holds because createImpl makes nothing but cPyroResource.
        return Ogre::static_pointer_cast<cPyroResource>(Ogre::ResourceManager::load(name, group));
    }

    Ogre::Resource* cPyroResourceManager::createImpl(const String& name, Ogre::ResourceHandle handle,
                                                     const String& group, bool isManual,
                                                     Ogre::ManualResourceLoader* loader, const Ogre::NameValuePairList*)
    {
        return new cPyroResource(this, name, handle, group, isManual, loader);
    }
}
