// The tool panel's action buttons: which of them a unit gets, which the player can pay for, what
// their tips show and what their clicks do.
#include "ToolPanel.h"
#include "Game.h"
#include "GameConstants.h"
#include "Tutorial/TutorialManager.h"
#include "UI/UIButton.h"
#include "Units/Unit.h"
#include "Units/UnitType.h"
#include "Units/UnitView.h"
#include "vrxCallStack.h"
#include "vrxLog.h"

#include <cassert>

namespace
{
    // Builds a resource set of money and men, adding only the nonzero amounts: bundle(0, 5) holds
    // a men item alone, and bundle(0, 0) is an empty set.
    cGameResources bundle(vrx::Int money, vrx::Int men)
    {
        cGameResources r;
        if (money != 0)
            r.addItem(RESOURCE_MONEY, money);
        if (men != 0)
            r.addItem(RESOURCE_MEN, men);
        return r;
    }

    // True only when a game exists and its stock covers the whole price; without a game every
    // priced button comes out inactive.
    vrx::Bool canPay(const cGameResources& price)
    {
        const cGame* game = cGame::getSingletonPtr();
        return game && game->m_resources.isEnough(price);
    }

    // Gates the destroy and sell buttons and picks the tutorial tips; it is 0 without a game, so
    // no level-gated button shows then.
    vrx::Int levelNumber()
    {
        const cGame* game = cGame::getSingletonPtr();
        return game ? game->m_level_num : 0;
    }

    // The actions run only while the level runs, never while it is paused.
    vrx::Bool levelRunning()
    {
        const cGame* game = cGame::getSingletonPtr();
        return game && game->m_active;
    }

    // Both waste categories get the same destroy button, the same price check and the same tip
    // bundle.
    vrx::Bool isWaste(const cUnitPtr& unit)
    {
        return unit->isCategoryOf(CATEGORY_WASTE) || unit->isCategoryOf(CATEGORY_DYNWASTE);
    }

    // A tip about the action is over once the action is chosen.
    void endTip(vrx::Int tip)
    {
        cTutorialManager* tutorial = cTutorialManager::getSingletonPtr();
        if (!tutorial)
            return;
        // The tip is stopped only if it is the one showing, but it is marked done in either case.
        if (tutorial->currentTip() == tip)
            tutorial->stopCurrentTip();
        tutorial->setDone(tip);
    }

    // The tip after an action that freed the input the tip had locked.
    void endLockingTip()
    {
        // Empties the tutorial's allowed views and units before stopping the tip, so the input
        // lock the tip set ends with it.
        clearTutorAllowedViews();
        clearTutorAllowedUnits();
        if (cTutorialManager* tutorial = cTutorialManager::getSingletonPtr())
            tutorial->stopCurrentTip();
    }

    // Null without a game, and every hover then returns without showing a tip.
    iLevelTooltips* tips()
    {
        cGame* game = cGame::getSingletonPtr();
        return game ? &game->tooltips() : nullptr;
    }
}

// Shows the buttons that apply to the acted unit, sets each one's active flag from whether the
// player can pay, and returns how many it showed. It hides none except a feature button whose next
// feature is unavailable.
vrx::Int cToolPanel::updateActions()
{
    VRX_TRY
    const cUnitPtr unit = actedUnit();
    // A locked unit gets no buttons at all, and the sell check further down is skipped as well.
    if (unit->isLocked())
        return 0;
    const cUnitTypePtr ut = unit->unitType();
    assert(unit->currentUpgrade() && "uu");

    // A unit that is not the player's can only be bought, at its buy price in money; it never gets
    // a repair, feature, destroy or sell button.
    if (!unit->isPlayer())
    {
        // Only a unit offered for sale can be bought: one that is not gets no button at all, as
        // the purchase would be refused.
        cUIButton* buy = button(TA_BUY_ENEMY_UNIT);
        if (!buy || unit->getSellState() != FOR_SELL)
            return 0;
        buy->active(canPay(bundle(unit->buyPrice(), 0)));
        buy->show();
        buy->setOnHover(&cToolPanel::onBuyEnemyUnitHover);
        buy->setOnUnhover(&cToolPanel::onBtnUnHover);
        return 1;
    }

    // Waste gets only the destroy button, priced in both money and men; repair and features are
    // never offered for it.
    vrx::Int count = 0;
    if (isWaste(unit))
    {
        if (cUIButton* destroy = button(TA_DESTROY))
        {
            destroy->setOnHover(&cToolPanel::onDestroyBtnHover);
            destroy->setOnUnhover(&cToolPanel::onBtnUnHover);
            destroy->show();
            destroy->active(canPay(bundle(unit->destroyInMoney(), unit->destroyMenValue())));
            count = 1;
        }
    }
    else if (unit->isCategoryOf(CATEGORY_HOUSE) || unit->isCategoryOf(CATEGORY_INDUSTRIAL) ||
             unit->isCategoryOf(CATEGORY_ECO_UNIT) || unit->isCategoryOf(CATEGORY_COMMERCIAL))
    {
        // A damaged building is offered repair in place of its feature upgrades, never both at
        // once.
        if (unit->isDamaged())
        {
            if (cUIButton* repair = button(TA_REPAIR))
            {
                ++count;
                repair->show();
                repair->setOnHover(&cToolPanel::onRepairBtnHover);
                repair->setOnUnhover(&cToolPanel::onBtnUnHover);
                repair->active(canPay(bundle(unit->repairMoneyValue(), unit->repairMenValue())));
            }
        }
        else
        {
            if (!ut->m_power_features.empty())
                count += updatePowerBtn(unit, ut);
            if (!ut->m_eco_features.empty())
                count += updateEcoBtn(unit, ut);
        }
        // Destroy needs a level past 1 and is withheld from a damaged unit for which getHDWD
        // holds; for these categories it costs men only, and the money comes out to the player
        // (see hoverBundle).
        cUIButton* destroy = button(TA_DESTROY);
        if (destroy && levelNumber() > 1 && !(unit->isDamaged() && unit->getHDWD()))
        {
            ++count;
            destroy->show();
            destroy->setOnHover(&cToolPanel::onDestroyBtnHover);
            destroy->setOnUnhover(&cToolPanel::onBtnUnHover);
            destroy->active(canPay(bundle(0, unit->destroyMenValue())));
        }
    }

    // Sell shows from level 3 on for an undamaged unit whose type has Trade, waste included; it
    // asks no price, so its active flag is left as it was.
    cUIButton* sell = button(TA_SELL_SLOW);
    if (sell && levelNumber() > 2 && ut->Trade && !unit->isDamaged())
    {
        sell->show();
        sell->setOnHover(&cToolPanel::onSellSlowBtnHover);
        sell->setOnUnhover(&cToolPanel::onBtnUnHover);
        const cGame* game = cGame::getSingletonPtr();
        // On level 3 the sell tip is asked for, unless a drag is under way at that moment.
        if (levelNumber() == 3 && !(game && game->isDragging()))
            askTip(13, sell);
        ++count;
    }
    return count;
    VRX_CATCH("Int cToolPanel::updateActions()")
}

// Shows the button of the unit's next feature of one kind and returns 1, or returns 0 when the
// type has none left. Example: power level 0 gives next 1, so slot TA_POWER_UP + 1 = 5.
vrx::Int cToolPanel::updateFeatureBtn(cUnitPtr unit, cUnitTypePtr ut, vrx::Bool power)
{
    VRX_TRY
    const std::vector<sFeature>& features = power ? ut->m_power_features : ut->m_eco_features;
    const vrx::Int n = static_cast<vrx::Int>(features.size());
    // next indexes the feature to give: with three features a unit at level 1 gets index 2; at
    // level 2 next is 3, equal to n, and nothing shows.
    const vrx::Int next = (power ? unit->powerUpLevel() : unit->ecoUpLevel()) + 1;
    if (n == 0 || next >= n)
        return 0;
    // Three buttons of each kind: a further level would take another action's button.
    if (next >= TOOL_FEATURE_BUTTONS)
    {
        vrx::logError(unit->unitText() + ": " + (power ? "power" : "eco") + " feature " + std::to_string(next + 1) +
                      " has no button on the tool panel (three at most)");
        return 0;
    }
    cUIButton* btn = button((power ? TA_POWER_UP : TA_ECO_UP) + next);
    if (!btn)
        return 0;
    // An unavailable feature hides its button and is not counted.
    if (!features[next].isAvailable())
    {
        btn->hide();
        return 0;
    }
    // The money price comes from the power or the eco table; the men price comes from
    // getPriceInMen for both kinds.
    const cGameResources price =
        bundle(power ? ut->powerUpPriceInMoney(next) : ut->ecoUpPriceInMoney(next), ut->getPriceInMen(next));
    // The click is bound only when the price can be paid, and only then can the level's tip be
    // asked for.
    if (canPay(price))
    {
        btn->active(true);
        btn->setOnClick(power ? &cToolPanel::onGivePowerFeature : &cToolPanel::onGiveEcoFeature);
        // Level 13 asks tip 22 for power and level 2 asks tip 10 for eco; giveFeature ends the
        // same tip once the feature is given.
        if (levelNumber() == (power ? 13 : 2))
            askTip(power ? 22 : 10, btn);
    }
    else
        btn->active(false);
    // m_tag carries the feature index to featureHover, which passes it on to showUpgradeTip.
    btn->m_tag = next;
    btn->setOnHover(power ? &cToolPanel::onPowerUpHover : &cToolPanel::onEcoUpHover);
    btn->setOnUnhover(&cToolPanel::onBtnUnHover);
    btn->enable();
    btn->show();
    return 1;
    VRX_CATCH("Int cToolPanel::updateFeatureBtn(cUnitPtr unit, cUnitTypePtr ut, Bool power)")
}

vrx::Int cToolPanel::updatePowerBtn(cUnitPtr unit, cUnitTypePtr ut) { return updateFeatureBtn(unit, ut, true); }

vrx::Int cToolPanel::updateEcoBtn(cUnitPtr unit, cUnitTypePtr ut) { return updateFeatureBtn(unit, ut, false); }

void cToolPanel::refreshActions()
{
    // Does nothing while the panel is hidden or its unit is gone.
    VRX_TRY
    if (!isOwnVisible() || !currentUnit())
        return;
    // The returned count is not needed here; shownSlots reports the row itself.
    updateActions();
    // A button that a refresh shows would stand where it stood last (maybe under another unit):
    // the row is laid out again whenever its buttons change.
    if (shownSlots() != m_row)
        layRow();
    VRX_CATCH("void cToolPanel::refreshActions()")
}

// Each action button is a direct child of the panel; the cast and its assert depend on that.
cToolPanel* cToolPanel::panelOf(vrx::cView* view)
{
    assert(view);
    cToolPanel* panel = dynamic_cast<cToolPanel*>(view->getParent());
    assert(panel && "panel");
    return panel;
}

// Clicks.

cUnitPtr cToolPanel::actedUnit() const
{
    // A button can be clicked only while the panel is open on a unit.
    assert(m_unit_view && "m_unit_view");
    // Every click and updateActions reach the unit through the view the panel was opened on.
    const cUnitPtr unit = m_unit_view->unit();
    assert(unit && "unit");
    return unit;
}

// Each click handler finds the panel from the button and, while the level is paused, returns at
// once and leaves the panel open.
void cToolPanel::onBuyEnemyUnit(vrx::cView* view)
{
    VRX_TRY
    cToolPanel* panel = panelOf(view);
    if (!levelRunning())
        return;
    panel->buyEnemyUnit();
    VRX_CATCH("void cToolPanel::onBuyEnemyUnit(cView* view)")
}

void cToolPanel::buyEnemyUnit()
{
    VRX_TRY
    const cUnitPtr unit = actedUnit();
    // The level is run again only after a purchase that went through; the panel closes either way.
    if (unit->buy())
        if (cGame* game = cGame::getSingletonPtr())
            game->runLevel();
    stop();
    VRX_CATCH("void cToolPanel::buyEnemyUnit()")
}

void cToolPanel::giveFeature(vrx::cView* btn, vrx::Bool power)
{
    VRX_TRY
    assert(btn && "feature_btn");
    cToolPanel* panel = panelOf(btn);
    if (!levelRunning())
        return;
    // The game controller applies the feature; the tip is ended and the panel is closed even when
    // no game exists.
    const cUnitPtr unit = panel->actedUnit();
    if (cGame* game = cGame::getSingletonPtr())
        game->gameController().giveUnitFeature(unit, power);
    endTip(power ? 22 : 10);
    panel->stop();
    VRX_CATCH("void cToolPanel::giveFeature(cView* btn, Bool power)")
}

void cToolPanel::onGiveEcoFeature(vrx::cView* btn) { giveFeature(btn, false); }

void cToolPanel::onGivePowerFeature(vrx::cView* btn) { giveFeature(btn, true); }

void cToolPanel::onRepair(vrx::cView* view)
{
    VRX_TRY
    cToolPanel* panel = panelOf(view);
    if (!levelRunning())
        return;
    panel->repair();
    VRX_CATCH("void cToolPanel::onRepair(cView* view)")
}

void cToolPanel::repair()
{
    VRX_TRY
    const cUnitPtr unit = actedUnit();
    if (cGame* game = cGame::getSingletonPtr())
        game->gameController().repairUnit(unit);
    // Only tip 15 frees the locked input here; any other tip keeps running.
    const cTutorialManager* tutorial = cTutorialManager::getSingletonPtr();
    if (tutorial && tutorial->currentTip() == 15)
        endLockingTip();
    stop();
    VRX_CATCH("void cToolPanel::repair()")
}

void cToolPanel::onSellSlow(vrx::cView* view)
{
    VRX_TRY
    cToolPanel* panel = panelOf(view);
    if (!levelRunning())
        return;
    const cUnitPtr unit = panel->actedUnit();
    // The sale goes through the game controller with false as its second argument; tip 13 ends and
    // the panel closes after it.
    if (cGame* game = cGame::getSingletonPtr())
        game->gameController().sellUnit(unit, false);
    endTip(13);
    panel->stop();
    VRX_CATCH("void cToolPanel::onSellSlow(cView* view)")
}

void cToolPanel::onDestroy(vrx::cView* view)
{
    VRX_TRY
    cToolPanel* panel = panelOf(view);
    if (!levelRunning())
        return;
    panel->destroy();
    VRX_CATCH("void cToolPanel::onDestroy(cView* view)")
}

void cToolPanel::destroy()
{
    VRX_TRY
    const cUnitPtr unit = actedUnit();
    if (cGame* game = cGame::getSingletonPtr())
        game->gameController().destroyUnit(unit);
    cTutorialManager* tutorial = cTutorialManager::getSingletonPtr();
    if (tutorial)
    {
        // Tips 12 and 30 both free the input, but only tip 12 is marked done, whatever tip was
        // showing.
        if (tutorial->currentTip() == 12 || tutorial->currentTip() == 30)
            endLockingTip();
        tutorial->setDone(12);
    }
    stop();
    VRX_CATCH("void cToolPanel::destroy()")
}

// Hovers.

cToolPanel::sHoverBundle cToolPanel::hoverBundle(vrx::Int slot, const cUnitPtr& unit)
{
    // in is what the player pays and out is what the player gets. Slots without a case here, such
    // as the feature buttons, give two empty sets.
    sHoverBundle b;
    switch (slot)
    {
    case TA_BUY_ENEMY_UNIT:
        b.in = bundle(unit->buyPrice(), 0);
        break;
    case TA_REPAIR:
        b.in = bundle(unit->repairMoneyValue(), unit->repairMenValue());
        break;
    case TA_SELL_SLOW:
        // Selling takes nothing from the player and gives sellSlowPrice(true) in money.
        b.out = bundle(unit->sellSlowPrice(true), 0);
        break;
    case TA_DESTROY:
        // Waste costs money and men to clear; any other unit costs men only and returns
        // destroyOutMoney to the player.
        if (isWaste(unit))
            b.in = bundle(unit->destroyInMoney(), unit->destroyMenValue());
        else
        {
            b.in = bundle(0, unit->destroyMenValue());
            b.out = bundle(unit->destroyOutMoney(), 0);
        }
        break;
    default:
        break;
    }
    return b;
}

void cToolPanel::resourcesHover(vrx::cView* btn, vrx::Int slot)
{
    VRX_TRY
    cToolPanel* panel = panelOf(btn);
    // currentUnit is used here rather than actedUnit, so a hover that comes once the unit is gone
    // shows nothing instead of asserting.
    const cUnitPtr unit = panel->currentUnit();
    iLevelTooltips* tooltips = tips();
    if (!unit || !tooltips)
        return;
    // Every button bound to these hovers is a cUIButton, whose label text and position the tip
    // uses.
    const cUIButton* button = static_cast<cUIButton*>(btn);
    const sHoverBundle b = hoverBundle(slot, unit);
    tooltips->showInOutResTip(button->getLabel()->getText(), b.in, b.out, button->getPosition());
    VRX_CATCH("void cToolPanel::resourcesHover(cView* btn, Int slot)")
}

void cToolPanel::featureHover(vrx::cView* btn, vrx::Bool is_power)
{
    VRX_TRY
    cToolPanel* panel = panelOf(btn);
    const cUnitPtr unit = panel->currentUnit();
    iLevelTooltips* tooltips = tips();
    if (!unit || !tooltips)
        return;
    const cUIButton* button = static_cast<cUIButton*>(btn);
    tooltips->showUpgradeTip(button->getLabel()->getText(), unit->unitType(), btn->m_tag, is_power,
                             button->getPosition(), unit);
    VRX_CATCH("void cToolPanel::featureHover(cView* btn, Bool is_power)")
}

void cToolPanel::onBuyEnemyUnitHover(vrx::cView* btn) { resourcesHover(btn, TA_BUY_ENEMY_UNIT); }
void cToolPanel::onRepairBtnHover(vrx::cView* btn) { resourcesHover(btn, TA_REPAIR); }
void cToolPanel::onSellSlowBtnHover(vrx::cView* btn) { resourcesHover(btn, TA_SELL_SLOW); }
void cToolPanel::onDestroyBtnHover(vrx::cView* btn) { resourcesHover(btn, TA_DESTROY); }
void cToolPanel::onEcoUpHover(vrx::cView* btn) { featureHover(btn, false); }
void cToolPanel::onPowerUpHover(vrx::cView* btn) { featureHover(btn, true); }

// One unhover serves every button, whatever kind of tip it showed.
void cToolPanel::onBtnUnHover(vrx::cView*)
{
    VRX_TRY
    if (iLevelTooltips* tooltips = tips())
        tooltips->toolBtnUnhovered();
    VRX_CATCH("void cToolPanel::onBtnUnHover(cView* btn)")
}
