// The game's first screen: the studio's and the game's logos one after the other, each fading in
// over four seconds, a key or a mouse press cutting one short; then the main menu, with a new
// player's name asked first when there is no player yet. The constant "Logo" of section "game" set
// to false leaves the logos out: the menu comes on the first frame.
#pragma once

#include "ui/views/uiView.h"
#include "vrxSingleton.h"

#include <OIS/OISKeyboard.h>
#include <OIS/OISMouse.h>

namespace vrx
{
    class cNewProfile;
    class cPicture;
}

class cPreload : public vrx::cView, public vrx::cSingleton<cPreload>
{
public:
    // How long each logo stays up, in seconds.
    static const vrx::Float LOGO_TIME;

    // A root view, shown and enabled; with the logos on, the whole screen fades in.
    cPreload();
    ~cPreload() override;

    void process() override;
    void enabled() override;
    void disabled() override;

    // The next logo of the list; a missing first or second one is passed over.
    void switchState();

    static vrx::Bool onAnyKey(vrx::cView* view, const OIS::KeyEvent& evt);
    static vrx::Bool onAnyMouseButton(vrx::cView* view, const OIS::MouseEvent& evt, OIS::MouseButtonID id);
    // The main menu, or the new player's dialog over the dimming layer when there is no player.
    static void createMainMenu();
    static void onNewProfileCreate(vrx::cNewProfile* dialog);
    // True when the game's data has no file of that name.
    static vrx::Bool isNeedSkip(const vrx::String& name);

    vrx::cPicture* picture() const { return m_picture; }
    vrx::Int state() const { return m_state; }
    vrx::Float time() const { return m_time; }
    vrx::Bool isMenuCreated() const { return m_menu_created; }
    vrx::Bool isSkippingLogos() const { return m_skip_logos; }

private:
    void loadLogo(const vrx::String& name);
    void unbindInput();

    vrx::cPicture* m_picture = nullptr;
    vrx::Bool m_menu_created = false;
    vrx::Float m_time = 0.0f;
    vrx::Int m_state = 0;
    vrx::Bool m_skip_logos = false;
};
