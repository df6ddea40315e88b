// A listener of zoom gestures. The input manager keeps a list of them for code that wants to hear
// of zooming, though no device of ours raises such events yet.
#pragma once

namespace vrx
{
    class ZoomListener
    {
    public:
        virtual ~ZoomListener() = default;
    };
}
