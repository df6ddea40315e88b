// A cloud that drifts once across the screen along a random line and removes itself at the end. Its
// look, path and speed come from one variant, chosen at random, of the clouds file.
#pragma once

#include "Personage.h"
#include "ui/views/uiPicture.h"

class cClouds : public vrx::cPicture, public cPersonage
{
public:
    explicit cClouds(vrx::cView* parent);
    ~cClouds() override = default;

    void process() override;
    void loadXML(vrx::iXml* xml_doc) override;

    const vrx::Vector2& getEndPoint() const { return m_end_point; }
    vrx::Float getSpeed() const { return m_speed; }

    static vrx::Bool taskMoving(void* data);
    static void taskEndMoving(void* data);

private:
    vrx::Float m_speed = 0.0f;
    vrx::Vector2 m_end_point = vrx::Vector2::ZERO;
};
