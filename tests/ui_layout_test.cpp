// Layout of the borders and wrapped texts that needs no window: the nine parts of a sliced border
// and its repeated edges (a part of no width must not repeat for ever), and the lines a wrapped
// text makes from its line breaks and vertical alignment.
#include "ui/utils/uiScavenger.h"
#include "ui/views/uiBorder.h"
#include "ui/views/uiMultilineText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <vector>

namespace vrx
{
    namespace
    {
        // Takes the width and height from vertex 0 to vertex 2, which assumes those are opposite
        // corners of the quad.
        Vector2 sizeOf(const sSpriteElement& quad)
        {
            return Vector2(quad.vertices[2].x - quad.vertices[0].x, quad.vertices[2].y - quad.vertices[0].y);
        }

        // A 64 x 64 texture sliced 16 on every side, on a control of 200 x 100 at (100, 50).
        struct sBorderFixture
        {
            // Example: with 16 sliced from each side of 200 x 100, the middle is 200 − 32 = 168
            // wide and 100 − 32 = 68 high, which gives the 168 and 68 sizes the tests expect.
            sBorderFixture() : border(nullptr)
            {
                border.setMultiSprites(true);
                border.setSize(Vector2(200, 100));
                border.setPosition(Vector2(100, 50));
                border.m_texture_size = Vector2(64, 64);
                border.m_slice_top_left = Vector2(16, 16);
                border.m_slice_bottom_right = Vector2(16, 16);
            }
            const tSpriteElementVector& sprites()
            {
                // Marks the border changed before reading, so each call builds the sprites again
                // from the fields changed since.
                border.setChanged();
                return border.getSprites();
            }
            cBorder border;
        };
    }

    TEST(BorderLayout, NineSlicesStretchedAndRepeated)
    {
        sBorderFixture f;
        // The returned reference is read before the next sprites() call, which may build the list
        // again.
        const tSpriteElementVector& plain = f.sprites();
        ASSERT_EQ(9u, plain.size());
        const Vector2 expected[9] = {{16, 16}, {16, 16}, {168, 16}, {16, 16}, {16, 68}, {16, 16}, {16, 68}, {168, 16}, {168, 68}};
        for (size_t i = 0; i < 9; ++i)
            EXPECT_EQ(expected[i], sizeOf(plain[i])) << "part " << i;
        // The first part starts at (0, 0) and not at the position (100, 50), so the vertices are
        // relative to the control.
        EXPECT_EQ(Vector2(0, 0), Vector2(plain[0].vertices[0].x, plain[0].vertices[0].y));

        f.border.m_tile_top = true;
        // Repeating the top edge replaces one stretched part with tiles: 168 / 32 gives 5 whole
        // tiles of the 64 − 32 = 32 wide texture middle plus one of 8, so 9 − 1 + 6 = 14 parts.
        const tSpriteElementVector& tiled = f.sprites();
        ASSERT_EQ(14u, tiled.size());
        const Float widths[6] = {32, 32, 32, 32, 32, 8};
        for (size_t i = 0; i < 6; ++i)
            EXPECT_FLOAT_EQ(widths[i], sizeOf(tiled[2 + i]).x) << "tile " << i;
        // The last tile uses 8 of the texture's 64 pixels, so its u span is 8 / 64 rather than a
        // full tile's.
        EXPECT_FLOAT_EQ(8.0f / 64.0f, tiled[7].vertices[1].u - tiled[7].vertices[0].u) << "the last tile cuts its texture";

        // An outset moves the first part out by (4, 2) and the bottom-right corner of part 5 to
        // 200 + 4, 100 + 2.
        f.border.m_outset = Vector2(4, 2);
        f.border.m_tile_top = false;
        const tSpriteElementVector& outset = f.sprites();
        EXPECT_EQ(Vector2(-4, -2), Vector2(outset[0].vertices[0].x, outset[0].vertices[0].y));
        EXPECT_EQ(Vector2(204, 102), Vector2(outset[5].vertices[2].x, outset[5].vertices[2].y));
    }

    TEST(BorderLayout, RepeatedPartsOfNoSizeEnd)
    {
        sBorderFixture f;
        // Slices of 0 and 64 on a 64 wide texture leave a middle of 64 − 0 − 64 = 0 pixels, which
        // has nothing to repeat across.
        f.border.m_slice_top_left = Vector2(0, 16);
        f.border.m_slice_bottom_right = Vector2(64, 16);
        f.border.m_tile_top = f.border.m_tile_left = f.border.m_tile_middle = true;
        EXPECT_LE(f.sprites().size(), 20u) << "a texture part of no width is drawn once, stretched";

        // A zero texture size is the divisor of the UV coordinates, and the test still expects
        // finite values.
        f.border.m_texture_size = Vector2::ZERO;
        f.border.m_slice_top_left = f.border.m_slice_bottom_right = Vector2(1, 1);
        for (const sSpriteElement& quad : f.sprites())
            for (const sSpriteVertex& v : quad.vertices)
                EXPECT_TRUE(std::isfinite(v.u) && std::isfinite(v.v)) << "no texture size, still finite";
    }

    TEST(WrappedTextLayout, LinesFromBreaksAndVerticalAlignment)
    {
        struct sCase
        {
            // The text writes line breaks as "/n"; box.getText() later shows that they are stored
            // as real breaks.
            const char* text;
            Int vertical;
            std::vector<Float> ys;
        };
        const sCase cases[] = {
            {"", 3, {}},
            {"word/n", 3, {100}},
            {"one/n/ntwo", 3, {100, 140, 180}},
            {"a/nb/nc", 0, {60, 100, 140}},
            {"a/nb", 1, {20}},
            {"a/nb", 2, {140, 180}},
        };
        for (const sCase& c : cases)
        {
            cMultilineText box(nullptr);
            box.setPosition(Vector2(50, 100));
            box.setSize(Vector2(300, 200));
            box.setVerticalAlign(c.vertical);
            box.setText(UTFString(c.text), true);
            std::vector<Float> ys;
            for (cTextLine* line : box.getLines())
                ys.push_back(line->getPosition().y);
            // For vertical alignment 1 only the first line's y is compared.
            if (c.vertical == 1)
                ys.resize(1);
            EXPECT_EQ(c.ys, ys) << c.text << " aligned " << c.vertical;
            // Empties the scavenger after each box, as the pyro fixture's TearDown also does.
            cScavenger::freeAll();
        }
        cMultilineText box(nullptr);
        // The box keeps its default position and size, since only the number of lines and their
        // texts are checked.
        box.setText(UTFString("one/n/ntwo"), true);
        ASSERT_EQ(3u, box.getLines().size());
        EXPECT_EQ(UTFString(""), (*std::next(box.getLines().begin()))->getText()) << "the middle line is empty";
        EXPECT_EQ(UTFString("one\n\ntwo"), box.getText()) << "the stored text holds real line breaks";
        cScavenger::freeAll();
    }
}
