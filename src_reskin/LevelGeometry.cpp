/*
 * Geometry of a skewed grid: a cell (column, row) lies at field_offset + column·right + row·down,
 * and latticeCell inverts that by solving the 2×2 system. The other functions keep such numbers in
 * range: floorToInt clamps before converting, cellKey packs a cell into one Int only within fixed
 * bounds, and isLatticeUsable tells whether right and down can be inverted at all. It also builds
 * road-neighbour masks, tests rectangles for overlap and formats cells for log lines.
 */
#include "LevelGeometry.h"

#include <cmath>
#include <sstream>

using vrx::Bool;
using vrx::Float;
using vrx::Int;
using vrx::UInt;
using vrx::Vector2;

namespace
{
    // Beyond this x the key no longer fits a Float exactly.
    const Float kLargestKeyX = 9999.0f;
}

Vector2 latticePoint(const Vector2& field_offset, const Vector2& right, const Vector2& down, const Vector2& cell)
{
    Vector2 point = field_offset;
    point.x += cell.x * right.x;
    point.y += cell.x * right.y;
    point.x += cell.y * down.x;
    point.y += cell.y * down.y;
    return point;
}

Vector2 latticeCell(const Vector2& field_offset, const Vector2& right, const Vector2& down, const Vector2& pos)
{
    Vector2 p = pos - field_offset;
    // Shifting by half a cell makes the floor below pick the nearest cell, so a point at a cell's
    // centre lands inside that cell, not on a border.
    p = p + (right + down) * 0.5f;
    // Cramer's rule: the divisor is the determinant, and u divides by right.x; isLatticeUsable
    // checks that both are non-zero.
    const Float v = (p.y * right.x - right.y * p.x) / (right.x * down.y - right.y * down.x);
    const Float u = (p.x - down.x * v) / right.x;
    return Vector2(static_cast<Float>(floorToInt(u)), static_cast<Float>(floorToInt(v)));
}

Int floorToInt(Float value)
{
    // A point far off the field (or no number at all) must not make the conversion undefined.
    const Float floored = std::floor(value);
    // Written negated so that NaN fails the test and takes the low bound.
    if (!(floored > -2.0e9f))
        return -2000000000;
    if (floored > 2.0e9f)
        return 2000000000;
    return static_cast<Int>(floored);
}

Bool cellKey(const Vector2& pos, Int& key)
{
    // Negated for the same reason: a NaN coordinate is refused.
    if (!(pos.y >= 0.0f && pos.y <= 999.0f && pos.x >= -kLargestKeyX && pos.x <= kLargestKeyX))
        return false;
    // With x = 3 and y = 42 the key is 3042; y stays at most 999, so each column has its own block
    // of 1000 keys and x = -1 gives -1000..-1.
    key = static_cast<Int>(pos.x * 1000.0f + pos.y);
    return true;
}

Vector2 getTopLeftCell(const Vector2& cell, const Vector2& size)
{
    // A size of 3 steps back by 1; a size of 2 by trunc(0.5) = 0. A centre of (5, 5) with size (3,
    // 2) gives (4, 5).
    return Vector2(cell.x - std::trunc((size.x - 1.0f) * 0.5f), cell.y - std::trunc((size.y - 1.0f) * 0.5f));
}

Bool rectsIntersect(const vrx::FloatRect& a, const vrx::FloatRect& b)
{
    const Int al = static_cast<Int>(a.left), at = static_cast<Int>(a.top);
    const Int ar = static_cast<Int>(a.right), ab = static_cast<Int>(a.bottom);
    const Int bl = static_cast<Int>(b.left), bt = static_cast<Int>(b.top);
    const Int br = static_cast<Int>(b.right), bb = static_cast<Int>(b.bottom);
    // Coordinates are truncated to Int first, and edges that only touch count as overlapping
    // because of >=.
    return ar >= bl && br >= al && ab >= bt && bb >= at;
}

UInt roadNeighbourMask(const Vector2& cell, const std::function<Bool(const Vector2&)>& isRoad)
{
    // The bits run x-2, x-1, x+1, x+2 (bits 0 to 3), then y-2 to y+2 (bits 4 to 7); roads at x+1
    // and y-1 give 4 | 32 = 36.
    static const Float kSteps[] = {-2.0f, -1.0f, 1.0f, 2.0f};
    UInt mask = 0;
    UInt bit = 1;
    for (Float i : kSteps)
    {
        if (isRoad(Vector2(cell.x + i, cell.y)))
            mask |= bit;
        bit <<= 1;
    }
    for (Float j : kSteps)
    {
        if (isRoad(Vector2(cell.x, cell.y + j)))
            mask |= bit;
        bit <<= 1;
    }
    return mask;
}

Bool isLatticeUsable(const Vector2& right, const Vector2& down)
{
    const Float determinant = right.x * down.y - right.y * down.x;
    return std::isfinite(determinant) && right.x != 0.0f && determinant != 0.0f;
}

vrx::String cellText(const Vector2& cell)
{
    std::ostringstream text;
    text << "(" << cell.x << ", " << cell.y << ")";
    return text.str();
}
