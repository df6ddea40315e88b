// The sheet of every unit type's look, drawn in the game's window from the built data as the
// unit_sheet tool draws it: its pages are written as "UnitSheet<page>.png" beside the other window
// tests' pictures (a copy of each is kept in tests/screenshots). A player tells the types apart
// without their tooltips: every type's look differs from every other type's over much of what they
// cover, every upgrade level from the one before and covers no less of the screen. The game shows
// a building for sale and a damaged one in the look of an idle one: their colours alone tell them
// from each other and from the player's own, and the damaged sign sits in its bubble.
#include "DialogFixture.h"
#include "UnitSheet.h"

#include <OgreImage.h>
#include <OgreRenderWindow.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace vrx::test
{
    namespace
    {
        using tool::cUnitSheet;

        // The least share of what two looks cover that differs between them: two types, one
        // upgrade level and the next.
        constexpr float kTypesApart = 0.55f;
        constexpr float kLevelsApart = 0.35f;
        // How far apart, on average, the hues of a building's pixels lie in two of its showings
        // (the player's own, for sale, damaged): the shares of red, green and blue in a pixel's
        // colour, summed over the three. A step in lightness alone does not tell a building for
        // sale or damaged from a darker one.
        constexpr float kHuesApart = 0.1f;
        // Pixels darker than this (outlines, shadows) carry no hue worth telling.
        constexpr float kDark = 0.3f;
        // How far a status bubble's tail may reach down over the top of its building's picture, and
        // how far over the top of its tallest level it may float.
        constexpr float kBubbleOverlap = 3.0f;
        constexpr float kBubbleGap = 12.0f;

        class UnitSheetWindow : public DialogFixture
        {
        protected:
            void SetUp() override
            {
                DialogFixture::SetUp();
                m_root = own(new cView(nullptr));
                m_root->show();
                m_root->enable();
                Ogre::RenderWindow* window = cEngine::getSingleton().getRenderWindow();
                m_sheet.reset(new cUnitSheet(m_root, static_cast<Float>(window->getWidth()),
                                             static_cast<Float>(window->getHeight()), 10));
                m_sheet->showPage(m_sheet->pages());
                ASSERT_TRUE(m_app.frames(3));
                m_ground = m_app.windowImage("UnitSheetGround.png");
                for (int page = 0; page < m_sheet->pages(); ++page)
                {
                    m_sheet->showPage(page);
                    ASSERT_TRUE(m_app.frames(3));
                    m_pages.push_back(m_app.windowImage("UnitSheet" + std::to_string(page + 1) + ".png"));
                }
            }

            void TearDown() override
            {
                m_sheet.reset();
                DialogFixture::TearDown();
            }

            // The look's colour at an offset from its unit's position, and whether the look covers
            // the ground there.
            bool at(const cUnitSheet::sCell& cell, int dx, int dy, Ogre::ColourValue& colour) const
            {
                const int x = static_cast<int>(cell.origin.x) + dx, y = static_cast<int>(cell.origin.y) + dy;
                const Ogre::Image& image = m_pages[cell.page];
                if (x < cell.box.left || x >= cell.box.right || y < cell.box.top || y >= cell.box.bottom || x < 0 ||
                    y < 0 || x >= static_cast<int>(image.getWidth()) || y >= static_cast<int>(image.getHeight()))
                    return false;
                colour = image.getColourAt(x, y, 0);
                return distance(colour, m_ground.getColourAt(x, y, 0)) > kSame;
            }

            static float distance(const Ogre::ColourValue& a, const Ogre::ColourValue& b)
            {
                return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
            }

            struct sCompared
            {
                int covered = 0;
                int differing = 0;
                // Covered by one of the two only: where their outlines differ.
                int outline = 0;
                float share() const { return covered ? static_cast<float>(differing) / covered : 0.0f; }
                float outlineShare() const { return covered ? static_cast<float>(outline) / covered : 0.0f; }
            };

            // Two looks laid over each other at their units' positions: the pixels either covers,
            // and those where only one covers or their colours differ.
            sCompared compare(const cUnitSheet::sCell& a, const cUnitSheet::sCell& b) const
            {
                sCompared out;
                const int left = static_cast<int>(std::min(a.box.left - a.origin.x, b.box.left - b.origin.x));
                const int right = static_cast<int>(std::max(a.box.right - a.origin.x, b.box.right - b.origin.x));
                const int top = static_cast<int>(std::min(a.box.top - a.origin.y, b.box.top - b.origin.y));
                const int bottom = static_cast<int>(std::max(a.box.bottom - a.origin.y, b.box.bottom - b.origin.y));
                for (int dy = top; dy < bottom; ++dy)
                    for (int dx = left; dx < right; ++dx)
                    {
                        Ogre::ColourValue ca, cb;
                        const bool ina = at(a, dx, dy, ca), inb = at(b, dx, dy, cb);
                        if (!ina && !inb)
                            continue;
                        ++out.covered;
                        if (ina != inb || distance(ca, cb) > kSame)
                            ++out.differing;
                        if (ina != inb)
                            ++out.outline;
                    }
                return out;
            }

            // How far apart the hues of two showings of a building lie on average, over the pixels
            // of the building's picture that both cover (not a sign over one of them).
            float huesApart(const cUnitSheet::sCell& a, const cUnitSheet::sCell& b) const
            {
                const auto hue = [](const Ogre::ColourValue& c, float share[3]) {
                    const float sum = c.r + c.g + c.b;
                    share[0] = c.r / sum;
                    share[1] = c.g / sum;
                    share[2] = c.b / sum;
                    return sum > kDark;
                };
                float apart = 0;
                int pixels = 0;
                const int top = static_cast<int>(std::max({a.box.top - a.origin.y, b.box.top - b.origin.y, a.marks, b.marks}));
                const int bottom = static_cast<int>(std::min(a.box.bottom - a.origin.y, b.box.bottom - b.origin.y));
                const int left = static_cast<int>(std::max(a.box.left - a.origin.x, b.box.left - b.origin.x));
                const int right = static_cast<int>(std::min(a.box.right - a.origin.x, b.box.right - b.origin.x));
                for (int dy = top; dy < bottom; ++dy)
                    for (int dx = left; dx < right; ++dx)
                    {
                        Ogre::ColourValue ca, cb;
                        float ha[3], hb[3];
                        if (!at(a, dx, dy, ca) || !at(b, dx, dy, cb) || !hue(ca, ha) || !hue(cb, hb))
                            continue;
                        apart += std::fabs(ha[0] - hb[0]) + std::fabs(ha[1] - hb[1]) + std::fabs(ha[2] - hb[2]);
                        ++pixels;
                    }
                return pixels ? apart / static_cast<float>(pixels) : 0.0f;
            }

            // The height of the highest point the look covers, from its unit's position.
            int topOf(const cUnitSheet::sCell& cell) const
            {
                Ogre::ColourValue colour;
                for (int dy = static_cast<int>(cell.box.top - cell.origin.y); dy < cell.box.bottom - cell.origin.y; ++dy)
                    for (int dx = static_cast<int>(cell.box.left - cell.origin.x); dx < cell.box.right - cell.origin.x; ++dx)
                        if (at(cell, dx, dy, colour))
                            return dy;
                return 0;
            }

            const cUnitSheet::sCell* find(const std::string& type, int level, cUnitSheet::eShown shown) const
            {
                for (const cUnitSheet::sCell& cell : m_sheet->cells())
                    if (cell.type == type && cell.level == level && cell.shown == shown)
                        return &cell;
                return nullptr;
            }

            static constexpr float kSame = 0.08f;
            cView* m_root = nullptr;
            std::unique_ptr<cUnitSheet> m_sheet;
            Ogre::Image m_ground;
            std::vector<Ogre::Image> m_pages;
        };
    }

    TEST_F(UnitSheetWindow, EveryTypeAndLevelReadsApartFromTheOthers)
    {
        std::vector<const cUnitSheet::sCell*> own;
        for (const cUnitSheet::sCell& cell : m_sheet->cells())
            if (cell.shown == cUnitSheet::OWN)
                own.push_back(&cell);
        ASSERT_GT(own.size(), 40u);
        for (size_t i = 0; i < own.size(); ++i)
        {
            const cUnitSheet::sCell& a = *own[i];
            SCOPED_TRACE(a.label());
            EXPECT_GT(compare(a, a).covered, 200) << "the look hardly shows";
            EXPECT_EQ(0, compare(a, a).differing);
            for (size_t j = i + 1; j < own.size(); ++j)
            {
                const cUnitSheet::sCell& b = *own[j];
                if (b.type == a.type)
                    continue;
                EXPECT_LT(kTypesApart, compare(a, b).share()) << "looks like " << b.label();
            }
            if (const cUnitSheet::sCell* next = find(a.type, a.level + 1, cUnitSheet::OWN))
            {
                const sCompared levels = compare(a, *next);
                EXPECT_LT(kLevelsApart, levels.share()) << "looks like " << next->label();
                EXPECT_LE(compare(a, a).covered, compare(*next, *next).covered) << next->label() << " is smaller";
            }
        }
    }

    // At most one status sign shows over a building, the last asked for (a damaged building without
    // power shows the power sign), and none says "for sale": the colour of the look alone tells the
    // player's own building, one for sale and a damaged one apart, at every upgrade level.
    TEST_F(UnitSheetWindow, OwnForSaleAndDamagedBuildingsReadApartByTheirColours)
    {
        int buildings = 0;
        for (const cUnitSheet::sCell& own : m_sheet->cells())
        {
            const cUnitSheet::sCell* sale = find(own.type, own.level, cUnitSheet::FOR_SALE);
            const cUnitSheet::sCell* damaged = find(own.type, own.level, cUnitSheet::DAMAGED);
            if (own.shown != cUnitSheet::OWN || !sale)
                continue;
            ++buildings;
            SCOPED_TRACE(own.label());
            ASSERT_TRUE(damaged);
            EXPECT_LE(kHuesApart, huesApart(own, *sale)) << "for sale looks like the player's own";
            EXPECT_LE(kHuesApart, huesApart(own, *damaged)) << "damaged looks like the player's own";
            EXPECT_LE(kHuesApart, huesApart(*sale, *damaged)) << "damaged looks like for sale";
        }
        EXPECT_GT(buildings, 20);
    }

    // The game grows the damaged sign to its bubble's size: the sign stands in the bubble's body
    // and leaves its tail, which points down at the building, white.
    TEST_F(UnitSheetWindow, TheDamagedSignLeavesItsBubblesTailWhite)
    {
        iXml* prototype = nullptr;
        ASSERT_TRUE(cXmlManager::loadDocument("Game.xml")->getXml()->getChild("StatusBubble", prototype) && prototype);
        Vector2 bubble(0, 0);
        parseValue(bubble, prototype->getAttribute("Size"));
        // The tail of the bubble's picture, a 40 x 44 drawing: from the body's foot to its point.
        const int from = static_cast<int>(bubble.y * 34 / 44), to = static_cast<int>(bubble.y * 38 / 44);
        int signs = 0;
        for (const cUnitSheet::sCell& cell : m_sheet->cells())
        {
            if (cell.shown != cUnitSheet::DAMAGED)
                continue;
            ++signs;
            SCOPED_TRACE(cell.label());
            const Ogre::Image& image = m_pages[cell.page];
            const int x = static_cast<int>(cell.origin.x + cell.status.x);
            const int top = static_cast<int>(cell.origin.y + cell.marks - bubble.y);
            for (int y = top + from; y <= top + to; ++y)
                EXPECT_GT(kSame, distance(image.getColourAt(x, y, 0), Ogre::ColourValue::White)) << "at " << y - top;
        }
        EXPECT_GT(signs, 20);
    }

    // A unit's status bubble rises to stand just over the highest point of its building at every
    // level (a sign, a mast, a flag, a chimney's smoke), not over its roof or its sign, and not high
    // in the sky over its tallest level.
    TEST_F(UnitSheetWindow, EveryStatusBubbleStandsJustOverItsBuilding)
    {
        iXml* prototype = nullptr;
        ASSERT_TRUE(cXmlManager::loadDocument("Game.xml")->getXml()->getChild("StatusBubble", prototype) && prototype);
        Vector2 bubble(0, 0);
        parseValue(bubble, prototype->getAttribute("Size"));
        ASSERT_LT(0.0f, bubble.y);
        const Float rise = cGameConfig::getSingleton().m_show_status_offset.y;
        int buildings = 0;
        for (const cUnitSheet::sCell& cell : m_sheet->cells())
        {
            if (cell.shown != cUnitSheet::OWN || !find(cell.type, 0, cUnitSheet::FOR_SALE))
                continue;
            ++buildings;
            SCOPED_TRACE(cell.label());
            const Float bottom = cell.status.y + rise + bubble.y / 2;
            EXPECT_LE(bottom, topOf(cell) + kBubbleOverlap) << "the bubble covers the building's top";
            if (!find(cell.type, cell.level + 1, cUnitSheet::OWN))
            {
                EXPECT_GE(bottom, topOf(cell) - kBubbleGap) << "the bubble floats over the building";
            }
        }
        EXPECT_GT(buildings, 20);
    }
}
