// A picture that blinks between two alphas for a number of sweeps, or until it is stopped; a linked
// control and everything below it blink with it. The level's money and parameter displays and the
// tutorial's building hint flash this way.
#pragma once

#include "ui/views/uiPicture.h"

class cFlashEffect : public vrx::cPicture
{
public:
    explicit cFlashEffect(vrx::cView* parent);
    // A stopped copy of the prototype's look and timing, blinking the given control with it.
    cFlashEffect(const cFlashEffect& proto, vrx::cControl* linked);
    ~cFlashEffect() override = default;

    void process() override;
    void loadXML(vrx::iXml* xml_doc) override;

    // Does nothing while running, so a second start does not restart the count of sweeps.
    void start();
    // Ends at alpha 1, on itself and on the linked tree, and hidden.
    void stop();

    vrx::Bool isRunning() const { return m_running; }
    void setLinkedView(vrx::cControl* linked) { m_linked_view = linked; }
    vrx::cControl* getLinkedView() const { return m_linked_view; }

private:
    vrx::cControl* m_linked_view = nullptr;
    vrx::Bool m_running = false;
    vrx::Float m_flash_period = 0.0f;
    vrx::Float m_elapsed = 0.0f;
    vrx::Int m_cycles = 0;
    vrx::Float m_min_alpha = 0.0f;
    vrx::Float m_max_alpha = 1.0f;
    vrx::Float m_speed = 0.0f;
};
