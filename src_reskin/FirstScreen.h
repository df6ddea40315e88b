// The screen the game opens on until the logos and menus exist: it makes the last player current
// (or asks a new player's name), then loads level 1 one step a frame, as the main menu would, and
// starts it; a level saved in play and passing its check is continued instead.
#pragma once

#include "ui/views/uiView.h"
#include "vrxSingleton.h"

namespace vrx
{
    class cNewProfile;
}
class cGame;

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
        STEP_LOADING = 1,
        STEP_DONE = 2
    };
    eStep step() const { return m_step; }

private:
    static void onNewProfile(vrx::cNewProfile* dialog);
    void askForProfile();
    void createLevel();

    eStep m_step = STEP_PROFILE;
    vrx::Bool m_asking = false;
};
