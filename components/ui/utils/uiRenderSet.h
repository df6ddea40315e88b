// The shown controls in draw order. Controls enter and leave it one by one as a set; the frame's
// walk reads a flat copy of the order, made again only after a change, because stepping through
// the tree node by node costs a cache miss for every control of a busy screen.
#pragma once

#include "uiPrerequisites.h"

#include <cstddef>
#include <set>
#include <vector>

namespace vrx
{
    // Deep ascending, equal depths in the order the controls were made, so a control with a larger
    // Deep is drawn later.
    struct sRenderOrder
    {
        bool operator()(const cControl* a, const cControl* b) const;
    };

    class cRenderSet
    {
    public:
        typedef std::set<cControl*, sRenderOrder> tSet;
        typedef tSet::const_iterator const_iterator;

        bool insert(cControl* control)
        {
            const bool added = m_set.insert(control).second;
            m_changes += added ? 1 : 0;
            return added;
        }
        std::size_t erase(cControl* control)
        {
            const std::size_t erased = m_set.erase(control);
            m_changes += erased;
            return erased;
        }
        std::size_t count(cControl* control) const { return m_set.count(control); }
        std::size_t size() const { return m_set.size(); }
        bool empty() const { return m_set.empty(); }
        const_iterator begin() const { return m_set.begin(); }
        const_iterator end() const { return m_set.end(); }
        const_iterator upper_bound(cControl* control) const { return m_set.upper_bound(control); }

        // Grows with every insertion and erasure, so a walk can tell that the set changed under it.
        std::size_t changes() const { return m_changes; }
        // The controls in set order, as of the last change.
        const std::vector<cControl*>& ordered()
        {
            if (m_ordered_changes != m_changes || m_ordered.size() != m_set.size())
            {
                m_ordered.assign(m_set.begin(), m_set.end());
                m_ordered_changes = m_changes;
            }
            return m_ordered;
        }

    private:
        tSet m_set;
        std::vector<cControl*> m_ordered;
        std::size_t m_changes = 0;
        std::size_t m_ordered_changes = 0;
    };
}
