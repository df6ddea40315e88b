// The graphics device as the texture helpers need it: what it can do, and making textures.
#pragma once

#include "d3dsoft/d3dsoftTexture.h"

namespace d3dsoft
{
    class iDevice
    {
    public:
        virtual ~iDevice() = default;

        virtual HRESULT getDeviceCaps(D3DCAPS9* caps) = 0;
        // levels 0 asks for the whole chain down to 1 × 1. The caller owns the texture it gets.
        virtual HRESULT createTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                      D3DPOOL pool, iTexture** texture) = 0;
    };
}
