// The timetable and layout of the scaffolding that repairs and new features put up around a unit:
// tiles laid ring by ring along the border of the footprint while the work starts, the unit's new
// look at half time, and the tiles taken down newest first as the work ends. Kept apart from the
// pictures so that the counts, sides and depths can be reasoned about (and checked) on their own.
#pragma once

#include "vrxTypes.h"

// The side of the border a tile stands on, in the order a ring is laid.
enum eRepairSide
{
    REPAIR_SIDE_LEFT = 1,
    REPAIR_SIDE_BOTTOM = 2,
    REPAIR_SIDE_RIGHT = 3,
    REPAIR_SIDE_TOP = 4
};

// The side of tile k of a ring around a footprint of width × height cells: down the left column,
// along the bottom row, up the right column, back along the top row.
eRepairSide repairTileSide(vrx::UInt k, vrx::Int width, vrx::Int height);

// How far a tile of ring r is lifted on screen (added to its y): the sides that run down the
// columns use the offset's y, the rows its x.
vrx::Float repairTileLift(eRepairSide side, vrx::UInt ring, const vrx::Vector2& offset);

// The depths the tiles take against the unit's depth: the back sides (left and top) behind it, the
// front sides (bottom and right) in front of it, each ring one row depth above the ring before.
struct sRepairDepths
{
    vrx::Float unit_deep = 0.0f;
    vrx::Int rows = 0;
    vrx::Float row_deep = 0.0f;
    vrx::Float right_side_deep = 0.0f;
};
vrx::Float repairTileDeep(const sRepairDepths& depths, eRepairSide side, vrx::UInt k, vrx::UInt ring);

// What the scaffolding does in one frame.
struct sRepairStep
{
    vrx::Bool lay = false;     // put up one more tile
    vrx::Bool visual = false;  // show the result of the work now (once)
    vrx::Bool remove = false;  // take the newest tile down
    vrx::Bool done = false;    // no tile is left and the time is over
};

// The timing of one piece of work: its length, how long the tiles take to go up (and down), and
// the tiles of the whole effect.
struct sRepairTiming
{
    vrx::Float time = 0.0f;
    vrx::Float tiles_time = 0.0f;
    vrx::UInt tiles_count = 0;

    // tiles_time is the configured time, at most half the work. A time of 0 or less puts every tile
    // up, and takes them down, at one a frame; a work time below 0 counts as 0.
    sRepairTiming(vrx::Float work_time, vrx::Float configured_tiles_time, vrx::UInt count);
    vrx::Float halfTime() const { return time * 0.5f; }
    // The tiles that should stand by elapsed while they go up.
    vrx::UInt layTarget(vrx::Float elapsed) const;
    // True once the tiles start coming down.
    vrx::Bool removing(vrx::Float elapsed) const;
    // The tiles that may still stand at elapsed while they come down.
    vrx::UInt removeTarget(vrx::Float elapsed) const;
    // One frame: at most one tile goes up or comes down.
    sRepairStep step(vrx::Float elapsed, vrx::UInt shown, vrx::Bool visual_done) const;
};
