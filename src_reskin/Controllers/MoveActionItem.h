// The drive of one vehicle of the traffic from the entry cell where it was spawned to a cell where
// vehicles leave the map: cell by cell along each road cell's direction, a random way on at each
// junction (straight across, or a quarter circle round the corner), one vehicle a cell, braking
// behind an occupied cell, drawn beside the centre line on the traffic side in one of twelve
// headings. The action holds the only reference to its vehicle; it is never restored from a save.
#pragma once

#include "ActionItem.h"
#include "TrafficGeometry.h"
#include "Units/UnitsPrerequisites.h"

class MoveActionItem : public ActionItem
{
public:
    MoveActionItem();
    MoveActionItem(cUnitPtr vehicle, cUnitPtr src_cell);
    ~MoveActionItem() override;

    // Places the vehicle on its cell at full speed and picks its first next cell.
    void start() override;
    // One frame of driving.
    void Update() override;
    // Hides and releases the vehicle and leaves the controller; the level's values stay as they are.
    void finish() override;
    void destroy() override;
    // The vehicle's view stands still while the game is paused.
    void pause() override;
    void unpause() override;

    // Chooses the next cell and the way to it, or ends the drive on an exit cell. Where the road
    // goes on nowhere (no cell ahead, an entry or a cell without a road shape ahead, a junction
    // without a way on), the vehicle frees its cell and leaves the map, and the level's log says
    // where, once for each cell.
    void testNextGeometry();
    // The view state of the heading dir: move00 (+x) to move11, kept running (no restart).
    static void setDirectionState(cUnitPtr unit, const vrx::Vector2& dir);

    // For the tests and tools that watch the drive.
    const cUnitPtr& vehicle() const { return m_vehicle; }
    const cUnitPtr& currentCell() const { return m_current_cell; }
    const cUnitPtr& nextCell() const { return m_next_cell; }
    const vrx::Vector2& position() const { return m_position; }
    vrx::Float speed() const { return m_speed; }
    vrx::Int turnKind() const { return m_turn_kind; }
    const vrx::Vector2& pivot() const { return m_pivot; }
    vrx::Float turnTime() const { return m_turn_time; }
    vrx::Bool isBlocked() const { return m_blocked != 0; }

private:
    // The vehicle frees its cell and leaves the map; why goes to the log, once for the cell.
    void leave(const vrx::String& why);

    cUnitPtr m_vehicle;
    vrx::Int m_turn_kind = TURN_NEXT;
    vrx::Int m_blocked = 0;
    cUnitPtr m_current_cell;
    cUnitPtr m_next_cell;
    vrx::Vector2 m_pivot = vrx::Vector2::ZERO;
    vrx::Float m_speed = 0.0f;
    vrx::Float m_acceleration = 0.0f;
    vrx::Vector2 m_position = vrx::Vector2::ZERO;
    vrx::Float m_speed_cap = 0.0f;
    vrx::Float m_turn_time = 0.0f;
    vrx::Float m_turn_time_left = 0.0f;
};
