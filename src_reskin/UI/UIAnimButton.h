// The game's picture button whose states are frames of its sprite sheet; view states make one for
// each of their "abtn" elements. An inactive one keeps showing the frames of its states.
#pragma once

#include "ButtonT.h"
#include "ui/views/uiAnimButton.h"

class cUIAnimButton : public cButtonT<vrx::cAnimButton>
{
public:
    explicit cUIAnimButton(vrx::cView* parent);
    ~cUIAnimButton() override = default;
};
