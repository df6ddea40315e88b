// The engine's confirmation box: a message with a Yes and a No button. While it is up it keeps the
// screen it blocks disabled, and it can hold Yes back for a moment after it appears so that a click
// meant for the screen below does not confirm at once.
#pragma once

#include "ui/views/uiPicture.h"

namespace vrx
{
    class cMultilineText;
    class cTextAnimButton;

    // The hold on a question's Yes, run once a frame: while timer, counted down by dt, has not gone
    // below 0 the button stays disabled; then it is enabled and stays so (the timer rests at -0.1).
    // A pause of 0 leaves the button alone.
    void holdBackYes(cView* yes, Float pause, Float& timer, Float dt);

    class cYesNo : public cPicture
    {
    public:
        // Receives the box itself; the box neither closes nor deletes itself, the callback does.
        typedef void (*onSelect)(cView* yesno);

        // A root view laid out from layout ("ui/YesNo.xml" when empty); hidden and disabled until the
        // creator shows and enables it. blocked may be null and is not owned.
        cYesNo(cView* blocked, const String& layout);
        ~cYesNo() override;

        void process() override;
        void loadXML(iXml* xml) override;
        void showed() override;
        void enabled() override;
        void disabled() override;

        void setOnYes(onSelect callback) { m_on_yes = callback; }
        void setOnNo(onSelect callback) { m_on_no = callback; }
        void setText(const UTFString& text);

        static void onYes(cView* button);
        static void onNo(cView* button);

        cTextAnimButton* getYesButton() const { return m_yes; }
        cTextAnimButton* getNoButton() const { return m_no; }
        cMultilineText* getTextView() const { return m_text; }
        cView* getBlockedView() const { return m_blocked; }
        Float getPauseYes() const { return m_pause_yes; }

    protected:
        cTextAnimButton* m_yes = nullptr;
        cTextAnimButton* m_no = nullptr;
        cMultilineText* m_text = nullptr;
        onSelect m_on_yes = nullptr;
        onSelect m_on_no = nullptr;
        cView* m_blocked = nullptr;
        Float m_pause_yes = 0.0f;
        Float m_yes_timer = 0.0f;
    };
}
