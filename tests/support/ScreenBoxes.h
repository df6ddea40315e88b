// Screen boxes of what the level shows: a box's overlap with another, and the box a shown control
// and its shown children cover.
#pragma once

#include "ui/views/uiControl.h"
#include "vrxTypes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace vrx::test
{
    struct sBox
    {
        Vector2 low{1e9f, 1e9f}, high{-1e9f, -1e9f};

        Bool empty() const { return high.x <= low.x || high.y <= low.y; }
        void add(const sBox& other)
        {
            low = Vector2(std::min(low.x, other.low.x), std::min(low.y, other.low.y));
            high = Vector2(std::max(high.x, other.high.x), std::max(high.y, other.high.y));
        }
        Bool overlaps(const sBox& other) const
        {
            return !empty() && !other.empty() && low.x < other.high.x && other.low.x < high.x &&
                   low.y < other.high.y && other.low.y < high.y;
        }
    };

    inline std::string str(const sBox& box)
    {
        char text[80];
        std::snprintf(text, sizeof text, "(%.0f,%.0f to %.0f,%.0f)", box.low.x, box.low.y, box.high.x, box.high.y);
        return text;
    }

    // The screen box of a shown control and its shown children, turned as the control is turned; a
    // bar is measured where it stands, shown or waiting for the pointer.
    inline sBox shownBox(const cView* view, Bool even_hidden = false)
    {
        sBox box;
        if (!view || (!even_hidden && !view->isOwnVisible()))
            return box;
        if (const cControl* control = dynamic_cast<const cControl*>(view))
        {
            const Float angle = control->getAngle();
            const Vector2 size = control->getSize();
            const Vector2 half(std::abs(std::cos(angle)) * size.x / 2.0f + std::abs(std::sin(angle)) * size.y / 2.0f,
                               std::abs(std::sin(angle)) * size.x / 2.0f + std::abs(std::cos(angle)) * size.y / 2.0f);
            if (size.x > 0.0f && size.y > 0.0f)
                box.add({control->getPosition() - half, control->getPosition() + half});
        }
        for (const cView* child : view->getChildren())
            box.add(shownBox(child));
        return box;
    }
}
