// The game's buttons driven by mouse events through the interface's input: hover on enabling, the
// repeated hover of a top-most button and its fall-back when covered, inactive buttons and the
// workers hint, the drag block, the tutorial's allowed views, and handlers bound only while enabled.
#include "WidgetsFixture.h"
#include "Game.h"
#include "GameConfig.h"
#include "TutorialFiles.h"
#include "UI/UIAnimButton.h"
#include "UI/UIButton.h"
#include "Units/UnitsConfig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace vrx
{
    namespace
    {
        // Frames of the sheet: normal 0, pressed 1, hover 2, disabled 3.
        const char* kButton = R"(<Btn Visible="true" Enable="true" Size="40 20" FramesCount="4" AnimColumns="4"
                                      FrameNormal="0" FramePressed="1" FrameHover="2" FrameDisabled="3" %s/>)";

        // Callback log keyed by the button pointer, so each button gets its own list. SetUp clears
        // it for every test. Reading g_calls[b] for a button that never called back adds an empty
        // entry, so such a check sees an empty vector rather than failing.
        std::map<cView*, std::vector<std::string>> g_calls;

        // Each of these four callbacks appends its event's name to the calling view's list. The
        // tests compare whole lists, so both the order and the number of calls count.
        void onHover(cView* b) { g_calls[b].push_back("hover"); }
        void onUnhover(cView* b) { g_calls[b].push_back("unhover"); }
        void onPress(cView* b) { g_calls[b].push_back("press"); }
        void onClick(cView* b) { g_calls[b].push_back("click"); }

        // Builds buttons as children of the fixture's root view. For the tests that need them, it
        // can also start a bare level with resources and a tutorial.
        class WidgetsButtonsTest : public test::WidgetsFixture
        {
        protected:
            // Allowed views are cleared here as well as in TearDown. Otherwise a tutorial
            // restriction left by one test would block the clicks of the next.
            void SetUp() override
            {
                test::WidgetsFixture::SetUp();
                g_calls.clear();
                clearTutorAllowedViews();
            }

            // Releases the level objects, then runs cScavenger::freeAll, then releases the units
            // and config. That is the reverse of the order in which startLevel creates them.
            void TearDown() override
            {
                clearTutorAllowedViews();
                m_game.reset();
                m_tutorial.reset();
                cScavenger::freeAll();
                m_units.reset();
                m_config.reset();
                test::WidgetsFixture::TearDown();
            }

            // Fills kButton's %s with the extra attributes followed by Position, inside a 512-byte
            // buffer; longer text is cut off by snprintf. For example, extra `Active="false"`
            // becomes ` Active="false" Position="100 100"`. A higher deep puts a button above
            // others at the same place: CoveredButtonFallsBack shows deep 5 covering deep 0.
            template <class T>
            T* button(const std::string& extra = "", Float deep = 0.0f, const std::string& position = "100 100")
            {
                T* made = new T(m_root.get());
                char text[512];
                std::snprintf(text, sizeof(text), kButton, (extra + " Position=\"" + position + "\"").c_str());
                made->loadXML(element(text));
                // Callbacks from here on: loading enables the button before its place is read.
                made->setOnHover(&onHover);
                made->setOnUnhover(&onUnhover);
                made->setOnPress(&onPress);
                made->setOnClick(&onClick);
                // Deep is set after loading and after the callbacks are bound.
                made->setDeep(deep);
                return made;
            }

            // Sets up a level: Money and Men units, a bare level, and a test tutorial that writes
            // its files through writeGameFile. The Men count is then set to the given number of
            // workers.
            void startLevel(Int workers)
            {
                m_config.reset(new cGameConfig(element("<GameConfig/>")));
                m_units.reset(new cUnitsConfig(element(R"(<Units><U Name="Money"/><U Name="Men"/></Units>)")));
                m_game.reset(bareLevel());
                m_tutorial.reset(new test::TestTutorial([&](const std::string& name, const std::string& text) { writeGameFile(name, text); }));
                // In the inactive-button test, a later call with 0 is what turns the no-workers
                // hint on.
                m_game->m_resources.addItem("Men", workers);
            }

            std::unique_ptr<cGameConfig> m_config;
            std::unique_ptr<cUnitsConfig> m_units;
            std::unique_ptr<test::TestTutorial> m_tutorial;
            std::unique_ptr<cGame> m_game;
        };
    }

    // The pointer comes to rest on the button while it is disabled. Enabling alone, with no
    // further move, must give the hover state and frame 2. The second button is enabled with the
    // pointer at 500,500, far from it, and must stay normal on frame 0.
    TEST_F(WidgetsButtonsTest, EnabledUnderARestingPointerItHoversAtOnce)
    {
        cUIButton* under = button<cUIButton>();
        under->disable();
        moveTo(105, 100);
        under->enable();
        EXPECT_EQ(cButtonPrototype::BS_HOVER, under->getState());
        EXPECT_EQ(2u, under->getAnimFrame());
        cUIButton* away = button<cUIButton>("", 0.0f, "300 300");
        away->disable();
        moveTo(500, 500);
        away->enable();
        EXPECT_EQ(cButtonPrototype::BS_NORMAL, away->getState());
        EXPECT_EQ(0u, away->getAnimFrame());
    }

    // Three moves inside the button give three hover calls, not one. Leaving gives unhover and
    // restores the normal frame 0.
    TEST_F(WidgetsButtonsTest, TopMostButtonRepeatsItsHoverOnEveryMoveInside)
    {
        cUIButton* b = button<cUIButton>();
        moveTo(100, 100);
        moveTo(101, 100);
        moveTo(102, 101);
        EXPECT_EQ((std::vector<std::string>{"hover", "hover", "hover"}), g_calls[b]);
        moveTo(300, 300);
        EXPECT_EQ("unhover", g_calls[b].back());
        EXPECT_EQ(0u, b->getAnimFrame());
    }

    // With deep processing off, only the first move inside the button hovers. The later moves add
    // nothing to the log.
    TEST_F(WidgetsButtonsTest, WithoutDeepProcessingMovesInsideChangeNothing)
    {
        cUIButton* b = button<cUIButton>();
        b->setDeepProcessing(false);
        moveTo(100, 100);
        moveTo(101, 100);
        moveTo(102, 100);
        EXPECT_EQ(std::vector<std::string>{"hover"}, g_calls[b]);
    }

    // The covering button is created while the pointer is already resting on the lower one. Only
    // the next move hands the hover over.
    TEST_F(WidgetsButtonsTest, CoveredButtonFallsBack)
    {
        cUIButton* below = button<cUIButton>();
        moveTo(100, 100);
        ASSERT_EQ(cButtonPrototype::BS_HOVER, below->getState());
        // A deeper button now covers the pointer: the hovered one unhovers with its callback.
        cUIButton* cover = button<cUIButton>("", 5.0f);
        // Clearing the log means the checks below see only the callbacks caused by this one move.
        g_calls[below].clear();
        moveTo(101, 100);
        EXPECT_EQ(std::vector<std::string>{"unhover"}, g_calls[below]);
        EXPECT_EQ(cButtonPrototype::BS_NORMAL, below->getState());
        EXPECT_EQ(cButtonPrototype::BS_HOVER, cover->getState());
        // Still covered and normal: it stays normal, without a callback.
        g_calls[below].clear();
        moveTo(102, 100);
        EXPECT_TRUE(g_calls[below].empty());
        EXPECT_EQ(cButtonPrototype::BS_NORMAL, below->getState());
    }

    // The expected log reads: the move's hover, then unhover and press from the press, then hover
    // and click from the release. The move while pressed adds no entry. The frame goes from 1
    // while pressed to 2, the hover frame, after release.
    TEST_F(WidgetsButtonsTest, ClickOnAnActiveButton)
    {
        cUIButton* b = button<cUIButton>();
        moveTo(100, 100);
        press(100, 100);
        EXPECT_EQ(cButtonPrototype::BS_PRESSED, b->getState());
        EXPECT_EQ(1u, b->getAnimFrame());
        moveTo(101, 100);
        EXPECT_EQ(cButtonPrototype::BS_PRESSED, b->getState()) << "moves leave a pressed button alone";
        release(101, 100);
        EXPECT_EQ((std::vector<std::string>{"hover", "unhover", "press", "hover", "click"}), g_calls[b]);
        EXPECT_EQ(2u, b->getAnimFrame());
    }

    // A damaged layout or look may name a mask that is not there: the button is made all the same,
    // the log names the mask, and the whole picture takes clicks.
    TEST_F(WidgetsButtonsTest, AMaskThatIsNotThereIsLoggedAndTheWholeButtonTakesClicks)
    {
        // The button is made without a mask. The log must hold exactly one line naming the missing
        // file, and a click anywhere on the picture still reaches onClick once.
        cUIButton* b = button<cUIButton>(R"(TextureMask="UI/NoSuchMask.png")");
        EXPECT_FALSE(b->getMask());
        EXPECT_EQ(1u, linesWith("Can't load mask 'UI/NoSuchMask.png'").size());
        click(100, 100);
        EXPECT_EQ(1, std::count(g_calls[b].begin(), g_calls[b].end(), "click"));
    }

    TEST_F(WidgetsButtonsTest, InactiveButtonIsSilentShowsItsDisabledFrameAndOnlyAsksForTheWorkersHint)
    {
        // The button is enabled but inactive: sounds are off and it shows frame 3, the disabled
        // frame of kButton's sheet.
        cUIButton* b = button<cUIButton>(R"(Active="false")");
        EXPECT_FALSE(b->isActive());
        EXPECT_FALSE(b->getSoundsEnabled());
        EXPECT_EQ(3u, b->getAnimFrame());
        // Without a level a press does nothing at all.
        click(100, 100);
        EXPECT_NE(cButtonPrototype::BS_PRESSED, b->getState());
        EXPECT_EQ(3u, b->getAnimFrame());
        // A press or click entry in the log would fail this loop. Only hover and unhover may
        // appear.
        for (const std::string& call : g_calls[b])
            EXPECT_TRUE(call == "hover" || call == "unhover") << call;

        startLevel(2);
        click(100, 100);
        // currentTip of -1 means no tip is showing. With two workers, clicking an inactive button
        // raises none.
        EXPECT_EQ(-1, (*m_tutorial)->currentTip()) << "workers left: no hint";
        m_game->m_resources.addItem("Men", 0);
        // Once Men is at 0, the press raises TIP_NO_WORKERS but still does not press the button.
        press(100, 100);
        EXPECT_EQ(TIP_NO_WORKERS, (*m_tutorial)->currentTip());
        EXPECT_NE(cButtonPrototype::BS_PRESSED, b->getState());

        moveTo(101, 100);
        EXPECT_EQ(cButtonPrototype::BS_HOVER, b->getState());
        EXPECT_EQ(3u, b->getAnimFrame()) << "hovered, still the disabled frame";
        // Active again: the frame of its state at once, and sounds back on.
        b->active(true);
        EXPECT_TRUE(b->getSoundsEnabled());
        EXPECT_EQ(2u, b->getAnimFrame());
    }

    // Unlike cUIButton, the inactive animated button shows its hover frame 2. With no workers, a
    // click only raises the hint; onClick is never called.
    TEST_F(WidgetsButtonsTest, InactiveAnimButtonKeepsItsStateFrames)
    {
        cUIAnimButton* b = button<cUIAnimButton>(R"(Active="false")");
        moveTo(100, 100);
        EXPECT_EQ(2u, b->getAnimFrame());
        startLevel(0);
        click(100, 100);
        EXPECT_EQ(TIP_NO_WORKERS, (*m_tutorial)->currentTip());
        EXPECT_TRUE(std::find(g_calls[b].begin(), g_calls[b].end(), "click") == g_calls[b].end());
    }

    // The copy constructor carries the inactive flag and the muted sounds over. The test deletes
    // the copy itself because it made it with new.
    TEST_F(WidgetsButtonsTest, CopyTakesThePrototypesActiveFlag)
    {
        cUIButton* proto = button<cUIButton>(R"(Active="false")");
        cUIButton* copy = new cUIButton(*proto);
        EXPECT_FALSE(copy->isActive());
        EXPECT_FALSE(copy->getSoundsEnabled());
        delete copy;
    }

    // The level is needed because the drag flag lives on m_game. While it is set, moves leave the
    // button normal and silent, but a click still reaches onClick.
    TEST_F(WidgetsButtonsTest, MovesAreIgnoredWhileABuildingIsDraggedButClicksAreNot)
    {
        startLevel(5);
        cUIButton* b = button<cUIButton>("", 0.0f, "300 300");
        m_game->m_is_dragging = true;
        moveTo(300, 300);
        EXPECT_EQ(cButtonPrototype::BS_NORMAL, b->getState());
        EXPECT_TRUE(g_calls[b].empty());
        click(300, 300);
        EXPECT_EQ("click", g_calls[b].back());
    }

    // While the allowed list holds only a, a click on b never reaches its press. a works as usual.
    // After the list is cleared, b clicks again.
    TEST_F(WidgetsButtonsTest, OnlyAllowedViewsTakeClicksWhileATutorialStepRestrictsThem)
    {
        cUIButton* a = button<cUIButton>();
        cUIButton* b = button<cUIButton>("", 0.0f, "300 300");
        addTutorAllowedView(a);
        click(300, 300);
        EXPECT_TRUE(std::find(g_calls[b].begin(), g_calls[b].end(), "press") == g_calls[b].end());
        click(100, 100);
        EXPECT_EQ("click", g_calls[a].back());
        clearTutorAllowedViews();
        click(300, 300);
        EXPECT_EQ("click", g_calls[b].back());
    }

    // The enabled button's move handler is cUIButton::mouseMoved, never
    // cButtonPrototype::onMouseMove. Disabling unbinds move, press and release and sets
    // BS_DISABLED. Deleting a button leaves none of its handlers bound.
    TEST_F(WidgetsButtonsTest, HandlersAreBoundOnlyWhileEnabled)
    {
        cUIButton* b = button<cUIButton>();
        EXPECT_TRUE(m_input->isMouseMoveBound(b, &cUIButton::mouseMoved));
        EXPECT_FALSE(m_input->isMouseMoveBound(b, &cButtonPrototype::onMouseMove)) << "the engine's own is never bound";
        EXPECT_TRUE(m_input->isMousePressBound(b, &cButtonPrototype::onMousePress));
        b->disable();
        EXPECT_FALSE(m_input->isMouseMoveBound(b, &cUIButton::mouseMoved));
        EXPECT_FALSE(m_input->isMousePressBound(b, &cButtonPrototype::onMousePress));
        EXPECT_FALSE(m_input->isMouseReleaseBound(b, &cButtonPrototype::mouseReleased));
        EXPECT_EQ(cButtonPrototype::BS_DISABLED, b->getState());
        b->enable();
        cUIButton* gone = button<cUIButton>();
        delete gone;
        EXPECT_FALSE(m_input->isMouseMoveBound(gone, &cUIButton::mouseMoved));
        EXPECT_FALSE(m_input->isMousePressBound(gone, &cButtonPrototype::onMousePress));
    }
}
