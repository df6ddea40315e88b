// What an on-screen keyboard may do to a text field: replace its text and switch its editing.
#pragma once

#include "vrxTypes.h"

namespace vrx
{
    class cVirtualKeyboardListener
    {
    public:
        virtual ~cVirtualKeyboardListener() = default;
        virtual void setKeyboardText(const UTFString& text) = 0;
        virtual void setKeyboardEditing(Bool editing) = 0;
    };
}
