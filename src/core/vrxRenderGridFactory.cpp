/*
 * Lets scene managers create grids by name only, and delete them; each new grid still needs its
 * setup.
 */
#include "vrxRenderGridFactory.h"
#include "vrxRenderGrid.h"

namespace vrx
{
    const String& cRenderGridFactory::getType() const { return cRenderGrid::TYPE_NAME; }

    Ogre::MovableObject* cRenderGridFactory::createInstanceImpl(const String& name, const Ogre::NameValuePairList*)
    {
        return new cRenderGrid(name);
    }

    void cRenderGridFactory::destroyInstance(Ogre::MovableObject* object) { delete object; }
}
