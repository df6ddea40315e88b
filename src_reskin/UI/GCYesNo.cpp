/*
 * Builds a question box from a layout file, "ui/YesNo.xml" unless another is given, with Yes and
 * No buttons and a text. Yes, No and Escape all go through answer, which unbinds Escape and then
 * calls m_on_yes or m_on_no when that handler is set. Escape is bound while the box is enabled and
 * unbound when it is disabled or destroyed. After each showing, Yes is held disabled for
 * "PauseYes", and process counts that time down with the frame time.
 */
#include "GCYesNo.h"
#include "LayoutFile.h"
#include "ui/dialogs/uiYesNo.h"
#include "ui/input/uiInputManager.h"
#include "ui/utils/uiScavenger.h"
#include "ui/views/uiMultilineText.h"
#include "ui/views/uiTextAnimButton.h"
#include "vrxCallStack.h"
#include "vrxParsers.h"
#include "vrxTime.h"
#include "vrxXml.h"
#include "vrxXmlResource.h"

// The engine's own question box reads the same file.
const vrx::String cGCYesNo::LAYOUT_FILE = "ui/YesNo.xml";

namespace
{
    // The buttons are children of the box, so a button's parent is its box; any other view, or
    // null, gives null.
    cGCYesNo* boxOf(vrx::cView* button) { return button ? dynamic_cast<cGCYesNo*>(button->getParent()) : nullptr; }
}

cGCYesNo::cGCYesNo(vrx::String file) : vrx::cAlphaBack(nullptr)
{
    VRX_TRY
    m_yes_button = new vrx::cTextAnimButton(this);
    m_no_button = new vrx::cTextAnimButton(this);
    m_text = new vrx::cMultilineText(this);
    m_yes_button->setOnClick(&cGCYesNo::onYes);
    m_no_button->setOnClick(&cGCYesNo::onNo);
    if (file.empty())
        file = LAYOUT_FILE;
    vrx::XmlResourcePtr holder;
    if (vrx::iXml* root = openLayoutFile(file, holder))
        loadXML(root);
    VRX_CATCH("cGCYesNo::cGCYesNo(String file)")
}

cGCYesNo::~cGCYesNo() { bindEscape(false); }

void cGCYesNo::loadXML(vrx::iXml* xml_doc)
{
    VRX_TRY
    vrx::cAlphaBack::loadXML(xml_doc);
    vrx::parseValue(m_pause_yes, xml_doc->getAttribute("PauseYes"));
    loadLayoutChild(xml_doc, "YesButton", m_yes_button);
    loadLayoutChild(xml_doc, "NoButton", m_no_button);
    loadLayoutChild(xml_doc, "Text", m_text);
    VRX_CATCH("void cGCYesNo::loadXML(iXml* xml_doc)")
}

void cGCYesNo::setText(const vrx::UTFString& text)
{
    VRX_TRY
    m_text->setText(text, true);
    VRX_CATCH("void cGCYesNo::setText(const UTFString& text)")
}

void cGCYesNo::showed()
{
    VRX_TRY
    vrx::cAlphaBack::showed();
    // The timer restarts on every showing, not only on the first.
    m_yes_timer = m_pause_yes;
    // Held from the moment the box appears: while a screen fades in no view is processed, yet
    // clicks still arrive.
    if (m_pause_yes > 0)
        m_yes_button->disable();
    VRX_CATCH("void cGCYesNo::showed()")
}

void cGCYesNo::enabled()
{
    VRX_TRY
    vrx::cAlphaBack::enabled();
    bindEscape(true);
    VRX_CATCH("void cGCYesNo::enabled()")
}

void cGCYesNo::disabled()
{
    VRX_TRY
    vrx::cAlphaBack::disabled();
    bindEscape(false);
    VRX_CATCH("void cGCYesNo::disabled()")
}

void cGCYesNo::bindEscape(vrx::Bool bind)
{
    vrx::cInputManagerUI* input = vrx::cInputManagerUI::getSingletonPtr();
    if (!input)
        return;
    if (bind)
        input->bindKeyPress(this, &cGCYesNo::onEscapeKey);
    else
        input->unbindKeyPress(this, &cGCYesNo::onEscapeKey);
}

void cGCYesNo::process()
{
    VRX_TRY
    vrx::cAlphaBack::process();
    vrx::holdBackYes(m_yes_button, m_pause_yes, m_yes_timer, vrx::iTime::getSingleton().getFrameTime());
    VRX_CATCH("void cGCYesNo::process()")
}

// The member pointer chooses the handler, so Yes, No and Escape share one path.
void cGCYesNo::answer(vrx::cView* button, onSelect cGCYesNo::*callback)
{
    if (cGCYesNo* box = boxOf(button))
        box->answer(callback);
}

void cGCYesNo::answer(onSelect cGCYesNo::*callback)
{
    // Unbinding comes before the call because the handler may discard the box, as defaultOnSelect
    // does.
    bindEscape(false);
    // With no handler set, only the unbinding happens and the box stays open.
    if (this->*callback)
        (this->*callback)(this);
}

void cGCYesNo::onYes(vrx::cView* _self)
{
    VRX_TRY
    answer(_self, &cGCYesNo::m_on_yes);
    VRX_CATCH("void cGCYesNo::onYes(cView* _self)")
}

void cGCYesNo::onNo(vrx::cView* _self)
{
    VRX_TRY
    answer(_self, &cGCYesNo::m_on_no);
    VRX_CATCH("void cGCYesNo::onNo(cView* _self)")
}

vrx::Bool cGCYesNo::onEscapeKey(vrx::cView* v, const OIS::KeyEvent& evt)
{
    VRX_TRY
    cGCYesNo* box = dynamic_cast<cGCYesNo*>(v);
    if (!box || evt.key != OIS::KC_ESCAPE)
        return false;
    // Escape counts as No.
    box->answer(&cGCYesNo::m_on_no);
    return true;
    VRX_CATCH("Bool cGCYesNo::onEscapeKey(cView* v, const OIS::KeyEvent& evt)")
}

void cGCYesNo::defaultOnSelect(vrx::cView* box)
{
    VRX_TRY
    vrx::cScavenger::discard(box);
    VRX_CATCH("void cGCYesNo::defaultOnSelect(cView* box)")
}
