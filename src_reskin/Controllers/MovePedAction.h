// The walk of one pedestrian of the traffic for its life time: a random axis direction along which
// at least two road cells follow, walked on the road's outer edge to the end of that stretch or to
// the next junction, junction cells crossed towards the next cell's centre, then a new choice. The
// pedestrian occupies no cell; it is drawn before or behind a vehicle on its cell, and vanishes when
// its life is over, when it walks off the road cells, or when it chooses its way on a map-edge cell.
#pragma once

#include "ActionItem.h"
#include "Units/UnitsPrerequisites.h"

class MovePedAction : public ActionItem
{
public:
    MovePedAction();
    MovePedAction(cUnitPtr ped, cUnitPtr src_cell);
    ~MovePedAction() override;

    // Places the pedestrian on its cell, gives it its life time and chooses its first way.
    void start() override;
    // One frame of walking.
    void Update() override;
    // Hides and releases the pedestrian and leaves the controller; the level's values stay as they are.
    void finish() override;
    void destroy() override;
    void pause() override;
    void unpause() override;

    // Chooses the walking direction and the cell where the next choice is made; ends the walk on a
    // map-edge cell.
    void selectPath();
    // The view state of the direction: move00 (+x), move03 (+y), move06 (−x), move09 (−y), its walk
    // animation restarted.
    static void setDirectionState(cUnitPtr unit, const vrx::Vector2& dir);

    // For the tests and tools that watch the walk.
    const cUnitPtr& ped() const { return m_ped; }
    const cUnitPtr& srcCell() const { return m_src_cell; }
    const cUnitPtr& targetCell() const { return m_target_cell; }
    const vrx::Vector2& position() const { return m_position; }
    const vrx::Vector2& direction() const { return m_direction; }
    vrx::Float life() const { return m_life; }

private:
    cUnitPtr m_ped;
    cUnitPtr m_src_cell;
    cUnitPtr m_target_cell;
    vrx::Float m_speed = 0.0f;
    vrx::Vector2 m_position = vrx::Vector2::ZERO;
    vrx::Vector2 m_direction = vrx::Vector2::ZERO;
    vrx::Float m_life = 0.0f;
};
