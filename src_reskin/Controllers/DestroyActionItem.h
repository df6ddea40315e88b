// The demolition of a unit on the player's command: the unit is locked, shaken and shown in its
// destroy look; its feature decorations fade, then it sinks, with dust over the cells it stands on.
// At the end the unit leaves the level, the workers come back with the salvage money (none for
// waste, whose clearing costs money instead), and the goals and awards are told. A cancel gives the
// whole price back and leaves the unit idle; the level's teardown gives nothing back.
#pragma once

#include "ActionItem.h"
#include "GameResources.h"

#include <vector>

namespace vrx
{
    class cPicture;
}

class DestroyActionItem : public ActionItem
{
public:
    DestroyActionItem();
    explicit DestroyActionItem(cUnitPtr unit);
    ~DestroyActionItem() override;

    // Refused (logged, nothing changed, not started) for a missing or locked unit.
    void start() override;
    void Update() override;
    void cancel() override;
    void destroy() override;
    void finish() override;
    void save(Ogre::DataStream& saver, const tUnitsIDs& unitsIDs) override;
    vrx::Bool read(cRecordReader& reader, const tUnitsPtrVector& units, vrx::Int depth) override;
    void restore() override;
    void heldUnits(std::set<cUnitPtr>& units) const override;

    void startDestroyEffect();
    void updateSmokeDeep();
    void stopDestroyEffect();

    cUnitPtr unit() const { return m_unit; }
    vrx::Float time() const { return m_time; }
    vrx::Float elapsed() const { return m_elapsed; }
    const cGameResources& price() const { return m_price; }
    const std::vector<vrx::cPicture*>& smoke() const { return m_smoke; }
    vrx::Float hideTime() const { return m_hide_time; }

private:
    cUnitPtr m_unit;
    vrx::Float m_time = 0.0f;
    vrx::Float m_elapsed = 0.0f;
    cGameResources m_price;
    cGameResources m_men;
    vrx::Int m_prev_state = 0;
    std::vector<cUnitPtr> m_smoke_units;
    std::vector<vrx::cPicture*> m_smoke;
    vrx::Float m_hide_time = 0.0f;
    vrx::Float m_destroy_time = 0.0f;
};
