// The start-up logos and the main menu in the running game on a controlled clock: each logo up 4 s
// fading in at half its time, a key or a mouse press cutting one short, a missing first or second
// logo passed over and a missing last one logged, one menu however many presses, none of it with
// the logos off; the menu's clouds, a check every period (one a frame, the surplus kept) while the
// menu is absolutely enabled, and with the game's keys never more than a few and behind the sun; and the menu's buttons idle during its fade-in while Escape asks.
#include "AppDelegate.h"
#include "GameFixture.h"
#include "LooseData.h"
#include "Effects/Clouds.h"
#include "UI/MainMenu.h"
#include "UI/Preload.h"
#include "UI/YesNoExit.h"
#include "ui/input/uiInputManager.h"
#include "ui/utils/uiUI.h"
#include "ui/views/uiPicture.h"
#include "ui/views/uiTextAnimButton.h"
#include "vrxEngine.h"
#include "vrxFrameChanges.h"
#include "vrxProfile.h"
#include "vrxRandom.h"

#include <OgreRenderWindow.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace vrx::test
{
    namespace
    {
        const Float kFrame = 0.25f;

        // The game started on its own data, or on data without some files, with a player.
        struct sGame
        {
            explicit sGame(const std::vector<std::string>& without, bool logos = true)
            {
                setenv("ALSOFT_DRIVERS", "null", 1);
                if (!without.empty())
                {
                    data.reset(new LooseData(without));
                    data->use(app);
                }
                if (!logos)
                    withoutLogos(app);
                app.delegate().onCreateComponents = [this] { game.createComponents(); };
                app.delegate().onShutdownCall = [this] { game.onShutdown(); };
                app.start();
                new cProfile(UTFString("Tester"));
            }

            std::unique_ptr<LooseData> data;
            TestApplication app;
            cAppDelegate game;
        };

        // The logo the start-up screen shows, "" for none.
        std::string shownLogo()
        {
            const cPreload* screen = cPreload::getSingletonPtr();
            if (!screen || !screen->picture() || !screen->picture()->getPicture())
                return "";
            return screen->picture()->getPictureName();
        }

        void press(char input)
        {
            cInputManagerUI& manager = cInputManagerUI::getSingleton();
            if (input == 'k')
                manager.keyPressed(OIS::KeyEvent(nullptr, OIS::KC_SPACE, ' '));
            else
            {
                OIS::MouseState state;
                manager.mousePressed(mouseAt(state, 40, 700), OIS::MB_Left);
            }
        }

        int clouds()
        {
            const cMainMenu* menu = cMainMenu::getSingletonPtr();
            int n = 0;
            if (menu && menu->fixedBack())
                for (const cView* view : menu->fixedBack()->getChildren())
                    n += dynamic_cast<const cClouds*>(view) ? 1 : 0;
            return n;
        }
    }

    namespace
    {
        struct sLook
        {
            int at; // the frame looked at
            const char* logo;
            Float alpha;
        };

        // A start of the game, from the frame that loads the first logo shown (frame 0).
        struct sLogosCase
        {
            const char* name;
            std::vector<std::string> without;
            int input_at;       // frame before which the input comes; -1 none
            const char* inputs; // k a key, m a mouse press
            std::vector<sLook> looks;
            int menu_at; // the first frame after which the menu exists
        };

        const sLogosCase kLogosCases[] = {
            {"NoInput",
             {},
             -1,
             "",
             {{6, "Logo.png", 0.75f}, {21, "Logo/Logo2.png", 0.625f}, {44, "Logo/Logo3.png", 1.0f}},
             48},
            {"AKeyAtOneSecond", {}, 4, "k", {{4, "Logo/Logo2.png", 0.0f}}, 36},
            {"AMousePressAtOneSecond", {}, 4, "m", {{5, "Logo/Logo2.png", 0.125f}}, 36},
            {"FirstLogoMissing", {"Logo.png"}, -1, "", {{0, "Logo/Logo2.png", 0.0f}}, 32},
            {"FirstAndSecondMissing", {"Logo.png", "Logo/Logo2.png"}, -1, "", {{0, "Logo/Logo3.png", 0.0f}}, 16},
            {"LastLogoMissing", {"Logo/Logo3.png"}, -1, "", {{40, "", 1.0f}}, 48},
            {"ThreeKeysDuringTheLastLogo", {}, 36, "kkk", {{35, "Logo/Logo3.png", 0.375f}}, 36},
        };

        class StartUpLogosRun : public ::testing::TestWithParam<sLogosCase>
        {
        };

        void PrintTo(const sLogosCase& c, std::ostream* out) { *out << c.name; }
    }

    // Frames of 0.25 s; each case is a start of the game of its own, and a start without input is
    // looked at in each logo's time.
    TEST_P(StartUpLogosRun, EachLogoItsTimeAndAlphaUntilTheMenu)
    {
        const sLogosCase& c = GetParam();
        sGame run(c.without);
        ASSERT_NE(nullptr, cPreload::getSingletonPtr());
        // Only the screen's state is looked at: the window, inactive, draws none of the frames,
        // which run their input, time, logic and views as ever.
        cEngine::getSingleton().getRenderWindow()->setActive(false);
        // The screen's own fade-in first: no logo steps while it runs.
        int frame = 0;
        while (cPreload::getSingleton().state() == 0 && frame++ < 20)
            ASSERT_TRUE(run.app.frames(1, kFrame));
        ASSERT_NE(0, cPreload::getSingleton().state());
        int menu_at = -1;
        for (int f = 0; f < 60 && menu_at == -1; ++f)
        {
            for (const sLook& look : c.looks)
                if (f == look.at)
                {
                    EXPECT_EQ(look.logo, shownLogo()) << "frame " << f;
                    EXPECT_FLOAT_EQ(look.alpha, cPreload::getSingleton().picture()->getAlpha()) << "frame " << f;
                }
            if (f + 1 == c.input_at)
                for (const char* input = c.inputs; *input; ++input)
                    press(*input);
            ASSERT_TRUE(run.app.frames(1, kFrame));
            if (cMainMenu::getSingletonPtr())
                menu_at = f + 1;
        }
        EXPECT_EQ(c.menu_at, menu_at);
        ASSERT_TRUE(run.app.frames(10, kFrame));
        EXPECT_EQ(nullptr, cPreload::getSingletonPtr()) << "the screen fades out and goes";
        EXPECT_EQ(&cMainMenu::getSingleton(), run.game.getCurrentScreen());
        const std::string log = run.app.readLog();
        EXPECT_EQ(std::string::npos, log.find("Object already exist")) << "one menu";
        EXPECT_EQ(c.without == std::vector<std::string>{"Logo/Logo3.png"},
                  log.find("Can't load picture 'Logo/Logo3.png'") != std::string::npos)
            << "only a missing last logo is logged";
    }

    INSTANTIATE_TEST_SUITE_P(StartUpLogos, StartUpLogosRun, ::testing::ValuesIn(kLogosCases),
                             [](const ::testing::TestParamInfo<sLogosCase>& info) { return std::string(info.param.name); });

    TEST(StartUpLogos, WithTheLogosOffTheMenuComesOnTheFirstFrame)
    {
        sGame run({}, false);
        ASSERT_NE(nullptr, cPreload::getSingletonPtr());
        EXPECT_EQ(nullptr, cPreload::getSingleton().picture()) << "no picture is made";
        EXPECT_EQ(3, cPreload::getSingleton().state());
        ASSERT_TRUE(run.app.frames(1, kFrame));
        ASSERT_NE(nullptr, cMainMenu::getSingletonPtr());
        EXPECT_EQ(nullptr, cPreload::getSingletonPtr()) << "the screen is gone after that frame";
        EXPECT_EQ(&cMainMenu::getSingleton(), run.game.getCurrentScreen());
        EXPECT_EQ("Tester", cMainMenu::getSingleton().userName()->getText().asUTF8());
    }

    // The menu's file with other cloud keys, laid over the game's before it starts.
    class MenuClouds : public GameFixture
    {
    protected:
        void SetUp() override {}

        void start(const std::string& root_keys)
        {
            std::string layout = readFile(std::string(VRX_TEST_SOURCE_DIR) + "/data/game/UI/MainMenu.xml");
            const size_t from = layout.find("<MainMenu ");
            const size_t to = layout.find('>', from);
            ASSERT_NE(std::string::npos, to);
            layout.replace(from, to - from, "<MainMenu Visible='false' Enable='true' " + root_keys);
            const std::string folder = m_app.sharedDir() + "UI";
            ASSERT_EQ(0, std::system(("mkdir -p '" + folder + "'").c_str()));
            std::ofstream(folder + "/MainMenu.xml") << layout;
            GameFixture::SetUp();
            new cProfile(UTFString("Tester"));
            ASSERT_TRUE(m_app.frames(1));
            ASSERT_NE(nullptr, cMainMenu::getSingletonPtr());
        }
    };

    TEST_F(MenuClouds, OneCheckAFrameEveryPeriodWithTheSurplusKept)
    {
        start("AbsoluteEnable='true' CloudsPeriod='10' CloudsPossibility='1'");
        cMainMenu& menu = cMainMenu::getSingleton();
        EXPECT_FLOAT_EQ(10.0f, menu.cloudsPeriod());
        const Float before = menu.cloudsTime();
        ASSERT_LT(before, 1.0f);
        const struct
        {
            Float dt;
            int clouds;
        } frames[] = {{25.0f, 1}, {0.0f, 2}, {0.0f, 2}, {6.0f, 3}};
        for (const auto& f : frames)
        {
            SCOPED_TRACE(f.dt);
            ASSERT_TRUE(m_app.frames(1, f.dt));
            EXPECT_EQ(f.clouds, clouds());
        }
        EXPECT_NEAR(before + 1.0f, menu.cloudsTime(), 1e-4f) << "31 s gathered, three checks made";
    }

    TEST_F(MenuClouds, ChanceZeroMakesNoneAndTheyGoOnUnderADialog)
    {
        start("AbsoluteEnable='true' CloudsPeriod='10' CloudsPossibility='0'");
        seedRandom(7);
        ASSERT_TRUE(m_app.frames(6, 10.0f));
        EXPECT_EQ(0, clouds());
        // Under a dialog the menu is hidden and disabled but still absolutely enabled.
        cMainMenu::getSingleton().hide();
        cMainMenu::getSingleton().disable();
        const Float before = cMainMenu::getSingleton().cloudsTime();
        ASSERT_TRUE(m_app.frames(1, 4.0f));
        EXPECT_NEAR(before + 4.0f, cMainMenu::getSingleton().cloudsTime(), 1e-4f);
    }

    TEST_F(MenuClouds, WithoutAbsoluteEnableNoClouds)
    {
        start("CloudsPeriod='10' CloudsPossibility='1'");
        ASSERT_TRUE(m_app.frames(4, 25.0f));
        EXPECT_EQ(0, clouds());
        EXPECT_FLOAT_EQ(0.0f, cMainMenu::getSingleton().cloudsTime());
    }

    // The game's own keys keep a few clouds in the sky however long the menu stays, each drifting
    // behind the sun, whatever the draws.
    TEST_F(MenuClouds, TheShippedSkyKeepsAFewCloudsBehindTheSun)
    {
        GameFixture::SetUp();
        new cProfile(UTFString("Tester"));
        ASSERT_TRUE(m_app.frames(1));
        ASSERT_NE(nullptr, cMainMenu::getSingletonPtr());
        const cView* sun = nullptr;
        for (const cView* view : cMainMenu::getSingleton().fixedBack()->getChildren())
            if (const cPicture* picture = dynamic_cast<const cPicture*>(view))
                if (picture->getPictureName() == "UI/MainMenu/Sun.png")
                    sun = picture;
        ASSERT_NE(nullptr, sun) << "the sun is a picture of its own";
        for (UInt seed : {1u, 2u, 3u})
        {
            SCOPED_TRACE(seed);
            seedRandom(seed);
            int most = 0;
            // Five minutes in frames of a quarter second. Only the state is looked at until the
            // last two, which draw the sky that the picture keeps: the window, inactive meanwhile,
            // draws no frame, while each frame's input, time, logic and views run as ever.
            Ogre::RenderWindow* window = cEngine::getSingleton().getRenderWindow();
            window->setActive(false);
            for (int frame = 0; frame < 1200; ++frame)
            {
                if (frame == 1198)
                {
                    window->setActive(true);
                    cFrameChanges::mark();
                }
                ASSERT_TRUE(m_app.frames(1, kFrame));
                most = std::max(most, clouds());
                for (const cView* view : cMainMenu::getSingleton().fixedBack()->getChildren())
                {
                    const cClouds* cloud = dynamic_cast<const cClouds*>(view);
                    ASSERT_TRUE(!cloud || cloud->getDeep() < static_cast<const cControl*>(sun)->getDeep()) << "a cloud over the sun";
                }
            }
            EXPECT_LE(most, 3) << "clouds pile up";
            EXPECT_GE(most, 1) << "the sky has clouds";
            m_app.windowImage("MainMenu" + std::to_string(seed) + ".png");
        }
    }

    TEST_F(MenuClouds, DuringTheFadeInClicksDoNothingAndEscapeAsks)
    {
        start("AbsoluteEnable='true'");
        cMainMenu& menu = cMainMenu::getSingleton();
        ASSERT_EQ(cAlphaBack::AF_SHOWING, menu.getAlphaFade());
        for (cTextAnimButton* button : {menu.startButton(), menu.optionsButton(), menu.awardsButton(),
                                        menu.creditsButton(), menu.changeUserButton(), menu.exitButton()})
            EXPECT_EQ(nullptr, button->getOnClick());
        OIS::MouseState state;
        const Vector2 start = menu.startButton()->getPosition();
        cInputManagerUI::getSingleton().mousePressed(mouseAt(state, int(start.x), int(start.y)), OIS::MB_Left);
        ASSERT_TRUE(m_app.frames(1));
        cInputManagerUI::getSingleton().mouseReleased(mouseAt(state, int(start.x), int(start.y)), OIS::MB_Left);
        ASSERT_TRUE(m_app.frames(1));
        EXPECT_EQ(nullptr, currentPreloader()) << "Start did nothing";
        EXPECT_FALSE(m_game.isExitDialogShown());

        cInputManagerUI::getSingleton().keyPressed(OIS::KeyEvent(nullptr, OIS::KC_ESCAPE, 0));
        EXPECT_TRUE(m_game.isExitDialogShown()) << "Escape asks to quit";
        EXPECT_FALSE(menu.isEnabled());
        cYesNoExit* question = nullptr;
        for (cView* view : cUI::getProcessSet())
            if (cYesNoExit* box = dynamic_cast<cYesNoExit*>(view))
                question = box;
        ASSERT_NE(nullptr, question);
        cYesNoExit::onNoButton(question->noButton());
        EXPECT_TRUE(menu.isEnabled()) << "No gives the menu back";
        ASSERT_TRUE(framesUntil([&menu] { return menu.startButton()->getOnClick() != nullptr; }, 120, false));
        EXPECT_TRUE(m_app.application().isRunning());
    }

    TEST_F(MenuClouds, WhileItFadesOutForADialogEscapeIsTheDialogs)
    {
        start("AbsoluteEnable='true'");
        cMainMenu& menu = cMainMenu::getSingleton();
        const auto armed = [&menu] { return menu.startButton()->getOnClick() != nullptr; };
        ASSERT_TRUE(framesUntil(armed, 120, false));
        cMainMenu::onOptions(menu.optionsButton());
        ASSERT_EQ(cAlphaBack::AF_HIDING, menu.getAlphaFade());
        cInputManagerUI::getSingleton().keyPressed(OIS::KeyEvent(nullptr, OIS::KC_ESCAPE, 0));
        EXPECT_FALSE(m_game.isExitDialogShown()) << "the options took Escape; the fading menu did not ask";

        ASSERT_TRUE(framesUntil(armed, 240, false)) << "the options closed and the menu came back";
        cInputManagerUI::getSingleton().keyPressed(OIS::KeyEvent(nullptr, OIS::KC_ESCAPE, 0));
        EXPECT_TRUE(m_game.isExitDialogShown()) << "back on the menu, Escape asks to quit";
    }
}
