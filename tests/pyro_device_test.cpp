// The particle kit's graphics device over the renderer, in a real GL window: quads go to the render
// system as indexed triangles from the start of the kit's buffer, blend numbers map onto the
// renderer's factors, effect pictures become named textures, and an effect drawn in the sprite
// renderer's pass shows on screen.
#include "LogLines.h"
#include "SpriteWindow.h"
#include "ui/pyro/uiPyroGraphicsDevice.h"
#include "ui/pyro/uiPyroResource.h"
#include "ui/pyro/uiPyroResourceManager.h"
#include "ui/pyro/uiPyroRoot.h"
#include "ui/pyro/uiPyroTexture.h"
#include "ui/pyro/uiPyroVertexBuffer.h"
#include "ui/utils/uiSelfRenderable.h"
#include "ui/utils/uiSpriteManager.h"
#include "vrxRandom.h"

#include "pyro/PyroException.h"

#include <Ogre.h>
#include <gtest/gtest.h>

#include <memory>

namespace vrx
{
    namespace
    {
        using PyroParticles::CGraphicsDevice_Ogre;
        namespace PG = PyroParticles::PyroGraphics;

        // Draws an emitter at its place among the sprites, as an effect control does.
        struct sEmitterElement : iSelfRenderable
        {
            // The sprite manager calls render when it reaches this element, so emitter must be set
            // before the element is drawn.
            void render() override { emitter->Render(); }
            PyroParticles::IPyroParticleEmitter* emitter = nullptr;
        };

        // One window, the sprite renderer and the particle root over the device for the whole suite:
        // the render system of a window cannot be made twice in one process.
        class PyroDeviceTest : public ::testing::Test
        {
        public:
            static void SetUpTestSuite()
            {
                // The order matters. The window supplies the render system, the listener catches
                // the texture complaints, GameData is set up before any pyro file loads from it,
                // and the sprite manager needs the window's scene manager and viewport.
                s_window = new test::SpriteWindow(256, 256);
                Ogre::LogManager::getSingleton().getDefaultLog()->addListener(&s_log);
                Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
                groups.createResourceGroup("GameData");
                // The final true makes the location recursive, so Effects/sparkle.pyro is found
                // inside the pack.
                groups.addResourceLocation(String(VRX_TEST_BINARY_DIR) + "/data-stage/Data.pack", "FileSystem",
                                           "GameData", true);
                groups.initialiseResourceGroup("GameData");
                s_sprites = new cSpriteManager();
                s_sprites->initialize(s_window->sceneManager(), s_window->viewport(), 100);
                s_pyro = new cPyroRoot();
                s_pyro->initialize();
            }

            static void TearDownTestSuite()
            {
                // Objects are released in the reverse order of creation, with the window last
                // because the others were made over it.
                delete s_pyro;
                s_sprites->shutdown();
                delete s_sprites;
                Ogre::LogManager::getSingleton().getDefaultLog()->removeListener(&s_log);
                delete s_window;
            }

            static CGraphicsDevice_Ogre& device()
            {
                // The static_cast is unchecked; these tests rely on the library's device being a
                // CGraphicsDevice_Ogre so they can reach getRenderOperation.
                return *static_cast<CGraphicsDevice_Ogre*>(s_pyro->getLibrary().GetDevice());
            }

            static test::SpriteWindow* s_window;
            static cSpriteManager* s_sprites;
            static cPyroRoot* s_pyro;
            static test::LogLines s_log;
        };

        test::SpriteWindow* PyroDeviceTest::s_window = nullptr;
        cSpriteManager* PyroDeviceTest::s_sprites = nullptr;
        cPyroRoot* PyroDeviceTest::s_pyro = nullptr;
        // The log is shared by the whole suite, so a test that searches it clears it first.
        test::LogLines PyroDeviceTest::s_log;

        // Fills a width by height bitmap with one colour and asks the device for a texture. A
        // nonzero result fails the current test but still returns whatever pointer was left,
        // possibly null, which callers check.
        std::unique_ptr<PG::ITexture> makeTexture(int width, int height)
        {
            std::vector<std::uint32_t> pixels(static_cast<size_t>(width * height), 0xff00ff00u);
            PG::CBitmap bitmap;
            bitmap.pixels = pixels.data();
            bitmap.width = width;
            bitmap.height = height;
            PG::ITexture* texture = nullptr;
            EXPECT_EQ(0, PyroDeviceTest::s_pyro->getLibrary().GetDevice()->CreateTexture(&texture, bitmap, 0));
            return std::unique_ptr<PG::ITexture>(texture);
        }
    }

    TEST(PyroDeviceTables, QuadIndicesAndBlendNumbers)
    {
        std::uint16_t indices[12];
        CGraphicsDevice_Ogre::fillQuadIndices(indices, 2);
        // Quad q uses vertices 4q to 4q+3 as the triangles (0,2,3) and (0,1,2) shifted by 4q; two
        // quads give 12 indices, the second starting at vertex 4.
        EXPECT_EQ((std::vector<std::uint16_t>{0, 2, 3, 0, 1, 2, 4, 6, 7, 4, 5, 6}),
                  std::vector<std::uint16_t>(indices, indices + 12));

        struct Row
        {
            int kit;
            bool known;
            Ogre::SceneBlendFactor factor;
        };
        // Kit numbers 0 to 7 map to eight factors, 8 is accepted and gives zero, and 9 and -1 are
        // rejected, in which case the factor is not checked.
        for (const Row& row : {Row{0, true, Ogre::SBF_ZERO}, Row{1, true, Ogre::SBF_ONE},
                               Row{2, true, Ogre::SBF_DEST_COLOUR}, Row{3, true, Ogre::SBF_ONE_MINUS_DEST_COLOUR},
                               Row{4, true, Ogre::SBF_SOURCE_ALPHA}, Row{5, true, Ogre::SBF_ONE_MINUS_SOURCE_ALPHA},
                               Row{6, true, Ogre::SBF_DEST_ALPHA}, Row{7, true, Ogre::SBF_ONE_MINUS_DEST_ALPHA},
                               Row{8, true, Ogre::SBF_ZERO}, Row{9, false, Ogre::SBF_ZERO},
                               Row{-1, false, Ogre::SBF_ZERO}})
        {
            // The factor starts as SBF_ONE so that an expected SBF_ZERO proves the value was
            // actually written.
            Ogre::SceneBlendFactor factor = Ogre::SBF_ONE;
            EXPECT_EQ(row.known, CGraphicsDevice_Ogre::blendFactor(row.kit, factor)) << row.kit;
            if (row.known)
            {
                EXPECT_EQ(row.factor, factor) << row.kit;
            }
        }
    }

    TEST_F(PyroDeviceTest, QuadsAreDrawnFromTheStartOfTheBufferWhateverFirstQuadTheKitNames)
    {
        PG::IVertexBuffer2* made = nullptr;
        // The capacity is 64 vertices of 24 bytes, 1536 bytes in all, which is why writing 65 * 24
        // bytes later fails.
        ASSERT_EQ(0, device().CreateVertexBuffer(&made, 64, sizeof(PG::sParticleVertex), PG::VF_PARTICLE, 0));
        std::unique_ptr<PG::IVertexBuffer2> buffer(made);
        std::vector<PG::sParticleVertex> vertices(64);
        ASSERT_EQ(0, buffer->SetData(vertices.data(), 0, static_cast<int>(vertices.size() * sizeof(vertices[0])), true));

        const Ogre::RenderOperation& op = device().getRenderOperation();
        EXPECT_EQ(0, device().DrawQuads(buffer.get(), 0, 0, 0));
        // Zero quads still succeed but set no indices.
        EXPECT_EQ(0u, op.indexData->indexCount) << "0 quads render nothing";

        // Three quads named from quad 5 are still drawn from vertex 0: 3 quads give 12 vertices
        // and 18 indices, both starting at 0.
        ASSERT_EQ(0, device().DrawQuads(buffer.get(), 5, 3, 0));
        EXPECT_EQ(Ogre::RenderOperation::OT_TRIANGLE_LIST, op.operationType);
        EXPECT_TRUE(op.useIndexes);
        EXPECT_EQ(0u, op.vertexData->vertexStart);
        EXPECT_EQ(12u, op.vertexData->vertexCount);
        EXPECT_EQ(0u, op.indexData->indexStart);
        EXPECT_EQ(18u, op.indexData->indexCount);
        EXPECT_EQ(24u, op.vertexData->vertexDeclaration->getVertexSize(0));

        // Beyond the shared index buffer or the kit's buffer there is nothing to draw from.
        EXPECT_EQ(-1, device().DrawQuads(buffer.get(), 0, 17, 0));
        EXPECT_EQ(-1, buffer->SetData(vertices.data(), 0, 65 * 24, true));
    }

    TEST_F(PyroDeviceTest, EachVertexBufferKeepsTheElementsOfItsOwnFormat)
    {
        PG::IVertexBuffer2* a = nullptr;
        PG::IVertexBuffer2* b = nullptr;
        ASSERT_EQ(0, device().CreateVertexBuffer(&a, 4, 24, PG::VF_PARTICLE, 0));
        // Position, normal and diffuse take 12, 12 and 4 bytes, so the normal sits at offset 12
        // and the vertex is 28 bytes long.
        ASSERT_EQ(0, device().CreateVertexBuffer(&b, 4, 28, PG::VF_POSITION | PG::VF_NORMAL | PG::VF_DIFFUSE, 0));
        std::unique_ptr<PG::IVertexBuffer2> particle(a), shape(b);
        const Ogre::VertexDeclaration* declaration =
            static_cast<PyroParticles::CVertexBuffer_Ogre*>(shape.get())->getDeclaration();
        ASSERT_EQ(3u, declaration->getElementCount());
        EXPECT_EQ(Ogre::VES_NORMAL, declaration->getElement(1)->getSemantic());
        EXPECT_EQ(12u, declaration->getElement(1)->getOffset());
        EXPECT_EQ(Ogre::VES_DIFFUSE, declaration->getElement(2)->getSemantic());
        EXPECT_EQ(28u, declaration->getVertexSize(0));
        // The particle buffer made first keeps its own 24-byte size, so the shape buffer's format
        // did not replace it.
        EXPECT_EQ(24u, static_cast<PyroParticles::CVertexBuffer_Ogre*>(particle.get())->getVertexSize());
    }

    TEST_F(PyroDeviceTest, TexturesAreNamedInOrderAndOddSizesAreLoggedButMade)
    {
        s_log.lines.clear();
        std::unique_ptr<PG::ITexture> first = makeTexture(16, 16);
        std::unique_ptr<PG::ITexture> odd = makeTexture(100, 64);
        ASSERT_TRUE(first && odd);
        const Ogre::TexturePtr& a = static_cast<PyroParticles::CTexture_Ogre*>(first.get())->getTexture();
        const Ogre::TexturePtr& b = static_cast<PyroParticles::CTexture_Ogre*>(odd.get())->getTexture();
        // Texture names carry a running number, so the first one's number is read and the second
        // is expected to be the next, whatever earlier tests have made.
        const int n = std::stoi(a->getName().substr(String("PyroTexture_").size()));
        EXPECT_EQ("PyroTexture_" + std::to_string(n + 1), b->getName());
        // The 100-wide texture is still made at its own size, as a 2D texture without mipmaps.
        EXPECT_EQ(100u, b->getWidth());
        EXPECT_EQ(Ogre::TEX_TYPE_2D, b->getTextureType());
        EXPECT_EQ(0u, b->getNumMipmaps());
        // Exactly one complaint is expected, for the 100x64 texture; the 16x16 one logs nothing.
        std::vector<std::string> complaints;
        for (const std::string& line : s_log.lines)
            if (line.find("power of two") != std::string::npos)
                complaints.push_back(line);
        EXPECT_EQ(std::vector<std::string>{"Error: Texture in pyro file has none power of two size. Texture size is: 100x64"},
                  complaints);

        // Freeing the kit's texture takes it out of the renderer.
        const String name = b->getName();
        odd.reset();
        EXPECT_FALSE(Ogre::TextureManager::getSingleton().resourceExists(name, "GameData"));
    }

    TEST_F(PyroDeviceTest, AnEffectDrawnAmongTheSpritesLightsItsPlaceOnScreen)
    {
        // The seed is set before the effect loads so its particles follow the same sequence on
        // every run.
        seedRandom(7);
        PyroResourcePtr file = cPyroResourceManager::getSingleton().load("Effects/sparkle.pyro", "GameData");
        sEmitterElement element;
        element.emitter = file->createFirstEmitter();
        element.emitter->SetPosition(64, 128, 0);
        // Twenty steps of 0.05 advance the effect by one second, each step passing the time so far
        // and the step length.
        for (int step = 0; step < 20; ++step)
        {
            element.emitter->Move(step * 0.05f, 0.05f);
            element.emitter->Advance(step * 0.05f, 0.05f, 0, 0, -1, true);
        }
        // More than five live particles are required before drawing, so an empty effect fails here
        // rather than in the pixel counts.
        ASSERT_GT(element.emitter->GetNumParticles(), 5);

        sSpriteElement sprite;
        sprite.selfRenderable = &element;
        sprite.renderType = RF_DEFAULT;
        // Clearing first leaves this element as the only sprite, so every lit pixel comes from the
        // effect.
        s_sprites->clearSprites();
        s_sprites->addSprite(&sprite);
        s_window->render();
        s_window->save("pyro_device_sparkle");

        // Counts pixels with red above 0.2 in the 80 by 80 square around (cx, cy). The unsigned
        // loops hold because both centres lie at least 40 pixels inside the 256 by 256 window.
        auto litAround = [](unsigned cx, unsigned cy) {
            int lit = 0;
            for (unsigned y = cy - 40; y < cy + 40; ++y)
                for (unsigned x = cx - 40; x < cx + 40; ++x)
                    lit += s_window->pixel(x, y).r > 0.2f;
            return lit;
        };
        EXPECT_GT(litAround(64, 128), 50) << "the sparkle shines where it was placed";
        // A centre x of 190 gives a square from 150 to 230, which does not overlap the square from
        // 24 to 104 around the emitter.
        EXPECT_EQ(0, litAround(190, 128)) << "and nowhere else";
        // The emitter from createFirstEmitter is released with Destroy while the file it came from
        // is still held.
        element.emitter->Destroy();
    }
}
