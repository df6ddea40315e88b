// The timed sale of one of the player's units: the unit is held (locked) with a progress display
// and a cancel button; when the time is up it leaves the player and its own sale pays the price and
// offers it for sale again. A cancel gives the unit back unpaid.
#pragma once

#include "ActionItem.h"

class SellUnitAction : public ActionItem
{
public:
    SellUnitAction();
    SellUnitAction(cUnitPtr unit, vrx::Bool is_fast);
    ~SellUnitAction() override;

    void start() override;
    void Update() override;
    void finish() override;
    void cancel() override;
    void destroy() override;
    void save(Ogre::DataStream& saver, const tUnitsIDs& unitsIDs) override;
    vrx::Bool read(cRecordReader& reader, const tUnitsPtrVector& units, vrx::Int depth) override;
    void restore() override;
    void heldUnits(std::set<cUnitPtr>& units) const override;

    cUnitPtr unit() const { return m_unit; }
    vrx::Float time() const { return m_time; }
    vrx::Float elapsed() const { return m_elapsed; }
    vrx::Bool isFast() const { return m_is_fast; }

private:
    // Unlocks the unit when this sale still holds it, and lets it go.
    void release();

    cUnitPtr m_unit;
    vrx::Float m_time = 0.0f;
    vrx::Float m_elapsed = 0.0f;
    vrx::Bool m_is_fast = false;
};
