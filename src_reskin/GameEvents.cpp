// The level's own events: the units the player does not own go up for sale when play begins, a
// random unit of the player's breaks down from time to time, and garbage drops on the waste cells.
// Every draw comes from the game's generator.
#include "Game.h"
#include "Units/Unit.h"
#include "Units/UnitType.h"
#include "Units/UnitsConfig.h"
#include "vrxCallStack.h"
#include "vrxLog.h"

#include <string>

// Only units the player does not own are marked for sale; the player's own units keep their sell
// state.
void cGame::selectLotForSale()
{
    VRX_TRY
    for (const cUnitPtr& unit : m_units)
        if (!unit->isPlayer())
            unit->setSellState(FOR_SELL);
    VRX_CATCH("void cGame::selectLotForSale()")
}

// Uses the same filter as damageWeights and walks a running sum, returning the first unit whose
// sum reaches the draw. With weights 2, 3 and 5, a draw of 0 to 2 picks the first unit, 3 to 5 the
// second and 6 to 10 the third.
cUnitPtr cGame::damageCandidate(vrx::Int draw, const cUnitPtr& last_damaged) const
{
    vrx::Int sum = 0;
    for (const cUnitPtr& unit : m_units)
    {
        const vrx::Int weight = unit->unitType()->Damage;
        if (unit == last_damaged || weight <= 0 || !unit->isNormalState())
            continue;
        sum += weight;
        if (sum >= draw)
            return unit;
    }
    return cUnitPtr();
}

// This must skip exactly the units damageCandidate skips; only then does any draw from 1 up to the
// total find a unit.
vrx::Int cGame::damageWeights(const cUnitPtr& last_damaged) const
{
    vrx::Int total = 0;
    for (const cUnitPtr& unit : m_units)
    {
        const vrx::Int weight = unit->unitType()->Damage;
        if (unit != last_damaged && weight > 0 && unit->isNormalState())
            total += weight;
    }
    return total;
}

void cGame::selectUnitForDamage()
{
    VRX_TRY
    const cUnitPtr last = m_last_damaged.lock();
    m_last_damaged.reset();
    const vrx::Int total = damageWeights(last);
    // The top draw, total + 1, damages nobody.
    const vrx::Int draw = static_cast<vrx::Int>(rangeRandom(vrx::Vector2(0.0f, static_cast<vrx::Float>(total + 1))));
    if (total > 0 && draw <= total)
        if (const cUnitPtr unit = damageCandidate(draw, last))
        {
            unit->setDamaged(true);
            m_last_damaged = unit;
            onActionFinished();
        }
    // The timer restarts whether or not a unit broke down.
    m_damage_timer = rangeRandom(m_no_damage_delay);
    VRX_CATCH("void cGame::selectUnitForDamage()")
}

void cGame::processDynGarbage(const vrx::Float& dt)
{
    VRX_TRY
    if (m_garbage_timer <= 0.0f)
        return;
    m_garbage_timer -= dt;
    if (m_garbage_timer > 0.0f)
        return;
    createDynamicGarbage();
    m_garbage_timer = rangeRandom(m_dyn_garbage_delay);
    VRX_CATCH("void cGame::processDynGarbage(const Float& dt)")
}

// Truncation turns the float draw over [0, count] into 0 to count. With a count of 4, an index of
// 4 is clamped to 3. The callers pass only non-empty lists.
vrx::Int cGame::drawIndex(vrx::Int count, const char* what)
{
    vrx::Int index = static_cast<vrx::Int>(rangeRandom(vrx::Vector2(0.0f, static_cast<vrx::Float>(count))));
    if (index >= count)
    {
        // The generator's top value lands on the count itself: the last entry stands in.
        vrx::logError(m_level_file_name + ": garbage " + what + " drawn at " + std::to_string(index) + " of " +
                        std::to_string(count) + "; the last one is taken");
        index = count - 1;
    }
    return index;
}

void cGame::createDynamicGarbage()
{
    VRX_TRY
    const vrx::Int pieces = static_cast<vrx::Int>(
        rangeRandom(vrx::Vector2(m_dyn_garbage_number.x, m_dyn_garbage_number.y + 1.0f)));
    if (pieces <= 0)
        return;
    tIntToUnitTypeMap listed;
    cUnitsConfig::getSingleton().getUnitTypesByCategory(listed, CATEGORY_DYNWASTE);
    if (listed.empty() || m_waste_cells.empty())
        return;
    const std::vector<cUnitTypePtr> types(listed.begin(), listed.end());
    std::vector<cUnitPtr> placed;
    // Each piece draws its own cell and type, and one that does not fit is skipped rather than
    // drawn again, so fewer pieces than were drawn may land.
    for (vrx::Int piece = 0; piece < pieces; ++piece)
    {
        const cUnitPtr cell = m_waste_cells[drawIndex(static_cast<vrx::Int>(m_waste_cells.size()), "cell")];
        const cUnitTypePtr type = types[drawIndex(static_cast<vrx::Int>(types.size()), "type")];
        const vrx::Vector2 cell_pos = cell->getCellPos();
        if (!canPutWasteHere(cell_pos, type))
            continue;
        const cUnitPtr unit = buildUnit(type->m_name, getTopLeftCell(cell_pos, type->Size), cell->getPosition());
        if (!unit)
            continue;
        unit->setState(US_IDLE, true);
        unit->setPlayer(true);
        unit->setCellPos(cell_pos);
        unit->startAlphaEffect();
        placed.push_back(unit);
    }
    // Pieces join the draw order only once all of them are built, and the economy is worked out
    // again once for the whole drop.
    for (const cUnitPtr& unit : placed)
        addToDrawOrder(unit);
    if (!placed.empty())
        onActionFinished();
    VRX_CATCH("void cGame::createDynamicGarbage()")
}

// Every cell under the type's footprint must exist, be a waste cell and have no holder. A 2 by 1
// type checks two cells starting from the top-left cell.
vrx::Bool cGame::canPutWasteHere(const vrx::Vector2& cell, cUnitTypePtr ut)
{
    VRX_TRY
    const vrx::Vector2 top_left = getTopLeftCell(cell, ut->Size);
    const vrx::Int width = static_cast<vrx::Int>(ut->Size.x);
    const vrx::Int height = static_cast<vrx::Int>(ut->Size.y);
    for (vrx::Int x = 0; x < width; ++x)
        for (vrx::Int y = 0; y < height; ++y)
        {
            const cUnitPtr at =
                getCellFromHash(top_left + vrx::Vector2(static_cast<vrx::Float>(x), static_cast<vrx::Float>(y)));
            if (!at || !at->getWasteCell() || at->getHolder())
                return false;
        }
    return true;
    VRX_CATCH("Bool cGame::canPutWasteHere(const Vector2& cell, cUnitTypePtr ut)")
}
