// Moves a control along a Quart in-out curve; the panels and pop-ups slide with it.
#pragma once

#include "TweenVectorParam.h"

class cTweenPositionsParam : public cTweenVectorParam
{
public:
    cTweenPositionsParam(vrx::cControl* view, const vrx::Vector2& start, const vrx::Vector2& end, vrx::Float time,
                         vrx::Float delay, cAction* owner);

    void applyValue() override;
};
