// The game's side of the engine: its folders and packs, its components and first screen, and what
// happens when the player closes the window or the game loses focus.
#pragma once

#include "vrxAppDelegate.h"

namespace vrx
{
    class cAppDelegate : public iAppDelegate
    {
    public:
        void createComponents() override;
        Bool onClose() override;
        void onShutdown() override;
        void onFocusChanged(Bool active) override;
        void onBackgroundChange(Bool background) override;
        void onUpdate() override {}
        const String& getDataFolder() override;
        StringVectorPtr getPackList() override;
        const String& getSharedFolder() override;
        Int getIconId() override { return 101; }
        Bool useEngineDebug() override { return false; }

        Bool isExitDialogOpen() const { return m_exit_dialog_open; }

    private:
        Bool m_exit_dialog_open = false;
    };
}
