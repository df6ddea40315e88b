// Icon texts: the ok and bad looks a value earns, the fonts they switch to, the disabled look of
// texts that have one, the icon placed beside the line, and copies with icons of their own.
#include "EffectsFixture.h"
#include "TestApplication.h"
#include "UI/IconTextExt.h"
#include "ui/views/uiPicture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vrx
{
    namespace
    {
        // The same colours that iconText writes as OkTextColor and BadTextColor.
        const Color kGreen(0, 1, 0, 1), kRed(1, 0, 0, 1);

        class WidgetsIconTextTest : public test::EffectsFixture
        {
        protected:
            // Builds a text at 100,50, with the given keys added to its attributes. The default
            // Icon has two frames, 0 for the ok look and 1 for the bad look, and sits 20 to the
            // left of the line. Passing "" as the icon leaves out the Icon element.
            cIconTextExt* iconText(const std::string& keys, const std::string& icon = R"(<Icon Position="-20 0" FramesCount="2" AnimColumns="2"/>)")
            {
                cIconTextExt* made = new cIconTextExt(m_root.get());
                made->loadXML(element(R"(<Text Visible="true" Enable="true" Position="100 50" OkTextColor="0 1 0 1" BadTextColor="1 0 0 1" )" +
                                      keys + ">" + icon + "</Text>"));
                return made;
            }
        };
    }

    TEST_F(WidgetsIconTextTest, ValueBelowTheNeededOneShowsTheBadLook)
    {
        // A value earns the ok look when it reaches the need. For example, need 10 with value 10
        // is ok and 9 is bad, and need 0 with value 0 is ok while -1 is bad.
        struct sCase
        {
            Int need, value;
            Bool ok;
        };
        const sCase cases[] = {{10, 10, true}, {10, 9, false}, {0, 1, true}, {0, -1, false}, {0, 0, true}};
        for (const sCase& c : cases)
        {
            cIconTextExt* text = iconText("");
            text->m_need_value = c.need;
            // update stores the value, then chooses the icon frame and colour by comparing it with
            // m_need_value.
            text->update(c.value);
            EXPECT_EQ(c.value, text->m_value);
            EXPECT_EQ(c.ok ? 0u : 1u, text->getIcon()->getAnimFrame()) << c.need << " " << c.value;
            EXPECT_EQ(c.ok ? kGreen : kRed, text->getColor()) << c.need << " " << c.value;
            // No TextureOk or TextureBad key is given, so the font name stays empty.
            EXPECT_TRUE(text->getFontName().empty()) << "no font named: the font stays";
            delete text;
        }
    }

    TEST_F(WidgetsIconTextTest, DisabledViewShowsTheBadLookWhileDisabled)
    {
        // With HasDisableView, disabling switches to the bad frame and colour. Enabling brings the
        // ok look back without any call to update.
        cIconTextExt* with = iconText(R"(HasDisableView="true")");
        with->disable();
        EXPECT_EQ(1u, with->getIcon()->getAnimFrame());
        EXPECT_EQ(kRed, with->getColor());
        with->enable();
        EXPECT_EQ(0u, with->getIcon()->getAnimFrame());
        EXPECT_EQ(kGreen, with->getColor());

        cIconTextExt* without = iconText("");
        // Without HasDisableView, update(-5) sets the bad look, and the enable and disable calls
        // that follow never touch it.
        without->update(-5);
        without->enable();
        without->disable();
        without->enable();
        EXPECT_EQ(1u, without->getIcon()->getAnimFrame()) << "enabling leaves the look alone";
        EXPECT_EQ(kRed, without->getColor());
    }

    TEST_F(WidgetsIconTextTest, IconSitsBesideTheLineAndMovesWithIt)
    {
        cIconTextExt* text = iconText("");
        // The icon's place is the line's place plus its offset: 100 - 20 = 80. Moving the line to
        // 200,60 moves the icon to 180,60.
        EXPECT_EQ(Vector2(80, 50), text->getIcon()->getPosition());
        text->setPosition(Vector2(200, 60));
        EXPECT_EQ(Vector2(180, 60), text->getIcon()->getPosition());
        cIconTextExt* bare = iconText("", "");
        EXPECT_EQ(Vector2(100, 50), bare->getIcon()->getPosition()) << "no Icon element: the line's place plus the default";
    }

    TEST_F(WidgetsIconTextTest, AlphaReachesTheIcon)
    {
        cIconTextExt* text = iconText("");
        // setAlpha on the text reaches its icon too.
        text->setAlpha(0.4f);
        EXPECT_FLOAT_EQ(0.4f, text->getAlpha());
        EXPECT_FLOAT_EQ(0.4f, text->getIcon()->getAlpha());
    }

    TEST_F(WidgetsIconTextTest, CopyHasItsOwnIcon)
    {
        cIconTextExt* proto = iconText("");
        proto->m_need_value = 7;
        // The copy takes the ok colour and m_need_value from the prototype but gets an icon of its
        // own. After setParent, that icon's parent is the copy, and frame changes on the copy
        // leave the prototype's icon on frame 0.
        cIconTextExt* copy = new cIconTextExt(*proto);
        EXPECT_EQ(proto->getOkColor(), copy->getOkColor());
        copy->setParent(m_root.get());
        EXPECT_EQ(7, copy->m_need_value);
        ASSERT_NE(proto->getIcon(), copy->getIcon());
        EXPECT_EQ(copy, copy->getIcon()->getParent());
        copy->setFrame(1);
        EXPECT_EQ(1u, copy->getIcon()->getAnimFrame());
        EXPECT_EQ(0u, proto->getIcon()->getAnimFrame());
        // An empty name leaves the current icon and its frame 1 in place.
        copy->setIcon("");
        EXPECT_EQ(1u, copy->getIcon()->getAnimFrame()) << "an empty name leaves the icon";
    }

    TEST(IconTextFonts, LooksSwitchToTheirNamedFonts)
    {
        // Fonts are textures of the renderer: this case runs the engine in a private display.
        test::TestApplication app;
        app.start();
        std::unique_ptr<cView> root(new cView(nullptr));
        // Each parsed document is kept in this vector until the test ends. The stream reads
        // straight from the string's buffer, and the const_cast is there because MemoryDataStream
        // takes a non-const pointer.
        std::vector<std::unique_ptr<cXml>> documents;
        auto iconText = [&](const std::string& keys) {
            const std::string text = R"(<Text Visible="true" Enable="true" OkTextColor="0 1 0 1" )" + keys + "/>";
            documents.emplace_back(new cXml());
            Ogre::DataStreamPtr stream(new Ogre::MemoryDataStream("t.xml", const_cast<char*>(text.data()), text.size()));
            EXPECT_TRUE(documents.back()->load(stream, TIXML_ENCODING_UTF8));
            cIconTextExt* made = new cIconTextExt(root.get());
            made->loadXML(documents.back().get());
            return made;
        };
        struct sCase
        {
            const char* keys;
            Bool askOk;
            const char* font;
        };
        // Asking for ok uses TextureOk, and asking for bad uses TextureBad. With no ok font the
        // bad one is used either way. With no bad font, asking for bad leaves the name empty.
        const sCase cases[] = {
            {R"(TextureOk="UI/Fonts/Text" TextureBad="UI/Fonts/Title")", true, "UI/Fonts/Text"},
            {R"(TextureOk="UI/Fonts/Text" TextureBad="UI/Fonts/Title")", false, "UI/Fonts/Title"},
            {R"(TextureBad="UI/Fonts/Title")", true, "UI/Fonts/Title"}, // no ok font: the bad one
            {R"(TextureOk="UI/Fonts/Text")", false, ""}, // no bad font: nothing changes
        };
        for (const sCase& c : cases)
        {
            cIconTextExt* text = iconText(c.keys);
            const Color before = text->getColor();
            text->changeFont(c.askOk);
            EXPECT_EQ(String(c.font), text->getFontName()) << c.keys << " ok " << c.askOk;
            EXPECT_EQ(before, text->getColor()) << "changeFont leaves the colour";
            delete text;
        }
        cIconTextExt* text = iconText(R"(TextureOk="UI/Fonts/Text" TextureBad="UI/Fonts/Title")");
        // update picks the font by the look: -1 earns the bad look and Title, and 0 earns the ok
        // look and Text here.
        text->update(-1);
        EXPECT_EQ("UI/Fonts/Title", text->getFontName());
        text->update(0);
        EXPECT_EQ("UI/Fonts/Text", text->getFontName());
        EXPECT_TRUE(text->getFont()) << "the font is the renderer's own";
        // The views are released before the engine shuts down.
        root.reset();
        app.shutdown();
    }
}
