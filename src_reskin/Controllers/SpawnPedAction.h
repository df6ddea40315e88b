// The endless action that puts the traffic's pedestrians on the map: at random intervals a
// pedestrian of a random type appears on a random plain road cell, whether or not a vehicle stands
// there, and the controller walks it. At most one pedestrian a frame.
#pragma once

#include "ActionItem.h"
#include "Game.h"
#include "Units/UnitsPrerequisites.h"

#include <vector>

class SpawnPedAction : public ActionItem
{
public:
    SpawnPedAction();
    ~SpawnPedAction() override;

    // Collects the plain road cells and the pedestrian types, and draws the first delay. On a level
    // whose traffic delay range is not above 0 it does not start.
    void start() override;
    // Counts down and spawns; a level without plain road cells or pedestrian types loses its
    // spawner on the first update.
    void Update() override;

    // For the tests.
    const tUnitsPtrVector& walkCells() const { return m_walk_cells; }
    vrx::Float countdown() const { return m_countdown; }

private:
    tUnitsPtrVector m_walk_cells;
    std::vector<vrx::Int> m_ped_types;
    vrx::Float m_countdown = 0.0f;
    vrx::Bool m_no_cells = false;
};
