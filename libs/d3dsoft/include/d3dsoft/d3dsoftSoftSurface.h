// A surface kept in main memory: rows of pixels padded to four bytes, and one lock at a time.
#pragma once

#include "d3dsoft/d3dsoftSurface.h"

#include <vector>

namespace d3dsoft
{
    class cSoftSurface : public iSurface
    {
    public:
        cSoftSurface(UINT width, UINT height, D3DFORMAT format, DWORD usage, D3DPOOL pool);

        HRESULT getDesc(D3DSURFACE_DESC* desc) override;
        HRESULT lockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
        HRESULT unlockRect() override;

        bool isLocked() const { return m_locked; }

    private:
        D3DSURFACE_DESC m_desc;
        std::size_t m_pitch;
        std::vector<BYTE> m_pixels;
        bool m_locked = false;
    };
}
