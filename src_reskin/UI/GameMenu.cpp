#include "UI/GameMenu.h"
#include "AppDelegate.h"
#include "Game.h"
#include "LevelSave.h"
#include "Menus/FadeScreen.h"
#include "UI/GCYesNo.h"
#include "UI/LayoutFile.h"
#include "UI/LevelStart.h"
#include "UI/MainMenu.h"
#include "UI/Map/MapView.h"
#include "UI/Options.h"
#include "ui/input/uiInputManager.h"
#include "ui/utils/uiScavenger.h"
#include "ui/views/uiTextAnimButton.h"
#include "ui/views/uiTextLine.h"
#include "vrxCallStack.h"
#include "vrxLog.h"
#include "vrxTime.h"
#include "vrxXml.h"

#include <string>

const vrx::String cUGameMenu::LAYOUT_FILE = "GameMenu.xml";

namespace
{
    // Leaving a street for the map or the main menu leaves the town built there, as the Map
    // question says: a street with a save of its own (the one it was continued from, or the one
    // the exit question made before No) gives that save up with it, so that the map does not offer
    // the street again as it stood before.
    void leaveStreet()
    {
        const cGame* game = cGame::getSingletonPtr();
        if (game && game->m_holds_save)
            deleteBinarySave();
        endLevel();
    }
}

cUGameMenu::cUGameMenu() : vrx::cBack(nullptr)
{
    VRX_TRY
    m_continue_button = new vrx::cTextAnimButton(this);
    m_main_menu_button = new vrx::cTextAnimButton(this);
    m_restart_button = new vrx::cTextAnimButton(this);
    m_map_button = new vrx::cTextAnimButton(this);
    m_options_button = new vrx::cTextAnimButton(this);
    m_help_button = new vrx::cTextAnimButton(this);
    m_level_text = new vrx::cTextLine(this);
    m_yes_no = new cGCYesNo("");
    m_yes_no->hide();
    // Shown only by the level, which opens the menu.
    hide();
    vrx::XmlResourcePtr file;
    if (vrx::iXml* root = openLayoutFile(LAYOUT_FILE, file))
        loadXML(root);
    hide();
    const cGame* game = cGame::getSingletonPtr();
    const vrx::Int level = game ? game->m_level_num : 0;
    m_level_text->setText(m_level_text->getText() + vrx::UTFString(" " + std::to_string(level)));
    m_continue_button->setOnClick(&cUGameMenu::onContinue);
    m_main_menu_button->setOnClick(&cUGameMenu::onMainMenu);
    m_restart_button->setOnClick(&cUGameMenu::onRestart);
    m_map_button->setOnClick(&cUGameMenu::onMap);
    m_options_button->setOnClick(&cUGameMenu::onOptions);
    m_help_button->setOnClick(&cUGameMenu::onHelp);
    VRX_CATCH("cUGameMenu::cUGameMenu()")
}

cUGameMenu::~cUGameMenu()
{
    VRX_TRY
    bindEscape(false);
    if (vrx::cAppDelegate* delegate = vrx::cAppDelegate::getSingletonPtr())
    {
        delegate->forgetScreen(this);
        delegate->forgetScreen(m_yes_no);
    }
    if (m_yes_no && !vrx::cScavenger::isInGarbage(m_yes_no))
        delete m_yes_no;
    m_yes_no = nullptr;
    VRX_CATCH("cUGameMenu::~cUGameMenu()")
}

void cUGameMenu::loadXML(vrx::iXml* xml_doc)
{
    VRX_TRY
    vrx::cBack::loadXML(xml_doc);
    loadLayoutChildren(xml_doc, {{"ContinueButton", m_continue_button},
                                 {"MainMenuButton", m_main_menu_button},
                                 {"RestartButton", m_restart_button},
                                 {"MapButton", m_map_button},
                                 {"OptionsButton", m_options_button},
                                 {"HelpButton", m_help_button},
                                 {"LvlText", m_level_text}});
    vrx::iXml* child = nullptr;
    if (xml_doc->getChild("MapTxt", child) && child)
        m_map_text = child->getValue();
    child = nullptr;
    if (xml_doc->getChild("Replay", child) && child)
        m_replay_text = child->getValue();
    VRX_CATCH("void cUGameMenu::loadXML(iXml* xml_doc)")
}

void cUGameMenu::bindEscape(vrx::Bool bind)
{
    vrx::cInputManagerUI* input = vrx::cInputManagerUI::getSingletonPtr();
    if (!input)
        return;
    if (!bind)
        input->unbindKeyPress(this, &cUGameMenu::onEscapeKey);
    else if (!input->isKeyPressBound(this, &cUGameMenu::onEscapeKey))
        input->bindKeyPress(this, &cUGameMenu::onEscapeKey);
}

void cUGameMenu::enabled()
{
    VRX_TRY
    vrx::cBack::enabled();
    bindEscape(true);
    if (cFadeScreen* fade = cFadeScreen::getSingletonPtr())
        fade->show(this);
    VRX_CATCH("void cUGameMenu::enabled()")
}

void cUGameMenu::disabled()
{
    VRX_TRY
    vrx::cBack::disabled();
    bindEscape(false);
    if (cFadeScreen* fade = cFadeScreen::getSingletonPtr())
        fade->hide();
    VRX_CATCH("void cUGameMenu::disabled()")
}

cUGameMenu* cUGameMenu::open()
{
    VRX_TRY
    cUGameMenu* menu = getSingletonPtr();
    if (menu && menu->isRestarting())
        return nullptr;
    // One closed earlier in this frame (Escape twice at once) makes way for a new one now.
    if (menu && vrx::cScavenger::isInGarbage(menu))
    {
        delete menu;
        menu = nullptr;
    }
    if (!menu)
        menu = new cUGameMenu();
    menu->comeBack();
    return menu;
    VRX_CATCH("cUGameMenu* cUGameMenu::open()")
}

void cUGameMenu::comeBack()
{
    enable();
    show();
    vrx::cAppDelegate::makeCurrent(this);
}

void cUGameMenu::close()
{
    VRX_TRY
    hide();
    disable();
    if (!vrx::cScavenger::isInGarbage(this))
        vrx::cScavenger::discard(this);
    VRX_CATCH("void cUGameMenu::close()")
}

vrx::Bool cUGameMenu::onEscapeKey(vrx::cView* /*v*/, const OIS::KeyEvent& evt)
{
    VRX_TRY
    if (evt.key != OIS::KC_ESCAPE)
        return false;
    onContinue(nullptr);
    return true;
    VRX_CATCH("Bool cUGameMenu::onEscapeKey(cView* v, const OIS::KeyEvent& evt)")
}

void cUGameMenu::onContinue(vrx::cView* /*sender*/)
{
    VRX_TRY
    cUGameMenu* menu = getSingletonPtr();
    if (!menu)
        return;
    menu->close();
    if (cGame* game = cGame::getSingletonPtr())
        game->onGameMenuContinue();
    else
        cMainMenu::bringUp();
    VRX_CATCH("void cUGameMenu::onContinue(cView* sender)")
}

// Closing the menu and nothing else would leave the level paused with its menu button off and
// Escape unbound: Help goes back to the level as Continue does.
void cUGameMenu::onHelp(vrx::cView* sender)
{
    VRX_TRY
    onContinue(sender);
    VRX_CATCH("void cUGameMenu::onHelp(cView* sender)")
}

void cUGameMenu::onOptions(vrx::cView* /*sender*/)
{
    VRX_TRY
    cUGameMenu* menu = getSingletonPtr();
    // Options still fading out after their Ok go first.
    if (!menu || !cOptions::canOpen())
        return;
    menu->hide();
    cOptions::open(&cUGameMenu::onCloseOptions);
    VRX_CATCH("void cUGameMenu::onOptions(cView* sender)")
}

void cUGameMenu::onCloseOptions(cOptions* /*options*/)
{
    VRX_TRY
    if (cUGameMenu* menu = getSingletonPtr())
        menu->comeBack();
    VRX_CATCH("void cUGameMenu::onCloseOptions(cOptions* options)")
}

void cUGameMenu::onMainMenu(vrx::cView* /*sender*/)
{
    VRX_TRY
    cUGameMenu* menu = getSingletonPtr();
    if (!menu)
        return;
    menu->hide();
    cMainMenu* main_menu = cMainMenu::bringUp();
    // The level's end drops a tip still up and with it the current screen: the main menu is made
    // current after it, or the exit question's No would give the player no screen to come back to.
    leaveStreet();
    menu->close();
    vrx::cAppDelegate::makeCurrent(main_menu);
    VRX_CATCH("void cUGameMenu::onMainMenu(cView* sender)")
}

void cUGameMenu::ask(const vrx::UTFString& text, void (*on_yes)(vrx::cView*))
{
    hide();
    m_yes_no->setOnYes(on_yes);
    m_yes_no->setOnNo(&cUGameMenu::onDecline);
    m_yes_no->setText(text);
    showOverFadeScreen(m_yes_no);
}

void cUGameMenu::onMap(vrx::cView* /*sender*/)
{
    VRX_TRY
    if (cUGameMenu* menu = getSingletonPtr())
        menu->ask(menu->m_map_text, &cUGameMenu::onMapConfirm);
    VRX_CATCH("void cUGameMenu::onMap(cView* sender)")
}

void cUGameMenu::onRestart(vrx::cView* /*sender*/)
{
    VRX_TRY
    if (cUGameMenu* menu = getSingletonPtr())
        menu->ask(menu->m_replay_text, &cUGameMenu::onReplayConfirm);
    VRX_CATCH("void cUGameMenu::onRestart(cView* sender)")
}

void cUGameMenu::onDecline(vrx::cView* box)
{
    VRX_TRY
    if (box)
        box->hideTransparently();
    if (cUGameMenu* menu = getSingletonPtr())
        menu->comeBack();
    VRX_CATCH("void cUGameMenu::onDecline(cView* box)")
}

void cUGameMenu::onMapConfirm(vrx::cView* box)
{
    VRX_TRY
    if (box)
        box->hide();
    leaveStreet();
    vrx::cAppDelegate::makeCurrent(nullptr);
    cMapView::showMapOrMainMenu(-1);
    if (cUGameMenu* menu = getSingletonPtr())
        menu->close();
    VRX_CATCH("void cUGameMenu::onMapConfirm(cView* box)")
}

void cUGameMenu::onReplayConfirm(vrx::cView* box)
{
    VRX_TRY
    if (box)
        box->hide();
    cUGameMenu* menu = getSingletonPtr();
    if (!menu)
        return;
    menu->m_restart_timer = RESTART_STEP;
    menu->m_start_timer = 0.0f;
    // Its steps run every frame, though it is hidden and the level paused.
    menu->absoluteEnable();
    menu->parentAbsoluteEnabled();
    vrx::cAppDelegate::makeCurrent(menu);
    VRX_CATCH("void cUGameMenu::onReplayConfirm(cView* box)")
}

void cUGameMenu::absoluteProcess()
{
    VRX_TRY
    vrx::cBack::absoluteProcess();
    if (!isRestarting())
        return;
    const vrx::Float dt = vrx::iTime::getSingleton().getFrameTime();
    if (m_restart_timer > 0.0f)
    {
        m_restart_timer -= dt;
        if (m_restart_timer <= 0.0f)
        {
            m_restart_timer = 0.0f;
            cGame* game = cGame::getSingletonPtr();
            if (!game)
            {
                // The level went some other way: the menu has nothing to restart.
                vrx::logError(LAYOUT_FILE + ": no level to restart; the main menu opens");
                absoluteDisable();
                close();
                cMainMenu::bringUp();
                return;
            }
            // The record as the level holds it now: its reputation, its continue flag cleared.
            m_level_info = game->m_level_info;
            m_start_timer = RESTART_STEP;
            endLevel();
        }
    }
    if (m_start_timer > 0.0f)
    {
        m_start_timer -= dt;
        if (m_start_timer > 0.0f)
            return;
        m_start_timer = 0.0f;
        try
        {
            // The new loading screen becomes the current screen.
            startLevel(m_level_info);
        }
        catch (...)
        {
            vrx::logError(LAYOUT_FILE + ": level " + std::to_string(m_level_info.m_level) +
                          " cannot be started again; the map opens");
            vrx::cAppDelegate::makeCurrent(nullptr);
            cMapView::showMapOrMainMenu(m_level_info.m_level);
        }
        disable();
        absoluteDisable();
        close();
    }
    VRX_CATCH("void cUGameMenu::absoluteProcess()")
}
