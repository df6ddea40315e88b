// Something built one step per frame behind the loading screen, then started once the player has
// clicked its Continue button: the level, and the comics shown before one.
#pragma once

#include "vrxTypes.h"

class iLoadable
{
public:
    virtual ~iLoadable() = default;
    // One loading step; true once everything is loaded (and on every later call).
    virtual vrx::Bool processLoad() = 0;
    // Loading is over and the player has clicked Continue.
    virtual void onLoadFinish() = 0;
};
