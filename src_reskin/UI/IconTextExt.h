// An icon text with an ok look and a bad look (icon frame, text colour and font): a value below the
// needed one shows the bad look. With a disabled view it also shows the bad look while disabled.
#pragma once

#include "IconText.h"

class cIconTextExt : public cIconText
{
public:
    explicit cIconTextExt(vrx::cView* _parent);
    cIconTextExt(const cIconTextExt& _obj) = default;
    ~cIconTextExt() override = default;

    void loadXML(vrx::iXml* xml_doc) override;
    void enabled() override;
    void disabled() override;

    // Stores the value and shows the look it earns; the text is the owner's business.
    void update(vrx::Int value);
    void setFrame(vrx::Int frame);
    // An empty name leaves the icon as it is.
    void setIcon(const vrx::String& path);
    // The ok font when asked and named, else the bad font when named; colour and frame stay.
    void changeFont(vrx::Bool is_ok);

    const vrx::Color& getOkColor() const { return m_ok_color; }
    const vrx::Color& getBadColor() const { return m_bad_color; }

protected:
    void showLook(vrx::Bool ok);

    vrx::Color m_ok_color = vrx::Color(1, 1, 1, 1);
    vrx::Color m_bad_color = vrx::Color(1, 1, 1, 1);
    vrx::String m_ok_font;
    vrx::String m_bad_font;
    // Read and copied with the rest; nothing uses them.
    vrx::Float m_show_time = 0.0f;
    vrx::Float m_hide_time = 0.0f;
};
