// An icon with a text that rises and fades out over its life, then removes itself. The level shows
// the player's resource gains and losses with it.
#pragma once

#include "ui/views/uiPicture.h"

namespace vrx
{
    class cTextLine;
}

class cFlyingIconText : public vrx::cPicture
{
public:
    cFlyingIconText(vrx::cView* parent, const vrx::Vector2& position, const vrx::UTFString& text, vrx::Int icon_index,
                    vrx::Bool random_offset, const vrx::String& xml_path);
    ~cFlyingIconText() override = default;

    void process() override;
    void loadXML(vrx::iXml* xml_doc) override;

    // Shows a loss: the text takes the colour for bad values.
    void setBadColor();

    vrx::cTextLine* getText() const { return m_text; }
    vrx::cPicture* getIcon() const { return m_icon; }

private:
    vrx::cTextLine* m_text;
    vrx::cPicture* m_icon;
    vrx::Int m_icon_index;
    // Left unset by the files of texts that never fly from a random place.
    vrx::Float m_random_radius = 0.0f;
    vrx::Vector2 m_offset = vrx::Vector2::ZERO;
    vrx::Vector2 m_motion = vrx::Vector2::ZERO;
    vrx::Float m_fade_rate = 0.0f;
    vrx::Float m_fly_up_time = 1.0f;
    vrx::Vector2 m_fly_up_dir = vrx::Vector2(0, 1);
    vrx::Color m_disable_text_color = vrx::Color(1, 96 / 255.0f, 96 / 255.0f, 1);
};
