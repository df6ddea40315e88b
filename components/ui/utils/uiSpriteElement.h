// One textured quad as the controls hand it to the sprite renderer, and the render flags that tell
// the renderer how to blend, stencil and sample it.
#pragma once

#include "vrxTypes.h"

#include <cstdint>
#include <vector>

namespace vrx
{
    class iRenderable;
    class iSelfRenderable;

    // Render flags of a control's RenderType; other bits (such as the default 32) change nothing.
    enum eRenderFlag : UInt
    {
        RF_DEST_COLOUR = 0x0001,
        RF_OPAQUE = 0x0002,
        RF_STENCIL_WRITE = 0x0004,
        RF_STENCIL_TEST = 0x0008,
        RF_DEFAULT = 0x0020,
        RF_DEST_COLOUR_2 = 0x0040,
        RF_ANISOTROPIC = 0x0080,
        RF_ALPHA_HIGH = 0x0100,
        RF_MIRROR = 0x0200,
        RF_ALPHA_HIGH_2 = 0x0400,
        RF_ADDITIVE = 0x0800,
        RF_MULTIPLY = 0x1000
    };

    struct sSpriteVertex
    {
        Float x = 0, y = 0;
        Float u = 0, v = 0;
        Float r = 1, g = 1, b = 1, a = 1;
    };

    // Vertex k is corner k of the quad: before rotation 0 is the left-top, 1 the right-top, 2 the
    // right-bottom and 3 the left-bottom corner.
    struct sSpriteElement
    {
        sSpriteVertex vertices[4];
        // The texture's resource handle in the texture manager; 0 for none.
        std::uint64_t texture = 0;
        UInt renderType = 0;
        // A 3D control or a self-drawn element draws itself in this sprite's place.
        iRenderable* renderable = nullptr;
        iSelfRenderable* selfRenderable = nullptr;
    };

    typedef std::vector<sSpriteElement> tSpriteElementVector;
}
