// A bundle of resource counts by resource name ("Money", "Men" and the others): costs, prices and
// the player's stock of a level. For now the counts are kept by name; the numbering of resource
// names comes with the unit type registry.
#pragma once

#include "vrxTypes.h"

#include <map>

class cGameResources
{
public:
    // Only the player's stock notifies the level of its changes.
    explicit cGameResources(vrx::Bool notify = false) : m_notify(notify) {}

    // Adds to the item of that name, creating it.
    void addItem(const vrx::String& name, vrx::Int count) { m_items[name] += count; }
    // 0 for an item the bundle does not hold.
    vrx::Int getItemValue(const vrx::String& name) const
    {
        auto found = m_items.find(name);
        return found == m_items.end() ? 0 : found->second;
    }

private:
    std::map<vrx::String, vrx::Int> m_items;
    vrx::Bool m_notify = false;
};
