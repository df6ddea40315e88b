/*
 * Keeps one level's pixels in a single byte vector of pitch × height and hands out a pointer into
 * it under a one-at-a-time lock. The description given at construction is returned unchanged.
 */
#include "d3dsoft/d3dsoftSoftSurface.h"

namespace d3dsoft
{
    // The pitch rounds a row up to a multiple of four: 3 pixels of R8G8B8 take 9 bytes and get a
    // pitch of 12.
    cSoftSurface::cSoftSurface(UINT width, UINT height, D3DFORMAT format, DWORD usage, D3DPOOL pool)
        : m_desc{format, usage, pool, width, height},
          // Rows start on four-byte boundaries, as a card's would, so callers must honour the pitch.
          m_pitch((static_cast<std::size_t>(width) * bytesPerPixel(format) + 3) & ~static_cast<std::size_t>(3)),
          m_pixels(m_pitch * height)
    {
    }

    HRESULT cSoftSurface::getDesc(D3DSURFACE_DESC* desc)
    {
        if (!desc)
            return D3DERR_INVALIDCALL;
        *desc = m_desc;
        return D3D_OK;
    }

    // The lock flags are ignored. A given rect must lie inside the surface with left ≤ right and
    // top ≤ bottom, so an empty rect is accepted. The surface is marked locked only after every
    // check has passed.
    HRESULT cSoftSurface::lockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD)
    {
        if (!locked || m_locked)
            return D3DERR_INVALIDCALL;
        RECT area{0, 0, static_cast<LONG>(m_desc.Width), static_cast<LONG>(m_desc.Height)};
        if (rect)
        {
            if (rect->left < 0 || rect->top < 0 || rect->left > rect->right || rect->top > rect->bottom ||
                rect->right > area.right || rect->bottom > area.bottom)
                return D3DERR_INVALIDCALL;
            area = *rect;
        }
        m_locked = true;
        locked->Pitch = static_cast<int>(m_pitch);
        // The pointer lands on the rect's top-left pixel, and the caller steps from row to row by
        // the whole surface's pitch, not by the rect's width.
        locked->pBits = m_pixels.data() + static_cast<std::size_t>(area.top) * m_pitch +
                        static_cast<std::size_t>(area.left) * bytesPerPixel(m_desc.Format);
        return D3D_OK;
    }

    HRESULT cSoftSurface::unlockRect()
    {
        if (!m_locked)
            return D3DERR_INVALIDCALL;
        m_locked = false;
        return D3D_OK;
    }
}
