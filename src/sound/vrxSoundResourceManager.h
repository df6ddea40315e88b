// Lets resource groups declare sound of type "Sound": each such resource is a cSound that is
// decoded whole when it loads.
#pragma once

#include "vrxSingleton.h"
#include "vrxTypes.h"

#include <OgreResourceManager.h>

namespace vrx
{
    class cSoundResourceManager : public cSingleton<cSoundResourceManager>, public Ogre::ResourceManager
    {
    public:
        cSoundResourceManager();
        ~cSoundResourceManager() override;

    protected:
        Ogre::Resource* createImpl(const String& name, Ogre::ResourceHandle handle, const String& group, bool isManual,
                                   Ogre::ManualResourceLoader* loader, const Ogre::NameValuePairList* params) override;
    };
}
