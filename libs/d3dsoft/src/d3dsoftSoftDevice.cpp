/*
 * Stands in for a graphics card: createTexture checks each request against the capabilities given
 * at construction and only then builds a cSoftTexture. The level count is settled here, so the
 * texture never receives zero or a chain longer than the sizes allow.
 */
#include "d3dsoft/d3dsoftSoftDevice.h"
#include "d3dsoft/d3dsoftSoftTexture.h"

#include <algorithm>

namespace d3dsoft
{
    namespace
    {
        // Zero is not a power of two, so a zero side would fail this test as well as the size
        // check.
        bool isPowerOfTwo(UINT value) { return value != 0 && (value & (value - 1)) == 0; }

        // Counts levels from the full size down to 1 × 1, following the larger side. For 256 × 64
        // the loop runs for 256, 128, 64, 32, 16, 8, 4 and 2 and adds eight to the first, giving
        // 9.
        UINT fullChain(UINT width, UINT height)
        {
            UINT levels = 1;
            for (UINT side = std::max(width, height); side > 1; side /= 2)
                ++levels;
            return levels;
        }
    }

    D3DCAPS9 cSoftDevice::defaultCaps() { return D3DCAPS9{0, 4096, 4096}; }

    cSoftDevice::cSoftDevice(const D3DCAPS9& caps) : m_caps(caps) {}

    HRESULT cSoftDevice::getDeviceCaps(D3DCAPS9* caps)
    {
        if (!caps)
            return D3DERR_INVALIDCALL;
        *caps = m_caps;
        return D3D_OK;
    }

    HRESULT cSoftDevice::createTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                       D3DPOOL pool, iTexture** texture)
    {
        // The out pointer is cleared before any check, so every refusal below leaves the caller
        // holding null.
        if (!texture)
            return D3DERR_INVALIDCALL;
        *texture = nullptr;
        if (width == 0 || height == 0 || width > m_caps.MaxTextureWidth || height > m_caps.MaxTextureHeight)
            return D3DERR_INVALIDCALL;
        if ((m_caps.TextureCaps & D3DPTEXTURECAPS_POW2) && (!isPowerOfTwo(width) || !isPowerOfTwo(height)))
            return D3DERR_INVALIDCALL;
        if ((m_caps.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY) && width != height)
            return D3DERR_INVALIDCALL;
        // Formats that bytesPerPixel does not store are refused, the block-compressed ones among
        // them, and so are pool values past the last one.
        if (bytesPerPixel(format) == 0 || pool > D3DPOOL_SCRATCH)
            return D3DERR_INVALIDCALL;

        const UINT full = fullChain(width, height);
        // This is checked before the usage flags, so asking for too many levels is refused even
        // for a texture that makes its own mip levels.
        if (levels > full)
            return D3DERR_INVALIDCALL;
        // A texture that makes its own mip levels shows only the top one.
        if (usage & D3DUSAGE_AUTOGENMIPMAP)
            levels = 1;
        else if (levels == 0)
            levels = full;

        *texture = new cSoftTexture(width, height, levels, usage, format, pool);
        return D3D_OK;
    }
}
