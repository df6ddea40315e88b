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

        // The document of that name in the group "GameData", loaded and parsed when it is not yet,
        // from the first place, in the order of precedence, whose copy parses: a damaged copy in the
        // per-user folder gives way to the game's own, and the log says so. When no copy parses, the
        // first place's. A name that no resource location holds throws the rendering library's
        // file-not-found error.
        static XmlResourcePtr loadDocument(const String& name);
        // The same as loadDocument, for the readers that asked for the fallback before every
        // document had it.
        static XmlResourcePtr loadFirstParsed(const String& name);

    protected:
        Ogre::Resource* createImpl(const String& name, Ogre::ResourceHandle handle, const String& group, bool isManual,
                                   Ogre::ManualResourceLoader* loader, const Ogre::NameValuePairList* params) override;
    };
}
