// The level's menu in the running game's window, driven by real key presses and clicks through the
// whole input path, in level 1: Escape opens it over the level, dimmed and with its board drawn; the
// options open and close back to it; Restart asked and declined, then confirmed into level 1 again
// through its loading screen; the menu button opens it again and Map with Yes leaves for the map.
// A new player's level 1 with the goals tip up: Main menu, then the exit question answered No by
// clicks, leaves a main menu whose buttons take clicks.
#include "Game.h"
#include "GameFixture.h"
#include "SpriteWindow.h"
#include "Tutorial/TutorialManager.h"
#include "UI/GCYesNo.h"
#include "UI/YesNoExit.h"
#include "UI/GameMenu.h"
#include "UI/Map/MapView.h"
#include "UI/Options.h"
#include "UI/UIButton.h"
#include "ui/utils/uiUI.h"
#include "ui/views/uiTextAnimButton.h"
#include "vrxEngine.h"
#include "vrxFrameChanges.h"
#include <OgreRenderWindow.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace vrx::test
{
    namespace
    {
        class GameMenuWindow : public GameFixture
        {
        protected:
            // A player who finished level 1 and read every tip: level 1 plays without one.
            void SetUp() override
            {
                GameFixture::SetUp();
                drawNothing();
                seasonedPlayerWithoutMenu("Wren");
                cProfile::setIntProperty("MaxLaunchedLvl", 2);
                cProfile::setIntProperty("MaxFinishedLvl", 1);
                for (Int tip = 0; tip < TIPS_COUNT; ++tip)
                    cProfile::setIntProperty("tut_" + std::to_string(tip), 1);
            }

            static cGame* level() { return cGame::getSingletonPtr(); }
            static cUGameMenu* menu() { return cUGameMenu::getSingletonPtr(); }
            cView* current() const { return m_game.getCurrentScreen(); }

            void key(const std::string& name)
            {
                ASSERT_TRUE(m_app.xdotool("key --window W " + name));
                ASSERT_TRUE(m_app.frames(6));
            }

            // Only the pictures of the menu's board are looked at: the window, inactive otherwise,
            // draws no frame, while each frame's input, time, logic and views run as ever.
            static void drawNothing() { cEngine::getSingleton().getRenderWindow()->setActive(false); }

            // The pixels of the menu's board in the window, drawn whole in two frames that take no time.
            int boardPixels(const std::string& file)
            {
                cEngine::getSingleton().getRenderWindow()->setActive(true);
                for (int frame = 0; frame < 2; ++frame)
                {
                    cFrameChanges::mark();
                    EXPECT_TRUE(m_app.frames(1, 0.0f));
                }
                const int pixels =
                    pixelsOf(m_app.windowImage(file), Ogre::ColourValue(0xff / 255.0f, 0xf6 / 255.0f, 0xe6 / 255.0f));
                drawNothing();
                return pixels;
            }

            void expectMenuUp()
            {
                ASSERT_NE(nullptr, menu());
                EXPECT_TRUE(menu()->isVisible());
                EXPECT_EQ(static_cast<cView*>(menu()), current());
                ASSERT_NE(nullptr, level());
                EXPECT_FALSE(level()->m_active);
            }

            cGCYesNo* questionUp()
            {
                cGCYesNo* box = menu() ? menu()->yesNo() : nullptr;
                EXPECT_NE(nullptr, box);
                if (box)
                {
                    EXPECT_EQ(static_cast<cView*>(box), current());
                    EXPECT_TRUE(framesUntil([box] { return box->m_yes_button->isEnabled(); }, 120, false));
                }
                return box;
            }
        };
    }

    TEST_F(GameMenuWindow, OpenedInLevelOneAndUsedByThePlayer)
    {
        playLevel(1);
        ASSERT_NE(nullptr, level());
        ASSERT_EQ(PLAYING, level()->m_game_state) << "level 1 plays from the start";
        const int without_menu = boardPixels("GameMenuLevel.png");

        // Escape: the menu over the paused level; the clock stands.
        key("Escape");
        expectMenuUp();
        const Float clock = level()->m_level_time;
        const int with_menu = boardPixels("GameMenuOpen.png");
        EXPECT_LT(without_menu + 50000, with_menu) << "the board is drawn";
        EXPECT_EQ("Street 1", menu()->levelText()->getText().asUTF8());
        ASSERT_TRUE(m_app.frames(20));
        EXPECT_FLOAT_EQ(clock, level()->m_level_time);

        // Options, and their Ok: the menu again.
        click(menu()->optionsButton()->getPosition(), 30);
        ASSERT_NE(nullptr, cOptions::getSingletonPtr());
        EXPECT_EQ(static_cast<cView*>(cOptions::getSingletonPtr()), current());
        click(cOptions::getSingleton().okButton()->getPosition(), 30);
        expectMenuUp();

        // Restart, No: the menu again, the same level.
        const std::uint64_t first = level()->serial();
        click(menu()->restartButton()->getPosition());
        cGCYesNo* box = questionUp();
        ASSERT_NE(nullptr, box);
        click(box->m_no_button->getPosition(), 30);
        expectMenuUp();
        EXPECT_EQ(first, level()->serial());

        // Restart, Yes: level 1 again through its loading screen.
        click(menu()->restartButton()->getPosition());
        box = questionUp();
        ASSERT_NE(nullptr, box);
        click(box->m_yes_button->getPosition(), 2);
        ASSERT_TRUE(framesUntil([first] { return level() && level()->serial() != first && level()->m_game_state >= PLAYING; }));
        EXPECT_NE(first, level()->serial());
        EXPECT_EQ(1, level()->m_level_num);
        EXPECT_EQ(nullptr, menu());
        EXPECT_EQ(static_cast<cView*>(level()), current());
        EXPECT_TRUE(level()->m_active);
        ASSERT_TRUE(framesUntil([] { return level()->m_menu_button->isEnabled(); }, 120, false));

        // The menu button, then Map and Yes: the map, the level gone.
        click(level()->m_menu_button->getPosition());
        expectMenuUp();
        click(menu()->mapButton()->getPosition());
        box = questionUp();
        ASSERT_NE(nullptr, box);
        click(box->m_yes_button->getPosition(), 30);
        EXPECT_EQ(nullptr, level());
        EXPECT_EQ(nullptr, menu());
        ASSERT_NE(nullptr, cMapView::current());
        EXPECT_EQ(static_cast<cView*>(cMapView::current()), current());
        EXPECT_GT(with_menu / 4, boardPixels("GameMenuMap.png")) << "no menu left on the map";
    }

    namespace
    {
        // A player who has read no tip: level 1 opens with its goals tip.
        class GameMenuOverATipWindow : public GameMenuWindow
        {
        protected:
            void SetUp() override
            {
                GameFixture::SetUp();
                drawNothing();
                seasonedPlayerWithoutMenu("Tam");
            }

            static cYesNoExit* exitQuestion()
            {
                for (cView* view : cUI::getProcessSet())
                    if (cYesNoExit* box = dynamic_cast<cYesNoExit*>(view))
                        if (box->isVisible())
                            return box;
                return nullptr;
            }
        };
    }

    TEST_F(GameMenuOverATipWindow, MainMenuThenExitAndNoLeavesTheMenuWorking)
    {
        playLevel(1);
        ASSERT_TRUE(framesUntil([] { return cTutorialManager::getSingleton().currentTip() == 0; }, 300, false));
        key("Escape");
        expectMenuUp();
        click(menu()->mainMenuButton()->getPosition(), 30);
        EXPECT_EQ(nullptr, level());
        ASSERT_TRUE(menuArmed());

        for (const char* way : {"Exit", "Escape"})
        {
            SCOPED_TRACE(way);
            if (std::string(way) == "Exit")
                click(cMainMenu::getSingleton().exitButton()->getPosition(), 30);
            else
                key("Escape");
            cYesNoExit* question = exitQuestion();
            ASSERT_NE(nullptr, question);
            ASSERT_TRUE(framesUntil([question] { return question->noButton()->isEnabled(); }, 120, false));
            click(question->noButton()->getPosition(), 30);
            EXPECT_EQ(nullptr, exitQuestion());
            ASSERT_TRUE(menuArmed()) << "the main menu takes clicks again";
            EXPECT_TRUE(cMainMenu::getSingleton().isEnabled());
        }
        // A button of it works: the options open over it.
        click(cMainMenu::getSingleton().optionsButton()->getPosition(), 30);
        ASSERT_NE(nullptr, cOptions::getSingletonPtr());
        ASSERT_TRUE(framesUntil([] { return cOptions::getSingleton().okButton()->isEnabled(); }, 120, false));
        click(cOptions::getSingleton().okButton()->getPosition(), 60);
    }
}
