// The device that stands in for the graphics card: it reports the capabilities it was given and
// makes textures in main memory, refusing what a card with those capabilities would refuse.
#pragma once

#include "d3dsoft/d3dsoftDevice.h"

namespace d3dsoft
{
    class cSoftDevice : public iDevice
    {
    public:
        // Any size up to 4096 and no power-of-two or square rule.
        static D3DCAPS9 defaultCaps();

        explicit cSoftDevice(const D3DCAPS9& caps = defaultCaps());

        HRESULT getDeviceCaps(D3DCAPS9* caps) override;
        HRESULT createTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              iTexture** texture) override;

    private:
        D3DCAPS9 m_caps;
    };
}
