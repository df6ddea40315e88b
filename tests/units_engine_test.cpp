// Units in the running engine with the game's own data: the registry loads the shipped types file
// through the packs, units made on a level show and hide with their state across real frames, a
// paused unit takes no input, a unit whose last owner let go is deleted after the frame, and a
// special building's upgrade bar takes its look from the game's data.
#include "LevelWindowFixture.h"
#include "GameConstants.h"
#include "UI/SpecialProgress.h"
#include "UI/UIButton.h"
#include "Units/Unit.h"
#include "Units/UnitType.h"
#include "ui/views/uiPicture.h"

#include <gtest/gtest.h>

namespace vrx
{
    namespace
    {
        class UnitsEngineTest : public test::LevelWindowFixture
        {
        protected:
            void SetUp() override { startLevel(); }
        };
    }

    TEST_F(UnitsEngineTest, UnitsLiveAsViewsAcrossFrames)
    {
        EXPECT_EQ(0, m_units->unitIntType(RESOURCE_MONEY));
        const UnitTypeId house = m_units->unitIntType("HousingComplex");
        ASSERT_TRUE(m_units->unitType(house));

        cUnitPtr unit = cUnit::createUnit("Complex_1", house, 0, Vector2(10.2f, 3.4f));
        EXPECT_EQ("Complex_1", unit->getId());
        EXPECT_EQ(Vector2(10, 3), unit->getTopLeftCell());
        EXPECT_EQ(Vector2(11, 4), unit->getBottomRightCell());
        EXPECT_EQ(Vector2(10.2f, 3.4f) + m_units->unitType(house)->Offset, unit->getPosition());
        m_app.frames(2, 0.05f);
        EXPECT_FALSE(unit->isVisible());

        unit->setState(US_IDLE, true);
        m_app.frames(2, 0.05f);
        EXPECT_TRUE(unit->isVisible());
        unit->setPause(true);
        m_app.frames(1, 0.05f);
        EXPECT_TRUE(unit->isVisible());
        unit->setPause(false);
        unit->setState(US_HIDDEN, false);
        m_app.frames(1, 0.05f);
        EXPECT_FALSE(unit->isVisible());

        cUnit* raw = unit.get();
        unit.reset();
        EXPECT_TRUE(cScavenger::isInGarbage(raw));
        m_app.frames(1, 0.05f);
        EXPECT_FALSE(cScavenger::isInGarbage(raw));
        EXPECT_EQ(0u, cScavenger::getGarbageCount());
    }

    TEST_F(UnitsEngineTest, ASpecialBuildingsUpgradeBarLoadsItsLookFromTheGamesData)
    {
        cUnitPtr farm = cUnit::createUnit("", m_units->unitIntType("Farm"), 0, Vector2(10, 3));
        cSpecialProgress* bar = farm->specProgress();
        ASSERT_TRUE(bar);
        ASSERT_TRUE(bar->getPicture());
        EXPECT_EQ("UI/Special/Bar.png", bar->getPicture()->getName());
        EXPECT_EQ(10u, bar->getFramesCount());
        ASSERT_TRUE(bar->button()->getPicture());
        EXPECT_EQ("UI/Special/Button.png", bar->button()->getPicture()->getName());
        ASSERT_TRUE(bar->icon()->getPicture());
        // The first upgrade fills one step of the farm's ladder, of ten frames.
        const Float step = 1.0f / static_cast<Float>(farm->unitType()->m_upgrades.size() - 1);
        bar->setProgressValue(1.0f, 0.0f);
        EXPECT_EQ(static_cast<UInt>(step * 10.0f + 0.001f), bar->getAnimFrame());
        EXPECT_EQ(std::string::npos, m_app.readLog().find("Can't load picture 'UI/Special"));
    }
}
