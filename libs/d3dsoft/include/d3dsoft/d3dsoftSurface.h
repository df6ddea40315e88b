// One level of a texture as the texture helpers see it: its description, and a lock that hands
// out its pixels for a rectangle until it is unlocked.
#pragma once

#include "d3dsoft/d3dsoftTypes.h"

namespace d3dsoft
{
    class iSurface
    {
    public:
        virtual ~iSurface() = default;

        virtual HRESULT getDesc(D3DSURFACE_DESC* desc) = 0;
        // rect null locks the whole surface. A surface holds one lock at a time.
        virtual HRESULT lockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) = 0;
        virtual HRESULT unlockRect() = 0;
    };
}
