// The signs and bars over the buildings of shipped streets as the player sees them in the game's
// 1024 by 768 window: a stall for sale pointed at, a cafe without power pointed at, a house near the
// top pointed at under the first-click line, and a special building after its first upgrade, whose
// bar then shows one of its two steps filled.
#include "LevelWindowFixture.h"
#include "UI/SpecialProgress.h"
#include "Units/Unit.h"
#include "Units/UnitType.h"
#include "ui/views/uiPicture.h"

#include <gtest/gtest.h>

#include <string>

namespace vrx
{
    namespace
    {
        enum eLook
        {
            FOR_SALE,
            NO_POWER,
            UNDER_THE_LINE,
            UPGRADED_ONCE
        };

        struct sLookCase
        {
            const char* name;
            Int level;
            const char* type;
            eLook look;
        };

        const sLookCase kLooks[] = {{"StallForSale", 21, "MarketStall", FOR_SALE},
                                    {"CafeWithoutPower", 13, "CafeGood", NO_POWER},
                                    {"HouseUnderTheLine", 7, "SmallHouse", UNDER_THE_LINE},
                                    {"SpecialUpgraded32", 32, "", UPGRADED_ONCE},
                                    {"SpecialUpgraded33", 33, "", UPGRADED_ONCE}};

        class UnitOverlaysWindow : public test::LevelWindowFixture, public ::testing::WithParamInterface<sLookCase>
        {
        protected:
            UnitOverlaysWindow() : LevelWindowFixture(1024, 768) {}
        };
    }

    TEST_P(UnitOverlaysWindow, TheSignsAndBarsOverABuildingShowApart)
    {
        const sLookCase& c = GetParam();
        startShippedLevel(c.level);
        if (HasFatalFailure())
            return;

        // The building the case is about: of its type (a special one for an upgrade), the one for
        // sale, or the one nearest the top.
        cUnitPtr building;
        for (const cUnitPtr& unit : m_game->m_units)
        {
            const Bool fits = c.look == UPGRADED_ONCE ? unit->specProgress() != nullptr : unit->isTypeOf(c.type);
            if (!fits || (c.look == FOR_SALE && unit->getSellState() != FOR_SELL))
                continue;
            if (!building || unit->getPosition().y < building->getPosition().y)
                building = unit;
        }
        ASSERT_TRUE(building) << c.name;
        if (c.look == NO_POWER)
            building->showNoPowerIcon(true);
        if (c.look == UPGRADED_ONCE)
        {
            // The end of the first upgrade, as the upgrade action ends it.
            cSpecialProgress* bar = building->specProgress();
            bar->setProgressValue(1.0f, 0.0f);
            bar->restart(0.0f);
            building->setUpgradeLevel(1, US_IDLE, false);
            ASSERT_EQ(bar, building->specProgress());
            EXPECT_NEAR(0.5f, bar->getAnimPosition(), 1e-5f) << "one of the two steps";
        }
        // The pointer rests on the building.
        const Vector2 at = building->getPosition() + Vector2(0.0f, -12.0f);
        ASSERT_TRUE(m_app.xdotool("mousemove --window W " + std::to_string(static_cast<int>(at.x)) + " " +
                                  std::to_string(static_cast<int>(at.y))));
        framesUntil([&] { return building->getHoveredFlag(); });
        ASSERT_TRUE(m_app.frames(60, 1.0f / 30.0f));
        // What the case shows is on screen.
        const Bool shown[] = {building->saleTag() && building->saleTag()->isOwnVisible(),
                              building->statusBubble() && building->statusBubble()->isOwnVisible(),
                              m_game->m_pause_text.isOwnVisible(), building->specProgress() != nullptr};
        EXPECT_TRUE(shown[c.look]) << c.name;
        m_app.windowImage(std::string(c.name) + ".png");
    }

    INSTANTIATE_TEST_SUITE_P(Streets, UnitOverlaysWindow, ::testing::ValuesIn(kLooks),
                             [](const ::testing::TestParamInfo<sLookCase>& info) { return std::string(info.param.name); });
}
