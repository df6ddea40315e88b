// The rendering library's resource manager for hit masks, resource type "Mask".
#pragma once

#include "vrxSingleton.h"
#include "vrxTypes.h"

#include <OgreResourceManager.h>

namespace vrx
{
    // Constructing it registers it under "Mask" and destroying it unregisters it, so its lifetime
    // bounds when masks can be created.
    class cMaskResourceManager : public Ogre::ResourceManager, public cSingleton<cMaskResourceManager>
    {
    public:
        cMaskResourceManager();
        ~cMaskResourceManager() override;

    protected:
        // Called by the base manager for each new mask; the parameter list is ignored.
        Ogre::Resource* createImpl(const String& name, Ogre::ResourceHandle handle, const String& group, bool isManual,
                                   Ogre::ManualResourceLoader* loader, const Ogre::NameValuePairList* params) override;
    };
}
