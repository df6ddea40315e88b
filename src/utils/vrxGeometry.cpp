/*
 * Stateless arithmetic on Ogre rectangles, held as left, top, right and bottom edges, and on 2D
 * vectors. A turn can be built as a matrix and applied by transformVector2, or applied at once by
 * rotateVector2; both give the same result.
 */
#include "vrxGeometry.h"

#include <cmath>

namespace vrx
{
    Vector2 getRectSize(const FloatRect& r) { return Vector2(r.right - r.left, r.bottom - r.top); }

    Vector2 getRectCenter(const FloatRect& r) { return Vector2((r.left + r.right) * 0.5f, (r.top + r.bottom) * 0.5f); }

    FloatRect makeRect(const Vector2& leftTop, const Vector2& rightBottom)
    {
        return FloatRect(leftTop.x, leftTop.y, rightBottom.x, rightBottom.y);
    }

    // Width and height are added to the corner: (10, 20, 30, 40) gives right 40 and bottom 60.
    FloatRect makeRectXYWH(Float x, Float y, Float w, Float h) { return FloatRect(x, y, x + w, y + h); }

    void inflateRect(FloatRect& r, const Vector2& d)
    {
        // Each edge moves outward by d, so the size grows by twice d: 10 by 10 inflated by (1, 2)
        // becomes 12 by 14.
        r.left -= d.x;
        r.top -= d.y;
        r.right += d.x;
        r.bottom += d.y;
    }

    Bool rectsDiffer(const FloatRect& a, const FloatRect& b)
    {
        return a.left != b.left || a.top != b.top || a.right != b.right || a.bottom != b.bottom;
    }

    Bool rectsEqual(const FloatRect& a, const FloatRect& b) { return !rectsDiffer(a, b); }

    Ogre::Matrix3 makeRotationMatrix(const Float& angle)
    {
        const Float c = std::cos(angle), s = std::sin(angle);
        return Ogre::Matrix3(c, -s, 0, s, c, 0, 0, 0, 1);
    }

    Vector2 transformVector2(const Vector2& v, const Ogre::Matrix3& m)
    {
        // The third column is never read, so no perspective divide happens; the third row adds the
        // translation.
        return Vector2(v.x * m[0][0] + v.y * m[1][0] + m[2][0], v.x * m[0][1] + v.y * m[1][1] + m[2][1]);
    }

    Vector2 rotateVector2(const Vector2& v, const Float& angle)
    {
        const Float c = std::cos(angle), s = std::sin(angle);
        return Vector2(v.x * c + v.y * s, -v.x * s + v.y * c);
    }
}
