// What the level tells the screens around it: its interface panels, tooltips, tutorial, awards,
// comics, results screen and in-level menu. Each is one small interface whose calls do nothing
// until the screen behind it exists; a test sets its own to see what the level reported.
#pragma once

#include "Awards/AwardsPrerequisites.h"
#include "Units/UnitsPrerequisites.h"
#include "vrxTypes.h"

namespace vrx
{
    class cControl;
    class cView;
}
class cGameResources;
class cUIButton;

// The level's interface: parameter panel, house panel, goals panel and diagnostics line.
class iLevelInterface
{
public:
    virtual ~iLevelInterface() = default;
    // The house and goals panels are set up for the level.
    virtual void init() {}
    virtual void setPause(vrx::Bool /*flag*/) {}
    // The level's income changed.
    virtual void updateCurrentRent(vrx::Int /*rent*/) {}
    // The figures changed: the panels read them again.
    virtual void update() {}
    // The player's stock changed: the money counter and the panels that show prices.
    virtual void onResourcesChanged(cGameResources* /*resources*/) {}
    // A goal changed.
    virtual void updateGameGoals() {}
    // The diagnostics line, shown only while show is on.
    virtual void updateDiagInfo(vrx::Bool /*show*/, const vrx::UTFString& /*text*/) {}
    // The parameter panel slides in with this many blocks (ecology, workers, people, power) and
    // calls cGame::onStartUIEffectFinished at the end; false when it has no slide to show, and the
    // level then goes on at once.
    virtual vrx::Bool slideInParams(vrx::Int /*blocks*/) { return false; }
    // A panel's tutorial tips go on for the level: the house panel's, the tool panel's or the
    // parameter panel's.
    virtual void tutorialTipsOn(vrx::Int /*panel*/) {}
    // The parameter panel's opening tip of the level (the ecology at level 2, the workers at 5, the
    // people at 6, the power at 13).
    virtual void showParamTutor(vrx::Int /*level*/) {}
    // The in-level menu button: it takes clicks also while a tutorial tip narrows them.
    virtual vrx::cView* menuButton() { return nullptr; }
    // The goals panel: hidden while the level opens, shown once it is ready to be played.
    virtual void showGoalsPanel(vrx::Bool /*show*/) {}
    // The goal description closes under the in-level menu; the level stays paused for the menu.
    virtual void hideGoalBrief() {}
    // A goal line of the goals panel, from 0; none when there is no such line.
    virtual vrx::cControl* goalItem(vrx::Int /*index*/) { return nullptr; }
    // The figure of the free builders, where the tip about having none points.
    virtual vrx::cControl* buildersFigure() { return nullptr; }
    // The house panel: opened (with its effect) or closed, and whether a point in interface
    // coordinates lies on it (a building dropped there goes back).
    virtual void openHousePanel(vrx::Bool /*open*/) {}
    virtual vrx::Bool isPointOnHousePanel(const vrx::Vector2& /*point*/) { return false; }
};

// The panels whose tutorial tips a level's opening switches on.
enum eTutorialPanel
{
    TUTOR_HOUSE_PANEL = 0,
    TUTOR_TOOL_PANEL = 1,
    TUTOR_PARAM_PANEL = 2
};

// The tooltips over units and buttons.
class iLevelTooltips
{
public:
    virtual ~iLevelTooltips() = default;
    virtual void hideAllTooltips() {}
    // The tool panel's button lost the pointer.
    virtual void toolBtnUnhovered() {}
    // The pointer rests on a unit's view, or left it.
    virtual void unitHovered(vrx::cView* /*unit_view*/) {}
    virtual void unitUnhovered() {}
    // A unit left the level: its tip goes with it.
    virtual void onUnitDestroy(cUnitPtr /*unit*/) {}
    // The build tip of a building type over its button in the build menu.
    virtual void showBuildUnitTip(cUnitTypePtr /*type*/, cUIButton* /*btn*/) {}
    // The tip of a category tab of the build menu: 0 houses, 1 commercial, 2 eco, 3 industrial.
    virtual void showBuildCategoryTip(vrx::Int /*category*/, cUIButton* /*btn*/) {}
    // A text tip named by tag over a button of the interface.
    virtual void showGuiInfoTip(const vrx::UTFString& /*tag*/, cUIButton* /*btn*/) {}
    // The tip of a button's action at pos: its name, what it takes from the player (res_in) and what
    // it gives (res_out); an empty bundle is left out.
    virtual void showInOutResTip(const vrx::UTFString& /*name*/, const cGameResources& /*res_in*/,
                                 const cGameResources& /*res_out*/, const vrx::Vector2& /*pos*/)
    {
    }
    // The tip of a feature button: the price and gains of the type's feature feature_index.
    virtual void showUpgradeTip(const vrx::UTFString& /*name*/, cUnitTypePtr /*type*/, vrx::Int /*feature_index*/,
                                vrx::Bool /*is_power*/, const vrx::Vector2& /*pos*/, cUnitPtr /*unit*/)
    {
    }
};

// The tutorial's tips, by number.
class iLevelTutorial
{
public:
    virtual ~iLevelTutorial() = default;
    virtual vrx::Bool isAnyTipVisible() { return false; }
    // Tips of a level never finished are shown again.
    virtual void clearTipsForLevel(vrx::Int /*level*/) {}
    virtual void cancelActiveTip() {}
    // Asks for a tip of a type (0 to 2) with its arrow at control (none for no arrow), pausing the
    // level while it is up; true when this call showed it.
    virtual vrx::Bool checkAndShow(vrx::Int /*tip*/, vrx::Int /*type*/, vrx::Bool /*pause*/, vrx::cControl* /*control*/)
    {
        return false;
    }
    virtual vrx::Bool isDone(vrx::Int /*tip*/) const { return false; }
    // The tip on screen, -1 when none.
    virtual vrx::Int currentTip() const { return -1; }
    virtual void setDone(vrx::Int /*tip*/) {}
    virtual void stopCurrentTip() {}
    // The tip is open and asked for again, shown once the countdown has run.
    virtual void enableTip(vrx::Int /*tip*/, vrx::Float /*countdown*/) {}
    virtual void resetTimer(vrx::Int /*tip*/) {}
    virtual void setPausedByTip(const vrx::Bool& /*paused*/) {}
    // Hides the tip on screen under the in-level menu, and brings it back.
    virtual void showActiveTip(vrx::Bool /*show*/) {}
    // The tip on screen holds the level's pause.
    virtual vrx::Bool isPausedByTip() const { return false; }
};

// The awards the player earns; each is given once per profile.
class iLevelAwards
{
public:
    virtual ~iLevelAwards() = default;
    // True when this call earned the award.
    virtual vrx::Bool addNewAward(size_t /*award*/) { return false; }
    // An award earned when value reaches its threshold.
    virtual vrx::Bool ruleXmoreY(eAwards /*award*/, vrx::Int /*value*/) { return false; }
    // Adds to the counter of a counted award.
    virtual void incStatParameter(eAwards /*award*/, vrx::Int /*add*/) {}
    // True while an earned award waits for its pop-up or is on show.
    virtual vrx::Bool hasNewAwards() { return false; }
    // Pops up the next earned award, if any.
    virtual void showAward() {}
    // The award's own figure from the awards file (seconds to spare for the close-gold award).
    virtual vrx::Float threshold(eAwards /*award*/) { return 0.0f; }
};

// The comics player.
class iLevelComics
{
public:
    virtual ~iLevelComics() = default;
    // Plays the comics of that number: the one loaded behind the loading screen, or else one made
    // and loaded whole now (the closing comics). Its end calls cGame::onComicsFinished. False when
    // there is none to play.
    virtual vrx::Bool showComics(vrx::Int /*number*/) { return false; }
};

// The results screen over a won level.
class iLevelResults
{
public:
    virtual ~iLevelResults() = default;
    virtual void start() {}
};

// The in-level menu, opened over the paused level as the current screen.
class iLevelMenu
{
public:
    virtual ~iLevelMenu() = default;
    virtual void open() {}
};

// The screens a level reaches; an empty one is idle.
struct sLevelInterfaces
{
    iLevelInterface* ui = nullptr;
    iLevelTooltips* tooltips = nullptr;
    iLevelTutorial* tutorial = nullptr;
    iLevelAwards* awards = nullptr;
    iLevelComics* comics = nullptr;
    iLevelResults* results = nullptr;
    iLevelMenu* menu = nullptr;
};
