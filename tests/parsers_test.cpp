// The value parsers' rules (empty and malformed text keep the value, numbers read from the start of
// the text, colours, vectors, booleans), the 2D geometry helpers, and writing a file whole.
#include "FuzzCases.h"
#include "vrxFileManager.h"
#include "vrxGeometry.h"
#include "vrxParsers.h"

#include <OgreDataStream.h>
#include <OgreLogManager.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace vrx
{
    namespace
    {
        // One integer case: the text, and what parseValue returns when the value starts at 5, so 5
        // marks text that was rejected.
        struct sIntCase
        {
            const char* text;
            Int expected;
        };

        // A boolean case starts from its own value, because text that is not recognised keeps it:
        // "off" leaves true as true and false as false.
        struct sBoolCase
        {
            const char* text;
            Bool start;
            Bool expected;
        };

        // Each vector case starts from (7, 8), so a case that expects start is one whose text was
        // rejected.
        struct sVectorCase
        {
            const char* text;
            Vector2 expected;
        };

        struct sColorCase
        {
            const char* text;
            Color expected;
        };

        // No colour case parses to these components, so a rejected text shows up as this exact
        // value left in place.
        const Color kUnchanged(0.25f, 0.5f, 0.75f, 0.125f);

        ::testing::AssertionResult sameColor(const Color& expected, const Color& actual)
        {
            // The tolerance allows for rounding, since components such as 128 / 255 are computed
            // in Float on both sides.
            const Float e = 1e-5f;
            if (std::abs(expected.r - actual.r) < e && std::abs(expected.g - actual.g) < e &&
                std::abs(expected.b - actual.b) < e && std::abs(expected.a - actual.a) < e)
                return ::testing::AssertionSuccess();
            return ::testing::AssertionFailure() << "expected " << expected << " got " << actual;
        }
    }

    // Numbers are read from the start of the text, so "12px" gives 12 and "3.9" gives 3. Empty
    // text, text with no digits and values past Int's range all keep 5.
    TEST(Parsers, Integers)
    {
        // The Int minimum is written as -2147483647 - 1 because the literal 2147483648 does not
        // fit in an int before negation.
        const sIntCase cases[] = {
            {"", 5},          {"12", 12},     {"12px", 12}, {"x", 5},         {"  7", 7},
            {"-3", -3},       {"+4", 4},      {"-", 5},     {"3.9", 3},       {"99999999999", 5},
            {"-2147483648", -2147483647 - 1}, {"2147483648", 5}, {"-99999999999999999999999", 5},
        };
        for (const sIntCase& c : cases)
        {
            // Reset for every case, because a rejected parse leaves whatever the previous case
            // wrote.
            Int value = 5;
            EXPECT_EQ(c.expected, parseValue(value, String(c.text))) << "'" << c.text << "'";
            // The same rules must hold through the UTFString overload.
            Int fromUnicode = 5;
            EXPECT_EQ(c.expected, parseValue(fromUnicode, UTFString(c.text))) << "'" << c.text << "' as Unicode";
        }

        // 65537 is 65536 + 1, so keeping the low 16 bits gives 1. The "junk" check after it
        // expects 1 only because that first call already stored 1.
        UInt16 small = 9;
        EXPECT_EQ(1, parseValue(small, String("65537"))) << "kept to the low 16 bits";
        EXPECT_EQ(1, parseValue(small, String("junk")));
        UInt unsignedValue = 8;
        EXPECT_EQ(8u, parseValue(unsignedValue, String("")));
        EXPECT_EQ(4000000000u, parseValue(unsignedValue, String("4000000000")));
        // 4294967296 is 2^32, one past UInt's range, so the 4000000000 stored by the line above
        // stays.
        EXPECT_EQ(4000000000u, parseValue(unsignedValue, String("4294967296"))) << "out of range keeps the value";
        EXPECT_EQ(4294967295u, parseValue(unsignedValue, String("-1"))) << "a minus sign wraps, as stream input does";
    }

    // Values outside Float's range keep 2.5. That covers 1e39 and -1e39 above the maximum, and
    // 1e-50 below the smallest magnitude. "inf" and a lone "." are rejected as well.
    TEST(Parsers, Reals)
    {
        const struct
        {
            const char* text;
            Float expected;
        } cases[] = {
            {"", 2.5f}, {"0.5", 0.5f}, {"1e3", 1000.0f}, {"-.25x", -0.25f}, {"abc", 2.5f}, {"inf", 2.5f}, {".", 2.5f},
            {"1e39", 2.5f}, {"-1e39", 2.5f}, {"1e-50", 2.5f}, {"3.4e38", 3.4e38f},
        };
        for (const auto& c : cases)
        {
            Float value = 2.5f;
            EXPECT_FLOAT_EQ(c.expected, parseValue(value, String(c.text))) << "'" << c.text << "'";
        }
        double wide = 1.0;
        // The text goes through Float first, so the double holds 0.1f widened rather than the
        // nearest double to 0.1.
        EXPECT_EQ(static_cast<double>(0.1f), parseValue(wide, String("0.1"))) << "doubles are read with Float precision";
        Ogre::Degree angle(10);
        EXPECT_FLOAT_EQ(90.0f, parseValue(angle, String("90")).valueDegrees());
        // The empty text keeps the 90 degrees stored by the previous line.
        EXPECT_FLOAT_EQ(90.0f, parseValue(angle, String("")).valueDegrees());
    }

    // Recognised words set the value regardless of case, and "10" counts as true. A leading space
    // makes " yes" unrecognised, so it keeps false.
    TEST(Parsers, Booleans)
    {
        const sBoolCase cases[] = {
            {"Yes", false, true}, {"TRUE", false, true}, {"1", false, true},   {"10", false, true},
            {"no", true, false},  {"False", true, false}, {"0", true, false},  {"off", true, true},
            {"off", false, false}, {"", true, true},      {" yes", false, false},
        };
        for (const sBoolCase& c : cases)
        {
            Bool value = c.start;
            EXPECT_EQ(c.expected, parseValue(value, String(c.text))) << "'" << c.text << "'";
        }
    }

    // A Vector2 needs exactly two parts, separated by any whitespace; one part or three keep the
    // start. A part that is not a number, as in "a 4", is read as 0.
    TEST(Parsers, Vectors)
    {
        const Vector2 start(7, 8);
        const sVectorCase cases[] = {
            {"3", start},           {"3 4", Vector2(3, 4)}, {"3 4 5", start},          {"", start},
            {"3\t\n4", Vector2(3, 4)}, {"  1.5   -2 ", Vector2(1.5f, -2)}, {"a 4", Vector2(0, 4)},
        };
        for (const sVectorCase& c : cases)
        {
            Vector2 value = start;
            EXPECT_EQ(c.expected, parseValue(value, String(c.text))) << "'" << c.text << "'";
        }
        Vector3 v(1, 2, 3);
        // A Vector3 given only two parts keeps all three components.
        EXPECT_EQ(Vector3(1, 2, 3), parseValue(v, String("4 5")));
        EXPECT_EQ(Vector3(4, 5, 6), parseValue(v, String("4 5 6")));

        FloatRect rect(1, 2, 3, 4);
        // The text gives x, y, width and height. So 10 20 30 40 gives right 10 + 30 = 40 and
        // bottom 20 + 40 = 60.
        parseValue(rect, String("10 20 30 40"));
        EXPECT_EQ(FloatRect(10, 20, 40, 60), rect);
        parseValue(rect, String(""));
        EXPECT_EQ(FloatRect(10, 20, 40, 60), rect) << "a rectangle without four parts stays as it was";
    }

    TEST(Parsers, Colours)
    {
        // Six hex digits give an opaque colour. With eight, the leading byte is alpha, so 80 is
        // 128 and 128 / 255. Three or four decimal parts give RGB or RGBA.
        const sColorCase cases[] = {
            {"00FF00", Color(0, 1, 0, 1)},
            {"8000FF00", Color(0, 1, 0, 128 / 255.0f)},
            {"FF8000", Color(1, 128 / 255.0f, 0, 1)},
            {"0xffffffff", Color(1, 1, 1, 1)},
            {"1 0 0", Color(1, 0, 0, 1)},
            {"1 0 0 0.5", Color(1, 0, 0, 0.5f)},
            {"12345", kUnchanged},     // fewer than six characters: number form with one part
            {"", kUnchanged},
            {"#FF0000", kUnchanged},   // no hexadecimal digit at the start
            {"1FFFFFFFFF", kUnchanged}, // more than 32 bits
            {"1 0", kUnchanged},
        };
        for (const sColorCase& c : cases)
        {
            Color value = kUnchanged;
            EXPECT_TRUE(sameColor(c.expected, parseValue(value, UTFString(c.text)))) << "'" << c.text << "'";
        }
    }

    // Damaged input must neither throw nor alter the value it was meant to set.
    TEST(Parsers, DamagedTextsKeepTheValue)
    {
        auto read = [](const char* file) { return test::fuzzCase(std::string("values/") + file); };
        Color colour = kUnchanged;
        EXPECT_NO_THROW(parseValue(colour, read("colour_not_utf8.txt")));
        EXPECT_TRUE(sameColor(kUnchanged, colour));
        for (const char* file : {"float_tiny.txt", "float_huge_negative_exponent.txt"})
        {
            Float value = 2.5f;
            EXPECT_FLOAT_EQ(2.5f, parseValue(value, read(file))) << file << " is out of Float range";
        }
    }

    // Each raw byte string is paired with whether isUtf8 accepts it.
    TEST(Parsers, Utf8Check)
    {
        const struct
        {
            const char* text;
            bool utf8;
        } cases[] = {
            {"", true},           {"plain", true},         {"\xC3\xA9t\xC3\xA9", true}, {"\xF0\x9F\x8C\xB8", true},
            {"\xFF", false},      {"\xC3", false},         {"\xC0\xAF", false},     {"\xE0\x80\xAF", false},
            {"\xED\xA0\x80", false}, {"\xF4\x90\x80\x80", false}, {"a\x80", false},
        };
        for (const auto& c : cases)
            EXPECT_EQ(c.utf8, isUtf8(c.text)) << "'" << c.text << "'";
    }

    TEST(Parsers, Texts)
    {
        String text = "old";
        // Unlike numbers, empty text replaces the old string instead of being kept.
        EXPECT_EQ("", parseValue(text, UTFString("")));
        UTFString unicode;
        unicode.push_back(static_cast<UTFString::unicode_char>(0x00E9));
        // The single code point U+00E9 becomes two UTF-8 bytes.
        EXPECT_EQ("\xC3\xA9", parseValue(text, unicode)) << "Unicode text becomes UTF-8";
    }

    TEST(Geometry, RectanglesAndRotation)
    {
        // Rectangles are left, top, right, bottom. So (10, 20, 40, 60) is 30 wide and 40 high,
        // with its centre at (25, 40).
        const FloatRect r(10, 20, 40, 60);
        EXPECT_EQ(Vector2(30, 40), getRectSize(r));
        EXPECT_EQ(Vector2(25, 40), getRectCenter(r));
        EXPECT_EQ(r, makeRectXYWH(10, 20, 30, 40));
        EXPECT_EQ(r, makeRect(Vector2(10, 20), Vector2(40, 60)));
        FloatRect grown = r;
        // Inflating moves left and top out by (2, 3) and right and bottom out by the same amount.
        // A negative amount undoes it.
        inflateRect(grown, Vector2(2, 3));
        EXPECT_EQ(FloatRect(8, 17, 42, 63), grown);
        inflateRect(grown, Vector2(-2, -3));
        EXPECT_EQ(r, grown);

        EXPECT_FALSE(rectsDiffer(r, FloatRect(r)));
        EXPECT_TRUE(rectsDiffer(r, FloatRect(10, 20, 40, 61)));
        EXPECT_TRUE(rectsEqual(r, FloatRect(r)));

        // A quarter turn sends (1, 0) to (0, -1) and (0, 1) to (1, 0) in this convention.
        const Float quarter = Ogre::Math::HALF_PI;
        const Vector2 a = rotateVector2(Vector2(1, 0), quarter);
        EXPECT_NEAR(0, a.x, 1e-6);
        EXPECT_NEAR(-1, a.y, 1e-6);
        const Vector2 b = rotateVector2(Vector2(0, 1), quarter);
        EXPECT_NEAR(1, b.x, 1e-6);
        EXPECT_NEAR(0, b.y, 1e-6);

        Ogre::Matrix3 moved = makeRotationMatrix(quarter);
        // Row 2 carries the translation: (1, 0) rotates to (0, -1), and adding (5, 7) gives (5,
        // 6).
        moved[2][0] = 5;
        moved[2][1] = 7;
        const Vector2 c = transformVector2(Vector2(1, 0), moved);
        EXPECT_NEAR(5, c.x, 1e-6);
        EXPECT_NEAR(6, c.y, 1e-6) << "the third row translates";
        // A pure rotation matrix must agree with rotateVector2 at an arbitrary angle.
        const Vector2 d = transformVector2(Vector2(3, -2), makeRotationMatrix(0.3f));
        const Vector2 e = rotateVector2(Vector2(3, -2), 0.3f);
        EXPECT_NEAR(e.x, d.x, 1e-5);
        EXPECT_NEAR(e.y, d.y, 1e-5);
    }

    TEST(WriteStringToFile, MakesFoldersAndReplacesTheFileWhole)
    {
        // mkdtemp replaces the X's in place, giving each run its own folder.
        char pattern[] = "/tmp/vrx_write_XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        const String root = pattern;
        // The log and file manager are created first and live until the test ends, because the
        // writer reports through them.
        Ogre::LogManager logs;
        logs.createLog(root + "/test.log", true, false, true);
        cFileManager files;

        const String path = root + "/one/two/file.xml";
        UTFString text("<a b=\"1\"/>");
        text.push_back(static_cast<UTFString::unicode_char>(0x00E9));
        writeStringToFile(path, text);
        // Writing the same path twice checks that the file is replaced rather than appended to.
        writeStringToFile(path, text); // a second write replaces the first

        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        EXPECT_EQ("<a b=\"1\"/>\xC3\xA9", bytes.str()) << "UTF-8 bytes only, no signature, no terminating zero";
        struct stat info;
        // The writer goes through path + ".tmp", which must not remain after a successful write.
        EXPECT_NE(0, stat((path + ".tmp").c_str(), &info)) << "the temporary file is gone";

        // path is now a regular file, so nothing beneath it can be created, and the writer throws.
        EXPECT_THROW(writeStringToFile(path + "/below/a/file", text), Ogre::Exception);
        // Removing the whole tree also clears the log file made inside it.
        if (std::system(("rm -rf " + root).c_str()) != 0)
            ADD_FAILURE() << "could not remove " << root;
    }
}
