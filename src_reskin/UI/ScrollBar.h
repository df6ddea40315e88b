// The game's scroll bar: the engine's slider track with a left and a right arrow button and the
// mouse wheel, each moving the value by exactly 1. The award screen and the profile dialog page
// through their lists with it.
#pragma once

#include "ui/views/uiScrollBox.h"

#include <OIS/OISMouse.h>

class cUIButton;

class cScrollBar : public vrx::cScrollBox
{
public:
    explicit cScrollBar(vrx::cView* parent);
    ~cScrollBar() override;

    void loadXML(vrx::iXml* xml_doc) override;
    void enabled() override;
    void disabled() override;
    void setAlpha(vrx::Float v) override;

    // One step each; the arrows and the wheel stop at 0 below, whatever Min says, and at Max above.
    void onScrollLeft();
    void onScrollRight();

    cUIButton* getLeftButton() const { return m_left_btn; }
    cUIButton* getRightButton() const { return m_right_btn; }

    static void s_onLeftClick(vrx::cView* btn);
    static void s_onRightClick(vrx::cView* btn);
    static vrx::Bool s_mouseWheelScroll(vrx::cView* view, const OIS::MouseEvent& evt);

private:
    void changed();

    cUIButton* m_left_btn = nullptr;
    cUIButton* m_right_btn = nullptr;
};
