#include "FirstScreen.h"
#include "AppDelegate.h"
#include "Awards/AwardManager.h"
#include "Game.h"
#include "GameConfig.h"
#include "LevelSave.h"
#include "Menus/FadeScreen.h"
#include "Tutorial/TutorialManager.h"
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

void cFirstScreen::createLevel()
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
    vrx::cProfile::setIntProperty("CurrentLevel", info.m_level);
    // The tutorial and the awards belong to the player.
    delete cTutorialManager::getSingletonPtr();
    new cTutorialManager();
    delete cAwardManager::getSingletonPtr();
    new cAwardManager();
    new cGame(info);
    m_step = STEP_LOADING;
    VRX_CATCH("void cFirstScreen::createLevel()")
}

void cFirstScreen::process()
{
    VRX_TRY
    switch (m_step)
    {
    case STEP_PROFILE:
        if (vrx::cProfile::getSingletonPtr())
            createLevel();
        else if (!m_asking)
            askForProfile();
        break;
    case STEP_LOADING:
    {
        cGame* game = cGame::getSingletonPtr();
        if (!game)
        {
            m_step = STEP_DONE;
            break;
        }
        if (game->processLoad())
        {
            m_step = STEP_DONE;
            // The level is the current screen from its start on; this one goes.
            if (vrx::cAppDelegate* delegate = vrx::cAppDelegate::getSingletonPtr())
                delegate->forgetScreen(this);
            game->onLoadFinish();
            disable();
            vrx::cScavenger::discard(this);
        }
        break;
    }
    case STEP_DONE:
        break;
    }
    VRX_CATCH("void cFirstScreen::process()")
}
