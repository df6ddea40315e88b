#include "AppDelegate.h"
#include "GameConfig.h"
#include "GameSounds.h"
#include "UI/WindowModeWatcher.h"
#include "ui/utils/uiComponentUI.h"
#include "ui/utils/uiScavenger.h"
#include "vrxCallStack.h"
#include "vrxEngine.h"
#include "vrxLog.h"
#include "vrxSoundManager.h"

namespace vrx
{
    void cAppDelegate::createComponents()
    {
        VRX_TRY
        cEngine::getSingleton().installComponent(new cComponentUI());
        new cGameConfig();
        cEngine::getSingleton().registerListener(new cWindowModeWatcher());
        new cGameSounds();
        // The fade screen and the first screen join here.
        VRX_CATCH("void cAppDelegate::createComponents()")
    }

    Bool cAppDelegate::onClose()
    {
        VRX_TRY
        if (m_exit_dialog_open)
            return false;
        // Until the exit confirmation exists, closing the window quits the game.
        return true;
        VRX_CATCH("bool cAppDelegate::onClose()")
    }

    void cAppDelegate::onShutdown()
    {
        VRX_TRY
        // The game's screens and the profile service go here, before the sounds.
        delete cGameSounds::getSingletonPtr();
        delete cWindowModeWatcher::getSingletonPtr();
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

    const String& cAppDelegate::getSharedFolder()
    {
        static const String folder = "Sorvane/TessalyBloom";
        return folder;
    }
}
