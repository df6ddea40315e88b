// A 3D element drawn in the order of the sprites, from its own render operations and world matrix.
#pragma once

#include "vrxTypes.h"

#include <OgreMatrix4.h>

namespace Ogre
{
    class RenderOperation;
}

namespace vrx
{
    class iRenderable
    {
    public:
        virtual void getRenderOperation(UInt index, Ogre::RenderOperation& operation) = 0;
        virtual UInt getNumRenderOperations() const = 0;
        virtual const Ogre::Matrix4& getWorldMatrix() const = 0;

    protected:
        ~iRenderable() = default;
    };
}
