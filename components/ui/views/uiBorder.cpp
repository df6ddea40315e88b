/*
 * Draws a picture as a nine-slice border. The texture rectangle and the view's rectangle, grown by
 * the outset, are each cut at the slice margins into a three-by-three grid. loadXML reads the
 * margins and tiling flags, and a loaded texture's real size replaces the TextureSize attribute.
 * makeSprites walks the nine parts in drawing order, and addSlice stretches each part or repeats
 * it at texture size. addQuad turns each pair of texture and screen rectangles into one sprite,
 * with texture coordinates, tint, alpha and rotation about the border's position.
 */
#include "uiBorder.h"
#include "vrxCallStack.h"
#include "vrxGeometry.h"
#include "vrxParsers.h"
#include "vrxXml.h"

#include <OgreTexture.h>

#include <algorithm>
#include <utility>

namespace vrx
{
    namespace
    {
        // Far more tiles than any screen shows; a repeated part never makes more than this.
        const int kMaxTiles = 4096;
    }

    cBorder::cBorder(cView* parent) : cPicture(parent) {}

    void cBorder::loadXML(iXml* xml)
    {
        VRX_TRY
        cPicture::loadXML(xml);
        setMultiSprites(true);
        parseValue(m_texture_size, xml->getAttribute("TextureSize"));
        // Runs after TextureSize is parsed, so a loaded texture's own size always wins over the
        // attribute.
        if (m_picture)
        {
            const Ogre::Texture* texture = static_cast<const Ogre::Texture*>(m_picture.get());
            m_texture_size = Vector2(static_cast<Float>(texture->getWidth()), static_cast<Float>(texture->getHeight()));
        }
        parseValue(m_slice_top_left, xml->getAttribute("SliceTopLeft"));
        parseValue(m_slice_bottom_right, xml->getAttribute("SliceBottomRight"));
        parseValue(m_outset, xml->getAttribute("Outset"));
        parseValue(m_tile_top, xml->getAttribute("TileTop"));
        parseValue(m_tile_left, xml->getAttribute("TileLeft"));
        parseValue(m_tile_right, xml->getAttribute("TileRight"));
        parseValue(m_tile_bottom, xml->getAttribute("TileBottom"));
        parseValue(m_tile_middle, xml->getAttribute("TileMiddle"));
        VRX_CATCH("void cBorder::loadXML(iXML* xml_doc)")
    }

    void cBorder::makeSprites(tSpriteElementVector& sprites, UInt, Float alpha)
    {
        VRX_TRY
        sprites.clear();
        FloatRect d = getRect();
        inflateRect(d, m_outset);
        const FloatRect t(0, 0, m_texture_size.x, m_texture_size.y);
        const Float L = m_slice_top_left.x, Tp = m_slice_top_left.y;
        const Float R = m_slice_bottom_right.x, B = m_slice_bottom_right.y;
        // Columns and rows pick between four edges. A 100-wide rectangle with L 10 and R 20 has
        // columns spanning 0 to 10, 10 to 80 and 80 to 100.
        auto cut = [&](const FloatRect& r, int column, int row) {
            const Float xs[4] = {r.left, r.left + L, r.right - R, r.right};
            const Float ys[4] = {r.top, r.top + Tp, r.bottom - B, r.bottom};
            return FloatRect(xs[column], ys[row], xs[column + 1], ys[row + 1]);
        };
        // (column, row, repeat) in drawing order: corners and edges, then the middle.
        const struct
        {
            int column, row;
            Bool repeat;
        } parts[9] = {{0, 0, false}, {2, 0, false}, {1, 0, m_tile_top}, {0, 2, false}, {0, 1, m_tile_left},
                      {2, 2, false}, {2, 1, m_tile_right}, {1, 2, m_tile_bottom}, {1, 1, m_tile_middle}};
        for (const auto& part : parts)
            addSlice(sprites, cut(t, part.column, part.row), cut(d, part.column, part.row), alpha, part.repeat);
        VRX_CATCH("void cBorder::makeSprites( VECTOR(iGraphics::sSprite)& _sprites, UInt _frame, Float _alpha )")
    }

    void cBorder::addSlice(tSpriteElementVector& sprites, const FloatRect& t, const FloatRect& d, Float alpha, Bool repeat)
    {
        VRX_TRY
        if (!repeat)
        {
            addQuad(sprites, t, d, alpha);
            return;
        }
        const Float tw = t.right - t.left, th = t.bottom - t.top;
        // A texture part of no size cannot be repeated: it is stretched like an untiled part.
        if (!(tw > 0) || !(th > 0))
        {
            addQuad(sprites, t, d, alpha);
            return;
        }
        // nx and ny count tiles, the last one partial. A 100-wide part with a 30-wide texture
        // gives nx 3.33, so i runs from 0 to 3. The fourth piece is 10 wide and uses only the
        // first 10 texels of the part. An empty or inverted part gives no tiles.
        const Float nx = (d.right - d.left) / tw, ny = (d.bottom - d.top) / th;
        // tiles counts quads across both loops; once it reaches kMaxTiles, both loops stop.
        int tiles = 0;
        for (int i = 0; i < nx && tiles < kMaxTiles; ++i)
            for (int j = 0; j < ny && tiles < kMaxTiles; ++j, ++tiles)
            {
                const Float x = d.left + static_cast<Float>(i) * tw, y = d.top + static_cast<Float>(j) * th;
                const FloatRect piece(x, y, std::min(x + tw, d.right), std::min(y + th, d.bottom));
                const FloatRect texture(t.left, t.top, t.left + (piece.right - piece.left), t.top + (piece.bottom - piece.top));
                addQuad(sprites, texture, piece, alpha);
            }
        VRX_CATCH("cBorder::addSlice")
    }

    void cBorder::addQuad(tSpriteElementVector& sprites, const FloatRect& t, const FloatRect& d, Float alpha)
    {
        VRX_TRY
        // Without any texture size the coordinates would not be finite: the whole texture is used.
        const Vector2 size(m_texture_size.x > 0 ? m_texture_size.x : 1, m_texture_size.y > 0 ? m_texture_size.y : 1);
        const Bool known = m_texture_size.x > 0 && m_texture_size.y > 0;
        // With a known size, coordinates are texels over the texture size: a part from 10 to 30 on
        // a 200-wide texture gives u from 0.05 to 0.15.
        Float uL = known ? t.left / size.x : 0, uR = known ? uL + (t.right - t.left) / size.x : 1;
        Float vT = known ? t.top / size.y : 0, vB = known ? vT + (t.bottom - t.top) / size.y : 1;
        // Mirroring swaps the edge coordinates, so the part is drawn flipped inside the same
        // screen rectangle.
        if (m_inverce_x)
            std::swap(uL, uR);
        if (m_inverce_y)
            std::swap(vT, vB);
        const Vector2 corners[4] = {Vector2(d.left, d.top), Vector2(d.right, d.top), Vector2(d.right, d.bottom),
                                    Vector2(d.left, d.bottom)};
        const Float us[4] = {uL, uR, uR, uL};
        const Float vs[4] = {vT, vT, vB, vB};
        // A turned border turns about its own centre, as its hit test does.
        const Ogre::Matrix3 rotation = makeRotationMatrix(m_angle);
        // Only the alpha channel takes the root transparency and the fade alpha; 0.5 root, 0.8
        // fade and colour alpha 1 give 0.4, while r, g and b stay as the colour has them.
        const Float a = getRootTransparency() * alpha * m_color.a;
        sSpriteElement sprite;
        for (int k = 0; k < 4; ++k)
        {
            // Each corner is rotated relative to m_position; an angle of zero skips the matrix and
            // keeps the corners as they are.
            const Vector2 p = m_angle != 0.0f ? m_position + transformVector2(corners[k] - m_position, rotation) : corners[k];
            sSpriteVertex& v = sprite.vertices[k];
            v.x = p.x;
            v.y = p.y;
            v.u = us[k];
            v.v = vs[k];
            v.r = m_color.r;
            v.g = m_color.g;
            v.b = m_color.b;
            v.a = a;
        }
        // Without a picture the sprite carries texture handle 0.
        sprite.texture = m_picture ? m_picture->getHandle() : 0;
        sprite.renderType = m_render_type;
        sprites.push_back(sprite);
        VRX_CATCH("cBorder::addQuad")
    }
}
