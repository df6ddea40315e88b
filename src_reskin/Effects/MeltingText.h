// A text line that rises steadily, stays at full alpha for a while, then melts away and removes
// itself. A unit that pays rent shows the amount with it.
#pragma once

#include "ui/views/uiTextLine.h"

class cMeltingText : public vrx::cTextLine
{
public:
    // The creator sets the position and the text; an empty path keeps the defaults.
    cMeltingText(vrx::cView* _parent, const vrx::String& xml_path);
    ~cMeltingText() override = default;

    void process() override;
    void loadXML(vrx::iXml* xml_doc) override;

private:
    vrx::Float m_lifespan = 1.5f;
    vrx::Float m_showing_time = 1.0f;
    vrx::Float m_speed = 50.0f;
    vrx::Float m_elapsed = 0.0f;
};
