// The batched sprite renderer in a real GL window: how the frame's sprites are cut into draw calls,
// how the buffers grow, that each batch draws with its own modes however the state was left, and
// that pictures land on the screen texel for texel.
#include "SpriteWindow.h"
#include "ui/utils/uiSelfRenderable.h"
#include "ui/utils/uiSpriteManager.h"

#include <Ogre.h>
#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace vrx
{
    namespace
    {
        // Solid colours for textures and for pixel checks; black is the cleared background.
        const Ogre::ColourValue kRed(1, 0, 0), kGreen(0, 1, 0), kBlue(0, 0, 1), kWhite(1, 1, 1), kBlack(0, 0, 0);

        // An axis-aligned quad over the whole texture, left-top corner (x, y).
        sSpriteElement quad(Float x, Float y, Float w, Float h, std::uint64_t texture, UInt renderType = RF_DEFAULT,
                            const Ogre::ColourValue& colour = Ogre::ColourValue::White)
        {
            // The corners go left-top, right-top, right-bottom, left-bottom, with matching texture
            // coordinates, so the whole texture maps once and upright. Every corner gets the same
            // colour.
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

        // Counts how often the renderer hands control to the element.
        struct sCountingElement : iSelfRenderable
        {
            void render() override { ++calls; }
            int calls = 0;
        };

        // A self-drawn element that leaves the render system as a particle effect might: additive
        // blending, the stencil test on and another texture with mirrored addressing bound.
        struct sStateChangingElement : iSelfRenderable
        {
            // Leaves additive blending, a stencil test for equality with 7, and another texture
            // sampled with mirrored addressing on unit 0. The batch after it must set all of these
            // again.
            void render() override
            {
                Ogre::RenderSystem* rs = Ogre::Root::getSingleton().getRenderSystem();
                Ogre::ColourBlendState blend;
                blend.sourceFactor = blend.sourceFactorAlpha = Ogre::SBF_ONE;
                blend.destFactor = blend.destFactorAlpha = Ogre::SBF_ONE;
                rs->setColourBlendState(blend);
                Ogre::StencilState stencil;
                stencil.enabled = true;
                stencil.compareOp = Ogre::CMPF_EQUAL;
                stencil.referenceValue = 7;
                rs->setStencilState(stencil);
                rs->_setTexture(0, true, texture);
                Ogre::SamplerPtr mirror = Ogre::TextureManager::getSingleton().createSampler();
                mirror->setAddressingMode(Ogre::TextureUnitState::TAM_MIRROR);
                rs->_setSampler(0, *mirror);
            }
            Ogre::TexturePtr texture;
        };

        // Fills a 4 x 4 texture with one colour each time it loads.
        struct sOneColourLoader : Ogre::ManualResourceLoader
        {
            // Writes the current colour on every load, so unloading, changing colour and loading
            // again gives the texture new texels.
            void loadResource(Ogre::Resource* resource) override
            {
                Ogre::Image image(Ogre::PF_BYTE_RGBA, 4, 4);
                for (unsigned y = 0; y < 4; ++y)
                    for (unsigned x = 0; x < 4; ++x)
                        image.setColourAt(colour, x, y, 0);
                static_cast<Ogre::Texture*>(resource)->_loadImages({&image});
            }
            Ogre::ColourValue colour;
        };

        class SpriteRendererTest : public ::testing::Test
        {
        protected:
            // One window, one manager and four textures are shared by every test in the suite.
            // Only the handles are kept, because the sprites name textures by handle.
            static void SetUpTestSuite()
            {
                s_window = new test::SpriteWindow(256, 256);
                s_manager = new cSpriteManager();
                s_manager->initialize(s_window->sceneManager(), s_window->viewport(), 100);
                s_red = s_window->makeTexture("red", 4, 4, kRed)->getHandle();
                s_green = s_window->makeTexture("green", 4, 4, kGreen)->getHandle();
                // A 4 x 1 strip of red, green, blue and white, so each texel can be told apart on
                // screen.
                s_strip = s_window->makeTexture("strip", 4, 1, {kRed, kGreen, kBlue, kWhite})->getHandle();
                s_white = s_window->makeTexture("white", 4, 4, kWhite)->getHandle();
            }

            static void TearDownTestSuite()
            {
                // The manager is shut down and deleted before the window whose scene manager and
                // viewport it was given.
                s_manager->shutdown();
                delete s_manager;
                delete s_window;
            }

            // Only pointers to the caller's elements are added, so the vector must outlive
            // render(). Clearing first keeps the previous frame's sprites out.
            void draw(std::vector<sSpriteElement>& sprites)
            {
                s_manager->clearSprites();
                for (const sSpriteElement& s : sprites)
                    s_manager->addSprite(&s);
                s_window->render();
            }

            static test::SpriteWindow* s_window;
            static cSpriteManager* s_manager;
            static std::uint64_t s_red, s_green, s_strip, s_white;
        };

        test::SpriteWindow* SpriteRendererTest::s_window = nullptr;
        cSpriteManager* SpriteRendererTest::s_manager = nullptr;
        std::uint64_t SpriteRendererTest::s_red = 0, SpriteRendererTest::s_green = 0, SpriteRendererTest::s_strip = 0,
                      SpriteRendererTest::s_white = 0;
    }

    TEST_F(SpriteRendererTest, RunsOfSharedTextureAndRenderTypeAreOneBatchEach)
    {
        sCountingElement element;
        struct sCase
        {
            const char* name;
            // Equal numbers in neighbouring entries mean the same render type; only a change of
            // number should split a batch.
            std::vector<std::pair<char, UInt>> sprites; // 'r' red, 'g' green, 's' self-drawn; render type
            std::vector<int> quadCounts;
        };
        const std::vector<sCase> cases = {
            {"one texture", {{'r', 32}, {'r', 32}}, {2}},
            {"texture changes", {{'r', 32}, {'g', 32}}, {1, 1}},
            {"render type changes", {{'r', 32}, {'r', RF_ADDITIVE}}, {1, 1}},
            {"back and forth", {{'r', 32}, {'g', 32}, {'r', 32}, {'r', 32}}, {1, 1, 2}},
            {"self-drawn splits a run", {{'r', 32}, {'s', 32}, {'r', 32}}, {1, 0, 1}},
            {"nothing", {}, {}},
        };
        for (const sCase& c : cases)
        {
            std::vector<sSpriteElement> sprites;
            // A self-drawn entry still gets a quad, but with selfRenderable set it should add no
            // quads to a batch and close the run before it.
            for (const auto& [kind, renderType] : c.sprites)
            {
                sprites.push_back(quad(0, 0, 8, 8, kind == 'g' ? s_green : s_red, renderType));
                if (kind == 's')
                    sprites.back().selfRenderable = &element;
            }
            s_manager->clearSprites();
            for (const sSpriteElement& s : sprites)
                s_manager->addSprite(&s);
            // Builds the batches without drawing, so their ranges can be checked directly.
            s_manager->buildBatches();
            std::vector<int> counts;
            int next = 0;
            for (const sSpriteBatch& batch : s_manager->getBatches())
            {
                counts.push_back(batch.quadCount);
                // Batches must cover the quads without gaps: each firstQuad is the previous
                // firstQuad plus quadCount.
                EXPECT_EQ(next, batch.firstQuad) << c.name << ": each batch starts where the one before ended";
                next = batch.firstQuad + batch.quadCount;
            }
            EXPECT_EQ(c.quadCounts, counts) << c.name;
        }
        s_manager->clearSprites();
    }

    TEST_F(SpriteRendererTest, OneDrawCallPerBatchAndSelfDrawnElementsDrawInOrder)
    {
        sCountingElement element;
        // Runs are red ×2, green, red, then the self-drawn element: three draw calls from the
        // buffer, and the element is called once on its own.
        std::vector<sSpriteElement> sprites = {quad(0, 0, 8, 8, s_red), quad(10, 0, 8, 8, s_red), quad(20, 0, 8, 8, s_green),
                                               quad(30, 0, 8, 8, s_red)};
        sprites.push_back(quad(0, 0, 0, 0, 0));
        sprites.back().selfRenderable = &element;
        draw(sprites);
        EXPECT_EQ(3u, s_window->lastBatchCount());
        EXPECT_EQ(1, element.calls);
        // The renderer clears the frame's list once it has drawn it.
        EXPECT_TRUE(s_manager->getSprites().empty()) << "the list is emptied once drawn";
    }

    TEST_F(SpriteRendererTest, BuffersHoldTwentyQuadsAtLeastAndGrowByHalfAgainForMore)
    {
        // The last quad of each frame is green at a place of its own: it shows only when both the
        // vertex buffer and the shared index buffer reach it.
        struct sCase
        {
            const char* name;
            size_t sprites;
            size_t capacity;
        };
        // The capacity starts at 20 and grows to 1.5 times its size, or to the exact need when
        // that is more: 21 needs more than 20, so 20 × 1.5 = 30. Two quads keep 30. 100 is more
        // than 45, so the capacity becomes exactly 100.
        const std::vector<sCase> cases = {
            {"twenty", 20, 20},
            {"one more grows by half", 21, 30},
            {"fewer never shrinks", 2, 30},
            {"far more grows to fit", 100, 100},
            // Beyond 65,536 vertices the indexes need 32 bits.
            {"more than 16-bit indexes reach", 16385, 16385},
        };
        for (const sCase& c : cases)
        {
            // Every quad but the last is red at the origin; the green one at (100, 100) is checked
            // at pixel (101, 101).
            std::vector<sSpriteElement> sprites(c.sprites - 1, quad(0, 0, 1, 1, s_red));
            sprites.push_back(quad(100, 100, 4, 4, s_green));
            draw(sprites);
            EXPECT_EQ(c.capacity, s_manager->getQuadCapacity()) << c.name;
            EXPECT_TRUE(test::sameColour(kGreen, s_window->pixel(101, 101))) << c.name;
        }
    }

    TEST_F(SpriteRendererTest, AListOfAKnownVersionIsDrawnAgainFromTheBufferForThatVersionOnly)
    {
        std::vector<sSpriteElement> sprites = {quad(10, 10, 8, 8, s_red), quad(30, 10, 8, 8, s_green)};
        draw(sprites);
        // Version 0 means not kept, so there is nothing to reuse.
        EXPECT_FALSE(s_manager->reuseSprites(0)) << "a list of no version is not kept";

        s_manager->clearSprites();
        for (const sSpriteElement& s : sprites)
            s_manager->addSprite(&s);
        // Setting a version before rendering keeps that frame's filled buffer for the version.
        s_manager->setSpritesVersion(7);
        s_window->render();
        EXPECT_TRUE(s_manager->getSprites().empty());
        EXPECT_FALSE(s_manager->reuseSprites(8));
        // Reuse restores the list of the kept frame (two sprites) without refilling the buffer.
        ASSERT_TRUE(s_manager->reuseSprites(7));
        EXPECT_EQ(2u, s_manager->getSprites().size());
        // Reuse trusts the version: a record changed without a new one is drawn as the buffer holds it.
        sprites[0].texture = s_green;
        s_window->render();
        // Red and green are still two batches because the buffer holds the old red texture, even
        // though sprites[0] now says green.
        EXPECT_EQ(2u, s_window->lastBatchCount());
        EXPECT_TRUE(test::sameColour(kRed, s_window->pixel(12, 12)));
        EXPECT_TRUE(test::sameColour(kGreen, s_window->pixel(32, 12)));

        // A control deleted anywhere may have had sprites in the kept list.
        s_manager->forgetSprites(&sprites[1], &sprites[1] + 1);
        EXPECT_FALSE(s_manager->reuseSprites(7));
        s_manager->clearSprites();
        for (const sSpriteElement& s : sprites)
            s_manager->addSprite(&s);
        s_manager->setSpritesVersion(7);
        s_window->render();
        // The reuse failed, so this frame refills the buffer and the changed texture shows.
        EXPECT_TRUE(test::sameColour(kGreen, s_window->pixel(12, 12))) << "a new list of the same version fills the buffer";
        s_manager->clearSprites();
        // An empty list is drawn last, so the next test starts from an empty frame.
        s_window->render();
    }

    TEST_F(SpriteRendererTest, PicturesDrawTexelForTexelOnOpenGL)
    {
        // Four texels stretched over four pixels: any half-pixel shift would blend neighbours.
        std::vector<sSpriteElement> sprites = {quad(10, 20, 4, 1, s_strip)};
        // The strip is at (10, 20), 4 pixels wide and 1 high, so each pixel centre samples exactly
        // one texel. The tolerance is one 8-bit step.
        draw(sprites);
        const Ogre::ColourValue expected[4] = {kRed, kGreen, kBlue, kWhite};
        for (unsigned x = 0; x < 4; ++x)
            EXPECT_TRUE(test::sameColour(expected[x], s_window->pixel(10 + x, 20), 1.0f / 255.0f)) << "pixel " << x;
        // Black on all four sides: the quad covers no pixel beyond its rectangle.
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
        // Half-transparent red over green. Normal: 0.5·red + 0.5·green = (0.5, 0.5, 0). Opaque
        // ignores alpha: red. Additive: 0.5·red + green = (0.5, 1, 0). Multiplicative: red × green
        // = black.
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
        // With the writer gone, the tester draws nowhere.
        draw(sprites);
        EXPECT_TRUE(test::sameColour(kBlack, s_window->pixel(63, 66)));
    }

    TEST_F(SpriteRendererTest, EachBatchDrawsWithItsOwnModesWhateverTheOneBeforeLeft)
    {
        // The strip's four texels over a quad twice its width: clamped, the right half repeats the
        // last texel (white); mirrored, it runs back through the strip (white, blue, green, red).
        sStateChangingElement changer;
        // The changer binds the green texture, so a leftover binding would put green where the
        // strip belongs.
        changer.texture = Ogre::static_pointer_cast<Ogre::Texture>(Ogre::TextureManager::getSingleton().getByHandle(s_green));
        sSpriteElement clamped = quad(0, 0, 8, 1, s_strip);
        // The right corners get u = 2, so the 8-pixel quad spans the strip twice. Pixels 0 to 3
        // show the strip itself, and pixels 4 to 7 show what the addressing mode makes of u above
        // 1.
        clamped.vertices[1].u = clamped.vertices[2].u = 2;
        sSpriteElement mirrored = clamped;
        mirrored.renderType = RF_DEFAULT | RF_MIRROR;
        const Ogre::ColourValue clampedRight[4] = {kWhite, kWhite, kWhite, kWhite};
        const Ogre::ColourValue mirroredRight[4] = {kWhite, kBlue, kGreen, kRed};
        // Copies the element and moves it down by y rows.
        auto at = [](sSpriteElement s, Float y) {
            for (sSpriteVertex& v : s.vertices)
                v.y += y;
            return s;
        };
        struct sCase
        {
            const char* name;
            std::vector<sSpriteElement> sprites; // the last one is checked, on row 30, over green
            const Ogre::ColourValue* right;
        };
        sSpriteElement self = quad(0, 0, 0, 0, 0);
        self.selfRenderable = &changer;
        const std::vector<sCase> cases = {
            {"clamped after mirrored, same texture", {at(mirrored, 10), at(clamped, 30)}, clampedRight},
            {"mirrored after clamped, same texture", {at(clamped, 10), at(mirrored, 30)}, mirroredRight},
            {"mirrored again after another texture", {at(mirrored, 10), quad(0, 20, 4, 4, s_red), at(mirrored, 30)}, mirroredRight},
            {"clamped again after another texture mirrored",
             {at(clamped, 10), quad(0, 20, 4, 4, s_red, RF_DEFAULT | RF_MIRROR), at(clamped, 30)}, clampedRight},
            {"after a self-drawn element that changed the state", {at(clamped, 10), self, at(clamped, 30)}, clampedRight},
        };
        for (const sCase& c : cases)
        {
            // A green row is drawn first under row 30. Leftover additive blending would mix with
            // it, and a leftover stencil test would hide the checked quad.
            std::vector<sSpriteElement> sprites = {quad(0, 30, 8, 1, s_green)};
            sprites.insert(sprites.end(), c.sprites.begin(), c.sprites.end());
            draw(sprites);
            for (unsigned x = 0; x < 4; ++x)
                EXPECT_TRUE(test::sameColour(c.right[x], s_window->pixel(4 + x, 30))) << c.name << ", pixel " << 4 + x;
            // Pixel 0 is the strip's red texel: green stays underneath only if the state is normal
            // blending with the stencil test off.
            EXPECT_TRUE(test::sameColour(kRed, s_window->pixel(0, 30))) << c.name << ": normal blending, stencil off";
        }
    }

    TEST_F(SpriteRendererTest, VertexColoursTintEachCornerAndStayWithinTheirRange)
    {
        // A white texture tinted by the corners: red on the left corners, blue on the right.
        sSpriteElement tinted = quad(150, 150, 32, 32, s_white);
        // The left corners (0 and 3) lose green and blue and the right corners (1 and 2) lose red
        // and green. The 0.05 tolerance allows for interpolation near the edges.
        for (int k : {0, 3})
            tinted.vertices[k].g = tinted.vertices[k].b = 0;
        for (int k : {1, 2})
            tinted.vertices[k].r = tinted.vertices[k].g = 0;
        std::vector<sSpriteElement> sprites = {tinted};
        draw(sprites);
        EXPECT_TRUE(test::sameColour(kRed, s_window->pixel(150, 160), 0.05f));
        EXPECT_TRUE(test::sameColour(kBlue, s_window->pixel(181, 160), 0.05f));

        // The packed colour layout this render system prefers.
        const Ogre::VertexElementType type = Ogre::VertexElement::getBestColourVertexElementType();
        struct sCase
        {
            const char* name;
            Ogre::ColourValue colour;
            Ogre::ColourValue asPacked; // what the render system's own conversion must agree with
        };
        const Float nan = std::numeric_limits<Float>::quiet_NaN();
        const std::vector<sCase> cases = {
            {"black", Ogre::ColourValue(0, 0, 0, 0), Ogre::ColourValue(0, 0, 0, 0)},
            {"white", Ogre::ColourValue(1, 1, 1, 1), Ogre::ColourValue(1, 1, 1, 1)},
            {"channels in place", Ogre::ColourValue(1, 0.5f, 0.25f, 0.75f), Ogre::ColourValue(1, 0.5f, 0.25f, 0.75f)},
            {"one step", Ogre::ColourValue(1 / 255.0f, 0.999f, 0.004f, 0.5f), Ogre::ColourValue(1 / 255.0f, 0.999f, 0.004f, 0.5f)},
            {"out of range is clamped", Ogre::ColourValue(2, -1, 1.5f, -0.5f), Ogre::ColourValue(1, 0, 1, 0)},
            {"not a number is nothing", Ogre::ColourValue(nan, 1, 1, 1), Ogre::ColourValue(0, 1, 1, 1)},
        };
        for (const sCase& c : cases)
        {
            // packColour must give exactly what Ogre's own conversion gives for the clamped
            // colour. Values are clamped to 0 to 1, and NaN packs as 0.
            const sSpriteVertex v = {0, 0, 0, 0, c.colour.r, c.colour.g, c.colour.b, c.colour.a};
            EXPECT_EQ(Ogre::VertexElement::convertColourValue(c.asPacked, type), s_manager->packColour(v)) << c.name;
        }
    }

    TEST_F(SpriteRendererTest, DebugColourStepsOnlyAtSpecialElements)
    {
        sCountingElement element;
        // Two quad runs that differ only in render type, then a self-drawn element, then another
        // quad.
        std::vector<sSpriteElement> sprites = {quad(200, 10, 4, 4, s_white), quad(200, 20, 4, 4, s_white, RF_ADDITIVE),
                                               quad(0, 0, 0, 0, 0), quad(200, 30, 4, 4, s_white)};
        sprites[2].selfRenderable = &element;
        s_manager->setDebugColour(true);
        draw(sprites);
        s_manager->setDebugColour(false);
        // The colour changes at the self-drawn element (0.25 to 0.5 red) but not at the change of
        // render type.
        const Ogre::ColourValue first(0.25f, 0, 0), second(0.5f, 0, 0);
        EXPECT_TRUE(test::sameColour(first, s_window->pixel(201, 11)));
        EXPECT_TRUE(test::sameColour(first, s_window->pixel(201, 21))) << "a change of render type keeps the colour";
        EXPECT_TRUE(test::sameColour(second, s_window->pixel(201, 31)));
    }

    // Textures are found by handle once and kept from frame to frame, yet the renderer holds none:
    // a texture nobody holds any more is freed, one made again under its name draws its new texels,
    // and one unloaded and loaded again between frames is a new texture to the render system, whose
    // filtering must be set again (left at its defaults it would sample as black).
    TEST_F(SpriteRendererTest, KeptTexturesFollowTexturesFreedMadeAgainAndReloaded)
    {
        Ogre::TextureManager& textures = Ogre::TextureManager::getSingleton();
        Ogre::TexturePtr passing = s_window->makeTexture("passing", 4, 4, kRed);
        const std::uint64_t first = passing->getHandle();
        std::vector<sSpriteElement> sprites = {quad(10, 10, 8, 8, first)};
        draw(sprites);
        // Drawn twice so the texture has been looked up in one frame and kept into the next.
        draw(sprites);
        ASSERT_TRUE(test::sameColour(kRed, s_window->pixel(12, 12)));

        std::weak_ptr<Ogre::Texture> freed = passing;
        passing.reset();
        // Removing it from the manager drops the last holder; expired() shows the renderer held no
        // reference.
        textures.remove(first);
        EXPECT_TRUE(freed.expired()) << "the renderer keeps no texture alive";
        draw(sprites);
        // A handle whose texture is gone draws as a plain white quad.
        EXPECT_TRUE(test::sameColour(kWhite, s_window->pixel(12, 12))) << "a freed texture draws as none";

        // The same name gives a new handle, so the sprite is pointed at it.
        passing = s_window->makeTexture("passing", 4, 4, kGreen);
        sprites[0].texture = passing->getHandle();
        draw(sprites);
        EXPECT_TRUE(test::sameColour(kGreen, s_window->pixel(12, 12)));

        // A texture that loads again from its loader, in another colour.
        sOneColourLoader loader;
        loader.colour = kGreen;
        Ogre::TexturePtr reloaded = textures.createManual("reloaded", Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME,
                                                          Ogre::TEX_TYPE_2D, 4, 4, 0, Ogre::PF_BYTE_RGBA,
                                                          Ogre::TU_DEFAULT, &loader);
        reloaded->load();
        sprites[0].texture = reloaded->getHandle();
        draw(sprites);
        ASSERT_TRUE(test::sameColour(kGreen, s_window->pixel(12, 12)));
        // Unloaded and loaded again under the same handle, now blue. The render system sees a new
        // texture whose filtering must be set again.
        reloaded->unload();
        loader.colour = kBlue;
        reloaded->load();
        draw(sprites);
        EXPECT_TRUE(test::sameColour(kBlue, s_window->pixel(12, 12)));
        // Both are removed so the suite's shared texture manager ends as it began.
        textures.remove(reloaded->getHandle());
        textures.remove(passing->getHandle());
    }

    TEST_F(SpriteRendererTest, WindowedInterfaceIsDrawnOneToOne)
    {
        // The 256 x 256 window is drawn at scale 1 with no offset, so screenToUI leaves a point
        // unchanged.
        EXPECT_EQ(1.0f, s_manager->getScreenScale()[0]);
        EXPECT_EQ(1.0f, s_manager->getScreenScale()[1]);
        EXPECT_EQ(0.0f, s_manager->getScreenOffset()[0]);
        EXPECT_EQ(Vector2(240, 10), s_manager->screenToUI(Vector2(240, 10)));
    }
}
