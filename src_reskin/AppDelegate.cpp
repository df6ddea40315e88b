#include "AppDelegate.h"
#include "Awards/AwardManager.h"
#include "Game.h"
#include "LevelSave.h"
#include "Tutorial/BriefTip.h"
#include "Tutorial/TutorialManager.h"
#include "GameConfig.h"
#include "GameSounds.h"
#include "Menus/FadeScreen.h"
#include "UI/Comics.h"
#include "UI/GameMenu.h"
#include "UI/MainMenu.h"
#include "UI/Map/MapView.h"
#include "UI/Preload.h"
#include "UI/Preloader.h"
#include "UI/WindowModeWatcher.h"
#include "UI/YesNoExit.h"
#include "ui/dialogs/uiNewProfile.h"
#include "ui/utils/uiComponentUI.h"
#include "ui/utils/uiScavenger.h"
#include "vrxApplication.h"
#include "vrxCallStack.h"
#include "vrxEngine.h"
#include "vrxLog.h"
#include "vrxProfile.h"
#include "vrxSoundManager.h"

#include <initializer_list>
#include <utility>

namespace vrx
{
    namespace
    {
        // Only a level being played is kept for the next visit; a failed save is logged by the save
        // itself, the old one stays, and the level remembers why for the exit question.
        void keepLevelInPlay()
        {
            if (cGame* game = levelInPlay())
                game->save();
        }
    }

    void cAppDelegate::createComponents()
    {
        VRX_TRY
        cEngine::getSingleton().installComponent(new cComponentUI());
        new cGameConfig();
        cEngine::getSingleton().registerListener(new cWindowModeWatcher());
        new cGameSounds();
        (new cFadeScreen())->hide();
        m_current_screen = new cPreload();
        VRX_CATCH("void cAppDelegate::createComponents()")
    }

    void cAppDelegate::pauseCurrentScreen(Bool pause)
    {
        if (!m_current_screen)
            return;
        cGame* game = cGame::getSingletonPtr();
        cTutorialManager* tutorial = cTutorialManager::getSingletonPtr();
        cComics* comics = cComics::getSingletonPtr();
        // A tip window over the level: the level pauses with it, unless the tip holds a pause of
        // its own; the window itself takes no click under the question.
        if (tutorial && m_current_screen == tutorial->window() && game && !tutorial->getPausedByTip())
            game->setPause(pause);
        if (game && m_current_screen == game)
            game->setPause(pause);
        else if (comics && m_current_screen == comics)
            comics->setPause(pause);
        else if (pause)
            m_current_screen->disable();
        else
            m_current_screen->enable();
    }

    Bool cAppDelegate::onClose()
    {
        VRX_TRY
        if (m_exit_dialog)
            return false;
        pauseCurrentScreen(true);
        // What the question says of the player's progress and of the street in play is what the
        // saves made now found: a disk that filled since the last save shows here, not after Yes.
        // No plays on, and the street's save stays as a continued street's does.
        if (cProfile* profile = cProfile::getSingletonPtr())
        {
            profile->storeSoundVolumes();
            profile->save();
        }
        keepLevelInPlay();
        cYesNoExit* dialog = new cYesNoExit();
        dialog->m_on_yes = &cAppDelegate::onExitConfirm;
        dialog->m_on_no = &onExitDecline;
        dialog->standInFront();
        dialog->hide();
        dialog->showTransparently();
        dialog->enable();
        if (cFadeScreen* fade = cFadeScreen::getSingletonPtr())
        {
            m_fade_before_exit = fade->state();
            fade->show(dialog);
        }
        m_exit_dialog = dialog;
        return false;
        VRX_CATCH("bool cAppDelegate::onClose()")
    }

    cView* cAppDelegate::answeredQuestion(cView* sender)
    {
        cView* question = sender ? sender : m_exit_dialog;
        m_exit_dialog = nullptr;
        return question;
    }

    void cAppDelegate::onExitConfirm(cView* _yesno)
    {
        VRX_TRY
        cAppDelegate* delegate = getSingletonPtr();
        if (delegate)
            _yesno = delegate->answeredQuestion(_yesno);
        if (_yesno)
        {
            _yesno->hide();
            _yesno->disable();
            cScavenger::discard(_yesno);
        }
        // The street stood paused under the question: saved again, it is the one the question
        // spoke of, and a save that failed there may go through now.
        if (cGame* game = cGame::getSingletonPtr())
        {
            keepLevelInPlay();
            delete game;
        }
        if (cApplication* application = cApplication::getSingletonPtr())
            application->stop();
        VRX_CATCH("void cAppDelegate::onExitConfirm(cView* _yesno)")
    }

    void onExitDecline(cView* _yesno)
    {
        VRX_TRY
        cAppDelegate* delegate = cAppDelegate::getSingletonPtr();
        if (delegate)
            _yesno = delegate->answeredQuestion(_yesno);
        if (_yesno)
            _yesno->discardTransparently();
        if (!delegate)
            return;
        if (cFadeScreen* fade = cFadeScreen::getSingletonPtr())
            fade->restore(delegate->m_fade_before_exit);
        delegate->pauseCurrentScreen(false);
        VRX_CATCH("void onExitDecline(cView* _yesno)")
    }

    void cAppDelegate::makeCurrent(cView* screen)
    {
        if (cAppDelegate* delegate = getSingletonPtr())
            delegate->m_current_screen = screen;
    }

    void cAppDelegate::forgetScreen(cView* screen)
    {
        if (m_current_screen == screen)
            m_current_screen = nullptr;
    }

    void cAppDelegate::onShutdown()
    {
        VRX_TRY
        // The level's menu, the first screen, the main menu, the map and an exit question still up go
        // with the scavenger's other views. A level still running (the game stopped by a signal: a
        // logout, a kill, Ctrl+C) is kept as the exit question's Yes keeps it, and goes before the
        // sounds and the interface it uses.
        for (cView* screen : std::initializer_list<cView*>{cUGameMenu::getSingletonPtr(), cPreload::getSingletonPtr(),
                                                            cMainMenu::getSingletonPtr(), cMapView::current(),
                                                            cNewProfile::getSingletonPtr(), std::exchange(m_exit_dialog, nullptr)})
            if (screen && !cScavenger::isInGarbage(screen))
                cScavenger::discard(screen);
        // A level still loading leaves its loading screen as the current screen.
        delete dynamic_cast<cPreloader*>(m_current_screen);
        keepLevelInPlay();
        delete cGame::getSingletonPtr();
        m_current_screen = nullptr;
        delete cTutorialManager::getSingletonPtr();
        delete cAwardManager::getSingletonPtr();
        // A profile the player named "Editor_profile" is theirs like any other: it stays.
        delete cProfile::getSingletonPtr();
        delete cGameSounds::getSingletonPtr();
        delete cWindowModeWatcher::getSingletonPtr();
        delete cFadeScreen::getSingletonPtr();
        cScavenger::freeAll();
        if (cComponentUI* ui = cComponentUI::getSingletonPtr())
        {
            // A view that forgot its input bindings must not stop the game from closing.
            try
            {
                cEngine::getSingleton().uninstallComponent(ui);
            }
            catch (...)
            {
            }
            delete ui;
        }
        delete cGameConfig::getSingletonPtr();
        VRX_CATCH("void cAppDelegate::onShutdown()")
    }

    void cAppDelegate::onFocusChanged(Bool active)
    {
        VRX_TRY
        // Losing the focus while a level is played opens its menu, unless the exit question is up.
        if (!active && !m_exit_dialog)
            if (cGame* game = cGame::getSingletonPtr(); game && game->m_game_state == PLAYING)
                cGame::onShowGameMenu_mouse(nullptr);
        if (iSoundManager* sound = iSoundManager::getSingletonPtr())
        {
            if (active)
                sound->resumeAll();
            else
                sound->pauseAll();
        }
        VRX_CATCH("void cAppDelegate::onFocusChanged(bool active)")
    }

    void cAppDelegate::onBackgroundChange(Bool background)
    {
        VRX_TRY
        logMessage(background ? "onBackgroundChange(): goes background" : "onBackgroundChange(): goes from background");
        if (iSoundManager* sound = iSoundManager::getSingletonPtr())
        {
            if (background)
                sound->pauseAll();
            else
                sound->resumeAll();
        }
        VRX_CATCH("void cAppDelegate::onBackgroundChange(bool background)")
    }

    const String& cAppDelegate::getDataFolder()
    {
        static const String folder = "Data";
        return folder;
    }

    StringVectorPtr cAppDelegate::getPackList()
    {
        StringVectorPtr packs(new StringVector());
        packs->push_back("Data.pack");
        packs->push_back("Sounds.pack");
        return packs;
    }

    const UTFString& cAppDelegate::getVersionText()
    {
        static const UTFString version(TESSALY_VERSION);
        return version;
    }

    const String& cAppDelegate::getSharedFolder()
    {
        static const String folder = "Sorvane/TessalyBloom";
        return folder;
    }
}
