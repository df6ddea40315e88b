// The render system's own stand-ins for the Direct3D helper library: matrix and plane arithmetic,
// texture size rules, texture creation and pixel upload over our device interface. Only plain 2D
// textures are supported; cube maps, volumes, file loaders and filtering throw "Not implemented".
#pragma once

#include "d3dsoft/d3dsoftDevice.h"

namespace Ogre
{
    // Stands for "let the helper choose" in sizes, mip counts and usage.
    constexpr d3dsoft::UINT D3DX_DEFAULT = 0xFFFFFFFFu;

    struct _VECTOR3
    {
        float x = 0, y = 0, z = 0;

        _VECTOR3() = default;
        _VECTOR3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

        operator float*() { return &x; }
        operator const float*() const { return &x; }
    };

    struct _COLOR
    {
        float r = 0, g = 0, b = 0, a = 0;

        _COLOR() = default;
        _COLOR(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
        // From a packed 0xAARRGGBB value.
        explicit _COLOR(d3dsoft::DWORD argb);

        // Back to 0xAARRGGBB.
        operator d3dsoft::DWORD() const;
        operator float*() { return &r; }
        operator const float*() const { return &r; }
    };

    struct _PLANE
    {
        float a = 0, b = 0, c = 0, d = 0;

        _PLANE() = default;
        _PLANE(float a_, float b_, float c_, float d_) : a(a_), b(b_), c(c_), d(d_) {}

        operator float*() { return &a; }
        operator const float*() const { return &a; }

        bool operator==(const _PLANE& other) const;
        bool operator!=(const _PLANE& other) const;
    };

    // Row-vector convention: a point is transformed as p × M, translation sits in the last row.
    struct _MATRIX
    {
        float m[4][4] = {};

        _MATRIX() = default;
        _MATRIX(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24, float m31,
                float m32, float m33, float m34, float m41, float m42, float m43, float m44);

        float& operator()(int row, int column) { return m[row][column]; }
        float operator()(int row, int column) const { return m[row][column]; }
        operator float*() { return &m[0][0]; }
        operator const float*() const { return &m[0][0]; }
    };

    // What a file loader would report about the image it read.
    struct _IMAGE_INFO
    {
        d3dsoft::UINT Width;
        d3dsoft::UINT Height;
        d3dsoft::UINT Depth;
        d3dsoft::UINT MipLevels;
        d3dsoft::D3DFORMAT Format;
        d3dsoft::DWORD ResourceType;
        d3dsoft::DWORD ImageFileFormat;
    };

    bool MatrixIsIdentity(const _MATRIX* m);
    // out may be m1 or m2.
    _MATRIX* MatrixMultiply(_MATRIX* out, const _MATRIX* m1, const _MATRIX* m2);
    // The determinant is not reported; a singular matrix gives a result that is not finite.
    _MATRIX* MatrixInverse(_MATRIX* out, float* determinant, const _MATRIX* m);
    _MATRIX* MatrixTranspose(_MATRIX* out, const _MATRIX* m);
    // The plane as a row vector × m, not normalised: pass the inverse transpose of the point transform.
    _PLANE* PlaneTransform(_PLANE* out, const _PLANE* plane, const _MATRIX* m);

    // Converts the source rectangle of srcMemory into destSurface at the top-left corner of destRect
    // (the whole surface when null). No scaling, filtering, palette or colour key: a source larger
    // than the destination is cut to it.
    d3dsoft::HRESULT LoadSurfaceFromMemory(d3dsoft::iSurface* destSurface, const d3dsoft::PALETTEENTRY* destPalette,
                                           const d3dsoft::RECT* destRect, const void* srcMemory,
                                           d3dsoft::D3DFORMAT srcFormat, d3dsoft::UINT srcPitch,
                                           const d3dsoft::PALETTEENTRY* srcPalette, const d3dsoft::RECT* srcRect,
                                           d3dsoft::DWORD filter, d3dsoft::D3DCOLOR colorKey);

    // Corrects the size, mip count and format that may be given to what the device can make.
    d3dsoft::HRESULT CheckTextureRequirements(d3dsoft::iDevice* device, d3dsoft::UINT* width, d3dsoft::UINT* height,
                                              d3dsoft::UINT* mipLevels, d3dsoft::DWORD usage,
                                              d3dsoft::D3DFORMAT* format, d3dsoft::D3DPOOL pool);

    d3dsoft::HRESULT CreateTexture(d3dsoft::iDevice* device, d3dsoft::UINT width, d3dsoft::UINT height,
                                   d3dsoft::UINT mipLevels, d3dsoft::DWORD usage, d3dsoft::D3DFORMAT format,
                                   d3dsoft::D3DPOOL pool, d3dsoft::iTexture** texture);

    // Not supported by our render system: each throws Ogre::UnimplementedException.
    d3dsoft::HRESULT LoadSurfaceFromSurface(d3dsoft::iSurface* destSurface, const d3dsoft::PALETTEENTRY* destPalette,
                                            const d3dsoft::RECT* destRect, d3dsoft::iSurface* srcSurface,
                                            const d3dsoft::PALETTEENTRY* srcPalette, const d3dsoft::RECT* srcRect,
                                            d3dsoft::DWORD filter, d3dsoft::D3DCOLOR colorKey);
    d3dsoft::HRESULT LoadVolumeFromVolume(d3dsoft::iVolume* destVolume, const d3dsoft::PALETTEENTRY* destPalette,
                                          const d3dsoft::D3DBOX* destBox, d3dsoft::iVolume* srcVolume,
                                          const d3dsoft::PALETTEENTRY* srcPalette, const d3dsoft::D3DBOX* srcBox,
                                          d3dsoft::DWORD filter, d3dsoft::D3DCOLOR colorKey);
    d3dsoft::HRESULT LoadVolumeFromMemory(d3dsoft::iVolume* destVolume, const d3dsoft::PALETTEENTRY* destPalette,
                                          const d3dsoft::D3DBOX* destBox, const void* srcMemory,
                                          d3dsoft::D3DFORMAT srcFormat, d3dsoft::UINT srcRowPitch,
                                          d3dsoft::UINT srcSlicePitch, const d3dsoft::PALETTEENTRY* srcPalette,
                                          const d3dsoft::D3DBOX* srcBox, d3dsoft::DWORD filter,
                                          d3dsoft::D3DCOLOR colorKey);
    d3dsoft::HRESULT CreateVolumeTexture(d3dsoft::iDevice* device, d3dsoft::UINT width, d3dsoft::UINT height,
                                         d3dsoft::UINT depth, d3dsoft::UINT mipLevels, d3dsoft::DWORD usage,
                                         d3dsoft::D3DFORMAT format, d3dsoft::D3DPOOL pool,
                                         d3dsoft::iVolumeTexture** texture);
    d3dsoft::HRESULT FilterTexture(d3dsoft::iTexture* texture, const d3dsoft::PALETTEENTRY* palette,
                                   d3dsoft::UINT srcLevel, d3dsoft::DWORD filter);
    d3dsoft::HRESULT CreateCubeTextureFromFileInMemoryEx(d3dsoft::iDevice* device, const void* data,
                                                         d3dsoft::UINT dataSize, d3dsoft::UINT size,
                                                         d3dsoft::UINT mipLevels, d3dsoft::DWORD usage,
                                                         d3dsoft::D3DFORMAT format, d3dsoft::D3DPOOL pool,
                                                         d3dsoft::DWORD filter, d3dsoft::DWORD mipFilter,
                                                         d3dsoft::D3DCOLOR colorKey, _IMAGE_INFO* info,
                                                         d3dsoft::PALETTEENTRY* palette,
                                                         d3dsoft::iCubeTexture** texture);
    d3dsoft::HRESULT CreateVolumeTextureFromFileInMemoryEx(
        d3dsoft::iDevice* device, const void* data, d3dsoft::UINT dataSize, d3dsoft::UINT width,
        d3dsoft::UINT height, d3dsoft::UINT depth, d3dsoft::UINT mipLevels, d3dsoft::DWORD usage,
        d3dsoft::D3DFORMAT format, d3dsoft::D3DPOOL pool, d3dsoft::DWORD filter, d3dsoft::DWORD mipFilter,
        d3dsoft::D3DCOLOR colorKey, _IMAGE_INFO* info, d3dsoft::PALETTEENTRY* palette,
        d3dsoft::iVolumeTexture** texture);
    d3dsoft::HRESULT CreateTextureFromFileInMemoryEx(d3dsoft::iDevice* device, const void* data,
                                                     d3dsoft::UINT dataSize, d3dsoft::UINT width,
                                                     d3dsoft::UINT height, d3dsoft::UINT mipLevels,
                                                     d3dsoft::DWORD usage, d3dsoft::D3DFORMAT format,
                                                     d3dsoft::D3DPOOL pool, d3dsoft::DWORD filter,
                                                     d3dsoft::DWORD mipFilter, d3dsoft::D3DCOLOR colorKey,
                                                     _IMAGE_INFO* info, d3dsoft::PALETTEENTRY* palette,
                                                     d3dsoft::iTexture** texture);
    d3dsoft::HRESULT CheckCubeTextureRequirements(d3dsoft::iDevice* device, d3dsoft::UINT* size,
                                                  d3dsoft::UINT* mipLevels, d3dsoft::DWORD usage,
                                                  d3dsoft::D3DFORMAT* format, d3dsoft::D3DPOOL pool);
    d3dsoft::HRESULT CheckVolumeTextureRequirements(d3dsoft::iDevice* device, d3dsoft::UINT* width,
                                                    d3dsoft::UINT* height, d3dsoft::UINT* depth,
                                                    d3dsoft::UINT* mipLevels, d3dsoft::DWORD usage,
                                                    d3dsoft::D3DFORMAT* format, d3dsoft::D3DPOOL pool);
    d3dsoft::HRESULT CreateCubeTexture(d3dsoft::iDevice* device, d3dsoft::UINT size, d3dsoft::UINT mipLevels,
                                       d3dsoft::DWORD usage, d3dsoft::D3DFORMAT format, d3dsoft::D3DPOOL pool,
                                       d3dsoft::iCubeTexture** texture);
}
