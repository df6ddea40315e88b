/*
 * Shows a window of text-button rows copied from a hidden prototype, each tagged with its index in
 * m_rows. updateList clamps m_first_line, then shows and positions only the rows that fit the area
 * between m_top_left and m_bottom_right. The static scroll and selection handlers find their list
 * through the clicked view's parent, so rows and buttons must stay children of the list.
 */
#include "uiListBox.h"
#include "ui/utils/uiScavenger.h"
#include "vrxCallStack.h"
#include "vrxParsers.h"
#include "vrxXml.h"

namespace vrx
{
    namespace
    {
        // The list that owns a button: the row's or the scroll button's parent.
        cListBox* listOf(cView* button) { return button ? dynamic_cast<cListBox*>(button->getParent()) : nullptr; }
    }

    cListBox::cListBox(cView* parent) : cPicture(parent)
    {
        m_rows.reserve(20);
        m_up = new cButton(this);
        m_down = new cButton(this);
        m_row_prototype = new cRow(this);
        m_up->setOnClick(&cListBox::scrollUp);
        m_down->setOnClick(&cListBox::scrollDown);
        m_row_prototype->setOnClick(&cListBox::onItemSelect);
    }

    void cListBox::loadXML(iXml* xml)
    {
        VRX_TRY
        cPicture::loadXML(xml);
        parseValue(m_interlinear, xml->getAttribute("Interlinear"));
        parseValue(m_max_rows, xml->getAttribute("MaxRows"));
        parseValue(m_top_left, xml->getAttribute("TopLeft"));
        parseValue(m_bottom_right, xml->getAttribute("BottomRight"));
        iXml* child = nullptr;
        if (xml->getChild("UpButton", child) && child)
            m_up->loadXML(child);
        if (xml->getChild("DownButton", child) && child)
            m_down->loadXML(child);
        if (xml->getChild("Button", child) && child)
        {
            m_row_prototype->loadXML(child);
            // Hidden because it only serves as the pattern for rows; it is not in m_rows, so
            // updateList never shows it.
            m_row_prototype->hide();
        }
        if (xml->getChild("Strings", child) && child)
        {
            // Reads the attributes str0, str1 and so on up to Count; a Count of zero or less adds
            // no rows.
            Int count = 0;
            parseValue(count, child->getAttribute("Count"));
            for (Int i = 0; i < count; ++i)
                appendRow(UTFString(child->getAttribute("str" + std::to_string(i))));
        }
        updateList();
        VRX_CATCH("void cListBox::loadXML(iXml* xml_doc)")
    }

    void cListBox::addString(const UTFString& text)
    {
        VRX_TRY
        appendRow(text);
        updateList();
        VRX_CATCH("void cListBox::addString(const UTFString& str)")
    }

    void cListBox::addStrings(const std::vector<UTFString>& texts)
    {
        VRX_TRY
        m_rows.reserve(m_rows.size() + texts.size());
        for (const UTFString& text : texts)
            appendRow(text);
        updateList();
        VRX_CATCH("void cListBox::addStrings(const std::vector<UTFString>& texts)")
    }

    void cListBox::appendRow(const UTFString& text)
    {
        VRX_TRY
        cRow* row = new cRow(*m_row_prototype);
        m_rows.push_back(row);
        row->setParent(this);
        // The tag is the row's index, which onItemSelect reports; it stays correct because rows
        // are only appended at the end or all removed together.
        row->m_tag = static_cast<Int>(m_rows.size() - 1);
        row->setText(text);
        if (row->getOnUnhover())
            row->getOnUnhover()(row);
        VRX_CATCH("void cListBox::appendRow(const UTFString& text)")
    }

    void cListBox::clear()
    {
        VRX_TRY
        for (cRow* row : m_rows)
            cScavenger::discard(row);
        m_rows.clear();
        updateList();
        VRX_CATCH("void cListBox::clear()")
    }

    void cListBox::setFirstLine(UInt line)
    {
        m_first_line = line;
        updateList();
    }

    void cListBox::updateList()
    {
        VRX_TRY
        const UInt n = static_cast<UInt>(m_rows.size());
        // An empty list hides both scroll buttons and returns before n - 1 below could wrap
        // around.
        if (n == 0)
        {
            m_up->hide();
            m_down->hide();
            return;
        }
        const Float h = m_bottom_right.y - m_top_left.y;
        // A list without row spacing or row area shows no rows rather than dividing by zero.
        const UInt r = m_interlinear > 0 && h > 0 ? static_cast<UInt>(h / m_interlinear) : 0;
        if (m_first_line > n - 1)
            m_first_line = n - 1;
        if (n - m_first_line < r)
            m_first_line = n > r ? n - r : 0;
        const UInt last = std::min(m_first_line + r, n);
        for (UInt i = 0; i < m_first_line; ++i)
            m_rows[i]->hide();
        // Rows are centred on the control's x, the first half a spacing inside y - h / 2: with y =
        // 300, h = 200 and spacing 50 they land at 225, 275, 325 and 375.
        Vector2 place(m_position.x, m_position.y - h / 2 + m_interlinear / 2);
        for (UInt i = m_first_line; i < last; ++i)
        {
            m_rows[i]->show();
            m_rows[i]->enable();
            m_rows[i]->setPosition(place);
            place.y += m_interlinear;
        }
        for (UInt i = last; i < n; ++i)
            m_rows[i]->hide();
        // Each scroll button shows only while rows are hidden on its side of the window.
        m_down->setVisible(last != n);
        m_up->setVisible(m_first_line != 0);
        VRX_CATCH("void cListBox::updateList()")
    }

    void cListBox::scrollUp(cView* button)
    {
        cListBox* list = listOf(button);
        if (!list || list->m_first_line == 0)
            return;
        --list->m_first_line;
        list->updateList();
    }

    void cListBox::scrollDown(cView* button)
    {
        cListBox* list = listOf(button);
        // Stops once the first line is the last row; updateList may still pull it back so that the
        // window stays full.
        if (!list || list->m_first_line + 1 >= list->m_rows.size())
            return;
        ++list->m_first_line;
        list->updateList();
    }

    void cListBox::onItemSelect(cView* row)
    {
        cListBox* list = listOf(row);
        if (list && list->m_onListSelect)
            list->m_onListSelect(static_cast<UInt>(row->m_tag), list);
    }
}
