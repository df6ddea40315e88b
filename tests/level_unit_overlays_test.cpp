// Over the buildings of every shipped level, in the game's 1024 by 768 window, the signs that hang
// over a building keep clear of the bars: a building's price tag (for sale) and its status bubble
// (here the no-power sign, which every status shares the place of) stand clear of the feature bars
// the building shows while pointed at and of its upgrade bar, and the first-click line keeps clear
// of the bars of every building while it is on screen.
#include "ScreenBoxes.h"
#include "ShippedLevelFixture.h"
#include "UI/SpecialProgress.h"
#include "UI/UnitProgress.h"
#include "Units/Unit.h"
#include "Units/UnitType.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace vrx::test
{
    namespace
    {
        // The units that are buildings: they carry tags, bubbles and bars.
        Bool isBuilding(const cUnitPtr& unit)
        {
            for (const String* category : {&CATEGORY_CELL, &CATEGORY_WASTE, &CATEGORY_DYNWASTE, &CATEGORY_VEHICLE,
                                           &CATEGORY_PEDS, &CATEGORY_DECOR})
                if (unit->isCategoryOf(*category))
                    return false;
            return true;
        }

        std::string where(Int level, const cUnitPtr& unit)
        {
            char text[120];
            std::snprintf(text, sizeof text, "level %d: %s at %.0f %.0f", level, unit->unitType()->m_name.c_str(),
                          unit->getTopLeftCell().x, unit->getTopLeftCell().y);
            return text;
        }

        class UnitOverlays : public ShippedLevelFixture, public ::testing::WithParamInterface<Int>
        {
        protected:
            UnitOverlays() : ShippedLevelFixture(1024, 768) {}

            void frames(Float seconds)
            {
                for (Float t = 0.0f; t < seconds; t += 1.0f / 30.0f)
                    frame(1.0f / 30.0f);
            }

            // A frame with every building pointed at, as the player points at one after another.
            void pointedFrame()
            {
                for (const cUnitPtr& unit : m_game->m_units)
                    if (isBuilding(unit))
                        unit->hovered();
                frame(1.0f / 30.0f);
            }

            // The bars each building shows when pointed at: its feature bars and its upgrade bar, one box
            // each.
            std::vector<std::pair<cUnitPtr, sBox>> shownBars()
            {
                std::vector<std::pair<cUnitPtr, sBox>> bars;
                for (const cUnitPtr& unit : m_game->m_units)
                {
                    if (!isBuilding(unit))
                        continue;
                    for (const cView* bar : {static_cast<const cView*>(unit->powerProgress()),
                                             static_cast<const cView*>(unit->ecoProgress()),
                                             static_cast<const cView*>(unit->specProgress())})
                    {
                        const sBox box = shownBox(bar, true);
                        if (!box.empty())
                            bars.push_back({unit, box});
                    }
                }
                return bars;
            }

            // The first-click line, while the level waits for that click, over no bar.
            void expectTheLineClear(Int level, const std::vector<std::pair<cUnitPtr, sBox>>& bars)
            {
                if (!m_game->m_pause_text.isOwnVisible())
                    return;
                const sBox line = shownBox(&m_game->m_pause_text);
                ASSERT_FALSE(line.empty()) << "level " << level;
                for (const auto& bar : bars)
                    EXPECT_FALSE(line.overlaps(bar.second))
                        << where(level, bar.first) << ": a bar " << str(bar.second) << " under the first-click line " << str(line);
            }
        };
    }

    TEST_P(UnitOverlays, TagsBubblesAndTheFirstClickLineKeepClearOfTheBars)
    {
        const Int level = GetParam();
        loadShippedLevelWithTutorial(level);
        ASSERT_TRUE(startLevel()) << "level " << level;
        frames(10.0f);
        // The player reads the street's tips first: a tip on screen keeps the pointer off the town.
        for (Int tips = 0; m_tutorial->currentTip() >= 0 && tips < 20; ++tips)
        {
            m_tutorial->stopCurrentTip();
            frames(1.0f);
        }

        // The price tags through one whole swing, and the bars beside them.
        std::vector<std::pair<cUnitPtr, sBox>> tags;
        for (const cUnitPtr& unit : m_game->m_units)
            if (unit->saleTag() && unit->saleTag()->isOwnVisible())
                tags.push_back({unit, sBox()});
        for (Int step = 0; step < 90; ++step)
        {
            pointedFrame();
            for (auto& tag : tags)
                tag.second.add(shownBox(tag.first->saleTag()));
        }
        std::vector<std::pair<cUnitPtr, sBox>> bars = shownBars();
        // Every street from the seventh on has buildings with features.
        EXPECT_TRUE(level < 7 || !bars.empty()) << "level " << level << " shows no bar";
        expectTheLineClear(level, bars);
        for (const auto& tag : tags)
            for (const auto& bar : bars)
            {
                if (bar.first == tag.first)
                {
                    EXPECT_FALSE(tag.second.overlaps(bar.second)) << where(level, tag.first) << ": its price tag "
                                                                  << str(tag.second) << " over its bar " << str(bar.second);
                }
            }

        // A status bubble over every building, grown and risen: every sign shows in the same bubble,
        // here the sign of no power.
        for (const cUnitPtr& unit : m_game->m_units)
            if (isBuilding(unit))
                unit->showNoPowerIcon(true);
        for (Int step = 0; step < 60; ++step)
            pointedFrame();
        bars = shownBars();
        expectTheLineClear(level, bars);
        Int bubbles = 0;
        for (const cUnitPtr& unit : m_game->m_units)
        {
            if (!isBuilding(unit))
                continue;
            const sBox bubble = shownBox(unit->statusBubble());
            bubbles += bubble.empty() ? 0 : 1;
            for (const auto& bar : bars)
            {
                if (bar.first == unit)
                {
                    EXPECT_FALSE(bubble.overlaps(bar.second))
                        << where(level, unit) << ": its bubble " << str(bubble) << " over its bar " << str(bar.second);
                }
            }
        }
        EXPECT_GT(bubbles, 0) << "level " << level;
    }

    INSTANTIATE_TEST_SUITE_P(ShippedLevels, UnitOverlays, ::testing::Range(1, ShippedLevelFixture::kShippedLevels + 1),
                             [](const ::testing::TestParamInfo<Int>& info) { return "Level" + std::to_string(info.param); });
}
