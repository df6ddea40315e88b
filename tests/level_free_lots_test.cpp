// While a building is carried every free lot of a street can be found, whatever stands in front of
// it. Each shipped level is played with the buildings of its solution; at its start and after every
// change of its buildings a building is carried with the pointer far from the town, and once the
// fading has had its time, each lit lot's glow is projected against the pictures drawn in front of
// it: a lot is found when enough of its diamond is left uncovered by pictures that are not faded.
// Each level prints its row of the table; the lots that could not be found are named.
#include "ShippedLevelFixture.h"
#include "GameConstants.h"
#include "Units/Unit.h"
#include "Units/UnitType.h"
#include "Units/ViewState.h"
#include "ui/input/uiInputManager.h"
#include "ui/views/uiPicture.h"
#include "vrxMask.h"
#include "vrxRandom.h"
#include "vrxResourceManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace vrx::test
{
    namespace
    {
        // A case of the table of levels is named by its level.
        std::string levelName(const ::testing::TestParamInfo<Int>& info) { return "Level" + std::to_string(info.param); }

        constexpr Float kFrame = 0.1f;
        // Long enough for a building to start and finish fading.
        constexpr Float kCarrySeconds = 1.5f;
        // A street that does not keep still for that long within these frames is not looked at.
        constexpr Int kMostCarryFrames = 200;
        // A lot is found when this share of its diamond shows.
        constexpr Float kFoundShare = 1.0f / 3.0f;
        // A picture with less alpha lets the glow under it through.
        constexpr Float kSeeThrough = 0.5f;
        // Where the pointer carries the building: over the sky of the window, far from every lot.
        const Vector2 kPointerAway(1000.0f, 8.0f);

        // The points of a lot's 56 by 28 px diamond, 4 px apart, around its centre.
        const std::vector<Vector2>& diamondPoints()
        {
            static std::vector<Vector2> points;
            if (points.empty())
                for (Float x = -26.0f; x <= 26.0f; x += 4.0f)
                    for (Float y = -12.0f; y <= 12.0f; y += 4.0f)
                        if (std::abs(x) / 28.0f + std::abs(y) / 14.0f < 1.0f)
                            points.push_back(Vector2(x, y));
            return points;
        }

        // Whether a picture's drawn pixels cover the point: the hit shape of a building, or else the
        // mask made from its picture's alpha.
        Bool covers(cControl* control, Int kind, const Vector2& point, std::map<String, MaskPtr>& masks)
        {
            if (kind == sViewStateElement::KIND_ABTN)
                return control->pointInRect(point);
            if (!control->cControl::pointInRect(point))
                return false;
            const cPicture* picture = dynamic_cast<const cPicture*>(control);
            if (!picture || picture->getPictureName().empty())
                return true;
            auto known = masks.find(picture->getPictureName());
            if (known == masks.end())
            {
                MaskPtr mask;
                try
                {
                    mask = Ogre::static_pointer_cast<cMask>(iResourceManager::getSingleton().getMask(picture->getPictureName()));
                }
                catch (const Ogre::Exception&)
                {
                }
                known = masks.insert({picture->getPictureName(), mask}).first;
            }
            const MaskPtr& mask = known->second;
            const Vector2 size = control->getSize();
            if (!mask || mask->getWidth() < 1 || mask->getHeight() < 1 || size.x <= 0.0f || size.y <= 0.0f)
                return true;
            Vector2 d = point - control->getPosition();
            if (control->getInverceX())
                d.x = -d.x;
            const Vector2 local = d + size / 2;
            const UInt column = static_cast<UInt>(std::max(0.0f, local.x * (mask->getWidth() - 1) / size.x));
            const UInt row = static_cast<UInt>(std::max(0.0f, local.y * (mask->getHeight() - 1) / size.y));
            return mask->isSet(std::min(column, mask->getWidth() - 1), std::min(row, mask->getHeight() - 1));
        }

        // A standing unit's picture that is drawn in front of the depth and not faded.
        struct sOpaque
        {
            cUnitPtr unit;
            cControl* control;
            Int kind;
        };

        // What one look over the street found.
        struct sLook
        {
            Int lots = 0;
            // The smallest share of a lot that showed.
            Float least = 1.0f;
            // Each lot too little seen, with what stands over it.
            std::map<std::pair<Int, Int>, std::string> lost;
        };

        class LevelFreeLots : public ShippedLevelFixture, public ::testing::WithParamInterface<Int>
        {
        protected:
            // The masks go before the resources they come from.
            void TearDown() override
            {
                m_masks.clear();
                ShippedLevelFixture::TearDown();
            }

            // The pictures of the level's standing units, drawn in front of depth, not faded.
            std::vector<sOpaque> opaquePictures(Float depth) const
            {
                std::vector<sOpaque> found;
                for (const cUnitPtr& unit : m_game->m_units)
                {
                    // A unit being pulled down fades away by itself.
                    if (unit->isCategoryOf(CATEGORY_CELL) || unit->isCategoryOf("vehicle") || unit->isCategoryOf("peds") ||
                        unit->getState() == US_DESTROY)
                        continue;
                    const cViewState* look = unit->currentState();
                    if (!look || !look->isVisible())
                        continue;
                    for (const sViewStateElement& element : look->elements())
                        if (element.control && element.control->isVisible() && element.control->getDeep() > depth &&
                            element.control->getAlpha() >= kSeeThrough)
                            found.push_back({unit, element.control, element.kind});
                }
                return found;
            }

            // Every lit lot of the street projected against the pictures in front of it.
            void lookOverTheStreet(sLook& look)
            {
                for (const cUnitPtr& lot : m_game->m_cells)
                {
                    if (!lot->isTypeOf("LotCell") || lot->getState() != US_ENEMY || !lot->currentState())
                        continue;
                    ++look.lots;
                    const Vector2 centre = lot->currentState()->getPosition();
                    const std::vector<sOpaque> front = opaquePictures(lot->currentState()->getDeep());
                    std::set<std::string> over;
                    Int shown = 0;
                    for (const Vector2& point : diamondPoints())
                    {
                        Bool hidden = false;
                        for (const sOpaque& picture : front)
                            if (covers(picture.control, picture.kind, centre + point, m_masks))
                            {
                                hidden = true;
                                const Vector2 at = picture.unit->getTopLeftCell();
                                over.insert(picture.unit->unitType()->m_name + " (" + std::to_string(static_cast<Int>(at.x)) +
                                            "," + std::to_string(static_cast<Int>(at.y)) + ") in state " +
                                            std::to_string(picture.unit->getState()) + " at alpha " +
                                            std::to_string(picture.control->getAlpha()).substr(0, 4));
                            }
                        if (!hidden)
                            ++shown;
                    }
                    const Float share = static_cast<Float>(shown) / static_cast<Float>(diamondPoints().size());
                    look.least = std::min(look.least, share);
                    if (share >= kFoundShare)
                        continue;
                    const Vector2 cell = lot->getCellPos();
                    std::string text = std::to_string(static_cast<Int>(100.0f * share + 0.5f)) + "% shows, behind";
                    for (const std::string& name : over)
                        text += " " + name;
                    look.lost.insert({{static_cast<Int>(cell.x), static_cast<Int>(cell.y)}, text});
                }
            }

            // What the fading follows: the lit lots and the look each unit shows.
            std::vector<const void*> streetState() const
            {
                std::vector<const void*> state;
                for (const cUnitPtr& lot : m_game->m_cells)
                    if (lot->getState() == US_ENEMY)
                        state.push_back(lot.get());
                for (const cUnitPtr& unit : m_game->m_units)
                {
                    state.push_back(unit.get());
                    state.push_back(unit->currentState());
                }
                return state;
            }

            // A building is carried with the pointer far from the town until the fading has had its
            // time since the street last changed, the street is looked over, and the building is put
            // back.
            void carryAndLook(const cUnitTypePtr& type, sLook& look)
            {
                if (!m_game->m_active || m_game->isDragging() || m_game->m_game_state >= RESULTS)
                    return;
                moveMouse(kPointerAway);
                m_game->startDragHouse(type);
                std::vector<const void*> state = streetState();
                Float still = 0.0f;
                for (Int i = 0; i < kMostCarryFrames && still < kCarrySeconds && m_game->isDragging(); ++i)
                {
                    frame(kFrame);
                    std::vector<const void*> now = streetState();
                    still = now == state ? still + kFrame : 0.0f;
                    state.swap(now);
                }
                if (m_game->isDragging() && still >= kCarrySeconds)
                    lookOverTheStreet(look);
                m_game->stopDragHouse(true);
            }

            // The pictures' masks, made once each from their alpha.
            std::map<String, MaskPtr> m_masks;

            void moveMouse(const Vector2& at)
            {
                OIS::MouseState state;
                state.width = 1024;
                state.height = 768;
                state.X.abs = static_cast<int>(at.x);
                state.Y.abs = static_cast<int>(at.y);
                gameCall("a mouse move", [&state] { cInputManagerUI::getSingleton().mouseMoved(OIS::MouseEvent(nullptr, state)); });
            }
        };
    }

    TEST_P(LevelFreeLots, EveryFreeLotShowsWhileABuildingIsCarried)
    {
        const Int level = GetParam();
        const sSolution solution = parseSolution(readShippedSolution(level));
        ASSERT_TRUE(solution.error.empty()) << "n" << level << ".solution " << solution.error;
        // The building carried is the first one the solution builds, or a small house.
        std::string carried_name = "SmallHouse";
        for (auto step = solution.steps.rbegin(); step != solution.steps.rend(); ++step)
            if (step->verb == "build")
                carried_name = step->type;
        const cUnitsConfig& types = cUnitsConfig::getSingleton();
        const cUnitTypePtr carried = types.unitType(types.typeIdOrNone(carried_name));
        ASSERT_TRUE(carried) << carried_name;
        seedRandom(11);
        loadShippedLevel(level);
        ASSERT_TRUE(startLevel()) << "level " << level;

        sLook look;
        Int looks = 0;
        Int free_lots = -1;
        size_t units = 0;
        cSolutionPlayer player(*m_game, [&](Float step) {
            // At the start and whenever the street's buildings or free lots change.
            const Int now_free = m_game->freeCellsNumber();
            if (m_game->m_active && (now_free != free_lots || m_game->m_units.size() != units) && now_free > 0)
            {
                carryAndLook(carried, look);
                ++looks;
            }
            free_lots = now_free;
            units = m_game->m_units.size();
            frame(step);
        });
        const Float gold = static_cast<Float>(m_game->m_results.GoldTime);
        const sSolutionRun run = player.play(solution, 3.0f * gold, kFrame);
        EXPECT_TRUE(run.won) << "level " << level << ": " << run.stuck;
        EXPECT_GT(looks, 0) << "level " << level;

        std::printf("level %2d  looks %3d  lit lots seen %4d  least shown %3.0f%%  lost %zu\n", level, looks, look.lots,
                    100.0f * look.least, look.lost.size());
        for (const auto& lost : look.lost)
            ADD_FAILURE() << "level " << level << ": the free lot (" << lost.first.first << "," << lost.first.second
                          << ") cannot be found while a building is carried: " << lost.second;
    }

    INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelFreeLots, ::testing::Range(1, ShippedLevelFixture::kShippedLevels + 1),
                             levelName);
}
