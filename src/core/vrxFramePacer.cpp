#include "vrxFramePacer.h"

namespace vrx
{
    namespace
    {
        // How long frames are watched before pacing starts, and how much faster than the display
        // they must come: a driver that waits never gets there.
        const double kWatchSeconds = 0.5;
        const double kTooFast = 1.25;
        // The pace of frames that draw nothing when no display period is known.
        const double kUndrawnPeriod = 1.0 / 60.0;
    }

    cFramePacer::cFramePacer(Float period) : m_period(period > 0 ? period : 0.0f) {}

    Float cFramePacer::frameEnded(double now, Bool drawn)
    {
        if (m_period <= 0 && drawn)
            return 0;
        if (!m_started)
        {
            m_started = true;
            m_window_start = now;
            m_last_frame_end = now;
            return 0;
        }
        if (!m_pacing && m_period > 0)
        {
            ++m_window_frames;
            const double watched = now - m_window_start;
            if (watched >= kWatchSeconds)
            {
                m_pacing = m_window_frames > kTooFast * watched / m_period;
                m_window_start = now;
                m_window_frames = 0;
            }
        }
        Float rest = 0;
        if (m_pacing || !drawn)
        {
            const double period = m_period > 0 ? m_period : kUndrawnPeriod;
            const double elapsed = now - m_last_frame_end;
            if (elapsed < period)
                rest = static_cast<Float>(period - elapsed);
        }
        m_last_frame_end = now + rest;
        return rest;
    }
}
