#include "LevelStart.h"
#include "AppDelegate.h"
#include "Game.h"
#include "Preloader.h"
#include "vrxCallStack.h"

cPreloader* startLevel(const sLevelInfo& info)
{
    VRX_TRY
    // Level n shows hint n; a level below 1 names no hint, and the layout's texts stay.
    cPreloader* preloader = new cPreloader(static_cast<vrx::UInt>(info.m_level) - 1u);
    cGame* game = nullptr;
    try
    {
        game = new cGame(info, preloader);
    }
    catch (...)
    {
        delete preloader;
        throw;
    }
    preloader->addLoadable(game);
    preloader->alphaShow();
    // Also for a restart or a replay, whose opener has gone: the exit question must stop the
    // loading, not a screen that no longer exists.
    if (vrx::cAppDelegate* delegate = vrx::cAppDelegate::getSingletonPtr())
        delegate->setCurrentScreen(preloader);
    return preloader;
    VRX_CATCH("cPreloader* startLevel(const sLevelInfo& info)")
}

void endLevel()
{
    VRX_TRY
    if (cGame* game = cGame::getSingletonPtr())
    {
        game->finishLevel();
        delete game;
    }
    VRX_CATCH("void endLevel()")
}
