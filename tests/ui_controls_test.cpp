// The reusable controls in the running engine, built from a screen file that uses each of them:
// buttons hover, press and click through the engine's input (the deepest one under the pointer
// wins, disabled ones ignore clicks), labels follow their button's state, the slider, list,
// progress bar and text field do their work, and a screenshot shows the whole screen.
#include "SpriteWindow.h"
#include "TestApplication.h"
#include "ui/input/uiInputManager.h"
#include "ui/utils/uiComponentUI.h"
#include "ui/utils/uiScavenger.h"
#include "ui/utils/uiSpriteManager.h"
#include "ui/views/uiAlphaBack.h"
#include "ui/views/uiAnimButton.h"
#include "ui/views/uiBorder.h"
#include "ui/views/uiButton.h"
#include "ui/views/uiCheckButton.h"
#include "ui/views/uiListBox.h"
#include "ui/views/uiMultilineText.h"
#include "ui/views/uiProgressFloat.h"
#include "ui/views/uiScrollBox.h"
#include "ui/views/uiTextAnimButton.h"
#include "ui/views/uiTextInput.h"
#include "ui/views/uiTextLine.h"
#include "vrxEngine.h"
#include "vrxInputManager.h"
#include "vrxResourceManager.h"
#include "vrxXml.h"
#include "vrxXmlResource.h"

#include <Ogre.h>
#include <Overlay/OgreFontManager.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace vrx
{
    namespace
    {
        // Each button callback appends "<tag> <event>" here in the order the events fire. Tests
        // compare the whole list or search it for one entry, and SetUp empties it so no test sees
        // another's events.
        std::vector<std::string> g_journal;

        // The event name is chosen at compile time by N, so each event gets its own plain function
        // that the setters can take without any captured state. The view's m_tag tells which
        // button fired. N must stay within 0 to 4 to index names.
        template <int N>
        void note(cView* view)
        {
            static const char* names[] = {"click", "hover", "unhover", "press", "release"};
            g_journal.push_back(std::to_string(view->m_tag) + " " + names[N]);
        }

        // Routes all five events of one button into the journal under the given tag. The
        // deepest-button test filters entries by their first character, so tags must be single
        // digits to be told apart.
        void watch(cButtonPrototype* button, Int tag)
        {
            button->m_tag = tag;
            button->setOnClick(&note<0>);
            button->setOnHover(&note<1>);
            button->setOnUnhover(&note<2>);
            button->setOnPress(&note<3>);
            button->setOnRelease(&note<4>);
        }

        // These are filled by lambdas with no captures and reset in SetUp before each test.
        std::vector<std::pair<UInt, cListBox*>> g_selected;
        std::vector<Bool> g_checks;
        std::vector<Float> g_scrolls;
        int g_text_changes = 0;

        // A character filter for the text field: it returns true for a character to keep. For
        // example '2' lies between '0' and '9', so it gives false and the key is dropped.
        Bool noDigits(UInt& c) { return c < '0' || c > '9'; }

        // SetUp starts the application with the UI component, loads the screen, builds one view
        // per child element that make knows, and runs two frames before the test body. TearDown
        // undoes this in reverse.
        class ControlsTest : public ::testing::Test
        {
        protected:
            void SetUp() override
            {
                g_journal.clear();
                g_selected.clear();
                g_checks.clear();
                g_scrolls.clear();
                g_text_changes = 0;
                // The component is made inside the start callback, so the callback must be set
                // before m_app.start() runs it.
                m_app.delegate().onCreateComponents = [this] {
                    m_component.reset(new cComponentUI());
                    cEngine::getSingleton().installComponent(m_component.get());
                };
                m_app.start();
                // The alpha back reads the root element itself. Each child element then becomes a
                // separate view below.
                Ogre::ResourcePtr resource = iResourceManager::getSingleton().getXml("UI/Test/Controls.xml");
                iXml* screen = static_cast<cXmlResource*>(resource.get())->getXml();
                m_back = new cAlphaBack(nullptr);
                m_back->loadXML(screen);
                iXml* element = nullptr;
                String tag;
                // getChildAt gives false past the last child, which ends the loop, and writes the
                // element's name into tag. Children whose tag make does not know are skipped here.
                for (UInt i = 0; screen->getChildAt(i, element, &tag); ++i)
                    if (cView* view = make(tag))
                    {
                        view->loadXML(element);
                        // Views are keyed by tag, so a second child with the same tag would
                        // replace the first in the map.
                        m_views[tag] = view;
                    }
                // If these frames fail, the fatal failure in SetUp keeps the test body from
                // running.
                ASSERT_TRUE(m_app.frames(2));
            }

            void TearDown() override
            {
                // The screen is deleted first, before the scavenger frees what is left and the
                // component is uninstalled. The null check covers a SetUp that failed before the
                // start callback made the component.
                delete m_back;
                cScavenger::freeAll();
                if (m_component)
                    cEngine::getSingleton().uninstallComponent(m_component.get());
                m_component.reset();
                m_app.shutdown();
            }

            // Maps an element tag to the type built for it. Lower and Upper are plain buttons and
            // NoFont is a text line. Every view is given m_back as its parent.
            cView* make(const String& tag)
            {
                if (tag == "Button" || tag == "Lower" || tag == "Upper")
                    return new cButton(m_back);
                if (tag == "AnimButton")
                    return new cAnimButton(m_back);
                if (tag == "CheckButton")
                    return new cCheckButton(m_back);
                if (tag == "TextButton")
                    return new cTextAnimButton(m_back);
                if (tag == "ScrollBox")
                    return new cScrollBox(m_back);
                if (tag == "ListBox")
                    return new cListBox(m_back);
                if (tag == "Progress")
                    return new cProgressFloat(m_back);
                if (tag == "TextInput")
                    return new cTextInput(m_back);
                if (tag == "TextLine" || tag == "NoFont")
                    return new cTextLine(m_back);
                return nullptr;
            }

            template <class T>
            T* view(const String& tag)
            {
                // at() throws for a tag the screen did not have. A view of another type makes
                // dynamic_cast give null, which is reported with its tag and returned.
                T* found = dynamic_cast<T*>(m_views.at(tag));
                EXPECT_TRUE(found) << tag;
                return found;
            }

            // Cast to the concrete manager so the tests can feed OIS events to it directly.
            cInputManager& input() { return static_cast<cInputManager&>(iInputManager::getSingleton()); }

            // Every event is built from the same m_mouse state, so the fixture's pointer carries
            // over from one call to the next.
            OIS::MouseEvent at(int x, int y) { return test::mouseAt(m_mouse, x, y); }

            // Each event comes in its own frame, as a player's would.
            void move(int x, int y)
            {
                input().mouseMoved(at(x, y));
                ASSERT_TRUE(m_app.frames(1));
            }
            void press(int x, int y)
            {
                input().mousePressed(at(x, y), OIS::MB_Left);
                ASSERT_TRUE(m_app.frames(1));
            }
            void release(int x, int y)
            {
                input().mouseReleased(at(x, y), OIS::MB_Left);
                ASSERT_TRUE(m_app.frames(1));
            }
            // Press and release are delivered together with no frame between them. text is the
            // character code, 0 for Backspace. Tests check the field right after this call, so
            // keys take effect as they arrive.
            void key(OIS::KeyCode code, unsigned int text)
            {
                input().keyPressed(OIS::KeyEvent(nullptr, code, text));
                input().keyReleased(OIS::KeyEvent(nullptr, code, text));
            }

            Ogre::Image screenshot(const String& name) { return m_app.windowImage(name); }

            test::TestApplication m_app;
            std::unique_ptr<cComponentUI> m_component;
            cAlphaBack* m_back = nullptr;
            std::map<String, cView*> m_views;
            OIS::MouseState m_mouse;
        };

        ::testing::AssertionResult near(const Ogre::ColourValue& expected, const Ogre::ColourValue& actual)
        {
            // Each colour may be off by up to four steps of 255 and still count as the same.
            return test::sameColour(expected, actual, 4.0f / 255.0f);
        }

        // Gives an empty name when the control has no picture, so the comparison fails instead of
        // dereferencing null.
        String pictureOf(cControl* control) { return control->getPicture() ? control->getPicture()->getName() : ""; }
    }

    TEST_F(ControlsTest, AButtonHoversPressesAndClicksWithItsPictures)
    {
        cButton* button = view<cButton>("Button");
        watch(button, 1);
        EXPECT_EQ(cButtonPrototype::BS_NORMAL, button->getState());
        EXPECT_EQ("UI/Test/Controls/normal.png", pictureOf(button));

        move(100, 120);
        EXPECT_EQ(cButtonPrototype::BS_HOVER, button->getState());
        EXPECT_EQ("UI/Test/Controls/hover.png", pictureOf(button));
        press(100, 120);
        EXPECT_EQ("UI/Test/Controls/pressed.png", pictureOf(button));
        // One pixel off the press point is still on the button, so this counts as a click. The
        // journal shows a press is preceded by an unhover, and a click follows a renewed hover.
        release(101, 121);
        EXPECT_EQ((std::vector<std::string>{"1 hover", "1 unhover", "1 press", "1 release", "1 hover", "1 click"}), g_journal);

        g_journal.clear();
        press(100, 120);
        move(400, 400);
        // Press at (100,120) and move to (400,400): the button keeps BS_PRESSED although the
        // pointer has left it.
        EXPECT_EQ(cButtonPrototype::BS_PRESSED, button->getState()) << "a press holds while the pointer is away";
        release(400, 400);
        EXPECT_EQ((std::vector<std::string>{"1 unhover", "1 press", "1 release", "1 unhover"}), g_journal)
            << "released elsewhere: no click";
        EXPECT_EQ(cButtonPrototype::BS_NORMAL, button->getState());

        g_journal.clear();
        press(100, 120);
        // The right press is sent without its own frame, between the left press and the left
        // release.
        input().mousePressed(at(100, 120), OIS::MB_Right);
        release(100, 120);
        EXPECT_EQ((std::vector<std::string>{"1 unhover", "1 press", "1 release", "1 hover", "1 click"}), g_journal)
            << "the right button adds nothing to a left press and release";
    }

    TEST_F(ControlsTest, OnlyTheDeepestButtonUnderThePointerReacts)
    {
        cButton* lower = view<cButton>("Lower");
        cButton* upper = view<cButton>("Upper");
        watch(lower, 5);
        watch(upper, 7);

        // (330,125) lies inside both buttons and Upper is the deeper one, so only Upper may hover,
        // press and click.
        move(330, 125);
        EXPECT_EQ(cButtonPrototype::BS_HOVER, upper->getState());
        EXPECT_EQ(cButtonPrototype::BS_NORMAL, lower->getState());
        press(330, 125);
        release(330, 125);
        EXPECT_EQ(cButtonPrototype::BS_NORMAL, lower->getState());
        std::vector<std::string> lowerSaw;
        // Entries starting with '5' belong to Lower. The loop below accepts only "5 unhover" among
        // them.
        for (const std::string& line : g_journal)
            if (line[0] == '5')
                lowerSaw.push_back(line);
        for (const std::string& line : lowerSaw)
            EXPECT_EQ("5 unhover", line) << "the shadowed button only hears that it is not hovered";
        EXPECT_NE(g_journal.end(), std::find(g_journal.begin(), g_journal.end(), "7 click"));

        g_journal.clear();
        // (250,115) is inside Lower only, so Lower gets the full sequence, and Upper is told only
        // that it is not hovered.
        move(250, 115);
        press(250, 115);
        release(250, 115);
        lowerSaw.clear();
        for (const std::string& line : g_journal)
            if (line[0] == '5')
                lowerSaw.push_back(line);
        EXPECT_EQ((std::vector<std::string>{"5 hover", "5 unhover", "5 press", "5 release", "5 hover", "5 click"}), lowerSaw)
            << "outside the deeper button the lower one is the top";
        EXPECT_NE(g_journal.end(), std::find(g_journal.begin(), g_journal.end(), "7 unhover"));

        g_journal.clear();
        // Hidden, Upper no longer takes the point from Lower at (330,125).
        upper->hide();
        move(330, 125);
        press(330, 125);
        release(330, 125);
        EXPECT_NE(g_journal.end(), std::find(g_journal.begin(), g_journal.end(), "5 click")) << "a hidden button shadows nothing";

        g_journal.clear();
        upper->show();
        // Deep processing is turned off on both buttons, and then both are expected to click at
        // the shared point.
        upper->setDeepProcessing(false);
        lower->setDeepProcessing(false);
        move(330, 125);
        press(330, 125);
        release(330, 125);
        EXPECT_NE(g_journal.end(), std::find(g_journal.begin(), g_journal.end(), "5 click"));
        EXPECT_NE(g_journal.end(), std::find(g_journal.begin(), g_journal.end(), "7 click"))
            << "without deep processing every button under the pointer reacts";
    }

    TEST_F(ControlsTest, DisabledInactiveAndFrozenButtonsIgnoreClicks)
    {
        cButton* button = view<cButton>("Button");
        watch(button, 1);
        button->disable();
        EXPECT_EQ(cButtonPrototype::BS_DISABLED, button->getState());
        EXPECT_EQ("UI/Test/Controls/disabled.png", pictureOf(button));
        move(100, 120);
        press(100, 120);
        release(100, 120);
        EXPECT_TRUE(g_journal.empty()) << ::testing::PrintToString(g_journal);

        button->enable();
        // The pointer is moved off first, so the button is not hovered when it becomes inactive.
        move(300, 400);
        button->setInactive(true);
        EXPECT_EQ("UI/Test/Controls/disabled.png", pictureOf(button));
        g_journal.clear();
        move(100, 120);
        press(100, 120);
        release(100, 120);
        // An inactive button still records its hover but no press, release or click, and it keeps
        // the disabled picture throughout.
        EXPECT_EQ((std::vector<std::string>{"1 hover"}), g_journal) << "an inactive button hovers but never presses";
        EXPECT_EQ("UI/Test/Controls/disabled.png", pictureOf(button));

        button->setInactive(false);
        move(300, 400);
        // A frozen button records nothing at all and stays in BS_NORMAL, unlike the disabled
        // state.
        button->freeze();
        g_journal.clear();
        move(100, 120);
        press(100, 120);
        release(100, 120);
        EXPECT_TRUE(g_journal.empty());
        EXPECT_EQ(cButtonPrototype::BS_NORMAL, button->getState());
    }

    TEST_F(ControlsTest, AnimatedAndCheckButtonsShowAFramePerState)
    {
        cAnimButton* anim = view<cAnimButton>("AnimButton");
        // Frames 0 to 3 follow the states in order: normal, hover (after the move), pressed, and
        // disabled.
        EXPECT_EQ(0u, anim->getAnimFrame());
        move(100, 200);
        EXPECT_EQ(1u, anim->getAnimFrame());
        press(100, 200);
        EXPECT_EQ(2u, anim->getAnimFrame());
        release(100, 200);
        anim->disable();
        EXPECT_EQ(3u, anim->getAnimFrame());

        cCheckButton* check = view<cCheckButton>("CheckButton");
        check->setOnCheck([](cView*, Bool checked) { g_checks.push_back(checked); });
        EXPECT_FALSE(check->isChecked());
        EXPECT_FALSE(check->getTick()->isVisible());
        move(300, 200);
        press(300, 200);
        release(300, 200);
        EXPECT_TRUE(check->isChecked());
        // isChecked changes at the release, but the tick's visibility is checked only after one
        // more frame.
        ASSERT_TRUE(m_app.frames(1));
        EXPECT_TRUE(check->getTick()->isVisible()) << "the tick follows at the next frame";
        press(300, 200);
        // The press is on the check button, and the release at (500,500) off it still toggles back
        // to false.
        release(500, 500);
        EXPECT_EQ((std::vector<Bool>{true, false}), g_checks) << "a release anywhere toggles";
        check->setChecked(true);
        ASSERT_TRUE(m_app.frames(1));
        EXPECT_TRUE(check->getTick()->isVisible());
        EXPECT_EQ(2u, g_checks.size()) << "setChecked calls nothing";
    }

    TEST_F(ControlsTest, ATextButtonsLabelFollowsItsState)
    {
        cTextAnimButton* button = view<cTextAnimButton>("TextButton");
        cTextAnimButton::cBtnText* label = button->getLabel();
        EXPECT_EQ(UTFString("Play"), label->getText());
        // The label starts at the button's own position (600,120). A hover moves it to y 122 and a
        // press to y 124. After a release away from the button its colour returns to white, but it
        // stays at 122.
        EXPECT_EQ(Vector2(600, 120), label->getPosition()) << "placed on the button until its state changes";
        EXPECT_EQ(Color(1, 1, 1), label->getColor());

        move(600, 120);
        EXPECT_EQ(Vector2(600, 122), label->getPosition());
        EXPECT_EQ(Color(0, 0, 1), label->getColor());
        // After 30 frames of hover the four glyphs sit alternately 3 above and 3 below y 122. For
        // example, glyph 0 is centred at 125 and glyph 1 at 119.
        for (int i = 0; i < 30; ++i)
            ASSERT_TRUE(m_app.frames(1));
        const tSpriteElementVector& glyphs = label->getSprites();
        ASSERT_EQ(4u, glyphs.size());
        for (size_t i = 0; i < glyphs.size(); ++i)
        {
            // A glyph's centre is the mean of its first and third vertex heights.
            const Float centre = (glyphs[i].vertices[0].y + glyphs[i].vertices[2].y) / 2;
            EXPECT_FLOAT_EQ(122 + (i % 2 == 0 ? 3.0f : -3.0f), centre) << "glyph " << i;
        }
        press(600, 120);
        EXPECT_EQ(Vector2(600, 124), label->getPosition());
        release(900, 700);
        EXPECT_EQ(Color(1, 1, 1), label->getColor());
        EXPECT_EQ(Vector2(600, 122), label->getPosition());
    }

    TEST_F(ControlsTest, TheSliderFollowsTheDraggedPointer)
    {
        cScrollBox* box = view<cScrollBox>("ScrollBox");
        box->setOnScrollChange([](cView*, Float value) { g_scrolls.push_back(value); });
        EXPECT_EQ(Vector2(600, 200), box->getSlider()->getPosition());
        move(540, 200);
        press(540, 200);
        EXPECT_TRUE(box->isDragging());
        // The expected values fit 0.05 per pixel from x 500: 540 gives 2, 650 gives 7.5, 655 gives
        // 7.75 and 520 gives 1. At that rate 10 is reached at 700, so the drag to 900 expects 10
        // and no more.
        EXPECT_FLOAT_EQ(2.0f, box->m_value);
        EXPECT_EQ(Vector2(540, 200), box->getSlider()->getPosition());
        move(900, 260);
        EXPECT_FLOAT_EQ(10.0f, box->m_value);
        // Two frames with the pointer still must add nothing to g_scrolls before the release.
        ASSERT_TRUE(m_app.frames(2));
        release(900, 260);
        EXPECT_FALSE(box->isDragging());
        EXPECT_EQ((std::vector<Float>{2.0f, 10.0f}), g_scrolls) << "a still pointer reports nothing";

        // A click shorter than a frame, its press and release read in the same frame, moves the
        // knob as a drag does: on the track, and on the knob off its centre.
        const struct
        {
            int x;
            Float value;
        } clicks[] = {{650, 7.5f}, {655, 7.75f}, {520, 1.0f}};
        for (const auto& c : clicks)
        {
            SCOPED_TRACE(c.x);
            move(c.x, 200);
            g_scrolls.clear();
            // Press and release are sent without a frame between them, so both are read in the
            // same frame.
            input().mousePressed(at(c.x, 200), OIS::MB_Left);
            input().mouseReleased(at(c.x, 200), OIS::MB_Left);
            ASSERT_TRUE(m_app.frames(1));
            EXPECT_FALSE(box->isDragging());
            EXPECT_FLOAT_EQ(c.value, box->m_value);
            EXPECT_EQ(Vector2(Float(c.x), 200), box->getSlider()->getPosition());
            EXPECT_EQ(std::vector<Float>{c.value}, g_scrolls);
        }

        // Equal bounds leave a track range of zero. The slider's x must still come out a finite
        // number.
        box->m_min = box->m_max = 3.0f;
        box->placeSlider();
        EXPECT_TRUE(std::isfinite(box->getSlider()->getPosition().x)) << "equal bounds divide by nothing";
    }

    TEST_F(ControlsTest, TheListShowsWhatFitsScrollsAndReportsTheChosenRow)
    {
        cListBox* list = view<cListBox>("ListBox");
        list->m_onListSelect = [](UInt item, cListBox* from) { g_selected.push_back({item, from}); };
        // Builds one character per row, x for a visible row and . for a hidden one. For example
        // "xxx.." means rows 0 to 2 are shown.
        const auto shown = [list] {
            std::string rows;
            for (cListBox::cRow* row : list->getRows())
                rows += row->isVisible() ? "x" : ".";
            return rows;
        };
        ASSERT_EQ(5u, list->getRows().size());
        EXPECT_EQ("xxx..", shown());
        EXPECT_FALSE(list->getUpButton()->isOwnVisible());
        EXPECT_TRUE(list->getDownButton()->isOwnVisible());
        EXPECT_EQ(Vector2(880, 350), list->getRows()[0]->getPosition());

        // The test expects a click at (880,500) to scroll the list one row down, from "xxx.." to
        // ".xxx.".
        move(880, 500);
        press(880, 500);
        release(880, 500);
        EXPECT_EQ(".xxx.", shown());
        list->setFirstLine(4);
        EXPECT_EQ("..xxx", shown()) << "the list never scrolls past its last row";
        EXPECT_FALSE(list->getDownButton()->isOwnVisible());

        move(880, 400);
        press(880, 400);
        release(880, 400);
        // With row 2 shown first, the expected index 3 means the click at y 400 lands on the
        // second shown row. The callback reports the index in the whole list, not the shown
        // position.
        ASSERT_EQ(1u, g_selected.size());
        EXPECT_EQ(3u, g_selected[0].first) << "the index in the whole list";
        EXPECT_EQ(list, g_selected[0].second);

        // After clear both arrows are hidden, and one added item is shown as the only row.
        list->clear();
        EXPECT_TRUE(list->getRows().empty());
        EXPECT_FALSE(list->getUpButton()->isOwnVisible());
        EXPECT_FALSE(list->getDownButton()->isOwnVisible());
        list->addItem("Fay");
        EXPECT_EQ("x", shown());
    }

    TEST_F(ControlsTest, TheProgressBarShowsItsShareFromItsSide)
    {
        cProgressFloat* bar = view<cProgressFloat>("Progress");
        const sSpriteElement& sprite = bar->getSprite();
        // The bar runs from x 500 over a width of 200. A quarter share ends at 500 + 0.25 × 200 =
        // 550, and the texture's u span shrinks by the same quarter.
        EXPECT_FLOAT_EQ(500, sprite.vertices[0].x);
        EXPECT_FLOAT_EQ(550, sprite.vertices[1].x) << "a quarter of 200 from the left";
        EXPECT_NEAR(0.25f, sprite.vertices[1].u - sprite.vertices[0].u, 1e-4f) << "the picture is cut, not squeezed";

        bar->m_currentValue = 150;
        // progressChanged clamps the value into range: 150 becomes 100 and -5 becomes 0.
        bar->progressChanged();
        EXPECT_FLOAT_EQ(100, bar->m_currentValue);
        bar->m_currentValue = -5;
        bar->progressChanged();
        EXPECT_FLOAT_EQ(0, bar->m_currentValue);
        // A maximum of zero must still leave the sprite's end at a finite x.
        bar->m_maxValue = 0;
        bar->progressChanged();
        EXPECT_TRUE(std::isfinite(bar->getSprite().vertices[1].x));
    }

    TEST_F(ControlsTest, TheTextFieldTakesKeysThroughItsFilterAndWidth)
    {
        cTextInput* field = view<cTextInput>("TextInput");
        field->setOnTextChanged([](cTextInput*) { ++g_text_changes; });
        // The key is sent before editing is turned on, so it must not reach the text.
        key(OIS::KC_A, 'a');
        EXPECT_EQ(UTFString(""), field->getText()) << "not editing: no keys";

        field->setEditing(true);
        key(OIS::KC_A, 'A');
        key(OIS::KC_B, 'b');
        key(OIS::KC_SPACE, ' ');
        key(OIS::KC_1, '1');
        EXPECT_EQ(UTFString("Ab 1"), field->getText());
        key(OIS::KC_BACK, 0);
        key(OIS::KC_RETURN, 13);
        EXPECT_EQ(UTFString("Ab "), field->getText());
        // The five reported changes are the four typed characters and one Backspace. Enter adds
        // none.
        EXPECT_EQ(5, g_text_changes) << "Enter changes nothing and is not reported";

        // From here on, noDigits rejects '2'. Of the other two codes only the first is kept.
        field->setOnConfirmChar(&noDigits);
        key(OIS::KC_2, '2');
        key(OIS::KC_C, 0x00E9);
        key(OIS::KC_D, 0x2713);
        EXPECT_EQ(UTFString(L"Ab \u00e9"), field->getText()) << "filtered and unknown characters are dropped";

        // After 100 W keys the text plus the caret must stay under the 200 field width, yet be
        // wider than 150. So typing stops at the width rather than failing early.
        for (int i = 0; i < 100; ++i)
            key(OIS::KC_W, 'W');
        EXPECT_LT(field->getWidth() + field->getCaretWidth(), 200.0f) << "the field stops at its width";
        EXPECT_GT(field->getWidth(), 150.0f);

        // 100 Backspaces exceed the text's length. The extra presses must leave the text empty,
        // not fail.
        for (int i = 0; i < 100; ++i)
            key(OIS::KC_BACK, 0);
        EXPECT_EQ(UTFString(""), field->getText()) << "Backspace on an empty field leaves it empty";

        ASSERT_TRUE(m_app.frames(1));
        // While editing with no text, the only sprite left after a frame is the caret.
        EXPECT_EQ(1u, field->getSprites().size()) << "the caret alone while editing";
        field->setEditing(false);
        ASSERT_TRUE(m_app.frames(1));
        EXPECT_TRUE(field->getSprites().empty());
    }

    // The frame's sprite list is gathered after drawing and drawn in the next frame: a control deleted
    // in between takes its records out of it, those past a list that shrank since included.
    TEST_F(ControlsTest, AFieldDeletedBetweenFramesLeavesNoSpriteBehind)
    {
        cTextInput* field = view<cTextInput>("TextInput");
        field->setEditing(true);
        key(OIS::KC_T, 'T');
        key(OIS::KC_O, 'o');
        ASSERT_TRUE(m_app.frames(1));
        // After a frame the field holds three sprites: "T", "o" and the caret.
        ASSERT_EQ(3u, field->getSprites().size()) << "two letters and the caret";
        field->setEditing(false);
        // Right after editing stops, with no frame between, the size drops to two, while capacity
        // can keep room for the third record.
        ASSERT_EQ(2u, field->getSprites().size()) << "the caret goes; the list keeps its room";
        const sSpriteElement* first = field->getSprites().data();
        // The range covers the whole capacity, so records beyond the current size are checked as
        // well.
        const sSpriteElement* end = first + field->getSprites().capacity();
        m_views.erase("TextInput");
        delete field;
        // No pointer in the manager's frame list may fall inside the deleted field's storage.
        for (const sSpriteElement* sprite : cSpriteManager::getSingleton().getSprites())
            EXPECT_FALSE(sprite >= first && sprite < end) << "a record of the deleted field";
        // The frames after the deletion must still run, using the list gathered before the field
        // was deleted.
        EXPECT_TRUE(m_app.frames(2));
    }

    TEST_F(ControlsTest, TextLinesSurviveMissingGlyphsAndFontsAndWrappedTextFitsItsBox)
    {
        cTextLine* line = view<cTextLine>("TextLine");
        // The TextLine element's text gives nine sprites.
        EXPECT_EQ(9u, line->getSprites().size()) << "the missing check mark drawn as a stand-in, blanks draw nothing";
        cTextLine* noFont = view<cTextLine>("NoFont");
        EXPECT_TRUE(noFont->getSprites().empty());
        // The missing font leaves NoFont with no sprites, an error line in the log, and no font
        // entry under that name in the "GameData" group.
        EXPECT_NE(std::string::npos, m_app.readLog().find("Can't load font 'UI/Fonts/Missing'"));
        EXPECT_FALSE(Ogre::FontManager::getSingleton().getByName("UI/Fonts/Missing", "GameData"))
            << "a name no font script declares makes no font for the engine to fail on";

        cMultilineText* notes = nullptr;
        // The wrapped-text view is not in m_views. It is searched for among the views the back
        // made itself, and the first cMultilineText found is used.
        for (cView* made : m_back->getMade())
            if ((notes = dynamic_cast<cMultilineText*>(made)))
                break;
        ASSERT_TRUE(notes);
        ASSERT_GE(notes->getLines().size(), 4u) << "two paragraphs, each wrapped";
        Float y = 0;
        for (cTextLine* wrapped : notes->getLines())
        {
            // Every wrapped line must fit within 260 wide, and each must sit strictly lower than
            // the one before it.
            EXPECT_LE(wrapped->getWidth(), 260.0f) << wrapped->getText().asUTF8();
            EXPECT_GT(wrapped->getPosition().y, y);
            y = wrapped->getPosition().y;
        }
        // 600 - 90 + 12 = 522 is the y expected for the first line.
        EXPECT_FLOAT_EQ(600 - 90 + 12, notes->getLines().front()->getPosition().y) << "top aligned";

        line->setMultiplier(2.0f);
        const Float doubled = line->getWidth();
        line->setMultiplier(1.0f);
        // Doubling the multiplier must double the measured width, within 0.01.
        EXPECT_NEAR(doubled, 2 * line->getWidth(), 0.01f);
    }

    TEST_F(ControlsTest, TheScreenWithEveryControlIsDrawn)
    {
        m_back->alphaShow();
        // alphaShow is followed by 40 frames before the view is read, then two more after typing
        // so the text is drawn.
        for (int i = 0; i < 40; ++i)
            ASSERT_TRUE(m_app.frames(1));
        view<cTextInput>("TextInput")->setEditing(true);
        key(OIS::KC_T, 'T');
        key(OIS::KC_O, 'o');
        key(OIS::KC_W, 'w');
        key(OIS::KC_N, 'n');
        ASSERT_TRUE(m_app.frames(2));
        const Ogre::Image image = screenshot("ui_controls_test.png");
        EXPECT_TRUE(near(Ogre::ColourValue(0.5f, 0.5f, 0.5f), image.getColourAt(100, 120, 0))) << "the button";
        // x 520 lies inside the bar's share, which ends at 550. x 580 is past it but still inside
        // the 200-wide bar, so it must not show the share's colour.
        EXPECT_TRUE(near(Ogre::ColourValue(0, 0.75f, 0), image.getColourAt(520, 300, 0))) << "the progress bar's share";
        EXPECT_FALSE(near(Ogre::ColourValue(0, 0.75f, 0), image.getColourAt(580, 300, 0))) << "and no more";
        EXPECT_TRUE(near(Ogre::ColourValue(1, 0, 0), image.getColourAt(55, 505, 0))) << "the frame's corner";
        int lit = 0;
        // A region 180 wide and 30 high (5400 pixels) around the title must have more than 50
        // pixels with red above 0.8.
        for (int x = 420; x < 600; ++x)
            for (int y = 25; y < 55; ++y)
                if (image.getColourAt(x, y, 0).r > 0.8f)
                    ++lit;
        EXPECT_GT(lit, 50) << "the title's letters";
    }

    TEST_F(ControlsTest, ARealClickOnTheWindowClicksTheButton)
    {
        cButton* button = view<cButton>("Button");
        watch(button, 1);
        size_t handle = 0;
        // The render window's native handle lets xdotool aim the pointer at window coordinates
        // (100,120) and click the left button.
        cEngine::getSingleton().getRenderWindow()->getCustomAttribute("WINDOW", &handle);
        const std::string command = "xdotool mousemove --window " + std::to_string(handle) + " 100 120 click 1 2>/dev/null";
        // The external command must exit with 0, or the test stops here.
        ASSERT_EQ(0, std::system(command.c_str()));
        // The loop polls up to 100 frames with 10 ms sleeps, about a second plus frame time, for
        // the click to arrive through the real event path. It ends as soon as "1 click" is in the
        // journal.
        for (int i = 0; i < 100 && std::find(g_journal.begin(), g_journal.end(), "1 click") == g_journal.end(); ++i)
        {
            ASSERT_TRUE(m_app.frames(1));
            usleep(10000);
        }
        EXPECT_NE(g_journal.end(), std::find(g_journal.begin(), g_journal.end(), "1 click")) << ::testing::PrintToString(g_journal);
    }
}
