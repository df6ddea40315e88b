// Deferred deletion of views. A view that must go while events are being handled is discarded
// here: it is hidden at once and deleted after the frame's processing, never inside the callback
// that discarded it.
#pragma once

#include "uiPrerequisites.h"
#include "vrxTypes.h"

#include <cassert>

namespace vrx
{
    class cScavenger
    {
    public:
        template <class T>
        static void discard(T* instance)
        {
            assert(instance && "Discard error - NULL pointer");
            assert(!isInGarbage(instance));
            discardView(instance);
        }

        static Bool isInGarbage(const cView* view);
        // Deletes every discarded view, including views discarded by those views' destructors.
        static void freeAll();
        static Bool isDeleting();
        static void setDeleting(Bool deleting);
        static size_t getGarbageCount();

        // The view destructor takes a view deleted by other means out of the garbage.
        static void forget(cView* view);

    private:
        static void discardView(cView* view);
    };
}
