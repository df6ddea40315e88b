// The render grid in a running engine: registered at start-up, made through the scene manager,
// drawn into a real window whose screenshot must show each cell in its colour.
#include "TestApplication.h"
#include "vrxEngine.h"
#include "vrxHelpers.h"
#include "vrxRenderGrid.h"

#include <Ogre.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace vrx
{
    namespace
    {
        // Pure primaries, yellow and black differ by a whole channel, far more than the 2/255
        // tolerance in sameColour.
        const Ogre::ColourValue kRed(1, 0, 0), kGreen(0, 1, 0), kBlue(0, 0, 1), kYellow(1, 1, 0), kBlack(0, 0, 0);

        class RenderGridTest : public ::testing::Test
        {
        protected:
            void SetUp() override
            {
                // start brings up the application with its engine and window; every test below
                // needs the engine from it.
                m_app.start();
                m_engine = m_app.application().getEngine();
                ASSERT_NE(nullptr, m_engine);
                m_scene = m_engine->getSceneManager();
            }

            cRenderGrid* makeGrid(const String& name)
            {
                // Made by type name through the factory that is registered at start-up; a failed
                // cast is recorded as a test failure and returns null.
                Ogre::MovableObject* made = m_scene->createMovableObject(name, cRenderGrid::TYPE_NAME);
                cRenderGrid* grid = dynamic_cast<cRenderGrid*>(made);
                EXPECT_NE(nullptr, grid);
                return grid;
            }

            // The camera 10 units above the origin looking straight down: X runs right, Z runs down.
            void lookDown()
            {
                Ogre::SceneNode* eye = m_engine->getCamera()->getParentSceneNode();
                eye->setPosition(0, 10, 0);
                // A -90 degree turn about X turns a camera node's default view along -Z into a
                // view along -Y, straight down at the XZ plane.
                eye->setOrientation(Ogre::Quaternion(Ogre::Degree(-90), Ogre::Vector3::UNIT_X));
            }

            // Renders one frame, writes the window to a PNG and reads it back.
            void screenshot(Ogre::Image& image, const String& name)
            {
                // One frame must render before the window holds the scene.
                ASSERT_TRUE(m_app.frames(1));
                const String path = String(VRX_TEST_BINARY_DIR) + "/" + name + ".png";
                // Each caller passes its own name, so the PNGs of one test do not overwrite each
                // other.
                m_engine->getRenderWindow()->writeContentsToFile(path);
                std::ifstream file(path, std::ios::binary);
                ASSERT_TRUE(file.good()) << path;
                // false tells the stream not to free the ifstream, which lives on this function's
                // stack.
                Ogre::DataStreamPtr stream(new Ogre::FileStreamDataStream(&file, false));
                image.load(stream, "png");
            }

            // The colour on screen where the world point lands.
            Ogre::ColourValue colourAt(const Ogre::Image& image, const Ogre::Vector3& world)
            {
                const Ogre::Camera* camera = m_engine->getCamera();
                // View and then projection take the world point to clip space; Ogre's Matrix4
                // times Vector3 divides by w, which leaves x and y between -1 and 1 on screen.
                const Ogre::Vector3 clip = camera->getProjectionMatrix() * (camera->getViewMatrix() * world);
                // Maps x from -1..1 onto 0..width; for example a clip x of 0 lands on column width
                // / 2.
                const size_t x = static_cast<size_t>((clip.x * 0.5f + 0.5f) * image.getWidth());
                // y is flipped because image rows grow downwards while clip y grows upwards: a
                // clip y of 1 gives row 0.
                const size_t y = static_cast<size_t>((0.5f - clip.y * 0.5f) * image.getHeight());
                return image.getColourAt(x, y, 0);
            }

            // Centre of cell (column, row) of a 3 × 3 grid of 2 × 2 cells spanning X and Z.
            static Ogre::Vector3 cellCentre(int column, int row)
            {
                // Columns and rows 0, 1 and 2 map to -2, 0 and 2; with 2 unit cells centred on the
                // origin the grid spans -3 to 3 on both axes.
                return Ogre::Vector3(static_cast<float>(column * 2 - 2), 0, static_cast<float>(row * 2 - 2));
            }

            ::testing::AssertionResult sameColour(const Ogre::ColourValue& expected, const Ogre::ColourValue& actual)
            {
                // Two steps of an 8-bit channel allow for rounding through rendering and the PNG
                // round trip; alpha is not compared.
                const float tolerance = 2.0f / 255.0f;
                if (std::fabs(expected.r - actual.r) <= tolerance && std::fabs(expected.g - actual.g) <= tolerance &&
                    std::fabs(expected.b - actual.b) <= tolerance)
                    return ::testing::AssertionSuccess();
                return ::testing::AssertionFailure() << "expected (" << expected.r << ", " << expected.g << ", " << expected.b
                                                     << ") but saw (" << actual.r << ", " << actual.g << ", " << actual.b << ")";
            }

            // rows[row][column]: the first index is the row along Z, the second the column along
            // X.
            void expectCells(const Ogre::Image& image, const Ogre::ColourValue (&rows)[3][3])
            {
                for (int row = 0; row < 3; ++row)
                    for (int column = 0; column < 3; ++column)
                        EXPECT_TRUE(sameColour(rows[row][column], colourAt(image, cellCentre(column, row))))
                            << "cell " << column << ", " << row;
            }

            test::TestApplication m_app;
            cEngine* m_engine = nullptr;
            Ogre::SceneManager* m_scene = nullptr;
        };
    }

    TEST_F(RenderGridTest, RegisteredAtStartUpAndTakenBackFirstAtShutdown)
    {
        ASSERT_NE(nullptr, getRenderGridFactory());
        EXPECT_TRUE(m_engine->getRoot()->hasMovableObjectFactory("RenderGrid"));
        // Left attached and never destroyed, so shutdown has to cope with a grid still in the
        // scene.
        cRenderGrid* grid = makeGrid("left in the scene");
        // The arguments are cell size, columns, rows and orientation, in the order the shape test
        // below shows.
        grid->setup(Vector2(1, 1), 2, 2, 0);
        m_scene->getRootSceneNode()->attachObject(grid);
        EXPECT_TRUE(m_app.frames(1));

        // After shutdown the factory is gone, and the log shows the main loop shut before the
        // helpers and the helpers before the engine.
        m_app.shutdown();
        EXPECT_EQ(nullptr, getRenderGridFactory());
        EXPECT_TRUE(test::containsInOrder(m_app.readLog(), {"-*- Initialize engine", "-*- Initialize Helpers -*-",
                                                            "-*- Initialize main loop -*-", "-*- Shutdown main loop -*-",
                                                            "-*- Shutdown Helpers -*-", "-*- Shutdown engine -*-"}));
    }

    TEST_F(RenderGridTest, ShapeFollowsSizeCountsAndOrientation)
    {
        struct sCase
        {
            Int orientation;
            Ogre::Vector3 min, max;
        };
        // 2 columns and 3 rows of 1 × 1 cells: 2 wide along the first axis, 3 along the second.
        const sCase cases[] = {
            {0, {-1, -0.001f, -1.5f}, {1, 0.001f, 1.5f}},
            {1, {-0.001f, -1.5f, -1}, {0.001f, 1.5f, 1}},
            {2, {-1, -1.5f, -0.001f}, {1, 1.5f, 0.001f}},
        };
        cRenderGrid* grid = makeGrid("shape");
        EXPECT_EQ("RenderGrid", grid->getMovableType());
        // Before setup the box is null; each setup below replaces the shape of this one grid.
        EXPECT_TRUE(grid->getBoundingBox().isNull()) << "nothing to bound before setup";
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(c.orientation);
            // Orientation 0 lies in XZ, 1 in YZ and 2 in XY, each 0.002 thick along the remaining
            // axis.
            grid->setup(Vector2(1, 1), 2, 3, c.orientation);
            const Ogre::AxisAlignedBox& box = grid->getBoundingBox();
            ASSERT_TRUE(box.isFinite());
            EXPECT_TRUE(box.getMinimum().positionEquals(c.min, 1e-6f)) << box.getMinimum();
            EXPECT_TRUE(box.getMaximum().positionEquals(c.max, 1e-6f)) << box.getMaximum();
            // The radius is half the diagonal of the 2 by 3 rectangle, sqrt(2² + 3²) / 2 = 0.5 *
            // sqrt(13), about 1.80, for every orientation.
            EXPECT_FLOAT_EQ(0.5f * std::sqrt(13.0f), grid->getBoundingRadius());
            EXPECT_EQ(2, grid->getColumns());
            EXPECT_EQ(3, grid->getRows());
            EXPECT_EQ(Vector2(1, 1), grid->getCellSize());
        }
        m_scene->destroyMovableObject(grid);
    }

    TEST_F(RenderGridTest, ScreenshotShowsEachCellInItsColour)
    {
        lookDown();
        cRenderGrid* grid = makeGrid("board");
        // Set before setup, so every cell starts out blue.
        grid->setColour(kBlue);
        grid->setup(Vector2(2, 2), 3, 3, 0);
        m_scene->getRootSceneNode()->createChildSceneNode()->attachObject(grid);

        // Two colours queued for one cell before a frame: the later one shows.
        grid->setCellColour(0, 0, kRed);
        grid->setCellColour(0, 0, kGreen);
        // The arguments are column then row: (2, 1) is the last cell of the middle row, as the
        // expected table shows.
        grid->setCellColour(2, 1, kRed);
        Ogre::Image image;
        screenshot(image, "render_grid_cells");
        expectCells(image, {{kGreen, kBlue, kBlue}, {kBlue, kBlue, kRed}, {kBlue, kBlue, kBlue}});
        // 3.5 lies past the grid's edge at 3, so the clear colour, black, shows there.
        EXPECT_TRUE(sameColour(kBlack, colourAt(image, Ogre::Vector3(3.5f, 0, 3.5f)))) << "outside the grid";
        EXPECT_TRUE(sameColour(kBlack, colourAt(image, Ogre::Vector3(-3.5f, 0, 0)))) << "outside the grid";

        // A new base colour shows nowhere until a cell or the whole grid is reset.
        grid->setColour(kYellow);
        screenshot(image, "render_grid_new_base");
        expectCells(image, {{kGreen, kBlue, kBlue}, {kBlue, kBlue, kRed}, {kBlue, kBlue, kBlue}});

        // Only cell (1, 1) takes up the yellow base colour; the other cells keep their colours.
        grid->resetCellColour(1, 1);
        screenshot(image, "render_grid_reset_cell");
        expectCells(image, {{kGreen, kBlue, kBlue}, {kBlue, kYellow, kRed}, {kBlue, kBlue, kBlue}});

        // Resetting the whole grid drops every cell colour, the green and the red included.
        grid->resetColours();
        screenshot(image, "render_grid_reset_all");
        expectCells(image, {{kYellow, kYellow, kYellow}, {kYellow, kYellow, kYellow}, {kYellow, kYellow, kYellow}});
    }

    TEST_F(RenderGridTest, MaterialsComeFromTheAutodetectGroup)
    {
        lookDown();
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        // Created only if start-up did not already make the group.
        if (!groups.resourceGroupExists("Autodetect"))
            groups.createResourceGroup("Autodetect");
        // Vertex colours times a constant red: a blue cell turns black, a white one red.
        Ogre::MaterialPtr redOnly = Ogre::MaterialManager::getSingleton().create("GridRedOnly", "Autodetect");
        Ogre::Pass* pass = redOnly->getTechnique(0)->getPass(0);
        pass->setLightingEnabled(false);
        // The colour output is a constant red times the diffuse vertex colour.
        pass->createTextureUnitState()->setColourOperationEx(Ogre::LBX_MODULATE, Ogre::LBS_MANUAL, Ogre::LBS_DIFFUSE,
                                                             kRed, kRed);

        cRenderGrid* grid = makeGrid("tinted");
        grid->setup(Vector2(2, 2), 3, 3, 0);
        grid->setCellColour(1, 1, kBlue);
        m_scene->getRootSceneNode()->attachObject(grid);
        grid->setMaterial("GridRedOnly");
        EXPECT_EQ(redOnly, grid->getMaterial());
        // Only a known name replaces the grid's material.
        grid->setMaterial("NoSuchMaterial");
        EXPECT_EQ(redOnly, grid->getMaterial()) << "an unknown name keeps the material the grid has";

        Ogre::Image image;
        screenshot(image, "render_grid_material");
        // The default cell comes out red, so its vertex colour has full red; the blue cell has
        // none and turns black.
        EXPECT_TRUE(sameColour(kRed, colourAt(image, cellCentre(0, 0))));
        EXPECT_TRUE(sameColour(kBlack, colourAt(image, cellCentre(1, 1))));
    }
}
