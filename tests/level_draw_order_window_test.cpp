// What a level draws over what, in the game's window with the game's data, on a level that opens
// with broken houses below its first-click line: the line stands on a plate of its own over the
// whole town, roofs and all, so that it reads over dark roofs; a unit's status bubble and its icon
// stand under the tutorial's card and under the goal's description. A broken house clicked and
// pointed at: the buttons of its tool panel stand over every bubble and over the house's tip, under
// the tip of the button pointed at, and every tip stands under the tutorial's card.
#include "Game.h"
#include "GameFixture.h"
#include "Tips/Tip.h"
#include "Tips/ChildTip.h"
#include "Tips/TipRowItem.h"
#include "Tips/ToolTip.h"
#include "Tips/CascadeTip.h"
#include "Tips/TooltipManager.h"
#include "Tutorial/BriefTip.h"
#include "Tutorial/TutorialManager.h"
#include "UI/GoalBrief.h"
#include "UI/GoalsPanel.h"
#include "UI/IconText.h"
#include "UI/LevelUI.h"
#include "UI/ParamPanel.h"
#include "UI/ToolPanel.h"
#include "UI/UIButton.h"
#include "Units/Unit.h"
#include "Units/UnitView.h"
#include "ui/utils/uiUI.h"
#include "ui/views/uiPicture.h"
#include "ui/views/uiTextLine.h"
#include "vrxProfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vrx::test
{
    namespace
    {
        // Whether a control is part of a unit's look.
        bool isUnitPart(const cView* view)
        {
            for (; view; view = view->getParent())
                if (dynamic_cast<const cUnitView*>(view))
                    return true;
            return false;
        }

        // The drawn controls showing that picture.
        std::vector<const cControl*> drawn(const std::string& picture)
        {
            std::vector<const cControl*> found;
            for (const cControl* control : cUI::getRenderSet())
                if (control->isVisible() && control->getPictureName() == picture)
                    found.push_back(control);
            return found;
        }

        // The depths of the pictures and text lines of a view and everything under it: what it draws.
        void depthRange(const cView* view, Float& low, Float& high)
        {
            const cControl* control = dynamic_cast<const cControl*>(view);
            const cPicture* picture = dynamic_cast<const cPicture*>(view);
            if (control && (dynamic_cast<const cTextLine*>(view) || (picture && !picture->getPictureName().empty())))
            {
                low = std::min(low, control->getDeep());
                high = std::max(high, control->getDeep());
            }
            for (const cView* child : view->getChildren())
                depthRange(child, low, high);
        }

        class LevelDrawOrder : public GameFixture
        {
        protected:
            void SetUp() override
            {
                GameFixture::SetUp();
                seasonedPlayerWithoutMenu("Dora");
                // Street 12 opens with broken houses, one of them right under the first-click line.
                playLevel(12);
            }
        };
    }

    TEST_F(LevelDrawOrder, TheFirstClickLineStandsOnItsPlateOverTheTown)
    {
        cGame& game = cGame::getSingleton();
        cIconText& line = game.m_pause_text;
        ASSERT_TRUE(line.isVisible()) << "the level waits for its first click";
        Float town = -1e9f;
        for (const cControl* control : cUI::getRenderSet())
            if (isUnitPart(control))
                town = std::max(town, control->getDeep());
        ASSERT_GT(town, 0.0f) << "the town is drawn";
        const cPicture* plate = line.getIcon();
        ASSERT_NE(nullptr, plate);
        EXPECT_GT(line.getDeep(), plate->getDeep()) << "the text stands on its plate";
        EXPECT_GT(plate->getDeep(), town) << "the plate stands over every roof";
        // The plate takes the whole line under it, from its first letter to its last.
        const Float half_width = plate->getSize().x / 2, half_height = plate->getSize().y / 2;
        const Vector2& at = line.getPosition();
        EXPECT_LE(plate->getPosition().x - half_width, at.x);
        EXPECT_GE(plate->getPosition().x + half_width, at.x + line.getWidth());
        EXPECT_LE(plate->getPosition().y - half_height, at.y - line.getHeight() / 2);
        EXPECT_GE(plate->getPosition().y + half_height, at.y + line.getHeight() / 2);
        m_app.windowImage("FirstClickLine.png");
    }

    TEST_F(LevelDrawOrder, StatusBubblesStandUnderTheTipsCardAndTheGoalsDescription)
    {
        cGame& game = cGame::getSingleton();
        cGoalsPanel* panel = game.m_level_ui->goalsPanel();
        ASSERT_NE(nullptr, panel->getGoalItem(0));
        panel->showGoalBrief(panel->getGoalItem(0));
        ASSERT_TRUE(m_app.frames(30));
        const std::vector<const cControl*> bubbles = drawn("Game/StatusBubble.png");
        ASSERT_FALSE(bubbles.empty()) << "the broken houses show their bubbles";
        Float highest = -1e9f;
        for (const cControl* bubble : bubbles)
        {
            highest = std::max(highest, bubble->getDeep());
            for (const cView* icon : bubble->getChildren())
                highest = std::max(highest, static_cast<const cControl*>(icon)->getDeep());
        }
        const std::vector<const cControl*> brief = drawn("UI/Images/goal_brief.png");
        ASSERT_EQ(1u, brief.size()) << "the goal's description is up";
        EXPECT_LT(highest, brief.front()->getDeep());
        const cBriefTip* tip = cTutorialManager::getSingleton().window();
        ASSERT_NE(nullptr, tip);
        for (const cView* view : tip->getChildren())
        {
            const cControl* part = dynamic_cast<const cControl*>(view);
            const bool card = part && part->getPictureName() == "Tutorial/card.png";
            EXPECT_TRUE(!card || highest < part->getDeep()) << "a bubble over the tip's card";
        }
    }

    TEST_F(LevelDrawOrder, ASelectedHousesButtonsStandOverItsBubblesAndTipsAndUnderTheCard)
    {
        cGame& game = cGame::getSingleton();
        cTutorialManager& tutorial = cTutorialManager::getSingleton();
        tutorial.stopCurrentTip();
        ASSERT_TRUE(m_app.frames(30));
        // A broken house whose bubble has popped up.
        cUnitPtr broken;
        for (const cUnitPtr& unit : game.m_units)
            if (unit->isDamaged() && unit->statusBubble() && unit->statusBubble()->isVisible())
                broken = unit;
        ASSERT_TRUE(broken) << "street 12 opens with broken houses";
        const Vector2 at = broken->getPosition() + Vector2(0, -8);
        cToolPanel* panel = game.m_tool_panel;
        // Workers hired start the level, whose tips show from then on.
        click(game.m_level_ui->paramsPanel()->menBtn()->getPosition(), 20);
        ASSERT_EQ(PLAYING, game.m_game_state);
        click(at, 20);
        ASSERT_EQ(broken, panel->currentUnit());
        cUIButton* repair = panel->button(TA_REPAIR);
        ASSERT_TRUE(repair->isVisible());
        TooltipManager& tips = *game.m_tooltip_manager;
        // The pointer leaves the house and comes back to it.
        for (const Vector2& to : {Vector2(512, 700), at})
        {
            ASSERT_TRUE(m_app.xdotool("mousemove --window W " + std::to_string(static_cast<int>(to.x)) + " " +
                                      std::to_string(static_cast<int>(to.y))));
            ASSERT_TRUE(m_app.frames(5));
        }
        ASSERT_TRUE(framesUntil([&] { return tips.problemUnitTip()->isVisible(); }, 120, false))
            << "pointing at the broken house shows its tip";

        Float highest_below = -1e9f, low = 1e9f;
        for (const cControl* bubble : drawn("Game/StatusBubble.png"))
            depthRange(bubble, low, highest_below);
        depthRange(tips.problemUnitTip(), low, highest_below);
        m_app.windowImage("SelectedHouse.png");
        for (Int slot = 0; slot < ACTIONS_COUNT; ++slot)
        {
            if (panel->button(slot)->isVisible())
            {
                EXPECT_GT(panel->button(slot)->getDeep(), highest_below) << "something covers the button of slot " << slot;
            }
        }

        // The repair button's own tip, its rows with it, stands over the buttons.
        ASSERT_TRUE(m_app.xdotool("mousemove --window W " + std::to_string(static_cast<int>(repair->getPosition().x)) +
                                  " " + std::to_string(static_cast<int>(repair->getPosition().y))));
        ASSERT_TRUE(framesUntil([&] { return tips.toolBtnTip()->isVisible(); }, 120, false));
        Float tip_low = 1e9f, tip_high = -1e9f;
        depthRange(tips.toolBtnTip(), tip_low, tip_high);
        EXPECT_FALSE(tips.toolBtnTip()->m_child_tip->rows().empty()) << "the repair's price";
        EXPECT_GT(tip_low, repair->getDeep());

        // Every tip stands under the tutorial's card.
        const cBriefTip* card = tutorial.window();
        ASSERT_NE(nullptr, card);
        Float card_low = 1e9f, card_high = -1e9f;
        depthRange(card, card_low, card_high);
        for (const cView* tip : {static_cast<const cView*>(tips.normalUnitTip()), static_cast<const cView*>(tips.problemUnitTip()),
                                 static_cast<const cView*>(tips.toolBtnTip()), static_cast<const cView*>(tips.buildCategoryTip()),
                                 static_cast<const cView*>(tips.buildHouseTip()), static_cast<const cView*>(tips.buildEcoTip()),
                                 static_cast<const cView*>(tips.guiTip()), static_cast<const cView*>(tips.infoTip())})
        {
            Float low_part = 1e9f, high_part = -1e9f;
            depthRange(tip, low_part, high_part);
            EXPECT_LT(high_part, card_low) << "a tip over the tutorial's card";
        }
        EXPECT_LT(repair->getDeep(), card_low);
    }
}
