// The box that asks whether to quit when the player closes the window: a question, Yes and No, and
// a character whose pose follows the button under the pointer. Escape answers No. The delegate
// creates it, sets the two answers and fades it in over the dimming layer. The question says what
// Yes keeps: for a player whose session keeps nothing, or whose changed options can't be saved,
// that nothing is kept; a street in play whose save failed, that the street is not kept.
#pragma once

#include "ui/views/uiBack.h"

#include <OIS/OISKeyboard.h>

namespace vrx
{
    class cMultilineText;
    class cPicture;
    class cTextAnimButton;
}

class cYesNoExit : public vrx::cBack
{
public:
    typedef void (*onSelect)(vrx::cView* box);
    static const vrx::String LAYOUT_FILE;

    // A root view laid out from "UI/YesNoExit.xml" (without it the box has no look, logged).
    cYesNoExit();
    ~cYesNoExit() override;

    void loadXML(vrx::iXml* xml_doc) override;
    // Moves the box, its order kept, in front of every control shown now that is not its own,
    // whatever depths the layouts give: the question is never drawn under a screen.
    void standInFront();

    // The answers, called with the box; by default each only hides it.
    onSelect m_on_yes;
    onSelect m_on_no;

    vrx::cTextAnimButton* yesButton() const { return m_yes_button; }
    vrx::cTextAnimButton* noButton() const { return m_no_button; }
    vrx::cMultilineText* text() const { return m_text; }
    vrx::cPicture* pose(vrx::Int n) const { return n == 0 ? m_bee0 : n == 1 ? m_bee1 : m_bee2; }

    static void defaultOnSelect(vrx::cView* _self);
    static void onYesButton(vrx::cView* _sender);
    static void onNoButton(vrx::cView* _sender);
    static vrx::Bool onEscapeKey(vrx::cView* v, const OIS::KeyEvent& evt);
    static void onYesButtonHower(vrx::cView* _sender);
    static void onNoButtonHower(vrx::cView* _sender);
    static void onUnButtonHower(vrx::cView* _sender);

private:
    void showPose(vrx::Int n);
    void unbindEscape();

    vrx::cTextAnimButton* m_yes_button = nullptr;
    vrx::cTextAnimButton* m_no_button = nullptr;
    vrx::cMultilineText* m_text = nullptr;
    vrx::cPicture* m_bee0 = nullptr;
    vrx::cPicture* m_bee1 = nullptr;
    vrx::cPicture* m_bee2 = nullptr;
};
