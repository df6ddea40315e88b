/*
 * Plays a level from a recorded solution script, either by calling the game's commands directly
 * or, with the tutorial on, by feeding pointer moves and clicks through the interface's input.
 * parseSolution turns the text into ordered steps plus two standing flags. In play, each frame
 * first lets answerTip deal with a tutorial card, then collects rents and repairs, then advances
 * through the steps while tryStep (or clickStep for the tutorial player) succeeds. cSolutionPlayer
 * keeps state across frames: the tip on screen with its frame counters, the step under way with
 * its unit's look, and commands already given by a tip's clicks, so a step can count work a tip
 * did for it. Paced play spends time only through whole frames, so every pause also moves the
 * level clock.
 */
#include "LevelCommands.h"
#include "GameCalls.h"
#include "GameConfig.h"
#include "GameConstants.h"
#include "LevelGeometry.h"
#include "Units/Unit.h"
#include "Units/UnitType.h"
#include "Units/UnitUpgrade.h"
#include "Units/ViewState.h"
#include "Tutorial/BriefTip.h"
#include "Tutorial/TutorialManager.h"
#include "UI/GoalBrief.h"
#include "UI/GoalsPanel.h"
#include "UI/HousePanel.h"
#include "UI/HouseView.h"
#include "UI/LevelUI.h"
#include "UI/ParamPanel.h"
#include "UI/ToolPanel.h"
#include "UI/UIButton.h"
#include "ui/input/uiInputManager.h"
#include "ui/views/uiMultilineText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

namespace vrx::test
{
    namespace
    {
        // The verbs whose step names a unit by one cell: the parser reads just "x y" after them,
        // and paced play notes that unit's look before deciding on such a step. "repair" is not
        // here because it is a standing order.
        const std::set<std::string> kUnitVerbs = {"buy",     "sell",  "sellfast", "demolish",
                                                  "upgrade", "power", "eco"};

        // Only nonzero amounts become items, so a price with no money or no men asks for nothing
        // of that resource; for example, bundle(0, 3) holds three men and no money item.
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

        // The mouse at a point of the 1024 by 768 window.
        OIS::MouseState mouseAt(const Vector2& at)
        {
            OIS::MouseState state;
            state.width = 1024;
            state.height = 768;
            state.X.abs = static_cast<int>(at.x);
            state.Y.abs = static_cast<int>(at.y);
            return state;
        }

        // The pointer moved to a point of the window through the interface's input.
        void moveMouse(const Vector2& at)
        {
            // Without an input manager, no interface was built and the move is dropped without
            // notice. Otherwise the move goes through gameCall with a label, like every other
            // pointer event sent here.
            if (cInputManagerUI* input = cInputManagerUI::getSingletonPtr())
                gameCall("a mouse move", [input, at] { input->mouseMoved(OIS::MouseEvent(nullptr, mouseAt(at))); });
        }

        // The tips whose building follows the pointer to a lot: the three with a glowing ghost, and
        // the one that asks for any free lot.
        Bool isDropTip(Int tip) { return tip == 3 || tip == 5 || tip == 9 || tip == 25; }

        // Frames before a tip is answered (and between answers), and the frames it is answered for.
        constexpr Int kReadFrames = 5;
        // answerTip stops answering a tip after 600 frames past its reading time; its comment
        // calls this a minute, which holds for frames of a tenth of a second.
        constexpr Int kPatientFrames = 600;

        // The command was given to the unit since it looked so: it went, changed hands, took up the
        // work (which holds it) or has the feature.
        Bool commandGiven(const std::string& verb, const sUnitLook& before, const sUnitLook& now)
        {
            // A unit that became locked since the first look has taken up the work a command
            // gives, so every verb counts that as given.
            const Bool took_up = now.locked && !before.locked;
            if (verb == "buy")
                return now.player != before.player;
            if (verb == "eco")
                return now.eco != before.eco || took_up;
            if (verb == "power")
                return now.power != before.power || took_up;
            if (verb == "repair")
                return now.damaged != before.damaged || took_up;
            // Sell, demolish and any other verb count as given when the unit left the game's list
            // or changed owner.
            return !now.present || now.player != before.player || took_up;
        }

        sUnitLook lookAt(cGame& game, const cUnitPtr& unit)
        {
            sUnitLook look;
            // present compares the same pointer against the current list. The other fields are
            // read from the unit itself even after it has left the list.
            look.present = std::find(game.m_units.begin(), game.m_units.end(), unit) != game.m_units.end();
            look.player = unit->isPlayer();
            look.locked = unit->isLocked();
            look.eco = unit->ecoUpLevel();
            look.power = unit->powerUpLevel();
            look.damaged = unit->isDamaged();
            return look;
        }

        // The tool panel's buttons of each command: the first and how many (a feature has one a level).
        struct sToolSlots
        {
            const char* verb;
            Int first;
            Int count;
        };
        // Order matters. toolVerb returns the first slot range that holds a button, while
        // unitCommandByClicks takes the last entry whose verb matches and falls back to TA_DESTROY
        // for any verb not listed. Eco and power span TOOL_FEATURE_BUTTONS slots, one for each
        // level.
        const sToolSlots kToolSlots[] = {{"buy", TA_BUY_ENEMY_UNIT, 1},
                                         {"eco", TA_ECO_UP, TOOL_FEATURE_BUTTONS},
                                         {"power", TA_POWER_UP, TOOL_FEATURE_BUTTONS},
                                         {"repair", TA_REPAIR, 1},
                                         {"sell", TA_SELL_SLOW, 1},
                                         {"demolish", TA_DESTROY, 1}};

        Bool isWaste(const cUnitPtr& unit)
        {
            // A demolish step charges waste units their money price as well as men, while other
            // units cost men only.
            return unit->isCategoryOf(CATEGORY_WASTE) || unit->isCategoryOf(CATEGORY_DYNWASTE);
        }
    }

    // A null unit gives false without any call.
    Bool buyUnit(const cUnitPtr& unit) { return unit && unit->buy(); }

    Bool buyBuilders(cGame& game)
    {
        const auto& prices = cGameConfig::getSingleton().RES_PRICES;
        // The first entry of the workers' price table is bought: its second is compared with the
        // score first, so an unaffordable lot returns false without calling buyRes.
        if (prices.empty() || game.getScore() < prices.front().second)
            return false;
        return game.buyRes(RESOURCE_MEN, prices.front().first, prices.front().second);
    }

    namespace
    {
        Bool waitsWithRent(const cUnitPtr& u)
        {
            // Only the player's units whose status icon shows rent, and which the tutorial allows,
            // are counted.
            return u->isPlayer() && u->getStatusIcon() == STATUS_RENT && isTutorAllowedUnit(u);
        }
    }

    Int collectRent(cGame& game)
    {
        Int collected = 0;
        // The loop walks a copy of the unit list, so it is unaffected if giving rent changes the
        // game's list.
        for (const cUnitPtr& u : tUnitsPtrVector(game.m_units.begin(), game.m_units.end()))
            if (waitsWithRent(u))
            {
                u->giveRent();
                ++collected;
            }
        return collected;
    }

    Float cSolutionPlayer::readingSeconds(const std::string& text)
    {
        std::istringstream words(text);
        Int count = 0;
        for (std::string word; words >> word;)
            ++count;
        // For example, a four-word text takes 1.5 + 4/3, about 2.83 seconds.
        return kReadSeconds + static_cast<Float>(count) / kWordsPerSecond;
    }

    Float cSolutionPlayer::briefSeconds(const cGoalBrief& brief) const
    {
        // Outside a player's pace, every description is looked at for a fixed half second.
        return m_pace ? readingSeconds(brief.descr()->getText().asUTF8()) : 0.5f;
    }

    void cSolutionPlayer::collectRents()
    {
        if (!m_pace)
        {
            collectRent(m_game);
            return;
        }
        // One icon a click: the pointer goes to it first, and the rent may have gone by itself by then.
        for (const cUnitPtr& u : tUnitsPtrVector(m_game.m_units.begin(), m_game.m_units.end()))
            if (waitsWithRent(u))
            {
                // The pointer travel runs frames, and the rent can be taken or lapse meanwhile, so
                // the icon is checked again before collecting.
                settle(kPointSeconds);
                if (waitsWithRent(u))
                    u->giveRent();
            }
    }

    // Each line is cut at "#" and split into words; lines with no words are skipped but still
    // counted. The first unreadable line ends parsing with an error and keeps the steps read so
    // far. For example, "wait 2.5 # pause" gives a wait of 2.5 seconds, while "buy 3" or "sell 3 4
    // x" stops with an error.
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
            // repair and rent only set flags and are never pushed as steps.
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
            // A word left over after the expected fields makes the line unreadable, just as a
            // missing field does.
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
        // VRX_TEST_SOURCE_DIR is the sources' root as a macro. For example, level 3 reads
        // tests/solutions/n3.solution under it.
        std::ifstream in(std::string(VRX_TEST_SOURCE_DIR) + "/tests/solutions/n" + std::to_string(level) + ".solution");
        std::stringstream text;
        text << in.rdbuf();
        // The input stream is tested after the copy, so a file that could not be opened gives an
        // empty string.
        return in ? text.str() : std::string();
    }

    // Returns the first unit in list order whose footprint covers the cell. Cells, vehicles,
    // pedestrians and typeless units are skipped. A size under one counts as one on that axis, so
    // a unit with top-left 2,3 and size 2 by 1 covers cells 2,3 and 3,3.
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

    // Outside the tutorial, checks what the interface would allow and calls the game or its
    // controller directly. Only a true result makes play move on to the next step.
    Bool cSolutionPlayer::tryStep(const sSolutionStep& step)
    {
        // Upgrades (the special building's own bar) and quick sales have no button of the tool
        // panel: the tutorial player gives them as the plain player does, where the tutorial lets
        // the building take clicks.
        if (m_tutorial && step.verb != "wait" && step.verb != "upgrade" && step.verb != "sellfast")
            return clickStep(step);
        cGameResources& stock = m_game.m_resources;
        if (step.verb == "build")
        {
            // typeIdOrNone gives a negative id for an unknown name, which leaves type empty and
            // refuses the step.
            const UnitTypeId id = cUnitsConfig::getSingleton().typeIdOrNone(step.type);
            const cUnitTypePtr type = id >= 0 ? cUnitsConfig::getSingleton().unitType(id) : cUnitTypePtr();
            // A building is refused when its first plan needs a later level, when the stock cannot
            // pay its first upgrade's price, or when a drag is already under way.
            if (!type || type->m_upgrades.empty() || type->m_upgrades.front()->Plan.Level > m_game.m_level_num ||
                !stock.isEnough(type->m_upgrades.front()->ResUp) || m_game.isDragging())
                return false;
            // Dragged from the build menu and dropped with the pointer over the cell; a drop that
            // does not fit (the plot is still taken) is taken back.
            m_game.startDragHouse(type);
            // The pointer is placed at the cell's center plus the configured drag offset;
            // processDragHouse then sets m_drag_cell from it.
            moveMouse(m_game.cellCenterPoint(step.cell) + cGameConfig::getSingleton().m_units_drag_offset);
            m_game.processDragHouse(true);
            // The drop must land on the asked cell and the game must accept the type there; a drop
            // on any other cell is refused too.
            const Bool fits = m_game.m_drag_cell == step.cell && m_game.canBuildUnitHere(step.cell, type);
            m_game.stopDragHouse(!fits);
            return fits;
        }
        if (step.verb == "builders")
            return buyBuilders(m_game);
        // play handles wait steps before calling here; returning false keeps a stray wait from
        // ever counting as done.
        if (step.verb == "wait")
            return false;
        // The tutorial's menu and goal steps change nothing in the level. A goal step passes only
        // when its index names an existing goal.
        if (step.verb == "menu")
            return true;
        if (step.verb == "goal")
            return step.number < static_cast<Int>(m_game.m_goals.m_goals.size());

        const cUnitPtr unit = unitOn(step.cell);
        // Every unit command needs a unit on the cell that is free of work and allowed by the
        // tutorial.
        if (!unit || unit->isLocked() || !isTutorAllowedUnit(unit))
            return false;
        const cUnitTypePtr type = unit->unitType();
        if (step.verb == "buy")
            return !unit->isPlayer() && unit->getSellState() == FOR_SELL && unit->buyPrice() <= m_game.getScore() &&
                   buyUnit(unit);
        if (!unit->isPlayer())
            return false;
        if (step.verb == "sell" || step.verb == "sellfast")
        {
            // Sales are refused for types without Trade, for damaged units, and on levels up to 2.
            if (!type->Trade || unit->isDamaged() || m_game.m_level_num <= 2)
                return false;
            m_game.gameController().sellUnit(unit, step.verb == "sellfast");
            return true;
        }
        if (step.verb == "demolish")
        {
            // For example, a waste unit with a pull-down price of 50 money and 2 men needs both,
            // while any other unit needs just its 2 men.
            const cGameResources price = isWaste(unit) ? bundle(unit->destroyInMoney(), unit->destroyMenValue())
                                                       : bundle(0, unit->destroyMenValue());
            if (!stock.isEnough(price))
                return false;
            m_game.gameController().destroyUnit(unit);
            return true;
        }
        // Upgrades and features are refused while the unit is damaged.
        if (unit->isDamaged())
            return false;
        if (step.verb == "upgrade")
        {
            // The index of the next upgrade: a unit at upgrade 0 of a three-upgrade type takes
            // upgrades[1], and one at upgrade 2 is refused.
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
        // Features are indexed by level: at eco level 0 the step buys features[1] for
        // ecoUpPriceInMoney(1) money and getPriceInMen(1) men, and it is refused when that feature
        // is missing or not available.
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
        // The loop walks a copy of the list. Only free, damaged units of the player's whose repair
        // the stock covers are repaired, by clicks for the tutorial player.
        for (const cUnitPtr& u : tUnitsPtrVector(m_game.m_units.begin(), m_game.m_units.end()))
            if (u->isPlayer() && u->isDamaged() && !u->isLocked() &&
                m_game.m_resources.isEnough(bundle(u->repairMoneyValue(), u->repairMenValue())))
            {
                if (m_tutorial)
                    unitCommandByClicks("repair", u);
                else
                    m_game.gameController().repairUnit(u);
            }
    }

    // Does nothing without an input manager.
    void cSolutionPlayer::click(const Vector2& at)
    {
        cInputManagerUI* input = cInputManagerUI::getSingletonPtr();
        if (!input)
            return;
        moveMouse(at);
        // At a player's pace, the pointer's travel takes kPointSeconds of frames before the press.
        if (m_pace)
            settle(kPointSeconds);
        // A frame runs after the move, after the press and after the release, so the interface
        // sees each in a separate frame.
        m_frame(m_dt);
        gameCall("a mouse press", [input, at] { input->mousePressed(OIS::MouseEvent(nullptr, mouseAt(at)), OIS::MB_Left); });
        m_frame(m_dt);
        gameCall("a mouse release", [input, at] { input->mouseReleased(OIS::MouseEvent(nullptr, mouseAt(at)), OIS::MB_Left); });
        m_frame(m_dt);
    }

    void cSolutionPlayer::settle(Float seconds)
    {
        // Runs about seconds/dt frames and at least one for any positive time; zero or negative
        // seconds run none.
        for (Float t = 0.0f; t < seconds; t += m_dt)
            m_frame(m_dt);
    }

    Bool cSolutionPlayer::answerTip()
    {
        const cTutorialManager* tips = cTutorialManager::getSingletonPtr();
        // -1 stands for no tip, both when there is no tutorial manager and when no tip is shown.
        const Int tip = tips ? tips->currentTip() : -1;
        if (tip != m_tip)
        {
            // A new tip, or the end of one, restarts the counters; every tip shown is recorded in
            // order, including repeats after another tip.
            m_tip = tip;
            m_tip_frames = 0;
            m_read_frames = kReadFrames;
            if (tip >= 0)
            {
                m_tips_seen.push_back(tip);
                if (m_pace)
                    m_read_frames = std::max(kReadFrames, static_cast<Int>(readingSeconds(tips->tipData(static_cast<eTips>(tip)).m_text.asUTF8()) / m_dt));
            }
        }
        if (tip < 0)
        {
            // A goal's description opened by a tip is read and closed with its OK.
            cGoalBrief* brief = m_game.m_level_ui ? m_game.m_level_ui->goalsPanel()->brief() : nullptr;
            // False when nothing is shown, so that the steps may run this frame.
            if (!brief || !brief->isOwnVisible())
                return false;
            settle(briefSeconds(*brief));
            click(brief->okButton()->getPosition());
            return true;
        }
        // The card fades in and is read first; what it asks for may take a while to be offered (the
        // workers of a job coming back), so the answer is tried again now and then, for a minute of
        // frames at most.
        ++m_tip_frames;
        // The cover is checked once, when the card has had kReadFrames frames to fade in.
        if (m_tip_frames == kReadFrames)
            checkCover(tip);
        // The tip for any free lot is answered by the step that builds.
        if (isDropTip(tip) && !m_game.m_build_tutor_unit)
            return false;
        // Past its patience the tip is recorded once as unanswered and stops holding the steps.
        if (m_tip_frames > m_read_frames + kPatientFrames)
        {
            if (std::find(m_unanswered.begin(), m_unanswered.end(), tip) == m_unanswered.end())
                m_unanswered.push_back(tip);
            return false;
        }
        // Answers are tried at the end of reading and every kReadFrames after. With m_read_frames
        // at 45 they are tried at frames 45, 50, 55 and so on; the frames between return true and
        // keep the steps waiting.
        if (m_tip_frames < m_read_frames || (m_tip_frames - m_read_frames) % kReadFrames != 0)
            return true;
        const cBriefTip* card = tips->window();
        // A visible OK button always takes precedence over the arrow or the ghost.
        if (card->m_ok_button && card->m_ok_button->isOwnVisible())
            click(card->m_ok_button->getPosition());
        else if (isDropTip(tip))
        {
            // The building is carried to the lot its ghost glows on.
            if (!m_game.isDragging())
                return false;
            const Vector2 at = m_game.cellCenterPoint(tips->tipData(static_cast<eTips>(tip)).m_arrow) +
                               cGameConfig::getSingleton().m_units_drag_offset;
            moveMouse(at);
            // One frame passes with the pointer over the lot before the click.
            m_frame(m_dt);
            click(at);
        }
        else if (vrx::cControl* pointed = card->m_pointed_control)
        {
            // A tip about a building points at its picture: the click goes to the building.
            cUnitPtr shown;
            // The unit whose current view is the pointed control takes the click; if several
            // match, the last in the list wins.
            for (const cUnitPtr& u : m_game.m_units)
                if (static_cast<vrx::cControl*>(u->currentState()) == pointed)
                    shown = u;
            if (shown)
                shown->clicked();
            else
            {
                // The tool panel's unit is read before the click. A click on one of its command
                // buttons is recorded with that unit so that clickStep can count the command as
                // given.
                const cUnitPtr unit = m_game.m_tool_panel ? m_game.m_tool_panel->currentUnit() : cUnitPtr();
                const std::string verb = toolVerb(pointed);
                click(pointed->getPosition());
                if (unit && !verb.empty())
                    m_given_by_tips.emplace_back(unit, verb);
            }
        }
        else
            return false;
        // Every answer is followed by 0.3 seconds of frames.
        settle(0.3f);
        return true;
    }

    namespace
    {
        // The screen box a control covers, as its two corners; a building's picture is the box of
        // the pieces its look is drawn from.
        std::pair<Vector2, Vector2> boxOf(const vrx::cControl* control)
        {
            // A control's position is its center, so the box reaches half its size on each side.
            const Vector2 half = control->getSize() / 2.0f;
            std::pair<Vector2, Vector2> box(control->getPosition() - half, control->getPosition() + half);
            // A view state's box grows to cover every visible piece, and each piece's box is
            // computed in the same way.
            if (const cViewState* look = dynamic_cast<const cViewState*>(control))
                for (const sViewStateElement& piece : look->elements())
                    if (piece.control && piece.control->isOwnVisible())
                    {
                        const std::pair<Vector2, Vector2> part = boxOf(piece.control);
                        box.first = Vector2(std::min(box.first.x, part.first.x), std::min(box.first.y, part.first.y));
                        box.second = Vector2(std::max(box.second.x, part.second.x), std::max(box.second.y, part.second.y));
                    }
            return box;
        }

        std::string describeBox(const std::pair<Vector2, Vector2>& box)
        {
            char line[96];
            // Corners are rounded to whole pixels, for example "10,20 to 110,60".
            std::snprintf(line, sizeof line, "%.0f,%.0f to %.0f,%.0f", box.first.x, box.first.y, box.second.x,
                          box.second.y);
            return line;
        }
    }

    void cSolutionPlayer::checkCover(Int tip)
    {
        const cBriefTip* card = cTutorialManager::getSingleton().window();
        // Only a card whose image is visible is checked.
        if (!card->m_image || !card->m_image->isOwnVisible())
            return;
        const vrx::cControl* target = card->m_pointed_control;
        // A drop tip points at nothing itself, so its target is the view of the unit the tutorial
        // has the player build.
        if (!target && isDropTip(tip) && m_game.m_build_tutor_unit)
            target = m_game.m_build_tutor_unit->currentState();
        if (!target)
            return;
        const std::pair<Vector2, Vector2> a = boxOf(card->m_image), b = boxOf(target);
        // Overlap is strict: boxes that only share an edge are not recorded.
        if (a.first.x < b.second.x && b.first.x < a.second.x && a.first.y < b.second.y && b.first.y < a.second.y)
            m_covering.push_back("tip " + std::to_string(tip) + ": card " + describeBox(a) + ", target " + describeBox(b));
    }

    // Gives a step by clicks for the tutorial player, returning false while the interface does not
    // yet offer it so that play retries it next frame.
    Bool cSolutionPlayer::clickStep(const sSolutionStep& step)
    {
        cLevelUI* ui = m_game.m_level_ui;
        if (!ui)
            return false;
        if (step.verb == "goal")
        {
            cGoalBrief* brief = ui->goalsPanel()->brief();
            // A goal step fails when the list shows no item at that index.
            vrx::cControl* item = ui->goalItem(step.number);
            if (!item)
                return false;
            click(item->getPosition());
            settle(briefSeconds(*brief));
            if (brief->isOwnVisible())
                click(brief->okButton()->getPosition());
            settle(0.3f);
            // The step counts only once the description has closed again.
            return !brief->isOwnVisible();
        }
        if (step.verb == "menu")
        {
            cHousePanel& houses = *ui->housePanel();
            // The main button is clicked only when the menu is closed, so a menu already open
            // counts at once.
            if (houses.isClosed())
                click(houses.mainButton()->getPosition());
            settle(0.5f);
            return !houses.isClosed();
        }
        if (step.verb == "build")
            return buildByClicks(step.type, step.cell);
        if (step.verb == "builders")
        {
            cUIButton* button = ui->paramsPanel()->menBtn();
            // The score is read before the click, and the purchase counts only when it fell.
            const Int money = m_game.getScore();
            if (!button || !button->isActive())
                return false;
            click(button->getPosition());
            return m_game.getScore() < money;
        }
        // The command may have been given already, by the clicks a tip asked for: the lot is clear,
        // the tip's click was this command on this unit, or the unit shows it.
        const cUnitPtr unit = unitOn(step.cell);
        // A demolish with nothing left on the cell counts as done, for example when a tip's click
        // already pulled the unit down.
        if (!unit && step.verb == "demolish")
            return true;
        const auto by_tip = std::find(m_given_by_tips.begin(), m_given_by_tips.end(), std::make_pair(unit, step.verb));
        // A matching command given by a tip is counted once and removed from the list.
        if (unit && by_tip != m_given_by_tips.end())
        {
            m_given_by_tips.erase(by_tip);
            return true;
        }
        // The first try of a step, or a try after its unit was busy, notes the start; later tries
        // count the step when the unit's look shows the command. The step is known by its address
        // in the solution's list.
        if (m_started != &step || !m_started_unit)
            noteStart(step);
        else if (commandGiven(step.verb, m_started_look, lookAt(m_game, m_started_unit)))
            return true;
        // A unit still at work waits for a later frame.
        if (!unit || unit->isLocked())
            return false;
        return unitCommandByClicks(step.verb, unit);
    }

    std::string cSolutionPlayer::toolVerb(const vrx::cControl* button) const
    {
        cToolPanel* tools = m_game.m_tool_panel;
        for (const sToolSlots& slots : kToolSlots)
            for (Int slot = slots.first; tools && slot < slots.first + slots.count; ++slot)
                if (static_cast<const vrx::cControl*>(tools->button(slot)) == button)
                    return slots.verb;
        return std::string();
    }

    void cSolutionPlayer::noteStart(const sSolutionStep& step)
    {
        // A unit still at the work of the step before is looked at once it is free.
        const cUnitPtr unit = unitOn(step.cell);
        m_started = &step;
        // A locked unit is not noted, so the next try of the step notes it again once it is free.
        m_started_unit = unit && !unit->isLocked() ? unit : cUnitPtr();
        if (m_started_unit)
            m_started_look = lookAt(m_game, unit);
    }

    Bool cSolutionPlayer::buildByClicks(const std::string& type, const Vector2& cell)
    {
        // A tip may have led the building to this very lot already.
        if (const cUnitPtr there = unitOn(cell))
            if (there->isPlayer() && there->unitType() && there->unitType()->m_name == type)
                return true;
        cHousePanel& houses = *m_game.m_level_ui->housePanel();
        if (!m_game.isDragging())
        {
            cHouseView* card = nullptr;
            size_t tab = 0;
            // The search stops after the first tab holding a card of the type; within that tab,
            // the last matching card is used.
            for (size_t t = 0; t < houses.tabCount() && !card; ++t)
                for (cHouseView* view : houses.tabHouses(t))
                    if (view->getUnitType() && view->getUnitType()->m_name == type)
                    {
                        card = view;
                        tab = t;
                    }
            if (!card || !card->isAvailable())
                return false;
            if (houses.isClosed())
                click(houses.mainButton()->getPosition());
            // The menu gets at most 30 frames to finish moving before the tab and card clicks.
            for (Int i = 0; i < 30 && houses.isMoving(); ++i)
                m_frame(m_dt);
            if (houses.currentTab() != tab)
            {
                click(houses.getTabBtn(tab)->getPosition());
                settle(0.5f);
            }
            click(card->getPosition());
            if (!m_game.isDragging())
                return false;
        }
        // The glowing lot of a tip's ghost is the tip's to answer.
        if (m_game.m_drag_unit_type->m_name != type || m_game.m_build_tutor_unit)
            return false;
        const Vector2 at = m_game.cellCenterPoint(cell) + cGameConfig::getSingleton().m_units_drag_offset;
        moveMouse(at);
        m_frame(m_dt);
        click(at);
        const cUnitPtr built = unitOn(cell);
        // The build counts only when the drag has ended and a unit of the type stands on the cell.
        return !m_game.isDragging() && built && built->unitType()->m_name == type;
    }

    Bool cSolutionPlayer::unitCommandByClicks(const std::string& verb, const cUnitPtr& unit)
    {
        cToolPanel* tools = m_game.m_tool_panel;
        if (!tools || m_game.isDragging())
            return false;
        // The slot is the first button of the verb's range. A feature adds its next level, so eco
        // at level 1 uses TA_ECO_UP + 2.
        Int slot = TA_DESTROY;
        for (const sToolSlots& slots : kToolSlots)
            if (verb == slots.verb)
                slot = slots.first;
        // A feature's button is the one of its next level.
        if (verb == "eco")
            slot += unit->ecoUpLevel() + 1;
        else if (verb == "power")
            slot += unit->powerUpLevel() + 1;
        cUIButton* button = tools->button(slot);
        // The panel opens on the building clicked; one that closed while the pointer was away is
        // opened again the same way.
        if (tools->currentUnit() != unit || !button || !button->isOwnVisible())
        {
            // Clicking the unit opens its panel; 0.3 seconds of frames let it appear before the
            // button is looked up again.
            unit->clicked();
            settle(0.3f);
            const cTutorialManager* tips = cTutorialManager::getSingletonPtr();
            // A tip the panel brought up is answered first.
            if (tools->currentUnit() != unit || (tips && tips->currentTip() >= 0))
                return false;
            button = tools->button(slot);
        }
        if (!button || !button->isOwnVisible() || !button->isActive())
            return false;
        // The look is taken just before the click, so commandGiven compares against the state the
        // click started from.
        const sUnitLook before = lookAt(m_game, unit);
        click(button->getPosition());
        settle(0.2f);
        return commandGiven(verb, before, lookAt(m_game, unit));
    }

    sSolutionRun cSolutionPlayer::play(const sSolution& solution, Float most, Float dt)
    {
        sSolutionRun run;
        size_t next = 0;
        Float waited_from = -1.0f;
        // A level that does not start play at once waits for the first command, with its clock
        // standing: the frames are bounded too.
        const Int frames = static_cast<Int>(2.0f * most / dt);
        m_dt = dt;
        // The commands the player gives straight to the level (a purchase, a repair) run the game's
        // code as frames and clicks do.
        gameCall("a command of the solution", [&] {
            for (Int f = 0; f < frames && m_game.m_game_state < RESULTS && m_game.m_level_time <= most; ++f)
            {
                // A level still waiting with every step done is started, so the play can go on
                // until the goals are met.
                if (m_game.m_game_state == READY && next == solution.steps.size())
                    m_game.runLevel();
                // A frame spent on a tip runs no standing orders or steps.
                if (m_tutorial && answerTip())
                {
                    m_frame(dt);
                    continue;
                }
                // Standing orders and steps run only while the game is active.
                if (m_game.m_active)
                {
                    if (solution.rent)
                        collectRents();
                    if (solution.repair)
                        repairWhatBroke();
                    // Several steps may be given in one frame, until one cannot be given yet.
                    while (next < solution.steps.size())
                    {
                        const sSolutionStep& step = solution.steps[next];
                        if (step.verb == "wait")
                        {
                            // A wait starts the level clock and measures level time from its first
                            // frame. For example, "wait 10" begun at 3.2 seconds passes once the
                            // level time reaches 13.2.
                            if (waited_from < 0.0f)
                            {
                                m_game.runLevel();
                                waited_from = m_game.m_level_time;
                            }
                            if (m_game.m_level_time - waited_from < step.seconds)
                                break;
                            waited_from = -1.0f;
                        }
                        else if (m_pace && m_decided <= next && step.verb != "menu" && step.verb != "goal")
                        {
                            // A tip may give the command while the player looks: it counts as given.
                            m_decided = next + 1;
                            // The unit is noted before the pause, so a command a tip gives during
                            // it counts as this step's.
                            if (kUnitVerbs.count(step.verb))
                                noteStart(step);
                            settle(kDecideSeconds);
                            break;
                        }
                        else if (!tryStep(step))
                            break;
                        else if (m_pace && (step.verb == "upgrade" || step.verb == "sellfast"))
                        {
                            // Given without the tool panel's clicks: the building, then its button.
                            settle(2.0f * kPointSeconds);
                        }
                        ++next;
                    }
                }
                // Every pass of the loop ends with one frame.
                m_frame(dt);
            }
        });
        run.time = m_game.m_level_time;
        // Any state from RESULTS on counts as a win.
        run.won = m_game.m_game_state >= RESULTS;
        run.tips = m_tips_seen;
        run.unanswered = m_unanswered;
        run.covering = m_covering;
        if (!run.won)
        {
            // The text names the step play waited on, or says every step was done, followed by
            // each open goal with its progress, such as "Build houses" at 2 of 5.
            run.stuck = next < solution.steps.size() ? "waits on " + describe(solution.steps[next])
                                                    : "every step done, goals still open:";
            for (sGoal& goal : m_game.m_goals.m_goals)
                if (!goal.isDone())
                    run.stuck += " \"" + goal.m_text.asUTF8() + "\" at " + std::to_string(goal.m_current) + " of " +
                                 std::to_string(goal.m_number);
        }
        return run;
    }
}
