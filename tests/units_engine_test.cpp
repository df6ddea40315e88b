// Units in the running engine with the game's own data: the registry loads the shipped types file
// through the packs, units made on a level show and hide with their state across real frames, a
// paused unit takes no input, and a unit whose last owner let go is deleted after the frame.
#include "TestApplication.h"
#include "Game.h"
#include "GameConfig.h"
#include "GameConstants.h"
#include "Units/Unit.h"
#include "Units/UnitType.h"
#include "Units/UnitsConfig.h"
#include "ui/utils/uiComponentUI.h"
#include "ui/utils/uiScavenger.h"
#include "vrxEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>

namespace vrx
{
    namespace
    {
        class UnitsEngineTest : public ::testing::Test
        {
        protected:
            void SetUp() override
            {
                m_app.delegate().onCreateComponents = [this] {
                    m_component.reset(new cComponentUI());
                    cEngine::getSingleton().installComponent(m_component.get());
                };
                // A level with nothing on it whose cells are one pixel apart, found in the per-user
                // folder before the shipped "Game.xml".
                const std::string folder = m_app.sharedDir();
                ASSERT_EQ(0, std::system(("mkdir -p '" + folder + "Levels'").c_str()));
                std::ofstream(folder + "Game.xml") << "<Game cell_offset_right='1 0' cell_offset_down='0 1'/>";
                std::ofstream(folder + "Levels/n1.xml") << "<Level/>";
                m_app.start();
                m_config.reset(new cGameConfig());
                m_units.reset(new cUnitsConfig());
                sLevelInfo info;
                info.m_level = 1;
                m_game.reset(new cGame(info));
            }

            void TearDown() override
            {
                m_game.reset();
                cScavenger::freeAll();
                m_units.reset();
                m_config.reset();
                if (m_component)
                    cEngine::getSingleton().uninstallComponent(m_component.get());
                m_component.reset();
                m_app.shutdown();
            }

            test::TestApplication m_app;
            std::unique_ptr<cComponentUI> m_component;
            std::unique_ptr<cGameConfig> m_config;
            std::unique_ptr<cUnitsConfig> m_units;
            std::unique_ptr<cGame> m_game;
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
}
