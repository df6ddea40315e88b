// The level's briefing window: a few pages, each a title and a text, read from the level file's
// "Brief" while the level loads, paged with Next (or a click elsewhere on the level) and closed by
// Close or by Next on the last page.
#pragma once

#include "ui/views/uiControl.h"

#include <vector>

namespace vrx
{
    class cMultilineText;
}
class cUIButton;

struct sBriefPage
{
    vrx::UTFString title;
    vrx::UTFString text;
};

class cBrief : public vrx::cControl
{
public:
    static const vrx::String LAYOUT_FILE;

    // A root control laid out from "UI/Brief.xml"; it has no pages until loadText.
    cBrief();
    ~cBrief() override;

    // The four parts first, then the window's own keys.
    void loadXML(vrx::iXml* xml_doc) override;
    // The pages of the level file's root element xml, and the buttons made ready for them.
    void loadText(vrx::iXml* xml);
    void showPage(size_t page_num);
    // The next page with its sound, or after the last page the window closes, silently. Without
    // pages there is nothing to turn, and nothing happens.
    void showNextPage();
    // Hidden, disabled and freed after the frame; the level forgets it.
    void close();
    // Whether pos lies on Next or on Close, so that a click there does not also turn the page.
    vrx::Bool pointInRect(const vrx::Vector2& pos) const override;

    static void onOk(vrx::cView* sender);
    static void onNext_s(vrx::cView* btn);

    const std::vector<sBriefPage>& pages() const { return m_pages; }
    size_t currentPage() const { return m_cur_page; }

    vrx::cMultilineText* m_title = nullptr;
    vrx::cMultilineText* m_text = nullptr;
    cUIButton* m_next = nullptr;
    cUIButton* m_ok = nullptr;

private:
    std::vector<sBriefPage> m_pages;
    size_t m_cur_page = 0;
};
