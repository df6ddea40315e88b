// A button that shows one frame of its picture's sprite sheet per state; the sheet never plays
// by itself.
#pragma once

#include "uiButtonPrototype.h"

namespace vrx
{
    class cAnimButton : public cButtonPrototype
    {
    public:
        explicit cAnimButton(cView* parent);
        cAnimButton(const cAnimButton& prototype) = default;
        ~cAnimButton() override;

        void loadXML(iXml* xml) override;
        void setStatePicture(eButtonState state) override;

        UInt m_frame_normal = 0;
        UInt m_frame_pressed = 0;
        UInt m_frame_hover = 0;
        UInt m_frame_disabled = 0;
    };
}
