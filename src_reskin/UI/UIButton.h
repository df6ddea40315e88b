// The game's standard button: an animated button with a text label that shows its disabled frame
// while inactive and takes no clicks outside the tutorial's allowed views while a step restricts them.
#pragma once

#include "ButtonT.h"
#include "ui/views/uiTextAnimButton.h"

class cUIButton : public cButtonT<vrx::cTextAnimButton>
{
public:
    explicit cUIButton(vrx::cView* parent);
    cUIButton(const cUIButton& proto);
    ~cUIButton() override = default;

    void setStatePicture(eButtonState _state) override;
    void clicked() override;
    void unclicked() override;
};
