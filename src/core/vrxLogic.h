// Extension points through which code above the engine core takes part in its life: components
// installed into the engine, sub-logics updated once a frame, and listeners told of window-mode
// switches.
#pragma once

#include "vrxSingleton.h"
#include "vrxTypes.h"

#include <OIS/OISMouse.h>

#include <vector>

namespace vrx
{
    class iComponent
    {
    public:
        virtual ~iComponent() = default;
        virtual Bool initialize() = 0;
        virtual void shutdown() = 0;
        virtual const String& getName() const = 0;
    };

    // The logic never deletes a sub-logic.
    class iSubLogic
    {
    public:
        virtual void update(Float dt) = 0;
        virtual Bool isPaused() const = 0;
        virtual const String& getName() const = 0;
        virtual void onRegister() = 0;
        virtual void onUnregister() = 0;

    protected:
        ~iSubLogic() = default;
    };

    class iEngineListener
    {
    public:
        // After every actual switch between full screen and window.
        virtual void onFullScreenChanged(Bool isFullScreen) = 0;

    protected:
        ~iEngineListener() = default;
    };

    class iLogic : public cSingleton<iLogic>
    {
    public:
        virtual void update(Float dt) = 0;
        virtual void setPause(Bool paused) = 0;
        virtual Bool isPaused() const = 0;
        virtual void addSubLogic(iSubLogic* subLogic) = 0;
        virtual void removeSubLogic(iSubLogic* subLogic) = 0;
        virtual Bool hasSubLogic(iSubLogic* subLogic) const = 0;
        virtual const Vector2& getMousePosition() const = 0;
    };

    class cLogic : public iLogic, public OIS::MouseListener
    {
    public:
        // Registers and unregisters the logic's mouse listener with the input manager.
        void initialize();
        void shutdown();

        // dt is already scaled by the time speed. A sub-logic's update must not add or remove
        // sub-logics.
        void update(Float dt) override;
        void setPause(Bool paused) override { m_paused = paused; }
        Bool isPaused() const override { return m_paused; }
        void addSubLogic(iSubLogic* subLogic) override;
        void removeSubLogic(iSubLogic* subLogic) override;
        Bool hasSubLogic(iSubLogic* subLogic) const override;
        // The last absolute mouse position in window pixels.
        const Vector2& getMousePosition() const override { return m_mouse_position; }

        bool mouseMoved(const OIS::MouseEvent& e) override;
        bool mousePressed(const OIS::MouseEvent& e, OIS::MouseButtonID id) override;
        bool mouseReleased(const OIS::MouseEvent& e, OIS::MouseButtonID id) override;

    private:
        std::vector<iSubLogic*> m_sub_logics;
        Bool m_paused = false;
        Vector2 m_mouse_position = Vector2::ZERO;
    };
}
