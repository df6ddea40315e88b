/*
 * Provides pure traffic arithmetic on grid vectors, with no units involved. Road lookups come
 * through the tRoadTypeAt callback, so any map or test table can answer them. The angle helpers
 * feed the view-state choosers, junctionWaysOn and probeWalk scan cells through the callback, and
 * weightedIndex backs the vehicle spawner's type draw.
 */
#include "TrafficGeometry.h"

#include <algorithm>
#include <cmath>

namespace
{
    using vrx::Bool;
    using vrx::Float;
    using vrx::Int;
    using vrx::Vector2;

    const Float kPi = 3.14159265358979323846f;
    const Float kTwoPi = 2.0f * kPi;
    // No straight stretch of a level is longer: a level holds at most 4096 cells.
    const Int kLongestProbe = 4096;
}

// Example: (1, 0) turns to (0, −1).
Vector2 rotPlus90(const Vector2& v) { return Vector2(v.y, -v.x); }

Vector2 rotMinus90(const Vector2& v) { return Vector2(-v.y, v.x); }

Vector2 normOrZero(const Vector2& v)
{
    const Float length = std::sqrt(v.x * v.x + v.y * v.y);
    // A zero, infinite or NaN length all give the zero vector.
    if (!(length > 0.0f) || !std::isfinite(length))
        return Vector2::ZERO;
    return Vector2(v.x / length, v.y / length);
}

Float getDirAngle(Vector2 dir)
{
    const Vector2 n = normOrZero(dir);
    if (n == Vector2::ZERO)
        return 0.0f;
    // The clamp keeps rounding just past ±1 inside the range acos accepts. Example: (0, −1) gives
    // −π/2.
    const Float angle = std::acos(std::min(1.0f, std::max(-1.0f, n.x)));
    return n.y < 0.0f ? -angle : angle;
}

Int directionFromAngle(Float angle, Int sectors)
{
    if (sectors <= 0 || !std::isfinite(angle))
        return 0;
    const Float w = kTwoPi / static_cast<Float>(sectors);
    // The half-sector shift centres sector 0 on +x. Example with 4 sectors: angle 1.9π becomes
    // 0.15π after the wrap, which is sector 0.
    Float a = angle + w * 0.5f;
    if (a >= kTwoPi)
        a -= kTwoPi;
    // Rounding at the last sector's far edge must not give one sector too many.
    return std::min(sectors - 1, std::max(0, static_cast<Int>(std::floor(a / w))));
}

namespace
{
    Int sectorOf(const Vector2& dir, Int sectors)
    {
        Float angle = getDirAngle(dir);
        // getDirAngle gives (−π, π], while directionFromAngle expects 0 to 2π.
        if (angle < 0.0f)
            angle += kTwoPi;
        return directionFromAngle(angle, sectors);
    }
}

eUnitState vehicleDirectionState(const Vector2& dir)
{
    // Example: (0, 1) has angle π/2, which is sector 3 of 12, so the state is US_MOVE03.
    return static_cast<eUnitState>(US_MOVE00 + sectorOf(dir, 12));
}

eUnitState pedDirectionState(const Vector2& dir)
{
    return static_cast<eUnitState>(US_MOVE00 + 3 * sectorOf(dir, 4));
}

std::vector<sWayOn> junctionWaysOn(const Vector2& p, const Vector2& d, Bool right_side, const tRoadTypeAt& road_type_at)
{
    // Example with p (0, 0), d (1, 0) and right_side: across goes to (3, 0). The near turn goes to
    // (1, 1) round (0, 1) with radius 1, and the far turn to (2, −2) round (0, −2) with radius 2.
    const Vector2 plus = rotPlus90(d);
    const Vector2 minus = rotMinus90(d);
    sWayOn ways[3];
    ways[0].kind = TURN_ACROSS;
    ways[0].cell = p + 3.0f * d;
    // The near turn goes to the traffic side's hand round the corner of the cell beside p; the far
    // turn crosses the other lane round a pivot two cells away.
    ways[1].kind = right_side ? TURN_MINUS : TURN_PLUS;
    ways[1].cell = p + d + (right_side ? minus : plus);
    ways[1].pivot = p + (right_side ? minus : plus);
    ways[1].radius = 1.0f;
    ways[2].kind = right_side ? TURN_PLUS : TURN_MINUS;
    ways[2].cell = p + 2.0f * d + 2.0f * (right_side ? plus : minus);
    ways[2].pivot = p + 2.0f * (right_side ? plus : minus);
    ways[2].radius = 2.0f;
    std::vector<sWayOn> found;
    for (const sWayOn& way : ways)
        if (road_type_at(way.cell) != NO_ROAD_CELL)
            found.push_back(way);
    return found;
}

Float turnTime(Float radius, Float max_turn_speed, Float speed_cap)
{
    // Example: radius 1 at speed 2 takes π/4, about 0.785 s.
    const Float arc = 0.5f * kPi * radius;
    if (max_turn_speed > 0.0f)
        return arc / max_turn_speed;
    if (speed_cap > 0.0f)
        return arc / speed_cap;
    return 0.0f;
}

void vehicleHeading(eTurnKind kind, const Vector2& position, const Vector2& target, const Vector2& pivot, Float k,
                    Bool right_side, Vector2& u, Vector2& o)
{
    // side flips every offset for traffic on the left hand.
    const Float side = right_side ? 1.0f : -1.0f;
    switch (kind)
    {
    case TURN_PLUS:
    {
        const Vector2 r = position - pivot;
        u = rotPlus90(r);
        o = normOrZero(r) * (k * side);
        break;
    }
    case TURN_MINUS:
    {
        const Vector2 r = position - pivot;
        u = rotMinus90(r);
        o = normOrZero(r) * (-k * side);
        break;
    }
    default:
        // This u is not normalized: its length is the distance to target.
        u = target - position;
        o = rotMinus90(normOrZero(u)) * (k * side);
        break;
    }
}

Vector2 pedSide(const Vector2& dir, Bool road_on_that_side)
{
    const Vector2 side = rotMinus90(dir);
    return road_on_that_side ? -side : side;
}

Vector2 pedEdgePosition(const Vector2& position, const Vector2& cell, const Vector2& side, Float k)
{
    Vector2 out = position;
    // The side's larger component picks the axis. Example: side (0, −1), k 0.3 and cell.y 5 set y
    // to 4.7 and keep x.
    if (std::fabs(side.x) > std::fabs(side.y))
        out.x = cell.x + side.x * k;
    else
        out.y = cell.y + side.y * k;
    return out;
}

sWalkProbe probeWalk(const Vector2& p, const Vector2& dir, const tRoadTypeAt& road_type_at)
{
    sWalkProbe probe;
    probe.target = p;
    Vector2 at = p;
    // The step cap ends the loop even if the callback reports road without end. Example: two plain
    // cells and then a junction give count 4 with the junction as target.
    for (Int step = 0; step < kLongestProbe; ++step)
    {
        at += dir;
        const Int type = road_type_at(at);
        if (type == NO_ROAD_CELL)
            break;
        ++probe.count;
        probe.target = at;
        if (type == ROAD_JUNCTION)
            break;
    }
    return probe;
}

Int weightedIndex(const std::vector<Int>& weights, Int r)
{
    // The running sum is a long long, so large Int weights cannot overflow it. Negative weights
    // add 0.
    if (r < 0)
        return -1;
    long long sum = 0;
    for (size_t i = 0; i < weights.size(); ++i)
    {
        sum += std::max(0, weights[i]);
        if (sum > r)
            return static_cast<Int>(i);
    }
    return -1;
}
