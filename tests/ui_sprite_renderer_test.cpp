// The batched sprite renderer in a real GL window: how the frame's sprites are cut into draw calls,
// how the vertex buffer grows, and that pictures land on the screen texel for texel.
#include "SpriteWindow.h"
#include "ui/utils/uiSelfRenderable.h"
#include "ui/utils/uiSpriteManager.h"

#include <Ogre.h>
#include <gtest/gtest.h>

#include <memory>

namespace vrx
{
    namespace
    {
        const Ogre::ColourValue kRed(1, 0, 0), kGreen(0, 1, 0), kBlue(0, 0, 1), kWhite(1, 1, 1), kBlack(0, 0, 0);

        // An axis-aligned quad over the whole texture, left-top corner (x, y).
        sSpriteElement quad(Float x, Float y, Float w, Float h, std::uint64_t texture, UInt renderType = RF_DEFAULT,
                            const Ogre::ColourValue& colour = Ogre::ColourValue::White)
        {
            sSpriteElement s;
            const Float xs[4] = {x, x + w, x + w, x};
            const Float ys[4] = {y, y, y + h, y + h};
            const Float us[4] = {0, 1, 1, 0};
            const Float vs[4] = {0, 0, 1, 1};
            for (int k = 0; k < 4; ++k)
                s.vertices[k] = {xs[k], ys[k], us[k], vs[k], colour.r, colour.g, colour.b, colour.a};
            s.texture = texture;
            s.renderType = renderType;
            return s;
        }

        struct sCountingElement : iSelfRenderable
        {
            void render() override { ++calls; }
            int calls = 0;
        };

        class SpriteRendererTest : public ::testing::Test
        {
        protected:
            static void SetUpTestSuite()
            {
                s_window = new test::SpriteWindow(256, 256);
                s_manager = new cSpriteManager();
                s_manager->initialize(s_window->sceneManager(), s_window->viewport(), 100);
                s_red = s_window->makeTexture("red", 4, 4, kRed)->getHandle();
                s_green = s_window->makeTexture("green", 4, 4, kGreen)->getHandle();
                s_strip = s_window->makeTexture("strip", 4, 1, {kRed, kGreen, kBlue, kWhite})->getHandle();
            }

            static void TearDownTestSuite()
            {
                s_manager->shutdown();
                delete s_manager;
                delete s_window;
            }

            void draw(std::vector<sSpriteElement>& sprites)
            {
                s_manager->clearSprites();
                for (const sSpriteElement& s : sprites)
                    s_manager->addSprite(&s);
                s_window->render();
            }

            static test::SpriteWindow* s_window;
            static cSpriteManager* s_manager;
            static std::uint64_t s_red, s_green, s_strip;
        };

        test::SpriteWindow* SpriteRendererTest::s_window = nullptr;
        cSpriteManager* SpriteRendererTest::s_manager = nullptr;
        std::uint64_t SpriteRendererTest::s_red = 0, SpriteRendererTest::s_green = 0, SpriteRendererTest::s_strip = 0;
    }

    TEST_F(SpriteRendererTest, RunsOfSharedTextureAndRenderTypeAreOneBatchEach)
    {
        sCountingElement element;
        struct sCase
        {
            const char* name;
            std::vector<std::pair<char, UInt>> sprites; // 'r' red, 'g' green, 's' self-drawn; render type
            std::vector<int> vertexCounts;
        };
        const std::vector<sCase> cases = {
            {"one texture", {{'r', 32}, {'r', 32}}, {12}},
            {"texture changes", {{'r', 32}, {'g', 32}}, {6, 6}},
            {"render type changes", {{'r', 32}, {'r', RF_ADDITIVE}}, {6, 6}},
            {"back and forth", {{'r', 32}, {'g', 32}, {'r', 32}, {'r', 32}}, {6, 6, 12}},
            {"self-drawn splits a run", {{'r', 32}, {'s', 32}, {'r', 32}}, {6, 0, 6}},
            {"nothing", {}, {}},
        };
        for (const sCase& c : cases)
        {
            std::vector<sSpriteElement> sprites;
            for (const auto& [kind, renderType] : c.sprites)
            {
                sprites.push_back(quad(0, 0, 8, 8, kind == 'g' ? s_green : s_red, renderType));
                if (kind == 's')
                    sprites.back().selfRenderable = &element;
            }
            s_manager->clearSprites();
            for (const sSpriteElement& s : sprites)
                s_manager->addSprite(&s);
            s_manager->buildBatches();
            std::vector<int> counts;
            for (const sSpriteBatch& batch : s_manager->getBatches())
                counts.push_back(batch.vertexCount);
            EXPECT_EQ(c.vertexCounts, counts) << c.name;
            if (!counts.empty())
            {
                EXPECT_EQ(0, s_manager->getBatches().front().firstVertex) << c.name;
            }
        }
        s_manager->clearSprites();
    }

    TEST_F(SpriteRendererTest, OneDrawCallPerBatchAndSelfDrawnElementsDrawInOrder)
    {
        sCountingElement element;
        std::vector<sSpriteElement> sprites = {quad(0, 0, 8, 8, s_red), quad(10, 0, 8, 8, s_red), quad(20, 0, 8, 8, s_green),
                                               quad(30, 0, 8, 8, s_red)};
        sprites.push_back(quad(0, 0, 0, 0, 0));
        sprites.back().selfRenderable = &element;
        draw(sprites);
        EXPECT_EQ(3u, s_window->lastBatchCount());
        EXPECT_EQ(1, element.calls);
        EXPECT_TRUE(s_manager->getSprites().empty()) << "the list is emptied once drawn";
    }

    TEST_F(SpriteRendererTest, VertexBufferHoldsTwentyQuadsAtLeastAndGrowsForMore)
    {
        std::vector<sSpriteElement> sprites(20, quad(0, 0, 1, 1, s_red));
        draw(sprites);
        EXPECT_EQ(120u, s_manager->getVertexCapacity());
        sprites.resize(21, quad(0, 0, 1, 1, s_red));
        draw(sprites);
        EXPECT_EQ(126u, s_manager->getVertexCapacity());
        sprites.resize(2);
        draw(sprites);
        EXPECT_EQ(126u, s_manager->getVertexCapacity()) << "the buffer never shrinks";
    }

    TEST_F(SpriteRendererTest, PicturesDrawTexelForTexelOnOpenGL)
    {
        // Four texels stretched over four pixels: any half-pixel shift would blend neighbours.
        std::vector<sSpriteElement> sprites = {quad(10, 20, 4, 1, s_strip)};
        draw(sprites);
        const Ogre::ColourValue expected[4] = {kRed, kGreen, kBlue, kWhite};
        for (unsigned x = 0; x < 4; ++x)
            EXPECT_TRUE(test::sameColour(expected[x], s_window->pixel(10 + x, 20), 1.0f / 255.0f)) << "pixel " << x;
        EXPECT_TRUE(test::sameColour(kBlack, s_window->pixel(9, 20)));
        EXPECT_TRUE(test::sameColour(kBlack, s_window->pixel(14, 20)));
        EXPECT_TRUE(test::sameColour(kBlack, s_window->pixel(10, 19)));
        EXPECT_TRUE(test::sameColour(kBlack, s_window->pixel(10, 21)));
    }

    TEST_F(SpriteRendererTest, RenderTypesBlendAsTheirFlagsSay)
    {
        const Ogre::ColourValue halfRed(1, 0, 0, 0.5f);
        struct sCase
        {
            const char* name;
            UInt renderType;
            Ogre::ColourValue expected; // a half-transparent red quad drawn over green
        };
        const std::vector<sCase> cases = {
            {"normal", RF_DEFAULT, Ogre::ColourValue(0.5f, 0.5f, 0)},
            {"opaque", RF_OPAQUE, kRed},
            {"additive", RF_ADDITIVE, Ogre::ColourValue(0.5f, 1, 0)},
            {"multiplicative", RF_MULTIPLY, kBlack},
        };
        for (const sCase& c : cases)
        {
            std::vector<sSpriteElement> sprites = {quad(40, 40, 16, 16, s_green), quad(40, 40, 16, 16, s_red, c.renderType, halfRed)};
            draw(sprites);
            EXPECT_TRUE(test::sameColour(c.expected, s_window->pixel(48, 48))) << c.name;
        }
    }

    TEST_F(SpriteRendererTest, StencilWritersLimitStencilTestersToTheirPixels)
    {
        // Clears the stencil every frame, so a tester drawn without a writer shows nothing.
        std::vector<sSpriteElement> sprites = {quad(60, 60, 8, 16, s_red, RF_STENCIL_WRITE, Ogre::ColourValue(1, 0, 0, 1)),
                                               quad(60, 60, 16, 16, s_green, RF_STENCIL_TEST)};
        draw(sprites);
        EXPECT_TRUE(test::sameColour(kGreen, s_window->pixel(63, 66)));
        EXPECT_TRUE(test::sameColour(kBlack, s_window->pixel(72, 66)));
        sprites.erase(sprites.begin());
        draw(sprites);
        EXPECT_TRUE(test::sameColour(kBlack, s_window->pixel(63, 66)));
    }

    TEST_F(SpriteRendererTest, WindowedInterfaceIsDrawnOneToOne)
    {
        EXPECT_EQ(1.0f, s_manager->getScreenScale()[0]);
        EXPECT_EQ(1.0f, s_manager->getScreenScale()[1]);
        EXPECT_EQ(0.0f, s_manager->getScreenOffset()[0]);
        EXPECT_EQ(Vector2(240, 10), s_manager->screenToUI(Vector2(240, 10)));
    }
}
