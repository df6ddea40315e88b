// Keeps the main loop to the display's rate when vsync is asked for but the driver shows every
// frame at once (the software renderer, some desktops): without it the game would draw hundreds
// of frames a second and keep a core busy with nothing on screen.
#pragma once

#include "vrxTypes.h"

namespace vrx
{
    class cFramePacer
    {
    public:
        // period: the time one frame should take, in seconds; 0 turns pacing off.
        explicit cFramePacer(Float period);

        // Called at the end of each frame with a steady clock in seconds; the time to sleep before
        // the next frame. Nothing while drawn frames already take their period: a driver that waits
        // for the display sets the pace itself, and pacing starts only once half a second of frames
        // has come faster than the display could show them. A frame that was not drawn waits for
        // no display, so it always keeps to the period (60 a second when pacing is off).
        Float frameEnded(double now, Bool drawn = true);

        Bool isPacing() const { return m_pacing; }

    private:
        Float m_period;
        Bool m_pacing = false;
        Bool m_started = false;
        double m_window_start = 0.0;
        Int m_window_frames = 0;
        double m_last_frame_end = 0.0;
    };
}
