// Makes ".pyro" effect files resources of the renderer under the type "Pyro", so that effects load
// each file once and share it.
#pragma once

#include "uiPyroResource.h"
#include "vrxSingleton.h"

#include <OgreResourceManager.h>

namespace vrx
{
    class cPyroResourceManager : public Ogre::ResourceManager, public cSingleton<cPyroResourceManager>
    {
    public:
        cPyroResourceManager();
        ~cPyroResourceManager() override;

        // The resource of that name, loaded first when needed. A name that cannot be found, or a file
        // the particle kit refuses, fails with the renderer's exception.
        PyroResourcePtr load(const String& name, const String& group);

    protected:
        Ogre::Resource* createImpl(const String& name, Ogre::ResourceHandle handle, const String& group, bool isManual,
                                   Ogre::ManualResourceLoader* loader, const Ogre::NameValuePairList* params) override;
    };
}
