/*
 * Works out, from plain numbers alone, where each scaffolding tile goes and what each frame does
 * with the tiles. repairTileSide, repairTileLift and repairTileDeep place tile k of a ring.
 * sRepairTiming::step takes the elapsed time, the count of tiles shown and whether the new look
 * was shown, and answers with one frame's action: lay, show the look, remove, or end. The caller
 * acts on the answer and passes the new count back on the next frame.
 */
#include "RepairTiles.h"

#include <cmath>

using vrx::Bool;
using vrx::Float;
using vrx::Int;
using vrx::UInt;

// Example with width 3 and height 2: k 0–1 is left, 2–4 bottom, 5–6 right, and 7 onward top. Any k
// past the ring's end also falls to top.
eRepairSide repairTileSide(UInt k, Int width, Int height)
{
    const Int i = static_cast<Int>(k);
    if (i < height)
        return REPAIR_SIDE_LEFT;
    if (i < height + width)
        return REPAIR_SIDE_BOTTOM;
    if (i < 2 * height + width)
        return REPAIR_SIDE_RIGHT;
    return REPAIR_SIDE_TOP;
}

Float repairTileLift(eRepairSide side, UInt ring, const vrx::Vector2& offset)
{
    const Float r = static_cast<Float>(ring);
    return (side == REPAIR_SIDE_LEFT || side == REPAIR_SIDE_RIGHT) ? r * offset.y : r * offset.x;
}

// Example with unit_deep 10, rows 2, row_deep 1 and ring 0: back is 7 and lift is 1. Left k=0
// gives 8, bottom k=2 gives 11.02, and top k=7 gives 7.93. Along the top, later tiles sink further
// back.
Float repairTileDeep(const sRepairDepths& d, eRepairSide side, UInt k, UInt ring)
{
    const Float back = d.unit_deep - static_cast<Float>(d.rows + 1) * d.row_deep;
    const Float lift = static_cast<Float>(ring + 1) * d.row_deep;
    const Float along = 0.01f * static_cast<Float>(k);
    switch (side)
    {
    case REPAIR_SIDE_LEFT:
        return back + lift + along;
    case REPAIR_SIDE_BOTTOM:
        return d.unit_deep + lift + along;
    case REPAIR_SIDE_RIGHT:
        return d.unit_deep + lift + 0.02f + along + d.right_side_deep;
    case REPAIR_SIDE_TOP:
        break;
    }
    return back + lift - along;
}

namespace
{
    // part × count tiles, truncated and kept within 0 .. count (part may be huge or not a number).
    UInt tilesOf(Float part, UInt count)
    {
        const Float n = part * static_cast<Float>(count);
        if (!(n > 0.0f))
            return 0;
        if (n >= static_cast<Float>(count))
            return count;
        return static_cast<UInt>(n);
    }
}

// Example: a work time of 10 and a configured 8 cap tiles_time at the half time, 5. A configured
// value of 0 or less stays as given, and layTarget then asks for every tile at once.
sRepairTiming::sRepairTiming(Float work_time, Float configured_tiles_time, UInt count)
    : time(work_time > 0.0f ? work_time : 0.0f), tiles_count(count)
{
    const Float half = halfTime();
    tiles_time = configured_tiles_time < half ? configured_tiles_time : half;
}

// Example with tiles_time 4, 10 tiles and elapsed 1: 2.5 is truncated to 2 tiles.
UInt sRepairTiming::layTarget(Float elapsed) const
{
    if (!(tiles_time > 0.0f))
        return tiles_count;
    return tilesOf(elapsed / tiles_time, tiles_count);
}

Bool sRepairTiming::removing(Float elapsed) const
{
    // Without a tiles time the strict test alone would never hold: the end of the work starts the
    // take-down then.
    return elapsed > time - tiles_time || elapsed >= time;
}

// Example with time 10, tiles_time 4, 10 tiles and elapsed 8: (10−8)/4 × 10 = 5 tiles may still
// stand.
UInt sRepairTiming::removeTarget(Float elapsed) const
{
    if (!(tiles_time > 0.0f) || elapsed >= time)
        return 0;
    return tilesOf((time - elapsed) / tiles_time, tiles_count);
}

// While tiles go up, nothing else happens. The new look waits until every tile stands, and removal
// goes one tile per frame until shown reaches 0.
sRepairStep sRepairTiming::step(Float elapsed, UInt shown, Bool visual_done) const
{
    sRepairStep s;
    if (!visual_done && shown < tiles_count)
    {
        s.lay = shown < layTarget(elapsed);
        return s;
    }
    if (!visual_done && elapsed >= halfTime())
        s.visual = true;
    if (removing(elapsed) && shown >= removeTarget(elapsed))
    {
        if (shown == 0)
            s.done = true;
        else
            s.remove = true;
    }
    return s;
}
