// The first level of each district in the game's window, with the game's layout, configuration and
// unit types, as it stands when it opens: the picture is written as "District<d>.png" beside the
// other window tests' pictures (a copy of each is kept in tests/screenshots), and every kind of cell
// the level has (lot, road, grass) shows in it by its own colour over many pixels, so each reads at a
// glance.
#include "LevelWindowFixture.h"
#include "SpriteWindow.h"
#include "Units/Unit.h"
#include "Units/UnitType.h"
#include "vrxProfile.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace vrx::test
{
    namespace
    {
        // The colour each cell type is drawn in (data/game/Units/Art).
        const std::map<std::string, Ogre::ColourValue> kCellColours = {
            {"LotCell", Ogre::ColourValue(0xc8 / 255.0f, 0xa9 / 255.0f, 0x7a / 255.0f)},
            {"RoadCell", Ogre::ColourValue(0x8d / 255.0f, 0x92 / 255.0f, 0x9a / 255.0f)},
            {"GrassCell", Ogre::ColourValue(0x86 / 255.0f, 0xc4 / 255.0f, 0x6a / 255.0f)}};

        class DistrictScreens : public LevelWindowFixture, public ::testing::WithParamInterface<Int>
        {
        };
    }

    TEST_P(DistrictScreens, EveryCellTypeOfTheDistrictsFirstLevelShows)
    {
        const Int district = GetParam();
        const Int level = district * 10 + 1;
        startShippedLevel(level);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_app.frames(30));

        std::map<std::string, int> cells;
        for (const cUnitPtr& cell : m_game->m_cells)
            ++cells[cell->unitType()->m_name];
        ASSERT_FALSE(cells.empty());
        const Ogre::Image shot = m_app.windowImage("District" + std::to_string(district) + ".png");
        for (const auto& type : cells)
        {
            SCOPED_TRACE("district " + std::to_string(district) + ", " + type.first);
            ASSERT_TRUE(kCellColours.count(type.first)) << "a cell type with no colour known to the test";
            // A cell is a diamond of some 780 pixels; most of each shows where nothing stands on it.
            EXPECT_LT(100 * type.second, pixelsOf(shot, kCellColours.at(type.first)));
        }
    }

    INSTANTIATE_TEST_SUITE_P(FirstLevels, DistrictScreens, ::testing::Range(0, 4),
                             [](const ::testing::TestParamInfo<Int>& info) { return "District" + std::to_string(info.param); });
}
