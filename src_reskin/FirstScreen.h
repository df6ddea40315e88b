// The screen the game opens on until the logos and menus exist: it makes the last player current
// (or asks a new player's name), then starts level 1 through the loading screen, as the main menu
// would, and goes; a level saved in play and passing its check is continued instead.
#pragma once

#include "ui/views/uiView.h"
#include "vrxSingleton.h"

namespace vrx
{
    class cNewProfile;
}

class cFirstScreen : public vrx::cView, public vrx::cSingleton<cFirstScreen>
{
public:
    // A root view, enabled: it works in its per-frame process.
    cFirstScreen();
    ~cFirstScreen() override;

    void process() override;

    // What the screen waits for.
    enum eStep
    {
        STEP_PROFILE = 0,
        STEP_DONE = 1
    };
    eStep step() const { return m_step; }

private:
    static void onNewProfile(vrx::cNewProfile* dialog);
    void askForProfile();
    void startFirstLevel();

    eStep m_step = STEP_PROFILE;
    vrx::Bool m_asking = false;
};
