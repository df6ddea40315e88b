// A unit's next power or eco feature: the feature's money and workers are paid (the workers only
// borrowed), a bar with the step's icon and a cancel button goes up, the scaffolding works around
// the unit (not around gardens, parks and forest reserves), the new feature shows at half time, and
// at the end the feature level is raised, with fireworks, the change of power or ecology, and the
// goals and awards told. A cancel gives both prices back and puts the old look back.
#pragma once

#include "GameResources.h"
#include "RepairEffect.h"

class GiveFeatureAction : public RepairEffect
{
public:
    GiveFeatureAction();
    GiveFeatureAction(cUnitPtr unit, vrx::Bool is_power_feature);
    ~GiveFeatureAction() override;

    // Refused (logged, nothing changed, not started) for a missing or locked unit, a unit without a
    // next feature of the kind or without border cells, or a price the player cannot pay.
    void start() override;
    void Update() override;
    void cancel() override;
    void destroy() override;
    void finish() override;
    void makeVisualRepair() override;
    void save(Ogre::DataStream& saver, const tUnitsIDs& unitsIDs) override;
    vrx::Bool read(cRecordReader& reader, const tUnitsPtrVector& units, vrx::Int depth) override;
    void restore() override;

    // The bar's icon of the next step: 5 to 7 for power, 2 to 4 for eco.
    vrx::Int icon() const;
    vrx::Bool isPowerFeature() const { return m_is_power_feature; }
    vrx::Bool noTiles() const { return m_no_tiles; }
    const cGameResources& money() const { return m_money; }
    const cGameResources& men() const { return m_men; }

private:
    // The unit's level of the kind (-1 for none) and the number of steps its type has.
    vrx::Int featureLevel() const;
    vrx::Int featureCount() const;
    void setFeatureLevel(vrx::Int level);

    cGameResources m_money;
    cGameResources m_men;
    vrx::Int m_prev_state = 0;
    vrx::Bool m_is_power_feature = true;
    vrx::Int m_eco_before = 0;
    vrx::Int m_power_before = 0;
    vrx::Bool m_no_tiles = false;
};
