/*
 * A root view that draws nothing. While it is enabled, it binds Escape and the mouse release
 * through the UI input manager. Either input calls onContinue, which takes the screen down and
 * tells the game to go on. Input is bound in enabled and unbound in disabled, so the exit
 * question's disabling also silences it.
 */
#include "LevelPause.h"
#include "AppDelegate.h"
#include "Game.h"
#include "ui/input/uiInputManager.h"
#include "vrxCallStack.h"

cLevelPause::cLevelPause() : vrx::cView(nullptr)
{
    // Starting disabled means no input is bound until show enables it.
    hide();
    disable();
}

cLevelPause::~cLevelPause()
{
    // Unbinding and forgetting the screen leave neither the input manager nor the app delegate
    // holding a pointer to a destroyed screen.
    bindInput(false);
    if (vrx::cAppDelegate* delegate = vrx::cAppDelegate::getSingletonPtr())
        delegate->forgetScreen(this);
}

void cLevelPause::show()
{
    VRX_TRY
    vrx::cView::show();
    enable();
    if (vrx::cAppDelegate* delegate = vrx::cAppDelegate::getSingletonPtr())
        delegate->setCurrentScreen(this);
    VRX_CATCH("void cLevelPause::show()")
}

void cLevelPause::onContinue()
{
    VRX_TRY
    hide();
    disable();
    if (vrx::cAppDelegate* delegate = vrx::cAppDelegate::getSingletonPtr())
        delegate->forgetScreen(this);
    if (cGame* game = cGame::getSingletonPtr())
        game->onGameMenuContinue();
    VRX_CATCH("void cLevelPause::onContinue()")
}

void cLevelPause::enabled()
{
    vrx::cView::enabled();
    bindInput(true);
}

void cLevelPause::disabled()
{
    vrx::cView::disabled();
    bindInput(false);
}

void cLevelPause::bindInput(vrx::Bool bind)
{
    vrx::cInputManagerUI* input = vrx::cInputManagerUI::getSingletonPtr();
    if (!input)
        return;
    if (bind)
    {
        // The checks keep a second enable from binding the same handler twice.
        if (!input->isKeyPressBound(this, &cLevelPause::onKey))
            input->bindKeyPress(this, &cLevelPause::onKey);
        if (!input->isMouseReleaseBound(this, &cLevelPause::onRelease))
            input->bindMouseRelease(this, &cLevelPause::onRelease);
    }
    else
    {
        input->unbindKeyPress(this, &cLevelPause::onKey);
        input->unbindMouseRelease(this, &cLevelPause::onRelease);
    }
}

vrx::Bool cLevelPause::onKey(vrx::cView* view, const OIS::KeyEvent& evt)
{
    VRX_TRY
    if (evt.key != OIS::KC_ESCAPE)
        return false;
    // The handler is static: view is the object it was bound with, cast back to the pause screen.
    static_cast<cLevelPause*>(view)->onContinue();
    return true;
    VRX_CATCH("Bool cLevelPause::onKey(cView* view, const OIS::KeyEvent& evt)")
}

// A whole click goes on: the press that began it reached nothing while the level was paused, and
// what the release binds again does not see this release.
vrx::Bool cLevelPause::onRelease(vrx::cView* view, const OIS::MouseEvent& /*evt*/, OIS::MouseButtonID /*id*/)
{
    VRX_TRY
    static_cast<cLevelPause*>(view)->onContinue();
    return true;
    VRX_CATCH("Bool cLevelPause::onRelease(cView* view, const OIS::MouseEvent& evt, MouseButtonID id)")
}
