// A picture whose alpha runs to a target over a time and then calls back once; at alpha 0 it hides
// and disables itself. The comics fade between scenes with it.
#pragma once

#include "ui/views/uiPicture.h"

#include <functional>

class cFadeEffect : public vrx::cPicture
{
public:
    typedef std::function<void()> fCallback;

    // Without a parent; shown and enabled unless the alpha given is 0 or less.
    explicit cFadeEffect(const vrx::Float _current_fade);
    ~cFadeEffect() override = default;

    void process() override;

    // A time of 0 or less reaches the target on the next frame.
    void start(vrx::Float target, vrx::Float time, fCallback callback);

    vrx::Bool isFinished() const { return m_finished; }
    vrx::Float getFade() const { return m_alpha; }

private:
    vrx::Float m_rate = 0.0f;
    vrx::Float m_alpha = 0.0f;
    vrx::Float m_target = 0.0f;
    fCallback m_callback;
    vrx::Bool m_finished = true;
};
