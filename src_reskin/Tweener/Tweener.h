// Steps a list of tweens by a time step and tells its listeners when each starts, moves and ends.
// It is a control so that it could run from the interface's frame, but the game's tweeners belong
// to timed actions, which step them themselves. It owns neither its tweens nor its listeners.
#pragma once

#include "ui/views/uiControl.h"

#include <list>

namespace tween
{
    class TweenerParam;
    class TweenerListener;

    enum eTweenEvent
    {
        TWEEN_START = 0,
        TWEEN_STEP = 1,
        TWEEN_COMPLETE = 2
    };

    class Tweener : public vrx::cControl
    {
    public:
        Tweener();
        ~Tweener() override = default;

        void process() override;

        void addParam(TweenerParam* param);
        void addListener(TweenerListener* listener);
        // Only for a listener that deletes itself, so that no event reaches it afterwards.
        void removeListener(TweenerListener* listener);
        // A listener may delete its own tween when told it completed.
        void step(vrx::Float dt);
        void dispatchEvent(vrx::Int event, TweenerParam& param);

        const std::list<TweenerParam*>& getParams() const { return m_params; }

    private:
        std::list<TweenerParam*> m_params;
        std::list<TweenerListener*> m_listeners;
    };
}
