// A rich icon text of the level interface that appears after a delay, then rises and fades out over
// its life and removes itself. A building's eco, people and power changes fly up with it.
#pragma once

#include "UI/IconTextExt.h"

class cFlyingIconTextExt : public cIconTextExt
{
public:
    cFlyingIconTextExt(vrx::cView* parent, const vrx::Vector2& position, const vrx::UTFString& text, vrx::Float delay,
                       const vrx::String& xml_path);
    ~cFlyingIconTextExt() override = default;

    void process() override;
    void loadXML(vrx::iXml* xml_doc) override;
    // Seconds left before the text shows; below 0 once it flies.
    vrx::Float delay() const { return m_delay; }

private:
    vrx::Vector2 m_fly_up_dir = vrx::Vector2(0, -1);
    vrx::Float m_fly_up_time = 1.0f;
    vrx::Vector2 m_motion = vrx::Vector2::ZERO;
    vrx::Float m_fade_rate = 0.0f;
    vrx::Float m_delay;
};
