/*
 * Runs a yes/no question box laid out from XML. While it is enabled or processed it disables an
 * optional blocked view, and it enables that view again when disabled, or when destroyed while
 * still enabled. Yes and No route through the static onYes and onNo. These find the box as the
 * clicked button's parent and hand it to the creator's callback, which by default just discards
 * it. A PauseYes attribute holds Yes disabled for that long after each show, counted down per
 * frame by holdBackYes.
 */
#include "uiYesNo.h"
#include "ui/utils/uiScavenger.h"
#include "ui/views/uiMultilineText.h"
#include "ui/views/uiTextAnimButton.h"
#include "vrxCallStack.h"
#include "vrxParsers.h"
#include "vrxTime.h"
#include "vrxXml.h"
#include "vrxXmlManager.h"
#include "vrxXmlResource.h"

namespace vrx
{
    namespace
    {
        const char* const kDefaultLayout = "ui/YesNo.xml";

        // Without a callback of the creator's, an answer just closes the box.
        void discardBox(cView* yesno) { cScavenger::discard(yesno); }

        // Null for a null button or for a parent that is not a cYesNo; the answer is then dropped.
        cYesNo* boxOf(cView* button) { return button ? dynamic_cast<cYesNo*>(button->getParent()) : nullptr; }
    }

    void holdBackYes(cView* yes, Float pause, Float& timer, Float dt)
    {
        if (pause == 0)
            return;
        // With a pause of 0.5 and frames of 0.2, the timer reads 0.3, then 0.1 (still disabled),
        // then -0.1, and Yes is enabled.
        timer -= dt;
        // A timer at exactly 0 still holds.
        if (timer >= 0)
            yes->disable();
        else
        {
            // Resetting to -0.1 keeps the timer from falling without end; each later frame takes
            // it below 0 again and just re-enables Yes.
            timer = -0.1f;
            yes->enable();
        }
    }

    cYesNo::cYesNo(cView* blocked, const String& layout) : cPicture(nullptr), m_blocked(blocked)
    {
        VRX_TRY
        m_yes = new cTextAnimButton(this);
        m_no = new cTextAnimButton(this);
        m_text = new cMultilineText(this);
        // The defaults are set before the layout is read, so an answer closes the box even when
        // the creator sets no callback.
        m_on_yes = &discardBox;
        m_on_no = &discardBox;
        m_yes->setOnClick(&cYesNo::onYes);
        m_no->setOnClick(&cYesNo::onNo);
        const XmlResourcePtr resource = cXmlManager::loadFirstParsed(layout.empty() ? String(kDefaultLayout) : layout);
        loadXML(resource->getXml());
        VRX_CATCH("cYesNo::cYesNo(cView* blocked, const String& layout)")
    }

    cYesNo::~cYesNo()
    {
        // Otherwise a box deleted while still enabled would leave its blocked view disabled.
        if (isEnabled())
        {
            cView::disabled();
            if (m_blocked)
                m_blocked->enable();
        }
    }

    void cYesNo::loadXML(iXml* xml)
    {
        VRX_TRY
        iXml* child = nullptr;
        if (xml->getChild("Background", child) && child)
            cPicture::loadXML(child);
        // This only sets the length of the hold; showed() arms the timer.
        parseValue(m_pause_yes, xml->getAttribute("PauseYes"));
        if (xml->getChild("YesButton", child) && child)
            m_yes->loadXML(child);
        if (xml->getChild("NoButton", child) && child)
            m_no->loadXML(child);
        if (xml->getChild("Text", child) && child)
            m_text->loadXML(child);
        VRX_CATCH("void cYesNo::loadXML(iXml* xml_doc)")
    }

    void cYesNo::setText(const UTFString& text)
    {
        VRX_TRY
        m_text->setText(text, true);
        VRX_CATCH("void cYesNo::setText(const UTFString& text)")
    }

    void cYesNo::showed()
    {
        VRX_TRY
        cPicture::showed();
        // Rearmed on every show, so each appearance holds Yes back anew.
        m_yes_timer = m_pause_yes;
        // Held back from the moment it appears, not only from the next processed frame: frames
        // in which a screen fades process no views.
        if (m_pause_yes > 0)
            m_yes->disable();
        VRX_CATCH("void cYesNo::showed()")
    }

    void cYesNo::enabled()
    {
        cView::enabled();
        if (m_blocked)
            m_blocked->disable();
    }

    void cYesNo::disabled()
    {
        cView::disabled();
        if (m_blocked)
            m_blocked->enable();
    }

    void cYesNo::process()
    {
        VRX_TRY
        cPicture::process();
        // Done every frame, so a blocked view enabled from elsewhere while the box is up is
        // disabled again.
        if (m_blocked && m_blocked->isEnabled())
            m_blocked->disable();
        holdBackYes(m_yes, m_pause_yes, m_yes_timer, iTime::getSingleton().getFrameTime());
        VRX_CATCH("void cYesNo::process()")
    }

    void cYesNo::onYes(cView* button)
    {
        VRX_TRY
        cYesNo* box = boxOf(button);
        // The callback gets the box, not the button.
        if (box && box->m_on_yes)
            box->m_on_yes(box);
        VRX_CATCH("void cYesNo::onYes(cView* button)")
    }

    void cYesNo::onNo(cView* button)
    {
        VRX_TRY
        cYesNo* box = boxOf(button);
        if (box && box->m_on_no)
            box->m_on_no(box);
        VRX_CATCH("void cYesNo::onNo(cView* button)")
    }
}
