// The map's page switcher: a row of page places, an icon on the current page's place and two arrows
// that step one page left or right. It knows nothing of districts: every change of page, and every
// update, is reported through one callback.
#pragma once

#include "ui/views/uiControl.h"

#include <cstddef>

namespace vrx
{
    class cPicture;
}
class cUIButton;

class cScrollPad : public vrx::cControl
{
public:
    typedef void (*fOnPageChanged)(cScrollPad* pad, size_t page_number);

    // A pad of pages_number pages (the map makes one per district, at least two), on page 0.
    cScrollPad(vrx::cView* parent, size_t pages_number);
    ~cScrollPad() override;

    // The control's keys, the arrows, the place and the icon; then the places are laid out in a
    // row centred on "first_page_pos", one "page_offset" apart.
    void loadXML(vrx::iXml* xml_doc) override;

    virtual fOnPageChanged getOnPageChanged() const { return m_on_page_changed; }
    virtual void setOnPageChanged(fOnPageChanged callback) { m_on_page_changed = callback; }

    // Goes to that page, the current one too; a page past the last is logged and the last is taken.
    void setPageNumber(size_t number);
    // The icon on the current page, the arrows that lead somewhere, and the report.
    void update();

    static void s_onLeftClick(vrx::cView* btn);
    static void s_onRightClick(vrx::cView* btn);
    void onLeftBtn();
    void onRightBtn();

    size_t getPageNumber() const { return m_current_page; }
    size_t getPagesNumber() const { return m_pages_number; }
    // Where the place of a page lies.
    vrx::Vector2 pagePosition(size_t page) const;
    cUIButton* leftButton() const { return m_left_btn; }
    cUIButton* rightButton() const { return m_right_btn; }
    vrx::cPicture* pageIcon() const { return m_page_icon; }

private:
    using vrx::cControl::loadXML;

    cUIButton* m_left_btn;
    cUIButton* m_right_btn;
    vrx::cPicture* m_place_proto;
    vrx::cPicture* m_page_icon;
    size_t m_pages_number;
    size_t m_current_page = 0;
    vrx::Vector2 m_first_page_pos = vrx::Vector2::ZERO;
    vrx::Vector2 m_page_offset = vrx::Vector2::ZERO;
    fOnPageChanged m_on_page_changed = nullptr;
};
