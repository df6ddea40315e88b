// An element that draws itself, with the render state of the moment, at its place among the sprites.
#pragma once

namespace vrx
{
    class iSelfRenderable
    {
    public:
        virtual void render() = 0;

    protected:
        ~iSelfRenderable() = default;
    };
}
