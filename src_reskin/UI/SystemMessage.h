// A small modal box with a text and an Ok button, both from "UI/SystemMessage.xml"; the options
// screen shows it when a window is asked for where none fits. Its creator disables the screen below,
// sets the finish callback and shows and enables the box; Ok calls the callback once and the box
// removes itself.
#pragma once

#include "ui/views/uiBack.h"

namespace vrx
{
    class cMultilineText;
    class cTextAnimButton;
}

class cSystemMessage : public vrx::cBack
{
public:
    typedef void (*fOnFinish)(vrx::cView* view);

    static const vrx::String LAYOUT_FILE;

    cSystemMessage();
    ~cSystemMessage() override;

    void loadXML(vrx::iXml* xml_doc) override;

    // The Ok button's click; the box is the button's parent. A second press does nothing.
    static void onOkButton(vrx::cView* sender);

    vrx::cMultilineText* message() const { return m_msg; }
    vrx::cTextAnimButton* okButton() const { return m_ok_button; }
    vrx::Bool isFinished() const { return m_finished; }

    fOnFinish m_on_finish = nullptr;
    vrx::cView* m_finish_view = nullptr;

private:
    vrx::cMultilineText* m_msg = nullptr;
    vrx::cTextAnimButton* m_ok_button = nullptr;
    vrx::Bool m_finished = false;
};
