// The lattice a level is laid on: a cell's point on screen and the cell under a point, the keys by
// which a level finds its cells, footprints, and the neighbour mask that picks a road piece's shape.
#pragma once

#include "vrxGeometry.h"
#include "vrxTypes.h"

#include <functional>

// The point of a cell: field_offset + x·right + y·down, summed in that order.
vrx::Vector2 latticePoint(const vrx::Vector2& field_offset, const vrx::Vector2& right, const vrx::Vector2& down,
                          const vrx::Vector2& cell);

// The cell under a point: each cell owns the parallelogram of half steps around its point, and a
// point on a border belongs to the cell on the side of larger coordinates. Needs right.x != 0 and
// right not parallel to down.
vrx::Vector2 latticeCell(const vrx::Vector2& field_offset, const vrx::Vector2& right, const vrx::Vector2& down,
                         const vrx::Vector2& pos);

// floor(value) as an Int.
vrx::Int floorToInt(vrx::Float value);

// Cells are kept by the key trunc(x × 1000 + y), which is unique only while y lies in 0..999 (and x
// stays small enough to be exact): true and the key for such a position, false for any other.
vrx::Bool cellKey(const vrx::Vector2& pos, vrx::Int& key);

// The top-left cell of a footprint of size cells whose centre cell is cell.
vrx::Vector2 getTopLeftCell(const vrx::Vector2& cell, const vrx::Vector2& size);

// Edges truncated toward zero to whole numbers; rectangles that touch intersect.
vrx::Bool rectsIntersect(const vrx::FloatRect& a, const vrx::FloatRect& b);

// The road neighbours of a road cell as bits: 1 road at x−2, 2 at x−1, 4 at x+1, 8 at x+2, 16 at
// y−2, 32 at y−1, 64 at y+1, 128 at y+2.
vrx::UInt roadNeighbourMask(const vrx::Vector2& cell, const std::function<vrx::Bool(const vrx::Vector2&)>& isRoad);

// Whether right and down make a lattice that latticeCell can invert: right.x is not 0 and the two
// steps do not run along one line.
vrx::Bool isLatticeUsable(const vrx::Vector2& right, const vrx::Vector2& down);

// A cell position as the log writes it: "(x, y)".
vrx::String cellText(const vrx::Vector2& cell);
