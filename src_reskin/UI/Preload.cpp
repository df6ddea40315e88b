/*
 * Plays the logos as a small state machine: m_state counts logos started and m_time counts seconds
 * since the last one loaded. Each frame, key or mouse press either moves to the next logo or, once
 * all three are through, builds the main menu and fades this screen away. With logos off, the
 * constructor jumps to the end state, and the first frame builds the menu and discards the screen.
 */
#include "Preload.h"
#include "AppDelegate.h"
#include "MainMenu.h"
#include "Menus/FadeScreen.h"
#include "ui/dialogs/uiNewProfile.h"
#include "ui/input/uiInputManager.h"
#include "ui/utils/uiScavenger.h"
#include "ui/views/uiPicture.h"
#include "vrxCallStack.h"
#include "vrxConstants.h"
#include "vrxProfile.h"
#include "vrxResourceManager.h"
#include "vrxTime.h"

#include <OgreTexture.h>

#include <algorithm>

const vrx::Float cPreload::LOGO_TIME = 4.0f;

namespace
{
    const char* const kLogos[] = {"Logo.png", "Logo/Logo2.png", "Logo/Logo3.png"};
    const vrx::String kNewProfileLayout = "UI/NewUser.xml";
    const vrx::Vector2 kLogoPosition(512.0f, 384.0f);
    const vrx::Float kLogoDeep = 10000.0f;
    // The key a mouse press stands for.
    const OIS::KeyCode kMouseKey = static_cast<OIS::KeyCode>(11);
    const unsigned int kMouseKeyText = 5;
}

cPreload::cPreload() : vrx::cView(nullptr)
{
    VRX_TRY
    show();
    enable();
    vrx::Bool logos = true;
    // Without a constants singleton the logos stay on.
    if (vrx::iConstants* constants = vrx::iConstants::getSingletonPtr())
        constants->getProperty("game", "Logo", logos);
    if (logos)
    {
        m_picture = new vrx::cPicture(this);
        m_picture->setPosition(kLogoPosition);
        m_picture->setDeep(kLogoDeep);
        m_picture->setSize(vrx::Vector2::ZERO);
        m_picture->show();
        m_picture->enable();
        hide();
        showTransparently();
    }
    else
    {
        m_skip_logos = true;
        // 3 is the end state that process and onAnyKey test for.
        m_state = 3;
    }
    VRX_CATCH("cPreload::cPreload()")
}

cPreload::~cPreload()
{
    VRX_TRY
    unbindInput();
    if (vrx::cAppDelegate* delegate = vrx::cAppDelegate::getSingletonPtr())
        delegate->forgetScreen(this);
    VRX_CATCH("cPreload::~cPreload()")
}

void cPreload::enabled()
{
    VRX_TRY
    vrx::cView::enabled();
    if (vrx::cInputManagerUI* input = vrx::cInputManagerUI::getSingletonPtr())
    {
        input->bindKeyPress(this, &cPreload::onAnyKey);
        input->bindMousePress(this, &cPreload::onAnyMouseButton);
    }
    VRX_CATCH("void cPreload::enabled()")
}

void cPreload::disabled()
{
    VRX_TRY
    vrx::cView::disabled();
    unbindInput();
    VRX_CATCH("void cPreload::disabled()")
}

void cPreload::unbindInput()
{
    if (vrx::cInputManagerUI* input = vrx::cInputManagerUI::getSingletonPtr())
    {
        input->unbindKeyPress(this, &cPreload::onAnyKey);
        input->unbindMousePress(this, &cPreload::onAnyMouseButton);
    }
}

void cPreload::process()
{
    VRX_TRY
    if (m_skip_logos)
    {
        if (!m_menu_created)
        {
            createMainMenu();
            m_menu_created = true;
        }
        hide();
        disable();
        vrx::cScavenger::discard(this);
        return;
    }
    const vrx::Float dt = vrx::iTime::getSingleton().getFrameTime();
    // The first frame loads the first logo. Later frames move on once LOGO_TIME has passed, and in
    // the end state the elapsed time acts as a press, ending the screen as a key would.
    if (m_state == 0)
        switchState();
    else if (m_time >= LOGO_TIME)
    {
        if (m_state == 3)
            onAnyKey(this, OIS::KeyEvent(nullptr, kMouseKey, kMouseKeyText));
        else
            switchState();
    }
    if (m_picture)
        m_picture->setAlpha(std::min(0.5f * m_time, 1.0f));
    // Time is added after the checks, so a logo loaded this frame starts from zero.
    m_time += dt;
    VRX_CATCH("void cPreload::process()")
}

void cPreload::switchState()
{
    VRX_TRY
    if (m_state >= 3)
        return;
    // kLogos[m_state] is read before the increment. From 0, a missing first file makes m_state 1,
    // and the recursive call tries the second.
    const vrx::String name = kLogos[m_state];
    ++m_state;
    // The last logo is shown even when its file is missing: the picture says so in the log and the
    // screen waits its time without it.
    if (m_state < 3 && isNeedSkip(name))
    {
        switchState();
        return;
    }
    loadLogo(name);
    VRX_CATCH("void cPreload::switchState()")
}

void cPreload::loadLogo(const vrx::String& name)
{
    VRX_TRY
    m_time = 0.0f;
    if (!m_picture)
        return;
    m_picture->setPicture(name);
    vrx::Vector2 size = vrx::Vector2::ZERO;
    if (Ogre::ResourcePtr picture = m_picture->getPicture())
    {
        const Ogre::Texture* texture = static_cast<const Ogre::Texture*>(picture.get());
        size = vrx::Vector2(static_cast<vrx::Float>(texture->getWidth()), static_cast<vrx::Float>(texture->getHeight()));
    }
    m_picture->setSize(size);
    VRX_CATCH("void cPreload::loadLogo(const String& name)")
}

vrx::Bool cPreload::onAnyKey(vrx::cView* view, const OIS::KeyEvent&)
{
    VRX_TRY
    cPreload* screen = dynamic_cast<cPreload*>(view);
    if (!screen)
        return true;
    // Before the end state a press moves to the next logo. In the end state the first press builds
    // the menu and fades the screen out, and later presses do nothing more.
    if (screen->m_state != 3)
        screen->switchState();
    else if (!screen->m_menu_created)
    {
        createMainMenu();
        screen->m_menu_created = true;
        screen->discardTransparently();
    }
    return true;
    VRX_CATCH("Bool cPreload::onAnyKey(cView* view, const OIS::KeyEvent& evt)")
}

vrx::Bool cPreload::onAnyMouseButton(vrx::cView* view, const OIS::MouseEvent&, OIS::MouseButtonID)
{
    // A mouse press goes through the key handler with the same key event that process sends.
    return onAnyKey(view, OIS::KeyEvent(nullptr, kMouseKey, kMouseKeyText));
}

void cPreload::createMainMenu()
{
    VRX_TRY
    cMainMenu* menu = cMainMenu::getSingletonPtr();
    if (!menu)
        menu = new cMainMenu();
    menu->hide();
    if (!vrx::cProfile::getSingletonPtr() && vrx::cProfile::hasCurrentUser())
        new vrx::cProfile(vrx::cProfile::readCurrentUser());
    if (vrx::cProfile::getSingletonPtr())
    {
        cMainMenu::userNameChanged(cMainMenu::bringUp());
        return;
    }
    vrx::cNewProfile* dialog = new vrx::cNewProfile(kNewProfileLayout);
    dialog->m_onOk = &cPreload::onNewProfileCreate;
    showOverFadeScreen(dialog);
    VRX_CATCH("void cPreload::createMainMenu()")
}

void cPreload::onNewProfileCreate(vrx::cNewProfile*)
{
    VRX_TRY
    cMainMenu::onOkChangeUser();
    VRX_CATCH("void cPreload::onNewProfileCreate(cNewProfile* dialog)")
}

vrx::Bool cPreload::isNeedSkip(const vrx::String& name)
{
    vrx::iResourceManager* resources = vrx::iResourceManager::getSingletonPtr();
    // A missing resource manager also counts as missing, so every logo but the last is skipped.
    return !resources || !resources->resourceExists(name, "GameData");
}
