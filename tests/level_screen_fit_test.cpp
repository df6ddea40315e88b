// Every shipped level, opened as a new player opens it in the game's 1024 by 768 window, lays all its
// lots where the player can reach them: on screen, and none under the level interface's plates
// (the figures, the clock, the goals panel, the build menu's button and the menu button). The
// figures' back shows one compartment per figure the level shows, none empty.
#include "ScreenBoxes.h"
#include "ShippedLevelFixture.h"
#include "UI/ParamPanel.h"
#include "UI/IconTextExt.h"
#include "Units/Unit.h"
#include "ShippedTexts.h"
#include "ui/views/uiMultilineText.h"
#include "ui/views/uiTextLine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <typeinfo>
#include <vector>

namespace vrx::test
{
    namespace
    {
        // The shown pictures and buttons under `view`: the plates a lot must keep clear of. Texts
        // alone are left out (a line over the town is meant to be read over it), and so are layers
        // that fill the window.
        void collectPlates(const cView* view, std::vector<std::pair<sBox, std::string>>& plates)
        {
            if (!view->isOwnVisible())
                return;
            const cControl* control = dynamic_cast<const cControl*>(view);
            if (control && !dynamic_cast<const cTextLine*>(view) && !dynamic_cast<const cMultilineText*>(view))
            {
                const Vector2 half = control->getSize() / 2.0f;
                if (half.x > 0.0f && half.y > 0.0f && control->getSize().x < 1000.0f)
                    plates.push_back({{control->getPosition() - half, control->getPosition() + half}, typeid(*view).name()});
            }
            for (const cView* child : view->getChildren())
                collectPlates(child, plates);
        }

        class LevelsOnScreen : public ShippedLevelFixture, public ::testing::WithParamInterface<Int>
        {
        protected:
            LevelsOnScreen() : ShippedLevelFixture(1024, 768) {}
        };
    }

    TEST_P(LevelsOnScreen, EveryLotLiesOnScreenAndClearOfTheInterface)
    {
        const Int level = GetParam();
        loadShippedLevelWithTutorial(level);
        ASSERT_TRUE(startLevel()) << "level " << level;
        // The figures slide in and the goals panel shows once the level is ready.
        for (Int i = 0; i < 300; ++i)
            frame(1.0f / 30.0f);
        ASSERT_TRUE(m_game->m_level_ui);
        std::vector<std::pair<sBox, std::string>> plates;
        collectPlates(m_game->m_level_ui, plates);
        ASSERT_FALSE(plates.empty());

        const sBox screen{Vector2(0, 0), Vector2(1024, 768)};
        Int lots = 0;
        for (const cUnitPtr& unit : m_game->m_cells)
        {
            if (!unit->isTypeOf("LotCell"))
                continue;
            ++lots;
            const Vector2 cell = unit->getTopLeftCell();
            // The middle of the lot's diamond, half its width and height: what a click must reach.
            const Vector2 centre = m_game->cellCenterPoint(cell);
            const sBox lot{centre - Vector2(14, 7), centre + Vector2(14, 7)};
            char where[96];
            std::snprintf(where, sizeof where, "level %d: the lot at %.0f %.0f (screen %.0f, %.0f)", level, cell.x,
                          cell.y, centre.x, centre.y);
            EXPECT_TRUE(lot.low.x >= screen.low.x && lot.low.y >= screen.low.y && lot.high.x <= screen.high.x &&
                        lot.high.y <= screen.high.y)
                << where << " is off screen";
            for (const auto& plate : plates)
                if (lot.overlaps(plate.first))
                    ADD_FAILURE() << where << " lies under \"" << plate.second << "\" (" << plate.first.low.x << ","
                                  << plate.first.low.y << " to " << plate.first.high.x << "," << plate.first.high.y << ")";
        }
        EXPECT_GT(lots, 0) << "level " << level;

        const cParamPanel* figures = m_game->m_level_ui->paramsPanel();
        if (!figures->paramBack()->isOwnVisible())
            return; // the first street counts no figure yet
        Int shown = 0;
        for (const cIconTextExt* figure : {figures->ecoText(), figures->pplText(), figures->powerText()})
            shown += figure->isOwnVisible() ? 1 : 0;
        iXml* layout = childAt(shippedXml("Game.xml"), "LevelUI/ParamsPanel");
        ASSERT_TRUE(layout);
        const String backs[] = {layout->getAttribute("one_figure_back"), layout->getAttribute("two_figures_back"),
                                childAt(layout, "ParamPanel")->getAttribute("Picture")};
        ASSERT_TRUE(shown >= 1 && shown <= 3) << "level " << level;
        EXPECT_EQ(backs[shown - 1], figures->paramBack()->getPictureName())
            << "level " << level << " shows " << shown << " figures";
    }

    INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelsOnScreen, ::testing::Range(1, ShippedLevelFixture::kShippedLevels + 1),
                             [](const ::testing::TestParamInfo<Int>& info) { return "Level" + std::to_string(info.param); });
}
