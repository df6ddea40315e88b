// The value types, result codes and flags of our small graphics-device interface. They keep the
// names and numbers of Direct3D 9 so that the texture helpers read like the code they replace.
#pragma once

#include <cstddef>
#include <cstdint>

namespace d3dsoft
{
    typedef std::int32_t HRESULT;
    typedef std::uint32_t DWORD;
    typedef std::uint32_t UINT;
    typedef std::int32_t LONG;
    typedef std::uint8_t BYTE;
    typedef DWORD D3DCOLOR;

    constexpr HRESULT D3D_OK = 0;
    constexpr HRESULT D3DERR_INVALIDCALL = static_cast<HRESULT>(0x8876086Cu);
    constexpr HRESULT D3DERR_OUTOFVIDEOMEMORY = static_cast<HRESULT>(0x8876017Cu);
    constexpr HRESULT D3DXERR_INVALIDDATA = static_cast<HRESULT>(0x88760B59u);
    constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
    constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);

    inline bool succeeded(HRESULT result) { return result >= 0; }

    constexpr DWORD makeFourCC(char a, char b, char c, char d)
    {
        return static_cast<DWORD>(static_cast<BYTE>(a)) | (static_cast<DWORD>(static_cast<BYTE>(b)) << 8) |
               (static_cast<DWORD>(static_cast<BYTE>(c)) << 16) | (static_cast<DWORD>(static_cast<BYTE>(d)) << 24);
    }

    enum D3DFORMAT : DWORD
    {
        D3DFMT_UNKNOWN = 0,
        D3DFMT_R8G8B8 = 20,
        D3DFMT_A8R8G8B8 = 21,
        D3DFMT_X8R8G8B8 = 22,
        D3DFMT_R5G6B5 = 23,
        D3DFMT_X1R5G5B5 = 24,
        D3DFMT_A1R5G5B5 = 25,
        D3DFMT_A4R4G4B4 = 26,
        D3DFMT_R3G3B2 = 27,
        D3DFMT_A8 = 28,
        D3DFMT_A8R3G3B2 = 29,
        D3DFMT_X4R4G4B4 = 30,
        D3DFMT_A2B10G10R10 = 31,
        D3DFMT_A8B8G8R8 = 32,
        D3DFMT_X8B8G8R8 = 33,
        D3DFMT_G16R16 = 34,
        D3DFMT_A2R10G10B10 = 35,
        D3DFMT_A16B16G16R16 = 36,
        D3DFMT_L8 = 50,
        D3DFMT_A8L8 = 51,
        D3DFMT_A4L4 = 52,
        D3DFMT_L16 = 81,
        D3DFMT_R16F = 111,
        D3DFMT_G16R16F = 112,
        D3DFMT_A16B16G16R16F = 113,
        D3DFMT_R32F = 114,
        D3DFMT_G32R32F = 115,
        D3DFMT_A32B32G32R32F = 116,
        D3DFMT_DXT1 = makeFourCC('D', 'X', 'T', '1'),
        D3DFMT_DXT2 = makeFourCC('D', 'X', 'T', '2'),
        D3DFMT_DXT3 = makeFourCC('D', 'X', 'T', '3'),
        D3DFMT_DXT4 = makeFourCC('D', 'X', 'T', '4'),
        D3DFMT_DXT5 = makeFourCC('D', 'X', 'T', '5'),
    };

    enum D3DPOOL : DWORD
    {
        D3DPOOL_DEFAULT = 0,
        D3DPOOL_MANAGED = 1,
        D3DPOOL_SYSTEMMEM = 2,
        D3DPOOL_SCRATCH = 3,
    };

    // Resource usage bits.
    constexpr DWORD D3DUSAGE_RENDERTARGET = 0x1;
    constexpr DWORD D3DUSAGE_DEPTHSTENCIL = 0x2;
    constexpr DWORD D3DUSAGE_WRITEONLY = 0x8;
    constexpr DWORD D3DUSAGE_DONOTCLIP = 0x20;
    constexpr DWORD D3DUSAGE_POINTS = 0x40;
    constexpr DWORD D3DUSAGE_RTPATCHES = 0x80;
    constexpr DWORD D3DUSAGE_NPATCHES = 0x100;
    constexpr DWORD D3DUSAGE_DYNAMIC = 0x200;
    constexpr DWORD D3DUSAGE_AUTOGENMIPMAP = 0x400;

    // Texture capability bits of sCaps::TextureCaps.
    constexpr DWORD D3DPTEXTURECAPS_POW2 = 0x2;
    constexpr DWORD D3DPTEXTURECAPS_SQUAREONLY = 0x20;

    // Lock flags.
    constexpr DWORD D3DLOCK_READONLY = 0x10;
    constexpr DWORD D3DLOCK_DISCARD = 0x2000;

    struct RECT
    {
        LONG left;
        LONG top;
        LONG right;
        LONG bottom;
    };

    struct PALETTEENTRY
    {
        BYTE peRed;
        BYTE peGreen;
        BYTE peBlue;
        BYTE peFlags;
    };

    struct D3DBOX
    {
        UINT Left;
        UINT Top;
        UINT Right;
        UINT Bottom;
        UINT Front;
        UINT Back;
    };

    struct D3DLOCKED_RECT
    {
        int Pitch; // bytes from one row to the next
        void* pBits;
    };

    struct D3DSURFACE_DESC
    {
        D3DFORMAT Format;
        DWORD Usage;
        D3DPOOL Pool;
        UINT Width;
        UINT Height;
    };

    // The part of the device's capabilities that texture creation looks at.
    struct D3DCAPS9
    {
        DWORD TextureCaps;
        DWORD MaxTextureWidth;
        DWORD MaxTextureHeight;
    };

    // Bytes one pixel takes in a format the software device stores; 0 for formats it does not
    // store (block-compressed ones among them).
    std::size_t bytesPerPixel(D3DFORMAT format);
}
