// The tutorial on the windowless level harness: which request shows a tip (the rules in their
// order, the countdowns, the levels, the drag), what ends it (OK, the caller, a cancel), the pause
// it holds, the profile keys that make a profile see each tip once, the clicks it narrows, the tip
// window's arrow, the tutorial file read with its faults, and the shipped tips' words against what
// each tip's lock lets through.
#include "LevelFixture.h"
#include "TipRequests.h"
#include "TutorialFiles.h"
#include "TutorialLevelFixture.h"
#include "Units/ViewState.h"
#include "ui/views/uiMultilineText.h"
#include "ui/views/uiPicture.h"
#include "ui/views/uiTextAnimButton.h"

#include <gtest/gtest.h>

#include <OIS/OISMouse.h>

#include <cmath>
#include <functional>
#include <regex>
#include <string>
#include <vector>

namespace vrx::test
{
    namespace
    {
        const char* kConfig = R"(<GameConfig show_eco_param_lvl="100" show_worker_param_lvl="100"
            show_ppl_param_lvl="100" show_power_param_lvl="100" auto_rent_time="0"/>)";

        const char* kTypes = R"(<Units><U Name="Money"/><U Name="Men"/>
            <U Name="LotCell" Category="cell" Size="1 1"/>
            <U Name="SmallHouse" Category="house" Size="1 1"><Upgrades><L UpgradeTime="4"/></Upgrades></U>
            <U Name="Hut" Category="house" Rent="true" Population="true" Size="1 1">
                <Upgrades><L RentValue="40" PplValue="10" UpgradeTime="4"/></Upgrades></U>
            </Units>)";

        std::string level(const std::string& units = "")
        {
            // The goal keeps the level from being won at once.
            return R"(<Level><Goals><G type="12" unit_type="Hut" number="50"/></Goals><InitialResources><Item Name="Money" Count="500"/><Item Name="Men" Count="3"/>
                </InitialResources><Cells><C Type="LotCell" Pos="0 0"/><C Type="LotCell" Pos="1 0"/>
                <C Type="LotCell" Pos="2 0"/></Cells><Units>)" +
                   units + "</Units></Level>";
        }

        // The level's screens, with a menu button and a goal line of their own.
        struct ScreensWithMenu : RecordingScreens
        {
            cView* menu = nullptr;
            cControl* goal = nullptr;
            cView* menuButton() override { return menu; }
            cControl* goalItem(Int index) override { return index == 0 ? goal : nullptr; }
            void tutorialTipsOn(Int panel) override { note("tips on", panel); }
            void showParamTutor(Int level) override { note("param tip", level); }
        };

        class TutorialTest : public TutorialLevelFixture
        {
        protected:
            // Level number with the tutorial file's text; the level reports to the real tutorial.
            void load(Int number, const std::string& tutorial = tutorialXml(), const std::string& units = "")
            {
                m_tutorial.reset();
                // Each level of a test starts from a profile without done tips.
                for (Int tip = 0; tip < TIPS_COUNT; ++tip)
                    cProfile::setIntProperty("tut_" + std::to_string(tip), 0);
                loadLevel(kConfig, kTypes, level(units), number, kGameXml,
                          "<GameSounds><Sounds><Sound id='tutor_arrow' path='Sounds/tutor_arrow.wav'/></Sounds></GameSounds>");
                m_tutorial.reset(new TestTutorial(writer(), tutorial));
                m_game->setInterfaces({&m_menu_screens, &m_screens, nullptr, &m_screens, &m_screens, &m_screens,
                                       &m_screens});
            }

            TestTutorial::fWrite writer()
            {
                return [this](const std::string& name, const std::string& text) { writeGameFile(name, text); };
            }

            cUnitPtr plot00() { return m_game->getCellFromHash(Vector2(0, 0)); }
            cBriefTip& window() { return *tutorial().window(); }


            ScreensWithMenu m_menu_screens;
        };

        struct sRuleCase
        {
            const char* name;
            // Makes the case and returns the tip to ask for, of type 2.
            std::function<Int(cTutorialManager&, cGame&)> arrange;
            Bool shown;
            Bool requested;
        };
    }

    // Each rule failing alone refuses the tip; only the rules after the request (the countdown)
    // leave the tip asked for.
    TEST_F(TutorialTest, EachRuleFailingAloneRefusesTheTip)
    {
        const std::vector<sRuleCase> cases = {
            {"all rules pass", [](cTutorialManager&, cGame&) { return 2; }, true, true},
            {"delay", [](cTutorialManager& t, cGame&) { t.setDelay(1.0f); return 2; }, false, false},
            {"done", [](cTutorialManager& t, cGame&) { t.setDone(2); return 2; }, false, false},
            {"another tip on screen",
             [](cTutorialManager& t, cGame&) {
                 t.checkAndShow(4, TIP_TYPE_ACTION, false, nullptr);
                 return 2;
             },
             false, false},
            {"tip of another level", [](cTutorialManager&, cGame&) { return 6; }, false, false},
            {"tip of any level", [](cTutorialManager&, cGame&) { return 18; }, true, true},
            {"a drag lets only 3, 5, 9 and 25",
             [](cTutorialManager&, cGame& g) {
                 g.m_is_dragging = true;
                 return 2;
             },
             false, false},
            {"a drag lets 5",
             [](cTutorialManager&, cGame& g) {
                 g.m_is_dragging = true;
                 return 5;
             },
             true, true},
            {"previous not done", [](cTutorialManager&, cGame&) { return 1; }, false, false},
            {"countdown running", [](cTutorialManager&, cGame&) { return 3; }, false, true},
        };
        for (const sRuleCase& c : cases)
        {
            SCOPED_TRACE(c.name);
            load(1, tutorialXml({{1, "Previous='0'"}, {3, "Timer='2'"}}));
            m_game->m_is_dragging = false;
            const Int tip = c.arrange(tutorial(), *m_game);
            EXPECT_EQ(c.shown, tutorial().checkAndShow(tip, TIP_TYPE_ACTION, false, nullptr));
            EXPECT_EQ(c.requested, tutorial().tipData(tip).m_request);
            if (c.shown)
            {
                EXPECT_EQ(tip, tutorial().currentTip());
            }
            m_game->m_is_dragging = false;
        }
    }

    TEST_F(TutorialTest, AnUnknownTypeThrowsOnlyOnceTheCountdownHasRun)
    {
        load(1, tutorialXml({{3, "Timer='2'"}}));
        EXPECT_FALSE(tutorial().checkAndShow(3, 3, false, nullptr)) << "the countdown comes first";
        EXPECT_ANY_THROW(tutorial().checkAndShow(2, 3, false, nullptr));
        EXPECT_TRUE(tutorial().tipData(2).m_request);
        EXPECT_EQ(-1, tutorial().currentTip());
    }

    // A countdown runs only in frames without a tip on screen, and the first request after it has
    // reached 0 shows the tip.
    TEST_F(TutorialTest, ATimedTipWaitsItsCountdownWhileNoTipIsUp)
    {
        load(1, tutorialXml({{3, "Timer='2'"}}));
        ASSERT_FALSE(tutorial().checkAndShow(3, TIP_TYPE_ACTION, false, nullptr));
        runFrames(60, 0.025f);
        EXPECT_NEAR(0.5f, tutorial().tipData(3).m_countdown, 1e-3f);
        ASSERT_TRUE(tutorial().checkAndShow(18, TIP_TYPE_OK, false, nullptr));
        runFrames(40, 0.025f);
        EXPECT_NEAR(0.5f, tutorial().tipData(3).m_countdown, 1e-3f) << "tip 18 is up";
        tutorial().stopCurrentTip();
        EXPECT_FALSE(tutorial().checkAndShow(3, TIP_TYPE_ACTION, false, nullptr));
        runFrames(30, 0.025f);
        EXPECT_EQ(0.0f, tutorial().tipData(3).m_countdown);
        EXPECT_TRUE(tutorial().checkAndShow(3, TIP_TYPE_ACTION, false, nullptr));
    }

    TEST_F(TutorialTest, TheDelayBlocksEveryRequestUntilItHasRunOut)
    {
        load(1);
        tutorial().setDelay(0.1f);
        EXPECT_FALSE(tutorial().checkAndShow(2, TIP_TYPE_ACTION, false, nullptr));
        runFrames(3, 0.04f);
        EXPECT_LT(tutorial().getDelay(), 0.0f) << "it is not clamped";
        EXPECT_TRUE(tutorial().checkAndShow(2, TIP_TYPE_ACTION, false, nullptr));
    }

    TEST_F(TutorialTest, OnTheMapTheLevelBindingIsNotTested)
    {
        load(1);
        m_game.reset();
        cScavenger::freeAll();
        EXPECT_TRUE(tutorial().checkAndShow(6, TIP_TYPE_ACTION, false, nullptr));
        tutorial().stopCurrentTip();
        EXPECT_TRUE(tutorial().isDone(6));
    }

    // Done tips are kept in the profile as "tut_" + number, and a new manager on the profile does
    // not show them; a cancelled tip stays open; other values than 1 are open.
    TEST_F(TutorialTest, TheProfileKeepsTheDoneTips)
    {
        load(1);
        cProfile::setIntProperty("tut_5", 2);
        ASSERT_TRUE(tutorial().checkAndShow(2, TIP_TYPE_ACTION, false, nullptr));
        tutorial().stopCurrentTip();
        EXPECT_EQ(1, profileInt("tut_2"));
        ASSERT_TRUE(tutorial().checkAndShow(4, TIP_TYPE_ACTION, false, nullptr));
        tutorial().cancelActiveTip();
        EXPECT_FALSE(tutorial().isDone(4));
        EXPECT_EQ(0, profileInt("tut_4"));
        EXPECT_EQ(-1, tutorial().currentTip());

        m_tutorial->rebuild();
        EXPECT_TRUE(tutorial().isDone(2));
        EXPECT_FALSE(tutorial().isDone(5)) << "only 1 is done";
        EXPECT_FALSE(tutorial().checkAndShow(2, TIP_TYPE_ACTION, false, nullptr));
        EXPECT_TRUE(tutorial().checkAndShow(4, TIP_TYPE_ACTION, false, nullptr));
    }

    TEST_F(TutorialTest, WithEveryTipDoneTheTutorialIsOff)
    {
        load(1);
        for (Int tip = 0; tip < TIPS_COUNT; ++tip)
            cProfile::setIntProperty("tut_" + std::to_string(tip), 1);
        m_tutorial->rebuild();
        EXPECT_FALSE(tutorial().isTutorialOn());
        EXPECT_EQ(nullptr, tutorial().window());
        EXPECT_FALSE(tutorial().checkAndShow(18, TIP_TYPE_OK, false, nullptr));
        tutorial().clearDone(18);
        tutorial().setDone(18);
        EXPECT_FALSE(tutorial().isDone(18)) << "setDone does nothing";
        EXPECT_EQ(-1, tutorial().currentTip());
    }

    TEST_F(TutorialTest, ClearingALevelsTipsReopensExactlyThem)
    {
        load(5);
        for (Int tip : {16, 17, 18, 19})
            tutorial().setDone(tip);
        tutorial().clearTipsForLevel(5);
        EXPECT_FALSE(tutorial().isDone(16));
        EXPECT_FALSE(tutorial().isDone(17));
        EXPECT_TRUE(tutorial().isDone(18)) << "any level";
        EXPECT_TRUE(tutorial().isDone(19));
        EXPECT_EQ(1, profileInt("tut_16")) << "the profile keeps it";
    }

    // A pausing tip pauses the level; its OK, clicked through the engine's input, ends it as done
    // and the level goes on. A cancel at the level's end leaves the pause to the level.
    TEST_F(TutorialTest, APausingTipHoldsTheLevelUntilItsOk)
    {
        load(7, tutorialXml({{18, "Center='200 200'"}}));
        ASSERT_TRUE(startLevel());
        m_game->runLevel();
        ASSERT_TRUE(m_game->m_active);
        ASSERT_TRUE(tutorial().checkAndShow(18, TIP_TYPE_OK, true, nullptr));
        EXPECT_FALSE(m_game->m_active);
        EXPECT_TRUE(tutorial().getPausedByTip());
        runFrames(40);
        EXPECT_FALSE(m_game->m_pause_pic->isOwnVisible()) << "no pause picture under a tip";
        clickAt(Vector2(210, 250));
        EXPECT_TRUE(tutorial().isDone(18));
        EXPECT_EQ(-1, tutorial().currentTip());
        EXPECT_TRUE(m_game->m_active);
        EXPECT_FALSE(tutorial().getPausedByTip());

        tutorial().enableTip(18, 0.0f);
        ASSERT_TRUE(tutorial().checkAndShow(18, TIP_TYPE_OK, true, nullptr));
        m_game->showAchievements();
        EXPECT_EQ(-1, tutorial().currentTip());
        EXPECT_FALSE(tutorial().isDone(18));
        EXPECT_FALSE(m_game->m_active) << "the results keep the level paused";
    }

    // A type-2 tip has no OK; a tip of type 0 or 1 keeps its OK also without a text, or a pausing
    // tip could never end.
    TEST_F(TutorialTest, OkIsShownForTypesZeroAndOneAlsoWithoutText)
    {
        load(1, "<Tutorial Visible='true' Enable='true'><Tips><Tip Level='-1'/><Tip Level='-1'><Text>Hello</Text>"
                "</Tip></Tips></Tutorial>");
        struct
        {
            Int tip;
            Int type;
            Bool ok;
            Bool text;
        } const cases[] = {{0, TIP_TYPE_TIMED, true, false}, {0, TIP_TYPE_OK, true, false},
                           {0, TIP_TYPE_ACTION, false, false}, {1, TIP_TYPE_OK, true, true},
                           {1, TIP_TYPE_ACTION, false, true}};
        for (const auto& c : cases)
        {
            SCOPED_TRACE("tip " + std::to_string(c.tip) + " type " + std::to_string(c.type));
            tutorial().clearDone(c.tip);
            ASSERT_TRUE(tutorial().checkAndShow(c.tip, c.type, false, nullptr));
            EXPECT_EQ(c.ok, window().m_ok_button->isOwnVisible());
            EXPECT_EQ(c.text, window().m_text->isOwnVisible());
            EXPECT_EQ(c.text, window().m_image->isOwnVisible());
            EXPECT_FALSE(window().m_image_checkbox->isOwnVisible());
            tutorial().stopCurrentTip();
        }
    }

    // While a tip narrows the clicks only the menu button and the pointed control take them (no
    // unit but the pointed one); setting the tip done frees them.
    TEST_F(TutorialTest, ATipNarrowsClicksUntilItIsDone)
    {
        load(3, tutorialXml(), R"(<U Type="Hut" Id="OldHouseSmall_tutor" Cell="0 0"/><U Type="Hut" Id="other" Cell="2 0"/>)");
        cView menu(nullptr);
        cView pointed(nullptr);
        cView other(nullptr);
        m_menu_screens.menu = &menu;
        ASSERT_TRUE(tutorial().checkAndShow(12, TIP_TYPE_ACTION, false, nullptr));
        m_game->lockTutorClicks(&pointed, cUnitPtr());
        EXPECT_TRUE(isTutorAllowedView(&menu));
        EXPECT_TRUE(isTutorAllowedView(&pointed));
        EXPECT_FALSE(isTutorAllowedView(&other));
        EXPECT_FALSE(isTutorAllowedUnit(unit("other")));
        EXPECT_FALSE(isTutorAllowedUnit(unit("OldHouseSmall_tutor")));
        m_game->lockTutorClicks(nullptr, unit("OldHouseSmall_tutor"));
        EXPECT_TRUE(isTutorAllowedUnit(unit("OldHouseSmall_tutor")));
        EXPECT_FALSE(isTutorAllowedUnit(unit("other")));
        tutorial().stopCurrentTip();
        EXPECT_TRUE(isTutorAllowedView(&other));
        EXPECT_TRUE(isTutorAllowedUnit(unit("other")));
    }

    // Dir is made of length 1 unless it is 0 0; Previous outside the tips is logged and ignored;
    // a short file keeps the defaults of the tips it leaves out.
    TEST_F(TutorialTest, TheTutorialFileIsReadWithItsFaults)
    {
        load(1, "<Tutorial Visible='true' Enable='true'><Tips>"
                "<Tip Level='1' Dir='0 0'/><Tip Level='1' Dir='3 4' Previous='40' Timer='1.5' TextMult='2'/>"
                "<Tip Level='1' Previous='-1'/></Tips></Tutorial>");
        EXPECT_EQ(Vector2(0, 0), tutorial().tipData(0).m_dir);
        EXPECT_NEAR(0.6f, tutorial().tipData(1).m_dir.x, 1e-6f);
        EXPECT_NEAR(0.8f, tutorial().tipData(1).m_dir.y, 1e-6f);
        EXPECT_TRUE(tutorial().tipData(1).m_previous.empty());
        EXPECT_EQ(1u, linesWith("waits for tip 40").size());
        EXPECT_FLOAT_EQ(1.5f, tutorial().tipData(1).m_countdown);
        EXPECT_FLOAT_EQ(2.0f, tutorial().tipData(1).m_text_mult);
        EXPECT_TRUE(tutorial().tipData(2).m_previous.empty());
        const cTutorialManager::sTipData& left_out = tutorial().tipData(30);
        EXPECT_EQ(-1, left_out.m_index);
        EXPECT_EQ(0, left_out.m_level);
        EXPECT_FLOAT_EQ(-1.0f, left_out.m_text_mult);
        EXPECT_FALSE(tutorial().checkAndShow(30, TIP_TYPE_ACTION, false, nullptr)) << "level 0 is no level";
    }

    TEST_F(TutorialTest, AMissingFileTurnsTheTutorialOff)
    {
        for (const char* missing : {"Tutorial/Tutorial.xml", "Tutorial/BriefTip.xml"})
        {
            SCOPED_TRACE(missing);
            load(1);
            m_tutorial.reset();
            std::remove((m_dir + "/data/" + missing).c_str());
            writeGameFile("Levels/dummy.xml", "<x/>");
            m_lines.clear();
            cTutorialManager manager;
            EXPECT_FALSE(manager.isTutorialOn());
            EXPECT_FALSE(manager.checkAndShow(2, TIP_TYPE_ACTION, false, nullptr));
            EXPECT_EQ(1u, linesWith(std::string("\"") + missing + "\"").size());
        }
    }

    // The arrow stands at target - dir x (half + amp) at angle atan2(-y, x), follows its control,
    // bobs only at full alpha with a period of pi seconds, and "tutor_arrow" sounds once.
    TEST_F(TutorialTest, TheArrowPointsFollowsAndBobs)
    {
        struct
        {
            const char* dir;
            Vector2 at;
            Float angle;
        } const cases[] = {{"0 0", Vector2(300, 200), 0.0f},
                           {"1 0", Vector2(300 - 44, 200), 0.0f},
                           {"0 1", Vector2(300, 200 - 44), -Ogre::Math::HALF_PI}};
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.dir);
            load(1, tutorialXml({{2, std::string("Dir='") + c.dir + "' Offset='20 0'"}}));
            cPicture target(nullptr);
            target.setPosition(Vector2(280, 200));
            ASSERT_TRUE(tutorial().checkAndShow(2, TIP_TYPE_ACTION, false, &target));
            cPicture& arrow = *window().m_arrow_pic;
            EXPECT_FLOAT_EQ(c.at.x, arrow.getPosition().x);
            EXPECT_FLOAT_EQ(c.at.y, arrow.getPosition().y);
            EXPECT_FLOAT_EQ(c.angle, arrow.getAngle());
            EXPECT_FALSE(arrow.isOwnVisible()) << "hidden while the window fades in";
            tutorial().stopCurrentTip();
        }

        load(1, tutorialXml({{2, "Dir='1 0'"}}));
        const size_t sounds = m_sound_manager->played.size();
        cPicture target(nullptr);
        target.setPosition(Vector2(300, 200));
        ASSERT_TRUE(tutorial().checkAndShow(2, TIP_TYPE_ACTION, false, &target));
        runFrames(10, 0.02f);
        EXPECT_EQ(Vector2(300 - 44, 200), window().m_arrow_pic->getPosition()) << "no bobbing during the fade";
        runFrames(20, 0.02f);
        EXPECT_TRUE(window().m_arrow_pic->isOwnVisible());
        EXPECT_EQ(sounds + 1, m_sound_manager->played.size());
        EXPECT_EQ("Sounds/tutor_arrow.wav", m_sound_manager->played.back());
        // The shift runs (sin + 1) x amp: from amp through 2 amp, 0 and back in pi seconds.
        window().m_arrow_phase = 0.0f;
        target.setPosition(Vector2(400, 200));
        frame(Ogre::Math::PI / 4.0f);
        EXPECT_FLOAT_EQ(8.0f, window().m_arrow_shift);
        EXPECT_EQ(Vector2(400 - 40 - 8, 200), window().m_arrow_pic->getPosition()) << "it follows the control";
        frame(Ogre::Math::PI / 2.0f);
        EXPECT_NEAR(0.0f, window().m_arrow_shift, 1e-5f);
        frame(Ogre::Math::PI / 4.0f);
        EXPECT_NEAR(4.0f, window().m_arrow_shift, 1e-5f);
        EXPECT_NEAR(Ogre::Math::PI * 2.0f, window().m_arrow_phase, 1e-5f);

        // Stopped, the window fades out without its control, which may go away meanwhile.
        tutorial().stopCurrentTip();
        EXPECT_FALSE(window().m_arrow_pic->isOwnVisible());
        EXPECT_EQ(nullptr, window().m_pointed_control);
        runFrames(40, 0.02f);
        EXPECT_FALSE(window().isOwnVisible());
        EXPECT_EQ(sounds + 1, m_sound_manager->played.size());
    }

    // Under the in-level menu the tip is hidden and comes back where its fade-in was.
    TEST_F(TutorialTest, TheMenuHidesTheTipAndItComesBack)
    {
        load(1);
        ASSERT_TRUE(tutorial().checkAndShow(2, TIP_TYPE_ACTION, false, nullptr));
        runFrames(15, 0.02f);
        const Float alpha = window().getAlphaValue();
        tutorial().showActiveTip(false);
        EXPECT_FALSE(tutorial().isAnyTipVisible());
        EXPECT_EQ(2, tutorial().currentTip());
        tutorial().showActiveTip(true);
        EXPECT_TRUE(tutorial().isAnyTipVisible());
        EXPECT_EQ(cAlphaBack::AF_SHOWING, window().getAlphaFade());
        EXPECT_FLOAT_EQ(alpha, window().getAlphaValue());
    }

    TEST_F(TutorialTest, ATipsOwnTextSizeIsRestoredByTheNext)
    {
        load(1, tutorialXml({{2, "TextMult='2'"}}));
        const Float own = window().m_text->getTextMultiplier();
        ASSERT_TRUE(tutorial().checkAndShow(2, TIP_TYPE_ACTION, false, nullptr));
        EXPECT_FLOAT_EQ(2.0f, window().m_text->getTextMultiplier());
        tutorial().stopCurrentTip();
        ASSERT_TRUE(tutorial().checkAndShow(4, TIP_TYPE_ACTION, false, nullptr));
        EXPECT_FLOAT_EQ(own, window().m_text->getTextMultiplier());
    }

    // The opening of a tutorial level shows its tip at its unit, and only that unit (and the menu
    // button) takes clicks until a click on it ends the tip.
    TEST_F(TutorialTest, ALevelsOpeningShowsItsTipAtItsUnit)
    {
        struct
        {
            Int level;
            const char* id;
            Int tip;
            const char* panels;
        } const cases[] = {{3, "OldHouseSmall_tutor", 11, ""},
                           {4, "SmallHouse_tutor", 14, "tips on 1"},
                           {23, "Park_tutor", 29, "tips on 1"}};
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.id);
            load(c.level, tutorialXml(),
                 std::string("<U Type='Hut' Id='") + c.id + "' Cell='0 0'/><U Type='Hut' Id='other' Cell='2 0'/>");
            cView menu(nullptr);
            m_menu_screens.menu = &menu;
            m_menu_screens.calls.clear();
            ASSERT_TRUE(startLevel());
            EXPECT_EQ(c.tip, tutorial().currentTip());
            EXPECT_EQ(static_cast<cControl*>(unit(c.id)->currentState()), window().m_pointed_control);
            EXPECT_EQ(PLAYING, m_game->m_game_state);
            EXPECT_EQ(*c.panels != 0, m_menu_screens.count(c.panels) == 1);
            EXPECT_TRUE(isTutorAllowedUnit(unit(c.id)));
            EXPECT_FALSE(isTutorAllowedUnit(unit("other")));
            EXPECT_TRUE(isTutorAllowedView(&menu));
            unit(c.id)->clicked();
            EXPECT_TRUE(tutorial().isDone(c.tip));
            EXPECT_TRUE(isTutorAllowedUnit(unit("other")));
            m_menu_screens.menu = nullptr;
        }
    }

    TEST_F(TutorialTest, LevelThirteenShowsTheCafeTipInPlay)
    {
        load(13, tutorialXml(), "<U Type='Hut' Id='CafeGood_tutor' Cell='0 0'/>");
        ASSERT_TRUE(startLevel());
        EXPECT_EQ(1, m_menu_screens.count("param tip 13"));
        EXPECT_EQ(1, m_menu_screens.count("tips on 0"));
        ASSERT_EQ(PLAYING, m_game->m_game_state);
        frame(0.01f);
        EXPECT_EQ(21, tutorial().currentTip());
        EXPECT_FALSE(isTutorAllowedUnit(m_game->m_tutor_unit));
        EXPECT_TRUE(isTutorAllowedUnit(unit("CafeGood_tutor")));
    }

    // Level 1 for a new player: tip 0 at the first goal line, then the house count re-arms tip 4
    // below five houses and retires it at five.
    TEST_F(TutorialTest, TheFirstLevelLeadsToTheGoalsAndCountsTheHouses)
    {
        load(1, tutorialXml({{4, "Timer='3'"}}), "<U Type='Hut' Cell='0 0'/><U Type='Hut' Cell='1 0'/>");
        cPicture goal(nullptr);
        cView menu(nullptr);
        cView other(nullptr);
        m_menu_screens.goal = &goal;
        m_menu_screens.menu = &menu;
        ASSERT_TRUE(startLevel());
        frame(0.01f);
        ASSERT_EQ(0, tutorial().currentTip());
        EXPECT_EQ(&goal, window().m_pointed_control);
        EXPECT_EQ(2, m_menu_screens.count("tips on 0"));
        EXPECT_TRUE(isTutorAllowedView(&goal));
        EXPECT_TRUE(isTutorAllowedView(&menu));
        EXPECT_FALSE(isTutorAllowedView(&other));
        EXPECT_FALSE(isTutorAllowedUnit(unit("")));
        tutorial().stopCurrentTip();

        tutorial().setDone(4);
        frame(0.01f);
        EXPECT_FALSE(tutorial().isDone(4)) << "two houses: tip 4 again";
        EXPECT_TRUE(tutorial().tipData(4).m_request);
        EXPECT_NEAR(3.0f, tutorial().tipData(4).m_countdown, 0.011f) << "and a frame of it run";

        for (Int i = 0; i < 3; ++i)
            m_game->m_units.push_back(m_game->buildUnit(UTFString("Hut"), Vector2(2, 0), Vector2::ZERO));
        ASSERT_TRUE(tutorial().checkAndShow(2, TIP_TYPE_ACTION, false, nullptr));
        frame(0.01f);
        EXPECT_EQ(-1, tutorial().currentTip()) << "five houses end the tip on screen";
        EXPECT_TRUE(tutorial().isDone(2));
        EXPECT_TRUE(tutorial().isDone(4));
    }

    // A new player's drags in level 1: each drag arms tip 5, which shows with the ghost building on
    // a free lot and narrows the clicks to no unit; a fitting drop ends it; a cancel below five
    // houses arms tip 4 again. The build tips put the ghost on their own lot.
    TEST_F(TutorialTest, TheFirstLevelsDragsShowTheDropTipAndItsGhost)
    {
        load(1, tutorialXml({{3, "Arrow='2 0'"}, {5, "Timer='1'"}}), "<U Type='Hut' Cell='1 0'/>");
        cProfile::setIntProperty("OpenedLevel", 1);
        const cUnitTypePtr hut = m_units->unitType(m_units->unitIntType("Hut"));
        tutorial().setDone(0);
        tutorial().setDone(5);
        m_game->startDragHouse(hut);
        EXPECT_FALSE(tutorial().isDone(5)) << "armed again";
        m_game->processDragHouse(true);
        EXPECT_EQ(-1, tutorial().currentTip()) << "its countdown runs first";
        runFrames(70);
        m_game->processDragHouse(false);
        ASSERT_EQ(5, tutorial().currentTip());
        ASSERT_TRUE(m_game->m_build_tutor_unit);
        const Vector2 ghost = m_game->m_build_tutor_unit->getPosition();
        EXPECT_TRUE(ghost == m_game->cellCenterPoint(Vector2(0, 0)) || ghost == m_game->cellCenterPoint(Vector2(2, 0)))
            << "on a free lot";
        EXPECT_TRUE(isTutorAllowedUnit(m_game->m_tutor_unit));
        EXPECT_FALSE(isTutorAllowedUnit(m_game->m_units.front()));

        m_game->m_drag_cell = Vector2(0, 0);
        plot00()->setState(US_PLAYER, true);
        m_game->stopDragHouse(false);
        EXPECT_TRUE(tutorial().isDone(5));
        EXPECT_FALSE(m_game->m_build_tutor_unit);
        EXPECT_FALSE(m_game->isDragging());

        m_game->startDragHouse(hut);
        ASSERT_TRUE(tutorial().checkAndShow(3, TIP_TYPE_ACTION, false, nullptr));
        m_game->showBuildTutorUnit("Hut");
        EXPECT_EQ(m_game->cellCenterPoint(Vector2(2, 0)), m_game->m_build_tutor_unit->getPosition());
        tutorial().setDone(4);
        m_game->stopDragHouse(true);
        EXPECT_EQ(3, tutorial().currentTip()) << "a cancel leaves the tip";
        EXPECT_FALSE(tutorial().isDone(4)) << "fewer than five houses: tip 4 again";
        EXPECT_TRUE(tutorial().tipData(4).m_request);
    }

    namespace
    {
        // The shipped tutorial file with every tip free to show on any level at once, so that each
        // can be brought up on the test's level with its own words.
        std::string shippedTipsAnywhere()
        {
            std::string text = std::regex_replace(shippedTutorialXml(), std::regex(R"(Level='-?\d+')"), "Level='-1'");
            return std::regex_replace(text, std::regex(R"((Previous|Timer)='[^']*')"), "");
        }
    }

    // Each shipped tip's words ask only for what its lock lets through while it waits, whatever verb
    // and form they ask in. The lock is read from the game itself, tip by tip: a tip that comes up
    // while a building is carried is a drop tip, whose lock lets the lots and the menu button
    // through, and the right button, tried through the level's own handler, never puts its building
    // back; any other tip lets the menu button and the control its arrow points at through, and
    // nothing else when it points at none. (Which action the pointed control does is the panels'
    // test's: there the tips come up at their real buttons.)
    TEST_F(TutorialTest, NoShippedTipAsksForWhatItsLockRefuses)
    {
        const std::string file = shippedTipsAnywhere();
        ASSERT_NE(std::string::npos, file.find("<Tip ")) << "the shipped tutorial file is read";
        load(1, file, "<U Type='Hut' Cell='1 0'/>");
        ASSERT_EQ(TIPS_COUNT - 1, tutorial().tipData(TIPS_COUNT - 1).m_index) << "all the tips are read";
        const cUnitTypePtr hut = m_units->unitType(m_units->unitIntType("Hut"));
        Int drop_tips = 0;
        Int requests = 0;
        for (Int tip = 0; tip < TIPS_COUNT; ++tip)
        {
            const cTutorialManager::sTipData& data = tutorial().tipData(tip);
            const std::string text = data.m_text.asUTF8();
            SCOPED_TRACE("tip " + std::to_string(tip) + ": " + text);
            m_game->startDragHouse(hut);
            ASSERT_TRUE(m_game->isDragging());
            const Bool drop_tip = tutorial().checkAndShow(tip, TIP_TYPE_ACTION, false, nullptr);
            Bool right_button_puts_back = false;
            if (drop_tip)
            {
                const OIS::MouseEvent right(nullptr, OIS::MouseState());
                gameCall("a right click", [&right] { cGame::s_onRightMouseClick(nullptr, right, OIS::MB_Right); });
                right_button_puts_back = !m_game->isDragging();
                EXPECT_FALSE(right_button_puts_back) << "the right button puts the building back under its drop tip";
                tutorial().stopCurrentTip();
            }
            if (m_game->isDragging())
                m_game->stopDragHouse(true);
            else
                ASSERT_TRUE(drop_tip) << "only the right button puts the building back";
            drop_tips += drop_tip ? 1 : 0;
            const Bool points = !drop_tip && data.m_dir != Vector2::ZERO;
            for (const sTipRequest& request : tipRequests(text))
            {
                ++requests;
                const Bool lets_through = request.asked == ASKED_MENU_BUTTON ||
                                          (request.asked == ASKED_RIGHT_BUTTON && right_button_puts_back) ||
                                          (request.asked == ASKED_LOT && drop_tip) ||
                                          ((request.asked == ASKED_POINTED || isAction(request.asked)) && points);
                EXPECT_TRUE(lets_through)
                    << "\"" << request.words << "\" asks for " << askedName(request.asked) << ", which the tip's lock refuses ("
                    << (drop_tip ? "a drop tip" : points ? "a tip pointing at a control" : "a tip pointing at nothing")
                    << (drop_tip && !right_button_puts_back ? ", the right button held" : "") << ")";
            }
        }
        // The tips were brought up and read: the ones that guide a drop, and words that ask.
        EXPECT_LT(0, drop_tips);
        EXPECT_LT(0, requests);
    }
}
