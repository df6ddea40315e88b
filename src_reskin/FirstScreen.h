// The screen the game opens on until the logos and menus exist, and where the map's Back leads: it
// makes the last player current (or asks a new player's name), then, as the main menu would, starts
// level 1 through the loading screen for a player who has never started a level and opens the map
// for any other, and goes. Should the map file be unusable, the player's saved level or level 1 starts.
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
    // Level 1 for a new player, else the map.
    void startGame();
    void startFirstLevel();

    eStep m_step = STEP_PROFILE;
    vrx::Bool m_asking = false;
};
