#include "vrxXmlManager.h"
#include "vrxLog.h"
#include "vrxResourceLocations.h"

#include <OgreArchive.h>

#include <OgreResourceGroupManager.h>

namespace vrx
{
    cXmlManager::cXmlManager()
    {
        mResourceType = "Xml";
        Ogre::ResourceGroupManager::getSingleton()._registerResourceManager(mResourceType, this);
    }

    cXmlManager::~cXmlManager() { Ogre::ResourceGroupManager::getSingleton()._unregisterResourceManager(mResourceType); }

    XmlResourcePtr cXmlManager::loadDocument(const String& name)
    {
        return XmlResourcePtr(getSingleton().load(name, "GameData"));
    }

    XmlResourcePtr cXmlManager::loadFirstParsed(const String& name)
    {
        XmlResourcePtr first = loadDocument(name);
        if (first->isParsed())
            return first;
        const std::vector<Ogre::Archive*> places = findResourceArchives(name, "GameData");
        for (size_t i = 1; i < places.size(); ++i)
        {
            XmlResourcePtr copy(cXmlResource::readAlone(name, places[i]->open(name)));
            if (copy->isParsed())
            {
                logError("\"" + name + "\" in '" + places.front()->getName() + "' does not parse: the one in '" +
                         places[i]->getName() + "' is used");
                return copy;
            }
        }
        return first;
    }

    Ogre::Resource* cXmlManager::createImpl(const String& name, Ogre::ResourceHandle handle, const String& group,
                                            bool isManual, Ogre::ManualResourceLoader* loader,
                                            const Ogre::NameValuePairList*)
    {
        return new cXmlResource(this, name, handle, group, isManual, loader);
    }
}
