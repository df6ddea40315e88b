#include "Game.h"
#include "Tutorial/TutorialManager.h"
#include "vrxCallStack.h"

#include <cmath>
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
    const vrx::Vector2& r = m_cell_offset_right;
    const vrx::Vector2& d = m_cell_offset_down;
    // Each cell owns the parallelogram of half steps around its point.
    vrx::Vector2 p = pos - m_field_offset;
    p = p + (r + d) * 0.5f;
    const vrx::Float v = (p.y * r.x - r.y * p.x) / (r.x * d.y - r.y * d.x);
    const vrx::Float u = (p.x - d.x * v) / r.x;
    return vrx::Vector2(std::floor(u), std::floor(v));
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
