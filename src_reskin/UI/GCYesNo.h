// The game's question box: a fading panel with a question and Yes and No. The screen that asks
// sets the question and what each answer does, shows it over the dimming layer and makes it the
// current screen. Yes can be held back for a moment each time the box appears, so that a hasty
// click meant for the screen below does not confirm. Escape answers No while the box is shown and
// enabled; a box answers once, however the answer came.
#pragma once

#include "ui/views/uiAlphaBack.h"

#include <OIS/OISKeyboard.h>

namespace vrx
{
    class cMultilineText;
    class cTextAnimButton;
}

class cGCYesNo : public vrx::cAlphaBack
{
public:
    // Called with the box; hiding, keeping or discarding it is the callback's business.
    typedef void (*onSelect)(vrx::cView* box);
    static const vrx::String LAYOUT_FILE;

    // A root view laid out from file ("ui/YesNo.xml" when empty), hidden until its opener shows it.
    explicit cGCYesNo(vrx::String file);
    ~cGCYesNo() override;

    void process() override;
    void loadXML(vrx::iXml* xml_doc) override;
    void showed() override;
    // Escape follows whether the box can be used.
    void enabled() override;
    void disabled() override;

    void setOnYes(onSelect _fun) { m_on_yes = _fun; }
    void setOnNo(onSelect _fun) { m_on_no = _fun; }
    // The question, laid out at once.
    void setText(const vrx::UTFString& text);

    static void onYes(vrx::cView* _self);
    static void onNo(vrx::cView* _self);
    static vrx::Bool onEscapeKey(vrx::cView* v, const OIS::KeyEvent& evt);
    // What an answer does unless the opener says otherwise: the box goes.
    static void defaultOnSelect(vrx::cView* box);

    vrx::Float getPauseYes() const { return m_pause_yes; }

    vrx::cTextAnimButton* m_yes_button = nullptr;
    vrx::cTextAnimButton* m_no_button = nullptr;
    vrx::cMultilineText* m_text = nullptr;

private:
    // Calls the box's answer callback, when it has one, with the box the button belongs to.
    static void answer(vrx::cView* button, onSelect cGCYesNo::*callback);
    // Escape lets go first, so that the answer given stays the only one.
    void answer(onSelect cGCYesNo::*callback);
    void bindEscape(vrx::Bool bind);

    onSelect m_on_yes = &cGCYesNo::defaultOnSelect;
    onSelect m_on_no = &cGCYesNo::defaultOnSelect;
    // Seconds Yes stays disabled after each showing (0: never), and what is left of them.
    vrx::Float m_pause_yes = 0.0f;
    vrx::Float m_yes_timer = 0.0f;
};
