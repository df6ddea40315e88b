// The engine's dialog for choosing, creating and deleting player profiles: every profile's name in
// a list, the current one in an editable field. Choosing a row makes that profile current at once;
// a new name and OK create a profile; Delete asks first, and a deletion the profiles refuse leaves
// the name listed.
#pragma once

#include "ui/views/uiBack.h"
#include "vrxSingleton.h"

#include <OIS/OISKeyboard.h>

namespace vrx
{
    class cBorder;
    class cListBox;
    class cTextAnimButton;
    class cTextInput;
    class cTextLine;

    class cSelectProfile : public cSingleton<cSelectProfile>, public cBack
    {
    public:
        typedef void (*fUserCallback)();

        // hide_exit keeps the Exit button hidden; load_layout loads "UI/SelectUser.xml" at once.
        cSelectProfile(Bool hide_exit, Bool load_layout);
        ~cSelectProfile() override;

        virtual void loadXML(const String& file);
        // Fills the list with every profile name, in the profiles' order.
        virtual void updateList();

        void process() override;
        void loadXML(iXml* xml_doc) override;
        void enabled() override;
        void disabled() override;

        static void onOk(cView* parent);
        static void onCancel(cView* parent);
        static void onCancelForced(cView* parent);
        static void onDelete(cView* parent);
        static void onNameSelect(UInt item, cListBox* inst);
        static void onDeleteConfirm(cView* yesno);
        static void onDeleteDecline(cView* yesno);
        static void onNameChanged(cTextInput* input);
        static Bool OnConfirmChar(UInt& code);
        static Bool onEnterKey(cView* view, const OIS::KeyEvent& evt);
        static Bool onEscapeKey(cView* view, const OIS::KeyEvent& evt);

        cListBox* getUserList() const { return m_user_list; }
        cTextInput* getNameEdit() const { return m_name_edit; }
        cTextAnimButton* getExitButton() const { return m_exit; }
        cTextAnimButton* getDeleteButton() const { return m_delete; }
        cTextAnimButton* getOkButton() const { return m_ok; }
        cTextAnimButton* getCancelButton() const { return m_cancel; }
        Int getSelected() const { return m_selected; }
        // Whether the last deletion confirmed was refused by the profiles, the name left listed;
        // telling the player why is the game's.
        Bool wasDeleteRefused() const { return m_delete_refused; }
        Bool isLoaded() const { return m_loaded; }

        fUserCallback m_user_ok_callback = nullptr;
        fUserCallback m_user_cancel_callback = nullptr;

    protected:
        // Leaves edit mode and lets go of Return and Escape.
        void stopEditing();
        // Disabled, faded out and discarded; the game's callback runs at once.
        void close(fUserCallback callback);
        Bool hasRows() const;
        Bool isNameEmpty() const;

        cListBox* m_user_list = nullptr;
        cTextInput* m_name_edit = nullptr;
        cTextAnimButton* m_exit = nullptr;
        cTextAnimButton* m_delete = nullptr;
        cTextAnimButton* m_ok = nullptr;
        cTextAnimButton* m_cancel = nullptr;
        cBorder* m_background = nullptr;
        cBorder* m_big_logo = nullptr;
        cBorder* m_name_pad = nullptr;
        cTextLine* m_enter_name_text = nullptr;
        Bool m_hide_exit = false;
        Int m_selected = -1;
        UTFString m_ok_text;
        UTFString m_new_text;
        UTFString m_confirm_text;
        Bool m_loaded = false;
        Bool m_delete_refused = false;
    };
}
