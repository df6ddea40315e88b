/*
 * Builds and fills the plain help tip window. The constructor creates its views, and loadFile
 * checks a window file before handing its root to the virtual loadXML. loadXML fills each view
 * from its tagged child, then records the positions and text settings the file gave. Derived
 * windows later use those records as offsets and defaults, so they must be read after the children
 * are loaded. The check button and its label are children of the check box picture, so the group
 * shows and hides as one.
 */
#include "CommonHelpTip.h"
#include "TutorialManager.h"
#include "ui/views/uiCheckButton.h"
#include "ui/views/uiMultilineText.h"
#include "ui/views/uiPicture.h"
#include "ui/views/uiTextAnimButton.h"
#include "ui/views/uiTextLine.h"
#include "vrxCallStack.h"
#include "vrxLog.h"
#include "vrxResourceManager.h"
#include "vrxXml.h"
#include "vrxXmlResource.h"

#include <cassert>

namespace
{
    // A tag that is absent leaves the view as it was, with no error.
    void loadChild(vrx::iXml* root, const vrx::String& tag, vrx::cView* view)
    {
        vrx::iXml* child = nullptr;
        if (root->getChild(tag, child) && child)
            view->loadXML(child);
    }
}

cCommonHelpTip::cCommonHelpTip(vrx::cView* parent) : vrx::cAlphaBack(parent)
{
    VRX_TRY
    m_image = new vrx::cPicture(this);
    m_text = new vrx::cMultilineText(this);
    m_ok_button = new vrx::cTextAnimButton(this);
    m_image_checkbox = new vrx::cPicture(this);
    m_stop_tutor_btn = new vrx::cCheckButton(m_image_checkbox);
    m_skip_tutor_text = new vrx::cTextLine(m_image_checkbox);
    // The button's parent is this window, and onOk relies on that to find it.
    m_ok_button->setOnClick(&cCommonHelpTip::onOk);
    VRX_CATCH("cCommonHelpTip::cCommonHelpTip(cView* parent)")
}

cCommonHelpTip::~cCommonHelpTip() = default;

vrx::Bool cCommonHelpTip::loadFile(const vrx::String& name)
{
    VRX_TRY
    vrx::iResourceManager* resources = vrx::iResourceManager::getSingletonPtr();
    if (!resources || !resources->resourceExists(name, "GameData"))
    {
        vrx::logError("\"" + name + "\": the tutorial's window file is missing");
        return false;
    }
    vrx::XmlResourcePtr file = resources->getXml(name);
    if (!file || !file->isParsed())
    {
        vrx::logError("\"" + name + "\": the tutorial's window file does not parse");
        return false;
    }
    // The call is virtual, so a derived window's override runs; it loads the base parts first and
    // then its own.
    loadXML(file->getXml());
    return true;
    VRX_CATCH("Bool cCommonHelpTip::loadFile(const String& name)")
}

void cCommonHelpTip::loadXML()
{
    VRX_TRY
    loadFile("Tutorial/CommonHelpTip.xml");
    VRX_CATCH("void cCommonHelpTip::loadXML()")
}

void cCommonHelpTip::loadXML(vrx::iXml* root)
{
    VRX_TRY
    vrx::cAlphaBack::loadXML(root);
    loadChild(root, "Image", m_image);
    loadChild(root, "Text", m_text);
    loadChild(root, "OkButton", m_ok_button);
    loadChild(root, "ImageCheckbox", m_image_checkbox);
    loadChild(root, "StopTutorBtn", m_stop_tutor_btn);
    loadChild(root, "SkipTutorText", m_skip_tutor_text);
    // These are offsets from the tip's position for updatePosition: a file text position of (10,
    // 20) puts the text at brief_pos + (10, 20).
    m_text_pos = m_text->getPosition();
    m_ok_pos = m_ok_button->getPosition();
    m_default_text_mult = m_text->getTextMultiplier();
    m_default_interlinear = m_text->getTextInterlinear();
    VRX_CATCH("void cCommonHelpTip::loadXML(iXml* root)")
}

void cCommonHelpTip::setTextMultiplier(vrx::Float multiplier)
{
    VRX_TRY
    m_text->setTextMultiplier(multiplier == -1.0f ? m_default_text_mult : multiplier);
    VRX_CATCH("void cCommonHelpTip::setTextMultiplier(Float multiplier)")
}

void cCommonHelpTip::setTextInterlinear(vrx::Float interlinear)
{
    VRX_TRY
    m_text->setTextInterlinear(interlinear == -1.0f ? m_default_interlinear : interlinear);
    VRX_CATCH("void cCommonHelpTip::setTextInterlinear(Float interlinear)")
}

void cCommonHelpTip::updateStopBtn()
{
    VRX_TRY
    m_image->show();
    m_image_checkbox->hide();
    VRX_CATCH("void cCommonHelpTip::updateStopBtn()")
}

// This is read even while the group is hidden, as updateStopBtn leaves it beside any text.
vrx::Bool cCommonHelpTip::isSkipTutor() const { return m_stop_tutor_btn->isChecked(); }

void cCommonHelpTip::onOk(vrx::cView* button)
{
    VRX_TRY
    cCommonHelpTip* self = dynamic_cast<cCommonHelpTip*>(button ? button->getParent() : nullptr);
    assert(self && "self");
    // Here the tutorial hears first and the window stops after, the reverse of the arrow tip's
    // handler.
    if (cTutorialManager* tutorial = cTutorialManager::getSingletonPtr())
        tutorial->onHideTip(self);
    self->stop();
    VRX_CATCH("void cCommonHelpTip::onOk(cView* button)")
}
