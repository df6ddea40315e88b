#include "ToolPanel.h"
#include "Game.h"
#include "Tutorial/TutorialManager.h"
#include "Units/Unit.h"
#include "Units/UnitView.h"
#include "vrxCallStack.h"

#include <cassert>

namespace
{
    // The tutorial tips about the panel, during which it stays open.
    vrx::Bool isPanelTip(vrx::Int tip)
    {
        return tip == 10 || tip == 12 || tip == 13 || tip == 15 || tip == 22 || tip == 30;
    }
}

cToolPanel::cToolPanel(vrx::cView* parent) : vrx::cControl(parent)
{
    VRX_TRY
    hide();
    VRX_CATCH("cToolPanel::cToolPanel(cView* parent)")
}

cToolPanel::~cToolPanel() = default;

void cToolPanel::start(cUnitView* unit_view)
{
    VRX_TRY
    assert(unit_view);
    const cGame* game = cGame::getSingletonPtr();
    if (!game || (game->m_game_state != READY && game->m_game_state != PLAYING))
        return;
    stop();
    m_unit_view = unit_view;
    m_unit = unit_view->unit();
    setPosition(unit_view->getPosition());
    show();
    VRX_CATCH("void cToolPanel::start(cUnitView* unit_view)")
}

void cToolPanel::stop()
{
    VRX_TRY
    const cTutorialManager* tutorial = cTutorialManager::getSingletonPtr();
    if (tutorial && isPanelTip(tutorial->currentTip()))
        return;
    if (cUnitPtr unit = m_unit.lock())
        m_unit_view->unhovered();
    m_unit_view = nullptr;
    m_unit.reset();
    hide();
    VRX_CATCH("void cToolPanel::stop()")
}

cUnitPtr cToolPanel::currentUnit() const
{
    return m_unit_view ? m_unit.lock() : cUnitPtr();
}
