// The loading screen's hint card for each of the 40 streets, laid out with the game's fonts: the
// hint's title and text keep a margin off the round frame the hint's picture stands in, on the card
// as the screen draws it. The card of street 23 is kept as a picture in the build folder.
#include "DialogFixture.h"
#include "ScreenBoxes.h"
#include "ShippedTexts.h"
#include "UI/Preloader.h"
#include "ui/views/uiMultilineText.h"
#include "vrxParsers.h"

#include <OgreImage.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace vrx::test
{
    namespace
    {
        // Air between the last glyph and the frame's rim, in pixels.
        constexpr Float kMargin = 10.0f;
        constexpr Int kStreets = 40;

        struct sCircle
        {
            Vector2 centre;
            Float radius;
        };

        // The card's round frame: the card's picture is read for the pixels of the frame's inside
        // colour, and their span scaled to the card's size on screen, the rim's stroke added.
        sCircle hintFrame()
        {
            iXml* card = childAt(shippedXml(cPreloader::LAYOUT_FILE), "Background/Card");
            EXPECT_TRUE(card);
            Vector2 at(0, 0), size(0, 0);
            if (card)
            {
                parseValue(at, card->getAttribute("Position"));
                parseValue(size, card->getAttribute("Size"));
            }
            Ogre::Image image;
            image.load(card ? card->getAttribute("Picture") : String(), "GameData");
            const Ogre::ColourValue inside(0xef / 255.0f, 0xe6 / 255.0f, 0xd2 / 255.0f);
            size_t left = image.getWidth(), right = 0, top = image.getHeight(), bottom = 0;
            for (size_t y = 0; y < image.getHeight(); ++y)
                for (size_t x = 0; x < image.getWidth(); ++x)
                {
                    const Ogre::ColourValue c = image.getColourAt(x, y, 0);
                    if (std::abs(c.r - inside.r) < 0.02f && std::abs(c.g - inside.g) < 0.02f &&
                        std::abs(c.b - inside.b) < 0.02f && c.a > 0.9f)
                    {
                        left = std::min(left, x);
                        right = std::max(right, x);
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                    }
                }
            EXPECT_LT(left, right) << "the card has no round frame";
            const Vector2 scale(size.x / static_cast<Float>(image.getWidth()), size.y / static_cast<Float>(image.getHeight()));
            const Vector2 corner = at - size / 2.0f;
            const Vector2 centre(corner.x + (static_cast<Float>(left + right) + 1.0f) / 2.0f * scale.x,
                                 corner.y + (static_cast<Float>(top + bottom) + 1.0f) / 2.0f * scale.y);
            const Float stroke = 2.0f;
            return {centre, (static_cast<Float>(right - left) + 1.0f) / 2.0f * scale.x + stroke};
        }

        class LoadingHints : public DialogFixture
        {
        protected:
            LoadingHints() : DialogFixture(1024, 768) {}
        };
    }

    TEST_F(LoadingHints, EveryStreetsHintKeepsOffThePicturesFrame)
    {
        const sCircle frame = hintFrame();
        for (Int street = 1; street <= kStreets; ++street)
        {
            std::unique_ptr<cPreloader> screen(new cPreloader(static_cast<UInt>(street - 1)));
            // As the game shows it: faded in, its texts laid out by the frames that drew it.
            screen->alphaShow();
            for (Int i = 0; i < 120 && screen->getAlphaFade() != cAlphaBack::AF_NONE; ++i)
                ASSERT_TRUE(m_app.frames(1));
            ASSERT_EQ(cAlphaBack::AF_NONE, screen->getAlphaFade()) << "street " << street;
            for (cMultilineText* text : {screen->m_hint_title, screen->m_hint_descr})
            {
                EXPECT_FALSE(text->getLines().empty()) << "street " << street;
                for (cTextLine* line : text->getLines())
                {
                    const sBox box = lineBox(line);
                    EXPECT_GE(box.clearanceFrom(frame.centre, frame.radius), kMargin)
                        << "street " << street << ": \"" << line->getText().asUTF8() << "\" (" << box.describe()
                        << ") comes that near the frame round " << frame.centre.x << "," << frame.centre.y << " of radius "
                        << frame.radius;
                }
            }
            if (street == 23)
            {
                ASSERT_TRUE(m_app.frames(2, 0.0f));
                m_app.windowImage("Street23.png");
            }
        }
    }
}
