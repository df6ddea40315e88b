// The engine component that brings the interface to life: while installed, the UI sub-logic runs
// the view tree every frame and the sprite renderer draws the controls.
#pragma once

#include "uiPrerequisites.h"
#include "vrxLogic.h"
#include "vrxSingleton.h"

namespace vrx
{
    class cComponentUI : public iComponent, public cSingleton<cComponentUI>
    {
    public:
        cComponentUI() = default;
        ~cComponentUI() override = default;

        Bool initialize() override;
        void shutdown() override;
        const String& getName() const override;

        Bool isPyroDisabled() const { return m_no_pyro; }

    private:
        cLogicUI* m_logic = nullptr;
        cSpriteManager* m_sprite_manager = nullptr;
        Bool m_no_pyro = false;
    };
}
