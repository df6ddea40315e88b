// The exit question in the running game, for what the end keeps besides the player's files: the
// window mode, which the settings alone keep, is promised only where the settings can be saved (the
// volumes and a size the start put right are no change of the player's), and a session that keeps
// nothing of the player's writes no settings at its end. A street the question saved and that
// plays on after No is given up when the player leaves it, so that the map never offers it again.
// No leaves the screen as it stood before the close: a box that was dimmed beneath stays so, and a
// street without one comes back clear.
#include "GameFixture.h"
#include "GameProcess.h"
#include "LevelSave.h"
#include "Menus/FadeScreen.h"
#include "UI/GameMenu.h"
#include "UI/MainMenu.h"
#include "ui/views/uiAlphaBack.h"
#include "UI/Map/MapView.h"
#include "ExitQuestion.h"
#include "UI/YesNoExit.h"
#include "ui/utils/uiUI.h"
#include "ui/views/uiMultilineText.h"
#include "ui/views/uiTextAnimButton.h"
#include "vrxEngine.h"
#include "vrxSettings.h"
#include "vrxSoundManager.h"
#include "vrxUserFiles.h"
#include "vrxWindowEvents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace vrx::test
{
    namespace
    {
        const std::string kKept = "Leave the town for now? A street left midway is kept.";
        const std::string kNotKept = "Leave the town for now? This session's progress is not kept.";

        // What the question asks when the window is closed now; No answers it.
        std::string askAndDecline(TestApplication& app, cAppDelegate& game)
        {
            game.onClose();
            cYesNoExit* question = exitQuestion();
            if (!question)
                return "no question";
            const std::string asked = question->text()->getText().asUTF8();
            cYesNoExit::onNoButton(question->noButton());
            EXPECT_TRUE(app.frames(2));
            return asked;
        }

        // What stands at path: its kind and mode, and the bytes of a file.
        std::string standing(const std::string& path)
        {
            struct stat info{};
            if (lstat(path.c_str(), &info) != 0)
                return "nothing";
            return std::to_string(info.st_mode) + ":" + (S_ISREG(info.st_mode) ? readFile(path) : std::string());
        }

        // The player's settings as he left them last time, with a size no window can have, which
        // the start puts right.
        const char* const kSettings = "<main><graph vsync='1' fsaa='0' resolution='20000 768' full_screen='false'/>"
                                      "<sound music_volume='50' sound_volume='50'/></main>";

        struct sHindrance
        {
            const char* what;
            // With the per-user folder and the game's settings file, before the start.
            std::function<void(const std::string& shared)> beforeStart;
            // Once the player "Tess" is chosen.
            std::function<void(const std::string& shared)> withThePlayer;
            std::function<void(const std::string& shared)> undo;
            const std::string* whenUnchanged;
            const std::string* whenChanged;
            // The line that says why the end writes no settings; empty where it writes them.
            std::string logged;
        };
    }

    // Every row is a start of its own, on one display. The player changes the volumes, takes full
    // screen, goes back to a window, and ends in full screen that only the window knows of (the
    // table learns it at the end); the question asked after each step promises the options only
    // where the end writes them, and the end writes them exactly there.
    TEST(ExitQuestionWindow, TheWindowModeIsPromisedOnlyWhereTheEndKeepsIt)
    {
        setenv("ALSOFT_DRIVERS", "null", 1);
        const auto settingsOf = [](const std::string& shared) { return shared + "common/settings.xml"; };
        const sHindrance rows[] = {
            {"nothing in the way", [](const std::string&) {}, [](const std::string&) {}, [](const std::string&) {},
             &kKept, &kKept, ""},
            {"settings.xml at 0444",
             [&](const std::string& shared) { ASSERT_EQ(0, chmod(settingsOf(shared).c_str(), 0444)); },
             [](const std::string&) {}, [](const std::string&) {}, &kKept, &kNotKept,
             "' can't be saved: it is a read-only file"},
            {"the settings' folder at 0500",
             [](const std::string& shared) { ASSERT_EQ(0, chmod((shared + "common").c_str(), 0500)); },
             [](const std::string&) {}, [](const std::string& shared) { chmod((shared + "common").c_str(), 0700); },
             &kKept, &kNotKept, "' can't be saved: its folder '"},
            {"a link at the settings' name, left as it is",
             [&](const std::string& shared) {
                 ASSERT_EQ(0, std::rename(settingsOf(shared).c_str(), (shared + "elsewhere.xml").c_str()));
                 ASSERT_EQ(0, symlink((shared + "elsewhere.xml").c_str(), settingsOf(shared).c_str()));
             },
             [](const std::string&) {}, [](const std::string&) {}, &kKept, &kNotKept, "' are left as they are: it is a link"},
            {"profiles.xml at 0444",
             [](const std::string&) {},
             [](const std::string& shared) {
                 delete cProfile::getSingletonPtr();
                 ASSERT_EQ(0, chmod((shared + "Profiles/profiles.xml").c_str(), 0444));
                 ASSERT_FALSE((new cProfile(UTFString("Tess")))->keepsProgress());
             },
             [](const std::string&) {}, &kNotKept, &kNotKept, "The settings are not saved: this session's progress is not kept"},
            {"the per-user folder keeping nothing", [](const std::string&) {},
             [](const std::string&) { keepNothingInUserFolder("the test keeps nothing there"); },
             [](const std::string&) { keepNothingInUserFolder(""); }, &kNotKept, &kNotKept,
             "' can't be saved: the test keeps nothing there"},
        };
        const struct
        {
            const char* step;
            std::function<void()> take;
            bool changed;
        } steps[] = {
            {"as started", [] {}, false},
            {"the volumes changed",
             [] {
                 iSoundManager::getSingleton().setMusicVolume(0.3f);
                 iSettings::getSingleton().setProperty("sound", "music_volume", 30u);
             },
             false},
            {"full screen", [] { cEngine::getSingleton().setFullScreen(true); }, true},
            {"back to a window", [] { cEngine::getSingleton().setFullScreen(false); }, false},
            {"full screen that only the window knows of",
             [] {
                 cWindowEventUtilities::setFullScreen(cEngine::getSingleton().getRenderWindow(), true, 1280, 1024);
             },
             true},
        };
        const XvfbDisplay display;
        for (const sHindrance& row : rows)
        {
            SCOPED_TRACE(row.what);
            std::string before, after, log;
            {
                TestApplication app(display);
                cAppDelegate game;
                app.delegate().onCreateComponents = [&game] { game.createComponents(); };
                app.delegate().onShutdownCall = [&game] { game.onShutdown(); };
                withoutLogos(app);
                app.writeUserFile("common/settings.xml", kSettings);
                const std::string shared = app.sharedDir();
                const std::string settings = settingsOf(shared);
                row.beforeStart(shared);
                app.start();
                new cProfile(UTFString("Tess"));
                row.withThePlayer(shared);
                ASSERT_TRUE(app.frames(2));
                before = standing(settings);
                for (const auto& step : steps)
                {
                    SCOPED_TRACE(step.step);
                    step.take();
                    ASSERT_TRUE(app.frames(2));
                    EXPECT_EQ(step.changed ? *row.whenChanged : *row.whenUnchanged, askAndDecline(app, game));
                }
                ASSERT_TRUE(cEngine::getSingleton().isFullScreen());
                game.onClose();
                ASSERT_NE(nullptr, exitQuestion());
                cYesNoExit::onYesButton(exitQuestion()->yesButton());
                EXPECT_FALSE(app.application().isRunning());
                app.shutdown();
                log = app.readLog();
                row.undo(shared);
                after = standing(settings);
            }
            if (row.logged.empty())
            {
                EXPECT_NE(std::string::npos, after.find("full_screen=\"1\"")) << after;
                EXPECT_NE(std::string::npos, after.find("resolution=\"1024 768\"")) << after;
            }
            else
            {
                EXPECT_EQ(before, after) << "the settings stand as they stood";
                EXPECT_NE(std::string::npos, log.find(row.logged)) << log;
            }
        }
    }

    namespace
    {
        enum eLandsOn
        {
            THE_MAP,
            THE_MAIN_MENU,
            THE_STREET_ANEW
        };

        struct sLeaving
        {
            const char* name;
            std::function<void()> leave;
            eLandsOn lands;
        };

        void PrintTo(const sLeaving& leaving, std::ostream* out) { *out << leaving.name; }

        class ExitQuestionLeaving : public GameFixture, public ::testing::WithParamInterface<sLeaving>
        {
        };
    }

    // A new street, which has no save, is saved by the close and played on after No; leaving it
    // as the player may gives that save up with it: the map offers no street to continue, and a
    // street started again is new.
    TEST_P(ExitQuestionLeaving, GivesUpTheSaveTheQuestionMade)
    {
        seasonedPlayerWithoutMenu("Lee");
        playLevel(7);
        cGame::getSingleton().runLevel();
        ASSERT_EQ(PLAYING, cGame::getSingleton().m_game_state);
        ASSERT_TRUE(m_app.frames(30));
        ASSERT_FALSE(hasBinarySave());
        EXPECT_EQ(kKept, askAndDecline(m_app, m_game));
        ASSERT_TRUE(hasBinarySave()) << "the street is saved before the question";
        ASSERT_TRUE(cGame::getSingleton().m_active) << "and plays on after No";
        ASSERT_TRUE(m_app.frames(30));
        const UInt first = cGame::getSingleton().serial();

        cGame::onShowGameMenu_mouse(nullptr);
        ASSERT_TRUE(m_app.frames(2));
        ASSERT_NE(nullptr, cUGameMenu::getSingletonPtr());
        gameCall(GetParam().name, GetParam().leave);
        if (GetParam().lands == THE_STREET_ANEW)
        {
            ASSERT_TRUE(framesUntil(
                [first] { return cGame::getSingletonPtr() && cGame::getSingleton().serial() != first &&
                                 cGame::getSingleton().m_game_state >= READY; }));
            EXPECT_FALSE(cGame::getSingleton().m_continued) << "the street starts anew";
        }
        else
        {
            ASSERT_TRUE(framesUntil([] { return cGame::getSingletonPtr() == nullptr; }, 120, false));
            // The map's offer would come once its fade-in ends.
            ASSERT_TRUE(m_app.frames(90));
            if (GetParam().lands == THE_MAP)
            {
                ASSERT_NE(nullptr, cMapView::current());
                EXPECT_EQ(static_cast<cView*>(cMapView::current()), m_game.getCurrentScreen()) << "the map offers no street";
            }
        }
        EXPECT_FALSE(hasBinarySave());
    }

    INSTANTIATE_TEST_SUITE_P(
        Ways, ExitQuestionLeaving,
        ::testing::Values(sLeaving{"ToTheMap", [] { cUGameMenu::onMapConfirm(nullptr); }, THE_MAP},
                          sLeaving{"ToTheMainMenu", [] { cUGameMenu::onMainMenu(nullptr); }, THE_MAIN_MENU},
                          sLeaving{"Replayed", [] { cUGameMenu::onReplayConfirm(nullptr); }, THE_STREET_ANEW}),
        [](const ::testing::TestParamInfo<sLeaving>& leaving) { return std::string(leaving.param.name); });

    namespace
    {
        struct sUnderTheQuestion
        {
            const char* name;
            // Brings the screen up in the running game, as the player would.
            std::function<void(GameFixture&)> open;
            // Whether the dimming lies under it.
            bool dimmed;
        };

        void PrintTo(const sUnderTheQuestion& screen, std::ostream* out) { *out << screen.name; }

        class ExitQuestionOverAScreen : public GameFixture, public ::testing::WithParamInterface<sUnderTheQuestion>
        {
        protected:
            // The window manager's close request reaches the game's question, as in the player's game.
            void beforeStart() override { m_app.delegate().onCloseCall = [this] { return m_game.onClose(); }; }

        public:
            // A street midway for a player who has played before, and the street's menu over it.
            void streetMidway()
            {
                seasonedPlayerWithoutMenu("Lee");
                playLevel(7);
                cGame::getSingleton().runLevel();
                ASSERT_TRUE(m_app.frames(10));
            }

            void streetMenu()
            {
                streetMidway();
                cGame::onShowGameMenu_mouse(nullptr);
                ASSERT_TRUE(m_app.frames(2));
                ASSERT_NE(nullptr, cUGameMenu::getSingletonPtr());
            }

            // The map offering to continue street 2, left for now.
            void offerToContinue()
            {
                seasonedPlayerWithoutMenu("Lee");
                cProfile::setIntProperty("LR1", 2);
                cProfile::setIntProperty("LR2", 1);
                playLevel(2);
                ASSERT_TRUE(cGame::getSingleton().save());
                delete cGame::getSingletonPtr();
                ASSERT_TRUE(m_app.frames(2));
                ASSERT_NE(nullptr, cMapView::showMap(-1));
                ASSERT_TRUE(framesUntil([this] { return m_game.getCurrentScreen() != cMapView::current(); }, 300, false))
                    << "the map's offer comes";
            }

            void mainMenuFor(const char* name)
            {
                new cProfile(UTFString(name));
                ASSERT_TRUE(menuArmed());
            }

            // Frames until every fade has ended: the dimming's own, that of the current screen and
            // that of the main menu leaving for a box (it draws over the box until it is gone).
            bool settled()
            {
                return framesUntil(
                    [this] {
                        const cView* screen = m_game.getCurrentScreen();
                        const cAlphaBack* back = dynamic_cast<const cAlphaBack*>(screen);
                        const cMainMenu* menu = cMainMenu::getSingletonPtr();
                        return cFadeScreen::getSingleton().getFadeTimer() <= 0.0f && screen &&
                               screen->getFadeState() == FS_NONE && (!back || back->getAlphaFade() == cAlphaBack::AF_NONE) &&
                               (!menu || menu->getAlphaFade() == cAlphaBack::AF_NONE);
                    },
                    300, false);
            }

            // How light the window is at its left edge, beside every box, and in its middle, where
            // a box stands: the mean of the pixels' channels there, in thousandths.
            struct sLightness
            {
                long edge = 0, middle = 0;
            };

            sLightness lightness(const char* shot)
            {
                const Ogre::Image picture = m_app.windowImage(shot);
                const auto mean = [&picture](size_t left, size_t top, size_t width, size_t height) {
                    double sum = 0.0;
                    size_t count = 0;
                    for (size_t y = top; y < top + height && y < picture.getHeight(); y += 2)
                        for (size_t x = left; x < left + width && x < picture.getWidth(); x += 2, ++count)
                        {
                            const Ogre::ColourValue colour = picture.getColourAt(x, y, 0);
                            sum += colour.r + colour.g + colour.b;
                        }
                    return count ? std::lround(1000.0 * sum / (3.0 * count)) : 0L;
                };
                const size_t width = picture.getWidth(), height = picture.getHeight();
                return {mean(0, 0, 48, height), mean(width / 2 - 120, height / 2 - 60, 240, 120)};
            }
        };
    }

    // The close brings the question over the dimming; No gives the dimming back as it stood: under
    // the box that was open, at its depth, or none over a street that had no box. The screen looks
    // as it did, and the box is still the one that takes the clicks.
    TEST_P(ExitQuestionOverAScreen, NoLeavesTheDimmingAsItStood)
    {
        GetParam().open(*this);
        ASSERT_TRUE(settled());
        cFadeScreen& fade = cFadeScreen::getSingleton();
        const cFadeScreen::sState before = fade.state();
        cView* const screen = m_game.getCurrentScreen();
        const bool enabled = screen->isEnabled();
        EXPECT_EQ(GetParam().dimmed, before.shown);
        const sLightness light = lightness("Before.png");

        sendCloseRequest(nativeWindow(cEngine::getSingleton().getRenderWindow()).handle);
        ASSERT_TRUE(framesUntil([] { return exitQuestion() != nullptr; }, 120, false)) << "the close asks first";
        cYesNoExit* question = exitQuestion();
        ASSERT_TRUE(fade.isOwnVisible()) << "the question is dimmed beneath";
        ASSERT_TRUE(framesUntil([question] { return question->getFadeState() == FS_NONE && question->noButton()->isEnabled(); },
                                120, false));
        click(question->noButton()->getPosition());
        // The question fades out: it is gone once none of its pictures is drawn.
        const auto drawn = [question] {
            for (const cControl* control : cUI::getRenderSet())
                for (const cView* view = control; view; view = view->getParent())
                    if (view == question)
                        return true;
            return false;
        };
        ASSERT_TRUE(framesUntil([&drawn] { return !drawn(); }, 120, false));
        ASSERT_TRUE(settled());
        // The frame that no longer holds the question is drawn after the one that let it go.
        ASSERT_TRUE(m_app.frames(2));

        const cFadeScreen::sState after = fade.state();
        EXPECT_EQ(before.shown, after.shown);
        if (before.shown)
        {
            EXPECT_EQ(before.deep, after.deep) << "just behind the box";
            EXPECT_EQ(before.alpha, after.alpha);
        }
        EXPECT_EQ(screen, m_game.getCurrentScreen());
        EXPECT_EQ(enabled, screen->isEnabled());
        // Dimming takes about half the light away: the screen is as light as before beside the box
        // and on it, give or take what moves there.
        const sLightness now = lightness("After.png");
        EXPECT_NEAR(light.edge, now.edge, light.edge / 20) << "the screen looks as it did before the close";
        EXPECT_NEAR(light.middle, now.middle, light.middle / 20) << "the box looks as it did before the close";

        // The box still takes the player's Escape, and goes with its fade.
        if (screen != cGame::getSingletonPtr())
        {
            ASSERT_TRUE(m_app.xdotool("key --window W Escape"));
            ASSERT_TRUE(framesUntil([this, screen] { return m_game.getCurrentScreen() != screen; }, 120, false))
                << "Escape closes the box";
            ASSERT_TRUE(settled());
        }
    }

    INSTANTIATE_TEST_SUITE_P(
        Screens, ExitQuestionOverAScreen,
        ::testing::Values(
            sUnderTheQuestion{"AStreetWithoutABox", [](GameFixture& f) { static_cast<ExitQuestionOverAScreen&>(f).streetMidway(); },
                              false},
            sUnderTheQuestion{"TheStreetsMenu", [](GameFixture& f) { static_cast<ExitQuestionOverAScreen&>(f).streetMenu(); },
                              true},
            sUnderTheQuestion{"OptionsOverAPausedStreet",
                              [](GameFixture& f) {
                                  static_cast<ExitQuestionOverAScreen&>(f).streetMenu();
                                  cUGameMenu::onOptions(nullptr);
                              },
                              true},
            sUnderTheQuestion{"TheMapQuestionOverAPausedStreet",
                              [](GameFixture& f) {
                                  static_cast<ExitQuestionOverAScreen&>(f).streetMenu();
                                  cUGameMenu::onMap(nullptr);
                              },
                              true},
            sUnderTheQuestion{"TheOfferToContinueAStreet",
                              [](GameFixture& f) { static_cast<ExitQuestionOverAScreen&>(f).offerToContinue(); }, true},
            sUnderTheQuestion{"OptionsFromTheMainMenu",
                              [](GameFixture& f) {
                                  static_cast<ExitQuestionOverAScreen&>(f).mainMenuFor("Lee");
                                  cMainMenu::onOptions(nullptr);
                              },
                              true},
            sUnderTheQuestion{"ThePlayerChooser",
                              [](GameFixture& f) {
                                  static_cast<ExitQuestionOverAScreen&>(f).mainMenuFor("Lee");
                                  cMainMenu::onChangeUser(nullptr);
                              },
                              true}),
        [](const ::testing::TestParamInfo<sUnderTheQuestion>& screen) { return std::string(screen.param.name); });
}
