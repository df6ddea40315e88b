/*
 * Builds the whole mip chain up front, one surface per level, and answers level queries by index
 * into it. Surfaces handed out stay owned here.
 */
#include "d3dsoft/d3dsoftSoftTexture.h"

#include <algorithm>

namespace d3dsoft
{
    cSoftTexture::cSoftTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool)
    {
        for (UINT level = 0; level < levels; ++level)
        {
            m_levels.push_back(std::make_unique<cSoftSurface>(width, height, format, usage, pool));
            // Each level halves both sides but never goes below 1, so 8 × 2 over four levels gives
            // 8 × 2, 4 × 1, 2 × 1 and 1 × 1.
            width = std::max<UINT>(1, width / 2);
            height = std::max<UINT>(1, height / 2);
        }
    }

    UINT cSoftTexture::getLevelCount() { return static_cast<UINT>(m_levels.size()); }

    HRESULT cSoftTexture::getLevelDesc(UINT level, D3DSURFACE_DESC* desc)
    {
        if (level >= m_levels.size())
            return D3DERR_INVALIDCALL;
        // A null desc is left for the surface to refuse.
        return m_levels[level]->getDesc(desc);
    }

    HRESULT cSoftTexture::getSurfaceLevel(UINT level, iSurface** surface)
    {
        if (!surface || level >= m_levels.size())
            return D3DERR_INVALIDCALL;
        *surface = m_levels[level].get();
        return D3D_OK;
    }
}
