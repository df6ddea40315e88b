/*
 * Builds and drives the upgrade bar of a unit view. The constructor lays out the button and icon
 * and works out each upgrade's share from the number of levels of the unit's type. The owner then
 * moves the bar with setProgressValue, swaps button for icon while an upgrade runs, and calls
 * restart after each upgrade. A click orders the upgrade through s_upgrade_unit, and hovering
 * shows the price of the next level as a tooltip.
 */
#include "SpecialProgress.h"
#include "UIButton.h"
#include "LayoutFile.h"
#include "Game.h"
#include "Units/Unit.h"
#include "Units/UnitType.h"
#include "Units/UnitUpgrade.h"
#include "Units/UnitView.h"
#include "ui/views/uiPicture.h"
#include "vrxCallStack.h"
#include "vrxLog.h"
#include "vrxResourceManager.h"
#include "vrxXml.h"
#include "vrxXmlResource.h"

const vrx::String cSpecialProgress::LAYOUT_FILE = "UI/SpecialProgress.xml";

cSpecialProgress::fUpgradeUnit cSpecialProgress::s_upgrade_unit = nullptr;

namespace
{
    // The number of upgrade levels of the bar's unit type; 0 when it cannot be told.
    vrx::Int ladderSize(cUnitView* view)
    {
        // A view without a unit, or a unit without a type, counts as 0 levels.
        cUnitPtr unit = view ? view->unit() : cUnitPtr();
        if (!unit || !unit->unitType())
            return 0;
        return static_cast<vrx::Int>(unit->unitType()->m_upgrades.size());
    }
}

cSpecialProgress::cSpecialProgress(cUnitView* parent) : vrx::cControl(parent), m_unit_view(parent)
{
    VRX_TRY
    m_btn = new cUIButton(this);
    m_icon = new vrx::cPicture(this);
    vrx::XmlResourcePtr file;
    if (vrx::iXml* root = openLayoutFile(LAYOUT_FILE, file))
        loadXML(root);
    // One upgrade fills the share of the bar that leads from the first level to the last.
    const vrx::Int levels = ladderSize(parent);
    // Four levels give 1/(4-1) = 1/3; with 0 or 1 levels the share keeps its default of a third.
    if (levels > 1)
        m_part = 1.0f / static_cast<vrx::Float>(levels - 1);
    // The handlers find the bar again as the button's parent.
    m_btn->setOnClick(&cSpecialProgress::onClick_s);
    m_btn->setOnHover(&cSpecialProgress::onHover_s);
    m_btn->setOnUnhover(&cSpecialProgress::onUnhover_s);
    m_btn->show();
    m_icon->hide();
    VRX_CATCH("cSpecialProgress::cSpecialProgress(cUnitView* parent)")
}

cSpecialProgress::~cSpecialProgress() = default;

void cSpecialProgress::loadXML(vrx::iXml* xml_doc)
{
    VRX_TRY
    vrx::cControl::loadXML(xml_doc);
    vrx::iXml* child = nullptr;
    if (xml_doc->getChild("Btn", child) && child)
        m_btn->loadXML(child);
    if (xml_doc->getChild("Icon", child) && child)
        m_icon->loadXML(child);
    VRX_CATCH("void cSpecialProgress::loadXML(iXml* xml_doc)")
}

void cSpecialProgress::setBtnActive(vrx::Bool flag)
{
    VRX_TRY
    m_btn->active(flag);
    VRX_CATCH("void cSpecialProgress::setBtnActive(Bool flag)")
}

void cSpecialProgress::setProgressValue(const vrx::Float& value, const vrx::Float& start_part)
{
    VRX_TRY
    setAnimPosition(start_part + m_part * value);
    VRX_CATCH("void cSpecialProgress::setProgressValue(const Float& value, const Float& start_part)")
}

void cSpecialProgress::restart(const vrx::Float& part)
{
    VRX_TRY
    // The step that fills the bar (within half a step, against rounding) reached the last level.
    if (part + m_part >= 1.0f - m_part * 0.5f)
    {
        // The view forgets the bar and hands it to the scavenger: nothing of it is touched after.
        m_unit_view->deleteSpecProgress();
        return;
    }
    m_btn->show();
    m_icon->hide();
    setAnimPosition(part + m_part);
    VRX_CATCH("void cSpecialProgress::restart(const Float& part)")
}

void cSpecialProgress::hideBtn()
{
    VRX_TRY
    m_btn->hide();
    m_icon->show();
    VRX_CATCH("void cSpecialProgress::hideBtn()")
}

void cSpecialProgress::onClick()
{
    VRX_TRY
    cUnitPtr unit = m_unit_view->unit();
    // A view whose unit is gone takes the click without any effect.
    if (!unit)
        return;
    // The price tooltip is closed here because the button it belongs to is hidden next.
    onUnhover_s(m_btn);
    hideBtn();
    // Without an upgrade function set, the button and icon still swap but no upgrade starts.
    if (s_upgrade_unit)
        s_upgrade_unit(unit);
    VRX_CATCH("void cSpecialProgress::onClick()")
}

void cSpecialProgress::onClick_s(vrx::cView* btn)
{
    VRX_TRY
    if (cSpecialProgress* bar = dynamic_cast<cSpecialProgress*>(btn ? btn->getParent() : nullptr))
        bar->onClick();
    VRX_CATCH("void cSpecialProgress::onClick_s(cView* btn)")
}

const cUnitUpgradePtr cSpecialProgress::nextUpgrade() const
{
    VRX_TRY
    cUnitPtr unit = m_unit_view ? m_unit_view->unit() : cUnitPtr();
    if (!unit || !unit->unitType())
        return cUnitUpgradePtr();
    const std::vector<cUnitUpgradePtr>& upgrades = unit->unitType()->m_upgrades;
    // Level L orders entry L + 1: with four entries, a unit at level 3 asks for index 4 and gets
    // an empty pointer.
    const vrx::Int next = unit->upgradeLevel() + 1;
    // A unit at its last level has no next upgrade to price.
    if (next < 0 || next >= static_cast<vrx::Int>(upgrades.size()))
        return cUnitUpgradePtr();
    return upgrades[next];
    VRX_CATCH("const cUnitUpgradePtr cSpecialProgress::nextUpgrade() const")
}

void cSpecialProgress::onHover_s(vrx::cView* v)
{
    VRX_TRY
    cSpecialProgress* bar = dynamic_cast<cSpecialProgress*>(v ? v->getParent() : nullptr);
    cGame* game = cGame::getSingletonPtr();
    const cUnitUpgradePtr next = bar ? bar->nextUpgrade() : cUnitUpgradePtr();
    if (!next || !game)
        return;
    // The next level's price; an upgrade gives nothing of its own.
    const vrx::UTFString name = bar->m_btn->getLabel() ? bar->m_btn->getLabel()->getText() : vrx::UTFString();
    game->tooltips().showInOutResTip(name, next->ResUp, cGameResources(), bar->m_btn->getPosition());
    VRX_CATCH("void cSpecialProgress::onHover_s(cView* v)")
}

void cSpecialProgress::onUnhover_s(vrx::cView* /*btn*/)
{
    VRX_TRY
    if (cGame* game = cGame::getSingletonPtr())
        game->tooltips().toolBtnUnhovered();
    VRX_CATCH("void cSpecialProgress::onUnhover_s(cView* btn)")
}
