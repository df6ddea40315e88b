// The words of the shipped texts: every text the player reads calls each thing by the one name the
// glossary, data/GLOSSARY.md, chooses for it, and none by a name the glossary replaces. A replaced
// name in lower case is found in any case, one with capitals only as written; only whole words count.
#include "EffectsFixture.h"
#include "ShippedTexts.h"

#include <OgreResourceGroupManager.h>
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace vrx::test
{
    namespace
    {
        // One row of the glossary's table: its first cell and the names listed in its second.
        struct sGlossaryRow
        {
            // The first cell as written. It may hold several chosen names separated by commas,
            // which the first test splits with commaList.
            std::string name;
            std::vector<std::string> replaced;
        };

        // Strips spaces only, not tabs. "  ab  " gives "ab". A text of nothing but spaces gives an
        // empty string, because find_first_not_of then returns npos.
        std::string trimmed(const std::string& text)
        {
            const size_t first = text.find_first_not_of(' ');
            const size_t last = text.find_last_not_of(' ');
            return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
        }

        // Splits a cell at commas and trims each item. Items that are empty after trimming, or are
        // only the dash "–", are dropped, so "a, b ,, –" gives {"a", "b"} and a lone "–" gives an
        // empty list.
        std::vector<std::string> commaList(const std::string& cell)
        {
            std::vector<std::string> out;
            std::stringstream items(cell);
            std::string item;
            while (std::getline(items, item, ','))
                if (!trimmed(item).empty() && trimmed(item) != "–")
                    out.push_back(trimmed(item));
            return out;
        }

        // The rows of the glossary's table: "| name | replaced, replaced | where |".
        std::vector<sGlossaryRow> glossary()
        {
            std::ifstream file(std::string(VRX_TEST_SOURCE_DIR) + "/data/GLOSSARY.md");
            std::vector<sGlossaryRow> rows;
            std::string line;
            while (std::getline(file, line))
            {
                // Only lines that begin with "| " are read as table rows. A separator written
                // "|---|" begins with "|-" and is skipped here.
                if (line.rfind("| ", 0) != 0)
                    continue;
                std::vector<std::string> cells;
                // Dropping the leading bar makes the first cell the name rather than an empty
                // string. After the closing bar nothing is left, so "| a | b | c |" gives exactly
                // three cells.
                std::stringstream parts(line.substr(1));
                std::string cell;
                while (std::getline(parts, cell, '|'))
                    cells.push_back(trimmed(cell));
                // The header row, whose first cell is "Name", is skipped, and so are rows with
                // fewer than three cells. The third cell is read but not kept.
                if (cells.size() >= 3 && cells[0] != "Name")
                    rows.push_back({cells[0], commaList(cells[1])});
            }
            return rows;
        }

        // Builds a whole-word matcher for one replaced name. Any letter outside A–Z counts as a
        // boundary, as do the start and end of the text. So "hut" matches "hut's" and "hut2" but
        // not "shutter".
        std::regex wordPattern(const std::string& name)
        {
            // Puts a backslash before each regex special character; "$&" inserts the whole match.
            // This way "a.b" matches only a literal dot.
            const std::string escaped = std::regex_replace(name, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
            // One capital letter anywhere makes the match case-sensitive; an all-lower-case name
            // is matched in any case.
            const bool exact = std::any_of(name.begin(), name.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
            const std::string pattern = "(^|[^A-Za-z])" + escaped + "($|[^A-Za-z])";
            return exact ? std::regex(pattern) : std::regex(pattern, std::regex::icase);
        }

        class ShippedWords : public EffectsFixture
        {
        protected:
            void SetUp() override
            {
                EffectsFixture::SetUp();
                // On top of the fixture's setup, the shipped Data.pack is registered as a zip
                // archive in the GameData group. The last argument makes the location recursive.
                Ogre::ResourceGroupManager::getSingleton().addResourceLocation(std::string(VRX_TEST_DATA_DIR) + "/Data.pack",
                                                                               "Zip", "GameData", true);
            }
        };
    }

    // Each chosen name, after its cell is split at commas, must differ from every replaced name of
    // every row, its own row included. The comparison is exact and case-sensitive.
    TEST(Glossary, ChoosesOneNameForEachThingAndReplacesNoChosenName)
    {
        const std::vector<sGlossaryRow> rows = glossary();
        // If the file fails to open, no rows are read and every check below would pass with
        // nothing checked; this floor stops that.
        ASSERT_GE(rows.size(), 15u) << "the glossary's table is read";
        for (const sGlossaryRow& row : rows)
            for (const std::string& name : commaList(row.name))
                for (const sGlossaryRow& other : rows)
                    for (const std::string& replaced : other.replaced)
                        EXPECT_NE(name, replaced) << "\"" << name << "\" is both chosen and replaced";
    }

    TEST_F(ShippedWords, NoTextUsesANameTheGlossaryReplaces)
    {
        const tShippedTexts texts = allShippedTexts();
        // Just as with the glossary, too few texts would let the search below pass with nothing
        // checked.
        ASSERT_GT(texts.size(), 400u) << "the texts of the packs are read";
        for (const sGlossaryRow& row : glossary())
            for (const std::string& replaced : row.replaced)
            {
                // The pattern is built once per replaced name and reused for every text.
                const std::regex pattern = wordPattern(replaced);
                for (const sShippedText& text : texts)
                    EXPECT_FALSE(std::regex_search(text.text.asUTF8(), pattern))
                        << text.where << ": \"" << text.text.asUTF8() << "\" says \"" << replaced << "\"; the glossary's name is \""
                        << row.name << "\"";
            }
    }
}
