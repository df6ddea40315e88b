// A frame or panel of any size drawn from one texture by nine-slicing: the corners at their own
// size, the edges and the middle stretched or repeated.
#pragma once

#include "uiPicture.h"

namespace vrx
{
    class cBorder : public cPicture
    {
    public:
        explicit cBorder(cView* parent);
        ~cBorder() override = default;

        void loadXML(iXml* xml) override;
        void makeSprites(tSpriteElementVector& sprites, UInt frame, Float alpha) override;

        Vector2 m_texture_size = Vector2::ZERO;
        Vector2 m_slice_top_left = Vector2::ZERO;
        Vector2 m_slice_bottom_right = Vector2::ZERO;
        Vector2 m_outset = Vector2::ZERO;
        Bool m_tile_top = false;
        Bool m_tile_left = false;
        Bool m_tile_right = false;
        Bool m_tile_bottom = false;
        Bool m_tile_middle = false;

    protected:
        void addSlice(tSpriteElementVector& sprites, const FloatRect& t, const FloatRect& d, Float alpha, Bool repeat);
        void addQuad(tSpriteElementVector& sprites, const FloatRect& t, const FloatRect& d, Float alpha);
    };
}
