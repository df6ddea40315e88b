// The common half of the position and size tweens: a Vector2 of a control moved from where it is to
// an end value, telling the owning action when it arrives.
#pragma once

#include "TweenAutoParam.h"

namespace vrx
{
    class cControl;
}

class cAction;

class cTweenVectorParam : public tween::TweenAutoParam
{
public:
    cTweenVectorParam(vrx::cControl* view, const vrx::Vector2& start, const vrx::Vector2& end, vrx::Float time,
                      vrx::Int transition, vrx::Int ease, vrx::Float delay, cAction* owner);

    vrx::Bool onComplete(tween::TweenerParam& param) override;
    void setupForward() override;
    // Back to the value the tween was made with.
    void setupReverse() override;

    const vrx::Vector2& getCurrent() const { return m_current; }
    const vrx::Vector2& getEnd() const { return m_end; }

protected:
    void driveTowards(const vrx::Vector2& value);

    vrx::Vector2 m_current;
    vrx::Vector2 m_start;
    vrx::Vector2 m_end;
    vrx::cControl* m_view;
    cAction* m_owner;
};
