/*
 * Extends the engine's profile dialog with a scroll bar, a delete question in cGCYesNo and a
 * message box for refused deletions. Static callbacks find the dialog through instance(), the
 * singleton cast to this type, or through a sender's parent or finish view. The current player's
 * name is taken in the constructor's initializer, and hasPlayerChanged compares the current name
 * against it. After every change to the number of names, resetScroll and onScrollChange(0) must
 * run together so that the range, the first line and the slider agree.
 */
#include "GCSelectProfile.h"
#include "AppDelegate.h"
#include "GCYesNo.h"
#include "LayoutFile.h"
#include "ScrollBar.h"
#include "SystemMessage.h"
#include "ui/views/uiListBox.h"
#include "ui/views/uiMultilineText.h"
#include "ui/views/uiTextAnimButton.h"
#include "vrxCallStack.h"
#include "vrxLog.h"
#include "vrxParsers.h"
#include "vrxProfile.h"
#include "vrxXml.h"

#include <algorithm>

const vrx::String cGCSelectProfile::LAYOUT_FILE = "UI/SelectUser.xml";

namespace
{
    vrx::UTFString currentPlayer()
    {
        const vrx::cProfile* profile = vrx::cProfile::getSingletonPtr();
        // An empty name stands for "no profile", so having none at opening and none now counts as
        // unchanged.
        return profile ? profile->m_name : vrx::UTFString();
    }
}

cGCSelectProfile::cGCSelectProfile() : vrx::cSelectProfile(false, false), m_opening_player(currentPlayer())
{
    VRX_TRY
    m_delete->setOnClick(&cGCSelectProfile::onDelete);
    m_scroll_bar = new cScrollBar(this);
    vrx::XmlResourcePtr file;
    if (vrx::iXml* root = openLayoutFile(LAYOUT_FILE, file))
        loadXML(root);
    VRX_CATCH("cGCSelectProfile::cGCSelectProfile()")
}

cGCSelectProfile::~cGCSelectProfile()
{
    if (vrx::cAppDelegate* delegate = vrx::cAppDelegate::getSingletonPtr())
        delegate->forgetScreen(this);
}

void cGCSelectProfile::loadXML(vrx::iXml* xml_doc)
{
    VRX_TRY
    vrx::cSelectProfile::loadXML(xml_doc);
    loadLayoutChild(xml_doc, "ScrollBar", m_scroll_bar);
    vrx::iXml* list = nullptr;
    if (xml_doc->getChild("UserList", list) && list)
        vrx::parseValue(m_max_rows, list->getAttribute("MaxRows"));
    vrx::iXml* text = nullptr;
    if (xml_doc->getChild("NotDeletedTxt", text) && text)
        m_not_deleted_text = text->getValue();
    // The range depends on the names just loaded; onScrollChange(0) then shows or hides the
    // slider, and the handler is bound last.
    resetScroll();
    onScrollChange(0);
    m_scroll_bar->setOnScrollChange(&cGCSelectProfile::onScrollChange_s);
    VRX_CATCH("void cGCSelectProfile::loadXML(iXml* xml_doc)")
}

cGCSelectProfile* cGCSelectProfile::instance()
{
    return dynamic_cast<cGCSelectProfile*>(vrx::cSelectProfile::getSingletonPtr());
}

vrx::Bool cGCSelectProfile::hasPlayerChanged() const { return currentPlayer() != m_opening_player; }

void cGCSelectProfile::resetScroll()
{
    const vrx::Int names = static_cast<vrx::Int>(m_user_list->getRows().size());
    m_scroll_bar->m_min = 0;
    // For example, 12 names and "MaxRows" 5 give a maximum of 7, while 3 names give max(1, -2) =
    // 1. The range never falls below 1, and onScrollChange hides the slider when there is nothing
    // to scroll.
    m_scroll_bar->m_max = static_cast<vrx::Float>(std::max(1, names - static_cast<vrx::Int>(m_max_rows)));
    m_scroll_bar->m_value = 0;
    m_scroll_bar->placeSlider();
}

void cGCSelectProfile::onScrollChange(vrx::Float _val)
{
    VRX_TRY
    if (m_user_list->getRows().size() > m_max_rows)
    {
        // Negative values become 0 and fractions are truncated, so 2.7 shows from row 2.
        m_user_list->setFirstLine(static_cast<vrx::UInt>(std::max(0.0f, _val)));
        m_scroll_bar->getSlider()->show();
    }
    else
        m_scroll_bar->getSlider()->hide();
    VRX_CATCH("void cGCSelectProfile::onScrollChange(Float _val)")
}

void cGCSelectProfile::onScrollChange_s(vrx::cView* _self, vrx::Float _val)
{
    VRX_TRY
    if (cGCSelectProfile* dialog = dynamic_cast<cGCSelectProfile*>(_self ? _self->getParent() : nullptr))
        dialog->onScrollChange(_val);
    VRX_CATCH("void cGCSelectProfile::onScrollChange_s(cView* _self, Float _val)")
}

void cGCSelectProfile::makeCurrentScreen() { vrx::cAppDelegate::makeCurrent(this); }

void cGCSelectProfile::onDelete(vrx::cView*)
{
    VRX_TRY
    cGCSelectProfile* dialog = instance();
    if (!dialog)
        return;
    // While the question is open, the dialog is neither shown nor clickable, and the box becomes
    // the current screen.
    dialog->disable();
    dialog->hide();
    // The dimming layer stays where the opener put it.
    cGCYesNo* box = new cGCYesNo("");
    box->setOnYes(&cGCSelectProfile::onDeleteConfirm);
    box->setOnNo(&cGCSelectProfile::onDeleteDecline);
    box->m_text->setText(dialog->m_confirm_text, true);
    box->show();
    box->enable();
    if (vrx::cAppDelegate* delegate = vrx::cAppDelegate::getSingletonPtr())
        delegate->setCurrentScreen(box);
    VRX_CATCH("void cGCSelectProfile::onDelete(cView* _parent)")
}

void cGCSelectProfile::onDeleteConfirm(vrx::cView* yesno)
{
    VRX_TRY
    vrx::cSelectProfile::onDeleteConfirm(yesno);
    cGCSelectProfile* dialog = instance();
    if (!dialog)
        return;
    if (dialog->wasDeleteRefused())
    {
        dialog->tellNotDeleted();
        return;
    }
    dialog->makeCurrentScreen();
    // One name fewer can change the scroll range, so the list starts again from its first row.
    dialog->resetScroll();
    dialog->onScrollChange(0);
    VRX_CATCH("void cGCSelectProfile::onDeleteConfirm(cView* yesno)")
}

void cGCSelectProfile::tellNotDeleted()
{
    VRX_TRY
    // An empty box would tell nothing; the name still listed is then all the player sees.
    if (m_not_deleted_text.empty())
    {
        vrx::logError("\"" + LAYOUT_FILE + "\": \"NotDeletedTxt\" is missing, so a player who can't be deleted is not "
                      "told why");
        makeCurrentScreen();
        return;
    }
    cSystemMessage* message = new cSystemMessage();
    message->message()->setText(m_not_deleted_text, true);
    disable();
    message->m_on_finish = &cGCSelectProfile::onNotDeletedRead;
    // Handed back to onNotDeletedRead as its argument, which is how the chooser is found and
    // enabled again.
    message->m_finish_view = this;
    message->show();
    message->enable();
    if (vrx::cAppDelegate* delegate = vrx::cAppDelegate::getSingletonPtr())
        delegate->setCurrentScreen(message);
    VRX_CATCH("void cGCSelectProfile::tellNotDeleted()")
}

void cGCSelectProfile::onNotDeletedRead(vrx::cView* dialog)
{
    VRX_TRY
    if (cGCSelectProfile* chooser = dynamic_cast<cGCSelectProfile*>(dialog))
    {
        chooser->enable();
        chooser->makeCurrentScreen();
    }
    VRX_CATCH("void cGCSelectProfile::onNotDeletedRead(cView* dialog)")
}

void cGCSelectProfile::onDeleteDecline(vrx::cView* yesno)
{
    VRX_TRY
    vrx::cSelectProfile::onDeleteDecline(yesno);
    if (cGCSelectProfile* dialog = instance())
        dialog->makeCurrentScreen();
    VRX_CATCH("void cGCSelectProfile::onDeleteDecline(cView* yesno)")
}
