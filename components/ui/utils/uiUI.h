// The view registries of the interface: the process and absolute sets whose views are run once a
// frame, the fades under way, and the shown controls in draw order. Views may enter and leave the
// process sets while those sets are being walked; the changes wait until the walk ends.
#pragma once

#include "uiPrerequisites.h"
#include "uiRenderSet.h"
#include "vrxTypes.h"

#include <cstdint>
#include <set>

namespace vrx
{
    typedef cRenderSet tRenderSet;

    class cUI
    {
    public:
        typedef void (*fControlFunction)(cControl* control);

        static void addToProcess(cView* view);
        static void removeFromProcess(cView* view);
        static void addToAbsoluteProcess(cView* view);
        static void removeFromAbsoluteProcess(cView* view);

        // Calls process on every view of the process set, absoluteProcess on the absolute set;
        // views removed during the walk are skipped, views added wait for the next walk.
        static void runAbsolutePass();
        static void runProcessPass();

        static tViewSet& getTransparenty();
        static tRenderSet& getRenderSet();
        static const tViewSet& getProcessSet();
        static const tViewSet& getAbsoluteSet();

        // Visits the shown controls in draw order; a control found invisible is dropped from the set.
        static void forEachRenderControl(fControlFunction function);
        // Grows whenever a control is shown, hidden or marked to build its quads again: two walks
        // over the shown controls that start at the same count hand the renderer the same sprites.
        static std::uint64_t getSpritesVersion();
    };
}
