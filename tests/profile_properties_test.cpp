// The current profile's typed properties: the text each type is stored as, the same value after the
// profile has been saved and loaded again, the property text's layout, and what a property file
// with unknown types or unreadable values gives.
#include "ProfileFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace vrx
{
    namespace
    {
        typedef test::ProfileFixture ProfilePropertiesTest;

        // Every expected property text begins with this declaration, both as getPropsText returns
        // it and as the saved file holds it once gameProps has trimmed it.
        const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

        // The property text without the volumes that every saved profile carries, and without the stamp
        // of the save that wrote it.
        std::string gameProps(const std::string& text)
        {
            // The stamp is removed first, so the engine keys below are searched in text that no
            // longer carries it.
            std::string out = test::withoutStamp(text);
            // Each engine key is removed only by its exact text, so it must match the writer's
            // attribute order and spacing and the value 100; a volume with any other value would
            // stay in and break the equality checks.
            for (const char* engineKey : {"<prop Name=\"MusicVolume\" Val=\"100\" Type=\"UInt\" />",
                                          "<prop Name=\"SoundVolume\" Val=\"100\" Type=\"UInt\" />",
                                          "<prop Name=\"SaveSettings\" Val=\"true\" Type=\"Bool\" />"})
            {
                // Only the first occurrence of each key is erased. When a key is absent the text
                // is left as it is, as with the text from getPropsText after clearAllProps.
                const size_t at = out.find(engineKey);
                if (at != std::string::npos)
                    out.erase(at, std::string(engineKey).size());
            }
            return out;
        }

        // Builds one element with a space before the self-closing slash, the layout the profile
        // writer produces; the reading test writes its own elements without that space.
        std::string element(const std::string& name, const std::string& val, const std::string& type)
        {
            return "<prop Name=\"" + name + "\" Val=\"" + val + "\" Type=\"" + type + "\" />";
        }
    }

    // Each case sets one property, expects its stored text, then saves the profile, loads it again
    // and expects the same value back.
    TEST_F(ProfilePropertiesTest, EveryTypeRoundTripsThroughItsStoredText)
    {
        // One row per stored type: set writes the value into the current profile, and same checks
        // the value read back after the reload.
        struct sCase
        {
            const char* type;
            std::function<void()> set;
            std::string text; // the Val attribute as written (escaped)
            std::function<bool()> same;
        };
        // The alpha of 0 differs from the white 1 1 1 1 that a missing colour reads as, so this
        // case cannot pass on the default.
        const Color color(0.5f, 0.25f, 1.0f, 0.0f);
        // The motto holds every character the writer escapes, plus a newline and a tab (written as
        // character references) and a non-ASCII letter that is written as it is.
        const std::string motto = "a&b <c> \"q\" 'x'\nline\tend Zoë";
        const UTFString greeting("Grüße, Ωμέγα");
        // The Float rows show six significant digits: 0.1234567f is written as 0.123457 and
        // 1234567.0f as 1.23457e+06, so each reads back as the rounded value 0.123457f or
        // 1234570.0f, not as the value set. The Int minimum is spelled -2147483647 - 1 because
        // 2147483648 does not fit in an int literal.
        const sCase cases[] = {
            {"Float", [] { cProfile::setFloatProperty("v", 0.1234567f); }, "0.123457",
             [] { return cProfile::getFloatProperty("v") == 0.123457f; }},
            {"Float", [] { cProfile::setFloatProperty("v", 1234567.0f); }, "1.23457e+06",
             [] { return cProfile::getFloatProperty("v") == 1234570.0f; }},
            {"Float", [] { cProfile::setFloatProperty("v", -2.5f); }, "-2.5", [] { return cProfile::getFloatProperty("v") == -2.5f; }},
            {"Int", [] { cProfile::setIntProperty("v", -2147483647 - 1); }, "-2147483648",
             [] { return cProfile::getIntProperty("v") == -2147483647 - 1; }},
            {"UInt", [] { cProfile::setUIntProperty("v", 4294967295u); }, "4294967295",
             [] { return cProfile::getUIntProperty("v") == 4294967295u; }},
            {"Long", [] { cProfile::setLongProperty("v", -7); }, "-7", [] { return cProfile::getLongProperty("v") == -7; }},
            {"ULong", [] { cProfile::setULongProperty("v", 4000000000u); }, "4000000000",
             [] { return cProfile::getULongProperty("v") == 4000000000u; }},
            {"Color", [&] { cProfile::setColorProperty("v", color); }, "0.5 0.25 1 0",
             [&] { return cProfile::getColorProperty("v") == color; }},
            {"Bool", [] { cProfile::setBoolProperty("v", true); }, "true", [] { return cProfile::getBoolProperty("v"); }},
            {"Bool", [] { cProfile::setBoolProperty("v", false); }, "false", [] { return !cProfile::getBoolProperty("v"); }},
            {"UInt16", [] { cProfile::setUInt16Property("v", 65535); }, "65535",
             [] { return cProfile::getUInt16Property("v") == 65535; }},
            {"Vector2", [] { cProfile::setVector2Property("v", Vector2(1.5f, -2.0f)); }, "1.5 -2",
             [] { return cProfile::getVector2Property("v") == Vector2(1.5f, -2.0f); }},
            {"String", [&] { cProfile::setStringProperty("v", motto); },
             "a&amp;b &lt;c&gt; &quot;q&quot; &apos;x&apos;&#xA;line&#x9;end Zoë",
             [&] { return cProfile::getStringProperty("v") == motto; }},
            {"UTFString", [&] { cProfile::setUTFStringProperty("v", greeting); }, "Grüße, Ωμέγα",
             [&] { return cProfile::getUTFStringProperty("v") == greeting; }},
        };
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(std::string(c.type) + " " + c.text);
            // Each case starts as Anna with an emptied table, so the expected text holds exactly
            // one element.
            switchTo("Anna");
            cProfile::clearAllProps();
            c.set();
            const std::string expected = kDeclaration + "<Props>" + element("v", c.text, c.type) + "</Props>";
            EXPECT_EQ(expected, cProfile::getPropsText().asUTF8());
            // Switching away and back is expected to save Anna's profile to 00000001.xml and load
            // it again, so c.same() checks the value parsed from the file rather than the value
            // set.
            switchTo("Bob");
            switchTo("Anna");
            // The saved file also holds the engine volumes and a stamp, which gameProps strips
            // before comparing.
            EXPECT_EQ(expected, gameProps(read("00000001.xml")));
            EXPECT_TRUE(c.same());
            EXPECT_EQ(expected, gameProps(cProfile::getPropsText().asUTF8())) << "the same text is written again";
        }
    }

    TEST_F(ProfilePropertiesTest, TypesAreWrittenInTurnEachInNameOrder)
    {
        cProfile::setIntProperty("b", 2);
        cProfile::setIntProperty("a", 1);
        cProfile::setBoolProperty("f", true);
        cProfile::setFloatProperty("z", 0.5f);
        cProfile::setBoolProperty("a", false);
        // Types come out in a fixed order, here Float, then Int, then Bool, and each type's
        // entries are sorted by name, so a precedes b although it was set later; Int a and Bool a
        // are two separate properties.
        EXPECT_EQ(kDeclaration + "<Props>" + element("z", "0.5", "Float") + element("a", "1", "Int") + element("b", "2", "Int") +
                      element("a", "false", "Bool") + element("f", "true", "Bool") + "</Props>",
                  cProfile::getPropsText().asUTF8());
        // Clearing leaves an empty Props element after the declaration, not an empty text.
        cProfile::clearAllProps();
        EXPECT_EQ(kDeclaration + "<Props></Props>", cProfile::getPropsText().asUTF8());
    }

    TEST_F(ProfilePropertiesTest, ReadingUnknownTypesAndUnreadableValues)
    {
        // A profile list that names only Anna with ID 1 makes 00000001.xml her property file, as
        // in the round-trip test.
        write("profiles.xml", "<Profiles NextID=\"2\"><Profile Name=\"Anna\" ID=\"1\"/></Profiles>");
        // The reader accepts this text even though it lacks the declaration and the space before
        // the slash that the writer emits.
        write("00000001.xml", "<Props>"
                              "<prop Name=\"unknown\" Val=\"5\" Type=\"Integer\"/>"
                              "<prop Name=\"lower\" Val=\"5\" Type=\"int\"/>"
                              "<prop Name=\"x\" Val=\"x\" Type=\"Int\"/>"
                              "<prop Name=\"white\" Type=\"Color\"/>"
                              "<prop Name=\"twice\" Val=\"1\" Type=\"Int\"/>"
                              "<prop Name=\"twice\" Val=\"2\" Type=\"Int\"/>"
                              "<prop Name=\"twice\" Val=\"yes\" Type=\"Bool\"/>"
                              "<other Val=\"3\" Type=\"UInt\"/>"
                              "</Props>");
        switchTo("Anna");
        // Type names must match exactly: Integer and lowercase int are dropped rather than read as
        // Int.
        EXPECT_FALSE(cProfile::hasIntProperty("unknown"));
        EXPECT_FALSE(cProfile::hasIntProperty("lower"));
        // An unreadable value still creates the property, and it reads as 0.
        EXPECT_TRUE(cProfile::hasIntProperty("x"));
        EXPECT_EQ(0, cProfile::getIntProperty("x"));
        // A Color element without a Val attribute reads as opaque white, the same value a missing
        // colour gets.
        EXPECT_EQ(Color(1, 1, 1, 1), cProfile::getColorProperty("white"));
        EXPECT_EQ(2, cProfile::getIntProperty("twice")) << "the later element wins";
        EXPECT_TRUE(cProfile::getBoolProperty("twice")) << "a name of another type is another property";
        EXPECT_EQ(3u, cProfile::getUIntProperty("")) << "any tag, and a missing name is the empty name";
    }

    TEST_F(ProfilePropertiesTest, GetAddsTheDefaultHasAddsNothing)
    {
        // Asking twice shows that a has call never creates the entry.
        EXPECT_FALSE(cProfile::hasIntProperty("Coins"));
        EXPECT_FALSE(cProfile::hasIntProperty("Coins"));
        // A get on a missing name stores the default of 0, so has now finds it and the saved text
        // lists it.
        EXPECT_EQ(0, cProfile::getIntProperty("Coins"));
        EXPECT_TRUE(cProfile::hasIntProperty("Coins"));
        EXPECT_FALSE(cProfile::hasUIntProperty("Coins")) << "each type has its own table";
        EXPECT_EQ(Color(1, 1, 1, 1), cProfile::getColorProperty("Tint"));
        // Coins and Tint appear in the text although they were only read, never set; Int is
        // written before Color.
        EXPECT_EQ(kDeclaration + "<Props>" + element("Coins", "0", "Int") + element("Tint", "1 1 1 1", "Color") + "</Props>",
                  cProfile::getPropsText().asUTF8());
    }
}
