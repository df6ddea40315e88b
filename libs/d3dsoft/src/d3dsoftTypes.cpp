/*
 * Gives the stored size of each uncompressed format. That size sets a surface's pitch, its buffer
 * and the offset of a locked rect, and the device uses it to test which formats it can store.
 */
#include "d3dsoft/d3dsoftTypes.h"

namespace d3dsoft
{
    std::size_t bytesPerPixel(D3DFORMAT format)
    {
        switch (format)
        {
        case D3DFMT_R3G3B2:
        case D3DFMT_A8:
        case D3DFMT_L8:
        case D3DFMT_A4L4:
            return 1;
        case D3DFMT_R5G6B5:
        case D3DFMT_X1R5G5B5:
        case D3DFMT_A1R5G5B5:
        case D3DFMT_A4R4G4B4:
        case D3DFMT_A8R3G3B2:
        case D3DFMT_X4R4G4B4:
        case D3DFMT_A8L8:
        case D3DFMT_L16:
        case D3DFMT_R16F:
            return 2;
        case D3DFMT_R8G8B8:
            return 3;
        case D3DFMT_A8R8G8B8:
        case D3DFMT_X8R8G8B8:
        case D3DFMT_A2B10G10R10:
        case D3DFMT_A8B8G8R8:
        case D3DFMT_X8B8G8R8:
        case D3DFMT_G16R16:
        case D3DFMT_A2R10G10B10:
        case D3DFMT_G16R16F:
        case D3DFMT_R32F:
            return 4;
        case D3DFMT_A16B16G16R16:
        case D3DFMT_A16B16G16R16F:
        case D3DFMT_G32R32F:
            return 8;
        case D3DFMT_A32B32G32R32F:
            return 16;
        // D3DFMT_UNKNOWN, the DXT formats and any value outside the enum land here, and the device
        // refuses a texture in any of them.
        default:
            return 0;
        }
    }
}
