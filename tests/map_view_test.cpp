// The town map in the running game with its own data: level buttons by the player's results, the
// page switcher, the pages showMap opens, the start of a level, the way from the main menu and Back
// to it, the offer to continue a saved level, the award screen over the map, the reputation of the
// open page, and the page and a comics seen written to the stored profile at once; the window tests
// click with xdotool as the player does.
#include "Game.h"
#include "GameFixture.h"
#include "Awards/AwardScreen.h"
#include "Effects/FadeEffect.h"
#include "LevelSave.h"
#include "UI/Comics.h"
#include "UI/GCYesNo.h"
#include "UI/IconText.h"
#include "UI/MainMenu.h"
#include "UI/Map/District.h"
#include "UI/Map/LevelButton.h"
#include "UI/Map/MapView.h"
#include "UI/Map/ScrollPad.h"
#include "UI/UIButton.h"
#include "UI/UnitProgress.h"
#include "XmlText.h"
#include "ui/utils/uiScavenger.h"
#include "ui/views/uiAlphaBack.h"
#include "ui/views/uiMultilineText.h"
#include "ui/views/uiPicture.h"
#include "ui/views/uiTextAnimButton.h"
#include "vrxProfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vrx::test
{
    namespace
    {
        typedef std::map<std::string, Int> tKeys;

        class MapTest : public GameFixture
        {
        protected:
            // A player who has played before, with these profile keys: the menu's Start opens the map.
            void play(const tKeys& keys)
            {
                new cProfile(UTFString("Mira"));
                cProfile::setIntProperty("Counter", 1);
                for (const auto& key : keys)
                    cProfile::setIntProperty(key.first, key.second);
                pressStart();
                ASSERT_TRUE(framesUntil([] { return map() && map()->getAlphaFade() == cAlphaBack::AF_NONE; }, 300, false))
                    << "the menu's Start opens the map and its fade-in ends";
            }

            // The player clicks the menu's Start once it acts.
            void pressStart()
            {
                ASSERT_TRUE(menuArmed());
                click(cMainMenu::getSingleton().startButton()->getPosition());
            }

            static cMapView* map() { return cMapView::current(); }

            // The question box on screen, if any.
            static cGCYesNo* offer()
            {
                cAppDelegate* delegate = cAppDelegate::getSingletonPtr();
                return delegate ? dynamic_cast<cGCYesNo*>(delegate->getCurrentScreen()) : nullptr;
            }

            // A level left where it stands, as quitting leaves it: the level writes its save.
            void saveLevel(Int level)
            {
                cProfile::setIntProperty("LR" + std::to_string(level), 1);
                sLevelInfo info;
                info.m_level = level;
                map()->startLevel(info);
                ASSERT_TRUE(framesUntil([] { return cGame::getSingletonPtr() && cGame::getSingleton().m_game_state >= READY; }));
                ASSERT_TRUE(cGame::getSingleton().save());
                delete cGame::getSingletonPtr();
                ASSERT_TRUE(m_app.frames(2));
            }

            // A new map at the page of the profile, its fade-in over.
            void showAgain()
            {
                ASSERT_NE(nullptr, cMapView::showMap(-1));
                ASSERT_TRUE(framesUntil([] { return map()->getAlphaFade() == cAlphaBack::AF_NONE; }, 300, false));
                ASSERT_TRUE(m_app.frames(2));
            }
        };
    }

    // Each level's button by the player's results: the prototype copied, its active flag and corner,
    // the opened level written back, the district's most reputation, and the decoration of a
    // finished level seen exactly with its button.
    TEST_F(MapTest, LevelButtonsFollowThePlayersResults)
    {
        play({});
        struct Case
        {
            const char* what;
            tKeys keys;
            Int level;
            cMapView::eLevelButtonProto proto;
            Bool active;
            const char* corner;
            Int opened;
        };
        const Case cases[] = {
            {"a new player's first level", {}, 1, cMapView::LVL_BTN_NEW, true, "1", 1},
            {"level 1 unplayed sets the opened level back to 1", {{"OpenedLevel", 5}}, 1, cMapView::LVL_BTN_NEW, true, "1", 1},
            {"an opened level raises the opened level", {{"LR1", 2}, {"LR2", 1}, {"OpenedLevel", 1}}, 2, cMapView::LVL_BTN_NEW, true, "2", 2},
            {"but never lowers it", {{"LR1", 2}, {"LR2", 1}, {"OpenedLevel", 9}}, 2, cMapView::LVL_BTN_NEW, true, "2", 9},
            {"a locked level", {{"LR1", 1}}, 3, cMapView::LVL_BTN_LOCKED, false, "", 1},
            {"finished, the opened level unchanged", {{"LR1", 2}}, 1, cMapView::LVL_BTN_NORMAL, true, "1", 0},
            {"silver", {{"LR1", 3}}, 1, cMapView::LVL_BTN_SILVER, true, "1", 0},
            {"gold", {{"LR1", 4}}, 1, cMapView::LVL_BTN_GOLD, true, "1", 0},
            {"the unlock value opens a locked level", {{"DR0", 738291}}, 5, cMapView::LVL_BTN_LOCKED, true, "5", 1},
            {"a result of 7 locks the level", {{"LR1", 2}, {"LR2", 7}}, 2, cMapView::LVL_BTN_LOCKED, false, "", 0},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.what);
            delete cProfile::getSingletonPtr();
            new cProfile(UTFString(std::string("Case") + std::to_string(&c - cases)));
            for (const auto& key : c.keys)
                cProfile::setIntProperty(key.first, key.second);
            std::unique_ptr<cMapView> view(new cMapView());
            ASSERT_TRUE(view->isUsable());
            cLevelButton* button = view->levelButton(c.level);
            ASSERT_NE(nullptr, button);
            EXPECT_EQ(view->levelPrototype(c.proto), button->prototype());
            EXPECT_EQ(c.active, button->isActive());
            EXPECT_EQ(c.corner, button->corner()->getText().asUTF8());
            EXPECT_EQ(c.active, button->corner()->isOwnEnabled()) << "an inactive corner shows its disabled look";
            EXPECT_EQ(c.opened, cProfile::getIntProperty("OpenedLevel"));
            EXPECT_EQ(30, view->districts()[0]->getMaxRepute()) << "10 levels of gold reputation 3";
            EXPECT_EQ(c.level, button->levelInfo().m_level);
            EXPECT_EQ(0, button->levelInfo().m_district);
        }
        EXPECT_NE(std::string::npos, m_app.readLog().find("LR2 holds 7")) << "the result of 7 is logged";

        // Four districts of ten levels; the total reputation counts every district.
        delete cProfile::getSingletonPtr();
        new cProfile(UTFString("Decor"));
        for (const tKeys::value_type& key : tKeys{{"LR1", 2}, {"LR4", 3}, {"LR11", 1}, {"DR0", 5}, {"DR3", 7}})
            cProfile::setIntProperty(key.first, key.second);
        std::unique_ptr<cMapView> view(new cMapView());
        EXPECT_EQ(4u, view->districts().size());
        EXPECT_EQ(40, view->levelsNumber());
        EXPECT_EQ(12, view->totalRepute());
        // A profile may hold anything: each district counts with at most what its ten levels of gold
        // give (30), and with nothing below none.
        const struct
        {
            tKeys keys;
            Int total;
        } totals[] = {
            {{{"DR0", 2147483647}, {"DR1", 2147483647}}, 60},
            {{{"DR0", -2147483647 - 1}, {"DR1", -2147483647 - 1}, {"DR2", 4}}, 4},
            {{{"DR0", 31}, {"DR3", 30}, {"DR4", 2147483647}}, 60},
        };
        for (const auto& t : totals)
        {
            delete cProfile::getSingletonPtr();
            new cProfile(UTFString("Totals" + std::to_string(&t - totals)));
            for (const tKeys::value_type& key : t.keys)
                cProfile::setIntProperty(key.first, key.second);
            EXPECT_EQ(t.total, std::unique_ptr<cMapView>(new cMapView())->totalRepute()) << t.keys.begin()->second;
        }
        delete cProfile::getSingletonPtr();
        new cProfile(UTFString("Decor"));
        EXPECT_EQ(11, view->districts()[1]->buttons().front()->levelInfo().m_level) << "the second district starts at 11";
        EXPECT_EQ(Vector2(4.0f, 10.0f), view->districts()[1]->buttons().front()->levelInfo().m_traffic_delay);
        EXPECT_EQ(nullptr, view->levelButton(4)->decor()) << "level 4's element has no decoration";
        cLevelButton* finished = view->levelButton(1);
        ASSERT_NE(nullptr, finished->decor());
        EXPECT_EQ(nullptr, view->levelButton(2)->decor()) << "an unfinished level shows none";
        view->show();
        view->openDistrict(0);
        EXPECT_TRUE(finished->decor()->isVisible());
        view->openDistrict(1);
        EXPECT_FALSE(finished->isVisible());
        EXPECT_FALSE(finished->decor()->isVisible()) << "the decoration goes with its button";
        EXPECT_EQ(1, cProfile::getIntProperty("CurrentDistrict"));
    }

    // The pad lays its places out centred on its configured place, hides the arrows at the ends and
    // reports every page set, the current one too; a page past the last is taken as the last.
    TEST_F(MapTest, ThePadPlacesItsPagesAndReportsEveryChange)
    {
        std::vector<std::unique_ptr<cXml>> documents;
        cView parent(nullptr);
        cScrollPad pad(&parent, 3);
        static std::vector<size_t> reports;
        reports.clear();
        pad.loadXML(parseElement(documents, "<ScrollPad Position='0 0' first_page_pos='100 50' page_offset='40 0'>"
                                            "<PlaceProto Picture='UI/Map/Place.png' Size='24 24'/></ScrollPad>"));
        pad.setOnPageChanged([](cScrollPad*, size_t page) { reports.push_back(page); });
        std::vector<Float> places;
        for (cView* child : pad.getChildren())
            if (cPicture* place = dynamic_cast<cPicture*>(child);
                place && place != pad.pageIcon() && !dynamic_cast<cUIButton*>(child))
            {
                EXPECT_EQ(50.0f, place->getPosition().y);
                places.push_back(place->getPosition().x);
            }
        std::sort(places.begin(), places.end());
        EXPECT_EQ((std::vector<Float>{60.0f, 100.0f, 140.0f}), places);

        struct Step
        {
            size_t page;
            Float icon_x;
            Bool left, right;
        } steps[] = {{1, 100.0f, true, true}, {1, 100.0f, true, true}, {0, 60.0f, false, true}, {2, 140.0f, true, false},
                     {7, 140.0f, true, false}};
        for (const Step& step : steps)
        {
            SCOPED_TRACE(step.page);
            pad.setPageNumber(step.page);
            EXPECT_EQ(Vector2(step.icon_x, 50.0f), pad.pageIcon()->getPosition());
            EXPECT_EQ(step.left, pad.leftButton()->isOwnVisible());
            EXPECT_EQ(step.right, pad.rightButton()->isOwnVisible());
        }
        EXPECT_EQ((std::vector<size_t>{1, 1, 0, 2, 2}), reports) << "every call reports, the one past the end as the last";
        pad.onRightBtn();
        EXPECT_EQ(2u, pad.getPageNumber()) << "no page past the last";
    }

    // The page showMap opens: "CurrentDistrict", one further after the last level of a full page,
    // never after the game's last level, and page 0 for a district the map does not have.
    TEST_F(MapTest, ShowMapOpensThePageOfTheLevelJustFinished)
    {
        play({{"CurrentDistrict", 1}});
        EXPECT_EQ(1, map()->currentDistrict());
        struct Case
        {
            Int current;
            Int spec_level;
            Int page;
        } cases[] = {{1, -1, 1}, {0, 10, 1}, {1, 20, 2}, {3, 40, 3}, {2, 15, 2}, {9, -1, 0}};
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::to_string(c.current) + " after level " + std::to_string(c.spec_level));
            cProfile::setIntProperty("CurrentDistrict", c.current);
            delete map();
            cMapView* shown = cMapView::showMap(c.spec_level);
            ASSERT_NE(nullptr, shown);
            EXPECT_EQ(c.page, shown->currentDistrict());
            EXPECT_EQ(static_cast<size_t>(c.page), shown->scrollPad()->getPageNumber());
            EXPECT_EQ(c.page, cProfile::getIntProperty("CurrentDistrict")) << "the page opened is kept";
            EXPECT_EQ(shown, cAppDelegate::getSingleton().getCurrentScreen());
        }
        EXPECT_NE(std::string::npos, m_app.readLog().find("CurrentDistrict 9 is none of the map's 4 pages"));
    }

    // The player turns to the second district with the arrow, finds its locked level dead, and a
    // double click on level 11 starts it once with the record the map completes.
    TEST_F(MapTest, TheArrowTurnsThePageAndALevelButtonStartsItsLevelOnce)
    {
        tKeys keys{{"LR11", 1}, {"LR13", 1}, {"OpenedLevel", 13}, {"DR0", 22}, {"DR1", 0}, {"comics1", 1}};
        for (Int level = 1; level <= 10; ++level)
            keys["LR" + std::to_string(level)] = 3;
        play(keys);
        EXPECT_EQ(0, map()->currentDistrict());
        click(map()->scrollPad()->rightButton()->getPosition());
        EXPECT_EQ(1, map()->currentDistrict()) << "the right arrow opens the second district";
        EXPECT_EQ(1, cProfile::getIntProperty("CurrentDistrict"));
        EXPECT_TRUE(map()->scrollPad()->leftButton()->isVisible());
        EXPECT_TRUE(map()->levelButton(11)->isVisible());
        EXPECT_FALSE(map()->levelButton(1)->isVisible());

        click(map()->levelButton(12)->getPosition());
        EXPECT_EQ(nullptr, cGame::getSingletonPtr()) << "a locked level does not start";

        // A level without its file (level 13's button made to start a level 99): logged, and the
        // player stays on the map, free to choose again.
        cLevelButton* thirteen = map()->levelButton(13);
        sLevelInfo missing = thirteen->levelInfo();
        missing.m_level = 99;
        thirteen->update(missing);
        click(thirteen->getPosition());
        EXPECT_EQ(nullptr, cGame::getSingletonPtr());
        EXPECT_NE(std::string::npos, m_app.readLog().find("level 99 cannot be started; the map stays"));
        EXPECT_EQ(map(), cAppDelegate::getSingleton().getCurrentScreen());
        EXPECT_TRUE(thirteen->isEnabled());
        EXPECT_TRUE(map()->levelButton(11)->isEnabled());

        const Vector2 at = map()->levelButton(11)->getPosition();
        ASSERT_TRUE(m_app.xdotool("mousemove --window W " + std::to_string(static_cast<int>(at.x)) + " " +
                                  std::to_string(static_cast<int>(at.y))));
        ASSERT_TRUE(m_app.frames(5));
        ASSERT_TRUE(m_app.xdotool("click --window W --repeat 2 --delay 80 1"));
        ASSERT_TRUE(m_app.frames(10));
        ASSERT_NE(nullptr, cGame::getSingletonPtr());
        const sLevelInfo& info = cGame::getSingleton().m_level_info;
        EXPECT_EQ(11, info.m_level);
        EXPECT_EQ(1, info.m_district);
        EXPECT_EQ(22, info.m_reputation) << "the total reputation";
        EXPECT_EQ(30, info.m_max_reputation);
        EXPECT_EQ(40, info.m_last_level);
        EXPECT_EQ(Vector2(4.0f, 10.0f), info.m_traffic_delay);
        EXPECT_FALSE(info.m_continue);
        EXPECT_EQ(11, cProfile::getIntProperty("CurrentLevel"));
        EXPECT_EQ(std::string::npos, m_app.readLog().find("a level is starting already")) << "the second click never reached a start";
        EXPECT_TRUE(framesUntil([] { return map() == nullptr; }, 120, false)) << "the map fades out and is freed";
        EXPECT_NE(nullptr, currentPreloader()) << "the level's loading screen is the screen";
    }

    // Awards opens the award screen over the map, whose interface goes while it is up; its
    // return button brings the map back as the screen.
    // The reputation on the page is the open district's, value over its most, after each turn of
    // the page: on the bar and in its text.
    TEST_F(MapTest, ThePageShowsItsDistrictsReputation)
    {
        tKeys keys{{"OpenedLevel", 21}, {"DR0", 22}, {"DR1", 7}, {"DR2", 0}, {"comics1", 1}};
        for (Int level = 1; level <= 20; ++level)
            keys["LR" + std::to_string(level)] = 3;
        play(keys);
        const struct
        {
            const char* turn;
            Int district;
            Int repute;
        } pages[] = {{"", 0, 22}, {"right", 1, 7}, {"right", 2, 0}, {"left", 1, 7}, {"left", 0, 22}};
        for (const auto& page : pages)
        {
            SCOPED_TRACE(page.district);
            if (std::string(page.turn) == "right")
                click(map()->scrollPad()->rightButton()->getPosition());
            else if (std::string(page.turn) == "left")
                click(map()->scrollPad()->leftButton()->getPosition());
            ASSERT_EQ(page.district, map()->currentDistrict());
            const Int most = map()->districts()[static_cast<size_t>(page.district)]->getMaxRepute();
            EXPECT_LT(0, most);
            EXPECT_FLOAT_EQ(static_cast<Float>(page.repute), map()->reputeProgress()->getCurrent());
            EXPECT_FLOAT_EQ(static_cast<Float>(most), map()->reputeProgress()->getMaxValue());
            EXPECT_EQ(std::to_string(page.repute) + "/" + std::to_string(most),
                      map()->reputeProgress()->text()->getText().asUTF8());
            EXPECT_TRUE(map()->reputeProgress()->isVisible());
        }
    }

    // What the player does is in the stored profile at once, not only when the game shuts down:
    // the file is read back after each action.
    TEST_F(MapTest, WhatThePlayerDoesIsInTheStoredProfileAtOnce)
    {
        tKeys keys{{"OpenedLevel", 11}, {"LR11", 1}, {"comics1", 1}};
        for (Int level = 1; level <= 10; ++level)
            keys["LR" + std::to_string(level)] = 3;
        play(keys);
        // The value the profile's file holds for the key; "none" when it holds none.
        const auto stored = [](const std::string& key) {
            const std::string file = readFile(cProfile::getProfilesDir() + cProfile::getSingleton().getProfileID() + ".xml");
            const std::string mark = "Name=\"" + key + "\" Val=\"";
            const size_t at = file.find(mark);
            if (at == std::string::npos)
                return std::string("none");
            const size_t from = at + mark.size();
            return file.substr(from, file.find('"', from) - from);
        };
        const struct
        {
            const char* action;
            std::function<void()> act;
            const char* key;
            const char* value;
        } actions[] = {
            {"the map's page turned", [&] { click(map()->scrollPad()->rightButton()->getPosition()); }, "CurrentDistrict",
             "1"},
            {"a comics played to its end",
             [&] {
                 click(map()->levelButton(11)->getPosition());
                 ASSERT_TRUE(framesUntil([] {
                     const cComics* comics = cComics::getSingletonPtr();
                     return comics && comics->isVisible() && comics->getCover()->isFinished();
                 }));
                 click(cComics::getSingleton().getSkipButton()->getPosition());
                 ASSERT_TRUE(framesUntil([] { return cComics::getSingletonPtr() == nullptr; }, 120, false));
             },
             "comics2", "1"},
        };
        for (const auto& a : actions)
        {
            SCOPED_TRACE(a.action);
            EXPECT_NE(a.value, stored(a.key)) << "not so before";
            a.act();
            EXPECT_EQ(a.value, stored(a.key));
        }
    }

    TEST_F(MapTest, AwardsOpensTheAwardScreenOverTheMapAndItsReturnBringsTheMapBack)
    {
        play({{"aw_shops", 1}});
        click(map()->awardsButton()->getPosition());
        cAwardScreen* screen = dynamic_cast<cAwardScreen*>(cAppDelegate::getSingleton().getCurrentScreen());
        ASSERT_NE(nullptr, screen) << "the award screen is the screen";
        EXPECT_FALSE(map()->isOwnEnabled());
        EXPECT_FALSE(map()->backButton()->isOwnVisible());
        EXPECT_FALSE(map()->levelButton(1)->isOwnVisible());
        ASSERT_TRUE(framesUntil([screen] { return screen->getAlphaFade() == cAlphaBack::AF_NONE; }, 300, false));
        ASSERT_TRUE(m_app.frames(2));
        click(screen->returnButton()->getPosition());
        ASSERT_TRUE(framesUntil([] { return cAppDelegate::getSingleton().getCurrentScreen() == map(); }, 300, false))
            << "the map is the screen again";
        EXPECT_TRUE(map()->isOwnEnabled());
        EXPECT_TRUE(map()->backButton()->isVisible());
        EXPECT_TRUE(map()->levelButton(1)->isVisible());
    }

    // The player comes from the menu's Start to the map at the page last seen, goes Back to the
    // menu, which takes clicks again once the map has faded out and gone, and Start brings the map
    // once more; all by the mouse.
    TEST_F(MapTest, TheMenusStartOpensTheMapAndBackBringsTheMenu)
    {
        play({{"CurrentDistrict", 1}});
        EXPECT_EQ(map(), m_game.getCurrentScreen());
        EXPECT_EQ(1, map()->currentDistrict());
        EXPECT_EQ(nullptr, currentPreloader()) << "no level starts";
        ASSERT_TRUE(framesUntil([] { return cMainMenu::getSingletonPtr() == nullptr; }, 120, false))
            << "the menu fades out and goes";

        click(map()->backButton()->getPosition());
        EXPECT_FALSE(map()->levelButton(11)->isEnabled()) << "nothing starts while the map fades out";
        ASSERT_TRUE(menuArmed()) << "the menu comes back and takes clicks";
        EXPECT_EQ(nullptr, map()) << "the map is gone";
        EXPECT_EQ(nullptr, cGame::getSingletonPtr());
        EXPECT_TRUE(cMainMenu::getSingleton().fixedBack()->isVisible());

        pressStart();
        ASSERT_TRUE(framesUntil([] { return map() && map()->getAlphaFade() == cAlphaBack::AF_NONE; }, 300, false));
        EXPECT_EQ(1, map()->currentDistrict()) << "the page last seen";
    }

    // A save of level 7 is offered by its number; No keeps it and it is offered again; Yes
    // continues it; a damaged save is offered never.
    TEST_F(MapTest, ASavedLevelIsOfferedForContinuing)
    {
        // Every comics seen, so that each start goes straight to its level.
        play({{"comics1", 1}, {"comics2", 1}, {"comics3", 1}, {"comics4", 1}, {"comics5", 1}});
        saveLevel(7);
        ASSERT_TRUE(hasBinarySave());
        showAgain();
        ASSERT_NE(nullptr, offer()) << "the offer comes when the fade-in ends";
        EXPECT_EQ("Continue street 7?", offer()->m_text->getText().asUTF8());
        EXPECT_FALSE(map()->isOwnEnabled());

        click(offer()->m_no_button->getPosition());
        EXPECT_EQ(map(), cAppDelegate::getSingleton().getCurrentScreen());
        EXPECT_TRUE(map()->isOwnEnabled());
        EXPECT_TRUE(hasBinarySave()) << "No keeps the save";

        delete map();
        showAgain();
        ASSERT_NE(nullptr, offer()) << "offered again";
        ASSERT_TRUE(framesUntil([] { return offer()->m_yes_button->isEnabled(); }, 300, false));
        click(offer()->m_yes_button->getPosition());
        ASSERT_NE(nullptr, cGame::getSingletonPtr()) << "Yes continues the level";
        EXPECT_EQ(7, cGame::getSingleton().m_level_num);
        EXPECT_TRUE(cGame::getSingleton().m_level_info.m_continue);
        ASSERT_TRUE(framesUntil([] { return cGame::getSingleton().m_game_state >= READY; }));
        delete cGame::getSingletonPtr();
        ASSERT_TRUE(m_app.frames(2));

        // A save cut short fails its check: no offer, the map stays the screen.
        deleteBinarySave();
        showAgain();
        saveLevel(7);
        const std::string path = getBinarySaveName();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << "short";
        showAgain();
        EXPECT_EQ(nullptr, offer());
        EXPECT_EQ(map(), cAppDelegate::getSingleton().getCurrentScreen());
        EXPECT_TRUE(map()->isOwnEnabled());
    }

    namespace
    {
        struct sBadMap
        {
            const char* name;
            const char* text;   // of the file
            const char* logged; // what the log line says of it

            friend void PrintTo(const sBadMap& m, std::ostream* os) { *os << m.name; }
        };

        // A map file the map cannot show, laid over the game's own.
        class BadMapTest : public MapTest, public ::testing::WithParamInterface<sBadMap>
        {
        protected:
            void beforeStart() override { writeUserFile("UI/Map.xml", GetParam().text); }
        };
    }

    // The file is refused with a line naming it; the menu's Start goes on with the player's level.
    TEST_P(BadMapTest, IsRefusedLoggedAndTheGameGoesOn)
    {
        new cProfile(UTFString("Mira"));
        cProfile::setIntProperty("Counter", 2);
        pressStart();
        ASSERT_TRUE(framesUntil([] { return currentPreloader() != nullptr; }, 60, false));
        EXPECT_EQ(nullptr, cMapView::current());
        const std::string log = m_app.readLog();
        EXPECT_NE(std::string::npos, log.find(std::string("UI/Map.xml: ") + GetParam().logged)) << log;
        EXPECT_EQ(1, cGame::getSingleton().m_level_num);
    }

    INSTANTIATE_TEST_SUITE_P(
        Files, BadMapTest,
        ::testing::Values(
            sBadMap{"OneDistrict", "<Map lvl_rows='2' lvl_columns='5'><Districts><D><Levels><L/></Levels></D></Districts></Map>",
                    "1 district(s), fewer than two"},
            sBadMap{"NoRows", "<Map lvl_rows='0' lvl_columns='5'><Districts><D/><D/></Districts></Map>",
                    "a grid of 0 rows and 5 columns"},
            sBadMap{"NoDistricts", "<Map lvl_rows='2' lvl_columns='5'/>", "no \"Districts\""}),
        [](const ::testing::TestParamInfo<sBadMap>& info) { return std::string(info.param.name); });
}
