// Traffic drawn by the running engine with the game's own looks: on a two-lane street a car heading
// +x and a truck heading −x are each drawn on their lane's side of the centre line, the car turned
// towards +x and the truck towards −x on screen.
#include "Controllers/GameController.h"
#include "Controllers/MoveActionItem.h"
#include "Game.h"
#include "GameConfig.h"
#include "GameConstants.h"
#include "TestApplication.h"
#include "Units/Unit.h"
#include "Units/UnitType.h"
#include "Units/UnitsConfig.h"
#include "ui/utils/uiComponentUI.h"
#include "ui/utils/uiScavenger.h"
#include "vrxEngine.h"

#include <Ogre.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <vector>

namespace vrx
{
    namespace
    {
        class TrafficScreenTest : public ::testing::Test
        {
        protected:
            void SetUp() override
            {
                m_app.delegate().onCreateComponents = [this] {
                    m_component.reset(new cComponentUI());
                    cEngine::getSingleton().installComponent(m_component.get());
                };
                // The lattice of the game's pictures, and a street on rows 5 and 6 from x = 0 to 9.
                const std::string folder = m_app.sharedDir();
                ASSERT_EQ(0, std::system(("mkdir -p '" + folder + "Levels'").c_str()));
                std::ofstream(folder + "Game.xml")
                    << "<Game cell_offset_right='28 14' cell_offset_down='-28 14' field_offset='400 100'/>";
                std::ofstream level(folder + "Levels/n1.xml");
                level << "<Level><Cells>";
                for (int y = 5; y <= 6; ++y)
                    for (int x = 0; x < 10; ++x)
                        level << "<Cell Type='RoadCell' Pos='" << x << " " << y << "'/>";
                level << "</Cells></Level>";
                level.close();
                m_app.start();
                m_config.reset(new cGameConfig());
                m_units.reset(new cUnitsConfig());
                sLevelInfo info;
                info.m_level = 1;
                m_game.reset(new cGame(info));
                m_game->loadStaticMap(m_game->m_level_xml);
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

            std::shared_ptr<MoveActionItem> drive(const String& type, Float x, Float y)
            {
                GameController& controller = m_game->gameController();
                controller.moveVehicle(cUnit::createUnit("vehicle", m_units->unitIntType(type), 0, Vector2::ZERO),
                                       m_game->getCellFromHash(Vector2(x, y)));
                return std::dynamic_pointer_cast<MoveActionItem>(controller.startedActions().rbegin()->second);
            }

            void screenshot(Ogre::Image& image)
            {
                const String path = String(VRX_TEST_BINARY_DIR) + "/traffic_screen_test.png";
                cEngine::getSingleton().getRenderWindow()->writeContentsToFile(path);
                std::ifstream file(path, std::ios::binary);
                ASSERT_TRUE(file.good()) << path;
                Ogre::DataStreamPtr stream(new Ogre::FileStreamDataStream(&file, false));
                image.load(stream, "png");
            }

            test::TestApplication m_app;
            std::unique_ptr<cComponentUI> m_component;
            std::unique_ptr<cGameConfig> m_config;
            std::unique_ptr<cUnitsConfig> m_units;
            std::unique_ptr<cGame> m_game;
        };

        // How much of a colour a pixel shows: the body colour's lead channel over the other two, so a
        // pixel blended with the black around keeps its share and a blurred picture its centre.
        typedef Float (*tShare)(const Ogre::ColourValue&);
        Float redShare(const Ogre::ColourValue& c) { return std::max(0.0f, c.r - std::max(c.g, c.b) - 0.1f); }
        Float greenShare(const Ogre::ColourValue& c) { return std::max(0.0f, c.g - std::max(c.r, c.b) - 0.1f); }
        // The headlight's pale yellow.
        Float lightShare(const Ogre::ColourValue& c)
        {
            return c.r > 0.8f && c.g > 0.75f && c.r - c.b > 0.12f ? 1.0f : 0.0f;
        }

        // The centre of a colour's pixels within a box, weighted by their share, and the sum of shares.
        struct sBlob
        {
            Vector2 centre = Vector2::ZERO;
            Float weight = 0;
        };

        sBlob blob(const Ogre::Image& image, tShare share, const Vector2& around, Float reach)
        {
            sBlob found;
            for (int y = std::max(0, int(around.y - reach)); y < std::min(int(image.getHeight()), int(around.y + reach)); ++y)
                for (int x = std::max(0, int(around.x - reach)); x < std::min(int(image.getWidth()), int(around.x + reach)); ++x)
                {
                    const Float w = share(image.getColourAt(x, y, 0));
                    found.centre += Vector2(x + 0.5f, y + 0.5f) * w;
                    found.weight += w;
                }
            if (found.weight > 0)
                found.centre /= found.weight;
            return found;
        }
    }
    TEST_F(TrafficScreenTest, ACarIsDrawnOnItsLanesSideTurnedTheWayItDrives)
    {
        ASSERT_TRUE(m_game->m_right_side_roads);
        auto car = drive("Car", 3, 6);   // row 6 drives +x
        auto truck = drive("Truck", 6, 5); // row 5 drives −x
        ASSERT_TRUE(car && truck);
        ASSERT_TRUE(m_app.frames(1, 1.0f / 60.0f));
        m_game->gameController().Update();
        car->pause();
        truck->pause();
        ASSERT_TRUE(m_app.frames(2, 1.0f / 60.0f));
        EXPECT_EQ(US_MOVE00, car->vehicle()->getState());
        EXPECT_EQ(US_MOVE06, truck->vehicle()->getState());

        // A parked twin of each, shown in the state expected of it at a known point, gives where the
        // picture's colours lie about its position.
        const struct
        {
            std::shared_ptr<MoveActionItem> drive;
            eUnitState state;
            tShare body;
            Vector2 side;  // the traffic side, in cells
            Float heading; // +1 when drawn heading right and down, -1 left and up
            Vector2 parked;
        } cases[] = {
            {car, US_MOVE00, &redShare, Vector2(0, 0.2f), 1, Vector2(700, 500)},
            {truck, US_MOVE06, &greenShare, Vector2(0, -0.2f), -1, Vector2(800, 600)},
        };
        std::vector<cUnitPtr> twins;
        for (const auto& c : cases)
        {
            twins.push_back(cUnit::createUnit("", c.drive->vehicle()->unitType()->m_type_id, 0, c.parked));
            twins.back()->setState(c.state, false);
            twins.back()->show();
        }
        ASSERT_TRUE(m_app.frames(2, 1.0f / 60.0f));
        Ogre::Image image;
        screenshot(image);
        for (const auto& c : cases)
        {
            const String name = c.drive->vehicle()->unitType()->m_name;
            const sBlob twin = blob(image, c.body, c.parked, 30);
            ASSERT_GT(twin.weight, 10.0f) << name;
            const Vector2 on_lane = m_game->fromCellsToScreenPos(c.drive->position() + c.side);
            const Vector2 on_centre = m_game->fromCellsToScreenPos(c.drive->position());
            const sBlob body = blob(image, c.body, on_lane, 30);
            // The same picture, sampled at another fraction of a pixel.
            ASSERT_NEAR(twin.weight, body.weight, twin.weight / 10) << name;
            const Vector2 at = body.centre - (twin.centre - c.parked);
            EXPECT_LT(at.distance(on_lane), 1.0f) << name << " at " << at << ", its lane side at " << on_lane;
            EXPECT_GT(at.distance(on_centre), 5.0f) << name;
            // Its headlight is at its front.
            const sBlob light = blob(image, &lightShare, body.centre, 24);
            ASSERT_GT(light.weight, 0.0f) << name;
            EXPECT_GT((light.centre.x - body.centre.x) * c.heading, 5.0f) << name;
            EXPECT_GT((light.centre.y - body.centre.y) * c.heading, 2.0f) << name;
        }
    }
}
