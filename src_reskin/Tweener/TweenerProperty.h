// One value that a tween drives: where it is written, where it starts and where it ends.
#pragma once

#include "vrxTypes.h"

namespace tween
{
    struct TweenerProperty
    {
        vrx::Float* target = nullptr;
        vrx::Float final = 0.0f;
        vrx::Float initial = 0.0f;
    };
}
