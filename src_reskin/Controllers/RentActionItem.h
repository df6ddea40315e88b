// The endless income cycle of one rent-paying building of the player's: each cycle lasts the
// building's "ProduceTime", shows its yield over the building while the player points at it, and
// when complete waits, behind the rent icon, to be collected by pointing at the building or the
// icon, or by itself after "auto_rent_time". It stands still while the building is not in its
// normal state or another action holds it, and ends when the building goes or leaves the player.
#pragma once

#include "ActionItem.h"

class RentActionItem : public ActionItem
{
public:
    RentActionItem();
    explicit RentActionItem(cUnitPtr unit);
    ~RentActionItem() override;

    void start() override;
    void Update() override;
    void finish() override;
    void cancel() override;
    void destroy() override;
    void save(Ogre::DataStream& saver, const tUnitsIDs& unitsIDs) override;
    vrx::Bool read(cRecordReader& reader, const tUnitsPtrVector& units, vrx::Int depth) override;
    void restore() override;

    // Begins a new cycle; false (logged) when the unit's data gives it no length.
    vrx::Bool startCycle();
    // The rent frozen when the cycle completed; a new cycle begins.
    vrx::Int giveRent();

    cUnitPtr unit() const { return m_unit.lock(); }
    vrx::Float cycleTime() const { return m_time; }
    vrx::Float elapsed() const { return m_elapsed; }
    vrx::Int rentReady() const { return m_rent_ready; }
    vrx::Float autoCountdown() const { return m_auto_countdown; }

private:
    // The status icon goes and the display with it.
    void tearDown();

    cUnitWeakPtr m_unit;
    vrx::Float m_time = 0.0f;
    vrx::Float m_elapsed = 0.0f;
    vrx::Int m_rent_ready = 0;
    vrx::Float m_auto_countdown = 0.0f;
    vrx::Bool m_no_cycle_logged = false;
};
