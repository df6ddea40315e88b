/*
 * Builds and drives the map's page switcher. The constructor makes the two arrows, the place
 * prototype and the page icon as children of the pad. loadXML fills them from the layout and lays
 * out one place per page in a centred row: the prototype for page 0 and a copy for each page after
 * it. Every change of page ends in update, which moves the icon, shows only the arrows that lead
 * somewhere and reports the page through the callback. The arrows' static handlers find their pad
 * through the button's parent.
 */
#include "UI/Map/ScrollPad.h"
#include "UI/LayoutFile.h"
#include "UI/UIButton.h"
#include "ui/views/uiPicture.h"
#include "vrxCallStack.h"
#include "vrxLog.h"
#include "vrxParsers.h"
#include "vrxXml.h"

#include <cassert>
#include <string>

cScrollPad::cScrollPad(vrx::cView* parent, size_t pages_number) : vrx::cControl(parent), m_pages_number(pages_number)
{
    VRX_TRY
    // The map refuses a file of fewer than two districts before it makes its pad.
    assert(m_pages_number > 1 && "m_pages_number > 1");
    m_left_btn = new cUIButton(this);
    m_right_btn = new cUIButton(this);
    m_place_proto = new vrx::cPicture(this);
    m_page_icon = new vrx::cPicture(this);
    VRX_CATCH("cScrollPad::cScrollPad(cView* parent, size_t pages_number)")
}

cScrollPad::~cScrollPad() = default;

void cScrollPad::loadXML(vrx::iXml* xml_doc)
{
    VRX_TRY
    vrx::cControl::loadXML(xml_doc);
    loadLayoutChildren(xml_doc, {{"LeftBtn", m_left_btn},
                                 {"RightBtn", m_right_btn},
                                 {"PlaceProto", m_place_proto},
                                 {"PageIcon", m_page_icon}});
    vrx::parseValue(m_first_page_pos, xml_doc->getAttribute("first_page_pos"));
    vrx::parseValue(m_page_offset, xml_doc->getAttribute("page_offset"));
    // The configured first place is taken relative to the pad, so the pad's own position is added
    // before the row is centred.
    m_first_page_pos += getPosition();
    // The row is centred on the configured place along x.
    m_first_page_pos.x -= static_cast<vrx::Float>(m_pages_number - 1) * m_page_offset.x * 0.5f;
    m_place_proto->setPosition(m_first_page_pos);
    // With 3 pages and an offset of 40 along x, the first place moves 40 left, so the places sit
    // at -40, 0 and +40 around the configured x.
    for (size_t i = 1; i < m_pages_number; ++i)
    {
        vrx::cPicture* place = new vrx::cPicture(*m_place_proto);
        place->setParent(this);
        place->setPosition(pagePosition(i));
    }
    m_left_btn->setOnClick(&cScrollPad::s_onLeftClick);
    m_right_btn->setOnClick(&cScrollPad::s_onRightClick);
    // Puts the icon on page 0 and hides the left arrow; the report goes out only if a callback is
    // already set.
    update();
    VRX_CATCH("void cScrollPad::loadXML(iXml* xml_doc)")
}

vrx::Vector2 cScrollPad::pagePosition(size_t page) const
{
    return m_first_page_pos + m_page_offset * static_cast<vrx::Float>(page);
}

void cScrollPad::setPageNumber(size_t number)
{
    VRX_TRY
    if (number >= m_pages_number)
    {
        vrx::logError("Scroll pad: page " + std::to_string(number) + " is past the last of " +
                      std::to_string(m_pages_number) + " pages; the last is shown");
        // For example, page 5 of 3 pages becomes page 2.
        number = m_pages_number - 1;
    }
    m_current_page = number;
    update();
    VRX_CATCH("void cScrollPad::setPageNumber(size_t number)")
}

void cScrollPad::update()
{
    VRX_TRY
    m_page_icon->setPosition(pagePosition(m_current_page));
    m_left_btn->setVisible(m_current_page > 0);
    m_right_btn->setVisible(m_current_page + 1 < m_pages_number);
    // The report fires on every update, even when the page did not change, as when setPageNumber
    // is given the current page.
    if (m_on_page_changed)
        m_on_page_changed(this, m_current_page);
    VRX_CATCH("void cScrollPad::update()")
}

void cScrollPad::onLeftBtn()
{
    VRX_TRY
    // The arrow is hidden on the first page.
    if (m_current_page == 0)
        return;
    --m_current_page;
    update();
    VRX_CATCH("void cScrollPad::onLeftBtn()")
}

void cScrollPad::onRightBtn()
{
    VRX_TRY
    if (m_current_page + 1 >= m_pages_number)
        return;
    ++m_current_page;
    update();
    VRX_CATCH("void cScrollPad::onRightBtn()")
}

void cScrollPad::s_onLeftClick(vrx::cView* btn)
{
    // The arrows are made with the pad as parent; any other sender casts to null and the click is
    // ignored.
    if (cScrollPad* pad = dynamic_cast<cScrollPad*>(btn ? btn->getParent() : nullptr))
        pad->onLeftBtn();
}

void cScrollPad::s_onRightClick(vrx::cView* btn)
{
    if (cScrollPad* pad = dynamic_cast<cScrollPad*>(btn ? btn->getParent() : nullptr))
        pad->onRightBtn();
}
