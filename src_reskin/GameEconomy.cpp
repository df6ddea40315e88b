// The level's economy: power, ecology, side effects, population and rent, every figure worked out
// again from the units after each change, in an order fixed by what each step reads.
#include "Game.h"
#include "UI/ToolPanel.h"
#include "Awards/AwardManager.h"
#include "GameConfig.h"
#include "GameConstants.h"
#include "GameSounds.h"
#include "Units/Unit.h"
#include "Units/UnitType.h"
#include "Units/ViewState.h"
#include "vrxCallStack.h"
#include "ui/input/uiInputManager.h"
#include "vrxLog.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
    // A unit that may change the power balance and whose type switches it off in a shortage.
    struct sPowerUser
    {
        // The unit whose power is switched on or off once its turn in the budget comes.
        cUnitPtr unit;
        // The type's Blackout value copied when the unit is collected; a lower value is served
        // sooner, so a unit of 1 gets power before a unit of 2.
        vrx::Int blackout;
    };
}

// Power goes first because updatePplValue counts only units that have power on, so the people
// figure must see this round's blackouts; the interface and diagnostics come last so they show the
// figures just worked out.
void cGame::onActionFinished()
{
    VRX_TRY
    checkPowerBalance();
    updateEcoValue();
    updateSideEffects();
    updatePplValue();
    updateRent();
    // For GOAL_UNIT_COUNT, cGameGoals::update only marks every goal of that kind for a recount;
    // the empty unit and zero number are not read.
    m_goals.update(GOAL_UNIT_COUNT, cUnitPtr(), 0);
    // The plots and the preview under a dragged building follow the new figures.
    if (m_is_dragging)
        processDragHouse(true);
    updateUI();
    updateDiagInfo();
    VRX_CATCH("void cGame::onActionFinished()")
}

void cGame::updateUI()
{
    VRX_TRY
    levelInterface().update();
    if (m_tool_panel)
        m_tool_panel->updateSelection();
    // Without an input manager the pointer counts as at the origin, so only a unit whose rect
    // holds (0, 0) is treated as pointed at.
    vrx::Vector2 mouse = vrx::Vector2::ZERO;
    if (vrx::cInputManagerUI* input = vrx::cInputManagerUI::getSingletonPtr())
        mouse = input->getMousePosition();
    // The units off the pointer first, then those under it: what the pointer's unit shows is not
    // taken back by another unit after it.
    std::vector<cUnitPtr> pointed;
    for (const cUnitPtr& unit : m_units)
    {
        // Only commercial units whose type has Rent refresh a rent icon; other rent payers show
        // none.
        if (unit->unitType()->Rent && unit->isCategoryOf(CATEGORY_COMMERCIAL))
            unit->updateRentIcon();
        unit->setChanged(true);
        // A unit with no current state can never be under the pointer and always gets
        // pointerOffAfterChange.
        if (unit->currentState() && unit->currentState()->pointInRect(mouse))
            pointed.push_back(unit);
        else
            unit->pointerOffAfterChange();
    }
    for (const cUnitPtr& unit : pointed)
        unit->hovered();
    VRX_CATCH("void cGame::updateUI()")
}

void cGame::updateDiagInfo()
{
    VRX_TRY
    auto pair = [](const vrx::Vector2& v) {
        return "(" + std::to_string(static_cast<vrx::Int>(v.x)) + ", " + std::to_string(static_cast<vrx::Int>(v.y)) + ") ";
    };
    vrx::String text;
    if (m_is_dragging)
        text = "cell " + pair(m_drag_cell) + "offset " + pair(m_drag_start_pos) + "field offset " + pair(m_field_offset);
    else
    {
        // Units refresh their own diagnostics only when no building is being dragged.
        for (const cUnitPtr& unit : m_units)
            unit->updateDiagInfo(m_show_diag);
        text = "Distr num: " + std::to_string(m_level_info.m_district) + " Level num: " +
               std::to_string(m_level_info.m_level) + " Levelname:n" + std::to_string(m_level_info.m_level) +
               " Free: " + std::to_string(freeCellsNumber()) + " EcoEffect: " + std::to_string(m_eco_effect);
    }
    levelInterface().updateDiagInfo(m_show_diag, vrx::UTFString(text));
    VRX_CATCH("void cGame::updateDiagInfo()")
}

vrx::Int toWholeNumber(vrx::Float value)
{
    return static_cast<vrx::Int>(value + 0.5f);
}

// Supply starts from the level's own power. Only units that can modify the balance add supply and
// consumption, and every one of them counts whatever its state. The multiplier, by contrast, comes
// only from units in their normal or upgrade state with a positive factor, and the factors
// multiply: 1.2 and 1.5 give 1.8.
void cGame::updatePowerBalance()
{
    VRX_TRY
    vrx::Int supply = m_level_power;
    vrx::Int consumption = 0;
    vrx::Float mult = 1.0f;
    for (const cUnitPtr& unit : m_units)
    {
        if (!unit->canModifyPowerBalance())
            continue;
        supply += unit->powerSupply();
        consumption += unit->powerConsumption();
        const vrx::Float unit_mult = unit->powerMult();
        if (unit_mult > 0.0f && (unit->isNormalState() || unit->getState() == US_UPGRADE))
            mult *= unit_mult;
    }
    m_power_supply = supply;
    m_power_consumption = consumption;
    m_power_mult = mult;
    VRX_CATCH("void cGame::updatePowerBalance()")
}

vrx::Bool cGame::isPowerBalanceOk() const
{
    // The multiplier is not applied here, so a shortage is judged on raw supply and consumption;
    // equal figures count as enough.
    return m_power_consumption <= m_power_supply;
}

void cGame::setPowerOnAllUnits()
{
    VRX_TRY
    for (const cUnitPtr& unit : m_units)
        if (unit->canModifyPowerBalance())
            unit->setPowerOn(true);
    VRX_CATCH("void cGame::setPowerOnAllUnits()")
}

// When raw consumption passes raw supply, units are switched off in Blackout order. Units of other
// owners are served before the player's, and the budget used for this is the supply multiplied by
// the power multiplier.
void cGame::checkPowerBalance()
{
    VRX_TRY
    updatePowerBalance();
    if (isPowerBalanceOk())
    {
        setPowerOnAllUnits();
        return;
    }
    m_power_shortage = true;
    std::vector<sPowerUser> others;
    std::vector<sPowerUser> players;
    for (const cUnitPtr& unit : m_units)
    {
        if (!unit->canModifyPowerBalance())
            continue;
        const vrx::Int blackout = unit->unitType()->Blackout;
        // A Blackout of 0 keeps a unit out of the budget entirely, so its consumption is never
        // taken from the supply shared by the others.
        if (blackout == 0)
        {
            // Units that are never switched off must not need switching.
            if (!unit->isPowerOn() || unit->powerConsumption() > 0)
                vrx::logError(m_level_file_name + ": " + unit->unitText() +
                              " is never switched off but is unpowered or consumes power; it is left as it is");
            continue;
        }
        // A negative Blackout is logged but still served, and it sorts ahead of every positive
        // value.
        if (blackout < 0)
            vrx::logError(m_level_file_name + ": " + unit->unitText() + " has Blackout " +
                          std::to_string(blackout) + "; it is served before the units of Blackout 1");
        (unit->isPlayer() ? players : others).push_back({unit, blackout});
    }
    // Lower Blackout first, and within one value the unit made first: a stable sort serves any
    // value, however large or below zero.
    auto byBlackout = [](const sPowerUser& a, const sPowerUser& b) { return a.blackout < b.blackout; };
    std::stable_sort(others.begin(), others.end(), byBlackout);
    std::stable_sort(players.begin(), players.end(), byBlackout);
    // The consumption of a unit left without power is still taken from the budget.
    vrx::Int budget = toWholeNumber(static_cast<vrx::Float>(m_power_supply) * m_power_mult);
    // All other units come before the player's, so a player's unit gets power only from what the
    // rest leave over.
    for (const std::vector<sPowerUser>* list : {&others, &players})
        for (const sPowerUser& user : *list)
        {
            budget -= user.unit->powerConsumption();
            user.unit->setPowerOn(budget >= 0);
        }
    VRX_CATCH("void cGame::checkPowerBalance()")
}

// The multiplier is applied only to a surplus: a balance of 5 with a multiplier of 1.5 shows 8,
// while a deficit of -3 is shown as -3.
vrx::Int cGame::getPowetBalance() const
{
    const vrx::Int balance = m_power_supply - m_power_consumption;
    if (balance > 0)
        return toWholeNumber(static_cast<vrx::Float>(balance) * m_power_mult);
    return balance;
}

// The first pass sums the eco effect of units in their normal state and multiplies the positive
// eco factors. The second pass adds each modifying unit's eco value to the level's base, and the
// factor is applied only when that total is above zero.
void cGame::updateEcoValue()
{
    VRX_TRY
    vrx::Float effect = 0.0f;
    vrx::Float mult = 1.0f;
    tUnitsPtrList specials;
    for (const cUnitPtr& unit : m_units)
    {
        const vrx::Bool normal = unit->isNormalState();
        if (normal)
            effect += unit->ecoEffect();
        const vrx::Float unit_mult = unit->ecoMult();
        if (unit_mult > 0.0f && (normal || unit->getState() == US_UPGRADE))
            mult *= unit_mult;
        if (normal && (unit->isTypeOf("AirControl") || unit->isTypeOf("WaterCleaner")))
            specials.push_back(unit);
    }
    m_eco_effect = toWholeNumber(effect);

    vrx::Int value = m_base_ecology;
    for (const cUnitPtr& unit : m_units)
    {
        if (!unit->canModifyEcology())
            continue;
        vrx::Int v = unit->ecoValue();
        // Houses and industry pollute less near eco units, but never gain from them.
        if (v < 0 && (unit->isCategoryOf(CATEGORY_HOUSE) || unit->isCategoryOf(CATEGORY_INDUSTRIAL)))
            v = std::min(v + m_eco_effect, 0);
        value += v;
    }
    if (value > 0)
        value = toWholeNumber(static_cast<vrx::Float>(value) * mult);

    // Music changes only when the value crosses the critical line. With a line of 50, moving from
    // 40 to 60 plays the good track and 60 to 40 the bad one, while 60 to 70 keeps the current
    // track.
    const vrx::Int critical = cGameConfig::getSingleton().m_critical_eco_value;
    const vrx::Int old_value = m_eco_value;
    if (old_value <= critical && value >= critical)
        playEcoMusic(true);
    else if (old_value >= critical && value < critical)
        playEcoMusic(false);

    m_eco_value = value;
    m_goals.updateOneParamGoal(m_eco_value, GOAL_ECOLOGY);
    for (const cUnitPtr& unit : specials)
        unit->showNoEcoIcon(m_eco_value <= 0);
    VRX_CATCH("void cGame::updateEcoValue()")
}

void cGame::playEcoMusic(vrx::Bool good)
{
    VRX_TRY
    const vrx::Int district = m_level_info.m_district;
    // The district indexes both music tables, so a value outside them must stop before either
    // table is read.
    if (district < 0 || district >= DISTRICTS_COUNT)
    {
        vrx::logError(m_level_file_name + ": district " + std::to_string(district) +
                      " has no ecology music; the music plays on");
        return;
    }
    // The old track is dropped first; without a sound manager the level is left with no ecology
    // music.
    if (m_eco_music)
        m_eco_music.reset();
    if (cGameSounds* sounds = cGameSounds::getSingletonPtr())
        m_eco_music = sounds->playMusic(good ? GOOD_ECO_SOUNDS[district] : BAD_ECO_SOUNDS[district]);
    VRX_CATCH("void cGame::playEcoMusic(Bool good)")
}

// Every unit's side values are reset before they are summed, so a unit with no generator in range
// ends at 0. Only houses receive effects, and effects from overlapping generators add: two
// generators of 0.1 give a house 0.2.
void cGame::updateSideEffects()
{
    VRX_TRY
    // The houses, in the level's order, picked out once rather than once a generator.
    std::vector<cUnitPtr> houses;
    for (const cUnitPtr& unit : m_units)
    {
        unit->setSideEcoEffect(0.0f);
        unit->setSideEcoSellBuyBonus(0.0f);
        unit->setSidePplEffect(0.0f);
        if (unit->isCategoryOf(CATEGORY_HOUSE))
            houses.push_back(unit);
    }
    for (const cUnitPtr& generator : m_units)
    {
        const vrx::Bool eco = generator->isGenerateSideEcoEffect();
        const vrx::Bool ppl = generator->isGenerateSidePplEffect();
        if (!eco && !ppl)
            continue;
        const cUnitTypePtr type = generator->unitType();
        const vrx::Int level = generator->ecoUpLevel();
        // Each generator's values are read once, at its current eco upgrade level, and then
        // applied to every house in its area.
        const vrx::Float eco_effect = type->ecoSideEffectValue(level);
        const vrx::Float bonus = type->ecoSellBuyBonus(level);
        const vrx::Float ppl_effect = type->pplSideEffectValue(level);
        for (const cUnitPtr& house : houses)
        {
            if (!generator->inSideEffectArea(house))
                continue;
            if (eco)
            {
                house->setSideEcoEffect(house->getSideEcoEffect() + eco_effect);
                house->setSideEcoSellBuyBonus(house->getSideEcoSellBuyBonus() + bonus);
            }
            if (ppl)
                house->setSidePplEffect(house->getSidePplEffect() + ppl_effect);
        }
    }
    VRX_CATCH("void cGame::updateSideEffects()")
}

// Unlike updateSideEffects, this works for any unit, including one that is not a house, such as a
// building being placed. It overwrites the candidate's side eco effect and does not touch its sell
// and buy bonus.
vrx::Float cGame::calcSideEcoEffect(cUnitPtr candidate)
{
    VRX_TRY
    vrx::Float sum = 0.0f;
    for (const cUnitPtr& generator : m_units)
        if (generator->isGenerateSideEcoEffect() && generator->inSideEffectArea(candidate))
            sum += generator->unitType()->ecoSideEffectValue(generator->ecoUpLevel());
    candidate->setSideEcoEffect(sum);
    return sum;
    VRX_CATCH("Float cGame::calcSideEcoEffect(cUnitPtr candidate)")
}

// This mirrors calcSideEcoEffect for the population side effect and overwrites only that value on
// the candidate.
vrx::Float cGame::calcSidePplEffect(cUnitPtr candidate)
{
    VRX_TRY
    vrx::Float sum = 0.0f;
    for (const cUnitPtr& generator : m_units)
        if (generator->isGenerateSidePplEffect() && generator->inSideEffectArea(candidate))
            sum += generator->unitType()->pplSideEffectValue(generator->ecoUpLevel());
    candidate->setSidePplEffect(sum);
    return sum;
    VRX_CATCH("Float cGame::calcSidePplEffect(cUnitPtr candidate)")
}

// People are counted only from Population units that are undamaged and powered and are idle,
// upgrading or being destroyed. They are then spread over the units that have room, in list order:
// 25 people across three units of room 10 fill them as 10, 10 and 5.
void cGame::updatePplValue()
{
    VRX_TRY
    vrx::Int people = 0;
    for (const cUnitPtr& unit : m_units)
    {
        const vrx::Int state = unit->getState();
        if (unit->unitType()->Population && !unit->isDamaged() && unit->isPowerOn() &&
            (state == US_IDLE || state == US_UPGRADE || state == US_DESTROY))
            people += unit->pplValue(true);
    }
    m_ppl_value = people;
    m_goals.updateOneParamGoal(m_ppl_value, GOAL_POPULATION);
    awards().ruleXmoreY(AWARD_POPULATION, m_ppl_value);

    // The people go to the units that take them in list order until none are left.
    vrx::Int left = m_ppl_value;
    for (const cUnitPtr& unit : m_units)
    {
        const vrx::Int most = unit->unitType()->pplMaxValue(unit->ecoUpLevel());
        if (most <= 0)
            continue;
        // A unit with room that is not in its normal state is set to 0 and takes none of the
        // people, so the rest pass on to the next unit.
        if (!unit->isNormalState())
        {
            unit->setDynPplValue(0);
            continue;
        }
        // The clamp at 0 keeps a negative total from giving any unit a negative share.
        const vrx::Int taken = std::max(0, std::min(left, most));
        unit->setDynPplValue(taken);
        left -= taken;
    }
    VRX_CATCH("void cGame::updatePplValue()")
}

// Negative rents count as 0. The return value leaves out the bonus, which goes only into
// m_common_rent. Houses 100 and other units 50 give a sum of 150; units with bonuses of 0.1 and
// 0.05 then add 15 and 8, for 173.
vrx::Int cGame::updateCommonRent()
{
    VRX_TRY
    m_houses_rent = 0;
    m_other_rent = 0;
    for (const cUnitPtr& unit : m_units)
    {
        if (!unit->unitType()->Rent || !unit->isNormalState())
            continue;
        const vrx::Int rent = std::max(0, unit->rentValue(true));
        (unit->isCategoryOf(CATEGORY_HOUSE) ? m_houses_rent : m_other_rent) += rent;
    }
    const vrx::Int sum = m_houses_rent + m_other_rent;
    // Each bonus unit's share is made whole on its own.
    vrx::Int bonus = 0;
    for (const cUnitPtr& unit : m_units)
    {
        if (!unit->unitType()->Rent || !unit->isNormalState() || unit->isCategoryOf(CATEGORY_HOUSE))
            continue;
        const vrx::Float unit_bonus = unit->rentBonus();
        if (unit_bonus > 0.0f)
            bonus += toWholeNumber(unit_bonus * static_cast<vrx::Float>(sum));
    }
    m_common_rent = sum + bonus;
    return sum;
    VRX_CATCH("Int cGame::updateCommonRent()")
}

void cGame::updateRent()
{
    VRX_TRY
    updateCommonRent();
    levelInterface().updateCurrentRent(m_common_rent);
    m_goals.update(GOAL_INCOME, cUnitPtr(), m_common_rent);
    VRX_CATCH("void cGame::updateRent()")
}
