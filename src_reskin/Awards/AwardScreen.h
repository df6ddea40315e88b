// The list of all 25 awards of the current player: a scrolling column of award rows, earned ones in
// their earned look, with the number earned as a text and a bar. The main menu and the map open it
// over themselves; it closes on its return button or Escape, fades out and hands control back to
// its opener through the close callback.
#pragma once

#include "ui/views/uiAlphaBack.h"

#include <OIS/OISKeyboard.h>

#include <functional>
#include <vector>

namespace vrx
{
    class cTextLine;
}
class cAwardItem;
class cScrollBar;
class cUIButton;
class cUnitProgress;

class cAwardScreen : public vrx::cAlphaBack
{
public:
    static const vrx::String LAYOUT_FILE;
    typedef std::function<void(vrx::cView*)> tCloseCallback;

    // A root view laid out from "Awards/AwardScreen.xml", hidden and not yet faded in.
    explicit cAwardScreen(vrx::cView* opener);
    ~cAwardScreen() override;

    // Makes the screen over opener, as the menus do: fades it in with the dimming layer under it
    // (at once, or fading in over fade_time seconds when that is above 0) and makes it the current
    // screen; on_close gets the opener once the screen has faded out.
    static cAwardScreen* open(vrx::cView* opener, const tCloseCallback& on_close, vrx::Float fade_time = 0.0f);

    void loadXML(vrx::iXml* xml_doc) override;
    // The fade-in has ended: the rows are filled and the button, Escape and the scroll bar act.
    void onAlphaShow() override;
    // The fade-out has ended: the opener takes over and the screen goes.
    void onAlphaHide() override;

    static void onReturnBtnClick(vrx::cView* view);
    static vrx::Bool onEscapeKey(vrx::cView* v, const OIS::KeyEvent& evt);
    static void onScrollChange(vrx::cView* _self, vrx::Float _val);
    // Disarms the button and the key and fades out.
    void close();
    // Fills the rows from the first award shown, and the count.
    void update();

    tCloseCallback& getCloseCallback() { return m_close_callback; }
    void setCloseCallback(const tCloseCallback& callback) { m_close_callback = callback; }

    vrx::UInt first() const { return m_first; }
    const std::vector<cAwardItem*>& items() const { return m_items; }
    cUIButton* returnButton() const { return m_return_btn; }
    vrx::cTextLine* progressText() const { return m_progress_txt; }
    cUnitProgress* progress() const { return m_progress; }
    cScrollBar* scrollBar() const { return m_scroll_bar; }

private:
    void unbindEscape();

    vrx::cView* m_opener;
    cUIButton* m_return_btn = nullptr;
    vrx::cTextLine* m_progress_txt = nullptr;
    cUnitProgress* m_progress = nullptr;
    cAwardItem* m_item_proto = nullptr;
    tCloseCallback m_close_callback;
    vrx::UInt m_amount = 0;
    vrx::Vector2 m_src_pos = vrx::Vector2::ZERO;
    vrx::Vector2 m_offset = vrx::Vector2::ZERO;
    vrx::UInt m_first = 0;
    std::vector<cAwardItem*> m_items;
    cScrollBar* m_scroll_bar = nullptr;
};
