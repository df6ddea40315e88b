// Lets the scene managers make and destroy render grids by the movable-object type "RenderGrid".
#pragma once

#include "vrxTypes.h"

#include <OgreMovableObject.h>

namespace vrx
{
    class cRenderGridFactory : public Ogre::MovableObjectFactory
    {
    public:
        const String& getType() const override;
        void destroyInstance(Ogre::MovableObject* object) override;

    protected:
        // Creation parameters mean nothing to a grid: it is shaped by its setup.
        Ogre::MovableObject* createInstanceImpl(const String& name, const Ogre::NameValuePairList* params) override;
    };
}
