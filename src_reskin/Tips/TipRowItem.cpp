/*
 * Gives a value row its looks: setPositive switches the font by flag and shows icon frame 0,
 * setDisabled shows frame 1, and m_look records the last call.
 */
#include "TipRowItem.h"
#include "vrxCallStack.h"
#include "vrxParsers.h"
#include "vrxXml.h"

cTipRowItem::cTipRowItem() : cIconTextExt(nullptr) { m_has_disable_view = false; }

void cTipRowItem::loadXML(vrx::iXml* xml_doc)
{
    VRX_TRY
    cIconTextExt::loadXML(xml_doc);
    vrx::parseValue(m_texture_disabled, vrx::UTFString(xml_doc->getAttribute("TextureDisabled")));
    VRX_CATCH("void cTipRowItem::loadXML(iXml *xml_doc)")
}

void cTipRowItem::setPositive(vrx::Bool flag)
{
    VRX_TRY
    changeFont(flag);
    setFrame(0);
    m_look = flag ? LOOK_OK : LOOK_BAD;
    VRX_CATCH("void cTipRowItem::setPositive(Bool flag)")
}

void cTipRowItem::setDisabled()
{
    VRX_TRY
    if (!m_texture_disabled.empty())
        setFont(m_texture_disabled);
    // Without a named disabled font the row keeps its last font; only the frame changes.
    setFrame(1);
    m_look = LOOK_DISABLED;
    VRX_CATCH("void cTipRowItem::setDisabled()")
}
