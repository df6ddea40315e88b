/*
 * Shows one award as a row with two child parts, an icon with the title and a multiline
 * description, and passes each setter to the part it belongs to. A copy builds its own parts from
 * the prototype's.
 */
#include "Awards/AwardItem.h"
#include "UI/IconTextExt.h"
#include "UI/LayoutFile.h"
#include "ui/views/uiMultilineText.h"
#include "vrxCallStack.h"

cAwardItem::cAwardItem(vrx::cView* parent) : vrx::cControl(parent)
{
    m_icon_title = new cIconTextExt(this);
    m_descr = new vrx::cMultilineText(this);
}

cAwardItem::cAwardItem(const cAwardItem& proto) : vrx::cControl(proto)
{
    VRX_TRY
    m_icon_title = new cIconTextExt(*proto.m_icon_title);
    // The copied part is made a child of this row, not of the prototype.
    m_icon_title->setParent(this);
    m_descr = new vrx::cMultilineText(*proto.m_descr);
    m_descr->setParent(this);
    VRX_CATCH("cAwardItem::cAwardItem(const cAwardItem& proto)")
}

void cAwardItem::loadXML(vrx::iXml* xml_doc)
{
    VRX_TRY
    vrx::cControl::loadXML(xml_doc);
    // The parts are placed from the row's own position.
    if (loadLayoutChild(xml_doc, "IconTitle", m_icon_title))
        m_icon_title->setPosition(getPosition() + m_icon_title->getPosition());
    if (loadLayoutChild(xml_doc, "DescrTxt", m_descr))
        m_descr->setPosition(getPosition() + m_descr->getPosition());
    VRX_CATCH("void cAwardItem::loadXML(iXml* xml_doc)")
}

void cAwardItem::setAlpha(vrx::Float v)
{
    VRX_TRY
    vrx::cControl::setAlpha(v);
    m_icon_title->setAlpha(v);
    m_descr->setAlpha(v);
    VRX_CATCH("void cAwardItem::setAlpha(const Float& v)")
}

void cAwardItem::setIcon(const vrx::String& path) { m_icon_title->setIcon(path); }

void cAwardItem::setTitle(const vrx::UTFString& title) { m_icon_title->setText(title); }

void cAwardItem::setDescr(const vrx::UTFString& descr) { m_descr->setText(descr, false); }

// An earned award puts the icon text in state 1; any other award puts it in state -1.
void cAwardItem::setCompleted(vrx::Bool flag) { m_icon_title->update(flag ? 1 : -1); }
