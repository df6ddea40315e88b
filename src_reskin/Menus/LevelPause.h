// The pause the player asks for over a level, until the game has its pause menu: while it is up the
// level stands still and this screen takes Escape and the clicks; either one goes on with the level
// as the menu's Continue does. It draws nothing of its own: the level shows its pause picture.
#pragma once

#include "LevelInterfaces.h"
#include "ui/views/uiView.h"

#include <OIS/OISKeyboard.h>
#include <OIS/OISMouse.h>

class cLevelPause : public vrx::cView, public iLevelMenu
{
public:
    // A root view, hidden and disabled until the level pauses under it.
    cLevelPause();
    ~cLevelPause() override;

    // Shown, enabled and made the current screen (the level has paused itself first).
    void show() override;
    // Goes away; the tip on screen comes back, and the level goes on unless that tip holds it.
    void onContinue();
    vrx::Bool isOpen() const { return isOwnVisible(); }

    // The exit question disables the current screen while it is up and enables it after No.
    void enabled() override;
    void disabled() override;

private:
    static vrx::Bool onKey(vrx::cView* view, const OIS::KeyEvent& evt);
    static vrx::Bool onRelease(vrx::cView* view, const OIS::MouseEvent& evt, OIS::MouseButtonID id);
    void bindInput(vrx::Bool bind);
};
