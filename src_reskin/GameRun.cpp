// The level's run: from the start of a loaded level through its opening, play and pauses to its
// results and teardown, the frame process, and the screens around the level it reports to.
#include "Game.h"
#include "AppDelegate.h"
#include "Awards/AwardManager.h"
#include "GameConfig.h"
#include "GameSounds.h"
#include "LevelSave.h"
#include "Menus/FadeScreen.h"
#include "Tips/TooltipManager.h"
#include "Tutorial/TutorialManager.h"
#include "UI/Brief.h"
#include "UI/Comics.h"
#include "UI/GCYesNo.h"
#include "UI/GameMenu.h"
#include "UI/LevelAchievements.h"
#include "UI/LevelUI.h"
#include "UI/Options.h"
#include "UI/ToolPanel.h"
#include "UI/UIButton.h"
#include "Units/Unit.h"
#include "Units/UnitType.h"
#include "Units/ViewState.h"
#include "ui/input/uiInputManager.h"
#include "ui/views/uiPicture.h"
#include "ui/views/uiTextLine.h"
#include "vrxCallStack.h"
#include "vrxConstants.h"
#include "vrxEngine.h"
#include "vrxLog.h"
#include "vrxProfile.h"
#include "vrxRandom.h"
#include "vrxTime.h"

#include <cassert>
#include <string>

namespace
{
    // One function-local static per type, default-made on first use. Every caller that lacks an
    // interface of that type shares this single object, so anything stored on it lasts for the
    // rest of the process.
    template <class T>
    T& orIdle(T* given)
    {
        static T idle;
        return given ? *given : idle;
    }

    vrx::Int profileInt(const vrx::String& name)
    {
        return vrx::cProfile::hasIntProperty(name) ? vrx::cProfile::getIntProperty(name) : 0;
    }
}

// The first level keeps the house panel shut until its first two tips are done.
vrx::Bool cGame::housePanelHeldByTutorial() const
{
    const cTutorialManager* tutorial = cTutorialManager::getSingletonPtr();
    return m_level_info.m_level == 1 && tutorial && (!tutorial->isDone(0) || !tutorial->isDone(1));
}

iLevelInterface& cGame::levelInterface() { return orIdle(m_interfaces.ui); }
// The game's own tooltip manager stands in only when no tooltips interface was given.
iLevelTooltips& cGame::tooltips()
{
    if (!m_interfaces.tooltips && m_tooltip_manager)
        return *m_tooltip_manager;
    return orIdle(m_interfaces.tooltips);
}
// The tutorial and awards accessors fall back to the manager singletons first, and to the idle
// object only when neither an interface nor a singleton exists.
iLevelTutorial& cGame::tutorial()
{
    if (!m_interfaces.tutorial)
        if (cTutorialManager* manager = cTutorialManager::getSingletonPtr())
            return *manager;
    return orIdle(m_interfaces.tutorial);
}
iLevelAwards& cGame::awards()
{
    if (!m_interfaces.awards)
        if (cAwardManager* manager = cAwardManager::getSingletonPtr())
            return *manager;
    return orIdle(m_interfaces.awards);
}
iLevelComics& cGame::comics() { return m_interfaces.comics ? *m_interfaces.comics : comicsPlayer(); }
iLevelResults& cGame::results() { return orIdle(m_interfaces.results); }
namespace
{
    // The game's own menu: taken, or made when there is none.
    struct sGameMenu : iLevelMenu
    {
        void open() override { cUGameMenu::open(); }
    };
}

// One static menu object, used whenever no menu interface was given; its open goes straight to
// cUGameMenu.
iLevelMenu& cGame::menu()
{
    static sGameMenu game_menu;
    return m_interfaces.menu ? *m_interfaces.menu : game_menu;
}

// Scales a random draw into [x, y]: with the range (2, 5) and a draw of half of RANDOM_MAX, the
// result is 2 + 3 × 0.5 = 3.5.
vrx::Float rangeRandom(const vrx::Vector2& range)
{
    const vrx::Float unit = static_cast<vrx::Float>(vrx::random()) / static_cast<vrx::Float>(vrx::RANDOM_MAX);
    return range.x + (range.y - range.x) * unit;
}

// The profile counters are saved before m_first_level_tutorial reads them. Launching level 1 for
// the first time raises MaxLaunchedLvl to 1, so the first-level tutorial runs. Once level 2 has
// been launched, MaxLaunchedLvl is at least 2 and it no longer does.
void cGame::start()
{
    VRX_TRY
    m_show_time = 0.01f;
    m_hide_time = 0.01f;
    if (vrx::cProfile* profile = vrx::cProfile::getSingletonPtr())
    {
        vrx::cProfile::setIntProperty("Counter", profileInt("Counter") + 1);
        if (m_level_num > profileInt("MaxLaunchedLvl"))
            vrx::cProfile::setIntProperty("MaxLaunchedLvl", m_level_num);
        profile->save();
    }
    else
        vrx::logError(m_level_file_name + ": no player profile; the level's counters are not kept");
    m_first_level_tutorial = m_level_num == 1 && profileInt("MaxLaunchedLvl") < 2;
    // Only a fresh start resets the timers and counters; a continued level keeps the values its
    // save restored.
    if (!m_level_info.m_continue)
    {
        m_level_time = 0.0f;
        m_rent_timer = m_rent_time;
        m_damage_timer = rangeRandom(m_no_damage_delay);
        m_men_count = m_resources.getItemValue(RESOURCE_MEN);
        m_destroy_done = false;
        m_power_shortage = false;
        if (!m_waste_cells.empty())
            m_garbage_timer = rangeRandom(m_dyn_garbage_delay);
        // Tips are cleared only for a level the player has not finished yet, so finished levels
        // keep their tips marked done.
        if (m_level_num > profileInt("MaxFinishedLvl"))
            tutorial().clearTipsForLevel(m_level_num);
    }
    // A new tooltip manager is made only when the game has none of its own and no other instance
    // exists.
    if (!m_tooltip_manager && !TooltipManager::getSingletonPtr())
        m_tooltip_manager = new TooltipManager();
    enable();
    alphaShow();
    if (m_menu_button)
        m_menu_button->show();
    if (m_level_ui)
    {
        m_level_ui->enable();
        m_level_ui->show();
    }
    levelInterface().init();
    onActionFinished();
    // When the comics plays, the level stays paused until onComicsFinished. Otherwise the level is
    // paused here too, and onAlphaShow, which calls onBriefingStop once no comics is pending,
    // lifts the pause.
    if (m_comics != 0 && m_comics_seen == 0 && comics().showComics(m_comics))
        setPause(true);
    else
    {
        // A comics that cannot play counts as seen.
        m_comics_seen = 1;
        startMusic();
        setPause(true);
        if (vrx::cAppDelegate* delegate = vrx::cAppDelegate::getSingletonPtr())
            delegate->setCurrentScreen(this);
    }
    openHousePanel(false);
    // The goals come into view once the level is ready to be played.
    levelInterface().showGoalsPanel(false);
    VRX_CATCH("void cGame::start()")
}

// Each binding is checked before it is made, so repeated calls bind nothing twice. The release
// handler that ends a drag is bound only while a drag is under way. Unbinding also drops the
// briefing's click handler.
void cGame::bindHandlers(vrx::Bool bind)
{
    vrx::cInputManagerUI* input = vrx::cInputManagerUI::getSingletonPtr();
    if (!input)
        return;
    if (bind)
    {
        if (!input->isKeyPressBound(this, &cGame::onShowGameMenu_key))
            input->bindKeyPress(this, &cGame::onShowGameMenu_key);
        if (!input->isMouseMoveBound(this, &cGame::onMouse_s))
            input->bindMouseMove(this, &cGame::onMouse_s);
        if (!input->isMousePressBound(this, &cGame::s_onMouseClick))
            input->bindMousePress(this, &cGame::s_onMouseClick);
        if (!input->isMouseReleaseBound(this, &cGame::s_onRightMouseClick))
            input->bindMouseRelease(this, &cGame::s_onRightMouseClick);
        if (m_is_dragging && !input->isMouseReleaseBound(this, &cGame::unclick_s))
            input->bindMouseRelease(this, &cGame::unclick_s);
    }
    else
    {
        input->unbindKeyPress(this, &cGame::onShowGameMenu_key);
        input->unbindMouseMove(this, &cGame::onMouse_s);
        input->unbindMousePress(this, &cGame::s_onMouseClick);
        input->unbindMouseRelease(this, &cGame::s_onRightMouseClick);
        input->unbindMouseRelease(this, &cGame::unclick_s);
        input->unbindMousePress(this, &cGame::onBriefMouseClick_s);
    }
}

// Tooltips are hidden and the handlers are bound or unbound here. m_active is what the frame
// process checks before doing anything.
void cGame::setPause(vrx::Bool flag)
{
    VRX_TRY
    tooltips().hideAllTooltips();
    levelInterface().setPause(flag);
    m_active = !flag;
    bindHandlers(!flag);
    if (m_menu_button)
    {
        if (flag)
            m_menu_button->disable();
        else
            m_menu_button->enable();
    }
    if (flag)
    {
        // The pause picture appears only over a level in play, and only when no tutorial tip is on
        // screen. In READY, the pause text shows while the level is not paused.
        if (m_game_state == PLAYING && m_pause_pic && !tutorial().isAnyTipVisible())
            m_pause_pic->show();
        if (m_game_state == READY)
            m_pause_text.hide();
    }
    else
    {
        if (m_pause_pic)
            m_pause_pic->hide();
        if (m_game_state == READY)
            m_pause_text.show();
        else if (!m_is_dragging && m_game_state != BRIEF && !housePanelHeldByTutorial())
            openHousePanel(true);
    }
    // In the briefing state the briefing shows with the level and turns its pages on clicks.
    if (m_game_state == BRIEF && m_brief)
    {
        m_brief->setVisible(!flag);
        if (flag)
            m_brief->disable();
        else
            m_brief->enable();
        if (vrx::cInputManagerUI* input = vrx::cInputManagerUI::getSingletonPtr())
        {
            if (!flag && !input->isMousePressBound(this, &cGame::onBriefMouseClick_s))
                input->bindMousePress(this, &cGame::onBriefMouseClick_s);
            else if (flag)
                input->unbindMousePress(this, &cGame::onBriefMouseClick_s);
        }
    }
    // The controller and every unit get the flag last, after the screen side is settled.
    m_game_controller.setPause(flag);
    for (const cUnitPtr& unit : m_units)
        unit->setPause(flag);
    VRX_CATCH("void cGame::setPause(Bool flag)")
}

// Static entry point for the input manager: a left click goes on to the game singleton, and every
// click counts as handled.
bool cGame::onBriefMouseClick_s(vrx::cView*, const OIS::MouseEvent& evt, OIS::MouseButtonID id)
{
    VRX_TRY
    cGame* game = cGame::getSingletonPtr();
    if (id == OIS::MB_Left && game)
        game->onBriefMouseClick(evt);
    return true;
    VRX_CATCH("bool cGame::onBriefMouseClick_s(cView* view, const OIS::MouseEvent& evt, OIS::MouseButtonID id)")
}

// A click anywhere except on the menu button or on the briefing itself turns to the next page.
bool cGame::onBriefMouseClick(const OIS::MouseEvent& evt)
{
    VRX_TRY
    assert(m_game_state == BRIEF);
    const vrx::Vector2 at(static_cast<vrx::Float>(evt.state.X.abs), static_cast<vrx::Float>(evt.state.Y.abs));
    if (m_brief && m_level_ui && m_menu_button && !m_menu_button->pointInRect(at) && !m_brief->pointInRect(at))
        m_brief->showNextPage();
    return true;
    VRX_CATCH("bool cGame::onBriefMouseClick(const OIS::MouseEvent& evt)")
}

void cGame::onAlphaShow()
{
    VRX_TRY
    initUnitsBeforePlay();
    onResourcesChanged(&m_resources);
    if (m_comics == 0 || m_comics_seen != 0)
        onBriefingStop();
    VRX_CATCH("void cGame::onAlphaShow()")
}

// On a fresh level, the player's undamaged units start idle; a continued level keeps the states
// its save restored. Every unit is enabled either way.
void cGame::initUnitsBeforePlay()
{
    VRX_TRY
    for (const cUnitPtr& unit : m_units)
    {
        if (!m_level_info.m_continue && unit->isPlayer() && !unit->isDamaged())
            unit->setState(US_IDLE, true);
        unit->updateDimmish();
        unit->enable();
    }
    drawGroundCells();
    drawGraph("LotCell");
    VRX_CATCH("void cGame::initUnitsBeforePlay()")
}

// On the final comics, the level goes straight to its results. Otherwise play resumes. If the
// level's fade-in is still running, onAlphaShow does the opening later, because m_comics_seen is
// already 1.
void cGame::onComicsFinished(vrx::Bool played)
{
    VRX_TRY
    vrx::cProfile* profile = vrx::cProfile::getSingletonPtr();
    // A comics the file could not make is not marked seen: once the file is mended it plays.
    if (profile && played)
    {
        vrx::cProfile::setIntProperty("comics" + std::to_string(m_comics), 1);
        profile->save();
    }
    m_comics_seen = 1;
    if (m_comics == FINAL_COMICS_NUMBER)
    {
        showAchievements();
        return;
    }
    if (vrx::cAppDelegate* delegate = vrx::cAppDelegate::getSingletonPtr())
        delegate->setCurrentScreen(this);
    startMusic();
    // A comics that ended before the level's fade-in leaves the opening to the fade's end.
    if (getAlphaFade() != AF_SHOWING)
        onBriefingStop();
    VRX_CATCH("void cGame::onComicsFinished(Bool played)")
}

// setPause(false) binds the Escape handler along with the others, so it is unbound again just
// after.
void cGame::onBriefingStop()
{
    VRX_TRY
    m_game_state = BRIEF_DONE;
    setPause(false);
    // Escape opens no menu before the level is ready.
    if (vrx::cInputManagerUI* input = vrx::cInputManagerUI::getSingletonPtr())
        input->unbindKeyPress(this, &cGame::onShowGameMenu_key);
    // While the panel slides in, only the blocking view and the tutor unit take clicks. When no
    // panel slides in, openParamsPanel has already run onStartUIEffectFinished.
    if (openParamsPanel())
    {
        // Nothing takes a click while the panel slides in.
        clearTutorAllowedViews();
        addTutorAllowedView(m_tutor_block_view);
        clearTutorAllowedUnits();
        addTutorAllowedUnit(m_tutor_unit);
    }
    VRX_CATCH("void cGame::onBriefingStop()")
}

// The thresholds are tested in order, so they are meant to ascend. With eco 3, worker 5, people 8
// and power 12, a launched level of 6 passes the first two tests, fails the third, and gets 2
// blocks. A level of 12 or more gets all 4.
vrx::Bool cGame::openParamsPanel()
{
    VRX_TRY
    const cGameConfig& config = cGameConfig::getSingleton();
    const vrx::Int launched = profileInt("MaxLaunchedLvl");
    vrx::Int blocks = 4;
    if (launched < config.m_show_eco_param_lvl)
        blocks = 0;
    else if (launched < config.m_show_worker_param_lvl)
        blocks = 1;
    else if (launched < config.m_show_ppl_param_lvl)
        blocks = 2;
    else if (launched < config.m_show_power_param_lvl)
        blocks = 3;
    // If the interface declines the slide, the level goes straight on to being ready.
    if (blocks > 0 && levelInterface().slideInParams(blocks))
        return true;
    onStartUIEffectFinished();
    return false;
    VRX_CATCH("Bool cGame::openParamsPanel()")
}

// The recounted goals are flagged with no unit, so they count the loaded level before the first
// test.
void cGame::onStartUIEffectFinished()
{
    VRX_TRY
    m_game_state = READY;
    m_pause_text.show();
    levelInterface().showGoalsPanel(true);
    m_goals.updateOneParamGoal(m_men_count, GOAL_WORKERS);
    for (eGoalType type : {GOAL_NO_FREE_PLOT, GOAL_UNIT_COUNT, GOAL_POWER_LEVEL_COUNT, GOAL_ECO_LEVEL_COUNT})
        m_goals.update(type, cUnitPtr(), 0);
    onActionFinished();
    selectLotForSale();
    // runLevel still sees m_continue set, so a continued level starts its traffic but not its rent
    // actions; clearing the flag must come after this call.
    if (m_level_info.m_continue)
        runLevel();
    // Restores the Escape binding that onBriefingStop removed, if the level is not paused.
    bindHandlers(m_active);
    m_level_info.m_continue = false;
    clearTutorAllowedViews();
    clearTutorAllowedUnits();
    tutorialOpening();
    VRX_CATCH("void cGame::onStartUIEffectFinished()")
}

// Levels with no case, and cases whose tip is already done, stay READY here. runLevel returns at
// once when the state is not READY, so the calls here do nothing after a continued level's earlier
// runLevel.
void cGame::tutorialOpening()
{
    VRX_TRY
    iLevelTutorial& tips = tutorial();
    switch (m_level_info.m_level)
    {
    case 1:
        levelInterface().tutorialTipsOn(TUTOR_HOUSE_PANEL);
        runLevel();
        break;
    case 2:
        levelInterface().showParamTutor(2);
        if (!tips.isDone(7))
        {
            levelInterface().tutorialTipsOn(TUTOR_HOUSE_PANEL);
            runLevel();
        }
        break;
    case 3:
        // Only runs the level when the tip at the tutor house was actually shown.
        if (cUnitPtr unit = showTipAtUnit(11, "OldHouseSmall_tutor"))
        {
            runLevel();
            unit->showNeighboursSideEffects(unit);
            tooltips().hideAllTooltips();
        }
        break;
    case 4:
        if (!tips.isDone(15))
        {
            runLevel();
            levelInterface().tutorialTipsOn(TUTOR_TOOL_PANEL);
        }
        showTipAtUnit(14, "SmallHouse_tutor");
        break;
    case 5:
        levelInterface().showParamTutor(5);
        if (!tips.isDone(17))
        {
            runLevel();
            levelInterface().tutorialTipsOn(TUTOR_PARAM_PANEL);
        }
        break;
    case 6:
        runLevel();
        levelInterface().showParamTutor(6);
        break;
    case 13:
        levelInterface().showParamTutor(13);
        if (!tips.isDone(23))
        {
            levelInterface().tutorialTipsOn(TUTOR_HOUSE_PANEL);
            runLevel();
        }
        break;
    case 23:
        if (!tips.isDone(30))
        {
            runLevel();
            levelInterface().tutorialTipsOn(TUTOR_TOOL_PANEL);
        }
        if (showTipAtUnit(29, "Park_tutor"))
        {
            runLevel();
            tooltips().hideAllTooltips();
        }
        break;
    default:
        break;
    }
    VRX_CATCH("void cGame::tutorialOpening()")
}

// Returns an empty pointer when the level has no unit with that id or the tip does not show;
// clicks are locked only on success.
cUnitPtr cGame::showTipAtUnit(vrx::Int tip, const vrx::String& unit_id)
{
    VRX_TRY
    cUnitPtr unit = getUnitById(unit_id);
    // The arrow points at the picture the unit shows.
    if (!unit || !tutorial().checkAndShow(tip, TIP_TYPE_ACTION, false, unit->currentState()))
        return cUnitPtr();
    lockTutorClicks(nullptr, unit);
    return unit;
    VRX_CATCH("cUnitPtr cGame::showTipAtUnit(Int tip, const String& unit_id)")
}

// The menu button always stays clickable. With no unit given, the level's tutor unit is the one
// allowed.
void cGame::lockTutorClicks(vrx::cView* view, const cUnitPtr& unit)
{
    VRX_TRY
    clearTutorAllowedViews();
    clearTutorAllowedUnits();
    if (vrx::cView* menu = levelInterface().menuButton())
        addTutorAllowedView(menu);
    if (view)
        addTutorAllowedView(view);
    addTutorAllowedUnit(unit ? unit : m_tutor_unit);
    VRX_CATCH("void cGame::lockTutorClicks(cView* view, const cUnitPtr& unit)")
}

// Runs every frame of play. On the first level, tip 0 points at the first goal item and locks
// clicks to it, and nothing else runs that frame.
void cGame::processTutorial()
{
    VRX_TRY
    iLevelTutorial& tips = tutorial();
    if (m_first_level_tutorial)
    {
        if (!tips.isDone(0) && tips.currentTip() != 0)
        {
            vrx::cControl* goal = levelInterface().goalItem(0);
            if (tips.checkAndShow(0, TIP_TYPE_ACTION, false, goal))
            {
                levelInterface().tutorialTipsOn(TUTOR_HOUSE_PANEL);
                lockTutorClicks(goal, cUnitPtr());
                return;
            }
        }
        tUnitsPtrList houses;
        getUnitsByCategory("house", houses);
        // Below five houses, a finished tip 4 is armed again with its timer reset. At five or
        // more, the current tip stops and tip 4 is marked done.
        if (houses.size() < 5)
        {
            if (tips.isDone(4))
            {
                tips.enableTip(4, 0.0f);
                tips.resetTimer(4);
            }
        }
        else
        {
            tips.stopCurrentTip();
            if (!tips.isDone(4))
                tips.setDone(4);
        }
    }
    if (m_level_num == 13)
        showTipAtUnit(21, "CafeGood_tutor");
    VRX_CATCH("void cGame::processTutorial()")
}

void cGame::cancelTutorialTip()
{
    VRX_TRY
    iLevelTutorial& tips = tutorial();
    // -1 stands for no tip on screen.
    if (tips.currentTip() == -1)
        return;
    // The level's end keeps the level paused itself.
    tips.setPausedByTip(false);
    tips.cancelActiveTip();
    VRX_CATCH("void cGame::cancelTutorialTip()")
}

// Only a READY level starts, so repeated calls are harmless. Rent actions start only on a level
// that was not continued.
void cGame::runLevel()
{
    VRX_TRY
    if (m_game_state != READY)
        return;
    m_game_state = PLAYING;
    vrx::logMessage(m_level_file_name + ": the level is played");
    m_pause_text.hide();
    if (!m_level_info.m_continue && !m_continued)
        startRentActions();
    startTraffic();
    VRX_CATCH("void cGame::runLevel()")
}

void cGame::startRentActions()
{
    // Walks a copy of the unit list, so the walk holds even if producing rent changes m_units.
    VRX_TRY
    for (const cUnitPtr& unit : tUnitsPtrList(m_units))
        m_game_controller.produceRent(unit);
    VRX_CATCH("void cGame::startRentActions()")
}

// With a 1024×768 window and cells 64 by 32 pixels apart, columns = 1024/64 + 1 = 17 and rows =
// 768/32 + 1 = 25, giving startVehicles(34, 50). Without an engine the size is zero, which gives
// (2, 2). The controller is updated even when traffic is off.
void cGame::startTraffic()
{
    VRX_TRY
    vrx::Bool traffic = true;
    if (vrx::iConstants* constants = vrx::iConstants::getSingletonPtr())
        constants->getProperty("game", "traffic", traffic);
    if (traffic)
    {
        const vrx::Int step_x = static_cast<vrx::Int>(m_cell_offset_right.x);
        const vrx::Int step_y = static_cast<vrx::Int>(m_cell_offset_down.y);
        if (step_x == 0 || step_y == 0)
            // Cells less than a pixel apart would divide by nothing.
            vrx::logError(m_level_file_name + ": cells less than a pixel apart (Game.xml cell_offset_right " +
                          "and cell_offset_down); no traffic");
        else
        {
            vrx::cEngine* engine = vrx::cEngine::getSingletonPtr();
            const vrx::Vector2 size = engine ? engine->getWindowSize() : vrx::Vector2::ZERO;
            const vrx::Int columns = static_cast<vrx::Int>(size.x / static_cast<vrx::Float>(step_x) + 1.0f);
            const vrx::Int rows = static_cast<vrx::Int>(size.y / static_cast<vrx::Float>(step_y) + 1.0f);
            m_game_controller.startVehicles(2 * columns, 2 * rows);
            m_game_controller.startPeds();
        }
    }
    m_game_controller.Update();
    VRX_CATCH("void cGame::startTraffic()")
}

void cGame::process()
{
    VRX_TRY
    vrx::cAlphaBack::process();
    // The fade always runs; nothing else runs while the level is paused or showing its results.
    if (!m_active || m_game_state == RESULTS)
        return;
    vrx::iTime* time = vrx::iTime::getSingletonPtr();
    const vrx::Float dt = time ? time->getFrameTime() : 0.0f;
    // After the goals are done, each frame shows the next award. Once no new awards remain, the
    // tool panel stops and the level moves on to the final comics or its results.
    if (m_game_state == GOALS_DONE)
    {
        if (awards().hasNewAwards())
            awards().showAward();
        else
        {
            if (m_tool_panel)
                m_tool_panel->stop();
            checkFinalComics();
        }
        return;
    }
    // The goals are tested only while the level is in play. Saving the result to the profile comes
    // before the awards, which read it.
    if (m_game_state == PLAYING && m_goals.isAllGoalsDone())
    {
        stopDragHouse(true);
        levelInterface().updateGameGoals();
        saveLevelToProfile();
        giveLevelAwards();
        if (awards().hasNewAwards())
            m_game_state = GOALS_DONE;
        else
        {
            if (m_tool_panel)
                m_tool_panel->stop();
            checkFinalComics();
        }
        return;
    }
    if (m_is_dragging)
        processDragHouse(false);
    // Time, the controller, damage and the tutorial advance only once the level has started
    // playing.
    if (m_game_state <= READY)
        return;
    processDynGarbage(dt);
    m_level_time += dt;
    m_game_controller.Update();
    // The damage countdown fires once when it reaches zero; a timer at or below zero stays idle
    // here.
    if (m_damage_timer > 0.0f)
    {
        m_damage_timer -= dt;
        if (m_damage_timer <= 0.0f)
            selectUnitForDamage();
    }
    awards().showAward();
    if (m_cheat_cell_pos && m_cheat_cell_pos->isVisible())
        if (vrx::cInputManagerUI* input = vrx::cInputManagerUI::getSingletonPtr())
            m_cheat_cell_pos->setPosition(input->getMousePosition());
    processTutorial();
    VRX_CATCH("void cGame::process()")
}

// The final comics plays only on the last level and only if the profile has no mark for it. If the
// comics cannot show, the results follow at once, with the units already disabled.
void cGame::checkFinalComics()
{
    VRX_TRY
    if (m_level_num == m_level_info.m_last_level && profileInt("comics" + std::to_string(FINAL_COMICS_NUMBER)) == 0)
    {
        m_comics = FINAL_COMICS_NUMBER;
        m_game_state = FINAL_COMICS;
        setPause(true);
        for (const cUnitPtr& unit : m_units)
            unit->disable();
        if (comics().showComics(FINAL_COMICS_NUMBER))
            return;
    }
    showAchievements();
    VRX_CATCH("void cGame::checkFinalComics()")
}

// The state becomes RESULTS first, so the frame process stops. The tutorial locks and tip are
// cleared before the pause, and the controller stops before the results interface starts.
void cGame::showAchievements()
{
    VRX_TRY
    m_game_state = RESULTS;
    m_pause_text.hide();
    clearTutorAllowedViews();
    clearTutorAllowedUnits();
    m_tutor_unit.reset();
    cancelTutorialTip();
    setPause(true);
    m_game_controller.Stop();
    disable();
    results().start();
    if (cGameSounds* sounds = cGameSounds::getSingletonPtr())
        sounds->playImmediately("finish_level");
    // The level's own results screen comes over the dimming layer as the current screen.
    if (m_achievements && m_interfaces.results == m_achievements)
    {
        if (cFadeScreen* fade = cFadeScreen::getSingletonPtr())
            fade->show(m_achievements);
        vrx::cAppDelegate::makeCurrent(m_achievements);
    }
    VRX_CATCH("void cGame::showAchievements()")
}

// The drag ghost's release handler is unbound and the ghost destroyed before the units. The tip is
// cancelled before the units it may point at are gone.
void cGame::finishLevel()
{
    VRX_TRY
    m_game_state = FINISHED;
    clearTutorAllowedViews();
    clearTutorAllowedUnits();
    m_tutor_unit.reset();
    if (m_is_dragging)
    {
        if (vrx::cInputManagerUI* input = vrx::cInputManagerUI::getSingletonPtr())
            input->unbindMouseRelease(this, &cGame::unclick_s);
        if (const cUnitPtr ghost = m_drag_unit)
        {
            m_drag_unit.reset();
            ghost->hide();
            ghost->destroy();
        }
        m_is_dragging = false;
    }
    cancelTutorialTip();
    destroyUnits();
    destroyCells();
    discardBrief();
    VRX_CATCH("void cGame::finishLevel()")
}

void cGame::destroyUnits()
{
    VRX_TRY
    // Destroying a unit takes it off the list and out of the draw order; the units that stay have no
    // neighbour lists to mend, as none stay.
    const tUnitsPtrList units = m_units;
    // The flag is raised only for the length of the walk; every unit is hidden before it is
    // destroyed.
    m_destroying_units = true;
    for (const cUnitPtr& unit : units)
    {
        unit->setState(US_HIDDEN, true);
        unit->destroy();
    }
    m_destroying_units = false;
    VRX_CATCH("void cGame::destroyUnits()")
}

void cGame::destroyCells()
{
    // The lookups are emptied before the cells are destroyed and the list is cleared.
    VRX_TRY
    m_cells_hash.clear();
    m_waste_cells.clear();
    for (const cUnitPtr& cell : m_cells)
        cell->destroyCell();
    m_cells.clear();
    VRX_CATCH("void cGame::destroyCells()")
}

// Map and menu music are turned off, and the level music is stopped before it starts again, so it
// restarts from the beginning.
void cGame::startMusic()
{
    VRX_TRY
    if (cGameSounds* sounds = cGameSounds::getSingletonPtr())
    {
        sounds->playMapMusic(false);
        sounds->playMenuMusic(false);
        stopMusic();
        sounds->playLevelMusic(true);
    }
    VRX_CATCH("void cGame::startMusic()")
}

void cGame::stopMusic()
{
    VRX_TRY
    if (cGameSounds* sounds = cGameSounds::getSingletonPtr())
        sounds->playLevelMusic(false);
    VRX_CATCH("void cGame::stopMusic()")
}

// Only Escape opens the menu; the handler reports the key as unhandled either way.
bool cGame::onShowGameMenu_key(vrx::cView* /*btn*/, const OIS::KeyEvent& evt)
{
    VRX_TRY
    cGame* game = cGame::getSingletonPtr();
    if (evt.key != OIS::KC_ESCAPE || !game)
        return false;
    game->openMenu();
    return false;
    VRX_CATCH("bool cGame::onShowGameMenu_key(cView* btn, const OIS::KeyEvent& evt)")
}

// With a tip still pending, the tip comes back. A tip that paused the level keeps it paused and
// hides only the pause picture. Without a tip, the level resumes as the current screen. The hover
// state is refreshed either way.
void cGame::onGameMenuContinue()
{
    VRX_TRY
    iLevelTutorial& tips = tutorial();
    if (tips.currentTip() != -1)
    {
        // The tip comes back as the screen; one that paused the level keeps it paused until it is
        // read, with the tip over it and no pause picture.
        tips.showActiveTip(true);
        if (tips.isPausedByTip())
        {
            if (m_pause_pic)
                m_pause_pic->hide();
        }
        else
            setPause(false);
    }
    else
    {
        setPause(false);
        if (vrx::cAppDelegate* delegate = vrx::cAppDelegate::getSingletonPtr())
            delegate->setCurrentScreen(this);
    }
    updateUnitsHoverState();
    VRX_CATCH("void cGame::onGameMenuContinue()")
}

void cGame::onShowGameMenu_mouse(vrx::cView* /*btn*/)
{
    VRX_TRY
    cGame* game = cGame::getSingletonPtr();
    if (!game)
        return;
    cUGameMenu* menu = cUGameMenu::getSingletonPtr();
    // A restart under way has the level go in a moment.
    if (menu && menu->isRestarting())
        return;
    // An open goal description gives way to the menu; the level stays paused under it.
    game->levelInterface().hideGoalBrief();
    // So does a dialog of the menu itself (the lost focus opens the menu over them).
    vrx::cView* current = vrx::cAppDelegate::getSingletonPtr() ? vrx::cAppDelegate::getSingleton().getCurrentScreen()
                                                               : nullptr;
    if (menu && current && current == static_cast<vrx::cView*>(menu->yesNo()))
        current->hideTransparently();
    if (cOptions* options = cOptions::getSingletonPtr(); options && current == options)
    {
        // Its Ok and Escape no longer bring the menu back: the menu comes now.
        options->setCloseCallback(nullptr);
        options->alphaDiscard();
    }
    game->openMenu();
    VRX_CATCH("void cGame::onShowGameMenu_mouse(cView* btn)")
}

// The active tip is hidden before the pause and the menu, so the menu does not open under it.
void cGame::openMenu()
{
    VRX_TRY
    tutorial().showActiveTip(false);
    setPause(true);
    menu().open();
    VRX_CATCH("void cGame::openMenu()")
}
