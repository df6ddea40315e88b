// The town map in the game's window as a player meets it with 0, 10 and 40 streets won: the picture
// is written as "Map<won>.png" beside the other window tests' pictures (a copy of each is kept in
// tests/screenshots). Each finished street's decoration stands on the puzzle piece its street took
// off the map, clear of every button; the open page names its district and only it; the pieces still
// on the map are plain, with nothing on them that reads as a button; and nothing of the town's
// picture shows half under Back.
#include "GameConfig.h"
#include "GameFixture.h"
#include "SpriteWindow.h"
#include "UI/Map/District.h"
#include "UI/Map/LevelButton.h"
#include "UI/Map/MapView.h"
#include "UI/Map/ScrollPad.h"
#include "UI/UIButton.h"
#include "ui/views/uiAlphaBack.h"
#include "ui/views/uiPicture.h"
#include "ui/views/uiTextLine.h"
#include "vrxProfile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vrx::test
{
    namespace
    {
        struct sScreen
        {
            Int won;  // streets won, from the first, each with gold
            Int page; // the page the map opens at

            friend void PrintTo(const sScreen& s, std::ostream* os) { *os << s.won << " won, page " << s.page; }
        };

        std::string screenName(const ::testing::TestParamInfo<sScreen>& info)
        {
            return std::to_string(info.param.won) + "WonPage" + std::to_string(info.param.page);
        }

        const char* const kNames[] = {"The old street", "The river works", "The market hill", "The country"};

        // The colour of a puzzle piece and of the town's fields (data/game/UI/Map).
        const Ogre::ColourValue kPiece(0xef / 255.0f, 0xe6 / 255.0f, 0xd2 / 255.0f);
        const Ogre::ColourValue kGold(0xf2 / 255.0f, 0xc1 / 255.0f, 0x4e / 255.0f);

        // A box on the screen by its middle and size.
        struct sBox
        {
            Vector2 at;
            Vector2 size;
        };

        sBox boxOf(const cControl* control) { return {control->getPosition(), control->getSize()}; }

        bool overlap(const sBox& a, const sBox& b)
        {
            const Vector2 d = a.at - b.at;
            return std::abs(d.x) * 2 < a.size.x + b.size.x && std::abs(d.y) * 2 < a.size.y + b.size.y;
        }

        class MapScreens : public GameFixture, public ::testing::WithParamInterface<sScreen>
        {
        protected:
            static cMapView* map() { return cMapView::current(); }

            // The pictures of a decoration.
            static std::vector<const cControl*> pictures(const cView* decor)
            {
                std::vector<const cControl*> found;
                for (const cView* child : decor->getChildren())
                    if (const cControl* control = dynamic_cast<const cControl*>(child))
                        found.push_back(control);
                return found;
            }
        };
    }

    TEST_P(MapScreens, DecorationsStandOnTheirOwnPiecesAndThePageIsNamed)
    {
        const sScreen screen = GetParam();
        new cProfile(UTFString("Mapper"));
        cProfile::setIntProperty("Counter", 1);
        // Each street won with gold adds its gold repute to its district's, ten streets a district.
        const Int gold_repute = cGameConfig::getSingleton().m_gold_rep;
        for (Int level = 1; level <= screen.won; ++level)
        {
            cProfile::setIntProperty("LR" + std::to_string(level), 4);
            const String district = "DR" + std::to_string((level - 1) / 10);
            cProfile::setIntProperty(district, cProfile::getIntProperty(district) + gold_repute);
        }
        if (screen.won < 40)
            cProfile::setIntProperty("LR" + std::to_string(screen.won + 1), 1);
        cProfile::setIntProperty("MaxFinishedLvl", screen.won);
        cProfile::setIntProperty("OpenedLevel", std::min(screen.won + 1, 40));
        cProfile::setIntProperty("CurrentDistrict", screen.page);
        for (Int tip = 26; tip <= 28; ++tip)
            cProfile::setIntProperty("tut_" + std::to_string(tip), 1);
        ASSERT_TRUE(menuArmed());
        click(cMainMenu::getSingleton().startButton()->getPosition());
        ASSERT_TRUE(framesUntil([] { return map() && map()->getAlphaFade() == cAlphaBack::AF_NONE; }, 300, false));
        ASSERT_TRUE(m_app.frames(10));
        const cMapView& view = *map();
        ASSERT_EQ(4u, view.districts().size());
        ASSERT_EQ(size_t(40 - screen.won), view.puzzlePieces().size());
        EXPECT_EQ(screen.won * gold_repute, view.totalRepute()) << "the map counts the repute of every street won";

        // The page's name, and no other.
        for (const cDistrict* district : view.districts())
        {
            const Int d = district->getNumber();
            SCOPED_TRACE(d);
            EXPECT_EQ(kNames[d], district->name()->getText().asUTF8());
            EXPECT_EQ(d == screen.page, district->name()->isVisible());
        }

        // Every decoration shown lies inside the piece of its level, which is off the map, and on no
        // button and not on the page's name.
        cTextLine* name = view.districts()[screen.page]->name();
        std::vector<sBox> controls{{name->getPosition(), Vector2(name->getWidth(), 40.0f)},
                                   boxOf(view.backButton()),
                                   boxOf(view.awardsButton()),
                                   boxOf(view.showMapButton())};
        for (const cLevelButton* button : view.districts()[screen.page]->buttons())
            controls.push_back(boxOf(button));
        int shown = 0;
        for (const cDistrict* district : view.districts())
            for (const cLevelButton* button : district->buttons())
            {
                if (!button->decor() || !button->decor()->isVisible())
                    continue;
                const Int level = button->levelInfo().m_level;
                SCOPED_TRACE("level " + std::to_string(level));
                EXPECT_LE(level, screen.won);
                // Piece k, from 0, of eight columns and five rows, opens level k + 1.
                const Float column = static_cast<Float>((level - 1) % 8), row = static_cast<Float>((level - 1) / 8);
                const Vector2 piece_size(1024.0f / 8, 768.0f / 5);
                for (const cControl* picture : pictures(button->decor()))
                {
                    ++shown;
                    const Vector2& at = picture->getPosition();
                    EXPECT_TRUE(at.x > column * piece_size.x && at.x < (column + 1) * piece_size.x &&
                                at.y > row * piece_size.y && at.y < (row + 1) * piece_size.y)
                        << "at " << at.x << " " << at.y;
                    for (const sBox& other : controls)
                        EXPECT_FALSE(overlap(other, boxOf(picture)))
                            << "under the control at " << other.at.x << " " << other.at.y;
                }
            }
        EXPECT_EQ(screen.won > 0, shown > 0) << "a page with finished streets shows some of their decorations";

        const Ogre::Image shot = m_app.windowImage("Map" + std::to_string(screen.won) + ".png");
        // A piece still on the map is plain in its middle: no star or ring that reads as a level's
        // mark. The top and bottom rows lie under the map's bars.
        for (const cPicture* piece : view.puzzlePieces())
        {
            const Vector2& at = piece->getPosition();
            bool covered = at.y < 150.0f || at.y > 600.0f;
            for (const sBox& control : controls)
                covered = covered || overlap(control, {at, Vector2(64.0f, 64.0f)});
            if (covered)
                continue;
            SCOPED_TRACE("piece at " + std::to_string(at.x) + " " + std::to_string(at.y));
            int plain = 0;
            for (int dy = -30; dy <= 30; dy += 2)
                for (int dx = -30; dx <= 30; dx += 2)
                    plain += sameColour(kPiece, shot.getColourAt(static_cast<size_t>(at.x) + dx, static_cast<size_t>(at.y) + dy, 0))
                                 ? 1
                                 : 0;
            EXPECT_EQ(31 * 31, plain);
        }
        // Below Back lies the town and nothing that looks like a control of its own.
        int gold = 0;
        for (size_t y = 745; y < 768; ++y)
            for (size_t x = 0; x < 300; ++x)
                gold += sameColour(kGold, shot.getColourAt(x, y, 0), 6.0f / 255.0f) ? 1 : 0;
        EXPECT_EQ(0, gold);
    }

    INSTANTIATE_TEST_SUITE_P(Won, MapScreens, ::testing::Values(sScreen{0, 0}, sScreen{10, 0}, sScreen{40, 3}), screenName);
}
