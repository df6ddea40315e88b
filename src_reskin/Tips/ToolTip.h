// The hover box of the build palette and of the interface buttons: a picture with tagged texts,
// tagged pictures and two price lists (what goes in, what comes out). It is attached to the control
// under the mouse, stays transparent for a delay and then shows whole at once.
#pragma once

#include "ui/views/uiPicture.h"

#include <map>

namespace vrx
{
    class cMultilineText;
}
class cPriceList;

class cToolTip : public vrx::cPicture
{
public:
    // The manager passes none; a cascade tip passes itself for its second tool tip.
    explicit cToolTip(vrx::cView* _parent);
    ~cToolTip() override;

    void process() override;
    void loadXML(vrx::iXml* xml_doc) override;
    void hid() override;
    void setDeep(vrx::Float _deep) override;
    // The tool tip, its price lists and every child take the alpha.
    void setAlpha(vrx::Float v) override;

    // Beside the point, flipped past "tips_flip_screen_pos".
    virtual void updatePos(const vrx::Vector2& _pos);
    // A hidden tool tip turns transparent, hides its price lists and waits its delay.
    virtual void setShowing();
    // Hides at once and leaves the control it was attached to; a tool tip already hidden and
    // detached is left as it is.
    virtual void setHiding();
    vrx::Bool isHidden() const { return !isOwnVisible() && !getParent(); }

    // The first picture or text with the tag; a tag the tool tip lacks changes nothing.
    void showPic(const vrx::UTFString& tag);
    void setText(const vrx::UTFString& tag, const vrx::UTFString& str);
    void showText(const vrx::UTFString& tag, vrx::Bool show);
    void showAllTexts(vrx::Bool show);
    void showAllPics(vrx::Bool show);

    vrx::cMultilineText* text(const vrx::UTFString& tag) const;
    vrx::cPicture* pic(const vrx::UTFString& tag) const;
    const std::multimap<vrx::UTFString, vrx::cMultilineText*>& texts() const { return m_texts; }
    vrx::Float getDelayLeft() const { return m_delay_left; }
    // The price lists, "InRes" and "OutRes".
    cPriceList* inRes() const { return m_in_res; }
    cPriceList* outRes() const { return m_out_res; }

    vrx::Vector2 m_offset = vrx::Vector2::ZERO;

protected:
    vrx::Float m_show_delay_time = 0.0f;
    vrx::Float m_delay_left = 0.0f;
    std::multimap<vrx::UTFString, vrx::cMultilineText*> m_texts;
    std::multimap<vrx::UTFString, vrx::cPicture*> m_pics;
    cPriceList* m_in_res;
    cPriceList* m_out_res;
};
