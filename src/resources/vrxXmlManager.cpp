/*
 * Makes the rendering library create every "Xml" resource as a cXmlResource. The manager registers
 * itself under that type name for as long as it exists. loadDocument goes through the one
 * singleton and the group "GameData", so all callers asking for the same name share one parsed
 * tree.
 */
#include "vrxXmlManager.h"

#include <OgreResourceGroupManager.h>

namespace vrx
{
    cXmlManager::cXmlManager()
    {
        mResourceType = "Xml";
        // The rendering library's group manager must already exist when a cXmlManager is made, and
        // must still exist when it is destroyed.
        Ogre::ResourceGroupManager::getSingleton()._registerResourceManager(mResourceType, this);
    }

    cXmlManager::~cXmlManager() { Ogre::ResourceGroupManager::getSingleton()._unregisterResourceManager(mResourceType); }

    XmlResourcePtr cXmlManager::loadDocument(const String& name)
    {
        // load() creates the resource if its name is new, and loads it if it is not loaded yet;
        // cXmlResource::loadImpl does the parsing and the fallback.
        return XmlResourcePtr(getSingleton().load(name, "GameData"));
    }

    XmlResourcePtr cXmlManager::loadFirstParsed(const String& name) { return loadDocument(name); }

    Ogre::Resource* cXmlManager::createImpl(const String& name, Ogre::ResourceHandle handle, const String& group,
                                            bool isManual, Ogre::ManualResourceLoader* loader,
                                            const Ogre::NameValuePairList*)
    {
        return new cXmlResource(this, name, handle, group, isManual, loader);
    }
}
