// The engine's start-up stage logged as "Helpers": it hands the render grid's factory to the
// rendering root, so that scenes can hold grids, and takes it back at shutdown.
#pragma once

namespace vrx
{
    class cRenderGridFactory;

    void initializeHelpers();
    void shutdownHelpers();

    // The registered factory; null while the stage is not initialised.
    cRenderGridFactory* getRenderGridFactory();
}
