#include "UnitView.h"
#include "GameConfig.h"
#include "Unit.h"
#include "ui/views/uiMultilineText.h"
#include "vrxCallStack.h"

#include <cassert>

cUnitView::cUnitView(vrx::cView*) : vrx::cView(nullptr)
{
    VRX_TRY
    hide();
    enable();
    VRX_CATCH("cUnitView::cUnitView(cView* parent)")
}

cUnitView::~cUnitView() = default;

void cUnitView::destroy() {}

void cUnitView::setPosition(const vrx::Vector2& pos) { m_position = pos + m_offset; }

void cUnitView::setControlColor(const vrx::Color&) {}

void cUnitView::loadView(cUnitPtr unit)
{
    VRX_TRY
    assert(!m_wpUnit.lock());
    m_wpUnit = unit;
    VRX_CATCH("void cUnitView::loadView(cUnitPtr unit)")
}

void cUnitView::onStateChanged(cUnitPtr unit, vrx::Bool)
{
    VRX_TRY
    const vrx::Int state = unit->getState();
    if (state == -1)
        return;
    if (state == US_HIDDEN)
    {
        hide();
        return;
    }
    updateDimmish();
    show();
    VRX_CATCH("void cUnitView::onStateChanged(cUnitPtr unit, Bool reset_anim)")
}

void cUnitView::onUnitUpgraded(cUnitPtr unit) { onStateChanged(unit, true); }

void cUnitView::updateDimmish() {}

void cUnitView::showIcon(eStatusIcons icon, vrx::Bool show)
{
    if (show)
        m_status_icon = icon;
    else if (m_status_icon == icon)
        m_status_icon = STATUS_NONE;
}

void cUnitView::showDamagedIcon(vrx::Bool show) { showIcon(STATUS_DAMAGED, show); }

void cUnitView::showNoPowerIcon(vrx::Bool show) { showIcon(STATUS_NO_POWER, show); }

void cUnitView::startPowerOffEffect()
{
    VRX_TRY
    const cGameConfig& config = cGameConfig::getSingleton();
    m_power_off_left = config.m_power_off_time;
    m_power_off_tick = config.m_power_off_dt;
    m_power_off_chance = 0.0f;
    VRX_CATCH("void cUnitView::startPowerOffEffect()")
}

void cUnitView::stopPowerOffEffect()
{
    m_power_off_left = 0.0f;
    setDimmedFlag(true);
    updateDimmish();
}

void cUnitView::showDiagText(const vrx::UTFString& text)
{
    VRX_TRY
    if (!m_diag_text)
        return;
    m_diag_text->setText(text, true);
    m_diag_text->show();
    VRX_CATCH("void cUnitView::showDiagText(const UTFString& text)")
}

void cUnitView::hideDiagText()
{
    if (m_diag_text)
        m_diag_text->hide();
}
