// The options dialog in the running game's window: the sliders set the sound service's volume,
// their level bars (drawn anew) and the settings at once, clamped to 0..1; Ok and Escape close it
// once through the opener's callback and do nothing without one; the full-screen box follows the
// window mode however it changes, and where no window fits the display, unticking it explains so
// and holds the dialog until the message's Ok.
#include "DialogFixture.h"
#include "UI/Options.h"
#include "UI/SystemMessage.h"
#include "ui/utils/uiSpriteManager.h"
#include "ui/views/uiCheckButton.h"
#include "ui/views/uiProgressFloat.h"
#include "ui/views/uiScrollBox.h"
#include "ui/views/uiTextAnimButton.h"
#include "vrxSettings.h"
#include "vrxSoundManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vrx
{
    namespace
    {
        // Each cOptions passed to the close callback, in call order; a size of one after two
        // Escapes shows that the callback ran once.
        std::vector<cOptions*> g_closed;
        void onClosed(cOptions* options) { g_closed.push_back(options); }

        UInt setting(const String& key)
        {
            // The start value 12345 matches none of the expected percents, so a read that leaves
            // it unchanged fails the comparison.
            UInt value = 12345;
            iSettings::getSingleton().getProperty("sound", key, value);
            return value;
        }

        class OptionsWindow : public test::DialogFixture
        {
        protected:
            // The window's size in pixels; 1280 by 1024 unless a subclass asks for another
            // display.
            explicit OptionsWindow(int width = 1280, int height = 1024) : DialogFixture(width, height) {}

            void SetUp() override
            {
                // Cleared before the fixture starts, so a close recorded by an earlier test is
                // never counted.
                g_closed.clear();
                DialogFixture::SetUp();
            }

            void TearDown() override
            {
                cScavenger::freeAll();
                // Deleting a null pointer does nothing, so a test whose dialog has already closed
                // and gone needs no check here.
                delete cOptions::getSingletonPtr();
                DialogFixture::TearDown();
            }

            // Where a point of the interface lands in the window, in full screen too.
            static Vector2 onWindow(const Vector2& ui)
            {
                const cSpriteManager& sprites = cSpriteManager::getSingleton();
                // Each axis maps as offset plus interface coordinate times scale: with offset 10
                // and scale 2, an interface x of 100 lands at 210 in the window.
                return Vector2(sprites.getScreenOffset()[0] + ui.x * sprites.getScreenScale()[0],
                               sprites.getScreenOffset()[1] + ui.y * sprites.getScreenScale()[1]);
            }

            void clickOn(const cControl* control, const std::function<bool()>& done)
            {
                // Maps the control's position through onWindow before clicking, so the click still
                // lands on it when full screen scales or offsets the interface.
                click(onWindow(control->getPosition()), done);
            }

            // The tests treat nullptr as no system message on screen.
            static cSystemMessage* message() { return processed<cSystemMessage>(); }
        };

        // A netbook's display, lower than the game's window: the game can only run in full screen.
        class OptionsOnASmallDisplay : public OptionsWindow
        {
        protected:
            // 600 pixels high: per the checks below, the game starts in full screen and no
            // windowed mode is available.
            OptionsOnASmallDisplay() : OptionsWindow(1024, 600) {}
        };
    }

    TEST_F(OptionsWindow, SlidersSetTheVolumeTheirLevelAndTheSettingClampedToOne)
    {
        iSoundManager& sound = iSoundManager::getSingleton();
        // Set before the dialog opens, so its sliders and bars can be checked against these
        // starting values.
        sound.setSoundVolume(0.3f);
        sound.setMusicVolume(0.7f);
        cOptions* options = open(new cOptions());
        EXPECT_FLOAT_EQ(0.3f, options->soundVolume()->m_value) << "opens with the current volumes";
        EXPECT_FLOAT_EQ(0.7f, options->musicVolume()->m_value);
        EXPECT_FLOAT_EQ(0.3f, options->soundFloat()->m_currentValue);
        EXPECT_FLOAT_EQ(0.7f, options->musicFloat()->m_currentValue);

        const struct
        {
            Float slider, volume;
            UInt percent;
        } cases[] = {{0, 0, 0}, {0.5f, 0.5f, 50}, {0.999f, 0.999f, 99}, {1, 1, 100}, {-0.2f, 0, 0}, {1.3f, 1, 100}};
        const struct
        {
            const char* key;
            cScrollBox* slider;
            cProgressFloat* bar;
            Float (iSoundManager::*volume)() const;
        } sliders[] = {{"sound_volume", options->soundVolume(), options->soundFloat(), &iSoundManager::getSoundVolume},
                       {"music_volume", options->musicVolume(), options->musicFloat(), &iSoundManager::getMusicVolume}};
        for (const auto& s : sliders)
            for (const auto& c : cases)
            {
                SCOPED_TRACE(std::string(s.key) + " at " + std::to_string(c.slider));
                ASSERT_TRUE(s.slider->getOnScrollChange());
                // Calls the slider's change handler directly with the raw value, so the clamping
                // is the dialog's own and not the slider's.
                s.slider->getOnScrollChange()(s.slider, c.slider);
                EXPECT_FLOAT_EQ(c.volume, (sound.*s.volume)());
                EXPECT_FLOAT_EQ(c.volume, s.bar->m_currentValue);
                EXPECT_EQ(c.percent, setting(s.key));
                // The bar as the next frame draws it: filled from its left edge to its level.
                ASSERT_TRUE(m_app.frames(1));
                const sSpriteVertex* drawn = s.bar->getSprite().vertices;
                // The drawn bar's width is the gap between its first two vertices: at volume 0.5
                // on a bar 200 wide, it is 100, within half a pixel.
                EXPECT_NEAR(c.volume * s.bar->getSize().x, drawn[1].x - drawn[0].x, 0.5f) << "the bar is redrawn";
            }

        // The slider dragged by the mouse: pressed at three quarters of the effects track.
        sound.setSoundVolume(0.3f);
        const cScrollBox* track = options->soundVolume();
        // The press lands one quarter of the track's width right of its position. The expected
        // 0.75 follows from that position being the track's centre: 0.5 plus 0.25.
        const Vector2 at = track->getPosition() + Vector2(track->getSize().x / 4, 0);
        xdotool("mousemove --window W " + std::to_string(int(at.x)) + " " + std::to_string(int(at.y)));
        ASSERT_TRUE(m_app.frames(3));
        xdotool("mousedown --window W 1");
        framesUntil([&] { return sound.getSoundVolume() != 0.3f; });
        xdotool("mouseup --window W 1");
        ASSERT_TRUE(m_app.frames(3));
        EXPECT_NEAR(0.75f, sound.getSoundVolume(), 0.01f);
        EXPECT_NEAR(0.75f, options->soundFloat()->m_currentValue, 0.01f);
        EXPECT_NEAR(75.0, setting("sound_volume"), 1.0);
        // The music is still at 1 because the last case above, 1.3, was clamped to 1.
        EXPECT_FLOAT_EQ(1.0f, sound.getMusicVolume()) << "the music stays";

        // A click on the music track, its press and release within one frame, puts the knob there.
        const cScrollBox* music = options->musicVolume();
        // A quarter left of the centre gives 0.25. The wait ends once the music leaves the 1.0
        // that the drag left untouched.
        click(music->getPosition() - Vector2(music->getSize().x / 4, 0), [&] { return sound.getMusicVolume() != 1.0f; });
        EXPECT_NEAR(0.25f, sound.getMusicVolume(), 0.01f);
        EXPECT_NEAR(0.25f, options->musicFloat()->m_currentValue, 0.01f);
        EXPECT_NEAR(25.0, setting("music_volume"), 1.0);
        EXPECT_FALSE(music->isDragging());
    }

    TEST_F(OptionsWindow, OkAndEscapeCloseOnceThroughTheCallbackAndDoNothingWithoutOne)
    {
        cOptions* options = open(new cOptions());
        // Constructing a second dialog while one exists throws, which is also why each reopen
        // below waits for the first to be gone.
        EXPECT_THROW(cOptions(), Ogre::Exception) << "one options dialog at a time";
        const OIS::KeyEvent escape(nullptr, OIS::KC_ESCAPE, 0), other(nullptr, OIS::KC_A, 0);
        // With no close callback, Escape is reported as not handled, and the keys and the Ok click
        // that follow leave the dialog visible and Ok enabled.
        EXPECT_FALSE(cOptions::onEscapeKey(options, escape)) << "no callback: not handled";
        key("Escape");
        key("Escape");
        click(options->okButton()->getPosition(), [] { return true; });
        EXPECT_TRUE(options->isVisible());
        EXPECT_TRUE(options->okButton()->isEnabled());

        options->setCloseCallback(&onClosed);
        EXPECT_FALSE(cOptions::onEscapeKey(options, other));
        key("a");
        EXPECT_TRUE(g_closed.empty()) << "another key changes nothing";
        key("Escape");
        ASSERT_EQ(std::vector<cOptions*>{options}, g_closed);
        key("Escape");
        EXPECT_EQ(1u, g_closed.size()) << "the second Escape no longer reaches it";
        // Closing disables Ok, so a late click cannot call the callback a second time.
        EXPECT_FALSE(options->okButton()->isEnabled());
        // The closed dialog removes itself over the following frames; the next open needs it gone.
        framesUntil([] { return cOptions::getSingletonPtr() == nullptr; });

        g_closed.clear();
        options = open(new cOptions());
        options->setCloseCallback(&onClosed);
        click(options->okButton()->getPosition(), [] { return !g_closed.empty(); });
        ASSERT_EQ(std::vector<cOptions*>{options}, g_closed);
        key("Escape");
        EXPECT_EQ(1u, g_closed.size()) << "Ok closed it: Escape is let go";
        framesUntil([] { return cOptions::getSingletonPtr() == nullptr; });
    }

    TEST_F(OptionsWindow, TheBoxFollowsTheWindowModeAndSwitchesIt)
    {
        cEngine& engine = cEngine::getSingleton();
        // The 1280 by 1024 window starts windowed, so the box starts unticked.
        ASSERT_FALSE(engine.isFullScreen());
        cOptions* options = open(new cOptions());
        cCheckButton* box = options->fullScreen();
        EXPECT_FALSE(box->isChecked());

        // Switching the mode from outside the dialog must still tick the box within one frame.
        engine.setFullScreen(true);
        ASSERT_TRUE(m_app.frames(1));
        EXPECT_TRUE(box->isChecked()) << "within a frame";
        xdotool("key --window W alt+Return");
        framesUntil([&] { return !engine.isFullScreen(); });
        EXPECT_FALSE(box->isChecked()) << "Alt+Enter too";

        // Each click on the box switches the mode. No message appears, because this display fits a
        // window.
        clickOn(box, [&] { return engine.isFullScreen(); });
        EXPECT_TRUE(box->isChecked());
        EXPECT_EQ(nullptr, message());
        clickOn(box, [&] { return !engine.isFullScreen(); });
        EXPECT_FALSE(box->isChecked());
        EXPECT_EQ(nullptr, message()) << "a window fits this display";
        EXPECT_TRUE(options->isEnabled());
    }

    TEST_F(OptionsOnASmallDisplay, UntickingShowsTheMessageAndHoldsTheDialogUntilItsOk)
    {
        cEngine& engine = cEngine::getSingleton();
        // The small display starts in full screen and offers no windowed mode, so unticking the
        // box cannot switch modes.
        ASSERT_TRUE(engine.isFullScreen());
        ASSERT_FALSE(cOptions::isWindowedModeAvailable());
        // A known volume, so a slider click that got through would show as a change.
        iSoundManager::getSingleton().setSoundVolume(0.3f);
        cOptions* options = open(new cOptions());
        options->setCloseCallback(&onClosed);
        cCheckButton* box = options->fullScreen();
        EXPECT_TRUE(box->isChecked());

        // Unticking shows the message instead of leaving full screen, and disables the dialog
        // beneath it.
        clickOn(box, [] { return message() != nullptr; });
        cSystemMessage* shown = message();
        ASSERT_NE(nullptr, shown);
        EXPECT_TRUE(shown->isVisible());
        EXPECT_TRUE(engine.isFullScreen());
        EXPECT_FALSE(options->isEnabled());
        key("Escape");
        EXPECT_TRUE(g_closed.empty()) << "Escape waits for the message";
        // A click at the slider's centre would set 0.5 if it reached the dialog; the volume
        // staying at 0.3 shows that the message holds it.
        clickOn(options->soundVolume(), [] { return true; });
        EXPECT_FLOAT_EQ(0.3f, iSoundManager::getSingleton().getSoundVolume()) << "the sliders wait too";

        // The message's Ok hands the dialog back; the wait ends once the dialog is enabled again.
        clickOn(shown->okButton(), [&] { return options->isEnabled(); });
        ASSERT_TRUE(m_app.frames(1));
        // The box is ticked again, one frame later, to match the full screen the game never left.
        EXPECT_TRUE(box->isChecked()) << "the game stayed in full screen";
        EXPECT_EQ(nullptr, message());
        clickOn(options->okButton(), [] { return !g_closed.empty(); });
        EXPECT_EQ(std::vector<cOptions*>{options}, g_closed);
    }
}
