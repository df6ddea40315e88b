#include "Game.h"
#include "LevelGeometry.h"
#include "Tutorial/TutorialManager.h"
#include "vrxCallStack.h"

#include <set>

namespace
{
    std::set<vrx::cView*>& tutorAllowedViews()
    {
        static std::set<vrx::cView*> views;
        return views;
    }
}

cGame::cGame(vrx::cView* parent) : vrx::cView(parent) {}

void cGame::checkWorkersTutorial()
{
    VRX_TRY
    if (m_resources.getItemValue("Men") != 0)
        return;
    if (cTutorialManager* tutorial = cTutorialManager::getSingletonPtr())
        tutorial->checkAndShow(TIP_NO_WORKERS, TIP_TYPE_OK, true, nullptr);
    VRX_CATCH("void cGame::checkWorkersTutorial()")
}

vrx::Int cGame::getScore() const { return m_resources.getItemValue("Money"); }

vrx::Vector2 cGame::posOnMapToCell(const vrx::Vector2& pos) const
{
    return latticeCell(m_field_offset, m_cell_offset_right, m_cell_offset_down, pos);
}

void cGame::onUnitDestroyed(cUnitPtr unit)
{
    VRX_TRY
    m_units.remove(unit);
    VRX_CATCH("void cGame::onUnitDestroyed(cUnitPtr unit)")
}

void cGame::onResourcesChanged(cGameResources*) {}

void clearTutorAllowedViews() { tutorAllowedViews().clear(); }

void addTutorAllowedView(vrx::cView* view) { tutorAllowedViews().insert(view); }

vrx::Bool isTutorAllowedView(vrx::cView* view)
{
    const std::set<vrx::cView*>& views = tutorAllowedViews();
    return views.empty() || views.count(view) != 0;
}
