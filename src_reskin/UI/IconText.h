// A line of text with a small icon beside it; the icon may show a second frame while the text is
// disabled. Money, prices, worker counts and parameter values are shown with it.
#pragma once

#include "ui/views/uiTextLine.h"

namespace vrx
{
    class cPicture;
}

class cIconText : public vrx::cTextLine
{
public:
    explicit cIconText(vrx::cView* _parent);
    // The copy has no parent and an icon of its own, copied from the prototype's.
    cIconText(const cIconText& _obj);
    ~cIconText() override = default;

    void loadXML(vrx::iXml* xml_doc) override;
    void enabled() override;
    void disabled() override;
    void setAlpha(vrx::Float v) override;
    void setText(const vrx::UTFString& _string) override;

    vrx::cPicture* getIcon() const { return m_icon; }

    // The last value shown, and the smallest value that counts as enough; owners write both.
    vrx::Int m_value = 0;
    vrx::Int m_need_value = 0;

protected:
    vrx::cPicture* m_icon;
    vrx::Bool m_has_disable_view = false;
};
