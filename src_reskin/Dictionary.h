// Numbers names: the first name met gets 0 and each new name the next number, so the numbers of a
// dictionary are always 0 to count - 1. Names are compared byte by byte; case matters.
#pragma once

#include "vrxTypes.h"

#include <map>

class Dictionary
{
public:
    // The number of name, added when absent. shouldBe says the caller expects the name to be there;
    // the names come from the data, so a missing one is the caller's to report, never a fault here.
    vrx::Int get(const vrx::String& name, vrx::Bool /*shouldBe*/)
    {
        auto found = m_names.find(name);
        if (found != m_names.end())
            return found->second;
        const vrx::Int id = static_cast<vrx::Int>(m_names.size());
        m_names.emplace(name, id);
        return id;
    }

    vrx::Bool contains(const vrx::String& name) const { return m_names.count(name) != 0; }
    // The number of name, or -1 when absent; nothing is added.
    vrx::Int find(const vrx::String& name) const
    {
        auto found = m_names.find(name);
        return found == m_names.end() ? -1 : found->second;
    }

    // The name whose number is id; one shared empty text when no name has it.
    const vrx::String& getName(vrx::Int id) const
    {
        for (const auto& entry : m_names)
            if (entry.second == id)
                return entry.first;
        return emptyName();
    }

    vrx::Int count() const { return static_cast<vrx::Int>(m_names.size()); }

private:
    static const vrx::String& emptyName()
    {
        static const vrx::String empty;
        return empty;
    }

    std::map<vrx::String, vrx::Int> m_names;
};
