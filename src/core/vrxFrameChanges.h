// Whether the next frame must be drawn. Whatever changes what the window shows says so here, and
// the main loop draws and shows a frame only then; a frame nobody marked still runs its input,
// time, sound, logic and every view's process, so a still screen costs only its own logic.
#pragma once

#include "vrxTypes.h"

#include <cstdint>

namespace vrx
{
    class cFrameChanges
    {
    public:
        // What the window shows changed, or may have: the next frame is drawn.
        static void mark() { ++s_marks; }

        // Asked once as a frame starts: true when it must be drawn, that is when something was
        // marked since the last drawn frame began, or while every frame is drawn.
        static Bool takeDraw()
        {
            const Bool draw = s_every_frame || s_marks != s_marks_drawn;
            s_marks_drawn = s_marks;
            ++(draw ? s_drawn : s_skipped);
            return draw;
        }

        // Draws every frame, marked or not, while on (to compare the two ways, or to measure). On
        // until a scripted run shows the skipping gives the same pictures as drawing every frame.
        static void setDrawEveryFrame(Bool on) { s_every_frame = on; }
        static Bool isDrawingEveryFrame() { return s_every_frame; }

        static std::uint64_t drawnFrames() { return s_drawn; }
        static std::uint64_t skippedFrames() { return s_skipped; }
        static std::uint64_t marks() { return s_marks; }

    private:
        // The first frame is always drawn.
        static inline std::uint64_t s_marks = 1;
        static inline std::uint64_t s_marks_drawn = 0;
        static inline std::uint64_t s_drawn = 0;
        static inline std::uint64_t s_skipped = 0;
        static inline Bool s_every_frame = true;
    };
}
