// A one-line text field: in edit mode it takes typed characters that its filter accepts and that
// still fit its width, removes the last one on Backspace, and shows a blinking caret after the text.
#pragma once

#include "uiTextLine.h"
#include "uiVirtualKeyboardListener.h"

#include <OIS/OISKeyboard.h>

namespace vrx
{
    class cTextInput;
    // May change the character; false drops it.
    typedef Bool (*fOnConfirmChar)(UInt& character);
    typedef void (*fOnTextChanged)(cTextInput* input);

    class cTextInput : public cTextLine, public cVirtualKeyboardListener
    {
    public:
        explicit cTextInput(cView* parent);
        ~cTextInput() override;

        void process() override;
        void loadXML(iXml* xml) override;
        void parentTransparenty() override { cControl::parentTransparenty(); }
        void enabled() override { cView::enabled(); }
        void disabled() override { cTextLine::disabled(); }
        Float getAlpha() const override { return m_color.a; }
        void makeSprites(tSpriteElementVector& sprites, UInt frame, Float alpha) override;
        void setText(const UTFString& text) override { cTextLine::setText(text); }

        void setKeyboardText(const UTFString& text) override { cTextLine::setText(text); }
        void setKeyboardEditing(Bool editing) override
        {
            m_editing = editing;
            m_changed = true;
        }

        void setOnConfirmChar(fOnConfirmChar filter) { m_on_confirm_char = filter; }
        void setOnTextChanged(fOnTextChanged callback) { m_on_text_changed = callback; }
        void setOnTextChange(fOnTextChanged callback) { m_on_text_changed = callback; }
        void setEditing(Bool editing);
        Bool isEditing() const { return m_editing; }
        Float getCaretWidth() const { return m_caret_width; }

        static Bool onKeyPress(cView* view, const OIS::KeyEvent& evt);

        Float m_max_length = 10.0f;
        Float m_blinking_period = 0.7f;

    protected:
        void updateCaret();
        Bool handleKey(const OIS::KeyEvent& evt);

        Float m_blink_time = 0.0f;
        fOnConfirmChar m_on_confirm_char = nullptr;
        fOnTextChanged m_on_text_changed = nullptr;
        Bool m_editing = false;
        sSpriteElement m_caret;
        Float m_caret_width = 0.0f;
        Bool m_caret_shown = false;
    };
}
