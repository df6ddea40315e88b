// Putting up a building the player dropped on the level: the price is paid and the workers held,
// the building stands in its "build" state under a progress display with a cancel button, its
// last phase plays the build effect under dust, and at the end the workers come back, the building
// is finished, celebrated, counted for goals and awards, and starts paying rent. A cancel takes the
// building away and refunds the price.
#pragma once

#include "ActionItem.h"
#include "GameResources.h"

#include <vector>

namespace vrx
{
    class cPicture;
}

class BuildActionItem : public ActionItem
{
public:
    BuildActionItem();
    // The lot is not kept.
    BuildActionItem(cUnitPtr unit, cUnitPtr lot);
    ~BuildActionItem() override;

    void start() override;
    void Update() override;
    void finish() override;
    void cancel() override;
    void destroy() override;
    void save(Ogre::DataStream& saver, const tUnitsIDs& unitsIDs) override;
    vrx::Bool read(cRecordReader& reader, const tUnitsPtrVector& units, vrx::Int depth) override;
    void restore() override;
    void heldUnits(std::set<cUnitPtr>& units) const override;

    void startSmoke();
    void updateSmokeDeep();
    void stopSmoke();

    cUnitPtr unit() const { return m_unit; }
    vrx::Float time() const { return m_time; }
    vrx::Float elapsed() const { return m_elapsed; }
    const cGameResources& men() const { return m_men; }
    const cGameResources& money() const { return m_money; }
    const std::vector<vrx::cPicture*>& smoke() const { return m_smoke; }
    vrx::Float smokeStart() const { return m_smoke_start; }
    vrx::Bool smokeStarted() const { return m_smoke_started; }

private:
    // The dust phase, from the length of the build.
    void planSmoke();
    // The cancel button, except while the tutorial's build tip is on screen.
    void offerCancel();
    // Unlocks the unit when this build still holds it.
    void release();
    // The eco side effect of the new building on the rents around it, as flying texts.
    void showSideEcoRents();

    cUnitPtr m_unit;
    vrx::Float m_time = 0.0f;
    vrx::Float m_elapsed = 0.0f;
    cGameResources m_men;
    cGameResources m_money;
    std::vector<vrx::cPicture*> m_smoke;
    vrx::Float m_smoke_start = 0.0f;
    vrx::Float m_smoke_time = 0.0f;
    vrx::Bool m_smoke_started = false;
};
