// The arithmetic of the traffic, apart from any unit or view: quarter turns of the cell grid's
// vectors, headings and the view states that show them, the ways on at a junction, how long a turn
// lasts, where beside its road's centre line a car or a pedestrian is drawn, how far a pedestrian
// can walk, and the weighted choice of a vehicle type. Cell positions are whole numbers; a
// position between cells is a fraction of the way from one to the next.
#pragma once

#include "GameConstants.h"
#include "vrxTypes.h"

#include <functional>
#include <vector>

// What stands at a cell position, for the traffic: NO_ROAD_CELL when no road cell is there, else
// the road cell's road type (-1 none, 0 plain road, 1 entry, 2 exit, 3 junction).
const vrx::Int NO_ROAD_CELL = -2;
const vrx::Int ROAD_PLAIN = 0;
const vrx::Int ROAD_ENTRY = 1;
const vrx::Int ROAD_EXIT = 2;
const vrx::Int ROAD_JUNCTION = 3;
typedef std::function<vrx::Int(const vrx::Vector2&)> tRoadTypeAt;

// How a vehicle goes to its next cell: to the neighbour ahead, across a junction, or on a quarter
// circle whose pivot lies on the side that rot(·, +90°) (TURN_PLUS) or rot(·, −90°) (TURN_MINUS)
// gives.
enum eTurnKind
{
    TURN_NEXT = 0,
    TURN_ACROSS = 1,
    TURN_PLUS = 2,
    TURN_MINUS = 3
};

// rot(v, +90°) = (v.y, −v.x) and rot(v, −90°) = (−v.y, v.x), exact for the grid's axis vectors.
vrx::Vector2 rotPlus90(const vrx::Vector2& v);
vrx::Vector2 rotMinus90(const vrx::Vector2& v);
// v scaled to length 1; a zero vector stays zero.
vrx::Vector2 normOrZero(const vrx::Vector2& v);

// The angle of dir from +x towards +y in radians, in (−π, π]; 0 for a zero vector.
vrx::Float getDirAngle(vrx::Vector2 dir);
// The sector of angle (radians, 0 to 2π) among sectors equal sectors, sector 0 centred on +x.
vrx::Int directionFromAngle(vrx::Float angle, vrx::Int sectors);
// The view state of a vehicle heading dir: move00 (+x) to move11, one every 30° towards +y.
eUnitState vehicleDirectionState(const vrx::Vector2& dir);
// The view state of a pedestrian walking dir: move00 (+x), move03 (+y), move06 (−x), move09 (−y).
eUnitState pedDirectionState(const vrx::Vector2& dir);

// One way on at a junction: the cell it leads to, how the vehicle gets there, and for a turn its
// pivot and radius (in cells).
struct sWayOn
{
    eTurnKind kind = TURN_NEXT;
    vrx::Vector2 cell = vrx::Vector2::ZERO;
    vrx::Vector2 pivot = vrx::Vector2::ZERO;
    vrx::Float radius = 0.0f;
};

// The ways on of a vehicle on cell p heading d (an axis vector) towards a 2×2 junction at p + d:
// straight across, the near turn (to the traffic side's hand) and the far turn, in that order, each
// only when its cell is a road cell.
std::vector<sWayOn> junctionWaysOn(const vrx::Vector2& p, const vrx::Vector2& d, vrx::Bool right_side,
                                   const tRoadTypeAt& road_type_at);

// Seconds a quarter turn of the radius lasts: its arc at max_turn_speed, or at speed_cap when
// max_turn_speed is not above 0 (the turn then takes what its length takes at the vehicle's own
// speed); 0 when neither speed is above 0, so the turn ends by reaching its cell alone.
vrx::Float turnTime(vrx::Float radius, vrx::Float max_turn_speed, vrx::Float speed_cap);

// The heading u of a vehicle at position moving to target (kind TURN_NEXT or TURN_ACROSS) or round
// pivot (the turns), and its offset o from the centre line: k cells to the traffic side's hand.
void vehicleHeading(eTurnKind kind, const vrx::Vector2& position, const vrx::Vector2& target,
                    const vrx::Vector2& pivot, vrx::Float k, vrx::Bool right_side, vrx::Vector2& u,
                    vrx::Vector2& o);

// The side of its cell a pedestrian walking dir keeps to: rot(dir, −90°), or the other side when a
// road cell lies there (the pedestrian walks the road's outer edge).
vrx::Vector2 pedSide(const vrx::Vector2& dir, vrx::Bool road_on_that_side);
// position with its coordinate across the walk (the side's axis) set k cells from the cell's
// centre line towards side.
vrx::Vector2 pedEdgePosition(const vrx::Vector2& position, const vrx::Vector2& cell, const vrx::Vector2& side,
                             vrx::Float k);

// A pedestrian's look along dir from cell p: the road cells that follow without a gap, stopping on
// the first junction. count is 1 plus their number; target the last of them (p when none).
struct sWalkProbe
{
    vrx::Int count = 1;
    vrx::Vector2 target = vrx::Vector2::ZERO;
};
sWalkProbe probeWalk(const vrx::Vector2& p, const vrx::Vector2& dir, const tRoadTypeAt& road_type_at);

// The index of the type that the draw r (0 to the sum of the weights less 1) chooses: the first whose
// running sum of weights exceeds r, so each type is chosen in proportion to its weight and a type of
// weight 0 never is. -1 when none is (r out of range, or no weight above 0).
vrx::Int weightedIndex(const std::vector<vrx::Int>& weights, vrx::Int r);
