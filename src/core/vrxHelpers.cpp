/*
 * Registers one render grid factory with the rendering root at start-up and takes it back at
 * shutdown. The factory lives in a file-level pointer, which getRenderGridFactory hands out.
 */
#include "vrxHelpers.h"
#include "vrxLog.h"
#include "vrxRenderGrid.h"
#include "vrxRenderGridFactory.h"

#include <OgreRoot.h>
#include <OgreSceneManager.h>

#include <cassert>

namespace vrx
{
    namespace
    {
        cRenderGridFactory* g_render_grid_factory = nullptr;
    }

    void initializeHelpers()
    {
        logInitialize("Helpers");
        assert(!g_render_grid_factory && "the helpers are initialised once");
        g_render_grid_factory = new cRenderGridFactory();
        // false: a factory already registered for the same type is not replaced.
        Ogre::Root::getSingleton().addMovableObjectFactory(g_render_grid_factory, false);
    }

    void shutdownHelpers()
    {
        logShutdown("Helpers");
        // A shutdown without an initialise, or a second shutdown, does nothing.
        if (!g_render_grid_factory)
            return;
        Ogre::Root& root = Ogre::Root::getSingleton();
        // Once the factory is gone the scene managers can no longer free grids left in a scene.
        for (const auto& entry : root.getSceneManagers())
            entry.second->destroyAllMovableObjectsByType(cRenderGrid::TYPE_NAME);
        root.removeMovableObjectFactory(g_render_grid_factory);
        delete g_render_grid_factory;
        g_render_grid_factory = nullptr;
    }

    cRenderGridFactory* getRenderGridFactory() { return g_render_grid_factory; }
}
