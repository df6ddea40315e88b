// The engine's text button over the animated button: its label takes the colour, size and offset
// of the button's state whenever the state changes.
#pragma once

#include "uiAnimButton.h"
#include "uiTextButtonT.h"

namespace vrx
{
    class cTextAnimButton : public cTextButtonT<cAnimButton>
    {
    public:
        explicit cTextAnimButton(cView* parent) : cTextButtonT<cAnimButton>(parent) {}
        cTextAnimButton(const cTextAnimButton& prototype) = default;
        ~cTextAnimButton() override = default;

        void setState(eButtonState state) override;
    };
}
