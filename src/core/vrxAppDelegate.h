// What the engine asks of the game, and what it tells the game: folders, packs, icon and
// components, closing, shutdown and focus changes. The engine never deletes the delegate.
#pragma once

#include "vrxTypes.h"

namespace vrx
{
    class iAppDelegate
    {
    public:
        virtual void createComponents() = 0;
        virtual Bool onClose() = 0; // true lets the window close
        virtual void onShutdown() = 0;
        virtual void onFocusChanged(Bool active) = 0;
        virtual void onBackgroundChange(Bool background) = 0;
        virtual void onUpdate() = 0;
        virtual const String& getDataFolder() = 0;
        virtual StringVectorPtr getPackList() = 0;
        virtual const String& getSharedFolder() = 0;
        virtual Int getIconId() = 0;
        virtual Bool useEngineDebug() = 0;

    protected:
        ~iAppDelegate() = default;
    };
}
