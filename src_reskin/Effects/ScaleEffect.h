// One pulse of a text line's size: it grows by a share of its size and back over a period. The
// tooltips pulse their texts with it; a pulse waits while its text is fading.
#pragma once

#include "ui/views/uiControl.h"

namespace vrx
{
    class cTextLine;
}

class cScaleEffect : public vrx::cControl
{
public:
    cScaleEffect(vrx::cView* parent, vrx::cTextLine* object);
    ~cScaleEffect() override = default;

    void process() override;
    void loadXML(vrx::iXml* xml_doc) override;

    // Does nothing while a pulse runs.
    void start();
    void stop();

    vrx::Bool isRunning() const { return m_running; }

private:
    vrx::cTextLine* m_object;
    vrx::Bool m_running = false;
    vrx::Float m_flash_period = 0.0f;
    vrx::Float m_amp = 0.0f;
    vrx::Float m_elapsed = 0.0f;
    vrx::Float m_base_multiplier;
};
