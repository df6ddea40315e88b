// Level 1 started the way every starter does, in the game's own window: the loading screen shows
// the level's hint and runs the level's loading one step a frame after its fade-in, offers Continue
// only then, and a real click on Continue starts the level, which opens to READY.
#include "Game.h"
#include "GameFixture.h"
#include "UI/Preloader.h"
#include "UI/UIButton.h"
#include "ui/utils/uiUI.h"
#include "ui/views/uiMultilineText.h"
#include "vrxProfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace vrx::test
{
    namespace
    {
        class LevelStartWindowTest : public GameFixture
        {
        protected:
            // Pixels within a rectangle of the window that lie near a colour.
            static int pixelsNear(const Ogre::Image& image, int left, int top, int right, int bottom,
                                  const Ogre::ColourValue& colour)
            {
                int count = 0;
                for (int y = top; y < bottom; ++y)
                    for (int x = left; x < right; ++x)
                    {
                        const Ogre::ColourValue seen = image.getColourAt(static_cast<size_t>(x), static_cast<size_t>(y), 0);
                        if (std::fabs(seen.r - colour.r) < 0.06f && std::fabs(seen.g - colour.g) < 0.06f &&
                            std::fabs(seen.b - colour.b) < 0.06f)
                            ++count;
                    }
                return count;
            }
        };
    }

    TEST_F(LevelStartWindowTest, LevelOneLoadsBehindItsHintAndStartsOnAClickOnContinue)
    {
        // A player who has seen the first comics: the level itself is the first loadable.
        new cProfile(UTFString("Tester"));
        cProfile::setIntProperty("comics1", 1);
        ASSERT_TRUE(framesUntil([] { return startWhenOffered() || currentPreloader() != nullptr; }, 60, false));
        cPreloader* preloader = currentPreloader();
        ASSERT_NE(nullptr, cGame::getSingletonPtr());
        cGame& level = cGame::getSingleton();
        EXPECT_EQ("Homes first", preloader->m_hint_title->getText().asUTF8()) << "level 1 shows the first hint";

        int frames = 0;
        for (; frames < 600 && !preloader->m_button->isEnabled(); ++frames)
        {
            ASSERT_TRUE(m_app.frames(1));
            if (!preloader->isLoading())
            {
                EXPECT_EQ(LOADING, level.m_game_state);
            }
        }
        ASSERT_TRUE(preloader->m_button->isEnabled());
        EXPECT_EQ("Continue", preloader->m_button->getLabel()->getText().asUTF8());
        // The fade-in of 0.4 s, then one step a frame: the cells, units one a step, and the rest.
        const int fade = static_cast<int>(std::lround(preloader->m_show_time * 60.0f));
        const int steps = static_cast<int>(level.m_units.size()) + 6;
        EXPECT_NEAR(fade + steps, frames, 2) << "frames to Continue";
        EXPECT_EQ(LOADING, level.m_game_state) << "the level waits for the player";

        ASSERT_TRUE(m_app.frames(2));
        const Ogre::Image shot = m_app.windowImage("LevelStartHint.png");
        EXPECT_GT(pixelsNear(shot, 248, 266, 376, 394, Ogre::ColourValue(217 / 255.0f, 85 / 255.0f, 59 / 255.0f)), 200)
            << "the first hint's house, its red roof, beside the hint";
        EXPECT_GT(pixelsNear(shot, 560, 200, 820, 520, Ogre::ColourValue(1.0f, 246 / 255.0f, 230 / 255.0f)), 20000)
            << "the hint's card";

        const Vector2 at = preloader->m_button->getPosition();
        ASSERT_TRUE(m_app.xdotool("mousemove --window W " + std::to_string(static_cast<int>(at.x)) + " " +
                                  std::to_string(static_cast<int>(at.y))));
        ASSERT_TRUE(m_app.frames(5));
        ASSERT_TRUE(m_app.xdotool("click --window W 1"));
        ASSERT_TRUE(framesUntil([&level] { return level.m_game_state >= READY; }, 300, false)) << "the click starts the level";
        EXPECT_EQ(nullptr, currentPreloader()) << "the level took over as the screen";
        EXPECT_TRUE(framesUntil(
            [] {
                for (cView* view : cUI::getProcessSet())
                    if (dynamic_cast<cPreloader*>(view))
                        return false;
                return true;
            },
            60, false))
            << "the loading screen fades out and goes";
    }
}
