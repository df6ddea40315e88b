// The game's delegate under a running engine with the game's data: its first screen asks a new
// player's name and brings the main menu, whose Start opens level 1 through the loading screen; closing the window pauses the level
// under the exit question over the dimming layer, a second close adds no second question, No and
// Escape resume the level, Yes ends the level and the main loop (saving a level being played, which the next start
// continues from the map's offer; a level not yet played leaves no save); the question's text holds
// on every screen, and promises a kept street only to a player whose progress is kept; shutdown
// takes the game's objects down.
#include "AppDelegate.h"
#include "GameFixture.h"
#include "Game.h"
#include "LevelSave.h"
#include "Menus/FadeScreen.h"
#include "TestApplication.h"
#include "UI/Comics.h"
#include "UI/GCYesNo.h"
#include "UI/MainMenu.h"
#include "UI/Map/MapView.h"
#include "UI/Preload.h"
#include "UI/Preloader.h"
#include "Tutorial/BriefTip.h"
#include "Tutorial/TutorialManager.h"
#include "UI/YesNoExit.h"
#include "ui/dialogs/uiNewProfile.h"
#include "ui/input/uiInputManager.h"
#include "ui/utils/uiScavenger.h"
#include "ui/utils/uiUI.h"
#include "ui/views/uiMultilineText.h"
#include "ui/views/uiTextAnimButton.h"
#include "ui/views/uiTextInput.h"
#include "ui/views/uiTextLine.h"
#include "vrxCallStack.h"
#include "vrxProfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace vrx::test
{
    namespace
    {
        // The depth of the backmost control within a view.
        Float backmostDeep(const cView* view)
        {
            Float deep = 1e9f;
            for (const cView* child : view->getChildren())
            {
                if (const cControl* control = dynamic_cast<const cControl*>(child))
                    deep = std::min(deep, control->getDeep());
                deep = std::min(deep, backmostDeep(child));
            }
            return deep;
        }

        int exitQuestions()
        {
            int n = 0;
            for (cView* view : cUI::getProcessSet())
                n += dynamic_cast<cYesNoExit*>(view) != nullptr ? 1 : 0;
            return n;
        }

        cYesNoExit* exitQuestion()
        {
            for (cView* view : cUI::getProcessSet())
                if (cYesNoExit* box = dynamic_cast<cYesNoExit*>(view))
                    return box;
            return nullptr;
        }

        class GameDelegateTest : public GameFixture
        {
        protected:
            // The dark pixels inside the box of the question's text, read from the window once the
            // question has faded in: a text laid out but not drawn leaves none.
            size_t inkOfTheQuestion(const cYesNoExit* question)
            {
                for (int i = 0; i < 120 && question->getFadeState() != FS_NONE; ++i)
                    EXPECT_TRUE(m_app.frames(1));
                const Ogre::Image shot = m_app.windowImage("ExitQuestion.png");
                const Vector2 centre = question->text()->getPosition();
                const Vector2 half = question->text()->getSize() / 2;
                size_t ink = 0;
                for (Float y = centre.y - half.y; y < centre.y + half.y; ++y)
                    for (Float x = centre.x - half.x; x < centre.x + half.x; ++x)
                    {
                        const Ogre::ColourValue colour = shot.getColourAt(static_cast<size_t>(x), static_cast<size_t>(y), 0);
                        ink += colour.r + colour.g + colour.b < 1.2f ? 1 : 0;
                    }
                return ink;
            }
        };

        // Yes to the map's offer to continue a saved level, as soon as it takes clicks.
        void continueWhenOffered()
        {
            cAppDelegate* delegate = cAppDelegate::getSingletonPtr();
            cGCYesNo* offer = delegate ? dynamic_cast<cGCYesNo*>(delegate->getCurrentScreen()) : nullptr;
            if (offer && offer->m_yes_button->isEnabled())
                cGCYesNo::onYes(offer->m_yes_button);
        }

        // A player to whom level 1 opens at once.
        void newPlayerWhoSawTheComics()
        {
            new cProfile(UTFString("Tester"));
            cProfile::setIntProperty("comics1", 1);
        }

        // The game started in app with its delegate game, the logos left out, for a player to whom
        // level 1 opens at once.
        void startFor(TestApplication& app, cAppDelegate& game)
        {
            app.delegate().onCreateComponents = [&game] { game.createComponents(); };
            app.delegate().onShutdownCall = [&game] { game.onShutdown(); };
            withoutLogos(app);
            app.start();
            newPlayerWhoSawTheComics();
        }
    }

    TEST_F(GameDelegateTest, AFirstStartAsksANameThenLevelOneIsPlayed)
    {
        ASSERT_NE(nullptr, cFadeScreen::getSingletonPtr());
        EXPECT_FALSE(cFadeScreen::getSingleton().isOwnVisible()) << "the dimming layer starts hidden";
        ASSERT_NE(nullptr, cPreload::getSingletonPtr());
        EXPECT_EQ(cPreload::getSingletonPtr(), m_game.getCurrentScreen());

        ASSERT_TRUE(framesUntil([] { return cNewProfile::getSingletonPtr() != nullptr; }, 5)) << "no player yet";
        EXPECT_TRUE(cFadeScreen::getSingleton().isOwnVisible());
        cNewProfile::getSingleton().getNameEdit()->setText(UTFString("Ada"));
        cNewProfile::onOk(nullptr);
        ASSERT_NE(nullptr, cProfile::getSingletonPtr());
        EXPECT_FALSE(cFadeScreen::getSingleton().isOwnVisible());
        ASSERT_NE(nullptr, cMainMenu::getSingletonPtr());
        EXPECT_EQ(cMainMenu::getSingletonPtr(), m_game.getCurrentScreen()) << "the menu comes with the name";
        EXPECT_EQ("Ada", cMainMenu::getSingleton().userName()->getText().asUTF8());

        // Start: a new player meets the story first.
        ASSERT_TRUE(framesUntil([] { return cComics::getSingletonPtr() && cComics::getSingleton().isVisible(); }));
        EXPECT_EQ(cComics::getSingletonPtr(), m_game.getCurrentScreen());
        cComics::onSkipButton(cComics::getSingleton().getSkipButton());
        ASSERT_TRUE(framesUntil([] { return cGame::getSingletonPtr() && cGame::getSingleton().m_game_state == PLAYING; }));
        EXPECT_EQ(1, cGame::getSingleton().m_level_num);
        EXPECT_FALSE(cGame::getSingleton().m_cells.empty());
        EXPECT_EQ(nullptr, cPreload::getSingletonPtr()) << "the first screen has gone";
        EXPECT_TRUE(framesUntil([] { return cMainMenu::getSingletonPtr() == nullptr; }, 5)) << "the menu goes";
        // A new player meets the first help tip at once; its window is what the exit question
        // pauses while it is up, the level otherwise.
        ASSERT_NE(nullptr, cTutorialManager::getSingletonPtr()) << "the menu gives the player a tutorial";
        const cTutorialManager& tutorial = cTutorialManager::getSingleton();
        if (tutorial.currentTip() == -1)
            EXPECT_EQ(cGame::getSingletonPtr(), m_game.getCurrentScreen());
        else
            EXPECT_EQ(static_cast<vrx::cView*>(tutorial.window()), m_game.getCurrentScreen());
    }

    TEST_F(GameDelegateTest, ClosingAsksAndOnlyYesEndsTheGame)
    {
        newPlayerWhoSawTheComics();
        ASSERT_TRUE(framesUntil([] { return cGame::getSingletonPtr() && cGame::getSingleton().m_game_state == PLAYING; }));
        cGame& level = cGame::getSingleton();
        ASSERT_TRUE(level.m_active);

        const struct
        {
            const char* answer;
            std::function<void(cYesNoExit*)> give;
        } declines[] = {
            {"No", [](cYesNoExit* box) { cYesNoExit::onNoButton(box->noButton()); }},
            {"Escape", [](cYesNoExit*) { cInputManagerUI::getSingleton().keyPressed(OIS::KeyEvent(nullptr, OIS::KC_ESCAPE, 0)); }},
        };
        for (const auto& decline : declines)
        {
            SCOPED_TRACE(decline.answer);
            EXPECT_FALSE(m_game.onClose()) << "the window stays open";
            EXPECT_FALSE(level.m_active) << "the level pauses under the question";
            EXPECT_TRUE(m_game.isExitDialogShown());
            EXPECT_FALSE(m_game.onClose());
            ASSERT_TRUE(m_app.frames(1));
            EXPECT_EQ(1, exitQuestions()) << "a second close adds no second question";
            EXPECT_TRUE(cFadeScreen::getSingleton().isOwnVisible());
            // The question is brought in front of whatever is shown, so its depth is not fixed.
            EXPECT_LT(cFadeScreen::getSingleton().getDeep(), backmostDeep(exitQuestion()))
                << "the layer lies behind the question";
            EXPECT_GT(cFadeScreen::getSingleton().getDeep(), 100.0f) << "and in front of the level";

            decline.give(exitQuestion());
            EXPECT_TRUE(level.m_active) << "the level resumes";
            EXPECT_FALSE(m_game.isExitDialogShown());
            EXPECT_FALSE(cFadeScreen::getSingleton().isOwnVisible());
            ASSERT_TRUE(framesUntil([] { return exitQuestions() == 0; }, 120)) << "the question fades away";
            EXPECT_TRUE(m_app.application().isRunning());
        }

        EXPECT_FALSE(m_game.onClose());
        ASSERT_TRUE(m_app.frames(1));
        cYesNoExit::onYesButton(exitQuestion()->yesButton());
        EXPECT_EQ(nullptr, cGame::getSingletonPtr()) << "Yes ends the level at once";
        EXPECT_EQ(nullptr, m_game.getCurrentScreen());
        EXPECT_FALSE(m_app.application().isRunning());
        m_app.shutdown();
        EXPECT_EQ(nullptr, cFadeScreen::getSingletonPtr());
        EXPECT_EQ(nullptr, cProfile::getSingletonPtr());
    }

    // The loading screen lies in front of the other screens; the question that closing the window
    // asks stands in front of it, with the dimming layer between them, and takes the answer.
    TEST_F(GameDelegateTest, TheQuestionStandsInFrontOfTheLoadingScreen)
    {
        newPlayerWhoSawTheComics();
        const auto continueOffered = [] {
            startWhenOffered();
            return currentPreloader() && currentPreloader()->m_button->getOnClick();
        };
        ASSERT_TRUE(framesUntil(continueOffered, 600, false)) << "the loading screen offers Continue";
        cPreloader* loading = currentPreloader();
        EXPECT_FALSE(m_game.onClose());
        ASSERT_TRUE(m_app.frames(1));
        cYesNoExit* question = exitQuestion();
        ASSERT_NE(nullptr, question);
        Float loadingFront = 0.0f, questionBack = 1e9f;
        for (cControl* control : cUI::getRenderSet())
        {
            for (const cView* view = control; view; view = view->getParent())
            {
                if (view == loading)
                    loadingFront = std::max(loadingFront, control->getDeep());
                if (view == question)
                    questionBack = std::min(questionBack, control->getDeep());
            }
        }
        ASSERT_GT(loadingFront, 0.0f) << "the loading screen is drawn";
        EXPECT_GT(questionBack, loadingFront) << "the question stands in front of the loading screen";
        EXPECT_GT(cFadeScreen::getSingleton().getDeep(), loadingFront) << "the dimming layer covers the loading screen";
        EXPECT_LT(cFadeScreen::getSingleton().getDeep(), questionBack) << "and lies behind the question";

        cYesNoExit::onNoButton(question->noButton());
        EXPECT_TRUE(loading->isEnabled()) << "No gives the loading screen back";
        EXPECT_TRUE(m_app.application().isRunning());
    }

    TEST(GameDelegate, YesKeepsALevelInPlayForTheNextStart)
    {
        setenv("ALSOFT_DRIVERS", "null", 1);
        cAppDelegate game;
        auto run = [&game](TestApplication& app) {
            app.delegate().onCreateComponents = [&game] { game.createComponents(); };
            app.delegate().onShutdownCall = [&game] { game.onShutdown(); };
        };
        auto playing = [] { return cGame::getSingletonPtr() && cGame::getSingleton().m_game_state == PLAYING; };
        // Both starts on one display, as a player's starts are.
        const XvfbDisplay display;
        std::unique_ptr<TestApplication> app(new TestApplication(display));
        withoutLogos(*app);
        run(*app);
        app->start();
        newPlayerWhoSawTheComics();
        for (int i = 0; i < 600 && !playing(); ++i)
        {
            startWhenOffered();
            continueWhenLoaded();
            ASSERT_TRUE(app->frames(1));
        }
        ASSERT_TRUE(playing());
        ASSERT_TRUE(app->frames(30));
        const Float played = cGame::getSingleton().m_level_time;
        EXPECT_GT(played, 0.0f);
        EXPECT_FALSE(hasBinarySave());
        game.onClose();
        cYesNoExit* question = exitQuestion();
        ASSERT_NE(nullptr, question);
        cYesNoExit::onYesButton(question->yesButton());
        EXPECT_TRUE(hasBinarySave()) << "a level in play is saved";
        // The player's files go over to the next start.
        const std::string kept = app->userFolder().path() + ".kept";
        ASSERT_EQ(0, std::system(("rm -rf '" + kept + "' && cp -r '" + app->sharedDir() + "Profiles' '" + kept + "'").c_str()));
        app.reset();

        app.reset(new TestApplication(display));
        withoutLogos(*app);
        run(*app);
        ASSERT_EQ(0, std::system(("mkdir -p '" + app->sharedDir() + "' && cp -r '" + kept + "' '" + app->sharedDir() +
                                  "Profiles' && rm -rf '" + kept + "'").c_str()));
        app->start();
        // Start brings a player who has played before to the map, which offers the saved level.
        for (int i = 0; i < 600 && !playing(); ++i)
        {
            startWhenOffered();
            continueWhenOffered();
            continueWhenLoaded();
            ASSERT_TRUE(app->frames(1));
        }
        ASSERT_TRUE(playing());
        EXPECT_TRUE(cGame::getSingleton().m_continued) << "the next start continues the saved level";
        EXPECT_GE(cGame::getSingleton().m_level_time, played);
        EXPECT_TRUE(hasBinarySave()) << "a continued level in play keeps its save until a newer one replaces it";
        app.reset();
    }

    // The question's one text holds wherever it comes: over the menu, the map, a level not begun,
    // a level midway and the results of a level won; only the level midway is kept by Yes.
    TEST_F(GameDelegateTest, TheExitQuestionHoldsTrueOnEveryScreen)
    {
        new cProfile(UTFString("Tess"));
        cProfile::setIntProperty("Counter", 1);
        for (Int comics = 1; comics <= 5; ++comics)
            cProfile::setIntProperty("comics" + std::to_string(comics), 1);
        const auto ask = [this](const char* screen) {
            SCOPED_TRACE(screen);
            m_game.onClose();
            ASSERT_TRUE(m_app.frames(1));
            cYesNoExit* question = exitQuestion();
            ASSERT_NE(nullptr, question);
            EXPECT_EQ("Leave the town for now? A street left midway is kept.",
                      question->text()->getText().asUTF8());
            cYesNoExit::onNoButton(question->noButton());
            ASSERT_TRUE(framesUntil([] { return exitQuestions() == 0; }, 120, false));
        };
        ASSERT_TRUE(menuArmed());
        ask("the main menu");
        cScavenger::discard(cMainMenu::getSingletonPtr());
        ASSERT_NE(nullptr, cMapView::showMap(-1));
        ASSERT_TRUE(framesUntil([] { return cMapView::current()->getAlphaFade() == cAlphaBack::AF_NONE; }, 120, false));
        ask("the map");
        cScavenger::discard(cMapView::current());
        ASSERT_TRUE(m_app.frames(1));
        playLevel(7);
        ASSERT_EQ(READY, cGame::getSingleton().m_game_state);
        ask("a level not begun");
        cGame::getSingleton().runLevel();
        ask("a level midway");
        cGame::getSingleton().showAchievements();
        ASSERT_TRUE(m_app.frames(30));
        ask("the results of a level won");
    }

    // Only a player whose progress is kept is promised a kept street: nothing of a session held in
    // memory is, whether his own file or the list can't be read.
    TEST_F(GameDelegateTest, TheExitQuestionPromisesAKeptStreetOnlyWhenProgressIsKept)
    {
        const std::string kept = "Leave the town for now? A street left midway is kept.";
        const std::string notKept = "Leave the town for now? This session's progress is not kept.";
        const std::string dir = cProfile::getProfilesDir();
        const auto again = [] {
            delete cProfile::getSingletonPtr();
            new cProfile(UTFString("Kim"));
        };
        const struct
        {
            const char* player;
            std::function<void()> lay;
            bool keeps;
        } cases[] = {
            {"no player yet", [] {}, true},
            {"a player whose files read", again, true},
            {"a player whose own file is a pipe",
             [&] {
                 delete cProfile::getSingletonPtr();
                 std::remove((dir + "00000001_b.xml").c_str());
                 std::remove((dir + "00000001.xml").c_str());
                 ASSERT_EQ(0, mkfifo((dir + "00000001.xml").c_str(), 0600));
                 again();
             },
             false},
            {"a player behind a list that is a link",
             [&] {
                 delete cProfile::getSingletonPtr();
                 std::remove((dir + "b_profiles.xml").c_str());
                 std::remove((dir + "profiles.xml").c_str());
                 ASSERT_EQ(0, symlink("elsewhere.xml", (dir + "profiles.xml").c_str()));
                 again();
             },
             false},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.player);
            c.lay();
            const cProfile* profile = cProfile::getSingletonPtr();
            ASSERT_EQ(c.keeps, !profile || profile->keepsProgress());
            m_game.onClose();
            ASSERT_TRUE(m_app.frames(1));
            cYesNoExit* question = exitQuestion();
            ASSERT_NE(nullptr, question);
            EXPECT_EQ(c.keeps ? kept : notKept, question->text()->getText().asUTF8());
            EXPECT_GT(inkOfTheQuestion(question), 1000u) << "the text is drawn";
            cYesNoExit::onNoButton(question->noButton());
            ASSERT_TRUE(framesUntil([] { return exitQuestions() == 0; }, 120, false));
        }
    }

    TEST_F(GameDelegateTest, YesBeforeTheLevelIsPlayedSavesNothing)
    {
        newPlayerWhoSawTheComics();
        ASSERT_TRUE(framesUntil([] { return cGame::getSingletonPtr() != nullptr; }, 60));
        ASSERT_LT(cGame::getSingleton().m_game_state, PLAYING);
        m_game.onClose();
        cYesNoExit::onYesButton(exitQuestion()->yesButton());
        EXPECT_EQ(nullptr, cGame::getSingletonPtr());
        EXPECT_FALSE(hasBinarySave());
    }
}

namespace vrx::test
{
    // The game stopped at any moment (a logout, a kill) takes every view it made down with it and
    // the interface comes down whole: a next start in the same process meets nothing left over.
    TEST(GameDelegate, StoppedAtAnyMomentTheGameLeavesNoViewBehind)
    {
        setenv("ALSOFT_DRIVERS", "null", 1);
        const struct
        {
            const char* moment;
            Bool levelReady;
            std::function<void(cAppDelegate&)> then;
        } cases[] = {
            {"the loading screen fading out after Continue", false, [](cAppDelegate&) {}},
            {"the results over the loading screen's fade-out", false,
             [](cAppDelegate&) {
                 ASSERT_NE(nullptr, cGame::getSingletonPtr());
                 cGame::getSingleton().showAchievements();
             }},
            {"the exit question up", true, [](cAppDelegate& game) { game.onClose(); }},
            {"the exit question declined without its box", true,
             [](cAppDelegate& game) {
                 game.onClose();
                 onExitDecline(nullptr);
             }},
        };
        const XvfbDisplay display;
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.moment);
            {
                TestApplication app(display);
                cAppDelegate game;
                startFor(app, game);
                Bool pressed = false;
                for (int i = 0; i < 600 && !pressed; ++i)
                {
                    startWhenOffered();
                    pressed = continueWhenLoaded();
                    if (!pressed)
                    {
                        ASSERT_TRUE(app.frames(1));
                    }
                }
                ASSERT_TRUE(pressed) << "Continue was offered";
                for (int i = 0; i < 600 && c.levelReady && !(cGame::getSingletonPtr() && cGame::getSingleton().m_game_state >= READY); ++i)
                    ASSERT_TRUE(app.frames(1));
                c.then(game);
                app.shutdown();
                EXPECT_EQ(nullptr, cInputManagerUI::getSingletonPtr()) << "the interface came down whole";
            }
            EXPECT_EQ(0u, cView::getLiveCount());
        }
    }

    // The exit question's Yes lies over the level's menu button: the release that answers Yes ends
    // the level, and must not reach the level's buttons afterwards. Clicked in the window, through
    // the whole input path, on as many starts as a player makes in a long while: twenty, in five
    // runs of four starts in one process on one display, so that no run waits on the others.
    constexpr int kStartsInARun = 4;
    class GameDelegateStarts : public ::testing::TestWithParam<int>
    {
    };

    // One start: level 1 as soon as it is ready, the close, and Yes clicked in the window.
    void yesClickedOnce(TestApplication& app, cAppDelegate& game)
    {
        startFor(app, game);
        for (int i = 0; i < 600 && !(cGame::getSingletonPtr() && cGame::getSingleton().m_game_state >= READY); ++i)
        {
            pressWhatIsOffered();
            ASSERT_TRUE(app.frames(1));
        }
        ASSERT_NE(nullptr, cGame::getSingletonPtr());
        game.onClose();
        cYesNoExit* question = exitQuestion();
        ASSERT_NE(nullptr, question);
        for (int i = 0; i < 120 && question->getFadeState() != FS_NONE; ++i)
            ASSERT_TRUE(app.frames(1));
        ASSERT_EQ(FS_NONE, question->getFadeState()) << "the question fades in";
        const Vector2 yes = question->yesButton()->getPosition();
        const std::string place = std::to_string(static_cast<int>(yes.x)) + " " + std::to_string(static_cast<int>(yes.y));
        ASSERT_TRUE(app.xdotool("mousemove --window W " + place));
        ASSERT_TRUE(app.frames(3));
        ASSERT_TRUE(app.xdotool("click --window W 1"));
        for (int i = 0; i < 120 && app.frames(1); ++i)
            ;
        EXPECT_EQ(nullptr, cGame::getSingletonPtr()) << "Yes ended the level";
        EXPECT_FALSE(app.application().isRunning()) << "and the game";
        app.shutdown();
        EXPECT_NE(std::string::npos, readFile(app.sharedDir() + "common/settings.xml").find("</main>"))
            << "the settings are saved";
    }

    TEST_P(GameDelegateStarts, YesClickedInTheWindowEndsTheGameWhole)
    {
        setenv("ALSOFT_DRIVERS", "null", 1);
        const XvfbDisplay display;
        for (int start = 0; start < kStartsInARun; ++start)
        {
            SCOPED_TRACE("start " + std::to_string(GetParam() * kStartsInARun + start + 1));
            TestApplication app(display);
            cAppDelegate game;
            // What the game's code throws, called here outside a frame, says where and why.
            try
            {
                yesClickedOnce(app, game);
            }
            catch (const String& stack)
            {
                ADD_FAILURE() << "the game's code threw: " << failureReason() << "\n" << stack << "\n--- the log ---\n"
                              << app.readLog();
            }
        }
    }

    INSTANTIATE_TEST_SUITE_P(Twenty, GameDelegateStarts, ::testing::Range(0, 5),
                             [](const ::testing::TestParamInfo<int>& run) {
                                 const int first = run.param * kStartsInARun + 1;
                                 return "Starts" + std::to_string(first) + "To" + std::to_string(first + kStartsInARun - 1);
                             });
}
