// The line breaks of wrapped text, checked as texts rather than pixels: every character measures
// 10 units, so a box 50 wide holds five. Boxes narrower than one character, and text whose box was
// never given a size, must still end in a finite number of lines.
#include "ui/utils/uiTextWrap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vrx
{
    namespace
    {
        // One string per output line; the tests compare whole vectors, so both the number of lines
        // and their order must match.
        typedef std::vector<std::wstring> tLines;

        // One wrapping to check: a paragraph, the box width and the style. In the table below,
        // style 0 breaks only at blanks, and any other value may also break inside words. The
        // `what` label is streamed into each failure message.
        struct sCase
        {
            const char* what;
            std::wstring paragraph;
            Float width;
            Int style;
            tLines expected;
        };

        // Counts calls of tenPerCharacter. Each wrapping resets it to 0 first, so it holds the
        // cost of one wrapping only.
        int g_measures = 0;

        // A wrapping that has measured this often has lost its way: stop it, so that a loop that
        // would never end fails the test instead of hanging it.
        struct sRunaway
        {
        };

        // Measures 10 units per character, so L"alpha" is 50 wide. Past 100000 calls it throws
        // sRunaway. ASSERT_NO_THROW reports that as a failure, and elsewhere the exception ends
        // the test as a failure.
        Float tenPerCharacter(const std::wstring& text)
        {
            if (++g_measures > 100000)
                throw sRunaway();
            return 10.0f * static_cast<Float>(text.size());
        }
    }

    TEST(TextWrap, BreaksFollowTheMeasuredWidth)
    {
        // Worked example for the third case: "alpha beta" measures 100 against a box of 60.
        // "alpha" measures 50 and fits, so the result is two lines. In "aa bb cc dd" at 50, "aa
        // bb" measures exactly 50 and still fits, so a line as wide as the box is allowed.
        const sCase cases[] = {
            {"fits as it is", L"one two", 100, 0, {L"one two"}},
            {"an empty paragraph", L"", 50, 0, {L""}},
            {"blanks: only the first word fits", L"alpha beta", 60, 0, {L"alpha", L"beta"}},
            {"inside words: the blank that starts the rest is trimmed", L"alpha beta", 60, 1, {L"alpha", L"beta"}},
            {"blanks: the longest fitting start", L"aa bb cc dd", 50, 0, {L"aa bb", L"cc dd"}},
            {"blanks: one line per word when only words fit", L"aaa bbb ccc", 35, 0, {L"aaa", L"bbb", L"ccc"}},
            {"blanks: a word wider than the box keeps its line", L"extraordinary", 50, 0, {L"extraordinary"}},
            {"blanks: a long word between short ones", L"a extraordinary b", 50, 0, {L"a", L"extraordinary", L"b"}},
            {"inside words: a long word is cut", L"abcdefghij", 40, 1, {L"abcd", L"efgh", L"ij"}},
            {"inside words: the halving search need not find the longest start", L"abcdefghij", 90, 1, {L"abcdefgh", L"ij"}},
            {"inside words: blanks first", L"ab cdefgh", 50, 1, {L"ab", L"cdef", L"gh"}},
            {"any style other than 0 breaks inside words", L"abcdefghij", 40, 7, {L"abcd", L"efgh", L"ij"}},
            {"a text of a box without size, blanks", L"ab cd", 1, 0, {L"ab", L"cd"}},
            {"a character wider than the box stays alone", L"WW", 5, 1, {L"W", L"W"}},
            {"a text of a box without size, inside words", L"ab c", 1, 1, {L"a", L"b", L"c"}},
            {"only blanks in a narrow box", L"   ", 5, 1, {L" ", L" ", L" "}},
        };
        // Each case starts from a zero count, so the bound below applies to that case alone.
        for (const sCase& c : cases)
        {
            g_measures = 0;
            EXPECT_EQ(c.expected, wrapParagraph(c.paragraph, c.width, c.style, &tenPerCharacter)) << c.what;
            // 200 measures is far below the runaway limit. This checks that wrapping stays cheap,
            // not merely that it ends.
            EXPECT_LT(g_measures, 200) << c.what;
        }
    }

    // When every string measures 0, no line can be wider than the box. The paragraph therefore
    // comes back as a single line even in a box only 1 wide.
    TEST(TextWrap, TextThatMeasuresNothingIsNeverBroken)
    {
        // A line without a font has no width: nothing to wrap, in either style.
        for (Int style : {0, 1})
            EXPECT_EQ(tLines{L"no font at all"}, wrapParagraph(L"no font at all", 1, style, [](const std::wstring&) { return 0.0f; }));
    }

    TEST(TextWrap, LongTextsInBoxesNarrowerThanAnyCharacterEnd)
    {
        // Builds 300 characters: letters cycle from a to z, and every seventh character (i % 7 ==
        // 6) is a blank.
        std::wstring text;
        for (int i = 0; i < 300; ++i)
            text += i % 7 == 6 ? L' ' : static_cast<wchar_t>(L'a' + i % 26);
        for (Int style : {0, 1})
        {
            // A width of 0.5 is narrower than any single character, which measures 10.
            const tLines lines = wrapParagraph(text, 0.5f, style, &tenPerCharacter);
            // Since each line holds at least one character, there can never be more lines than
            // characters.
            EXPECT_LE(lines.size(), text.size()) << "style " << style;
            std::wstring joined;
            for (const std::wstring& line : lines)
                joined += line;
            // Only non-blank characters are counted, because blanks at a break may be trimmed.
            // Every letter must still appear somewhere in the output.
            EXPECT_EQ(text.size() - std::count(text.begin(), text.end(), L' '),
                      joined.size() - std::count(joined.begin(), joined.end(), L' '))
                << "no letter lost, style " << style;
        }
    }

    TEST(TextWrap, EveryWidthEndsInEveryStyle)
    {
        // Covers negative, zero, sub-character, exact-multiple and huge widths.
        const Float widths[] = {-1000.0f, -10.0f, -0.5f, 0.0f, 0.5f, 10.0f, 35.0f, 1e9f};
        // Covers an empty text, a single letter, leading and trailing blanks, one long word and a
        // text of blanks only.
        const std::wstring texts[] = {L"", L"a", L"alpha beta", L" lead and trail ", L"abcdefghijklmnop", L"   "};
        for (Int style : {0, 1, 2})
            for (Float width : widths)
                for (const std::wstring& text : texts)
                {
                    g_measures = 0;
                    tLines lines;
                    // On a runaway, the thrown sRunaway fails here and stops the whole test at the
                    // first failing combination.
                    ASSERT_NO_THROW(lines = wrapParagraph(text, width, style, &tenPerCharacter))
                        << "width " << width << ", style " << style;
                    EXPECT_FALSE(lines.empty());
                    // The +1 allows for the single empty line that an empty text produces, as in
                    // "an empty paragraph" above.
                    EXPECT_LE(lines.size(), text.size() + 1) << "width " << width << ", style " << style;
                    std::wstring joined;
                    for (const std::wstring& line : lines)
                        joined += line;
                    EXPECT_EQ(text.size() - std::count(text.begin(), text.end(), L' '),
                              joined.size() - std::count(joined.begin(), joined.end(), L' '))
                        << "no letter lost, width " << width << ", style " << style;
                }
    }
}
