// A texture kept in main memory, one software surface per mip level.
#pragma once

#include "d3dsoft/d3dsoftSoftSurface.h"
#include "d3dsoft/d3dsoftTexture.h"

#include <memory>
#include <vector>

namespace d3dsoft
{
    class cSoftTexture : public iTexture
    {
    public:
        // levels must already be the final count (at least 1).
        cSoftTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool);

        UINT getLevelCount() override;
        HRESULT getLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
        HRESULT getSurfaceLevel(UINT level, iSurface** surface) override;

    private:
        std::vector<std::unique_ptr<cSoftSurface>> m_levels;
    };
}
