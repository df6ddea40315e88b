/*
 * Runs the profile chooser: a list of every profile name, a name field, and OK, Delete, Cancel and
 * Exit buttons. onNameChanged keeps their visibility and labels in step with what the field holds.
 * Picking a row replaces the current cProfile object at once. OK replaces it with one named from
 * the field and closes the dialog with the game's OK callback. Delete hides the dialog behind a
 * cYesNo box whose answer brings it back. Every callback is static and reaches the dialog through
 * its singleton. enabled() binds Return and Escape, while disabled() and the destructor release
 * them.
 */
#include "uiSelectProfile.h"
#include "ui/dialogs/uiProfileName.h"
#include "ui/dialogs/uiYesNo.h"
#include "ui/input/uiInputManager.h"
#include "ui/utils/uiScavenger.h"
#include "ui/views/uiBorder.h"
#include "ui/views/uiListBox.h"
#include "ui/views/uiTextAnimButton.h"
#include "ui/views/uiTextInput.h"
#include "ui/views/uiTextLine.h"
#include "vrxCallStack.h"
#include "vrxProfile.h"
#include "vrxXml.h"
#include "vrxXmlManager.h"
#include "vrxXmlResource.h"

#include <cassert>

namespace vrx
{
    namespace
    {
        const char* const kLayout = "UI/SelectUser.xml";
        // Codes compared with OIS::KeyEvent::key.
        const int kReturnKey = 28;
        const int kEscapeKey = 1;
        // The list shows no more players than this; OK refuses to create another.
        const size_t kMaxProfiles = 15;

        // A missing element leaves the view as constructed.
        void loadChild(iXml* xml, const String& tag, cView* view)
        {
            iXml* child = nullptr;
            if (xml->getChild(tag, child) && child)
                view->loadXML(child);
        }
    }

    // All children are created before any layout is read, so loadChild always has a view to fill.
    // With load_layout false, the caller loads a layout itself; until then m_loaded stays false
    // and enabled() leaves the field alone.
    cSelectProfile::cSelectProfile(Bool hide_exit, Bool load_layout) : cBack(nullptr), m_hide_exit(hide_exit)
    {
        VRX_TRY
        m_user_list = new cListBox(this);
        m_name_edit = new cTextInput(this);
        m_exit = new cTextAnimButton(this);
        m_delete = new cTextAnimButton(this);
        m_ok = new cTextAnimButton(this);
        m_cancel = new cTextAnimButton(this);
        m_background = new cBorder(this);
        m_big_logo = new cBorder(this);
        m_name_pad = new cBorder(this);
        m_enter_name_text = new cTextLine(this);
        m_ok->setOnClick(&cSelectProfile::onOk);
        m_exit->setOnClick(&cSelectProfile::onCancel);
        m_delete->setOnClick(&cSelectProfile::onDelete);
        m_cancel->setOnClick(&cSelectProfile::onCancelForced);
        m_name_edit->setOnTextChange(&cSelectProfile::onNameChanged);
        m_name_edit->setOnConfirmChar(&cSelectProfile::OnConfirmChar);
        m_user_list->m_onListSelect = &cSelectProfile::onNameSelect;
        if (load_layout)
            loadXML(String(kLayout));
        VRX_CATCH("cSelectProfile::cSelectProfile")
    }

    // Does the work of disabled() without its catch block, so no Return or Escape binding outlives
    // the dialog; cInputManagerUI::shutdown throws while key press bindings are left.
    cSelectProfile::~cSelectProfile()
    {
        cView::disabled();
        stopEditing();
    }

    void cSelectProfile::loadXML(const String& file)
    {
        VRX_TRY
        const XmlResourcePtr resource = cXmlManager::loadFirstParsed(file);
        // The cast makes the call resolve to the iXml* overload rather than this one.
        loadXML(static_cast<iXml*>(resource->getXml()));
        VRX_CATCH("cSelectProfile::loadXML")
    }

    void cSelectProfile::loadXML(iXml* xml_doc)
    {
        VRX_TRY
        cBack::loadXML(xml_doc);
        // The labels OK switches between are m_ok_text for an existing name and m_new_text for a
        // new one; m_confirm_text is the question Delete asks.
        m_ok_text = UTFString(xml_doc->getAttribute("StringOK"));
        m_new_text = UTFString(xml_doc->getAttribute("StringNew"));
        m_confirm_text = UTFString(xml_doc->getAttribute("StringConfirm"));
        // "Background" also lists the back's own pictures; the frame takes the element's keys.
        loadChild(xml_doc, "Background", m_background);
        loadChild(xml_doc, "BigLogo", m_big_logo);
        loadChild(xml_doc, "PodlogkaPodImia", m_name_pad);
        loadChild(xml_doc, "EnterNameText", m_enter_name_text);
        loadChild(xml_doc, "NameEdit", m_name_edit);
        loadChild(xml_doc, "OkButton", m_ok);
        loadChild(xml_doc, "ExitButton", m_exit);
        loadChild(xml_doc, "DeleteButton", m_delete);
        loadChild(xml_doc, "CancelButton", m_cancel);
        iXml* list = nullptr;
        const Bool hasList = xml_doc->getChild("UserList", list) && list;
        if (hasList)
            m_user_list->loadXML(list);
        // Delete and Cancel start hidden whatever the layout says; onNameChanged and onNameSelect
        // show them when they apply.
        if (m_hide_exit)
            m_exit->hide();
        m_delete->hide();
        m_cancel->hide();
        // The list is filled only once it has its layout.
        if (hasList)
            updateList();
        // enabled() copies the current profile's name into the field only once this is set.
        m_loaded = true;
        VRX_CATCH("void cSelectProfile::loadXML(iXml* xml_doc)")
    }

    void cSelectProfile::updateList()
    {
        VRX_TRY
        m_user_list->clear();
        if (cProfile* profile = cProfile::getSingletonPtr())
        {
            cProfile::NAME_LIST names;
            profile->getNames(names);
            m_user_list->addStrings(std::vector<UTFString>(names.begin(), names.end()));
        }
        VRX_CATCH("void cSelectProfile::updateList()")
    }

    void cSelectProfile::process()
    {
        VRX_TRY
        cView::process();
        VRX_CATCH("void cSelectProfile::process()")
    }

    void cSelectProfile::enabled()
    {
        cView::enabled();
        if (cInputManagerUI* input = cInputManagerUI::getSingletonPtr())
        {
            // Each check keeps a repeated enable from binding a handler a second time.
            if (!input->isKeyPressBound(this, &cSelectProfile::onEnterKey))
                input->bindKeyPress(this, &cSelectProfile::onEnterKey);
            if (!input->isKeyPressBound(this, &cSelectProfile::onEscapeKey))
                input->bindKeyPress(this, &cSelectProfile::onEscapeKey);
        }
        cProfile* profile = cProfile::getSingletonPtr();
        // With a loaded layout and a current profile, the field starts with that profile's name
        // and onNameChanged sets the buttons to match: for example, a name found in the list shows
        // OK with m_ok_text, and shows Delete.
        if (profile && m_loaded)
        {
            m_name_edit->setText(profile->m_name);
            onNameChanged(m_name_edit);
            m_cancel->enable();
        }
        m_name_edit->setEditing(true);
    }

    void cSelectProfile::disabled()
    {
        cView::disabled();
        stopEditing();
    }

    void cSelectProfile::stopEditing()
    {
        m_name_edit->setEditing(false);
        if (cInputManagerUI* input = cInputManagerUI::getSingletonPtr())
        {
            if (input->isKeyPressBound(this, &cSelectProfile::onEnterKey))
                input->unbindKeyPress(this, &cSelectProfile::onEnterKey);
            if (input->isKeyPressBound(this, &cSelectProfile::onEscapeKey))
                input->unbindKeyPress(this, &cSelectProfile::onEscapeKey);
        }
    }

    Bool cSelectProfile::hasRows() const { return !m_user_list->getRows().empty(); }

    Bool cSelectProfile::isNameEmpty() const { return m_name_edit->getText().empty(); }

    // The callback runs after the dialog is disabled and handed to discardTransparently, so it
    // must not count on the dialog staying up.
    void cSelectProfile::close(fUserCallback callback)
    {
        disable();
        discardTransparently();
        if (callback)
            callback();
    }

    void cSelectProfile::onNameChanged(cTextInput*)
    {
        cSelectProfile* dialog = getSingletonPtr();
        if (!dialog)
            return;
        // Empty field: OK is disabled, Delete is hidden and Cancel is shown.
        if (dialog->isNameEmpty())
        {
            dialog->m_ok->disable();
            dialog->m_delete->hide();
            dialog->m_cancel->show();
            return;
        }
        dialog->m_ok->show();
        dialog->m_ok->enable();
        const UTFString& name = dialog->m_name_edit->getText();
        const auto& rows = dialog->m_user_list->getRows();
        // The match against each row's label is exact. A match means an existing profile, so OK
        // reads m_ok_text, Delete appears and Cancel goes.
        for (cListBox::cRow* row : rows)
            if (row->getLabel()->getText() == name)
            {
                dialog->m_ok->setText(dialog->m_ok_text);
                if (!dialog->m_delete->isVisible())
                    dialog->m_delete->show();
                dialog->m_cancel->hide();
                return;
            }
        // For a new name, with 14 rows OK reads m_new_text and stays enabled; with 15 it is
        // disabled, so no sixteenth profile can be made from here.
        if (rows.size() < kMaxProfiles)
        {
            dialog->m_ok->setText(dialog->m_new_text);
            dialog->m_ok->enable();
        }
        else
            dialog->m_ok->disable();
        dialog->m_delete->hide();
        dialog->m_cancel->show();
    }

    Bool cSelectProfile::OnConfirmChar(UInt& code)
    {
        VRX_TRY
        return isProfileNameChar(code);
        VRX_CATCH("cSelectProfile::OnConfirmChar")
    }

    void cSelectProfile::onNameSelect(UInt item, cListBox* inst)
    {
        VRX_TRY
        cSelectProfile* dialog = getSingletonPtr();
        assert(dialog && inst && item < inst->getRows().size() && "a chosen row of the dialog's list");
        // The label is copied by value before the field is set, and the row index is kept in
        // m_selected.
        const UTFString name = inst->getRows()[item]->getLabel()->getText();
        dialog->m_name_edit->setText(name);
        dialog->m_selected = static_cast<Int>(item);
        // The profile left behind is saved as its object goes.
        delete cProfile::getSingletonPtr();
        // A row with an empty label leaves no current profile object.
        if (!name.empty())
            new cProfile(name);
        // A chosen row always names a listed profile, so the buttons go straight to the
        // existing-name state.
        dialog->m_delete->show();
        dialog->m_delete->enable();
        dialog->m_ok->show();
        dialog->m_ok->setText(dialog->m_ok_text);
        dialog->m_ok->enable();
        dialog->m_cancel->hide();
        VRX_CATCH("void cSelectProfile::onNameSelect(UInt item, cListBox* inst)")
    }

    void cSelectProfile::onOk(cView*)
    {
        VRX_TRY
        cSelectProfile* dialog = getSingletonPtr();
        if (!dialog || dialog->isNameEmpty())
            return;
        // The name is copied out of the field before the old profile object is deleted.
        const UTFString name = dialog->m_name_edit->getText();
        delete cProfile::getSingletonPtr();
        new cProfile(name);
        dialog->close(dialog->m_user_ok_callback);
        VRX_CATCH("void cSelectProfile::onOk(cView* parent)")
    }

    void cSelectProfile::onCancel(cView*)
    {
        VRX_TRY
        cSelectProfile* dialog = getSingletonPtr();
        // Escape and Exit close the dialog only when a profile is listed and Exit is both enabled
        // and visible. hide_exit, or a deletion that hid Exit, makes both do nothing.
        if (dialog && dialog->hasRows() && dialog->m_exit->isEnabled() && dialog->m_exit->isVisible())
            dialog->close(dialog->m_user_cancel_callback);
        VRX_CATCH("cSelectProfile::onCancel")
    }

    void cSelectProfile::onCancelForced(cView*)
    {
        VRX_TRY
        // Without a profile the dialog may not be left.
        cSelectProfile* dialog = getSingletonPtr();
        // Cancel skips the Exit checks but still needs at least one row.
        if (dialog && dialog->hasRows())
            dialog->close(dialog->m_user_cancel_callback);
        VRX_CATCH("void cSelectProfile::onCancelForced(cView* parent)")
    }

    void cSelectProfile::onDelete(cView*)
    {
        VRX_TRY
        cSelectProfile* dialog = getSingletonPtr();
        if (!dialog)
            return;
        // The box is given no blocked view; instead, the dialog disables and hides itself, and
        // each answer restores it.
        dialog->disable();
        dialog->hide();
        // An empty layout gives the box its default layout.
        cYesNo* box = new cYesNo(nullptr, "");
        box->setOnYes(&cSelectProfile::onDeleteConfirm);
        box->setOnNo(&cSelectProfile::onDeleteDecline);
        box->setText(dialog->m_confirm_text);
        box->show();
        box->enable();
        VRX_CATCH("void cSelectProfile::onDelete(cView* _parent)")
    }

    void cSelectProfile::onDeleteDecline(cView* yesno)
    {
        // Also the way back from a refused deletion.
        cScavenger::discard(yesno);
        if (cSelectProfile* dialog = getSingletonPtr())
        {
            dialog->enable();
            dialog->show();
        }
    }

    void cSelectProfile::onDeleteConfirm(cView* yesno)
    {
        VRX_TRY
        cSelectProfile* dialog = getSingletonPtr();
        assert(dialog && "the dialog waits hidden while its confirmation is up");
        // Cleared first, so the flag tells only about this confirmation.
        dialog->m_delete_refused = false;
        // With an empty field there is nothing to delete, and the box just closes.
        if (!dialog->isNameEmpty())
        {
            cProfile* profile = cProfile::getSingletonPtr();
            assert(profile && "a listed name means the profiles were read");
            if (!profile->deleteProfile(dialog->m_name_edit->getText()))
            {
                // Nothing of this session is written, and the name would be back at the next
                // start: the dialog comes back as it stood.
                dialog->m_delete_refused = true;
                onDeleteDecline(yesno);
                return;
            }
            // After a deletion the list is refilled from the profiles, the field emptied and
            // Delete hidden.
            dialog->updateList();
            dialog->m_delete->hide();
            dialog->m_name_edit->setText(UTFString());
            // Exit and Escape do nothing from now on.
            dialog->m_exit->hide();
            // Whichever profile went, the first one left becomes the current one.
            const UTFString next = profile->m_name;
            // The current object is deleted and rebuilt under that name; an empty name leaves no
            // current profile object.
            delete profile;
            if (!next.empty())
                new cProfile(next);
        }
        cScavenger::discard(yesno);
        dialog->enable();
        dialog->show();
        // If the field holds a name again by now, Cancel is disabled.
        if (!dialog->isNameEmpty())
            dialog->m_cancel->disable();
        // With no profiles left, the dialog goes to the state for typing a first name: OK shows
        // m_new_text but stays disabled until onNameChanged sees a name, and Cancel is disabled.
        if (!dialog->hasRows())
        {
            dialog->m_delete->hide();
            dialog->m_cancel->show();
            dialog->m_cancel->disable();
            dialog->m_ok->show();
            dialog->m_ok->setText(dialog->m_new_text);
            dialog->m_ok->disable();
        }
        VRX_CATCH("void cSelectProfile::onDeleteConfirm(cView* yesno)")
    }

    Bool cSelectProfile::onEnterKey(cView* view, const OIS::KeyEvent& evt)
    {
        // Return stands for a click on OK, so it must not pass an OK that is disabled: that is
        // what holds the list at fifteen players.
        cSelectProfile* dialog = getSingletonPtr();
        if (evt.key == kReturnKey && dialog && dialog->m_ok->isEnabled() && dialog->m_ok->isVisible())
            onOk(view);
        return true;
    }

    Bool cSelectProfile::onEscapeKey(cView* view, const OIS::KeyEvent& evt)
    {
        // onCancel makes its own checks, so Escape may do nothing; the key still counts as
        // handled.
        if (evt.key == kEscapeKey)
            onCancel(view);
        return true;
    }
}
