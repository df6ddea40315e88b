// The main menu in the running game's window, driven by real clicks: the options, the awards, the
// credits and the player chooser open over the dimming layer and close back to the menu, armed again and the
// current screen; a player chosen and confirmed, or chosen and the chooser left by Escape, shows
// the new name and gives that player a new tutorial and new awards; Cancel with no change keeps them.
#include "Awards/AwardManager.h"
#include "Awards/AwardScreen.h"
#include "UI/UIButton.h"
#include "GameFixture.h"
#include "Menus/FadeScreen.h"
#include "Tutorial/TutorialManager.h"
#include "UI/Credits.h"
#include "UI/GCSelectProfile.h"
#include "UI/MainMenu.h"
#include "UI/Options.h"
#include "ui/views/uiListBox.h"
#include "ui/views/uiTextAnimButton.h"
#include "ui/views/uiTextLine.h"
#include "vrxEngine.h"
#include "vrxProfile.h"

#include <OgreRenderWindow.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace vrx::test
{
    namespace
    {
        class MainMenuWindow : public GameFixture
        {
        protected:
            void SetUp() override
            {
                GameFixture::SetUp();
                // Two players, Ada the current one.
                new cProfile(UTFString("Bo"));
                delete cProfile::getSingletonPtr();
                new cProfile(UTFString("Ada"));
                // The screens' state is what is looked at, not their pictures: the window, inactive,
                // draws no frame, while each frame's input, time, logic and views run as ever.
                cEngine::getSingleton().getRenderWindow()->setActive(false);
                ASSERT_TRUE(menuArmed());
            }

            // Clicks the button, then frames until the screen it opens is current and takes clicks.
            template <class T>
            T* open(cTextAnimButton* button, const std::function<T*()>& screen)
            {
                click(button->getPosition());
                EXPECT_TRUE(framesUntil([&] { return screen() && m_game.getCurrentScreen() == screen(); }, 180, false));
                EXPECT_TRUE(cFadeScreen::getSingleton().isOwnVisible()) << "over the dimming layer";
                EXPECT_FALSE(cMainMenu::getSingleton().startButton()->getOnClick()) << "the menu is idle below";
                EXPECT_TRUE(m_app.frames(60));
                return screen();
            }

            void expectMenuBack()
            {
                ASSERT_TRUE(menuArmed());
                EXPECT_FALSE(cFadeScreen::getSingleton().isOwnVisible());
            }

            void tagPlayersThings()
            {
                ASSERT_NE(nullptr, cTutorialManager::getSingletonPtr());
                ASSERT_NE(nullptr, cAwardManager::getSingletonPtr());
                cTutorialManager::getSingleton().m_tag = 7;
                cAwardManager::getSingleton().m_tag = 7;
            }
            static bool playersThingsAreNew()
            {
                return cTutorialManager::getSingletonPtr() && cTutorialManager::getSingleton().m_tag == 0 &&
                       cAwardManager::getSingletonPtr() && cAwardManager::getSingleton().m_tag == 0;
            }

            cGCSelectProfile* openChooser()
            {
                return open<cGCSelectProfile>(cMainMenu::getSingleton().changeUserButton(),
                                              [] { return cGCSelectProfile::instance(); });
            }

            // The chooser's row of that name.
            static Vector2 rowOf(cGCSelectProfile* chooser, const std::string& name)
            {
                for (const cListBox::cRow* row : chooser->getUserList()->getRows())
                    if (row->getLabel()->getText().asUTF8() == name)
                        return row->getPosition();
                ADD_FAILURE() << "no row " << name;
                return Vector2::ZERO;
            }
        };
    }

    TEST_F(MainMenuWindow, TheDialogsOpenOverTheMenuAndBringItBack)
    {
        cMainMenu& menu = cMainMenu::getSingleton();
        EXPECT_EQ("Ada", menu.userName()->getText().asUTF8());

        cOptions* options = open<cOptions>(menu.optionsButton(), [] { return cOptions::getSingletonPtr(); });
        ASSERT_NE(nullptr, options);
        click(options->okButton()->getPosition());
        expectMenuBack();

        cAwardScreen* awards = open<cAwardScreen>(menu.awardsButton(), [this] {
            return dynamic_cast<cAwardScreen*>(m_game.getCurrentScreen());
        });
        ASSERT_NE(nullptr, awards);
        click(awards->returnButton()->getPosition());
        expectMenuBack();

        cCredits* credits = open<cCredits>(menu.creditsButton(), [] { return cCredits::getSingletonPtr(); });
        ASSERT_NE(nullptr, credits);
        cMainMenu::onCredits(menu.creditsButton());
        EXPECT_EQ(credits, cCredits::getSingletonPtr()) << "Credits again while they are up does nothing";
        EXPECT_EQ(static_cast<cView*>(credits), m_game.getCurrentScreen());
        click(credits->returnButton()->getPosition());
        expectMenuBack();
        EXPECT_TRUE(framesUntil([] { return cCredits::getSingletonPtr() == nullptr; }, 120, false));

        tagPlayersThings();
        cGCSelectProfile* chooser = openChooser();
        ASSERT_NE(nullptr, chooser);
        click(chooser->getExitButton()->getPosition());
        expectMenuBack();
        EXPECT_EQ("Ada", menu.userName()->getText().asUTF8()) << "nothing changed";
        EXPECT_EQ(7, cTutorialManager::getSingleton().m_tag) << "the player keeps the tutorial";
        EXPECT_EQ(7, cAwardManager::getSingleton().m_tag) << "and the awards";
    }

    TEST_F(MainMenuWindow, AnotherPlayerChosenGetsTheMenuAndNewTutorialAndAwards)
    {
        const struct
        {
            const char* leave; // how the chooser is left after the row is chosen
            std::function<void(cGCSelectProfile*)> act;
        } cases[] = {
            {"Ok", [this](cGCSelectProfile* chooser) { click(chooser->getOkButton()->getPosition()); }},
            {"Escape", [this](cGCSelectProfile*) { ASSERT_TRUE(m_app.xdotool("key --window W Escape")); }},
        };
        const char* names[] = {"Bo", "Ada"};
        for (size_t i = 0; i < 2; ++i)
        {
            SCOPED_TRACE(cases[i].leave);
            tagPlayersThings();
            cGCSelectProfile* chooser = openChooser();
            ASSERT_NE(nullptr, chooser);
            click(rowOf(chooser, names[i]));
            ASSERT_TRUE(framesUntil([&] { return cProfile::getSingleton().m_name == UTFString(names[i]); }, 60, false));
            cases[i].act(chooser);
            expectMenuBack();
            EXPECT_EQ(names[i], cMainMenu::getSingleton().userName()->getText().asUTF8());
            EXPECT_TRUE(playersThingsAreNew());
        }
    }
}
