#include "FirstScreen.h"
#include "AppDelegate.h"
#include "Awards/AwardManager.h"
#include "GameConfig.h"
#include "LevelSave.h"
#include "Menus/FadeScreen.h"
#include "Tutorial/TutorialManager.h"
#include "UI/LevelStart.h"
#include "ui/dialogs/uiNewProfile.h"
#include "ui/utils/uiScavenger.h"
#include "vrxCallStack.h"
#include "vrxLog.h"
#include "vrxProfile.h"

namespace
{
    const vrx::String kNewProfileLayout = "UI/NewUser.xml";
    // What the main menu gives a first level.
    const vrx::Int kFirstLevel = 1;
    const vrx::Vector2 kFirstTrafficDelay(5.0f, 12.0f);
    const vrx::Int kLastLevel = 40;
    const vrx::Int kDistrictLevels = 10;
}

cFirstScreen::cFirstScreen() : vrx::cView(nullptr)
{
    VRX_TRY
    if (!vrx::cProfile::getSingletonPtr() && vrx::cProfile::hasCurrentUser())
        new vrx::cProfile(vrx::cProfile::readCurrentUser());
    // Nothing of it is drawn; shown and enabled, it is processed every frame.
    show();
    enable();
    VRX_CATCH("cFirstScreen::cFirstScreen()")
}

cFirstScreen::~cFirstScreen()
{
    if (vrx::cAppDelegate* delegate = vrx::cAppDelegate::getSingletonPtr())
        delegate->forgetScreen(this);
    delete vrx::cNewProfile::getSingletonPtr();
}

void cFirstScreen::askForProfile()
{
    VRX_TRY
    m_asking = true;
    vrx::cNewProfile* dialog = new vrx::cNewProfile(kNewProfileLayout);
    dialog->m_onOk = &cFirstScreen::onNewProfile;
    dialog->hide();
    dialog->showTransparently();
    dialog->enable();
    if (cFadeScreen* fade = cFadeScreen::getSingletonPtr())
        fade->show(dialog);
    VRX_CATCH("void cFirstScreen::askForProfile()")
}

void cFirstScreen::onNewProfile(vrx::cNewProfile*)
{
    if (cFadeScreen* fade = cFadeScreen::getSingletonPtr())
        fade->hide();
}

void cFirstScreen::startFirstLevel()
{
    VRX_TRY
    sLevelInfo info;
    info.m_level = kFirstLevel;
    info.m_district = 0;
    info.m_traffic_delay = kFirstTrafficDelay;
    info.m_last_level = kLastLevel;
    if (const cGameConfig* config = cGameConfig::getSingletonPtr())
        info.m_max_reputation = config->m_gold_rep * kDistrictLevels;
    // A level saved in play continues when its save passes the check (one that fails is put aside
    // by the check, and level 1 starts).
    sLevelInfo saved;
    if (getBinarySaveInfo(saved))
        info = saved;
    // A player who has never started a level has level 1 open, as the main menu's Start will tell
    // the tutorial.
    else if (!vrx::cProfile::hasIntProperty("Counter") || vrx::cProfile::getIntProperty("Counter") == 0)
        vrx::cProfile::setIntProperty("OpenedLevel", kFirstLevel);
    vrx::cProfile::setIntProperty("CurrentLevel", info.m_level);
    // The tutorial and the awards belong to the player.
    delete cTutorialManager::getSingletonPtr();
    new cTutorialManager();
    delete cAwardManager::getSingletonPtr();
    new cAwardManager();
    m_step = STEP_DONE;
    // The loading screen takes over as the current screen; this one goes.
    startLevel(info);
    disable();
    vrx::cScavenger::discard(this);
    VRX_CATCH("void cFirstScreen::startFirstLevel()")
}

void cFirstScreen::process()
{
    VRX_TRY
    if (m_step != STEP_PROFILE)
        return;
    if (vrx::cProfile::getSingletonPtr())
        startFirstLevel();
    else if (!m_asking)
        askForProfile();
    VRX_CATCH("void cFirstScreen::process()")
}
