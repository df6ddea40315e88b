// A tween that listens to its own tweener and writes its values into whatever it animates at the
// start, after every step and at the end. Subclasses say what they animate and how a run forward
// and a run back are set up.
#pragma once

#include "TweenerListener.h"
#include "TweenerParam.h"

namespace tween
{
    class Tweener;

    class TweenAutoParam : public TweenerParam, public TweenerListener
    {
    public:
        TweenAutoParam(Float time, Int transition, Int ease, Float delay);

        vrx::Bool onStart(TweenerParam& param) override;
        vrx::Bool onStep(TweenerParam& param) override;
        vrx::Bool onComplete(TweenerParam& param) override;

        // Fill the properties for a run to the end value, or for a run back.
        virtual void setupForward() = 0;
        virtual void setupReverse() = 0;
        virtual void applyValue() = 0;

        // Joins a tweener as a tween and as a listener; a parameter joins only one, once.
        void attachTo(Tweener* tweener);
        Tweener* getTweener() const { return m_tweener; }
        vrx::Bool getAutoDelete() const { return m_auto_delete; }

    protected:
        Tweener* m_tweener = nullptr;
        vrx::Bool m_auto_delete = true;
    };
}
