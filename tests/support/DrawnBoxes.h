// Where the interface draws, for the window tests that look at what covers what: a control's box on
// the screen (a frame reaching out by its outset), and the shown parts of a view's tree.
#pragma once

#include "ui/views/uiBorder.h"
#include "ui/views/uiControl.h"
#include "ui/views/uiMultilineText.h"

#include <cstdio>
#include <string>
#include <typeinfo>
#include <vector>

namespace vrx::test
{
    struct sBox
    {
        Vector2 low, high;
        Bool overlaps(const sBox& other) const
        {
            return low.x < other.high.x && other.low.x < high.x && low.y < other.high.y && other.low.y < high.y;
        }
    };

    inline sBox boxOf(const cControl* control)
    {
        Vector2 half = control->getSize() / 2.0f;
        if (const cBorder* border = dynamic_cast<const cBorder*>(control))
            half += border->m_outset;
        return {control->getPosition() - half, control->getPosition() + half};
    }

    // The control's type, box and depth, for a failure's message.
    inline std::string describe(const cControl* control)
    {
        const sBox box = boxOf(control);
        char text[160];
        std::snprintf(text, sizeof text, "%s (%.0f,%.0f to %.0f,%.0f, depth %.1f)", typeid(*control).name(), box.low.x,
                      box.low.y, box.high.x, box.high.y, control->getDeep());
        return text;
    }

    // The drawn parts of a view and of everything under it: shown, with an area, not transparent.
    inline void drawnParts(const cView* view, std::vector<const cControl*>& parts)
    {
        if (!view->isOwnVisible())
            return;
        // A text's box draws nothing itself: its lines do. A list of no prices is a point.
        const cControl* control = dynamic_cast<const cControl*>(view);
        if (control && !dynamic_cast<const cMultilineText*>(view) && control->getSize().x > 1.0f &&
            control->getSize().y > 1.0f && control->getAlpha() > 0.0f)
            parts.push_back(control);
        for (const cView* child : view->getChildren())
            drawnParts(child, parts);
    }
}
