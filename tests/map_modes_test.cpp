// The map's two modes, its puzzle and its tips in the running game with its own data: the views
// each mode shows, a click in map mode beside or on the Awards button, the pieces over the levels
// not finished, the tips 26 to 28 by the player's opened level and the level's tip again after
// Back, and the first piece's flight on a clock the test steps, with and without its particles,
// ending past the bottom or the top.
#include "Game.h"
#include "GameFixture.h"
#include "LevelSave.h"
#include "Tutorial/BriefTip.h"
#include "Tutorial/TutorialManager.h"
#include "UI/GCYesNo.h"
#include "UI/LevelStart.h"
#include "UI/Map/LevelButton.h"
#include "UI/Map/MapView.h"
#include "UI/Map/ScrollPad.h"
#include "UI/UIButton.h"
#include "UI/UnitProgress.h"
#include "ui/utils/uiScavenger.h"
#include "ui/views/uiPicture.h"
#include "ui/views/uiPyroEffect.h"
#include "vrxProfile.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace vrx::test
{
    namespace
    {
        typedef std::map<std::string, Int> tKeys;

        // The keys of a player who has won level 1 and not yet played level 2.
        const tKeys kAfterLevelOne{{"Counter", 1}, {"LR1", 2}, {"LR2", 1}, {"OpenedLevel", 2}, {"MaxFinishedLvl", 1}};
        const tKeys kAfterLevelTwo{{"Counter", 2}, {"LR1", 2}, {"LR2", 2}, {"LR3", 1}, {"OpenedLevel", 3}, {"MaxFinishedLvl", 2}};

        class MapModesTest : public GameFixture
        {
        protected:
            // The game's map file with these attributes of its root replaced, laid in the player's folder.
            void mapWith(const std::map<std::string, std::string>& attributes)
            {
                std::string text = readFile(std::string(VRX_TEST_SOURCE_DIR) + "/data/game/UI/Map.xml");
                for (const auto& attribute : attributes)
                {
                    const size_t at = text.find(attribute.first + "='");
                    ASSERT_NE(std::string::npos, at) << attribute.first;
                    const size_t from = at + attribute.first.size() + 2;
                    text.replace(from, text.find('\'', from) - from, attribute.second);
                }
                writeUserFile("UI/Map.xml", text);
            }

            // A player with these keys comes to the map by the menu's Start; its fade-in is over.
            void open(const tKeys& keys, const std::vector<Int>& done_tips = {})
            {
                new cProfile(UTFString("Ines"));
                for (const auto& key : keys)
                    cProfile::setIntProperty(key.first, key.second);
                for (Int tip : done_tips)
                    cProfile::setIntProperty("tut_" + std::to_string(tip), 1);
                ASSERT_TRUE(menuArmed());
                ASSERT_NE(nullptr, cTutorialManager::getSingletonPtr());
                click(cMainMenu::getSingleton().startButton()->getPosition());
                ASSERT_TRUE(framesUntil([] { return map() && map()->getAlphaFade() == cAlphaBack::AF_NONE; }, 300, false));
            }

            static cMapView* map() { return cMapView::current(); }
            static cTutorialManager& tutorial() { return cTutorialManager::getSingleton(); }
        };
    }

    // Each call shows exactly its views: grid mode the buttons and the interface, map mode the
    // bare map with its grid button; the interface goes under an overlay, the grid button as it was.
    TEST_F(MapModesTest, EachModeShowsExactlyItsViews)
    {
        open(kAfterLevelTwo);
        cMapView* m = map();
        enum eCall
        {
            MAP_MODE,
            GRID_MODE,
            UI_OFF,
            UI_ON
        };
        const struct
        {
            eCall call;
            // pad, show map, show grid, reputation, back, awards, level 3's button
            Bool visible[7];
        } steps[] = {
            {MAP_MODE, {false, false, true, false, true, false, false}},
            {GRID_MODE, {true, true, false, true, true, true, true}},
            {UI_OFF, {false, false, false, false, false, false, false}},
            {UI_ON, {true, true, false, true, true, true, true}},
            {MAP_MODE, {false, false, true, false, true, false, false}},
            {UI_OFF, {false, false, true, false, false, false, false}},
        };
        for (const auto& step : steps)
        {
            SCOPED_TRACE(&step - steps);
            if (step.call == MAP_MODE || step.call == GRID_MODE)
                m->showGrid(step.call == GRID_MODE);
            else
                m->showUI(step.call == UI_ON);
            const cView* views[7] = {m->scrollPad(),  m->showMapButton(), m->showGridButton(), m->reputeProgress(),
                                     m->backButton(), m->awardsButton(),  m->levelButton(3)};
            for (size_t i = 0; i < 7; ++i)
                EXPECT_EQ(step.visible[i], views[i]->isOwnVisible() && views[i]->isParentVisible()) << "view " << i;
        }
    }

    // In map mode a click beside the Awards button brings the grid back, one on its place does not;
    // Back leaves the map from map mode too.
    TEST_F(MapModesTest, AClickOnTheBareMapBringsTheGridBack)
    {
        open(kAfterLevelTwo);
        click(map()->showMapButton()->getPosition());
        ASSERT_FALSE(map()->isGridShown()) << "the show-map button opens the bare map";
        EXPECT_TRUE(map()->showGridButton()->isVisible());
        click(map()->awardsButton()->getPosition());
        EXPECT_FALSE(map()->isGridShown()) << "a click on the Awards button's place leaves the map bare";
        click(Vector2(700.0f, 600.0f));
        EXPECT_TRUE(map()->isGridShown()) << "a click beside it brings the grid back";
        EXPECT_TRUE(map()->levelButton(3)->isVisible());
        click(map()->showMapButton()->getPosition());
        ASSERT_FALSE(map()->isGridShown());
        click(map()->backButton()->getPosition());
        EXPECT_TRUE(menuArmed()) << "Back works in map mode";
    }

    // Pieces "MaxFinishedLvl" to the last cover the map; a negative value counts as 0, one past the
    // pieces shows none.
    TEST_F(MapModesTest, PuzzlePiecesCoverTheLevelsNotFinished)
    {
        open(kAfterLevelTwo, {26, 27, 28});
        const struct
        {
            Int finished;
            size_t pieces;
        } cases[] = {{3, 37}, {0, 40}, {-4, 40}, {40, 0}, {41, 0}};
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.finished);
            cProfile::setIntProperty("MaxFinishedLvl", c.finished);
            delete map();
            ASSERT_NE(nullptr, cMapView::showMap(-1));
            EXPECT_EQ(c.pieces, map()->puzzlePieces().size());
            for (const cPicture* piece : map()->puzzlePieces())
                EXPECT_TRUE(piece->isOwnVisible());
            EXPECT_EQ(nullptr, map()->puzzlePiece()) << "no piece flies for a player past level 2";
        }
        EXPECT_NE(std::string::npos, m_app.readLog().find("MaxFinishedLvl -4 counts as 0"));
    }

    // After level 1: tip 26 over the bare map with nothing clickable; its OK brings tip 27 at the
    // grid button while the first piece flies; the grid button brings the grid and tip 28 at level
    // 2, where only that button and Back act; the level's start stops tip 28.
    TEST_F(MapModesTest, AfterTheFirstLevelTheMapsTipsLeadToTheNextLevel)
    {
        open(kAfterLevelOne);
        ASSERT_EQ(26, tutorial().currentTip());
        EXPECT_FALSE(map()->isGridShown());
        EXPECT_FALSE(map()->showGridButton()->isOwnVisible());
        EXPECT_FALSE(isTutorAllowedView(map()->backButton())) << "every button waits";
        click(map()->backButton()->getPosition());
        EXPECT_FALSE(map()->isGridShown()) << "a click on the map does not bring the grid while the tip is up";
        EXPECT_NE(nullptr, map()) << "Back waits for the tip";
        ASSERT_NE(nullptr, map()->puzzlePiece()) << "the first piece is ready to fly";

        tutorial().onHideTip(tutorial().window());
        ASSERT_TRUE(framesUntil([] { return tutorial().currentTip() == 27; }, 300, false));
        EXPECT_TRUE(map()->showGridButton()->isVisible());
        EXPECT_TRUE(map()->isPuzzleFlying());
        EXPECT_TRUE(isTutorAllowedView(map()->showGridButton()));
        EXPECT_FALSE(isTutorAllowedView(map()->backButton()));

        click(map()->showGridButton()->getPosition());
        EXPECT_TRUE(map()->isGridShown());
        EXPECT_TRUE(tutorial().isDone(27));
        ASSERT_EQ(28, tutorial().currentTip()) << "the next level's tip";
        EXPECT_TRUE(isTutorAllowedView(map()->levelButton(2)));
        EXPECT_TRUE(isTutorAllowedView(map()->backButton()));
        EXPECT_FALSE(isTutorAllowedView(map()->levelButton(1)));
        click(map()->levelButton(1)->getPosition());
        EXPECT_EQ(nullptr, cGame::getSingletonPtr()) << "level 1 waits";
        click(map()->levelButton(2)->getPosition());
        EXPECT_NE(nullptr, cGame::getSingletonPtr());
        EXPECT_TRUE(tutorial().isDone(28)) << "the start stops tip 28";
    }

    // Back while the level's tip is up, then the map again: the tip points at level 2 once more on
    // the grid, and no piece covers the corner, since its flight has been.
    TEST_F(MapModesTest, BackFromTheLevelTipBringsItAgainWithoutAPieceThatCannotFly)
    {
        open(kAfterLevelOne);
        ASSERT_EQ(26, tutorial().currentTip());
        tutorial().onHideTip(tutorial().window());
        ASSERT_TRUE(framesUntil([] { return tutorial().currentTip() == 27; }, 300, false));
        click(map()->showGridButton()->getPosition());
        ASSERT_EQ(28, tutorial().currentTip());
        click(map()->backButton()->getPosition());
        ASSERT_TRUE(menuArmed());
        EXPECT_FALSE(tutorial().isDone(28)) << "Back leaves the tip to come";

        click(cMainMenu::getSingleton().startButton()->getPosition());
        ASSERT_TRUE(framesUntil([] { return map() && map()->getAlphaFade() == cAlphaBack::AF_NONE; }, 300, false));
        EXPECT_TRUE(map()->isGridShown());
        EXPECT_EQ(28, tutorial().currentTip()) << "the level's tip again";
        EXPECT_TRUE(isTutorAllowedView(map()->levelButton(2)));
        EXPECT_EQ(nullptr, map()->puzzlePiece()) << "no piece left over the corner";
        for (int i = 0; i < 30; ++i)
            ASSERT_TRUE(m_app.frames(1, 0.1f));
        EXPECT_FALSE(map()->isPuzzleFlying());
        click(map()->levelButton(2)->getPosition());
        EXPECT_NE(nullptr, cGame::getSingletonPtr());
        EXPECT_TRUE(tutorial().isDone(28));
    }

    // After level 1 with level 2 saved: the offer comes first and holds tip 26 back; declining it
    // brings tip 26 over the bare map as an entry without a save does.
    TEST_F(MapModesTest, DecliningTheSavedLevelBringsTheFirstMapTip)
    {
        new cProfile(UTFString("Ines"));
        for (const auto& key : kAfterLevelOne)
            cProfile::setIntProperty(key.first, key.second);
        for (Int comics = 1; comics <= 5; ++comics)
            cProfile::setIntProperty("comics" + std::to_string(comics), 1);
        ASSERT_TRUE(menuArmed());
        // Level 2 left in play, as quitting leaves it.
        cScavenger::discard(cMainMenu::getSingletonPtr());
        sLevelInfo info;
        info.m_level = 2;
        startLevel(info);
        ASSERT_TRUE(framesUntil([] { return cGame::getSingletonPtr() && cGame::getSingleton().m_game_state >= READY; }));
        ASSERT_TRUE(cGame::getSingleton().save());
        delete cGame::getSingletonPtr();
        ASSERT_TRUE(m_app.frames(2));

        ASSERT_NE(nullptr, cMapView::showMap(-1));
        ASSERT_TRUE(framesUntil([] { return map()->getAlphaFade() == cAlphaBack::AF_NONE; }, 300, false));
        ASSERT_TRUE(m_app.frames(2));
        cGCYesNo* offer = dynamic_cast<cGCYesNo*>(m_game.getCurrentScreen());
        ASSERT_NE(nullptr, offer) << "the offer to continue";
        EXPECT_NE(26, tutorial().currentTip()) << "no tip under the offer";
        ASSERT_TRUE(framesUntil([offer] { return offer->m_no_button->isEnabled(); }, 300, false));

        click(offer->m_no_button->getPosition());
        ASSERT_TRUE(framesUntil([] { return tutorial().currentTip() == 26; }, 300, false));
        EXPECT_FALSE(map()->isGridShown());
        EXPECT_FALSE(isTutorAllowedView(map()->backButton())) << "every button waits";
        EXPECT_NE(nullptr, map()->puzzlePiece()) << "the first piece is ready to fly";
        EXPECT_TRUE(hasBinarySave()) << "the save stays";
    }

    namespace
    {
        struct sEntry
        {
            const char* what;
            tKeys keys;
            std::vector<Int> done;
            Int tip;
            Bool flyer;

            friend void PrintTo(const sEntry& e, std::ostream* os) { *os << e.what; }
        };

        class EntryTipsTest : public MapModesTest, public ::testing::WithParamInterface<sEntry>
        {
        };
    }

    // The opened level and tip 28 decide which tip comes on entry and whether a piece flies.
    TEST_P(EntryTipsTest, FollowTheOpenedLevel)
    {
        open(GetParam().keys, GetParam().done);
        ASSERT_TRUE(m_app.frames(3));
        EXPECT_EQ(GetParam().tip, tutorial().currentTip());
        EXPECT_EQ(GetParam().flyer, map()->puzzlePiece() != nullptr);
    }

    INSTANTIATE_TEST_SUITE_P(
        Players, EntryTipsTest,
        ::testing::Values(sEntry{"LevelOneToWin", {{"Counter", 1}, {"LR1", 1}, {"OpenedLevel", 1}}, {}, -1, false},
                          sEntry{"LevelOneWon", kAfterLevelOne, {}, 26, true},
                          sEntry{"LevelOneWonTipsSeen", kAfterLevelOne, {26, 27, 28}, -1, false},
                          sEntry{"LevelOneWonTip28Done", kAfterLevelOne, {28}, 26, false},
                          sEntry{"LevelOneWonTip28Left", kAfterLevelOne, {26, 27}, 28, false},
                          sEntry{"LevelTwoWon", kAfterLevelTwo, {}, -1, false}),
        [](const ::testing::TestParamInfo<sEntry>& info) { return std::string(info.param.what); });

    namespace
    {
        // The flight with the game's keys (0, -100) and (0, 400), with or without particles, or
        // straight up and fast.
        struct sFlight
        {
            const char* what;
            std::map<std::string, std::string> keys;
            Bool particles;
            Bool upwards;

            friend void PrintTo(const sFlight& f, std::ostream* os) { *os << f.what; }
        };

        class FlightTest : public MapModesTest, public ::testing::WithParamInterface<sFlight>
        {
        protected:
            void beforeStart() override { mapWith(GetParam().keys); }
        };
    }

    TEST_P(FlightTest, ThePieceFliesOffAndIsGone)
    {
        open(kAfterLevelOne);
        ASSERT_EQ(26, tutorial().currentTip());
        cPicture* piece = map()->puzzlePiece();
        ASSERT_NE(nullptr, piece);
        const Vector2 start = piece->getPosition();
        tutorial().onHideTip(tutorial().window());
        // Frames of 0.05 s until the flight starts in one of them.
        for (int i = 0; i < 200 && !map()->isPuzzleFlying(); ++i)
            ASSERT_TRUE(m_app.frames(1, 0.05f));
        ASSERT_TRUE(map()->isPuzzleFlying());
        EXPECT_EQ(GetParam().particles, map()->puzzleTail() != nullptr);
        Float t = 0.05f;
        const Float angle = piece->getAngle();
        if (!GetParam().upwards)
        {
            ASSERT_TRUE(m_app.frames(1, 0.2f));
            t += 0.2f;
            EXPECT_NEAR(start.y - 12.5f, piece->getPosition().y, 0.01f) << "12.5 above at 0.25 s";
            EXPECT_NEAR(start.x, piece->getPosition().x, 0.01f);
            EXPECT_NEAR(angle + 0.03f, piece->getAngle(), 0.0001f) << "a turn a frame";
            ASSERT_TRUE(m_app.frames(1, 0.75f));
            t += 0.75f;
            EXPECT_NEAR(start.y + 100.0f, piece->getPosition().y, 0.01f) << "100 below at 1 s";
        }
        // On until it is gone: the frame it passes the bottom (or the top), not before.
        Float last = piece->getPosition().y;
        for (int i = 0; i < 100 && map()->puzzlePiece(); ++i)
        {
            last = piece->getPosition().y;
            ASSERT_TRUE(m_app.frames(1, 0.1f));
            t += 0.1f;
        }
        ASSERT_EQ(nullptr, map()->puzzlePiece()) << "gone after " << t << " s";
        EXPECT_FALSE(map()->isPuzzleFlying());
        if (GetParam().upwards)
            EXPECT_GE(last, -182.0f) << "still on its way up the frame before";
        else
            EXPECT_LE(last, 182.0f + 768.0f) << "still above the bottom the frame before";
    }

    INSTANTIATE_TEST_SUITE_P(Keys, FlightTest,
                             ::testing::Values(sFlight{"particles", {}, true, false},
                                               sFlight{"none", {{"pyro_puzzle_effect", "false"}}, false, false},
                                               sFlight{"up", {{"start_puzzle_speed", "0 -3000"}, {"puzzle_accel", "0 0"}}, true, true}),
                             [](const ::testing::TestParamInfo<sFlight>& info) { return std::string(info.param.what); });
}
