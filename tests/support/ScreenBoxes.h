// Screen rectangles of what a view draws, for the tests that look at what lies over what: a
// control's box (with a border's outset), a text line's row where its alignment puts it, the box
// that holds a turned picture, the box a shown control and its shown children cover, and the drawn
// parts of a view's tree.
#pragma once

#include "ui/views/uiBorder.h"
#include "ui/views/uiControl.h"
#include "ui/views/uiMultilineText.h"
#include "ui/views/uiTextLine.h"
#include "vrxTypes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <typeinfo>
#include <vector>

namespace vrx::test
{
    struct sBox
    {
        // A box made empty, to be grown with add.
        Vector2 low{1e9f, 1e9f}, high{-1e9f, -1e9f};

        Bool empty() const { return high.x <= low.x || high.y <= low.y; }

        void add(const sBox& other) { *this = merged(other); }

        sBox merged(const sBox& other) const
        {
            return {Vector2(std::min(low.x, other.low.x), std::min(low.y, other.low.y)),
                    Vector2(std::max(high.x, other.high.x), std::max(high.y, other.high.y))};
        }

        Bool overlaps(const sBox& other) const
        {
            return !empty() && !other.empty() && low.x < other.high.x && other.low.x < high.x &&
                   low.y < other.high.y && other.low.y < high.y;
        }

        // How far the box keeps from a circle's rim: negative when it reaches inside.
        Float clearanceFrom(const Vector2& centre, Float radius) const
        {
            const Float dx = std::max({low.x - centre.x, 0.0f, centre.x - high.x});
            const Float dy = std::max({low.y - centre.y, 0.0f, centre.y - high.y});
            return std::sqrt(dx * dx + dy * dy) - radius;
        }

        std::string describe() const
        {
            char text[80];
            std::snprintf(text, sizeof text, "%.0f,%.0f to %.0f,%.0f", low.x, low.y, high.x, high.y);
            return text;
        }
    };

    inline std::string str(const sBox& box) { return "(" + box.describe() + ")"; }

    inline sBox boxAround(const Vector2& centre, const Vector2& size)
    {
        return {centre - size / 2.0f, centre + size / 2.0f};
    }

    inline sBox boxOf(const cControl* control)
    {
        Vector2 size = control->getSize();
        if (const cBorder* border = dynamic_cast<const cBorder*>(control))
            size += border->m_outset * 2.0f;
        return boxAround(control->getPosition(), size);
    }

    // The control's type, box and depth, for a failure's message.
    inline std::string describe(const cControl* control)
    {
        char depth[32];
        std::snprintf(depth, sizeof depth, ", depth %.1f)", control->getDeep());
        return std::string(typeid(*control).name()) + " (" + boxOf(control).describe() + depth;
    }

    // The row a line's glyphs take: as wide as the line, as high as its tallest glyph, centred on the
    // line's height and placed from its position by its alignment (0 centred, 1 from the left, 2 to
    // the right).
    inline sBox lineBox(cTextLine* line)
    {
        const Float width = line->getWidth(), height = line->getHeight();
        const Vector2 at = line->getPosition();
        const Float left = line->getAlign() == 1 ? at.x : line->getAlign() == 2 ? at.x - width : at.x - width / 2;
        return {Vector2(left, at.y - height / 2), Vector2(left + width, at.y + height / 2)};
    }

    // The box that holds a control's picture turned by its angle about its centre, the centre put at
    // `centre`.
    inline sBox turnedBoxAt(const cControl* control, const Vector2& centre)
    {
        const Vector2 size = control->getSize();
        const Float c = std::fabs(std::cos(control->getAngle())), s = std::fabs(std::sin(control->getAngle()));
        return boxAround(centre, Vector2(size.x * c + size.y * s, size.x * s + size.y * c));
    }

    // The screen box of a shown control and its shown children, turned as the control is turned; a
    // bar is measured where it stands, shown or waiting for the pointer.
    inline sBox shownBox(const cView* view, Bool even_hidden = false)
    {
        sBox box;
        if (!view || (!even_hidden && !view->isOwnVisible()))
            return box;
        if (const cControl* control = dynamic_cast<const cControl*>(view))
            if (control->getSize().x > 0.0f && control->getSize().y > 0.0f)
                box.add(turnedBoxAt(control, control->getPosition()));
        for (const cView* child : view->getChildren())
            box.add(shownBox(child));
        return box;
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
