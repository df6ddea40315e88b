// The interface's part of the engine logic: once a frame it runs the enabled views, advances the
// fades, frees the discarded views and hands the shown controls' sprites to the sprite renderer.
// While registered it owns the UI input manager.
#pragma once

#include "uiPrerequisites.h"
#include "vrxLogic.h"
#include "vrxSingleton.h"

namespace vrx
{
    class cLogicUI : public iSubLogic, public cSingleton<cLogicUI>
    {
    public:
        typedef void (*fPostFrame)(void* userData);

        cLogicUI() = default;
        ~cLogicUI() override = default;

        void update(Float dt) override;
        Bool isPaused() const override { return m_paused; }
        const String& getName() const override;
        void onRegister() override;
        void onUnregister() override;

        // Called after the fades of every frame in which the interface is not paused.
        void setPostFrame(fPostFrame callback, void* userData)
        {
            m_post_frame = callback;
            m_post_frame_data = userData;
        }
        cInputManagerUI* getInputManager() const { return m_input_manager; }

        static void addControlSprites(cControl* control);

    private:
        Bool m_paused = false;
        cInputManagerUI* m_input_manager = nullptr;
        fPostFrame m_post_frame = nullptr;
        void* m_post_frame_data = nullptr;
    };
}
