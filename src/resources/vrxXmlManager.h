// The rendering library's resource manager for the resource type "Xml": it makes the cXmlResource
// objects through which every XML document of the data is loaded and shared.
#pragma once

#include "vrxSingleton.h"
#include "vrxXmlResource.h"

#include <OgreResourceManager.h>

namespace vrx
{
    class cXmlManager : public Ogre::ResourceManager, public cSingleton<cXmlManager>
    {
    public:
        cXmlManager();
        ~cXmlManager() override;

        // The document of that name in the group "GameData", loaded and parsed when it is not yet.
        // A name that no resource location holds throws the rendering library's file-not-found error.
        static XmlResourcePtr loadDocument(const String& name);

    protected:
        Ogre::Resource* createImpl(const String& name, Ogre::ResourceHandle handle, const String& group, bool isManual,
                                   Ogre::ManualResourceLoader* loader, const Ogre::NameValuePairList* params) override;
    };
}
