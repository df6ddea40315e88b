#include "uiUI.h"
#include "ui/views/uiControl.h"

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace vrx
{
    namespace
    {
        const size_t kFetchAhead = 6;

        // A set of views walked once a frame in the order the views were made, not in the order of
        // their addresses, which differs from run to run. The walk's order is kept under each
        // view's serial, taken while the view is alive: a view deleted during a walk is never read.
        struct sProcessSet
        {
            typedef std::pair<std::uint64_t, cView*> tKey;

            tViewSet views;
            std::set<tKey> order;
            std::set<tKey> pendingAdditions;
            std::set<tKey> pendingRemovals;
            Bool iterating = false;

            static tKey key(cView* view) { return tKey(view->getSerial(), view); }

            void insert(const tKey& k)
            {
                if (views.insert(k.second).second)
                    order.insert(k);
            }

            void erase(const tKey& k)
            {
                if (views.erase(k.second))
                    order.erase(k);
            }

            void add(cView* view)
            {
                const tKey k = key(view);
                if (iterating)
                {
                    pendingRemovals.erase(k);
                    pendingAdditions.insert(k);
                }
                else
                {
                    insert(k);
                }
            }

            void remove(cView* view)
            {
                const tKey k = key(view);
                if (iterating)
                {
                    pendingAdditions.erase(k);
                    pendingRemovals.insert(k);
                }
                else
                {
                    erase(k);
                }
            }

            void endPass()
            {
                // Removals first: a view made during the walk may lie where a deleted one lay.
                for (const tKey& k : pendingRemovals)
                    erase(k);
                for (const tKey& k : pendingAdditions)
                    insert(k);
                pendingAdditions.clear();
                pendingRemovals.clear();
                iterating = false;
            }

            template <class F>
            void run(F call)
            {
                iterating = true;
                try
                {
                    for (const tKey& k : order)
                        if (!pendingRemovals.count(k))
                            call(k.second);
                }
                catch (...)
                {
                    endPass();
                    throw;
                }
                endPass();
            }
        };

        sProcessSet& processSet()
        {
            static sProcessSet set;
            return set;
        }

        sProcessSet& absoluteSet()
        {
            static sProcessSet set;
            return set;
        }
    }

    bool sRenderOrder::operator()(const cControl* a, const cControl* b) const
    {
        if (a->getDeep() != b->getDeep())
            return a->getDeep() < b->getDeep();
        // Not by address: the same screen made again draws the same picture.
        return a->getSerial() < b->getSerial();
    }

    void cUI::addToProcess(cView* view) { processSet().add(view); }
    void cUI::removeFromProcess(cView* view) { processSet().remove(view); }
    void cUI::addToAbsoluteProcess(cView* view) { absoluteSet().add(view); }
    void cUI::removeFromAbsoluteProcess(cView* view) { absoluteSet().remove(view); }

    void cUI::runAbsolutePass()
    {
        absoluteSet().run([](cView* view) { view->absoluteProcess(); });
    }

    void cUI::runProcessPass()
    {
        processSet().run([](cView* view) { view->process(); });
    }

    tViewSet& cUI::getTransparenty()
    {
        static tViewSet set;
        return set;
    }

    tRenderSet& cUI::getRenderSet()
    {
        static tRenderSet set;
        return set;
    }

    const tViewSet& cUI::getProcessSet() { return processSet().views; }
    const tViewSet& cUI::getAbsoluteSet() { return absoluteSet().views; }

    std::uint64_t cUI::getSpritesVersion() { return getRenderSet().changes() + cChangeFlag::changes(); }

    void cUI::forEachRenderControl(fControlFunction function)
    {
        static std::vector<cControl*> stale;
        tRenderSet& set = getRenderSet();
        auto visit = [function](cControl* control) {
            if (cView::isValid(control) && control->isOwnVisible() && control->isParentVisible())
                function(control);
            else
                stale.push_back(control);
        };
        const std::vector<cControl*>& ordered = set.ordered();
        const size_t changes = set.changes();
        const size_t count = ordered.size();
        for (size_t i = 0; i < count; ++i)
        {
            // Controls lie far apart in memory: fetch a few ahead of the walk, the sprite
            // record included, which the renderer reads next.
            if (i + kFetchAhead < count)
            {
                const char* ahead = reinterpret_cast<const char*>(ordered[i + kFetchAhead]);
                for (size_t offset = 0; offset < sizeof(cControl); offset += 64)
                    __builtin_prefetch(ahead + offset);
            }
            cControl* control = ordered[i];
            visit(control);
            if (set.changes() != changes)
            {
                // The call showed or hid controls: the rest of the walk follows the set itself.
                for (auto it = set.upper_bound(control); it != set.end(); ++it)
                    visit(*it);
                break;
            }
        }
        for (cControl* control : stale)
            set.erase(control);
        stale.clear();
    }
}
