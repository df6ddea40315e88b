// The engine's dialog that asks a new player for a name and creates that player's profile; the
// game opens it when no current player is recorded and goes on through its callback.
#pragma once

#include "ui/views/uiBack.h"
#include "vrxSingleton.h"

#include <OIS/OISKeyboard.h>

#include <vector>

namespace vrx
{
    class cTextAnimButton;
    class cTextInput;
    class cTextLine;

    class cNewProfile : public cSingleton<cNewProfile>, public cBack
    {
    public:
        typedef void (*fOnOk)(cNewProfile* dialog);

        // A root view laid out from layout; hidden and disabled until the game shows and enables it.
        explicit cNewProfile(const String& layout);
        ~cNewProfile() override;

        void loadXML(iXml* xml) override;
        void enabled() override;
        void disabled() override;

        Bool isNameEmpty() const;
        UTFString getName() const;
        // Runs the game's callback, when it set one.
        void callUserOk();

        static void onOk(cView* view);
        static Bool onEnterKey(cView* view, const OIS::KeyEvent& evt);
        static void onTextChanged(cTextInput* input);
        static Bool onConfirmChar(UInt& code);

        cTextAnimButton* getOkButton() const { return m_ok; }
        cTextInput* getNameEdit() const { return m_name; }
        const std::vector<cTextLine*>& getTexts() const { return m_texts; }

        // Called once the new profile exists.
        fOnOk m_onOk = nullptr;

    protected:
        // Leaves edit mode and lets go of the Enter key.
        void stopEditing();

        cTextAnimButton* m_ok = nullptr;
        cTextInput* m_name = nullptr;
        std::vector<cTextLine*> m_texts;
    };
}
