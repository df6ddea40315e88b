/*
 * Builds the price row's parts: the item prototype as a child view and two resource sets it owns.
 * It reads the row's display settings and the prototype's layout from the layout element, and
 * passes every fade on to the child controls.
 */
#include "PriceList.h"
#include "IconTextExt.h"
#include "vrxCallStack.h"
#include "vrxParsers.h"
#include "vrxXml.h"

cPriceList::cPriceList(vrx::cView* _parent) : vrx::cControl(_parent)
{
    VRX_TRY
    m_item_proto = new cIconTextExt(this);
    // The two resource sets belong to the list and are freed in its destructor; the prototype is a
    // child view.
    m_resources = new cGameResources();
    m_criteria = new cGameResources();
    VRX_CATCH("cPriceList::cPriceList(cView* _parent)")
}

cPriceList::~cPriceList()
{
    delete m_resources;
    delete m_criteria;
}

void cPriceList::loadXML(vrx::iXml* xml_doc)
{
    VRX_TRY
    vrx::cControl::loadXML(xml_doc);
    vrx::parseValue(m_disable_color, xml_doc->getAttribute("DisableTextColor"));
    vrx::parseValue(m_enable_color, xml_doc->getAttribute("EnableTextColor"));
    vrx::parseValue(m_show_with_criteria, xml_doc->getAttribute("ShowWithCriteria"));
    vrx::parseValue(m_show_if_zero, xml_doc->getAttribute("ShowIfZero"));
    vrx::parseValue(m_show_with_x, xml_doc->getAttribute("ShowWithX"));
    vrx::parseValue(m_show_with_plus, xml_doc->getAttribute("ShowWithPlus"));
    vrx::parseValue(m_show_only_icons, xml_doc->getAttribute("ShowOnlyIcons"));
    vrx::parseValue(m_compact, xml_doc->getAttribute("Compact"));
    vrx::parseValue(m_linear_offset, xml_doc->getAttribute("linear_offset"));
    vrx::parseValue(m_compact_offset, xml_doc->getAttribute("compact_offset"));
    vrx::iXml* proto = nullptr;
    if (xml_doc->getChild("ItemProto", proto) && proto)
        m_item_proto->loadXML(proto);
    // Hidden even when the layout has no ItemProto, so the prototype itself never shows; its
    // position is taken only after its own layout is read.
    m_item_proto->hide();
    m_proto_pos = m_item_proto->getPosition();
    VRX_CATCH("void cPriceList::loadXML(iXml* xml_doc)")
}

void cPriceList::setAlpha(vrx::Float v)
{
    VRX_TRY
    vrx::cControl::setAlpha(v);
    // Only children that are controls take the alpha; other views keep theirs.
    for (vrx::cView* child : getChildren())
        if (vrx::cControl* control = dynamic_cast<vrx::cControl*>(child))
            control->setAlpha(v);
    VRX_CATCH("void cPriceList::setAlpha(const Float& v)")
}
