// What the level tells the screens around it: its interface panels, tooltips, tutorial, awards,
// comics, results screen and in-level menu. Each is one small interface whose calls do nothing
// until the screen behind it exists; a test sets its own to see what the level reported.
#pragma once

#include "vrxTypes.h"

class cGameResources;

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
    // The house panel: opened (with its effect) or closed, and whether a point in interface
    // coordinates lies on it (a building dropped there goes back).
    virtual void openHousePanel(vrx::Bool /*open*/) {}
    virtual vrx::Bool isPointOnHousePanel(const vrx::Vector2& /*point*/) { return false; }
};

// The tooltips over units and buttons.
class iLevelTooltips
{
public:
    virtual ~iLevelTooltips() = default;
    virtual void hideAllTooltips() {}
};

// The tutorial's tips.
class iLevelTutorial
{
public:
    virtual ~iLevelTutorial() = default;
    virtual vrx::Bool isAnyTipVisible() { return false; }
    // Tips of a level never finished are shown again.
    virtual void clearTipsForLevel(vrx::Int /*level*/) {}
    virtual void cancelActiveTip() {}
};

// The awards the player earns; each is given once per profile.
class iLevelAwards
{
public:
    virtual ~iLevelAwards() = default;
    virtual void addNewAward(vrx::Int /*award*/) {}
    // An award earned when value reaches its threshold.
    virtual void ruleXmoreY(vrx::Int /*award*/, vrx::Int /*value*/) {}
    virtual vrx::Bool hasNewAwards() { return false; }
    // Pops up the next earned award, if any.
    virtual void showAward() {}
    // The award's own figure from the awards file (seconds to spare for the close-gold award).
    virtual vrx::Float threshold(vrx::Int /*award*/) { return 0.0f; }
};

// The comics player.
class iLevelComics
{
public:
    virtual ~iLevelComics() = default;
    // Plays the comics; its end calls cGame::onComicsFinished. False when there is none to play.
    virtual vrx::Bool showComics(vrx::Int /*number*/) { return false; }
};

// The results screen over a won level.
class iLevelResults
{
public:
    virtual ~iLevelResults() = default;
    virtual void start() {}
};

// The in-level menu.
class iLevelMenu
{
public:
    virtual ~iLevelMenu() = default;
    virtual void show() {}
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
