// Sprite controls in a real GL window: the keys a control reads, how it builds its quads (sheet
// frames, mirroring, rotation, nine-slices, tiling), its animation timing, its hit test, and a table
// of drawing features checked pixel by pixel on screen.
#include "SpriteWindow.h"
#include "ui/utils/uiLogicUI.h"
#include "ui/utils/uiSpriteManager.h"
#include "ui/utils/uiUI.h"
#include "ui/views/uiPicture.h"
#include "vrxTime.h"
#include "vrxXml.h"

#include <Ogre.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace vrx
{
    namespace
    {
        // Reference colours for the screen checks; black is the cleared background.
        const Ogre::ColourValue kRed(1, 0, 0), kGreen(0, 1, 0), kBlue(0, 0, 1), kWhite(1, 1, 1), kBlack(0, 0, 0),
            kYellow(1, 1, 0);

        // Parses XML text from memory under the name screen.xml. The stream points into the
        // caller's string, which must outlive the load. A failed parse fails the test and prints
        // the text.
        std::unique_ptr<cXml> parse(const String& text)
        {
            std::unique_ptr<cXml> xml(new cXml());
            Ogre::DataStreamPtr stream(new Ogre::MemoryDataStream("screen.xml", const_cast<char*>(text.data()), text.size()));
            EXPECT_TRUE(xml->load(stream, TIXML_ENCODING_UTF8)) << text;
            return xml;
        }

        // Counts how often the control reports that a non-looping animation has finished.
        class cFinishProbe : public cPicture
        {
        public:
            using cPicture::cPicture;
            void animationFinished() override { ++finished; }
            int finished = 0;
        };

        // Counts how often the frame's walk reads it.
        class cReadProbe : public cPicture
        {
        public:
            using cPicture::cPicture;
            // Counts every read of the alpha. The counter is mutable because getAlpha is const.
            Float getAlpha() const override
            {
                ++reads;
                return cPicture::getAlpha();
            }
            mutable int reads = 0;
        };

        // The window, sprite manager, logic and textures are created once per suite and shared by
        // every test, so each test must leave them as it found them.
        class ControlTest : public ::testing::Test
        {
        protected:
            static void SetUpTestSuite()
            {
                // A 256 x 256 window. Pixel checks use window coordinates, with controls placed by
                // their centres.
                s_window = new test::SpriteWindow(256, 256);
                s_sprites = new cSpriteManager();
                s_sprites->initialize(s_window->sceneManager(), s_window->viewport(), 100);
                s_logic = new cLogicUI();
                // The sheet texture is plain white and serves only for texture-coordinate checks.
                s_white = s_window->makeTexture("white", 8, 8, kWhite);
                s_sheet = s_window->makeTexture("sheet", 256, 128, kWhite);
                // Four frames in a row: red, green, blue, yellow, each 4 x 4 texels.
                std::vector<Ogre::ColourValue> frames;
                const Ogre::ColourValue colours[4] = {kRed, kGreen, kBlue, kYellow};
                // x / 4 picks the colour, so texels 0-3 are red, 4-7 green, 8-11 blue and 12-15
                // yellow, in every row.
                for (int y = 0; y < 4; ++y)
                    for (int x = 0; x < 16; ++x)
                        frames.push_back(colours[x / 4]);
                s_frames = s_window->makeTexture("frames", 16, 4, frames);
                // Left half red, right half blue.
                std::vector<Ogre::ColourValue> halves;
                for (int y = 0; y < 4; ++y)
                    for (int x = 0; x < 4; ++x)
                        halves.push_back(x < 2 ? kRed : kBlue);
                s_halves = s_window->makeTexture("halves", 4, 4, halves);
                // A 12 x 12 frame: 4-texel red corners, blue edges, green middle.
                std::vector<Ogre::ColourValue> slices;
                // A texel is red when both coordinates are in a border, blue when one is, and
                // green when neither is. For example, (2, 6) is blue and (6, 6) is green.
                for (int y = 0; y < 12; ++y)
                    for (int x = 0; x < 12; ++x)
                    {
                        const bool edgeX = x < 4 || x >= 8, edgeY = y < 4 || y >= 8;
                        slices.push_back(edgeX && edgeY ? kRed : (edgeX || edgeY ? kBlue : kGreen));
                    }
                s_slices = s_window->makeTexture("slices", 12, 12, slices);
            }

            // The logic goes first, the sprite manager is shut down before deletion, and textures
            // are released before the window that made them.
            static void TearDownTestSuite()
            {
                delete s_logic;
                s_sprites->shutdown();
                delete s_sprites;
                s_white.reset();
                s_sheet.reset();
                s_frames.reset();
                s_halves.reset();
                s_slices.reset();
                delete s_window;
            }

            // A shown picture configured by the XML element, then given the texture.
            std::unique_ptr<cPicture> picture(const String& xml, const Ogre::TexturePtr& texture, cView* parent = nullptr)
            {
                std::unique_ptr<cPicture> p(new cPicture(parent));
                p->loadXML(parse(xml).get());
                if (texture)
                {
                    const FloatRect rect = p->getTextureRect();
                    p->setPicture(Ogre::static_pointer_cast<Ogre::Resource>(texture));
                    if (xml.find("TextureRect") != String::npos)
                        p->setTextureRect(rect);
                }
                return p;
            }

            // Advances the clock, then the UI logic, then draws. The default of 0 redraws without
            // moving any animation or fade.
            void frame(Float dt = 0.0f)
            {
                s_window->time().update(dt);
                s_logic->update(dt);
                s_window->render();
            }

            static test::SpriteWindow* s_window;
            static cSpriteManager* s_sprites;
            static cLogicUI* s_logic;
            static Ogre::TexturePtr s_white, s_sheet, s_frames, s_halves, s_slices;
        };

        // Static members of the fixture, set and cleared by the suite hooks.
        test::SpriteWindow* ControlTest::s_window = nullptr;
        cSpriteManager* ControlTest::s_sprites = nullptr;
        cLogicUI* ControlTest::s_logic = nullptr;
        Ogre::TexturePtr ControlTest::s_white, ControlTest::s_sheet, ControlTest::s_frames, ControlTest::s_halves,
            ControlTest::s_slices;
    }

    TEST_F(ControlTest, AbsentKeysResetWhatTheyMustAndKeepTheRest)
    {
        cPicture p(nullptr);
        p.setDeep(5);
        p.setAngle(1.0f);
        p.setAnimFlow(4);
        p.setAnimPosition(0.5f);
        p.setSize(Vector2(30, 40));
        p.setColor(Color(0.5f, 0.5f, 0.5f, 1));
        p.setStretchMethod(7);
        // An element with no attributes resets depth, angle and animation position to 0, flow to 2
        // and stretch to 1. Size and colour are kept.
        p.loadXML(parse("<P/>").get());
        EXPECT_EQ(0.0f, p.getDeep());
        EXPECT_EQ(0.0f, p.getAngle());
        EXPECT_EQ(2u, p.getAnimFlow());
        EXPECT_EQ(0.0f, p.getAnimPosition());
        EXPECT_EQ(1, p.getStretchMethod());
        EXPECT_EQ(Vector2(30, 40), p.getSize());
        EXPECT_EQ(Color(0.5f, 0.5f, 0.5f, 1), p.getColor());

        // Angle is given in degrees. A size with three numbers is malformed. Alpha replaces the
        // colour's own alpha. FramesCount 10 is cut to 3 x 3 = 9. Deep "x" reads as 0.
        p.loadXML(parse("<P Angle='90' Size='10 20 30' Color='1 0 0' Alpha='0.25' Tile='32 32' FramesCount='10' "
                        "AnimColumns='3' AnimRows='3' Deep='x'/>").get());
        EXPECT_FLOAT_EQ(Ogre::Math::HALF_PI, p.getAngle());
        EXPECT_EQ(Vector2(30, 40), p.getSize()) << "a malformed size keeps the value";
        EXPECT_EQ(Color(1, 0, 0, 0.25f), p.getColor()) << "Alpha wins over the colour's own";
        EXPECT_EQ(UInt(RF_DEFAULT | RF_MIRROR), p.getRenderType()) << "tiling adds mirrored addressing";
        EXPECT_EQ(9u, p.getFramesCount()) << "cut to the cells of the sheet";
        EXPECT_EQ(0.0f, p.getDeep());

        // A second Tile keeps RF_MIRROR without adding it twice. FramesCount 7 fits in 9 cells. A
        // non-zero RDOffset turns on offset mode, and zeroing it, with LUOffset already zero,
        // turns it off.
        p.loadXML(parse("<P Tile='32 0' LUOffset='0 0' RDOffset='0 6' FramesCount='7' AnimColumns='3' AnimRows='3'/>").get());
        EXPECT_EQ(UInt(RF_DEFAULT | RF_MIRROR), p.getRenderType()) << "kept from before, not added again";
        EXPECT_EQ(7u, p.getFramesCount());
        EXPECT_TRUE(p.isOffsetMode());
        p.setRDOffset(Vector2::ZERO);
        EXPECT_FALSE(p.isOffsetMode());

        // Zero columns becomes 1, and a zero animation length becomes 1.
        p.loadXML(parse("<P AnimColumns='0' AnimLength='0'/>").get());
        EXPECT_EQ(1u, p.getAnimColumns()) << "a sheet of no columns would divide by zero";
        EXPECT_EQ(1.0f, p.getAnimLength());
    }

    TEST_F(ControlTest, MovingAndDeepeningCarryTheSubtree)
    {
        cPicture parent(nullptr);
        cPicture* child = new cPicture(&parent);
        cPicture* grandChild = new cPicture(child);
        parent.show();
        child->show();
        grandChild->show();
        child->setPosition(Vector2(10, 10));
        grandChild->setPosition(Vector2(20, 20));
        // Positions are absolute and move with the parent. (5, -5) takes the child from (10, 10)
        // to (15, 5) and the grandchild from (20, 20) to (25, 15).
        parent.setPosition(Vector2(5, -5));
        EXPECT_EQ(Vector2(15, 5), child->getPosition());
        EXPECT_EQ(Vector2(25, 15), grandChild->getPosition());

        parent.setDeep(5);
        child->setDeep(6);
        grandChild->setDeep(7);
        // Changing the parent's depth from 5 to 8 adds 3 to the whole subtree, giving 9 and 10.
        parent.setDeep(8);
        EXPECT_EQ(9.0f, child->getDeep());
        EXPECT_EQ(10.0f, grandChild->getDeep());
        // The render set is iterated in depth order.
        std::vector<cControl*> order(cUI::getRenderSet().begin(), cUI::getRenderSet().end());
        const std::vector<cControl*> expected = {&parent, child, grandChild};
        EXPECT_EQ(expected, order) << "the deepest is drawn last";

        // Alpha is clamped to [0, 1].
        parent.setAlpha(1.5f);
        EXPECT_EQ(1.0f, parent.getAlpha());
        parent.setAlpha(-0.2f);
        EXPECT_EQ(0.0f, parent.getAlpha());
    }

    TEST_F(ControlTest, ACopyStartsTransparentUntilShown)
    {
        cPicture prototype(nullptr);
        EXPECT_EQ(1.0f, prototype.getTransparency()) << "a control is made opaque";
        cPicture copy(prototype);
        // A copy stays fully transparent until it is shown.
        EXPECT_EQ(0.0f, copy.getTransparency()) << "a copy keeps the view copy's transparency";
        copy.show();
        EXPECT_EQ(1.0f, copy.getTransparency());
    }

    TEST_F(ControlTest, PointInRectTurnsWithTheControl)
    {
        cControl c(nullptr);
        c.setSize(Vector2(100, 50));
        // Points are measured from the centre with half extents 50 x 25, so (50, 25) lies on the
        // corner and 50.5 is outside.
        EXPECT_TRUE(c.pointInRect(Vector2(50, 25))) << "edges count as inside";
        EXPECT_FALSE(c.pointInRect(Vector2(50.5f, 0)));
        // A quarter turn swaps the extents: y now reaches 50 and x reaches 25.
        c.setAngle(Ogre::Math::HALF_PI);
        EXPECT_TRUE(c.pointInRect(Vector2(0, 40)));
        EXPECT_FALSE(c.pointInRect(Vector2(40, 0)));
    }

    TEST_F(ControlTest, SheetFramesMirrorsRotationAndNineSlicesBuildTheirQuads)
    {
        // 0.7 x 8 frames = 5.6, giving frame 5. In 4 columns that is column 1, row 1, so u runs
        // 0.25-0.5 and v runs 0.5-1.
        auto sheet = picture("<P Size='64 32' AnimColumns='4' AnimRows='2' FramesCount='8' AnimPosition='0.7'/>", s_sheet);
        const sSpriteElement& s = sheet->getSprite();
        EXPECT_EQ(5u, sheet->getAnimFrame());
        EXPECT_FLOAT_EQ(0.25f, s.vertices[0].u);
        EXPECT_FLOAT_EQ(0.5f, s.vertices[1].u);
        EXPECT_FLOAT_EQ(0.5f, s.vertices[0].v);
        EXPECT_FLOAT_EQ(1.0f, s.vertices[2].v);
        // Mirroring in x swaps the u values of the left and right vertices.
        sheet->setInverceX(true);
        EXPECT_FLOAT_EQ(0.5f, sheet->getSprite().vertices[0].u);
        EXPECT_FLOAT_EQ(0.25f, sheet->getSprite().vertices[1].u);

        // The half size is (10, 5), so vertex 0 starts at (-10, -5) from the centre (100, 100).
        auto turned = picture("<P Size='20 10' Position='100 100' Angle='90'/>", s_white);
        const sSpriteVertex& v0 = turned->getSprite().vertices[0];
        // (-10, -5) turned by a quarter: (x cos + y sin, -x sin + y cos) = (-5, 10).
        EXPECT_NEAR(95.0f, v0.x, 1e-4f);
        EXPECT_NEAR(110.0f, v0.y, 1e-4f);

        // With only top and bottom offsets of 10, a height of 100 splits into rows of 10, 80 and
        // 10. Each row spans the full width of 40 and starts at y = -50, since no position is
        // given.
        auto strip = picture("<P Size='40 100' LUOffset='0 10' RDOffset='0 10'/>", s_white);
        const tSpriteElementVector& rows = strip->getSprites();
        ASSERT_EQ(3u, rows.size());
        const Float heights[3] = {10, 80, 10};
        Float top = -50;
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_FLOAT_EQ(top, rows[i].vertices[0].y);
            EXPECT_FLOAT_EQ(top + heights[i], rows[i].vertices[3].y);
            EXPECT_FLOAT_EQ(40.0f, rows[i].vertices[1].x - rows[i].vertices[0].x);
            top += heights[i];
        }

        // Nine quads come out row by row. Flipping in y maps the bottom row to v 4/12 down to 0
        // and the middle row to v 8/12 down to 4/12.
        auto flipped = picture("<P Size='48 48' LUOffset='4 4' RDOffset='4 4' InverceY='true'/>", s_slices);
        const tSpriteElementVector& nine = flipped->getSprites();
        ASSERT_EQ(9u, nine.size());
        EXPECT_FLOAT_EQ(4.0f / 12.0f, nine[6].vertices[0].v) << "bottom row shows the top strip, flipped";
        EXPECT_NEAR(0.0f, nine[6].vertices[3].v, 1e-6f);
        EXPECT_FLOAT_EQ(8.0f / 12.0f, nine[3].vertices[0].v) << "middle row shows the middle strip";
        EXPECT_FLOAT_EQ(4.0f / 12.0f, nine[3].vertices[3].v);

        // Tiles of 32 repeat 128 / 32 = 4 times across and 64 / 32 = 2 times down.
        auto tiled = picture("<P Size='128 64' Tile='32 32'/>", s_white);
        EXPECT_FLOAT_EQ(4.0f, tiled->getSprite().vertices[1].u);
        EXPECT_FLOAT_EQ(2.0f, tiled->getSprite().vertices[2].v);
    }

    TEST_F(ControlTest, AnimationTimeMapsToFrames)
    {
        struct sCase
        {
            const char* xml;
            Float position;
            UInt frame;
            int finished;
        };
        // 0.3 x 8 = 2.4 gives frame 2. 2.3 wraps to 0.3 when looping; without looping it clamps to
        // 1 at the last frame, 7, and reports finishing once. -0.25 wraps to 0.75, frame 6.
        // Without looping it clamps to 0 and reports nothing.
        const sCase cases[] = {
            {"<P FramesCount='8' AnimColumns='8' AnimPosition='0.3'/>", 0.3f, 2, 0},
            {"<P FramesCount='8' AnimColumns='8' AnimPosition='2.3'/>", 0.3f, 2, 0},
            {"<P FramesCount='8' AnimColumns='8' AnimPosition='2.3' AnimLoop='false'/>", 1.0f, 7, 1},
            {"<P FramesCount='8' AnimColumns='8' AnimPosition='-0.25'/>", 0.75f, 6, 0},
            {"<P FramesCount='8' AnimColumns='8' AnimPosition='-0.25' AnimLoop='false'/>", 0.0f, 0, 0},
        };
        for (const sCase& c : cases)
        {
            cFinishProbe p(nullptr);
            p.loadXML(parse(c.xml).get());
            // The sprite is built so the position is wrapped or clamped before it is read back.
            p.getSprite();
            EXPECT_NEAR(c.position, p.getAnimPosition(), 1e-5f) << c.xml;
            EXPECT_EQ(c.frame, p.getAnimFrame()) << c.xml;
            EXPECT_EQ(c.finished, p.finished) << c.xml;
        }

        cControl pingPong(nullptr);
        pingPong.setAnimFlow(3);
        pingPong.setAnimPosition(0.9f);
        // Flow 3 runs forward. 0.9 + 0.3 = 1.2 reflects to 0.8, and the flow becomes 5.
        pingPong.rollAnimation(0.3f);
        EXPECT_NEAR(0.8f, pingPong.getAnimPosition(), 1e-5f);
        EXPECT_EQ(5u, pingPong.getAnimFlow()) << "now running backward";
        pingPong.setAnimPosition(0.1f);
        // Running backward, 0.1 - 0.3 = -0.2 reflects to 0.2, and the flow returns to 3.
        pingPong.rollAnimation(0.3f);
        EXPECT_NEAR(0.2f, pingPong.getAnimPosition(), 1e-5f);
        EXPECT_EQ(3u, pingPong.getAnimFlow());

        // With 4 frames, 0.0625 is a quarter of the way into frame 0 and 0.1875 is three quarters.
        // The two sprites' alphas swap between those points.
        auto cross = picture("<P Visible='true' FramesCount='4' AnimColumns='4' DoubleAnimRender='true' AnimPosition='0.0625'/>", s_white);
        cross->getSprite();
        EXPECT_FLOAT_EQ(1.0f, cross->getSprite().vertices[0].a);
        EXPECT_FLOAT_EQ(0.5f, cross->getSecondSprite().vertices[0].a);
        cross->setAnimPosition(0.1875f);
        cross->getSprite();
        EXPECT_FLOAT_EQ(0.5f, cross->getSprite().vertices[0].a);
        EXPECT_FLOAT_EQ(1.0f, cross->getSecondSprite().vertices[0].a);
    }

    TEST_F(ControlTest, ScreenShowsEachDrawingFeature)
    {
        struct sCase
        {
            const char* feature;
            std::function<std::vector<std::unique_ptr<cPicture>>()> build;
            std::vector<std::pair<std::pair<unsigned, unsigned>, Ogre::ColourValue>> pixels;
        };
        // Wraps a single picture in the vector that every case builds.
        auto one = [](std::unique_ptr<cPicture> p) {
            std::vector<std::unique_ptr<cPicture>> v;
            v.push_back(std::move(p));
            return v;
        };
        // For "position and size", a centre of (40, 40) and size 20 x 10 cover x 30-50 and y
        // 35-45. So (31, 36) and (49, 44) are inside, while (29, 40) and (40, 34) are outside.
        const std::vector<sCase> cases = {
            {"position and size", [&] { return one(picture("<P Visible='true' Position='40 40' Size='20 10'/>", s_white)); },
             {{{31, 36}, kWhite}, {{49, 44}, kWhite}, {{29, 40}, kBlack}, {{40, 34}, kBlack}}},
            {"tint", [&] { return one(picture("<P Visible='true' Position='40 40' Size='16 16' Color='0 1 0'/>", s_white)); },
             {{{40, 40}, kGreen}}},
            {"alpha", [&] { return one(picture("<P Visible='true' Position='40 40' Size='16 16' Alpha='0.5'/>", s_white)); },
             {{{40, 40}, Ogre::ColourValue(0.5f, 0.5f, 0.5f)}}},
            {"rotation", [&] { return one(picture("<P Visible='true' Position='60 60' Size='40 8' Angle='90'/>", s_white)); },
             {{{60, 75}, kWhite}, {{75, 60}, kBlack}}},
            {"mirror", [&] { return one(picture("<P Visible='true' Position='40 40' Size='16 16' InverceX='true'/>", s_halves)); },
             {{{34, 40}, kBlue}, {{46, 40}, kRed}}},
            {"nine-slice",
             [&] { return one(picture("<P Visible='true' Position='64 64' Size='64 64' LUOffset='4 4' RDOffset='4 4'/>", s_slices)); },
             {{{33, 33}, kRed}, {{35, 35}, kRed}, {{48, 33}, kBlue}, {{64, 33}, kBlue}, {{64, 64}, kGreen}, {{94, 94}, kRed}}},
            {"sheet frame",
             [&] { return one(picture("<P Visible='true' Position='40 40' Size='8 8' AnimColumns='4' FramesCount='4' AnimPosition='0.6'/>", s_frames)); },
             {{{40, 40}, kBlue}}},
            {"depth order",
             [&] {
                 std::vector<std::unique_ptr<cPicture>> v;
                 // Depth 2 is drawn over depth 1. Green covers 32-48 and red covers 36-52, so (46,
                 // 46) is green and (50, 50) is red only.
                 v.push_back(picture("<P Visible='true' Position='40 40' Size='16 16' Deep='2' Color='0 1 0'/>", s_white));
                 v.push_back(picture("<P Visible='true' Position='44 44' Size='16 16' Deep='1' Color='1 0 0'/>", s_white));
                 return v;
             },
             {{{46, 46}, kGreen}, {{50, 50}, kRed}}},
            {"hidden and transparent controls",
             [&] {
                 std::vector<std::unique_ptr<cPicture>> v;
                 // Without Visible the picture is not shown, and an alpha of 0.005 leaves nothing
                 // on screen.
                 v.push_back(picture("<P Position='40 40' Size='16 16'/>", s_white));
                 v.push_back(picture("<P Visible='true' Position='40 40' Size='16 16' Alpha='0.005'/>", s_white));
                 return v;
             },
             {{{40, 40}, kBlack}}},
        };
        for (const sCase& c : cases)
        {
            // Each case's pictures die with this vector at the end of the iteration, so the next
            // case starts on an empty screen.
            auto pictures = c.build();
            frame();
            for (const auto& [at, colour] : c.pixels)
                EXPECT_TRUE(test::sameColour(colour, s_window->pixel(at.first, at.second)))
                    << c.feature << " at (" << at.first << ", " << at.second << ")";
            // HasFailure counts any failure in this test so far, so after the first failing case
            // every later case saves its screen too.
            if (::testing::Test::HasFailure())
                s_window->save(String("ui_control_") + c.feature);
        }
    }

    TEST_F(ControlTest, RootFadeTintsTheWholeTree)
    {
        auto root = picture("<P Visible='true' Position='40 40' Size='16 16'/>", s_white);
        auto child = picture("<P Visible='true' Position='80 40' Size='16 16'/>", s_white, root.get());
        // The child is released from its unique_ptr and left to the root instead of being deleted
        // on its own.
        child.release();
        // A fade speed of 1 takes the whole tree from white to black in one second. After 0.25 s
        // it is at 0.75, after 0.75 s at 0.25, and after 1.25 s black and hidden.
        root->setFadeSpeed(1.0f);
        root->hideTransparently();
        frame(0.25f);
        EXPECT_TRUE(test::sameColour(Ogre::ColourValue(0.75f, 0.75f, 0.75f), s_window->pixel(40, 40)));
        EXPECT_TRUE(test::sameColour(Ogre::ColourValue(0.75f, 0.75f, 0.75f), s_window->pixel(80, 40)))
            << "a child draws with its root's transparency";
        frame(0.5f);
        EXPECT_TRUE(test::sameColour(Ogre::ColourValue(0.25f, 0.25f, 0.25f), s_window->pixel(80, 40)));
        frame(0.5f);
        EXPECT_TRUE(test::sameColour(kBlack, s_window->pixel(40, 40)));
        EXPECT_FALSE(root->isVisible());
    }

    TEST_F(ControlTest, AnUnchangedScreenIsDrawnWithoutReadingItsControlsAndEachChangeShows)
    {
        typedef std::vector<std::pair<std::pair<unsigned, unsigned>, Ogre::ColourValue>> tPixels;
        struct sScene
        {
            std::unique_ptr<cReadProbe> white;
            std::unique_ptr<cPicture> red, sheet, hidden;
        };
        struct sCase
        {
            const char* change;
            std::function<void(sScene&)> apply;
            tPixels pixels;
        };
        const std::vector<sCase> cases = {
            {"colour", [](sScene& s) { s.white->setColor(Color(0, 0, 1, 1)); }, {{{34, 34}, kBlue}}},
            {"place", [](sScene& s) { s.white->setPosition(Vector2(80, 80)); }, {{{80, 80}, kWhite}, {{34, 34}, kBlack}}},
            {"frame", [](sScene& s) { s.sheet->setAnimPosition(0.6f); }, {{{40, 100}, kBlue}}},
            {"texture", [](sScene& s) { s.white->setPicture(Ogre::static_pointer_cast<Ogre::Resource>(s_halves)); },
             {{{34, 40}, kRed}, {{44, 34}, kBlue}}},
            {"render type", [](sScene& s) { s.white->setRenderType(RF_MULTIPLY); }, {{{34, 34}, kBlack}}},
            {"depth", [](sScene& s) { s.red->setDeep(0); }, {{{44, 44}, kWhite}}},
            {"shown", [](sScene& s) { s.hidden->show(); }, {{{100, 40}, kGreen}}},
            {"hidden", [](sScene& s) { s.white->hide(); }, {{{34, 34}, kBlack}, {{50, 50}, kRed}}},
            {"deleted", [](sScene& s) { s.white.reset(); }, {{{34, 34}, kBlack}, {{50, 50}, kRed}}},
            {"debug colours", [](sScene&) { s_sprites->setDebugColour(true); },
             {{{34, 34}, Ogre::ColourValue(0.25f, 0, 0)}}},
        };
        for (const sCase& c : cases)
        {
            sScene s;
            // Built directly instead of through picture() so it stays a read probe.
            s.white.reset(new cReadProbe(nullptr));
            s.white->loadXML(parse("<P Visible='true' Position='40 40' Size='16 16' Deep='1'/>").get());
            s.white->setPicture(Ogre::static_pointer_cast<Ogre::Resource>(s_white));
            s.red = picture("<P Visible='true' Position='48 48' Size='16 16' Deep='2' Color='1 0 0'/>", s_white);
            s.sheet = picture("<P Visible='true' Position='40 100' Size='8 8' AnimColumns='4' FramesCount='4' AnimPosition='0.1'/>",
                              s_frames);
            s.hidden = picture("<P Position='100 40' Size='16 16' Color='0 1 0'/>", s_white);
            // The first frame draws everything. The second, with nothing changed, must draw the
            // same pixels without reading the probe's alpha.
            frame();
            s.white->reads = 0;
            frame();
            EXPECT_EQ(0, s.white->reads) << c.change << ": nothing changed, so no control is read";
            EXPECT_TRUE(test::sameColour(kWhite, s_window->pixel(34, 34))) << c.change;
            // Red (40-56) lies above white (32-48) because its depth of 2 is greater.
            EXPECT_TRUE(test::sameColour(kRed, s_window->pixel(44, 44))) << c.change;
            // Each change is checked twice: on the frame that draws it and on one drawn again
            // without new changes.
            c.apply(s);
            // The frame of the change, then one drawn again without it.
            for (int f = 0; f < 2; ++f)
            {
                frame();
                for (const auto& [at, colour] : c.pixels)
                    EXPECT_TRUE(test::sameColour(colour, s_window->pixel(at.first, at.second)))
                        << c.change << " at (" << at.first << ", " << at.second << "), frame " << f;
            }
            // Debug colours are switched off after every case so they do not reach the next one.
            s_sprites->setDebugColour(false);
        }
    }
}
