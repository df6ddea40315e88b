/*
 * An action tip: the arrow help tip with its bobbing amplitude set to 1, filled from its own
 * window file.
 */
#include "ActionTip.h"
#include "vrxCallStack.h"

cActionTip::cActionTip(vrx::cView* parent) : cArrowHelpTip(parent) { m_arrow_amp = 1.0f; }

cActionTip::~cActionTip() = default;

void cActionTip::loadXML()
{
    VRX_TRY
    loadFile("Tutorial/ActionTip.xml");
    VRX_CATCH("void cActionTip::loadXML()")
}
