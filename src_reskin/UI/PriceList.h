// A row of resource icons with amounts inside a button tooltip: every tooltip owns two, its prices
// paid and gained. It keeps its layout settings and a hidden item prototype, and fades its children
// with itself. Nothing fills it with items yet.
#pragma once

#include "GameResources.h"
#include "ui/views/uiControl.h"

#include <list>

class cIconTextExt;

class cPriceList : public vrx::cControl
{
public:
    explicit cPriceList(vrx::cView* _parent);
    ~cPriceList() override;

    void loadXML(vrx::iXml* xml_doc) override;
    void setAlpha(vrx::Float v) override;

    cIconTextExt* itemProto() const { return m_item_proto; }
    const vrx::Vector2& protoPos() const { return m_proto_pos; }

    vrx::Color m_disable_color = vrx::Color(1.0f, 0x60 / 255.0f, 0x60 / 255.0f, 1.0f);
    vrx::Color m_enable_color = vrx::Color(0xE0 / 255.0f, 0xE0 / 255.0f, 0.0f, 1.0f);
    vrx::Bool m_show_with_criteria = false;
    vrx::Bool m_show_if_zero = false;
    vrx::Bool m_show_with_x = false;
    vrx::Bool m_show_with_plus = false;
    vrx::Bool m_show_only_icons = false;
    vrx::Bool m_compact = true;
    vrx::Vector2 m_linear_offset = vrx::Vector2::ZERO;
    vrx::Vector2 m_compact_offset = vrx::Vector2::ZERO;

private:
    cIconTextExt* m_item_proto = nullptr;
    vrx::Vector2 m_proto_pos = vrx::Vector2::ZERO;
    // The items made from the prototype and the resources they show; they stay empty.
    std::list<cIconTextExt*> m_items;
    cGameResources* m_resources = nullptr;
    cGameResources* m_criteria = nullptr;
};
