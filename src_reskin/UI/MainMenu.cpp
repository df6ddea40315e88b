/*
 * Runs the main menu, a singleton screen. It loads its layout, or only the fixed back when the
 * layout is missing, and starts the menu music. The fixed back is a separate parentless view that
 * carries the 3D models and the randomly spawned clouds. onAlphaShow binds the buttons and the
 * Escape key, and alphaHide and unbindHandlers remove them while options, awards, credits or the
 * profile chooser are open. comeBack and bringUp then make the menu current again. startGame
 * chooses a level for the profile, starts it through startLevel or hands over to the map, and
 * discards the menu. Changing player replaces the award and tutorial managers.
 */
#include "MainMenu.h"
#include "AppDelegate.h"
#include "Awards/AwardManager.h"
#include "Awards/AwardScreen.h"
#include "Credits.h"
#include "Effects/Clouds.h"
#include "GCSelectProfile.h"
#include "GameConfig.h"
#include "GameSounds.h"
#include "LayoutFile.h"
#include "LevelSave.h"
#include "LevelStart.h"
#include "Menus/FadeScreen.h"
#include "Options.h"
#include "Tutorial/TutorialManager.h"
#include "UI/Map/MapView.h"
#include "ui/input/uiInputManager.h"
#include "ui/utils/uiScavenger.h"
#include "ui/views/uiControl3d.h"
#include "ui/views/uiTextAnimButton.h"
#include "ui/views/uiTextLine.h"
#include "vrxCallStack.h"
#include "vrxLog.h"
#include "vrxParsers.h"
#include "vrxProfile.h"
#include "vrxRandom.h"
#include "vrxTime.h"
#include "vrxXml.h"

#include <algorithm>

const vrx::String cMainMenu::LAYOUT_FILE = "UI/MainMenu.xml";
const vrx::String cMainMenu::FIXED_BACK_FILE = "Ui/FixedBack.xml";

namespace
{
    // What the menu gives a first level: ten levels a district, forty in all, whatever the map says.
    const vrx::Int kDistrictLevels = 10;
    const vrx::Int kLastLevel = 40;
    const vrx::Vector2 kFirstTrafficDelay(5.0f, 12.0f);

    vrx::UTFString currentPlayer()
    {
        const vrx::cProfile* profile = vrx::cProfile::getSingletonPtr();
        return profile ? profile->m_name : vrx::UTFString();
    }

    // The district follows from the level: levels 1–10 give 0, 11–20 give 1, and 40 gives 3. The
    // maximum reputation is the gold reputation times 10, and it is set only when a configuration
    // exists.
    sLevelInfo levelRecord(vrx::Int level)
    {
        sLevelInfo info;
        info.m_level = level;
        info.m_district = (level - 1) / kDistrictLevels;
        info.m_traffic_delay = kFirstTrafficDelay;
        info.m_last_level = kLastLevel;
        if (const cGameConfig* config = cGameConfig::getSingletonPtr())
            info.m_max_reputation = config->m_gold_rep * kDistrictLevels;
        return info;
    }

    // A missing key reads as 0, so a profile without "Counter" counts as one that has never
    // played.
    vrx::Int profileInt(const vrx::String& key)
    {
        return vrx::cProfile::hasIntProperty(key) ? vrx::cProfile::getIntProperty(key) : 0;
    }
}

// The children exist before loadXML, so the layout can place them. Without a layout, only the
// fixed back is made and the controls keep their defaults. The music starts either way.
cMainMenu::cMainMenu() : vrx::cAlphaBack(nullptr)
{
    VRX_TRY
    m_start_button = new vrx::cTextAnimButton(this);
    m_exit_button = new vrx::cTextAnimButton(this);
    m_change_user_button = new vrx::cTextAnimButton(this);
    m_options_button = new vrx::cTextAnimButton(this);
    m_awards_button = new vrx::cTextAnimButton(this);
    m_credits_button = new vrx::cTextAnimButton(this);
    m_user_name = new vrx::cTextLine(this);
    m_user_text = new vrx::cTextLine(this);
    vrx::XmlResourcePtr file;
    if (vrx::iXml* root = openLayoutFile(LAYOUT_FILE, file))
        loadXML(root);
    else
        loadFixedBack();
    startMusic();
    VRX_CATCH("cMainMenu::cMainMenu()")
}

// The Escape binding and the delegate's record of this screen are removed before the object goes.
// The fixed back has no parent, so it is deleted here unless the scavenger already holds it.
cMainMenu::~cMainMenu()
{
    VRX_TRY
    if (vrx::cInputManagerUI* input = vrx::cInputManagerUI::getSingletonPtr())
        input->unbindKeyPress(this, &cMainMenu::onExit);
    if (vrx::cAppDelegate* delegate = vrx::cAppDelegate::getSingletonPtr())
        delegate->forgetScreen(this);
    // Its models and clouds go with it: a back kept after its menu would be one more left behind
    // by every visit to the menu.
    if (m_fixed_back && !vrx::cScavenger::isInGarbage(m_fixed_back))
        delete m_fixed_back;
    VRX_CATCH("cMainMenu::~cMainMenu()")
}

void cMainMenu::loadXML(vrx::iXml* xml_doc)
{
    VRX_TRY
    vrx::cAlphaBack::loadXML(xml_doc);
    // The fixed back must exist before the models, because each model is parented to it. The guard
    // inside loadFixedBack keeps it to one back.
    loadFixedBack();
    vrx::iXml* models = nullptr;
    if (xml_doc->getChild("Back3d", models) && models)
    {
        vrx::iXml* element = nullptr;
        vrx::String tag;
        // Each child of Back3d becomes one model, and the loop runs until getChildAt finds no
        // child at the index.
        for (vrx::UInt i = 0; models->getChildAt(i, element, &tag); ++i)
        {
            vrx::cControl3d* model = new vrx::cControl3d(m_fixed_back);
            model->loadXML(element);
            const vrx::String animation = element->getAttribute("SkelAnim");
            // A model that cannot play its animation still stands on the back.
            if (!model->hasAnimation(animation))
                vrx::logError(LAYOUT_FILE + ": the model of Back3d/" + tag + " has no animation \"" +
                              animation + "\"");
            else
                model->playAnimation(animation, true, true);
        }
    }
    vrx::parseValue(m_clouds_period, xml_doc->getAttribute("CloudsPeriod"));
    vrx::parseValue(m_clouds_possibility, xml_doc->getAttribute("CloudsPossibility"));
    loadLayoutChildren(xml_doc, {{"StartButton", m_start_button},
                                 {"ExitButton", m_exit_button},
                                 {"ChangeUserButton", m_change_user_button},
                                 {"Options", m_options_button},
                                 {"AwardsButton", m_awards_button},
                                 {"CreditsButton", m_credits_button},
                                 {"UserName", m_user_name},
                                 {"UserText", m_user_text}});
    // The name is set only when a profile exists; process fills it in later otherwise.
    if (vrx::cProfile::getSingletonPtr())
        m_user_name->setText(currentPlayer());
    VRX_CATCH("void cMainMenu::loadXML(iXml* xml_doc)")
}

void cMainMenu::loadFixedBack()
{
    VRX_TRY
    if (m_fixed_back)
        return;
    // The back is built without a parent, so the menu shows, hides and deletes it itself rather
    // than through the menu's own fade.
    m_fixed_back = new vrx::cBack(nullptr);
    vrx::XmlResourcePtr file;
    if (vrx::iXml* root = openLayoutFile(FIXED_BACK_FILE, file))
        m_fixed_back->loadXML(root);
    m_fixed_back->enable();
    m_fixed_back->show();
    VRX_CATCH("void cMainMenu::loadFixedBack()")
}

void cMainMenu::process()
{
    VRX_TRY
    if (!vrx::cProfile::getSingletonPtr())
        return;
    vrx::cAlphaBack::process();
    // An empty name is filled again on the next step, for example once a profile exists.
    if (m_user_name->getText().empty())
        m_user_name->setText(currentPlayer());
    VRX_CATCH("void cMainMenu::process()")
}

void cMainMenu::absoluteProcess()
{
    VRX_TRY
    vrx::cAlphaBack::absoluteProcess();
    processClouds(vrx::iTime::getSingleton().getFrameTime());
    VRX_CATCH("void cMainMenu::absoluteProcess()")
}

void cMainMenu::processClouds(const vrx::Float& dt)
{
    VRX_TRY
    m_clouds_time += dt;
    if (m_clouds_time < m_clouds_period)
        return;
    if (m_fixed_back)
    {
        // r runs from 0 to 1. With a possibility of 0.3, about three periods in ten spawn a cloud
        // on the fixed back.
        const vrx::Float r = static_cast<vrx::Float>(vrx::random()) / static_cast<vrx::Float>(vrx::RANDOM_MAX);
        if (r <= m_clouds_possibility)
            new cClouds(m_fixed_back);
    }
    // Subtracting the period keeps the remainder. For example, period 2 and time 2.5 leave 0.5. A
    // frame spanning several periods rolls only once, and the rest is caught up on later frames.
    m_clouds_time -= m_clouds_period;
    VRX_CATCH("void cMainMenu::processClouds(const Float& dt)")
}

void cMainMenu::enabled()
{
    VRX_TRY
    vrx::cAlphaBack::enabled();
    // Escape is bound again and the fixed back is shown and enabled again whenever the menu is
    // enabled, and any fade screen is hidden.
    if (vrx::cInputManagerUI* input = vrx::cInputManagerUI::getSingletonPtr())
        input->bindKeyPress(this, &cMainMenu::onExit);
    if (m_fixed_back)
    {
        m_fixed_back->show();
        m_fixed_back->enable();
    }
    if (cFadeScreen* fade = cFadeScreen::getSingletonPtr())
        fade->hide();
    VRX_CATCH("void cMainMenu::enabled()")
}

void cMainMenu::disabled()
{
    VRX_TRY
    vrx::cAlphaBack::disabled();
    if (vrx::cInputManagerUI* input = vrx::cInputManagerUI::getSingletonPtr())
        input->unbindKeyPress(this, &cMainMenu::onExit);
    VRX_CATCH("void cMainMenu::disabled()")
}

void cMainMenu::onAlphaShow()
{
    VRX_TRY
    m_start_button->setOnClick(&cMainMenu::onStartGame);
    m_options_button->setOnClick(&cMainMenu::onOptions);
    m_awards_button->setOnClick(&cMainMenu::onAwards);
    m_credits_button->setOnClick(&cMainMenu::onCredits);
    m_exit_button->setOnClick(&cMainMenu::onExitBtnClick);
    m_change_user_button->setOnClick(&cMainMenu::onChangeUser);
    if (vrx::cInputManagerUI* input = vrx::cInputManagerUI::getSingletonPtr())
        input->bindKeyPress(this, &cMainMenu::onExit);
    VRX_CATCH("void cMainMenu::onAlphaShow()")
}

void cMainMenu::alphaHide()
{
    VRX_TRY
    vrx::cAlphaBack::alphaHide();
    unbindHandlers();
    VRX_CATCH("void cMainMenu::alphaHide()")
}

// While the menu fades out for a dialog, the dialog owns the keys: Escape there is the dialog's.
void cMainMenu::unbindHandlers()
{
    if (vrx::cInputManagerUI* input = vrx::cInputManagerUI::getSingletonPtr())
        input->unbindKeyPress(this, &cMainMenu::onExit);
    for (vrx::cTextAnimButton* button : {m_start_button, m_options_button, m_awards_button, m_credits_button,
                                         m_exit_button, m_change_user_button})
        button->setOnClick(nullptr);
}

cMainMenu* cMainMenu::bringUp()
{
    VRX_TRY
    cMainMenu* menu = getSingletonPtr();
    // The existing menu is reused when there is one. It is hidden first so that alphaShow fades it
    // in from nothing, and it is then made the current screen.
    if (!menu)
        menu = new cMainMenu();
    menu->hide();
    menu->enable();
    menu->alphaShow();
    vrx::cAppDelegate::makeCurrent(menu);
    return menu;
    VRX_CATCH("cMainMenu* cMainMenu::bringUp()")
}

void cMainMenu::onStartGame(vrx::cView*)
{
    VRX_TRY
    startGame();
    VRX_CATCH("void cMainMenu::onStartGame(cView* _sender)")
}

void cMainMenu::startGame()
{
    VRX_TRY
    cMainMenu* menu = getSingletonPtr();
    if (!menu)
        return;
    // Buttons and Escape are unbound first, so nothing on the menu acts while the level or the map
    // starts.
    menu->unbindHandlers();
    if (menu->m_fixed_back)
        menu->m_fixed_back->hide();
    assert(vrx::cProfile::getSingletonPtr() && "profile");
    sLevelInfo info;
    // A player whose "Counter" is 0 gets level 1 opened and started directly, without the map.
    if (profileInt("Counter") == 0)
    {
        vrx::cProfile::setIntProperty("OpenedLevel", 1);
        info = levelRecord(1);
    }
    // A player who has played before chooses on the map, which offers a level saved in play.
    else if (cMapView::showMap(-1))
    {
        menu->alphaDiscard();
        return;
    }
    // A map file the game cannot use (logged) must not leave the player stuck on the menu: the
    // level saved in play when its save passes the check, else the newest level open to the player.
    else if (!getBinarySaveInfo(info))
        info = levelRecord(std::min(kLastLevel, std::max(1, profileInt("OpenedLevel"))));
    // "CurrentLevel" is recorded before the level starts, whichever branch chose it.
    vrx::cProfile::setIntProperty("CurrentLevel", info.m_level);
    startLevel(info);
    menu->alphaDiscard();
    VRX_CATCH("void cMainMenu::startGame()")
}

void cMainMenu::onOptions(vrx::cView*)
{
    VRX_TRY
    cMainMenu* menu = getSingletonPtr();
    // A second click while the options are already open does nothing.
    if (!menu || cOptions::getSingletonPtr())
        return;
    menu->alphaHide();
    cOptions::open(&cMainMenu::onCloseOptions);
    VRX_CATCH("void cMainMenu::onOptions(cView* _sender)")
}

// This is the return path shared by options, awards and credits: the menu is enabled, fades in and
// becomes the current screen again.
void cMainMenu::comeBack()
{
    VRX_TRY
    if (cMainMenu* menu = getSingletonPtr())
    {
        menu->enable();
        menu->alphaShow();
        vrx::cAppDelegate::makeCurrent(menu);
    }
    VRX_CATCH("void cMainMenu::comeBack()")
}

void cMainMenu::onCloseOptions(cOptions*) { comeBack(); }

void cMainMenu::onAwards(vrx::cView*)
{
    VRX_TRY
    cMainMenu* menu = getSingletonPtr();
    if (!menu)
        return;
    menu->alphaHide();
    // The lambda adapts the award screen's callback to onAwardsOk.
    cAwardScreen::open(menu, [](vrx::cView*) { onAwardsOk(); });
    VRX_CATCH("void cMainMenu::onAwards(cView* _sender)")
}

void cMainMenu::onAwardsOk() { comeBack(); }

void cMainMenu::onCredits(vrx::cView*)
{
    VRX_TRY
    cMainMenu* menu = getSingletonPtr();
    // Credits that are already shown are not opened a second time.
    if (!menu || cCredits::getSingletonPtr())
        return;
    menu->alphaHide();
    cCredits* credits = new cCredits();
    credits->setCloseCallback([](cCredits*) { comeBack(); });
    showOverFadeScreen(credits);
    VRX_CATCH("void cMainMenu::onCredits(cView* _sender)")
}

void cMainMenu::onExitBtnClick(vrx::cView*)
{
    VRX_TRY
    if (cMainMenu* menu = getSingletonPtr())
        menu->disable();
    if (vrx::cAppDelegate* delegate = vrx::cAppDelegate::getSingletonPtr())
        delegate->onClose();
    VRX_CATCH("void cMainMenu::onExitBtnClick(cView* _sender)")
}

vrx::Bool cMainMenu::onExit(vrx::cView*, const OIS::KeyEvent& evt)
{
    VRX_TRY
    if (evt.key != OIS::KC_ESCAPE)
        return false;
    onExitBtnClick(nullptr);
    return true;
    VRX_CATCH("Bool cMainMenu::onExit(cView* view, const OIS::KeyEvent& evt)")
}

void cMainMenu::onChangeUser(vrx::cView*)
{
    VRX_TRY
    cMainMenu* menu = getSingletonPtr();
    if (!menu)
        return;
    menu->alphaHide();
    // An existing chooser is reused, and its callbacks are set again on each opening.
    cGCSelectProfile* chooser = cGCSelectProfile::instance();
    if (!chooser)
        chooser = new cGCSelectProfile();
    chooser->m_user_ok_callback = &cMainMenu::onOkChangeUser;
    chooser->m_user_cancel_callback = &cMainMenu::onCancelChangeUser;
    showOverFadeScreen(chooser);
    VRX_CATCH("void cMainMenu::onChangeUser(cView* _sender)")
}

void cMainMenu::onOkChangeUser()
{
    VRX_TRY
    cMainMenu* menu = bringUp();
    userNameChanged(menu);
    if (cFadeScreen* fade = cFadeScreen::getSingletonPtr())
        fade->hide();
    VRX_CATCH("void cMainMenu::onOkChangeUser()")
}

void cMainMenu::onCancelChangeUser()
{
    VRX_TRY
    // A row chosen (or the current player deleted) already made another player current: leaving
    // the chooser then must not keep the old player's name, awards and tutorial.
    if (const cGCSelectProfile* chooser = cGCSelectProfile::instance(); chooser && chooser->hasPlayerChanged())
    {
        onOkChangeUser();
        return;
    }
    bringUp();
    if (cFadeScreen* fade = cFadeScreen::getSingletonPtr())
        fade->hide();
    VRX_CATCH("void cMainMenu::onCancelChangeUser()")
}

void cMainMenu::userNameChanged(cMainMenu* menu)
{
    VRX_TRY
    if (menu)
        menu->m_user_name->setText(currentPlayer());
    // Both managers are replaced with new instances. Deleting the pointer when none exists does
    // nothing.
    delete cAwardManager::getSingletonPtr();
    new cAwardManager();
    delete cTutorialManager::getSingletonPtr();
    new cTutorialManager();
    VRX_CATCH("void cMainMenu::userNameChanged(cMainMenu* menu)")
}

void cMainMenu::startMusic()
{
    VRX_TRY
    stopMusic();
    if (cGameSounds* sounds = cGameSounds::getSingletonPtr())
    {
        sounds->playLevelMusic(false);
        sounds->playMapMusic(false);
        sounds->playMenuMusic(true);
    }
    VRX_CATCH("void cMainMenu::startMusic()")
}

void cMainMenu::stopMusic()
{
    VRX_TRY
    if (cGameSounds* sounds = cGameSounds::getSingletonPtr())
        sounds->playMenuMusic(false);
    VRX_CATCH("void cMainMenu::stopMusic()")
}
