// The texts and pictures of a tip window, indexed by the "Tag" their layout element gives them.
#pragma once

#include "ui/views/uiView.h"
#include "vrxTypes.h"
#include "vrxXml.h"

namespace tips
{
    // The children of list, each made as a View of owner and loaded, indexed by its "Tag" when that is
    // set (a map keeps the first of a tag, a multimap every one); shown and enabled when show is set.
    template <class View, class Index>
    void loadTagged(vrx::cView* owner, vrx::iXml* list, Index& index, vrx::Bool show)
    {
        const vrx::UInt count = list->getChildrenCount();
        for (vrx::UInt i = 0; i < count; ++i)
        {
            vrx::iXml* element = nullptr;
            if (!list->getChildAt(i, element, nullptr) || !element)
                continue;
            View* view = new View(owner);
            view->loadXML(element);
            if (show)
            {
                view->show();
                view->enable();
            }
            const vrx::UTFString tag(element->getAttribute("Tag"));
            if (!tag.empty())
                index.insert(std::make_pair(tag, view));
        }
    }

    // The (first) view of a tag, or null.
    template <class Index>
    typename Index::mapped_type findTagged(const Index& index, const vrx::UTFString& tag)
    {
        auto it = index.find(tag);
        return it == index.end() ? nullptr : it->second;
    }

    // Every indexed view shown or hidden.
    template <class Index>
    void setAllVisible(Index& index, vrx::Bool show)
    {
        for (auto& entry : index)
            entry.second->setVisible(show);
    }
}
