// What a level draws over what, in the game's window with the game's data, on a level that opens
// with broken houses below its first-click line: the line stands on a plate of its own over the
// whole town, roofs and all, so that it reads over dark roofs; a unit's status bubble and its icon
// stand under the tutorial's card and under the goal's description.
#include "Game.h"
#include "GameFixture.h"
#include "Tutorial/BriefTip.h"
#include "Tutorial/TutorialManager.h"
#include "UI/GoalBrief.h"
#include "UI/GoalsPanel.h"
#include "UI/IconText.h"
#include "UI/LevelUI.h"
#include "Units/UnitView.h"
#include "ui/utils/uiUI.h"
#include "ui/views/uiPicture.h"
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
}
