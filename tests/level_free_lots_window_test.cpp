// Street 7 in the game's window with the buildings of its solution up, all but the house on the
// lot at (3,7), which stands behind the pet house: while a building is carried with the pointer far
// from it, that lot's glow shows through the pet house in front of it. The screenshots are kept in
// the build folder: the street at rest, and with the building carried.
#include "GameConfig.h"
#include "GameConstants.h"
#include "GameFixture.h"
#include "LevelCommands.h"
#include "SpriteWindow.h"
#include "Units/Unit.h"
#include "Units/UnitType.h"
#include "Units/UnitsConfig.h"
#include "Units/ViewState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace vrx::test
{
    namespace
    {
        const Vector2 kHiddenLot(3, 7);
        // The glowing lot's fill (wall cream).
        const Ogre::ColourValue kGlow(0xf3 / 255.0f, 0xd9 / 255.0f, 0xa4 / 255.0f);

        Float distance(const Ogre::ColourValue& a, const Ogre::ColourValue& b)
        {
            return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
        }

        class FreeLotsWindowTest : public GameFixture
        {
        protected:
            cGame& level() { return cGame::getSingleton(); }

            // The mean distance to the glow's colour over the middle of the lot's diamond.
            Float offGlow(const Ogre::Image& image, const Vector2& lot)
            {
                const Vector2 centre = level().cellCenterPoint(lot);
                Float sum = 0.0f;
                Int count = 0;
                for (Float x = -12.0f; x <= 12.0f; x += 2.0f)
                    for (Float y = -6.0f; y <= 6.0f; y += 2.0f)
                        if (std::abs(x) / 14.0f + std::abs(y) / 7.0f <= 1.0f)
                        {
                            sum += distance(kGlow, image.getColourAt(static_cast<size_t>(centre.x + x),
                                                                     static_cast<size_t>(centre.y + y), 0));
                            ++count;
                        }
                return sum / static_cast<Float>(count);
            }

            // A building carried from the build menu and dropped on its lot, as the plain player does.
            void build(const std::string& type_name, const Vector2& cell)
            {
                const cUnitsConfig& units = cUnitsConfig::getSingleton();
                const cUnitTypePtr type = units.unitType(units.typeIdOrNone(type_name));
                ASSERT_TRUE(type) << type_name;
                level().startDragHouse(type);
                pointAt(level().cellCenterPoint(cell) + cGameConfig::getSingleton().m_units_drag_offset);
                level().processDragHouse(true);
                ASSERT_TRUE(level().canBuildUnitHere(cell, type)) << type_name << " on " << cell.x << "," << cell.y;
                level().stopDragHouse(false);
            }

            void pointAt(const Vector2& at)
            {
                ASSERT_TRUE(m_app.xdotool("mousemove --window W " + std::to_string(static_cast<int>(at.x)) + " " +
                                          std::to_string(static_cast<int>(at.y))));
                ASSERT_TRUE(m_app.frames(2));
            }
        };
    }

    TEST_F(FreeLotsWindowTest, TheLotBehindThePetHouseGlowsThroughItWhileABuildingIsCarried)
    {
        seasonedPlayerWithoutMenu("Lots");
        ASSERT_NO_FATAL_FAILURE(playLevel(7));
        level().runLevel();
        level().m_resources.addItem(RESOURCE_MONEY, 100000);
        level().m_resources.addItem(RESOURCE_MEN, 100);
        const sSolution solution = parseSolution(readShippedSolution(7));
        ASSERT_TRUE(solution.error.empty()) << solution.error;
        for (const sSolutionStep& step : solution.steps)
        {
            if (step.verb == "build" && step.cell != kHiddenLot)
            {
                ASSERT_NO_FATAL_FAILURE(build(step.type, step.cell));
            }
        }
        // The buildings go up on the game clock.
        const auto allUp = [&] {
            for (const cUnitPtr& unit : level().m_units)
                if (unit->isLocked())
                    return false;
            return true;
        };
        for (int i = 0; i < 600 && !allUp(); ++i)
            ASSERT_TRUE(m_app.frames(1, 0.25f));
        ASSERT_TRUE(allUp());
        ASSERT_EQ(1, level().freeCellsNumber()) << "only the lot behind the pet house is left free";
        ASSERT_FALSE(level().getCellFromHash(kHiddenLot)->getHolder());

        // Far from the lot, over the sky.
        pointAt(Vector2(1000, 8));
        ASSERT_TRUE(m_app.frames(4));
        const Ogre::Image rest = m_app.windowImage("FreeLotsStreet7.png");
        const cUnitsConfig& units = cUnitsConfig::getSingleton();
        level().startDragHouse(units.unitType(units.typeIdOrNone("SmallHouse")));
        // The fading takes its wait and its time: the pet house in front of the lot is waited for,
        // for at most five seconds.
        cUnitPtr pet_house;
        for (const cUnitPtr& unit : level().m_units)
            if (unit->getTopLeftCell() == Vector2(4, 7))
                pet_house = unit;
        ASSERT_TRUE(pet_house && pet_house->currentState());
        const Float faded = cGameConfig::getSingleton().m_fade_alpha + 0.01f;
        for (int i = 0; i < 300 && pet_house->currentState()->getAlpha() > faded; ++i)
            ASSERT_TRUE(m_app.frames(1));
        ASSERT_TRUE(m_app.frames(2, 0.0f));
        const Ogre::Image carried = m_app.windowImage("FreeLotsStreet7Carried.png");
        ASSERT_TRUE(level().isDragging());

        // At rest a building stands over the lot; carried, its glow shows through it.
        const Float before = offGlow(rest, kHiddenLot);
        const Float after = offGlow(carried, kHiddenLot);
        EXPECT_LT(after, 0.65f * before) << "off the glow's colour at rest " << before << ", carried " << after;
        level().stopDragHouse(true);
        ASSERT_TRUE(m_app.frames(2));
    }
}
