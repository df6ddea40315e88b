// A help tip window with an arrow that points at a control and bobs toward it.
#pragma once

#include "CommonHelpTip.h"

namespace vrx
{
    class cControl;
}

class cArrowHelpTip : public cCommonHelpTip
{
public:
    explicit cArrowHelpTip(vrx::cView* parent);
    ~cArrowHelpTip() override;

    // Loads "Tutorial/ArrowHelpTip.xml".
    void loadXML() override;
    void loadXML(vrx::iXml* root) override;

    vrx::cControl* m_pointed_control = nullptr;
    vrx::Vector2 m_brief_pos = vrx::Vector2::ZERO;
    // Read from the file and kept; the placement does not use them.
    vrx::Vector2 m_pointed_offset = vrx::Vector2::ZERO;
    vrx::Vector2 m_arrow_offset = vrx::Vector2::ZERO;
    vrx::cPicture* m_arrow_pic = nullptr;
    vrx::Vector2 m_arrow_target = vrx::Vector2::ZERO;
    vrx::Float m_arrow_shift = 0.0f;
    // Radians of the bobbing phase a second.
    vrx::Float m_arrow_frequency = 2.0f;
    vrx::Float m_arrow_phase = 0.0f;

private:
    // The window stops first, then tells the tutorial.
    static void onOk(vrx::cView* button);
};
