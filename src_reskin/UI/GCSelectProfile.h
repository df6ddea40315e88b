// The game's player chooser: the engine's profile dialog with a scroll bar that pages through the
// names when there are more than the list shows, and a deletion that asks in the game's question
// box. It also tells its opener whether the current player changed while it was open: choosing a
// row makes that player current at once, even when the dialog is then left by Exit or Escape. A
// deletion the profiles refuse is told in the game's message box, the name still listed below it.
#pragma once

#include "ui/dialogs/uiSelectProfile.h"

class cScrollBar;

class cGCSelectProfile : public vrx::cSelectProfile
{
public:
    static const vrx::String LAYOUT_FILE;

    // Laid out from "UI/SelectUser.xml", the Exit button shown.
    cGCSelectProfile();
    ~cGCSelectProfile() override;

    using vrx::cSelectProfile::loadXML;
    // The engine dialog's keys and names, then "ScrollBar", the list's "MaxRows" and the text of
    // "NotDeletedTxt"; the list then shows from its first name.
    void loadXML(vrx::iXml* xml_doc) override;

    // The open chooser when it is the game's; null otherwise.
    static cGCSelectProfile* instance();

    // Whether the current player is another one than when the dialog opened.
    vrx::Bool hasPlayerChanged() const;

    static void onDelete(vrx::cView* _parent);
    static void onDeleteConfirm(vrx::cView* yesno);
    static void onDeleteDecline(vrx::cView* yesno);
    // The message box's OK: the dialog takes clicks again.
    static void onNotDeletedRead(vrx::cView* dialog);
    static void onScrollChange_s(vrx::cView* _self, vrx::Float _val);
    // Shows the list from row _val (truncated) when it holds more names than its rows.
    void onScrollChange(vrx::Float _val);

    cScrollBar* scrollBar() const { return m_scroll_bar; }
    vrx::UInt maxRows() const { return m_max_rows; }

private:
    // 0 to max(1, names - "MaxRows"), the value at 0 and the slider placed there.
    void resetScroll();
    void makeCurrentScreen();
    void tellNotDeleted();

    cScrollBar* m_scroll_bar = nullptr;
    vrx::UInt m_max_rows = 0;
    // The current player when the dialog opened; empty when there was none.
    vrx::UTFString m_opening_player;
    vrx::UTFString m_not_deleted_text;
};
