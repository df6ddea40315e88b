/*
 * Makes the label follow the button's state: its colour, multiplier and, unless fixed, position
 * come from per-state tables.
 */
#include "uiTextAnimButton.h"

namespace vrx
{
    void cTextAnimButton::setState(eButtonState state)
    {
        cTextButtonT<cAnimButton>::setState(state);
        // States outside the tables leave the label as it was.
        if (state < BS_DISABLED || state > BS_PRESSED)
            return;
        m_label->setColor(m_label->m_colors[state]);
        m_label->setMultiplier(m_label->m_multipliers[state]);
        if (!m_use_text_position)
            m_label->setPosition(getPosition() + m_label->m_offsets[state]);
    }
}
