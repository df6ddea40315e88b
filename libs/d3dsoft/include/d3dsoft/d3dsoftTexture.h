// A plain 2D texture with its chain of mip levels, each level a surface that the texture owns.
#pragma once

#include "d3dsoft/d3dsoftSurface.h"

namespace d3dsoft
{
    class iTexture
    {
    public:
        virtual ~iTexture() = default;

        virtual UINT getLevelCount() = 0;
        virtual HRESULT getLevelDesc(UINT level, D3DSURFACE_DESC* desc) = 0;
        // The surface stays the texture's and lives as long as the texture.
        virtual HRESULT getSurfaceLevel(UINT level, iSurface** surface) = 0;
    };

    // The device has no cube or volume textures; the names exist so that the helpers that would
    // take them can say so in their signatures.
    class iCubeTexture;
    class iVolumeTexture;
    class iVolume;
}
