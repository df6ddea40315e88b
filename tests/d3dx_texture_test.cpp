// Texture size rules, texture creation and pixel upload of the render system's helpers, run on the
// software device; and the helpers we do not support, which must say so.
#include "d3dsoft/d3dsoftSoftDevice.h"
#include "ogre/RenderSystems/Direct3D9/src/OgreD3DX9.h"

#include <OgreException.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

using namespace d3dsoft;

namespace Ogre
{
    namespace
    {
        // These are short names for the capability bits and the default marker used in the
        // requirement table.
        const DWORD kPow2 = D3DPTEXTURECAPS_POW2;
        const DWORD kSquare = D3DPTEXTURECAPS_SQUAREONLY;
        const UINT kDefault = D3DX_DEFAULT;

        // A device that cannot even say what it can do.
        class cMuteDevice : public iDevice
        {
        public:
            // Failing the capability query is what makes CheckTextureRequirements refuse the
            // "device without capabilities" case with D3DERR_INVALIDCALL.
            HRESULT getDeviceCaps(D3DCAPS9*) override { return E_FAIL; }
            HRESULT createTexture(UINT, UINT, UINT, DWORD, D3DFORMAT, D3DPOOL, iTexture**) override { return E_FAIL; }
        };

        // Each row holds the inputs to one requirement check and the corrected values expected
        // back. textureCaps and maxSize configure the software device.
        struct sRequirementCase
        {
            const char* what;
            DWORD textureCaps;
            DWORD maxSize;
            UINT width, height, mips;
            DWORD usage;
            D3DFORMAT format;
            // In the power-of-two rows, 300 by 200 rounds up to 512 by 256, and the chain 512,
            // 256, …, 1 has 10 levels. With "square" the larger side, 512, is used for both. In
            // the row limited to 256, only the width is cut, and the chain of 256 has 9 levels. A
            // 64 by 16 request asking for 20 mips gets its full chain of 7.
            UINT expectWidth, expectHeight, expectMips;
            // DXT1, unknown, R8G8B8 and A32B32G32R32F are expected to become A8R8G8B8, while A8
            // and R5G6B5 are kept as asked.
            D3DFORMAT expectFormat;
        };

        const sRequirementCase kRequirementCases[] = {
            {"power of two", kPow2, 2048, 300, 200, 0, 0, D3DFMT_A8R8G8B8, 512, 256, 10, D3DFMT_A8R8G8B8},
            {"power of two and square", kPow2 | kSquare, 2048, 300, 200, 0, 0, D3DFMT_A8R8G8B8, 512, 512, 10, D3DFMT_A8R8G8B8},
            {"free sizes stay", 0, 2048, 300, 200, 3, 0, D3DFMT_A8R8G8B8, 300, 200, 3, D3DFMT_A8R8G8B8},
            {"limited to the maximum", 0, 256, 300, 200, 0, 0, D3DFMT_A8R8G8B8, 256, 200, 9, D3DFMT_A8R8G8B8},
            {"huge power of two then limited", kPow2, 2048, 0x80000001u, 16, 1, 0, D3DFMT_A8R8G8B8, 2048, 16, 1, D3DFMT_A8R8G8B8},
            {"both default", 0, 2048, kDefault, kDefault, 0, 0, D3DFMT_A8R8G8B8, 256, 256, 9, D3DFMT_A8R8G8B8},
            {"width default takes the height", 0, 2048, kDefault, 64, 1, 0, D3DFMT_A8R8G8B8, 64, 64, 1, D3DFMT_A8R8G8B8},
            {"height default takes the width", 0, 2048, 32, kDefault, 1, 0, D3DFMT_A8R8G8B8, 32, 32, 1, D3DFMT_A8R8G8B8},
            {"zero counts as one", 0, 2048, 0, 0, 0, 0, D3DFMT_A8R8G8B8, 1, 1, 1, D3DFMT_A8R8G8B8},
            {"too many mips become the full chain", 0, 2048, 64, 16, 20, 0, D3DFMT_A8R8G8B8, 64, 16, 7, D3DFMT_A8R8G8B8},
            {"default usage counts as none", 0, 2048, 8, 8, 0, kDefault, D3DFMT_A8R8G8B8, 8, 8, 4, D3DFMT_A8R8G8B8},
            {"own mips: several become zero", 0, 2048, 64, 64, 5, D3DUSAGE_AUTOGENMIPMAP, D3DFMT_A8R8G8B8, 64, 64, 0, D3DFMT_A8R8G8B8},
            {"own mips: one stays", 0, 2048, 64, 64, 1, D3DUSAGE_AUTOGENMIPMAP, D3DFMT_A8R8G8B8, 64, 64, 1, D3DFMT_A8R8G8B8},
            {"compressed becomes 32-bit", 0, 2048, 4, 4, 1, 0, D3DFMT_DXT1, 4, 4, 1, D3DFMT_A8R8G8B8},
            {"alpha only stays", 0, 2048, 4, 4, 1, 0, D3DFMT_A8, 4, 4, 1, D3DFMT_A8},
            {"16-bit stays", 0, 2048, 4, 4, 1, 0, D3DFMT_R5G6B5, 4, 4, 1, D3DFMT_R5G6B5},
            {"unknown becomes 32-bit", 0, 2048, 4, 4, 1, 0, D3DFMT_UNKNOWN, 4, 4, 1, D3DFMT_A8R8G8B8},
            {"24-bit becomes 32-bit", 0, 2048, 4, 4, 1, 0, D3DFMT_R8G8B8, 4, 4, 1, D3DFMT_A8R8G8B8},
            {"float becomes 32-bit", 0, 2048, 4, 4, 1, 0, D3DFMT_A32B32G32R32F, 4, 4, 1, D3DFMT_A8R8G8B8},
        };

        // This makes one level, with usage 0, in the managed pool, through the helper under test.
        // A failed creation is only an EXPECT, so the returned pointer can be null. The unique_ptr
        // deletes the texture at scope end.
        std::unique_ptr<iTexture> makeTexture(iDevice& device, UINT width, UINT height, D3DFORMAT format)
        {
            iTexture* texture = nullptr;
            EXPECT_EQ(D3D_OK, CreateTexture(&device, width, height, 1, 0, format, D3DPOOL_MANAGED, &texture));
            return std::unique_ptr<iTexture>(texture);
        }

        // The level-0 surface pointer is returned unwrapped and is used only while its texture is
        // still held.
        iSurface* topLevel(iTexture& texture)
        {
            iSurface* surface = nullptr;
            EXPECT_EQ(D3D_OK, texture.getSurfaceLevel(0, &surface));
            return surface;
        }

        // The surface's pixels as 32-bit values, row by row, read through a lock.
        std::vector<DWORD> readPixels32(iSurface& surface)
        {
            D3DSURFACE_DESC desc;
            surface.getDesc(&desc);
            D3DLOCKED_RECT locked;
            EXPECT_EQ(D3D_OK, surface.lockRect(&locked, nullptr, D3DLOCK_READONLY));
            // Each row copies Width·4 bytes from its offset y·Pitch. So this reads only 32-bit
            // formats correctly, and it drops any row padding from the result.
            std::vector<DWORD> pixels(desc.Width * desc.Height);
            for (UINT y = 0; y < desc.Height; ++y)
                std::memcpy(&pixels[y * desc.Width], static_cast<BYTE*>(locked.pBits) + y * locked.Pitch, desc.Width * 4);
            surface.unlockRect();
            return pixels;
        }

        void fill32(iSurface& surface, DWORD value)
        {
            D3DSURFACE_DESC desc;
            surface.getDesc(&desc);
            D3DLOCKED_RECT locked;
            // An ASSERT inside a void helper returns from the helper alone; the calling test
            // carries on with the surface unfilled.
            ASSERT_EQ(D3D_OK, surface.lockRect(&locked, nullptr, 0));
            for (UINT y = 0; y < desc.Height; ++y)
                for (UINT x = 0; x < desc.Width; ++x)
                    reinterpret_cast<DWORD*>(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch)[x] = value;
            surface.unlockRect();
        }

        // Source pixels numbered 0xFF000000 + row * 16 + column.
        std::vector<DWORD> numberedSource(UINT width, UINT height)
        {
            // For widths up to 16 every value is distinct, for example (3, 2) gives 0xFF000023.
            // The 0xFF top byte also keeps every value apart from kUntouched.
            std::vector<DWORD> pixels(width * height);
            for (UINT y = 0; y < height; ++y)
                for (UINT x = 0; x < width; ++x)
                    pixels[y * width + x] = 0xFF000000u + y * 16 + x;
            return pixels;
        }

        // Surfaces are pre-filled with this value, so a pixel still holding it was never written
        // by a load.
        const DWORD kUntouched = 0x12345678u;
    }

    TEST(D3DXTextureRequirements, CorrectsSizeMipsAndFormat)
    {
        for (const sRequirementCase& c : kRequirementCases)
        {
            SCOPED_TRACE(c.what);
            // Each case gets a fresh device. Its capabilities are built from the case's caps bits,
            // with maxSize passed for both size limits.
            cSoftDevice device(D3DCAPS9{c.textureCaps, c.maxSize, c.maxSize});
            UINT width = c.width, height = c.height, mips = c.mips;
            D3DFORMAT format = c.format;
            // Width, height, mips and format are all read and written. The ASSERT stops the loop
            // at the first case that is refused.
            ASSERT_EQ(D3D_OK, CheckTextureRequirements(&device, &width, &height, &mips, c.usage, &format, D3DPOOL_MANAGED));
            EXPECT_EQ(c.expectWidth, width);
            EXPECT_EQ(c.expectHeight, height);
            EXPECT_EQ(c.expectMips, mips);
            EXPECT_EQ(c.expectFormat, format);
        }
    }

    TEST(D3DXTextureRequirements, MissingPointersUseTheirDefaults)
    {
        cSoftDevice device;
        UINT mips = 0;
        // With null width, height and format pointers the defaults apply, and 9 levels is the
        // chain of a 256 by 256 texture.
        EXPECT_EQ(D3D_OK, CheckTextureRequirements(&device, nullptr, nullptr, &mips, 0, nullptr, D3DPOOL_DEFAULT));
        EXPECT_EQ(9u, mips);

        UINT height = 128;
        mips = 0;
        EXPECT_EQ(D3D_OK, CheckTextureRequirements(&device, nullptr, &height, &mips, 0, nullptr, D3DPOOL_DEFAULT));
        EXPECT_EQ(128u, height);
        // 8 levels is the chain of 128, so the absent width followed the height instead of taking
        // the 256 default.
        EXPECT_EQ(8u, mips);

        // Without a height pointer a default width cannot borrow it.
        UINT width = kDefault;
        // A null mips pointer is accepted as well.
        EXPECT_EQ(D3D_OK, CheckTextureRequirements(&device, &width, nullptr, nullptr, 0, nullptr, D3DPOOL_DEFAULT));
        EXPECT_EQ(256u, width);
    }

    TEST(D3DXTextureRequirements, RefusedRequestsLeaveTheValuesAlone)
    {
        cSoftDevice device;
        cMuteDevice mute;
        struct sCase
        {
            const char* what;
            iDevice* device;
            DWORD usage;
            DWORD pool;
        };
        // The pool value 4 is one the helper does not accept. The patch and write-only usages are
        // refused outright, not corrected.
        const sCase cases[] = {
            {"no device", nullptr, 0, D3DPOOL_MANAGED},
            {"write-only usage", &device, D3DUSAGE_WRITEONLY, D3DPOOL_MANAGED},
            {"patch usage", &device, D3DUSAGE_NPATCHES, D3DPOOL_MANAGED},
            {"unknown pool", &device, 0, 4},
            {"device without capabilities", &mute, 0, D3DPOOL_MANAGED},
        };
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(c.what);
            UINT width = 300, height = 200, mips = 0;
            // DXT1 is chosen because a successful check would rewrite it to A8R8G8B8. An unchanged
            // format therefore shows the refusal wrote nothing.
            D3DFORMAT format = D3DFMT_DXT1;
            EXPECT_EQ(D3DERR_INVALIDCALL, CheckTextureRequirements(c.device, &width, &height, &mips, c.usage, &format,
                                                                   static_cast<D3DPOOL>(c.pool)));
            EXPECT_EQ(300u, width);
            EXPECT_EQ(200u, height);
            EXPECT_EQ(0u, mips);
            EXPECT_EQ(D3DFMT_DXT1, format);
        }
    }

    TEST(D3DXCreateTexture, MakesWhatTheDeviceCanHold)
    {
        cSoftDevice device(D3DCAPS9{kPow2, 2048, 2048});
        iTexture* made = nullptr;
        // Zero mips asks for the full chain. 300 by 200 in DXT1 becomes 512 by 256 in A8R8G8B8
        // with 10 levels, as in the first requirement row.
        ASSERT_EQ(D3D_OK, CreateTexture(&device, 300, 200, 0, 0, D3DFMT_DXT1, D3DPOOL_MANAGED, &made));
        std::unique_ptr<iTexture> texture(made);
        EXPECT_EQ(10u, texture->getLevelCount());
        D3DSURFACE_DESC desc;
        ASSERT_EQ(D3D_OK, texture->getLevelDesc(0, &desc));
        EXPECT_EQ(512u, desc.Width);
        EXPECT_EQ(256u, desc.Height);
        EXPECT_EQ(D3DFMT_A8R8G8B8, desc.Format);
        // Level 9 is 512 halved nine times, which is 1. The height reaches 1 at level 8 and stays
        // there.
        ASSERT_EQ(D3D_OK, texture->getLevelDesc(9, &desc));
        EXPECT_EQ(1u, desc.Width);
        EXPECT_EQ(1u, desc.Height);

        // The pointer is reset so the check below shows that neither refused call writes an
        // output.
        made = nullptr;
        EXPECT_EQ(D3DERR_INVALIDCALL, CreateTexture(nullptr, 4, 4, 1, 0, D3DFMT_A8, D3DPOOL_MANAGED, &made));
        EXPECT_EQ(D3DERR_INVALIDCALL, CreateTexture(&device, 4, 4, 1, D3DUSAGE_POINTS, D3DFMT_A8, D3DPOOL_MANAGED, &made));
        EXPECT_EQ(nullptr, made);
    }

    TEST(D3DXLoadSurface, SmallerSourceFillsTheTopLeftAndLeavesTheRest)
    {
        cSoftDevice device;
        auto texture = makeTexture(device, 8, 8, D3DFMT_A8R8G8B8);
        iSurface* surface = topLevel(*texture);
        fill32(*surface, kUntouched);

        const std::vector<DWORD> source = numberedSource(4, 4);
        const RECT sourceRect{0, 0, 4, 4};
        // The source pitch is 4 pixels of 4 bytes. With no destination rectangle the 4 by 4 source
        // is copied at 1:1 into the top-left corner.
        ASSERT_EQ(D3D_OK, LoadSurfaceFromMemory(surface, nullptr, nullptr, source.data(), D3DFMT_A8R8G8B8, 4 * 4,
                                                nullptr, &sourceRect, 0, 0));
        const std::vector<DWORD> pixels = readPixels32(*surface);
        for (UINT y = 0; y < 8; ++y)
            for (UINT x = 0; x < 8; ++x)
                EXPECT_EQ(x < 4 && y < 4 ? source[y * 4 + x] : kUntouched, pixels[y * 8 + x]) << x << "," << y;
    }

    TEST(D3DXLoadSurface, RectanglesPlaceAndCutWithoutScaling)
    {
        struct sCase
        {
            const char* what;
            UINT surfaceSize;
            RECT sourceRect;
            bool hasDestRect;
            RECT destRect;
            // Source pixel (column, row) expected at surface pixel (x, y), or none.
            std::function<bool(UINT x, UINT y, UINT& column, UINT& row)> from;
        };
        // The destination {2, 3, 6, 7} moves source (0, 0) to surface (2, 3). The source {1, 2, 3,
        // 5} is 2 wide and 3 tall, starting at column 1, row 2. An 8 by 8 source is cut to a 4 by
        // 4 surface. The destination {5, 5, 7, 8} is 2 by 3, so only source columns 0 and 1 of
        // rows 0 to 2 land.
        const sCase cases[] = {
            {"into a destination rectangle", 8, {0, 0, 4, 4}, true, {2, 3, 6, 7},
             [](UINT x, UINT y, UINT& c, UINT& r) { c = x - 2; r = y - 3; return x >= 2 && x < 6 && y >= 3 && y < 7; }},
            {"from inside the source", 8, {1, 2, 3, 5}, false, {},
             [](UINT x, UINT y, UINT& c, UINT& r) { c = x + 1; r = y + 2; return x < 2 && y < 3; }},
            {"a larger source is cut to the surface", 4, {0, 0, 8, 8}, false, {},
             [](UINT x, UINT y, UINT& c, UINT& r) { c = x; r = y; return x < 4 && y < 4; }},
            {"a larger source is cut to the destination", 8, {0, 0, 8, 8}, true, {5, 5, 7, 8},
             [](UINT x, UINT y, UINT& c, UINT& r) { c = x - 5; r = y - 5; return x >= 5 && x < 7 && y >= 5; }},
        };
        // The 8-wide source gives the pitch of 8·4 = 32 bytes used below.
        const std::vector<DWORD> source = numberedSource(8, 8);
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(c.what);
            cSoftDevice device;
            // A fresh device and texture per case keep pixels from an earlier load out of the next
            // check.
            auto texture = makeTexture(device, c.surfaceSize, c.surfaceSize, D3DFMT_A8R8G8B8);
            iSurface* surface = topLevel(*texture);
            fill32(*surface, kUntouched);
            ASSERT_EQ(D3D_OK, LoadSurfaceFromMemory(surface, nullptr, c.hasDestRect ? &c.destRect : nullptr, source.data(),
                                                    D3DFMT_A8R8G8B8, 8 * 4, nullptr, &c.sourceRect, 0, 0));
            const std::vector<DWORD> pixels = readPixels32(*surface);
            for (UINT y = 0; y < c.surfaceSize; ++y)
                for (UINT x = 0; x < c.surfaceSize; ++x)
                {
                    UINT column = 0, row = 0;
                    // from fills in column and row only for covered pixels. Every other pixel must
                    // still hold the sentinel.
                    const DWORD expected = c.from(x, y, column, row) ? source[row * 8 + column] : kUntouched;
                    EXPECT_EQ(expected, pixels[y * c.surfaceSize + x]) << x << "," << y;
                }
        }
    }

    TEST(D3DXLoadSurface, ConvertsBetweenFormatsHonouringBothPitches)
    {
        cSoftDevice device;

        // 24-bit source rows of 5 pixels padded to 16 bytes: a pitch that is no whole number of pixels.
        std::vector<BYTE> rgb(16 * 2, 0xEE);
        // Each pixel's bytes are stored blue, green, red in memory order. The 16th byte of each
        // row stays 0xEE and must not be taken for pixel data.
        for (UINT y = 0; y < 2; ++y)
            for (UINT x = 0; x < 5; ++x)
            {
                BYTE* p = &rgb[y * 16 + x * 3];
                p[0] = static_cast<BYTE>(x); // blue
                p[1] = static_cast<BYTE>(y); // green
                p[2] = 0x80;                 // red
            }
        auto wide = makeTexture(device, 5, 2, D3DFMT_X8R8G8B8);
        iSurface* surface = topLevel(*wide);
        const RECT all{0, 0, 5, 2};
        // The source pitch of 16 is passed as given, not derived from the width, which would be
        // 15.
        ASSERT_EQ(D3D_OK, LoadSurfaceFromMemory(surface, nullptr, nullptr, rgb.data(), D3DFMT_R8G8B8, 16, nullptr, &all, 0, 0));
        const std::vector<DWORD> pixels = readPixels32(*surface);
        for (UINT y = 0; y < 2; ++y)
            for (UINT x = 0; x < 5; ++x)
                EXPECT_EQ(0x800000u | (y << 8) | x, pixels[y * 5 + x] & 0x00FFFFFFu) << x << "," << y;

        // 32-bit red into a 16-bit surface, whose rows are padded to four bytes.
        const std::vector<DWORD> red(3 * 3, 0xFFFF0000u);
        auto small = makeTexture(device, 3, 3, D3DFMT_R5G6B5);
        surface = topLevel(*small);
        const RECT square{0, 0, 3, 3};
        // The source pitch is 3 pixels of 4 bytes.
        ASSERT_EQ(D3D_OK, LoadSurfaceFromMemory(surface, nullptr, nullptr, red.data(), D3DFMT_A8R8G8B8, 12, nullptr, &square, 0, 0));
        D3DLOCKED_RECT locked;
        ASSERT_EQ(D3D_OK, surface->lockRect(&locked, nullptr, D3DLOCK_READONLY));
        // The 3 pixels of 2 bytes make 6 bytes, which the surface pads to 8.
        EXPECT_EQ(8, locked.Pitch);
        for (UINT y = 0; y < 3; ++y)
            for (UINT x = 0; x < 3; ++x)
                EXPECT_EQ(0xF800u, reinterpret_cast<const std::uint16_t*>(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch)[x]);
        surface->unlockRect();
    }

    TEST(D3DXLoadSurface, BadRequestsAreRefusedWithTheirCodes)
    {
        cSoftDevice device;
        auto texture = makeTexture(device, 8, 8, D3DFMT_A8R8G8B8);
        iSurface* surface = topLevel(*texture);
        auto plain = makeTexture(device, 8, 8, D3DFMT_X1R5G5B5);
        iSurface* noEquivalent = nullptr;
        // The requirements turn X1R5G5B5 into no other format, so the surface keeps it.
        ASSERT_EQ(D3D_OK, plain->getSurfaceLevel(0, &noEquivalent));

        const std::vector<DWORD> source = numberedSource(4, 4);
        const RECT good{0, 0, 4, 4};
        // emptyWide has left equal to right. upsideDown has top 3 above bottom 1. beforeMemory
        // starts at column -1, outside the buffer. pastRight reaches column 9 of an 8-wide
        // surface. emptyDest has zero width.
        const RECT emptyWide{2, 0, 2, 4};
        const RECT upsideDown{0, 3, 4, 1};
        const RECT beforeMemory{-1, 0, 4, 4};
        const RECT pastRight{4, 0, 9, 4};
        const RECT negative{-1, 0, 4, 4};
        const RECT reversed{4, 0, 2, 4};
        const RECT emptyDest{3, 3, 3, 6};
        struct sCase
        {
            const char* what;
            iSurface* surface;
            const RECT* destRect;
            const void* memory;
            D3DFORMAT format;
            const RECT* sourceRect;
            HRESULT expected;
        };
        // Null pointers and out-of-bounds rectangles give D3DERR_INVALIDCALL. An unknown format or
        // an empty or inverted source gives E_FAIL. An empty destination succeeds doing nothing. A
        // DXT1 source, or a surface format with no conversion, gives E_NOTIMPL.
        const sCase cases[] = {
            {"no surface", nullptr, nullptr, source.data(), D3DFMT_A8R8G8B8, &good, D3DERR_INVALIDCALL},
            {"no memory", surface, nullptr, nullptr, D3DFMT_A8R8G8B8, &good, D3DERR_INVALIDCALL},
            {"no source rectangle", surface, nullptr, source.data(), D3DFMT_A8R8G8B8, nullptr, D3DERR_INVALIDCALL},
            {"unknown source format", surface, nullptr, source.data(), D3DFMT_UNKNOWN, &good, E_FAIL},
            {"source of no width", surface, nullptr, source.data(), D3DFMT_A8R8G8B8, &emptyWide, E_FAIL},
            {"source upside down", surface, nullptr, source.data(), D3DFMT_A8R8G8B8, &upsideDown, E_FAIL},
            {"source before its memory", surface, nullptr, source.data(), D3DFMT_A8R8G8B8, &beforeMemory, D3DERR_INVALIDCALL},
            {"destination past the right", surface, &pastRight, source.data(), D3DFMT_A8R8G8B8, &good, D3DERR_INVALIDCALL},
            {"destination left of zero", surface, &negative, source.data(), D3DFMT_A8R8G8B8, &good, D3DERR_INVALIDCALL},
            {"destination reversed", surface, &reversed, source.data(), D3DFMT_A8R8G8B8, &good, D3DERR_INVALIDCALL},
            {"empty destination", surface, &emptyDest, source.data(), D3DFMT_A8R8G8B8, &good, D3D_OK},
            {"compressed source", surface, nullptr, source.data(), D3DFMT_DXT1, &good, E_NOTIMPL},
            {"surface format without equivalent", noEquivalent, nullptr, source.data(), D3DFMT_A8R8G8B8, &good, E_NOTIMPL},
        };
        // The fill happens once, before all cases, so the later check covers every case together.
        fill32(*surface, kUntouched);
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(c.what);
            // The pitch of 16 matches the 4-wide source for every case.
            EXPECT_EQ(c.expected, LoadSurfaceFromMemory(c.surface, nullptr, c.destRect, c.memory, c.format, 16, nullptr,
                                                        c.sourceRect, 0, 0));
        }
        // This includes the empty-destination case, which returned D3D_OK.
        for (DWORD pixel : readPixels32(*surface))
            EXPECT_EQ(kUntouched, pixel) << "a refused or empty load writes nothing";

        // A surface that is locked already cannot take the pixels.
        D3DLOCKED_RECT locked;
        // The lock is held across the load and released afterwards, so the texture is not
        // destroyed while locked.
        ASSERT_EQ(D3D_OK, surface->lockRect(&locked, nullptr, 0));
        EXPECT_EQ(D3DXERR_INVALIDDATA, LoadSurfaceFromMemory(surface, nullptr, nullptr, source.data(), D3DFMT_A8R8G8B8,
                                                             16, nullptr, &good, 0, 0));
        surface->unlockRect();
    }

    TEST(D3DXUnsupported, EachThrowsNotImplementedWithItsName)
    {
        cSoftDevice device;
        // The lambdas capture these by reference and share them.
        UINT size = 64, depth = 4, mips = 0;
        D3DFORMAT format = D3DFMT_A8R8G8B8;
        iCubeTexture* cube = nullptr;
        iVolumeTexture* volume = nullptr;
        iTexture* texture = nullptr;
        _IMAGE_INFO info{};
        const BYTE data[4] = {};
        // The plane's values do not matter, since both comparison operators are expected to throw.
        const _PLANE plane;
        // Each entry pairs the source name the exception must carry with the call expected to
        // throw it.
        const std::pair<const char*, std::function<void()>> cases[] = {
            {"Ogre::_PLANE::operator ==", [&] { (void)(plane == plane); }},
            {"Ogre::_PLANE::operator !=", [&] { (void)(plane != plane); }},
            {"Ogre::LoadSurfaceFromSurface", [&] { LoadSurfaceFromSurface(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0); }},
            {"Ogre::LoadVolumeFromVolume", [&] { LoadVolumeFromVolume(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0); }},
            {"Ogre::LoadVolumeFromMemory",
             [&] { LoadVolumeFromMemory(nullptr, nullptr, nullptr, data, format, 4, 4, nullptr, nullptr, 0, 0); }},
            {"Ogre::CreateVolumeTexture",
             [&] { CreateVolumeTexture(&device, size, size, depth, mips, 0, format, D3DPOOL_MANAGED, &volume); }},
            {"Ogre::FilterTexture", [&] { FilterTexture(texture, nullptr, 0, 0); }},
            {"Ogre::CreateCubeTextureFromFileInMemoryEx",
             [&] { CreateCubeTextureFromFileInMemoryEx(&device, data, 4, size, mips, 0, format, D3DPOOL_MANAGED, 0, 0, 0, &info, nullptr, &cube); }},
            {"Ogre::CreateVolumeTextureFromFileInMemoryEx",
             [&] { CreateVolumeTextureFromFileInMemoryEx(&device, data, 4, size, size, depth, mips, 0, format, D3DPOOL_MANAGED, 0, 0, 0, &info, nullptr, &volume); }},
            {"Ogre::CreateTextureFromFileInMemoryEx",
             [&] { CreateTextureFromFileInMemoryEx(&device, data, 4, size, size, mips, 0, format, D3DPOOL_MANAGED, 0, 0, 0, &info, nullptr, &texture); }},
            {"Ogre::CheckCubeTextureRequirements",
             [&] { CheckCubeTextureRequirements(&device, &size, &mips, 0, &format, D3DPOOL_MANAGED); }},
            {"Ogre::CheckVolumeTextureRequirements",
             [&] { CheckVolumeTextureRequirements(&device, &size, &size, &depth, &mips, 0, &format, D3DPOOL_MANAGED); }},
            {"Ogre::CreateCubeTexture", [&] { CreateCubeTexture(&device, size, mips, 0, format, D3DPOOL_MANAGED, &cube); }},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.first);
            // Only UnimplementedException is caught here. Any other exception escapes the loop and
            // fails the test as uncaught.
            try
            {
                c.second();
                ADD_FAILURE() << "must throw";
            }
            catch (const UnimplementedException& e)
            {
                EXPECT_EQ("Not implemented", e.getDescription());
                EXPECT_EQ(c.first, e.getSource());
                // Only the end of the path is compared, so the directory the build was run from
                // does not matter.
                EXPECT_TRUE(StringUtil::endsWith(e.getFile(), "src/ogre/RenderSystems/Direct3D9/src/OgreD3DX9.cpp", false))
                    << e.getFile();
            }
        }
        // The throwing calls must leave their output pointers null.
        EXPECT_EQ(nullptr, cube);
        EXPECT_EQ(nullptr, volume);
    }
}
