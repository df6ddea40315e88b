#include "LevelCommands.h"
#include "GameConfig.h"
#include "GameConstants.h"
#include "LevelGeometry.h"
#include "Units/Unit.h"
#include "Units/UnitType.h"
#include "Units/UnitUpgrade.h"
#include "ui/input/uiInputManager.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace vrx::test
{
    namespace
    {
        const std::set<std::string> kUnitVerbs = {"buy",     "sell",  "sellfast", "demolish",
                                                  "upgrade", "power", "eco"};

        cGameResources bundle(Int money, Int men)
        {
            cGameResources r;
            if (money != 0)
                r.addItem(RESOURCE_MONEY, money);
            if (men != 0)
                r.addItem(RESOURCE_MEN, men);
            return r;
        }

        std::string describe(const sSolutionStep& step)
        {
            std::string text = "line " + std::to_string(step.line) + " \"" + step.verb;
            if (!step.type.empty())
                text += " " + step.type;
            if (step.verb == "goal")
                text += " " + std::to_string(step.number);
            else if (step.verb != "builders" && step.verb != "wait" && step.verb != "menu")
                text += " " + std::to_string(static_cast<Int>(step.cell.x)) + " " + std::to_string(static_cast<Int>(step.cell.y));
            return text + "\"";
        }

        // The pointer moved to a point of the 1024 by 768 window through the interface's input.
        void moveMouse(const Vector2& at)
        {
            OIS::MouseState state;
            state.width = 1024;
            state.height = 768;
            state.X.abs = static_cast<int>(at.x);
            state.Y.abs = static_cast<int>(at.y);
            if (cInputManagerUI* input = cInputManagerUI::getSingletonPtr())
                input->mouseMoved(OIS::MouseEvent(nullptr, state));
        }

        Bool isWaste(const cUnitPtr& unit)
        {
            return unit->isCategoryOf(CATEGORY_WASTE) || unit->isCategoryOf(CATEGORY_DYNWASTE);
        }
    }

    Bool buyUnit(const cUnitPtr& unit) { return unit && unit->buy(); }

    Bool buyBuilders(cGame& game)
    {
        const auto& prices = cGameConfig::getSingleton().RES_PRICES;
        if (prices.empty() || game.getScore() < prices.front().second)
            return false;
        return game.buyRes(RESOURCE_MEN, prices.front().first, prices.front().second);
    }

    Int collectRent(cGame& game)
    {
        Int collected = 0;
        for (const cUnitPtr& u : tUnitsPtrVector(game.m_units.begin(), game.m_units.end()))
            if (u->isPlayer() && u->getStatusIcon() == STATUS_RENT)
            {
                u->giveRent();
                ++collected;
            }
        return collected;
    }

    sSolution parseSolution(const std::string& text)
    {
        sSolution solution;
        std::istringstream lines(text);
        std::string line;
        for (Int number = 1; std::getline(lines, line); ++number)
        {
            line = line.substr(0, line.find('#'));
            std::istringstream words(line);
            sSolutionStep step;
            step.line = number;
            if (!(words >> step.verb))
                continue;
            Bool read = true;
            if (step.verb == "repair")
                solution.repair = true;
            else if (step.verb == "rent")
                solution.rent = true;
            else if (step.verb == "build")
                read = static_cast<Bool>(words >> step.type >> step.cell.x >> step.cell.y);
            else if (kUnitVerbs.count(step.verb))
                read = static_cast<Bool>(words >> step.cell.x >> step.cell.y);
            else if (step.verb == "wait")
                read = static_cast<Bool>(words >> step.seconds);
            else if (step.verb == "goal")
                read = static_cast<Bool>(words >> step.number) && step.number >= 0;
            else if (step.verb != "builders" && step.verb != "menu")
                read = false;
            std::string more;
            if (!read || words >> more)
            {
                solution.error = "line " + std::to_string(number) + ": cannot read \"" + line + "\"";
                return solution;
            }
            if (step.verb != "repair" && step.verb != "rent")
                solution.steps.push_back(step);
        }
        return solution;
    }

    std::string readShippedSolution(Int level)
    {
        std::ifstream in(std::string(VRX_TEST_SOURCE_DIR) + "/tests/solutions/n" + std::to_string(level) + ".solution");
        std::stringstream text;
        text << in.rdbuf();
        return in ? text.str() : std::string();
    }

    cUnitPtr cSolutionPlayer::unitOn(const Vector2& cell) const
    {
        for (const cUnitPtr& u : m_game.m_units)
        {
            const cUnitTypePtr type = u->unitType();
            if (!type || u->isCategoryOf("cell") || u->isCategoryOf("vehicle") || u->isCategoryOf("peds"))
                continue;
            const Vector2 top_left = u->getTopLeftCell();
            if (cell.x >= top_left.x && cell.y >= top_left.y && cell.x < top_left.x + std::max(1.0f, type->Size.x) &&
                cell.y < top_left.y + std::max(1.0f, type->Size.y))
                return u;
        }
        return cUnitPtr();
    }

    Bool cSolutionPlayer::tryStep(const sSolutionStep& step)
    {
        cGameResources& stock = m_game.m_resources;
        if (step.verb == "build")
        {
            const UnitTypeId id = cUnitsConfig::getSingleton().typeIdOrNone(step.type);
            const cUnitTypePtr type = id >= 0 ? cUnitsConfig::getSingleton().unitType(id) : cUnitTypePtr();
            if (!type || type->m_upgrades.empty() || type->m_upgrades.front()->Plan.Level > m_game.m_level_num ||
                !stock.isEnough(type->m_upgrades.front()->ResUp) || m_game.isDragging())
                return false;
            // Dragged from the build menu and dropped with the pointer over the cell; a drop that
            // does not fit (the plot is still taken) is taken back.
            m_game.startDragHouse(type);
            moveMouse(m_game.cellCenterPoint(step.cell) + cGameConfig::getSingleton().m_units_drag_offset);
            m_game.processDragHouse(true);
            const Bool fits = m_game.m_drag_cell == step.cell && m_game.canBuildUnitHere(step.cell, type);
            m_game.stopDragHouse(!fits);
            return fits;
        }
        if (step.verb == "builders")
            return buyBuilders(m_game);
        if (step.verb == "wait")
            return false;
        if (step.verb == "menu")
            return true;
        if (step.verb == "goal")
            return step.number < static_cast<Int>(m_game.m_goals.m_goals.size());

        const cUnitPtr unit = unitOn(step.cell);
        if (!unit || unit->isLocked())
            return false;
        const cUnitTypePtr type = unit->unitType();
        if (step.verb == "buy")
            return !unit->isPlayer() && unit->getSellState() == FOR_SELL && unit->buyPrice() <= m_game.getScore() &&
                   buyUnit(unit);
        if (!unit->isPlayer())
            return false;
        if (step.verb == "sell" || step.verb == "sellfast")
        {
            if (!type->Trade || unit->isDamaged() || m_game.m_level_num <= 2)
                return false;
            m_game.gameController().sellUnit(unit, step.verb == "sellfast");
            return true;
        }
        if (step.verb == "demolish")
        {
            const cGameResources price = isWaste(unit) ? bundle(unit->destroyInMoney(), unit->destroyMenValue())
                                                       : bundle(0, unit->destroyMenValue());
            if (!stock.isEnough(price))
                return false;
            m_game.gameController().destroyUnit(unit);
            return true;
        }
        if (unit->isDamaged())
            return false;
        if (step.verb == "upgrade")
        {
            const Int next = unit->upgradeLevel() + 1;
            // Only a special building shows the bar whose button upgrades it.
            if (!unit->specProgress() || next >= static_cast<Int>(type->m_upgrades.size()) ||
                !stock.isEnough(type->m_upgrades[next]->ResUp))
                return false;
            m_game.gameController().upgradeUnit(unit);
            return true;
        }
        const Bool power = step.verb == "power";
        const std::vector<sFeature>& features = power ? type->m_power_features : type->m_eco_features;
        const Int next = (power ? unit->powerUpLevel() : unit->ecoUpLevel()) + 1;
        if (next >= static_cast<Int>(features.size()) || !features[next].isAvailable() ||
            !stock.isEnough(bundle(power ? type->powerUpPriceInMoney(next) : type->ecoUpPriceInMoney(next),
                                   type->getPriceInMen(next))))
            return false;
        m_game.gameController().giveUnitFeature(unit, power);
        return true;
    }

    void cSolutionPlayer::repairWhatBroke()
    {
        for (const cUnitPtr& u : tUnitsPtrVector(m_game.m_units.begin(), m_game.m_units.end()))
            if (u->isPlayer() && u->isDamaged() && !u->isLocked() &&
                m_game.m_resources.isEnough(bundle(u->repairMoneyValue(), u->repairMenValue())))
                m_game.gameController().repairUnit(u);
    }

    sSolutionRun cSolutionPlayer::play(const sSolution& solution, Float most, Float dt)
    {
        sSolutionRun run;
        size_t next = 0;
        Float waited_from = -1.0f;
        // A level that does not start play at once waits for the first command, with its clock
        // standing: the frames are bounded too.
        const Int frames = static_cast<Int>(2.0f * most / dt);
        for (Int f = 0; f < frames && m_game.m_game_state < RESULTS && m_game.m_level_time <= most; ++f)
        {
            if (m_game.m_game_state == READY && next == solution.steps.size())
                m_game.runLevel();
            if (m_game.m_active)
            {
                if (solution.rent)
                    collectRent(m_game);
                if (solution.repair)
                    repairWhatBroke();
                while (next < solution.steps.size())
                {
                    const sSolutionStep& step = solution.steps[next];
                    if (step.verb == "wait")
                    {
                        if (waited_from < 0.0f)
                        {
                            m_game.runLevel();
                            waited_from = m_game.m_level_time;
                        }
                        if (m_game.m_level_time - waited_from < step.seconds)
                            break;
                        waited_from = -1.0f;
                    }
                    else if (!tryStep(step))
                        break;
                    ++next;
                }
            }
            m_frame(dt);
        }
        run.time = m_game.m_level_time;
        run.won = m_game.m_game_state >= RESULTS;
        if (!run.won)
            run.stuck = next < solution.steps.size() ? "waits on " + describe(solution.steps[next])
                                                    : "every step done, goals still open";
        return run;
    }
}
