/*
 * Implements part of the D3DX9 helper library on top of the d3dsoft device types and the rendering
 * library's pixel utilities. It covers ARGB colour packing, 4x4 matrix and plane arithmetic, and
 * copying client memory into a locked surface with pixel-format conversion. It also chooses
 * texture sizes, mip counts and formats before a device creates a texture; CreateTexture runs
 * CheckTextureRequirements first and hands the adjusted values to the device. Plane comparison and
 * the volume, cube, filtering, file-loading and surface-to-surface entry points throw the
 * rendering library's not-implemented exception instead of returning.
 */
#include "OgreD3DX9.h"

#include <OgreException.h>
#include <OgrePixelFormat.h>

#include <algorithm>

using namespace d3dsoft;

namespace Ogre
{
    namespace
    {
        // Marked noreturn, so the functions below that only call it need no return statement; the
        // exception carries the given function name as its source.
        [[noreturn]] void notImplemented(const char* name)
        {
            OGRE_EXCEPT(Exception::ERR_NOT_IMPLEMENTED, "Not implemented", name);
        }

        // Packs one colour channel; out-of-range values are held at the channel's ends so that they
        // never spill into the neighbouring channel.
        DWORD packChannel(float value, int shift)
        {
            // Clamping before scaling keeps the result within 0 to 255; the product is truncated,
            // so 0.5 packs to 127, 1.5 to 255 and -0.2 to 0.
            const float held = std::min(1.0f, std::max(0.0f, value));
            return static_cast<DWORD>(held * 255.0f) << shift;
        }

        // The rendering library's pixel format with the same memory layout; PF_UNKNOWN where there
        // is none. Block-compressed formats count as none: the library converts no blocks.
        PixelFormat toPixelFormat(D3DFORMAT format)
        {
            switch (format)
            {
            case D3DFMT_R8G8B8: return PF_R8G8B8;
            case D3DFMT_A8R8G8B8: return PF_A8R8G8B8;
            case D3DFMT_X8R8G8B8: return PF_X8R8G8B8;
            case D3DFMT_A8B8G8R8: return PF_A8B8G8R8;
            case D3DFMT_X8B8G8R8: return PF_X8B8G8R8;
            case D3DFMT_R5G6B5: return PF_R5G6B5;
            case D3DFMT_A1R5G5B5: return PF_A1R5G5B5;
            case D3DFMT_A4R4G4B4: return PF_A4R4G4B4;
            case D3DFMT_R3G3B2: return PF_R3G3B2;
            case D3DFMT_A2R10G10B10: return PF_A2R10G10B10;
            case D3DFMT_A2B10G10R10: return PF_A2B10G10R10;
            case D3DFMT_A8: return PF_A8;
            case D3DFMT_L8: return PF_L8;
            case D3DFMT_L16: return PF_L16;
            case D3DFMT_A8L8: return PF_BYTE_LA;
            case D3DFMT_G16R16: return PF_SHORT_GR;
            case D3DFMT_A16B16G16R16: return PF_SHORT_RGBA;
            case D3DFMT_R16F: return PF_FLOAT16_R;
            case D3DFMT_G16R16F: return PF_FLOAT16_GR;
            case D3DFMT_A16B16G16R16F: return PF_FLOAT16_RGBA;
            case D3DFMT_R32F: return PF_FLOAT32_R;
            case D3DFMT_G32R32F: return PF_FLOAT32_GR;
            case D3DFMT_A32B32G32R32F: return PF_FLOAT32_RGBA;
            default: return PF_UNKNOWN;
            }
        }

        UINT nextPowerOfTwo(UINT value)
        {
            // Values at or above 2^31 stop at 2^31, because doubling past it would wrap to 0 and
            // the loop below would never end.
            if (value >= 0x80000000u)
                return 0x80000000u;
            // Doubles from 1 until it reaches the value: 300 gives 512, 256 stays 256, and 0 gives
            // 1.
            UINT power = 1;
            while (power < value)
                power <<= 1;
            return power;
        }

        // Counts the levels while halving the side down to 1 with integer division: 256 gives 9,
        // and 300 also gives 9 (300, 150, 75, 37, 18, 9, 4, 2, 1).
        UINT fullMipChain(UINT side)
        {
            UINT levels = 1;
            for (; side > 1; side /= 2)
                ++levels;
            return levels;
        }
    }

    // Unpacks the A, R, G and B bytes of an ARGB word to floats from 0 to 1; 0x80FF0000 gives
    // alpha 128/255, red 1, and green and blue 0.
    _COLOR::_COLOR(DWORD argb)
        : r(static_cast<float>((argb >> 16) & 0xFF) / 255.0f),
          g(static_cast<float>((argb >> 8) & 0xFF) / 255.0f),
          b(static_cast<float>(argb & 0xFF) / 255.0f),
          a(static_cast<float>((argb >> 24) & 0xFF) / 255.0f)
    {
    }

    _COLOR::operator DWORD() const
    {
        // Same layout as the constructor reads: alpha in the top byte, then red and green, with
        // blue in the lowest byte.
        return packChannel(a, 24) | packChannel(r, 16) | packChannel(g, 8) | packChannel(b, 0);
    }

    bool _PLANE::operator==(const _PLANE&) const { notImplemented("Ogre::_PLANE::operator =="); }

    bool _PLANE::operator!=(const _PLANE&) const { notImplemented("Ogre::_PLANE::operator !="); }

    // Arguments are taken row by row, so m12 lands in m[0][1].
    _MATRIX::_MATRIX(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24,
                     float m31, float m32, float m33, float m34, float m41, float m42, float m43, float m44)
        : m{{m11, m12, m13, m14}, {m21, m22, m23, m24}, {m31, m32, m33, m34}, {m41, m42, m43, m44}}
    {
    }

    // Compares exactly, with no tolerance, so any rounding left in a computed matrix makes it not
    // the identity.
    bool MatrixIsIdentity(const _MATRIX* matrix)
    {
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                if (matrix->m[row][column] != (row == column ? 1.0f : 0.0f))
                    return false;
        return true;
    }

    _MATRIX* MatrixMultiply(_MATRIX* out, const _MATRIX* m1, const _MATRIX* m2)
    {
        // The product is built in a local and copied out at the end, so out may be the same matrix
        // as m1 or m2.
        _MATRIX product;
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
            {
                float sum = 0;
                for (int k = 0; k < 4; ++k)
                    sum += m1->m[row][k] * m2->m[k][column];
                product.m[row][column] = sum;
            }
        *out = product;
        return out;
    }

    _MATRIX* MatrixInverse(_MATRIX* out, float*, const _MATRIX* matrix)
    {
        // Cofactors over the flat array; the result is the same whichever way rows are read.
        const float* a = &matrix->m[0][0];
        // inv receives the adjugate, the transposed cofactors, so entries 0, 4, 8 and 12 are the
        // cofactors of the first row of a.
        float inv[16];
        inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
                 a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
        inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
                 a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
        inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
                 a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
        inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
                  a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
        inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
                 a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
        inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
                 a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
        inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
                 a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
        inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
                  a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
        inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
                 a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
        inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
                 a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
        inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
                  a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
        inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
                  a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
        inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
                 a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
        inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
                 a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
        inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
                  a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
        inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
                  a[8] * a[1] * a[6] - a[8] * a[2] * a[5];

        // Expands along the first row of a, reusing those four cofactors.
        const float determinant = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
        const float scale = 1.0f / determinant;
        // All of inv is computed before out is written, so out may be the same matrix as the
        // input.
        float* result = &out->m[0][0];
        for (int i = 0; i < 16; ++i)
            result[i] = inv[i] * scale;
        return out;
    }

    _MATRIX* MatrixTranspose(_MATRIX* out, const _MATRIX* matrix)
    {
        // Built in a local, so transposing in place cannot overwrite entries not yet read.
        _MATRIX transposed;
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                transposed.m[row][column] = matrix->m[column][row];
        *out = transposed;
        return out;
    }

    _PLANE* PlaneTransform(_PLANE* out, const _PLANE* plane, const _MATRIX* matrix)
    {
        // The plane's coefficients are multiplied as a row vector by the matrix; they are read
        // into locals first, so out may be the same plane.
        const float in[4] = {plane->a, plane->b, plane->c, plane->d};
        float result[4];
        for (int column = 0; column < 4; ++column)
            result[column] = in[0] * matrix->m[0][column] + in[1] * matrix->m[1][column] +
                             in[2] * matrix->m[2][column] + in[3] * matrix->m[3][column];
        *out = _PLANE(result[0], result[1], result[2], result[3]);
        return out;
    }

    HRESULT LoadSurfaceFromMemory(iSurface* destSurface, const PALETTEENTRY*, const RECT* destRect,
                                  const void* srcMemory, D3DFORMAT srcFormat, UINT srcPitch, const PALETTEENTRY*,
                                  const RECT* srcRect, DWORD, D3DCOLOR)
    {
        // A null surface, source memory or source rectangle is an invalid call; a null destination
        // rectangle is allowed and means the whole surface.
        if (!destSurface || !srcMemory || !srcRect)
            return D3DERR_INVALIDCALL;
        // An unknown format or an empty or inverted source rectangle fails with E_FAIL rather than
        // with the invalid-call code.
        if (srcFormat == D3DFMT_UNKNOWN || srcRect->left >= srcRect->right || srcRect->top >= srcRect->bottom)
            return E_FAIL;
        // A source rectangle that starts before the source memory would read outside it.
        if (srcRect->left < 0 || srcRect->top < 0)
            return D3DERR_INVALIDCALL;

        D3DSURFACE_DESC desc;
        if (!succeeded(destSurface->getDesc(&desc)))
            return D3DERR_INVALIDCALL;
        // Defaults to the surface's full extent; a given destination rectangle must lie within it
        // and may be empty, but not inverted.
        RECT area{0, 0, static_cast<LONG>(desc.Width), static_cast<LONG>(desc.Height)};
        if (destRect)
        {
            if (destRect->left < 0 || destRect->top < 0 || destRect->left > destRect->right ||
                destRect->top > destRect->bottom || destRect->right > area.right || destRect->bottom > area.bottom)
                return D3DERR_INVALIDCALL;
            area = *destRect;
        }
        // An empty destination area copies nothing and succeeds, before either format is checked.
        if (area.left == area.right || area.top == area.bottom)
            return D3D_OK;

        const PixelFormat from = toPixelFormat(srcFormat);
        const PixelFormat to = toPixelFormat(desc.Format);
        // E_NOTIMPL when either side has no matching library format, block-compressed formats
        // included.
        if (from == PF_UNKNOWN || to == PF_UNKNOWN)
            return E_NOTIMPL;

        D3DLOCKED_RECT locked;
        // Locks only the destination area, so pBits points at that area's top-left pixel and Pitch
        // steps one surface row.
        if (!succeeded(destSurface->lockRect(&locked, &area, 0)))
            return D3DXERR_INVALIDDATA;

        // No scaling: each axis copies the smaller of the two extents, so a 100 by 50 source into
        // a 64 by 64 area copies 64 by 50 pixels from the source's top-left corner.
        const size_t width = static_cast<size_t>(std::min(srcRect->right - srcRect->left, area.right - area.left));
        const size_t height = static_cast<size_t>(std::min(srcRect->bottom - srcRect->top, area.bottom - area.top));
        const size_t srcPixel = PixelUtil::getNumElemBytes(from);
        // Row by row, so that any pitch works, even one that is no whole number of pixels.
        const uint8* source = static_cast<const uint8*>(srcMemory) + static_cast<size_t>(srcRect->top) * srcPitch +
                              static_cast<size_t>(srcRect->left) * srcPixel;
        // Each pass converts one row of width pixels from the source format to the surface format,
        // then steps each pointer by its own pitch.
        uint8* dest = static_cast<uint8*>(locked.pBits);
        for (size_t row = 0; row < height; ++row)
        {
            PixelUtil::bulkPixelConversion(const_cast<uint8*>(source), from, dest, to, static_cast<unsigned>(width));
            source += srcPitch;
            dest += locked.Pitch;
        }

        // Every path that locked the surface reaches this unlock.
        destSurface->unlockRect();
        return D3D_OK;
    }

    HRESULT CheckTextureRequirements(iDevice* device, UINT* width, UINT* height, UINT* mipLevels, DWORD usage,
                                     D3DFORMAT* format, D3DPOOL pool)
    {
        // A null or zero size counts as 1 from here on; the pointers are checked again below to
        // decide whether to write the sizes back.
        UINT w = (width && *width) ? *width : 1;
        UINT h = (height && *height) ? *height : 1;

        if (!device)
            return D3DERR_INVALIDCALL;
        // D3DX_DEFAULT as usage means no usage flags.
        if (usage == D3DX_DEFAULT)
            usage = 0;
        // These usage flags are refused as an invalid call.
        if (usage & (D3DUSAGE_WRITEONLY | D3DUSAGE_DONOTCLIP | D3DUSAGE_POINTS | D3DUSAGE_RTPATCHES | D3DUSAGE_NPATCHES))
            return D3DERR_INVALIDCALL;
        if (pool > D3DPOOL_SCRATCH)
            return D3DERR_INVALIDCALL;

        D3DCAPS9 caps;
        if (!succeeded(device->getDeviceCaps(&caps)))
            return D3DERR_INVALIDCALL;

        // D3DX_DEFAULT on both sides gives 256 by 256; on one side it takes the other side's size
        // when that side's pointer was given, otherwise 256. For example width D3DX_DEFAULT with
        // height 100 gives 100 by 100.
        if (w == D3DX_DEFAULT && h == D3DX_DEFAULT)
            w = h = 256;
        else if (w == D3DX_DEFAULT)
            w = height ? h : 256;
        else if (h == D3DX_DEFAULT)
            h = width ? w : 256;

        // Rounding up comes before clamping, so a side rounded past the device maximum ends at
        // that maximum.
        if (caps.TextureCaps & D3DPTEXTURECAPS_POW2)
        {
            w = nextPowerOfTwo(w);
            h = nextPowerOfTwo(h);
        }
        w = std::min<UINT>(w, caps.MaxTextureWidth);
        h = std::min<UINT>(h, caps.MaxTextureHeight);
        // Square-only devices take the larger side for both sides, after clamping.
        if (caps.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY)
            w = h = std::max(w, h);

        if (width)
            *width = w;
        if (height)
            *height = h;

        if (mipLevels)
        {
            // With automatic mip generation a request for more than one level becomes 0; 0 and 1
            // stay as they are.
            if (usage & D3DUSAGE_AUTOGENMIPMAP)
            {
                if (*mipLevels > 1)
                    *mipLevels = 0;
            }
            else
            {
                // Otherwise the count is capped at the full chain of the larger side: for 300 by
                // 200 the cap is 9, so a request of 0 or 12 becomes 9 and a request of 4 stays 4.
                // With neither size pointer given the cap is 9.
                const UINT full = (!width && !height) ? 9 : fullMipChain(std::max(w, h));
                if (*mipLevels == 0 || *mipLevels > full)
                    *mipLevels = full;
            }
        }

        // Only these requested formats are replaced with A8R8G8B8; any other format passes through
        // unchanged.
        if (format && (*format == D3DFMT_UNKNOWN || *format == D3DFMT_R8G8B8 || *format >= 34))
            *format = D3DFMT_A8R8G8B8;
        return D3D_OK;
    }

    HRESULT CreateTexture(iDevice* device, UINT width, UINT height, UINT mipLevels, DWORD usage, D3DFORMAT format,
                          D3DPOOL pool, iTexture** texture)
    {
        if (!device)
            return D3DERR_INVALIDCALL;
        // Size, mip count and format are adjusted in these by-value copies, and the device
        // receives the adjusted values; a failing check is returned as it is, and no texture is
        // created.
        const HRESULT checked = CheckTextureRequirements(device, &width, &height, &mipLevels, usage, &format, pool);
        if (!succeeded(checked))
            return checked;
        return device->createTexture(width, height, mipLevels, usage, format, pool, texture);
    }

    // Throws through notImplemented, as does every entry point after it; callers get the rendering
    // library's exception, never an HRESULT.
    HRESULT LoadSurfaceFromSurface(iSurface*, const PALETTEENTRY*, const RECT*, iSurface*, const PALETTEENTRY*,
                                   const RECT*, DWORD, D3DCOLOR)
    {
        notImplemented("Ogre::LoadSurfaceFromSurface");
    }

    HRESULT LoadVolumeFromVolume(iVolume*, const PALETTEENTRY*, const D3DBOX*, iVolume*, const PALETTEENTRY*,
                                 const D3DBOX*, DWORD, D3DCOLOR)
    {
        notImplemented("Ogre::LoadVolumeFromVolume");
    }

    HRESULT LoadVolumeFromMemory(iVolume*, const PALETTEENTRY*, const D3DBOX*, const void*, D3DFORMAT, UINT, UINT,
                                 const PALETTEENTRY*, const D3DBOX*, DWORD, D3DCOLOR)
    {
        notImplemented("Ogre::LoadVolumeFromMemory");
    }

    HRESULT CreateVolumeTexture(iDevice*, UINT, UINT, UINT, UINT, DWORD, D3DFORMAT, D3DPOOL, iVolumeTexture**)
    {
        notImplemented("Ogre::CreateVolumeTexture");
    }

    HRESULT FilterTexture(iTexture*, const PALETTEENTRY*, UINT, DWORD) { notImplemented("Ogre::FilterTexture"); }

    HRESULT CreateCubeTextureFromFileInMemoryEx(iDevice*, const void*, UINT, UINT, UINT, DWORD, D3DFORMAT, D3DPOOL,
                                                DWORD, DWORD, D3DCOLOR, _IMAGE_INFO*, PALETTEENTRY*, iCubeTexture**)
    {
        notImplemented("Ogre::CreateCubeTextureFromFileInMemoryEx");
    }

    HRESULT CreateVolumeTextureFromFileInMemoryEx(iDevice*, const void*, UINT, UINT, UINT, UINT, UINT, DWORD,
                                                  D3DFORMAT, D3DPOOL, DWORD, DWORD, D3DCOLOR, _IMAGE_INFO*,
                                                  PALETTEENTRY*, iVolumeTexture**)
    {
        notImplemented("Ogre::CreateVolumeTextureFromFileInMemoryEx");
    }

    HRESULT CreateTextureFromFileInMemoryEx(iDevice*, const void*, UINT, UINT, UINT, UINT, DWORD, D3DFORMAT, D3DPOOL,
                                            DWORD, DWORD, D3DCOLOR, _IMAGE_INFO*, PALETTEENTRY*, iTexture**)
    {
        notImplemented("Ogre::CreateTextureFromFileInMemoryEx");
    }

    HRESULT CheckCubeTextureRequirements(iDevice*, UINT*, UINT*, DWORD, D3DFORMAT*, D3DPOOL)
    {
        notImplemented("Ogre::CheckCubeTextureRequirements");
    }

    HRESULT CheckVolumeTextureRequirements(iDevice*, UINT*, UINT*, UINT*, UINT*, DWORD, D3DFORMAT*, D3DPOOL)
    {
        notImplemented("Ogre::CheckVolumeTextureRequirements");
    }

    HRESULT CreateCubeTexture(iDevice*, UINT, UINT, DWORD, D3DFORMAT, D3DPOOL, iCubeTexture**)
    {
        notImplemented("Ogre::CreateCubeTexture");
    }
}
