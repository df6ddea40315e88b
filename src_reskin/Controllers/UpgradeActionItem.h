// The upgrade of a special building to its next level, started from the unit's own upgrade bar:
// the next level's price is paid (its workers only borrowed), the bar fills over the level's
// upgrade time, and the new level is set at the end. The step to the type's last level is a
// rebuild: the unit shows its build look and the build animation plays with dust over its cells,
// ending in fireworks. An upgrade cannot be called off.
#pragma once

#include "ActionItem.h"
#include "GameResources.h"

#include <vector>

namespace vrx
{
    class cPicture;
}
class cSpecialProgress;

class UpgradeActionItem : public ActionItem
{
public:
    UpgradeActionItem();
    explicit UpgradeActionItem(cUnitPtr unit);
    ~UpgradeActionItem() override;

    // Refused (logged, nothing changed, not started) for a missing, locked or top-level unit, a unit
    // without its upgrade bar, or a price the player cannot pay.
    void start() override;
    void Update() override;
    void cancel() override;
    void destroy() override;
    void finish() override;
    void save(Ogre::DataStream& saver, const tUnitsIDs& unitsIDs) override;
    vrx::Bool read(cRecordReader& reader, const tUnitsPtrVector& units, vrx::Int depth) override;
    void restore() override;
    void heldUnits(std::set<cUnitPtr>& units) const override;

    void startSmoke();
    void stopSmoke();

    cUnitPtr unit() const { return m_unit; }
    vrx::Float time() const { return m_time; }
    vrx::Bool isLastLevel() const { return m_last_level; }
    vrx::Float levelPart() const { return m_level_part; }
    const std::vector<vrx::cPicture*>& smoke() const { return m_smoke; }

private:
    // The unit's look for the step (the build look of a rebuild, with the smoke's timing) and its lock.
    void holdUnit();
    // The unit's bar; null once the unit or its bar is gone.
    cSpecialProgress* bar() const;

    cUnitPtr m_unit;
    vrx::Float m_time = 0.0f;
    vrx::Float m_elapsed = 0.0f;
    cGameResources m_men;
    std::vector<vrx::cPicture*> m_smoke;
    vrx::Bool m_last_level = false;
    vrx::Float m_smoke_start = 0.0f;
    vrx::Float m_smoke_time = 0.0f;
    vrx::Bool m_smoke_started = false;
    vrx::Float m_level_part = 0.0f;
};
