// The screens that open over a running level, in the game's window and through the whole input
// path, each with a building of the player's selected on street 9 (its tool panel open, the
// street's bubbles and price tags around it): the pause menu, the options over it, the
// restart question, the exit question a close of the window asks, a goal's card, the award pop-up
// and the results. Nothing of the level is drawn over any of them: no control of the level comes
// after the screen's back in the draw order where it overlaps the screen, and the screen's panel
// looks the same once the building is let go. A picture of each is kept in the build folder
// ("LevelLayers.Options.png").
#include "Awards/AwardInfoPanel.h"
#include "Awards/AwardManager.h"
#include "ScreenBoxes.h"
#include "Game.h"
#include "GameFixture.h"
#include "GameProcess.h"
#include "SpriteWindow.h"
#include "Tutorial/TutorialManager.h"
#include "UI/GCYesNo.h"
#include "UI/GameMenu.h"
#include "UI/GoalBrief.h"
#include "UI/GoalsPanel.h"
#include "UI/LevelAchievements.h"
#include "UI/LevelUI.h"
#include "UI/Options.h"
#include "UI/ToolPanel.h"
#include "UI/UIButton.h"
#include "UI/YesNoExit.h"
#include "Units/Unit.h"
#include "Units/ViewState.h"
#include "ui/utils/uiUI.h"
#include "ui/views/uiTextAnimButton.h"
#include "vrxEngine.h"
#include "vrxProfile.h"
#include <OgreRenderWindow.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace vrx::test
{
    namespace
    {
        // The middle of the window, where the screens over a level stand.
        const Vector2 kMiddle(512, 384);

        class LevelLayers : public GameFixture
        {
        protected:
            // A player who finished street 8 and read every tip: street 9 plays without one.
            void SetUp() override
            {
                GameFixture::SetUp();
                seasonedPlayerWithoutMenu("Ivo");
                cProfile::setIntProperty("MaxLaunchedLvl", 9);
                cProfile::setIntProperty("MaxFinishedLvl", 8);
                for (Int tip = 0; tip < TIPS_COUNT; ++tip)
                    cProfile::setIntProperty("tut_" + std::to_string(tip), 1);
            }

            // The building is the level's to free.
            void TearDown() override
            {
                m_building.reset();
                GameFixture::TearDown();
            }

            // A close of the window asks the game, as it does in play.
            void beforeStart() override { m_app.delegate().onCloseCall = [this] { return m_game.onClose(); }; }

            static cGame* level() { return cGame::getSingletonPtr(); }
            static cUGameMenu* menu() { return cUGameMenu::getSingletonPtr(); }

            void key(const std::string& name, int after = 20)
            {
                ASSERT_TRUE(m_app.xdotool("key --window W " + name));
                ASSERT_TRUE(m_app.frames(after));
            }

            // The shown tool panel's buttons.
            static std::vector<const cControl*> toolButtons()
            {
                std::vector<const cControl*> buttons;
                if (const cToolPanel* panel = level() ? level()->m_tool_panel : nullptr)
                    for (Int slot = 0; slot < ACTIONS_COUNT; ++slot)
                        if (const cUIButton* button = panel->button(slot))
                            if (button->isVisible())
                                buttons.push_back(button);
                return buttons;
            }

            // The player's building clicked with the pointer resting on it: of those whose tool
            // panel opens, the one whose buttons come nearest the middle of the window.
            void selectBuilding()
            {
                if (!m_building)
                {
                    Float best = 1e9f;
                    const std::vector<cUnitPtr> units(level()->m_units.begin(), level()->m_units.end());
                    for (const cUnitPtr& unit : units)
                    {
                        if (!unit->isPlayer() || unit->isLocked() || !unit->currentState() ||
                            !unit->currentState()->pointInRect(unit->getPosition()))
                            continue;
                        click(unit->getPosition(), 20);
                        if (level()->m_tool_panel->currentUnit() != unit || toolButtons().empty())
                            continue;
                        const Float distance = toolButtons().front()->getPosition().distance(kMiddle);
                        if (distance < best)
                        {
                            best = distance;
                            m_building = unit;
                        }
                    }
                    ASSERT_TRUE(m_building) << "no building of the player's opens its tool panel";
                }
                if (level()->m_tool_panel->currentUnit() != m_building)
                    click(m_building->getPosition(), 40);
                ASSERT_EQ(m_building, level()->m_tool_panel->currentUnit());
                ASSERT_FALSE(toolButtons().empty());
            }

            // The building let go, as a click beside it lets it go, with the screen still up.
            void letGo()
            {
                gameCall("the building let go", [] { level()->m_tool_panel->stop(); });
                ASSERT_TRUE(toolButtons().empty());
            }

            static const cView* rootOf(const cView* view)
            {
                while (view->getParent())
                    view = view->getParent();
                return view;
            }

            static Bool within(const cView* view, const cView* root)
            {
                for (; view; view = view->getParent())
                    if (view == root)
                        return true;
                return false;
            }

            // The screen's back: the largest of its drawn parts.
            static const cControl* backOf(const cView* screen)
            {
                std::vector<const cControl*> parts;
                drawnParts(screen, parts);
                const cControl* back = nullptr;
                for (const cControl* part : parts)
                    if (!back || part->getSize().x * part->getSize().y > back->getSize().x * back->getSize().y)
                        back = part;
                return back;
            }

            // The shown controls drawn after the screen's first one that lie on its back and are
            // not the screen's own.
            static std::vector<std::string> drawnOver(const cView* screen)
            {
                std::vector<std::string> over;
                const cControl* back = backOf(screen);
                if (!back)
                    return {"the screen draws nothing"};
                const sBox area = boxOf(back);
                Bool after = false;
                for (const cControl* control : cUI::getRenderSet())
                {
                    const Bool own = within(control, screen);
                    after = after || own;
                    if (!after || own || !control->isVisible() || control->getAlpha() <= 0.0f)
                        continue;
                    if (boxOf(control).overlaps(area))
                        over.push_back(describe(control));
                }
                return over;
            }

            // The window's picture, drawn whole in frames that take no time.
            Ogre::Image shot(const std::string& file)
            {
                EXPECT_TRUE(m_app.frames(2, 0.0f));
                return m_app.windowImage(file);
            }

            // The pixels of the back's middle, three quarters of it each way, that differ between
            // the two pictures.
            static int changedPixels(const Ogre::Image& a, const Ogre::Image& b, const cControl* back)
            {
                const Vector2 half = back->getSize() * 0.375f;
                const Vector2 low = back->getPosition() - half, high = back->getPosition() + half;
                const int right = std::min(static_cast<int>(a.getWidth()), static_cast<int>(high.x));
                const int bottom = std::min(static_cast<int>(a.getHeight()), static_cast<int>(high.y));
                int changed = 0;
                for (int x = std::max(0, static_cast<int>(low.x)); x < right; ++x)
                    for (int y = std::max(0, static_cast<int>(low.y)); y < bottom; ++y)
                        if (!sameColour(a.getColourAt(x, y, 0), b.getColourAt(x, y, 0), 6.0f / 255.0f))
                            ++changed;
                return changed;
            }

            cUnitPtr m_building;
        };

        cYesNoExit* exitQuestion()
        {
            for (cView* view : cUI::getProcessSet())
                if (cYesNoExit* box = dynamic_cast<cYesNoExit*>(view))
                    if (box->isVisible())
                        return box;
            return nullptr;
        }

        // A screen over the level: how it opens with the building selected, the screen once it is
        // up and still (none before), and how it goes so that the level plays on.
        struct sScreen
        {
            const char* name;
            std::function<void()> open;
            std::function<const cView*()> up;
            std::function<void()> close;
            // Whether the building stays selected under it; a click on a goal lets it go.
            Bool keeps_selection;
        };

        template <class T>
        const cView* once(const T* screen, Bool still)
        {
            return screen && still ? static_cast<const cView*>(screen) : nullptr;
        }
    }

    TEST_F(LevelLayers, NothingOfTheLevelIsDrawnOverAScreenOpenedOnIt)
    {
        playLevel(9);
        ASSERT_NE(nullptr, level());
        const auto openMenu = [this] {
            key("Escape");
            ASSERT_NE(nullptr, menu());
            ASSERT_TRUE(framesUntil([] { return menu()->continueButton()->isEnabled(); }, 120, false));
        };
        const auto backToTheMenu = [this] {
            ASSERT_TRUE(framesUntil([] { return menu() && menu()->continueButton()->isEnabled(); }, 120, false));
            click(menu()->continueButton()->getPosition(), 30);
            ASSERT_TRUE(framesUntil([] { return level()->m_active && level()->m_menu_button->isEnabled(); }, 120, false));
        };
        const sScreen screens[] = {
            {"PauseMenu", openMenu, [] { return once(menu(), menu() && menu()->continueButton()->isEnabled()); },
             backToTheMenu, true},
            {"Options",
             [&] {
                 openMenu();
                 click(menu()->optionsButton()->getPosition(), 30);
             },
             [] {
                 const cOptions* options = cOptions::getSingletonPtr();
                 return once(options,
                             options && options->getAlphaFade() == cAlphaBack::AF_NONE && options->okButton()->isEnabled());
             },
             [&] {
                 click(cOptions::getSingleton().okButton()->getPosition(), 30);
                 backToTheMenu();
             },
             true},
            {"RestartQuestion",
             [&] {
                 openMenu();
                 click(menu()->restartButton()->getPosition(), 30);
             },
             [] {
                 const cGCYesNo* box = menu() ? menu()->yesNo() : nullptr;
                 return once(box, box && box->isVisible() && box->getAlphaFade() == cAlphaBack::AF_NONE &&
                                      box->m_yes_button->isEnabled());
             },
             [&] {
                 click(menu()->yesNo()->m_no_button->getPosition(), 30);
                 backToTheMenu();
             },
             true},
            {"ExitQuestion",
             [this] {
                 sendCloseRequest(nativeWindow(cEngine::getSingleton().getRenderWindow()).handle);
                 ASSERT_TRUE(framesUntil([] { return exitQuestion() != nullptr; }, 120, false));
             },
             [] {
                 const cYesNoExit* box = exitQuestion();
                 return once(box, box && box->noButton()->isEnabled());
             },
             [this] {
                 click(exitQuestion()->noButton()->getPosition(), 30);
                 ASSERT_TRUE(framesUntil([] { return !exitQuestion(); }, 120, false));
             },
             true},
            {"GoalCard", [this] { click(level()->m_level_ui->goalItem(0)->getPosition(), 30); },
             [] {
                 const cGoalBrief* card = level()->m_level_ui->goalsPanel()->brief();
                 return once(card, card->isOwnVisible() && card->okButton()->isEnabled());
             },
             [this] {
                 click(level()->m_level_ui->goalsPanel()->brief()->okButton()->getPosition(), 30);
                 ASSERT_TRUE(framesUntil([] { return level()->m_active; }, 120, false));
             },
             false},
            // The pop-up is looked at while it rests at the end of its slide.
            {"AwardPopUp", [] { gameCall("an award earned", [] { cAwardManager::getSingleton().addNewAward(0); }); },
             [] {
                 const cAwardInfoPanel* panel = cAwardManager::getSingleton().infoPanel();
                 return once(panel, panel->isVisible() && panel->getPosition() == panel->to());
             },
             [this] {
                 ASSERT_TRUE(framesUntil([] { return !cAwardManager::getSingleton().infoPanel()->isVisible(); }, 900, false));
             },
             true},
            // Last: the results end the street.
            {"Results", [] { gameCall("the street won", [] { level()->showAchievements(); }); },
             [] {
                 const cLevelAchievements* results = level()->m_achievements;
                 return once(results, results && results->isVisible() && results->getAlphaFade() == cAlphaBack::AF_NONE);
             },
             [] {}, true},
        };

        // The street played, as the first deed plays it: the clock runs and the rents come.
        ASSERT_NO_FATAL_FAILURE(selectBuilding());
        gameCall("the street played", [] { level()->runLevel(); });
        ASSERT_TRUE(m_app.frames(60));
        for (const sScreen& screen : screens)
        {
            SCOPED_TRACE(screen.name);
            ASSERT_NO_FATAL_FAILURE(selectBuilding());
            ASSERT_NO_FATAL_FAILURE(screen.open());
            const cView* up = nullptr;
            ASSERT_TRUE(framesUntil([&] { return (up = screen.up()) != nullptr && rootOf(up)->getTransparency() >= 1.0f; }, 300,
                                    false))
                << "the screen never came whole";
            if (screen.keeps_selection)
            {
                EXPECT_EQ(m_building, level()->m_tool_panel->currentUnit()) << "the building is still selected";
            }

            for (const std::string& over : drawnOver(up))
                ADD_FAILURE() << "drawn over the screen: " << over;
            const cControl* back = backOf(up);
            ASSERT_NE(nullptr, back);
            const std::string file = std::string("LevelLayers.") + screen.name;
            const Ogre::Image selected = shot(file + ".png");
            ASSERT_NO_FATAL_FAILURE(letGo());
            const Ogre::Image let_go = shot(file + ".LetGo.png");
            EXPECT_EQ(0, changedPixels(selected, let_go, back)) << "the screen's panel changes with the building selected";
            ASSERT_NO_FATAL_FAILURE(screen.close());
        }
    }
}
