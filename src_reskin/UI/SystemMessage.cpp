/*
 * Builds the message box as a root view from its layout and closes it on Ok. The callback runs
 * first, then the box is hidden, disabled and handed to the scavenger.
 */
#include "SystemMessage.h"
#include "LayoutFile.h"
#include "ui/utils/uiScavenger.h"
#include "ui/views/uiMultilineText.h"
#include "ui/views/uiTextAnimButton.h"
#include "vrxCallStack.h"
#include "vrxXml.h"

const vrx::String cSystemMessage::LAYOUT_FILE = "UI/SystemMessage.xml";

cSystemMessage::cSystemMessage() : vrx::cBack(nullptr)
{
    VRX_TRY
    m_msg = new vrx::cMultilineText(this);
    m_ok_button = new vrx::cTextAnimButton(this);
    // Set before the layout is read, so the handler is in place whatever the layout holds.
    m_ok_button->setOnClick(&cSystemMessage::onOkButton);
    vrx::XmlResourcePtr file;
    if (vrx::iXml* root = openLayoutFile(LAYOUT_FILE, file))
        loadXML(root);
    VRX_CATCH("cSystemMessage::cSystemMessage()")
}

cSystemMessage::~cSystemMessage()
{
    VRX_TRY
    disable();
    hide();
    VRX_CATCH("cSystemMessage::~cSystemMessage()")
}

void cSystemMessage::loadXML(vrx::iXml* xml_doc)
{
    VRX_TRY
    vrx::cBack::loadXML(xml_doc);
    vrx::iXml* child = nullptr;
    if (xml_doc->getChild("Msg", child) && child)
        m_msg->loadXML(child);
    if (xml_doc->getChild("OkButton", child) && child)
        m_ok_button->loadXML(child);
    // The Ok button is enabled here whether or not the layout describes it.
    m_ok_button->enable();
    VRX_CATCH("void cSystemMessage::loadXML(iXml* xml_doc)")
}

void cSystemMessage::onOkButton(vrx::cView* sender)
{
    VRX_TRY
    cSystemMessage* box = dynamic_cast<cSystemMessage*>(sender ? sender->getParent() : nullptr);
    if (!box || box->m_finished)
        return;
    // m_finish_view is passed as it stands, null included.
    if (box->m_on_finish)
        box->m_on_finish(box->m_finish_view);
    box->m_finished = true;
    box->hide();
    box->disable();
    vrx::cScavenger::discard(box);
    VRX_CATCH("void cSystemMessage::onOkButton(cView* sender)")
}
