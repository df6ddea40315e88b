// A scrolling column of text-button rows with up and down buttons that reports the chosen row; the
// profile dialogs list the players with it.
#pragma once

#include "uiButton.h"
#include "uiPicture.h"
#include "uiTextButtonT.h"

#include <vector>

namespace vrx
{
    class cListBox;
    typedef void (*fOnListSelect)(UInt item, cListBox* list);

    class cListBox : public cPicture
    {
    public:
        typedef cTextButtonT<cButton> cRow;

        explicit cListBox(cView* parent);
        ~cListBox() override = default;

        void loadXML(iXml* xml) override;

        // A new last row, a copy of the layout's row, showing the text.
        void addString(const UTFString& text);
        // A row for each text, in order, with the list laid out once at the end, so that a long
        // list fills in a time that grows only with its length.
        void addStrings(const std::vector<UTFString>& texts);
        void addItem(const UTFString& text) { addString(text); }
        // The rows go to the scavenger; the list is empty afterwards.
        void clear();
        void setFirstLine(UInt line);
        UInt getFirstLine() const { return m_first_line; }
        void updateList();

        const std::vector<cRow*>& getRows() const { return m_rows; }
        cButton* getUpButton() const { return m_up; }
        cButton* getDownButton() const { return m_down; }
        cRow* getRowPrototype() const { return m_row_prototype; }

        static void scrollUp(cView* button);
        static void scrollDown(cView* button);
        static void onItemSelect(cView* row);

        fOnListSelect m_onListSelect = nullptr;
        Int m_max_rows = 10;
        Vector2 m_top_left = Vector2::ZERO;
        Vector2 m_bottom_right = Vector2::ZERO;
        Float m_interlinear = 50.0f;

    protected:
        // A new last row showing the text; the list is not laid out again.
        void appendRow(const UTFString& text);

        std::vector<cRow*> m_rows;
        cButton* m_up = nullptr;
        cButton* m_down = nullptr;
        cRow* m_row_prototype = nullptr;
        UInt m_first_line = 0;
    };
}
