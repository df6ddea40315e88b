/*
 * Adds a checked flag and a child tick picture to an animated button. The tick's visibility is
 * made to match the flag after loading and on each process, and the flag turns over when a press
 * is released.
 */
#include "uiCheckButton.h"
#include "vrxCallStack.h"
#include "vrxParsers.h"
#include "vrxXml.h"

namespace vrx
{
    cCheckButton::cCheckButton(cView* parent) : cAnimButton(parent)
    {
        m_tick = new cPicture(this);
    }

    cCheckButton::cCheckButton(const cCheckButton& prototype) : cAnimButton(prototype), m_checked(prototype.m_checked)
    {
        // The tick is copied from the prototype's tick and then moved under this button.
        m_tick = new cPicture(*prototype.m_tick);
        m_tick->setParent(this);
    }

    cCheckButton::~cCheckButton() = default;

    void cCheckButton::matchTick()
    {
        if (m_tick->isVisible() != m_checked)
            m_tick->setVisible(m_checked);
    }

    void cCheckButton::process()
    {
        VRX_TRY
        cAnimButton::process();
        matchTick();
        VRX_CATCH("void cCheckButton::process()")
    }

    void cCheckButton::loadXML(iXml* xml)
    {
        VRX_TRY
        cAnimButton::loadXML(xml);
        iXml* tick = nullptr;
        if (xml->getChild("Tick", tick) && tick)
            m_tick->loadXML(tick);
        parseValue(m_checked, xml->getAttribute("Checked"));
        matchTick();
        VRX_CATCH("void cCheckButton::loadXML(iXML* xml_doc)")
    }

    void cCheckButton::unclicked()
    {
        VRX_TRY
        cAnimButton::unclicked();
        // The flag turns over after the base release handling, and the callback gets the new
        // value.
        m_checked = !m_checked;
        if (m_on_check)
            m_on_check(this, m_checked);
        VRX_CATCH("void cCheckButton::unclicked()")
    }
}
