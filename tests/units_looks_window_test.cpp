// Buildings for sale and feature bars on shipped streets, in the game's window in play. A building
// the player can buy carries a price tag over its roof that the player's own building beside it
// lacks, brown huts included; a building pointed at with no feature bought shows its feature bars
// at 0 as empty tracks with grey badges. Each case keeps its screenshot in the build folder.
#include "Game.h"
#include "GameFixture.h"
#include "SpriteWindow.h"
#include "Tutorial/TutorialManager.h"
#include "UI/UnitProgress.h"
#include "Units/Unit.h"
#include "Units/UnitType.h"
#include "Units/ViewState.h"
#include "ui/views/uiPicture.h"
#include "vrxProfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

namespace vrx::test
{
    namespace
    {
        // The pixels in the box of half size `half` around `at` within a few steps of the colour.
        int pixelsNear(const Ogre::Image& image, const Vector2& at, const Vector2& half, const Ogre::ColourValue& colour)
        {
            return pixelsOf(image, colour, at, half, 0.03f);
        }

        // The tag's paper and the coin's gold.
        const Ogre::ColourValue kPaper(0xff / 255.0f, 0xf6 / 255.0f, 0xe6 / 255.0f);
        const Ogre::ColourValue kGold(0xf2 / 255.0f, 0xc1 / 255.0f, 0x4e / 255.0f);

        struct sStreet
        {
            Int number;
            // A type standing for sale, and the type of a building of the player's own that has
            // feature bars and no feature bought.
            const char* for_sale;
            const char* featured;
        };

        void PrintTo(const sStreet& street, std::ostream* out) { *out << "street " << street.number; }

        class UnitsLooksWindow : public GameFixture, public ::testing::WithParamInterface<sStreet>
        {
        protected:
            void SetUp() override
            {
                GameFixture::SetUp();
                seasonedPlayerWithoutMenu("Ines");
                // A player who has come this far: every feature is open.
                cProfile::setIntProperty("MaxLaunchedLvl", 40);
                playLevel(GetParam().number);
                // A street that teaches opens its tips again; this player has read them all and the
                // tip on screen goes, so that every building takes the pointer.
                cTutorialManager* tutorial = cTutorialManager::getSingletonPtr();
                ASSERT_NE(nullptr, tutorial);
                for (Int tip = 0; tip < TIPS_COUNT; ++tip)
                    tutorial->setDone(tip);
                tutorial->stopCurrentTip();
                ASSERT_TRUE(framesUntil([&] { return m_game.getCurrentScreen() == &level(); }, 120, false));
            }

            cGame& level() { return cGame::getSingleton(); }

            // The player's first building of the type.
            cUnitPtr firstOwn(const String& type)
            {
                for (const cUnitPtr& unit : level().m_units)
                    if (unit->unitType()->m_name == type && unit->isPlayer())
                        return unit;
                return nullptr;
            }

            // The player's own building in repair that stands closest to the one given: of its type
            // when the street has one, else of its category.
            cUnitPtr closestOwn(const cUnitPtr& to)
            {
                for (const Bool same_type : {true, false})
                {
                    cUnitPtr best;
                    Float best_distance = std::numeric_limits<Float>::max();
                    for (const cUnitPtr& unit : level().m_units)
                        if (unit->isPlayer() && !unit->isDamaged() && unit->currentState() &&
                            unit->currentState()->isOwnVisible() &&
                            (same_type ? unit->unitType() == to->unitType()
                                       : unit->unitType()->m_category_id == to->unitType()->m_category_id))
                        {
                            const Float distance = unit->getPosition().distance(to->getPosition());
                            if (distance < best_distance)
                                best = unit, best_distance = distance;
                        }
                    if (best)
                        return best;
                }
                return nullptr;
            }

            // The pointer rests on the building, over its door, until it is pointed at.
            Bool pointAt(const cUnitPtr& unit)
            {
                const Vector2 at = unit->getPosition() + Vector2(0, -30);
                if (!m_app.xdotool("mousemove --window W " + std::to_string(static_cast<int>(at.x)) + " " +
                                   std::to_string(static_cast<int>(at.y))))
                    return false;
                return framesUntil([&] { return unit->getHoveredFlag(); }, 120, false);
            }
        };
    }

    // Side by side on the street, the building for sale has its tag over the roof and the player's
    // own of the same kind has none: on the screen, paper and gold stand over the one and not over the
    // other.
    TEST_P(UnitsLooksWindow, ABuildingForSaleReadsApartFromThePlayersOwnBesideIt)
    {
        // Of the buildings of the type for sale, the one that stands closest to one of the
        // player's own.
        cUnitPtr sale, own;
        for (const cUnitPtr& unit : level().m_units)
            if (unit->unitType()->m_name == GetParam().for_sale && unit->getSellState() == FOR_SELL)
                if (cUnitPtr beside = closestOwn(unit);
                    beside && (!own || beside->getPosition().distance(unit->getPosition()) <
                                           own->getPosition().distance(sale->getPosition())))
                    sale = unit, own = beside;
        ASSERT_TRUE(sale) << "the street has a " << GetParam().for_sale << " for sale beside one of the player's own";
        // The level is ready: its units went up for sale as its opening ended, and the frames since
        // have drawn what that shows.
        ASSERT_GE(level().m_game_state, READY);
        ASSERT_TRUE(m_app.frames(3));

        const Ogre::Image shot = m_app.windowImage("ForSale" + std::to_string(GetParam().number) + ".png");
        const Vector2 half(15, 19);
        const Vector2 over_sale = sale->getPosition() + sale->statusOffset();
        const Vector2 over_own = own->getPosition() + own->statusOffset();
        EXPECT_LE(60, pixelsNear(shot, over_sale, half, kPaper)) << "the tag's paper over the one for sale";
        EXPECT_LE(25, pixelsNear(shot, over_sale, half, kGold)) << "the tag's coin over the one for sale";
        EXPECT_GE(10, pixelsNear(shot, over_own, half, kPaper)) << "no paper over the player's own";
        EXPECT_GE(10, pixelsNear(shot, over_own, half, kGold)) << "no coin over the player's own";
    }

    // Pointed at with no feature bought, a building shows each bar its type has, at 0: the empty
    // track of "no feature yet", faded fully in; with a feature, that bar takes its full look.
    TEST_P(UnitsLooksWindow, APointedBuildingWithNoFeaturesShowsItsBarsAtZero)
    {
        cUnitPtr unit = firstOwn(GetParam().featured);
        ASSERT_TRUE(unit);
        ASSERT_EQ(-1, unit->powerUpLevel());
        ASSERT_EQ(-1, unit->ecoUpLevel());
        ASSERT_TRUE(pointAt(unit));
        ASSERT_TRUE(framesUntil([&] { return unit->ecoProgress() && unit->ecoProgress()->getAlpha() >= 1.0f; }, 120,
                                false));
        int bars = 0;
        for (cUnitProgress* bar : {unit->ecoProgress(), unit->powerProgress()})
        {
            if (!bar)
                continue;
            ++bars;
            EXPECT_TRUE(bar->isVisible());
            EXPECT_FLOAT_EQ(0.0f, bar->getCurrent());
            EXPECT_EQ(0u, bar->substrate().getAnimFrame()) << "the empty track";
        }
        EXPECT_EQ((unit->unitType()->Power ? 1 : 0) + (unit->unitType()->Ecology ? 1 : 0), bars);
        m_app.windowImage("NoFeatures" + std::to_string(GetParam().number) + ".png");

        // Its first feature of each kind fills a slot and gives the track its full look.
        unit->setEcoFeatureLevel(0, true);
        unit->setPowerFeatureLevel(0, true);
        unit->updateDimmish();
        ASSERT_TRUE(m_app.frames(3));
        for (cUnitProgress* bar : {unit->ecoProgress(), unit->powerProgress()})
            if (bar)
            {
                EXPECT_TRUE(bar->isVisible());
                EXPECT_FLOAT_EQ(1.0f, bar->getCurrent());
                EXPECT_EQ(1u, bar->substrate().getAnimFrame());
            }
        m_app.windowImage("OneFeature" + std::to_string(GetParam().number) + ".png");
    }

    INSTANTIATE_TEST_SUITE_P(Streets, UnitsLooksWindow,
                             ::testing::Values(sStreet{3, "OldHouseSmall", "SmallHouse"},
                                               sStreet{13, "BrickHouse", "CafeGood"}),
                             [](const ::testing::TestParamInfo<sStreet>& info) {
                                 return "Street" + std::to_string(info.param.number);
                             });
}
