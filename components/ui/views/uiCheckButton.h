// An animated button with a tick and a checked value that every completed press turns over.
#pragma once

#include "uiAnimButton.h"

namespace vrx
{
    typedef void (*fOnCheck)(cView* sender, Bool checked);

    class cCheckButton : public cAnimButton
    {
    public:
        explicit cCheckButton(cView* parent);
        // The copy has its own copy of the tick and no check callback.
        cCheckButton(const cCheckButton& prototype);
        ~cCheckButton() override;

        void process() override;
        void loadXML(iXml* xml) override;
        void unclicked() override;

        virtual const fOnCheck& getOnCheck() const { return m_on_check; }
        virtual void setOnCheck(const fOnCheck& callback) { m_on_check = callback; }
        virtual const Bool& isChecked() const { return m_checked; }
        // Calls no callback; the tick follows at the next process.
        virtual void setChecked(const Bool& checked) { m_checked = checked; }

        cPicture* getTick() const { return m_tick; }

    protected:
        void matchTick();

        fOnCheck m_on_check = nullptr;
        cPicture* m_tick = nullptr;
        Bool m_checked = false;
    };
}
