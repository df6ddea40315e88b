// The endless action that puts the traffic's vehicles on the map: at random intervals it takes a
// free road cell where vehicles enter, chooses a vehicle type by the weights of the level's
// district, and hands the new vehicle to the controller to drive. At most one vehicle a frame.
#pragma once

#include "ActionItem.h"
#include "Units/UnitsPrerequisites.h"

#include <vector>

class SpawnVehicleAction : public ActionItem
{
public:
    SpawnVehicleAction();
    // The two cell counts are kept as given; spawning does not use them.
    SpawnVehicleAction(vrx::Int cells_w, vrx::Int cells_h);
    ~SpawnVehicleAction() override;

    // Collects the entry cells and the vehicle types with their weights, and draws the first delay.
    // On a level whose traffic delay range is not above 0 it does not start.
    void start() override;
    // Counts down and spawns.
    void Update() override;

    // A random entry cell that no vehicle occupies; empty when every one is occupied.
    cUnitPtr findVehiclePath();

    // For the tests.
    const tUnitsPtrList& entryCells() const { return m_entry_cells; }
    const std::vector<vrx::Int>& weights() const { return m_weights; }
    vrx::Float countdown() const { return m_countdown; }

private:
    [[maybe_unused]] vrx::Int m_cells_w = 0;
    [[maybe_unused]] vrx::Int m_cells_h = 0;
    tUnitsPtrList m_entry_cells;
    vrx::Float m_countdown = 0.0f;
    std::vector<vrx::Int> m_vehicle_types;
    std::vector<vrx::Int> m_weights;
    vrx::Int m_total_weight = 0;
};
