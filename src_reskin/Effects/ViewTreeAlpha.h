// Sets the alpha of a control and of everything below it, so a whole group of controls fades or
// blinks as one.
#pragma once

#include "vrxTypes.h"

namespace vrx
{
    class cControl;
}

void setViewTreeAlpha(vrx::cControl* control, const vrx::Float& alpha);
