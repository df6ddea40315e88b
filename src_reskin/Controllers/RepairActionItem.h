// The repair of a damaged unit: the repair price is paid (the workers only borrowed), scaffolding
// goes up around the unit, it looks repaired and undimmed at half time, and when the last tile is
// down its damage is cleared and the goals and awards are told. A cancel gives the whole price back
// and the unit stays damaged and dimmed.
#pragma once

#include "GameResources.h"
#include "RepairEffect.h"

class RepairActionItem : public RepairEffect
{
public:
    RepairActionItem();
    explicit RepairActionItem(cUnitPtr unit);
    ~RepairActionItem() override;

    // Refused (logged, nothing changed, not started) for a missing or locked unit, a type that
    // takes no damage, a unit without border cells, or a price the player cannot pay.
    void start() override;
    void Update() override;
    void cancel() override;
    void destroy() override;
    void finish() override;
    void makeVisualRepair() override;
    void save(Ogre::DataStream& saver, const tUnitsIDs& unitsIDs) override;
    vrx::Bool read(cRecordReader& reader, const tUnitsPtrVector& units, vrx::Int depth) override;
    void restore() override;

    const cGameResources& price() const { return m_price; }

private:
    cGameResources m_men;
    cGameResources m_price;
};
