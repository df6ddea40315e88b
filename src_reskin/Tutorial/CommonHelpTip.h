// The plain help tip window: a picture with a text, an OK button and the skip-tutorial check box
// group, faded in and out as one. The arrow windows build on it.
#pragma once

#include "ui/views/uiAlphaBack.h"

namespace vrx
{
    class cCheckButton;
    class cMultilineText;
    class cPicture;
    class cTextAnimButton;
    class cTextLine;
}

// How a tip is shown and ended: 0 and 1 show the OK button and end on it; 2 has no OK and ends when
// the player does what it points at.
enum eTipType
{
    TIP_TYPE_TIMED = 0,
    TIP_TYPE_OK = 1,
    TIP_TYPE_ACTION = 2
};

class cCommonHelpTip : public vrx::cAlphaBack
{
public:
    explicit cCommonHelpTip(vrx::cView* parent);
    ~cCommonHelpTip() override;

    // Loads "Tutorial/CommonHelpTip.xml".
    virtual void loadXML();
    void loadXML(vrx::iXml* root) override;
    virtual void updatePosition() {}
    virtual void stop() {}

    // -1 restores the size (line spacing) the window file gave the text.
    void setTextMultiplier(vrx::Float multiplier);
    void setTextInterlinear(vrx::Float interlinear);
    // Shows the picture; the skip-tutorial group is never on screen beside a text.
    void updateStopBtn();
    vrx::Bool isSkipTutor() const;

    vrx::Vector2 m_text_pos = vrx::Vector2::ZERO;
    vrx::Vector2 m_ok_pos = vrx::Vector2::ZERO;
    vrx::cPicture* m_image = nullptr;
    vrx::cMultilineText* m_text = nullptr;
    vrx::cTextAnimButton* m_ok_button = nullptr;
    vrx::cPicture* m_image_checkbox = nullptr;
    vrx::cCheckButton* m_stop_tutor_btn = nullptr;
    vrx::cTextLine* m_skip_tutor_text = nullptr;
    vrx::Float m_default_text_mult = 1.0f;
    vrx::Float m_default_interlinear = 0.0f;
    // The number of the tip shown, -1 before the first.
    vrx::Int m_tip = -1;

protected:
    // Applies the file's root to the window; a file that is missing or does not parse is logged.
    // True when it was applied.
    vrx::Bool loadFile(const vrx::String& name);

private:
    static void onOk(vrx::cView* button);
};
