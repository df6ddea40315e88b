/*
 * Adds the arrow layer to the plain help tip: an extra picture for the arrow, loaded from the
 * window file's "Arrow" child along with three attributes, and an OK handler of its own. The
 * handler finds the tip through the button's parent, so the button must stay a direct child of the
 * tip.
 */
#include "ArrowHelpTip.h"
#include "TutorialManager.h"
#include "ui/views/uiPicture.h"
#include "ui/views/uiTextAnimButton.h"
#include "vrxCallStack.h"
#include "vrxParsers.h"
#include "vrxXml.h"

#include <cassert>

cArrowHelpTip::cArrowHelpTip(vrx::cView* parent) : cCommonHelpTip(parent)
{
    VRX_TRY
    m_arrow_pic = new vrx::cPicture(this);
    // This is set after the base constructor's handler, so it is the one a click runs: the window
    // stops before the tutorial hears of it.
    m_ok_button->setOnClick(&cArrowHelpTip::onOk);
    VRX_CATCH("cArrowHelpTip::cArrowHelpTip(cView* parent)")
}

cArrowHelpTip::~cArrowHelpTip() = default;

void cArrowHelpTip::loadXML()
{
    VRX_TRY
    loadFile("Tutorial/ArrowHelpTip.xml");
    VRX_CATCH("void cArrowHelpTip::loadXML()")
}

void cArrowHelpTip::loadXML(vrx::iXml* root)
{
    VRX_TRY
    cCommonHelpTip::loadXML(root);
    vrx::iXml* arrow = nullptr;
    // An absent "Arrow" child leaves the arrow picture unloaded.
    if (root->getChild("Arrow", arrow) && arrow)
        m_arrow_pic->loadXML(arrow);
    vrx::parseValue(m_pointed_offset, root->getAttribute("PointedOffset"));
    vrx::parseValue(m_arrow_offset, root->getAttribute("ArrowOffset"));
    vrx::parseValue(m_arrow_frequency, root->getAttribute("ArrowFrequency"));
    VRX_CATCH("void cArrowHelpTip::loadXML(iXml* root)")
}

void cArrowHelpTip::onOk(vrx::cView* button)
{
    VRX_TRY
    cArrowHelpTip* self = dynamic_cast<cArrowHelpTip*>(button ? button->getParent() : nullptr);
    assert(self && "self");
    self->stop();
    if (cTutorialManager* tutorial = cTutorialManager::getSingletonPtr())
        tutorial->onHideTip(self);
    VRX_CATCH("void cArrowHelpTip::onOk(cView* button)")
}
