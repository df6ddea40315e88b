// Lets resource groups declare music of type "Music": each such resource is a cSound whose
// library sound streams when it loads.
#pragma once

#include "vrxSingleton.h"
#include "vrxTypes.h"

#include <OgreResourceManager.h>

namespace vrx
{
    class cMusicResourceManager : public cSingleton<cMusicResourceManager>, public Ogre::ResourceManager
    {
    public:
        cMusicResourceManager();
        ~cMusicResourceManager() override;

    protected:
        Ogre::Resource* createImpl(const String& name, Ogre::ResourceHandle handle, const String& group, bool isManual,
                                   Ogre::ManualResourceLoader* loader, const Ogre::NameValuePairList* params) override;
    };
}
