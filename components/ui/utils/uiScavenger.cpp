#include "uiScavenger.h"
#include "ui/views/uiView.h"
#include "vrxCallStack.h"

namespace vrx
{
    namespace
    {
        tViewSet& garbage()
        {
            static tViewSet set;
            return set;
        }

        Bool g_deleting = false;
    }

    Bool cScavenger::isInGarbage(const cView* view) { return garbage().count(const_cast<cView*>(view)) != 0; }

    Bool cScavenger::isDeleting() { return g_deleting; }

    void cScavenger::setDeleting(Bool deleting) { g_deleting = deleting; }

    size_t cScavenger::getGarbageCount() { return garbage().size(); }

    void cScavenger::forget(cView* view) { garbage().erase(view); }

    void cScavenger::discardView(cView* view)
    {
        VRX_TRY
        garbage().insert(view);
        view->hide();
        VRX_CATCH("void cScavenger::discard(T *instance)")
    }

    void cScavenger::freeAll()
    {
        VRX_TRY
        // Views discarded by the destructors below land in the garbage again; each round takes
        // what is there, so the loop ends when a round discards nothing.
        while (!garbage().empty())
        {
            g_deleting = true;
            tViewSet doomed;
            // Detached first, so that a discarded view is never deleted by its old parent, and one
            // inside another discarded view is deleted exactly once.
            for (cView* view : tViewSet(garbage()))
            {
                view->setParent(nullptr);
                doomed.insert(view);
            }
            garbage().clear();
            while (!doomed.empty())
            {
                cView* view = *doomed.begin();
                doomed.erase(doomed.begin());
                delete view;
            }
            g_deleting = false;
        }
        VRX_CATCH("void cScavenger::freeAll()")
    }
}
