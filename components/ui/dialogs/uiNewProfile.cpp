/*
 * Runs the name dialog for a new player: the layout gives a name field, an OK button and any
 * number of text lines. Typing is filtered through isProfileNameChar, and OK is disabled while the
 * field is empty. OK, by click or the Enter key, replaces the current cProfile object with one
 * made from the typed name, discards the dialog and then runs the game's callback. The static
 * callbacks act on whichever dialog the singleton holds. enabled() binds the Enter key, and
 * disabled() or the destructor must release it.
 */
#include "uiNewProfile.h"
#include "ui/dialogs/uiProfileName.h"
#include "ui/input/uiInputManager.h"
#include "ui/views/uiTextAnimButton.h"
#include "ui/views/uiTextInput.h"
#include "ui/views/uiTextLine.h"
#include "vrxCallStack.h"
#include "vrxProfile.h"
#include "vrxXml.h"
#include "vrxXmlManager.h"
#include "vrxXmlResource.h"

namespace vrx
{
    namespace
    {
        const int kEnterKey = 28;
    }

    cNewProfile::cNewProfile(const String& layout) : cBack(nullptr)
    {
        // The children are created before loadXML so that it has views to lay out. The callbacks
        // are set on the objects themselves, not on the layout.
        VRX_TRY
        m_ok = new cTextAnimButton(this);
        m_name = new cTextInput(this);
        m_ok->setOnClick(&cNewProfile::onOk);
        const XmlResourcePtr resource = cXmlManager::loadFirstParsed(layout);
        loadXML(resource->getXml());
        m_name->setOnConfirmChar(&cNewProfile::onConfirmChar);
        m_name->setOnTextChange(&cNewProfile::onTextChanged);
        VRX_CATCH("cNewProfile::cNewProfile(const String& layout)")
    }

    // Does the work of disabled() without its catch block, so the input manager keeps no Enter
    // binding for a deleted view; cInputManagerUI::shutdown throws when key press bindings are
    // left.
    cNewProfile::~cNewProfile()
    {
        cView::disabled();
        stopEditing();
    }

    void cNewProfile::loadXML(iXml* xml)
    {
        VRX_TRY
        cBack::loadXML(xml);
        iXml* child = nullptr;
        // Each child element is optional; a missing one leaves that view as constructed.
        if (xml->getChild("NameEdit", child) && child)
            m_name->loadXML(child);
        if (xml->getChild("OkButton", child) && child)
            m_ok->loadXML(child);
        if (xml->getChild("Texts", child) && child)
        {
            iXml* element = nullptr;
            // getChildAt returns false past the last child, so a Texts element with three children
            // makes three lines, kept in m_texts in that order.
            for (UInt i = 0; child->getChildAt(i, element, nullptr); ++i)
            {
                cTextLine* line = new cTextLine(this);
                line->loadXML(element);
                m_texts.push_back(line);
                m_made.insert(line);
            }
        }
        VRX_CATCH("void cNewProfile::loadXML(iXml* xml_doc)")
    }

    void cNewProfile::enabled()
    {
        VRX_TRY
        cView::enabled();
        m_name->setEditing(true);
        cInputManagerUI* input = cInputManagerUI::getSingletonPtr();
        // The check keeps a second enable from binding the same handler twice.
        if (input && !input->isKeyPressBound(this, &cNewProfile::onEnterKey))
            input->bindKeyPress(this, &cNewProfile::onEnterKey);
        VRX_CATCH("void cNewProfile::enabled()")
    }

    void cNewProfile::disabled()
    {
        VRX_TRY
        cView::disabled();
        stopEditing();
        VRX_CATCH("void cNewProfile::disabled()")
    }

    void cNewProfile::stopEditing()
    {
        m_name->setEditing(false);
        cInputManagerUI* input = cInputManagerUI::getSingletonPtr();
        if (input && input->isKeyPressBound(this, &cNewProfile::onEnterKey))
            input->unbindKeyPress(this, &cNewProfile::onEnterKey);
    }

    Bool cNewProfile::isNameEmpty() const { return m_name->getText().empty(); }

    UTFString cNewProfile::getName() const { return m_name->getText(); }

    void cNewProfile::callUserOk()
    {
        if (m_onOk)
            m_onOk(this);
    }

    void cNewProfile::onOk(cView*)
    {
        VRX_TRY
        cNewProfile* dialog = getSingletonPtr();
        // An empty name does nothing, which also covers Enter pressed while OK is disabled.
        if (!dialog || dialog->isNameEmpty())
            return;
        delete cProfile::getSingletonPtr();
        new cProfile(dialog->getName());
        // The dialog is discarded before the game's callback runs; the callback still receives the
        // dialog pointer.
        dialog->discardTransparently();
        dialog->callUserOk();
        VRX_CATCH("void cNewProfile::onOk(cView* view)")
    }

    Bool cNewProfile::onEnterKey(cView* view, const OIS::KeyEvent& evt)
    {
        // Any other key is ignored but still reported as handled.
        if (evt.key == kEnterKey)
            onOk(view);
        return true;
    }

    void cNewProfile::onTextChanged(cTextInput*)
    {
        cNewProfile* dialog = getSingletonPtr();
        if (!dialog)
            return;
        // The check on isEnabled keeps each keystroke in a non-empty name from enabling OK again.
        if (dialog->isNameEmpty())
            dialog->m_ok->disable();
        else if (!dialog->m_ok->isEnabled())
            dialog->m_ok->enable();
    }

    Bool cNewProfile::onConfirmChar(UInt& code) { return isProfileNameChar(code); }
}
