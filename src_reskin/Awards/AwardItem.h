// One award as a row: its icon with its title, and its description below. The pop-up shows one;
// the award screen repeats copies of a prototype row, earned awards in the ok look of the icon
// text, the others in its bad look.
#pragma once

#include "ui/views/uiControl.h"

namespace vrx
{
    class cMultilineText;
}
class cIconTextExt;

class cAwardItem : public vrx::cControl
{
public:
    explicit cAwardItem(vrx::cView* parent);
    // The copy has copies of the prototype's icon title and description and no parent.
    cAwardItem(const cAwardItem& proto);
    ~cAwardItem() override = default;

    // "IconTitle" and "DescrTxt" are placed from the row's own position.
    void loadXML(vrx::iXml* xml_doc) override;
    void setAlpha(vrx::Float v) override;

    void setIcon(const vrx::String& path);
    void setTitle(const vrx::UTFString& title);
    void setDescr(const vrx::UTFString& descr);
    void setCompleted(vrx::Bool flag);

    cIconTextExt* iconTitle() const { return m_icon_title; }
    vrx::cMultilineText* descr() const { return m_descr; }

private:
    cIconTextExt* m_icon_title = nullptr;
    vrx::cMultilineText* m_descr = nullptr;
};
