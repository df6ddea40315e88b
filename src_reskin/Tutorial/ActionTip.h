// An arrow help tip with the arrow's bobbing amplitude.
#pragma once

#include "ArrowHelpTip.h"

class cActionTip : public cArrowHelpTip
{
public:
    explicit cActionTip(vrx::cView* parent);
    ~cActionTip() override;

    // Loads "Tutorial/ActionTip.xml".
    void loadXML() override;
    using cArrowHelpTip::loadXML;

    vrx::Float m_arrow_amp = 1.0f;
};
