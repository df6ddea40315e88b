// Units in the running engine with the game's own data: the registry loads the shipped types file
// through the packs, units made on a level show and hide with their state across real frames, a
// paused unit takes no input, a unit whose last owner let go is deleted after the frame, and a
// special building's upgrade bar takes its look from the game's data, and each upgrade of every
// special type fills one step the bar draws, as the streets' goals tell the player.
#include "LevelWindowFixture.h"
#include "GameConstants.h"
#include "ShippedTexts.h"
#include "UI/SpecialProgress.h"
#include "UI/UIButton.h"
#include "Units/Unit.h"
#include "Units/UnitType.h"
#include "ui/views/uiPicture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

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
        EXPECT_EQ(11u, bar->getFramesCount());
        ASSERT_TRUE(bar->button()->getPicture());
        EXPECT_EQ("UI/Special/Button.png", bar->button()->getPicture()->getName());
        ASSERT_TRUE(bar->icon()->getPicture());
        // The first upgrade fills one step of the farm's ladder, of eleven frames.
        const Float step = 1.0f / static_cast<Float>(farm->unitType()->m_upgrades.size() - 1);
        bar->setProgressValue(1.0f, 0.0f);
        EXPECT_EQ(static_cast<UInt>(step * 11.0f + 0.001f), bar->getAnimFrame());
        EXPECT_EQ(std::string::npos, m_app.readLog().find("Can't load picture 'UI/Special"));
    }

    namespace
    {
        // One frame of the upgrade bar as its source picture draws it, in pixels from the frame's left
        // edge: where its gold fill ends (0 with none) and where its step lines stand.
        struct sDrawnBarFrame
        {
            Float fill_end = 0.0f;
            std::vector<Float> lines;
        };

        std::vector<sDrawnBarFrame> drawnBarFrames(Float frame_width)
        {
            std::ifstream file(std::string(VRX_TEST_SOURCE_DIR) + "/data/game/UI/Special/Bar.svg");
            const std::string svg((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            const std::regex width_re("<svg[^>]* width=\"([0-9.]+)\"");
            const std::regex fill_re("<rect x=\"([0-9.]+)\" y=\"[0-9.]+\" width=\"([0-9.]+)\"[^>]*fill=\"#f2c14e\"");
            const std::regex line_re("<line x1=\"([0-9.]+)\"");
            std::smatch m;
            if (!std::regex_search(svg, m, width_re))
                return {};
            std::vector<sDrawnBarFrame> frames(static_cast<size_t>(std::stof(m[1]) / frame_width + 0.5f));
            auto frameOf = [&](Float x) -> sDrawnBarFrame* {
                const size_t index = static_cast<size_t>(x / frame_width);
                return index < frames.size() ? &frames[index] : nullptr;
            };
            for (std::sregex_iterator it(svg.begin(), svg.end(), fill_re), end; it != end; ++it)
                if (sDrawnBarFrame* frame = frameOf(std::stof((*it)[1])))
                {
                    const Float left = std::stof((*it)[1]);
                    frame->fill_end = left + std::stof((*it)[2]) - frame_width * static_cast<Float>(frame - &frames[0]);
                }
            for (std::sregex_iterator it(svg.begin(), svg.end(), line_re), end; it != end; ++it)
                if (sDrawnBarFrame* frame = frameOf(std::stof((*it)[1])))
                    frame->lines.push_back(
                        std::round((std::stof((*it)[1]) - frame_width * static_cast<Float>(frame - &frames[0])) * 10.0f) / 10.0f);
            return frames;
        }
    }

    // The streets' goals tell the player what one upgrade does to the bar; the bar's picture, its frames
    // and the share an upgrade moves it by must show just that for every special type.
    TEST_F(UnitsEngineTest, EachUpgradeOfEverySpecialTypeFillsTheDrawnStepsItsGoalsPromise)
    {
        // The words a goal may use of the bar, and the drawn steps one upgrade fills by them.
        const struct
        {
            const char* words;
            size_t steps_per_upgrade;
        } promises[] = {{"Each upgrade fills one step of the bar", 1}, {"each step of a special building's bar", 1}};
        std::vector<size_t> promised;
        const std::regex mentions_bar("\\bbar\\b");
        for (const test::sShippedText& goal : test::goalTexts("descr"))
        {
            const std::string text = goal.text.asUTF8();
            if (!std::regex_search(text, mentions_bar))
                continue;
            size_t found = 0;
            for (const auto& promise : promises)
                if (text.find(promise.words) != std::string::npos)
                {
                    promised.push_back(promise.steps_per_upgrade);
                    ++found;
                }
            EXPECT_EQ(1u, found) << goal.where << " speaks of the bar in words this check cannot hold to it: " << text;
        }
        ASSERT_FALSE(promised.empty()) << "no goal speaks of the special buildings' bar";

        tIntToUnitTypeMap specials;
        m_units->getUnitTypesByCategory(specials, CATEGORY_SPECIAL);
        ASSERT_FALSE(specials.empty());
        for (const cUnitTypePtr& type : specials)
        {
            cUnitPtr unit = cUnit::createUnit("", type->m_type_id, 0, Vector2(10, 3));
            cSpecialProgress* bar = unit->specProgress();
            ASSERT_TRUE(bar) << type->m_name;
            const std::vector<sDrawnBarFrame> frames = drawnBarFrames(bar->getSize().x);
            ASSERT_EQ(bar->getFramesCount(), frames.size()) << type->m_name << ": the picture's frames";
            const std::vector<Float>& lines = frames.front().lines;
            Float full = 0.0f;
            for (const sDrawnBarFrame& frame : frames)
            {
                EXPECT_EQ(lines, frame.lines) << "every frame draws the same steps";
                full = std::max(full, frame.fill_end);
            }
            const size_t upgrades = type->m_upgrades.size() - 1;
            for (size_t steps_per_upgrade : promised)
                EXPECT_EQ(upgrades * steps_per_upgrade, lines.size() + 1)
                    << type->m_name << " has " << upgrades << " upgrades; its bar draws " << lines.size() + 1 << " steps";

            // At the end of each upgrade the bar shows the frame whose fill reaches that upgrade's line,
            // and the last fills it.
            for (size_t done = 1; done <= upgrades; ++done)
            {
                bar->setProgressValue(1.0f, static_cast<Float>(done - 1) * bar->part());
                ASSERT_LT(bar->getAnimFrame(), frames.size());
                const size_t steps = done * promised.front();
                const Float reached = steps <= lines.size() ? lines[steps - 1] : full;
                EXPECT_NEAR(reached, frames[bar->getAnimFrame()].fill_end, 1.0f)
                    << type->m_name << " after upgrade " << done << " shows frame " << bar->getAnimFrame();
                if (done < upgrades)
                {
                    bar->restart(static_cast<Float>(done - 1) * bar->part());
                    EXPECT_NEAR(reached, frames[bar->getAnimFrame()].fill_end, 1.0f)
                        << type->m_name << " waiting for upgrade " << done + 1;
                }
            }
        }
    }
}
