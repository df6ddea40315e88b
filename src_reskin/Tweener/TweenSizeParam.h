// Grows or shrinks a control along a Back out curve, so it overshoots a little before it settles;
// a unit's status icon pops up with it.
#pragma once

#include "TweenVectorParam.h"

class cTweenSizeParam : public cTweenVectorParam
{
public:
    cTweenSizeParam(vrx::cControl* view, const vrx::Vector2& start, const vrx::Vector2& end, vrx::Float time,
                    vrx::Float delay, cAction* owner);

    void applyValue() override;
};
