// XML documents: child order, typed child reads, the copy attribute within one file and across
// files, copy chains that lead back to themselves, files that do not parse, and damaged files
// (text that is not UTF-8, copies of missing files or folders, deep nesting, many siblings, too
// many attributes, copy bombs of elements and of attributes) that are logged while the load goes
// on within its bounds.
#include "ConfigFixture.h"
#include "FuzzCases.h"
#include "vrxResourceLocations.h"
#include "vrxXml.h"
#include "vrxXmlManager.h"

#include <OgreResourceGroupManager.h>
#include <gtest/gtest.h>

#include <functional>

namespace vrx
{
    namespace
    {
        // Each document is written under data/ and its folder is added to the "GameData" group. It
        // is then loaded through cXmlManager, and the resource is kept in m_held until TearDown.
        class XmlTest : public test::ConfigFixture
        {
        protected:
            void SetUp() override
            {
                test::ConfigFixture::SetUp();
                addLocations({"data"});
            }

            void TearDown() override
            {
                // The held resources are released before the base fixture's teardown, the reverse
                // of the order SetUp takes things in.
                m_held.clear();
                test::ConfigFixture::TearDown();
            }

            // Parses a document of that name as a resource and keeps it loaded for the test.
            cXml* document(const std::string& name, const std::string& text)
            {
                writeData("data/" + name, text);
                // The last argument makes the location recursive, so names with folders such as
                // common/buttons.xml are found under data/.
                Ogre::ResourceGroupManager::getSingleton().addResourceLocation(m_dir + "/data", "FileSystem", "GameData",
                                                                               true);
                // getXml hands out a raw pointer that lasts only while the resource stays loaded,
                // since unload makes it null. Keeping the resource here keeps the tree the test
                // reads alive.
                m_held.push_back(cXmlManager::loadDocument(name));
                return m_held.back()->getXml();
            }

            // The attribute a of each child with that tag, joined by commas.
            static std::string attributesOf(const iXml* element, const std::string& tag, const std::string& a)
            {
                tXmlList children;
                element->getChildren(tag, children);
                std::string joined;
                for (const iXml* child : children)
                    joined += (joined.empty() ? "" : ",") + child->getAttribute(a);
                return joined;
            }

            std::vector<XmlResourcePtr> m_held;
        };
    }

    TEST_F(XmlTest, ChildrenComeByTagThenDocumentOrder)
    {
        // getChildAt orders by tag name first, then by document order within one tag. <b/><a
        // x=1/><b y=2/><a x=3/> therefore reads a1, a3, b, b2.
        cXml* root = document("order.xml", "<r><b/><a x='1'/><b y='2'/><a x='3'/></r>");
        std::vector<std::string> seen;
        for (UInt i = 0; i < root->getChildrenCount(); ++i)
        {
            iXml* child = nullptr;
            String tag;
            ASSERT_TRUE(root->getChildAt(i, child, &tag));
            seen.push_back(tag + child->getAttribute("x") + child->getAttribute("y"));
        }
        EXPECT_EQ((std::vector<std::string>{"a1", "a3", "b", "b2"}), seen);
        iXml* none = nullptr;
        // Index 4 is one past the four children, so the call fails and leaves the out pointer
        // null.
        EXPECT_FALSE(root->getChildAt(4, none, nullptr));
        EXPECT_EQ(nullptr, none);
        EXPECT_EQ(2u, root->countChildren("a"));
        // A missing attribute reads as an empty string, not as a failure.
        EXPECT_EQ("", root->getAttribute("missing"));

        tXmlList deep;
        cXml* nested = document("deep.xml", "<r><a n='1'><a n='2'/></a><b><a n='3'/></b></r>");
        // getChildrenDeep counts matches at any depth: the a inside a and the a inside b both
        // count, giving 3.
        EXPECT_EQ(3u, nested->getChildrenDeep("a", deep));
        std::map<String, String> filter{{"n", "1"}};
        tXmlList found;
        // Only the a whose n equals the filter's "1" passes.
        EXPECT_EQ(1u, nested->findChildren("a", filter, found));
    }

    TEST_F(XmlTest, ChildValues)
    {
        cXml* root = document("values.xml", "<r><n>7</n><empty></empty><v>3 4</v><t>  two   words </t><bad>x</bad></r>");
        Int n = 5;
        EXPECT_TRUE(root->getChildValue("n", n));
        EXPECT_EQ(7, n);
        n = 5;
        EXPECT_TRUE(root->getChildValue("empty", n)) << "an empty child keeps the value but is found";
        EXPECT_EQ(5, n);
        // A text that is not a number is found and also leaves n at 5. A true result therefore
        // does not mean the value was parsed.
        EXPECT_TRUE(root->getChildValue("bad", n));
        EXPECT_EQ(5, n);
        // Only a missing child makes the read return false.
        EXPECT_FALSE(root->getChildValue("missing", n));
        Vector2 v;
        EXPECT_TRUE(root->getChildValue("v", v));
        EXPECT_EQ(Vector2(3, 4), v);
        String text = "old";
        EXPECT_TRUE(root->getChildValue("empty", text));
        EXPECT_EQ("", text) << "texts take the child's text even when it is empty";
        EXPECT_TRUE(root->getChildValue("t", text));
        EXPECT_EQ("two words", text) << "white space in element text is condensed";
        EXPECT_EQ("values.xml", root->getValue().asUTF8()) << "a root without text reports the document's name";
    }

    TEST_F(XmlTest, CopyWithinOneDocument)
    {
        // Deep copies from Group, which comes after it in the file, while Later copies the same
        // element once Group is built. Merged names its own file before the bar.
        cXml* root = document("ui.xml",
                              "<r>"
                              "<Base Size='10' Color='red'><Text Font='big'/>base text</Base>"
                              "<Ok copy='Base' Size='20'/>"
                              "<Deep copy='/Group/Inner/' />"
                              "<Group><Inner Name='in'/></Group>"
                              "<Three><a n='1'/><a n='2'/><a n='3'/></Three>"
                              "<Merged copy='ui.xml|Three'><a own='yes'/></Merged>"
                              "<Later copy='Group/Inner'/>"
                              "</r>");
        iXml* ok = nullptr;
        ASSERT_TRUE(root->getChild("Ok", ok));
        EXPECT_EQ("20", ok->getAttribute("Size")) << "the element's own attribute wins";
        EXPECT_EQ("red", ok->getAttribute("Color"));
        // The copy attribute itself is used up, not kept on the element.
        EXPECT_EQ("", ok->getAttribute("copy"));
        EXPECT_EQ("big", attributesOf(ok, "Text", "Font"));
        EXPECT_EQ("", ok->getValue().asUTF8()) << "text is not copied";

        iXml* deep = nullptr;
        ASSERT_TRUE(root->getChild("Deep", deep));
        // The whole copy is dropped: Deep has no attributes, and the log names the file and the
        // unresolved path exactly once.
        EXPECT_EQ(0u, deep->getAttributesCount()) << "a copy from an element built later is unresolved";
        EXPECT_EQ(1u, linesWith("Error: Xml parsing error (ui.xml) : 'copy'='/Group/Inner/' xml-path is not resolved").size());

        iXml* later = nullptr;
        ASSERT_TRUE(root->getChild("Later", later));
        EXPECT_EQ("in", later->getAttribute("Name"));

        iXml* merged = nullptr;
        ASSERT_TRUE(root->getChild("Merged", merged));
        // The three copied a children stay three rather than becoming four, so the own child is
        // merged into one of them, not appended.
        EXPECT_EQ("1,2,3", attributesOf(merged, "a", "n")) << "naming the document itself is the same as no file";
        EXPECT_EQ("yes,,", attributesOf(merged, "a", "own")) << "the own child refines the first copied one";
    }

    TEST_F(XmlTest, CopyFromAnotherDocument)
    {
        // buttons.xml is never loaded by name. It is reached only through the copy path, a file
        // under data/ and then a path of element names inside it.
        writeData("data/common/buttons.xml", "<lib><Buttons><Big W='100' H='40'><Label Font='title'/></Big></Buttons></lib>");
        cXml* root = document("screen.xml", "<s><Play copy='common/buttons.xml|Buttons/Big' W='120'/></s>");
        iXml* play = nullptr;
        ASSERT_TRUE(root->getChild("Play", play));
        EXPECT_EQ("120", play->getAttribute("W"));
        EXPECT_EQ("40", play->getAttribute("H"));
        EXPECT_EQ("title", attributesOf(play, "Label", "Font"));
        // Any log line that names an .xml file would show up in this search.
        EXPECT_TRUE(linesWith(".xml").empty()) << "a copy that resolves says nothing about either file";

        // A file that is not there is logged with the element, and the rest of the document is read.
        cXml* missing = document("broken.xml", "<s><X copy='nowhere.xml|A' own='1'/></s>");
        EXPECT_EQ(1u, linesWith("Error: Xml parsing error (broken.xml) : element 'X' : 'copy'='nowhere.xml|A' is left out: ").size());
        // X keeps its own attribute although its copy was dropped.
        EXPECT_EQ("1", attributesOf(missing, "X", "own"));
    }

    TEST_F(XmlTest, CopyChainsThatLeadBackStop)
    {
        // a copies from b while b copies from a: the second link is refused, the first succeeds.
        writeData("data/b.xml", "<r><B copy='a.xml|A' Bee='1'/></r>");
        // Loading a.xml starts loading b.xml through FromB, and b's B then asks for a.xml while a
        // is still being parsed. That request is refused and logged twice: once as an unresolved
        // path in b.xml and once as a cyclic link.
        cXml* a = document("a.xml", "<r><A Ay='1'/><FromB copy='b.xml|B'/></r>");
        iXml* fromB = nullptr;
        ASSERT_TRUE(a->getChild("FromB", fromB));
        EXPECT_EQ("1", fromB->getAttribute("Bee"));
        EXPECT_EQ("", fromB->getAttribute("Ay")) << "b's copy from a was refused";
        EXPECT_EQ(1u, linesWith("Error: Xml parsing error (b.xml) : 'copy'='a.xml|A' xml-path is not resolved").size());
        EXPECT_EQ(1u, linesWith("Error: Unresolved mutual cyclic links of 'copy' attributes. 'a.xml' in parsing progress "
                                "now, but from other 'b.xml' xml-file trying to resolve 'copy' attribute.")
                          .size());

        // A longer ring: c -> d -> e -> c.
        writeData("data/d.xml", "<r><D copy='e.xml|E'/></r>");
        writeData("data/e.xml", "<r><E copy='c.xml|C' e='1'/></r>");
        // In the ring c → d → e → c, only the link that reaches back to c, the one from e, is
        // refused. E's own e='1' still flows back through D into C.
        cXml* c = document("c.xml", "<r><C copy='d.xml|D'/></r>");
        iXml* start = nullptr;
        ASSERT_TRUE(c->getChild("C", start));
        EXPECT_EQ("1", start->getAttribute("e"));
        EXPECT_EQ(1u, linesWith("'c.xml' in parsing progress now, but from other 'e.xml'").size());

        // Within one document: an element that copies itself or its own ancestor.
        cXml* self = document("self.xml", "<r><Loop copy='Loop' k='1'/><Outer><Inner copy='Outer'/></Outer></r>");
        iXml* outer = nullptr;
        ASSERT_TRUE(self->getChild("Outer", outer));
        iXml* inner = nullptr;
        ASSERT_TRUE(outer->getChild("Inner", inner));
        // Inner copies its own ancestor, which is not finished when Inner is read. Inner gets no
        // children, and the path is logged as unresolved.
        EXPECT_EQ(0u, inner->getChildrenCount());
        EXPECT_EQ(1u, linesWith("(self.xml) : 'copy'='Outer' xml-path is not resolved").size());
    }

    TEST_F(XmlTest, MalformedDocumentsAreLoggedWithTheirName)
    {
        // The unclosed <a> fails the whole parse. The root keeps no children or attributes, its
        // value falls back to the document's name, and isParsed is false.
        cXml* broken = document("broken.xml", "<r><a x='1'></r>");
        EXPECT_EQ(0u, broken->getChildrenCount());
        EXPECT_EQ(0u, broken->getAttributesCount());
        EXPECT_EQ("broken.xml", broken->getValue().asUTF8());
        ASSERT_EQ(1u, linesWith("Error: Error while parsing 'broken.xml' xml: ").size());
        EXPECT_TRUE(m_held.back()->isParsed() == false);

        // A UTF-16 little-endian byte-order mark followed by <r/> in 16-bit units. The explicit
        // length of 10 keeps the zero bytes that a C string would stop at.
        document("utf16.xml", std::string("\xFF\xFE<\0r\0/\0>\0", 10));
        const std::vector<std::string> utf16 = linesWith("Error: Error while parsing 'utf16.xml' xml: ");
        ASSERT_EQ(1u, utf16.size());
        EXPECT_NE(std::string::npos, utf16[0].find(". Check encoding!")) << utf16[0];

        // CR LF breaks inside element text are condensed like any other white space, leaving one
        // space between the words.
        cXml* windows = document("crlf.xml", "<r>\r\n<a>one\r\ntwo</a>\r\n</r>");
        String text;
        EXPECT_TRUE(windows->getChildValue("a", text));
        EXPECT_EQ("one two", text);
    }

    TEST_F(XmlTest, OneResourcePerNameAndReloadRebuilds)
    {
        cXml* first = document("shared.xml", "<r><a/></r>");
        XmlResourcePtr again = cXmlManager::loadDocument("shared.xml");
        // A second load of the same name returns the same tree pointer instead of parsing the file
        // again.
        EXPECT_EQ(first, again->getXml()) << "a second request shares the parsed tree";
        again->unload();
        EXPECT_EQ(nullptr, again->getXml());
        // load parses the file again after unload, building a new tree.
        again->load();
        ASSERT_NE(nullptr, again->getXml());
        EXPECT_EQ(1u, again->getXml()->countChildren("a"));
    }

    TEST_F(XmlTest, DamagedFilesAreLoggedAndTheLoadGoesOnWithinItsBounds)
    {
        // Each row holds a file from the fuzz cases, the log line it must produce exactly once,
        // and a check on what the load kept.
        struct Row
        {
            const char* file; // in tests/fuzz_cases/settings
            const char* logged;
            std::function<void(const cXml&)> check;
        };
        // Whatever the row's damage drops, graph keeps its resolution and exactly one sound
        // element remains.
        auto graphKeepsItsOwn = [](const cXml& root) {
            iXml* graph = nullptr;
            ASSERT_TRUE(root.getChild("graph", graph));
            EXPECT_EQ("800 600", graph->getAttribute("resolution"));
            EXPECT_EQ(1u, root.countChildren("sound"));
        };
        // Only nested40k loses the whole tree, since it has no children left. The other rows keep
        // what was read within the limits named in their log lines.
        const Row rows[] = {
            {"bad_utf8_text.xml", "Error: Xml parsing error (common/settings.xml) : element 'main' : text that is not UTF-8 is left out",
             graphKeepsItsOwn},
            {"copy_missing.xml", "Error: Xml parsing error (common/settings.xml) : element 'graph' : 'copy'='gone.xml|x' is left out",
             graphKeepsItsOwn},
            {"copy_dir.xml", "Error: Xml parsing error (common/settings.xml) : element 'graph' : 'copy'='common|x' is left out: "
                             "'common' is not read whole", graphKeepsItsOwn},
            {"nested40k.xml", "Error: Error while parsing 'common/settings.xml' xml: elements nested deeper than 256 levels",
             [](const cXml& root) { EXPECT_EQ(0u, root.getChildrenCount()); }},
            {"copy_bomb24.xml",
             "Error: Xml parsing error (common/settings.xml) : more than 50000 elements, copies included; the rest is left out",
             graphKeepsItsOwn},
            {"copy_attributes.xml",
             "Error: Xml parsing error (common/settings.xml) : more than 100000 attributes or 4194304 bytes of them, "
             "copies included; the rest is left out",
             graphKeepsItsOwn},
            {"copy_attribute_bytes.xml",
             "Error: Xml parsing error (common/settings.xml) : more than 100000 attributes or 4194304 bytes of them, "
             "copies included; the rest is left out",
             graphKeepsItsOwn},
        };
        // Files are opened as the game opens them: a folder's name finds the folder.
        cResourceLocator locator;
        // The listener makes names resolve as the game resolves them, which the copy_dir row
        // depends on. It is cleared after the loop.
        Ogre::ResourceGroupManager::getSingleton().setLoadingListener(&locator);
        writeData("data/common/other.xml", "<r/>");
        for (const Row& row : rows)
        {
            SCOPED_TRACE(row.file);
            // The log is cleared for each row, so linesWith counts only this row's lines.
            m_lines.clear();
            const cXml* root = document("common/settings.xml", test::fuzzCase(std::string("settings/") + row.file));
            // Every row is read at least in part, yet none counts as parsed whole.
            EXPECT_FALSE(m_held.back()->isParsed()) << "read, but not whole";
            EXPECT_EQ(1u, linesWith(row.logged).size()) << ::testing::PrintToString(linesWith("Error"));
            row.check(*root);
            // Dropping the held pointer and every managed resource makes the next row's document
            // of the same name parse fresh rather than share the earlier tree.
            m_held.clear();
            cXmlManager::getSingleton().removeAll();
        }
        Ogre::ResourceGroupManager::getSingleton().setLoadingListener(nullptr);
    }

    TEST_F(XmlTest, ALoadThatLeftSomethingOutLeavesNoTraceForTheNextLoadOfItsName)
    {
        document("again.xml", "<r><a copy='gone.xml|x'/></r>");
        m_held.clear();
        cXmlManager::getSingleton().removeAll();
        // The first load logged a left-out copy. After removeAll, the same name is loaded from new
        // text, and its copy of 'a' resolves against this new tree.
        const cXml* root = document("again.xml", "<r><a k='1'/><b copy='a'/></r>");
        iXml* b = nullptr;
        ASSERT_TRUE(root->getChild("b", b));
        EXPECT_EQ("1", b->getAttribute("k")) << "the copy reads the new tree, not the one that is gone";
    }

    TEST_F(XmlTest, NestingAndAttributesAreCountedAsTheParserReadsThem)
    {
        // For example, nested(2, "x") gives "<e><e>x</e></e>", and attributes(2, "v") gives "<r><e
        // a0='v' a1='v'/></r>".
        auto nested = [](int depth, const std::string& inner) {
            std::string text;
            for (int i = 0; i < depth; ++i)
                text += "<e>";
            text += inner;
            for (int i = 0; i < depth; ++i)
                text += "</e>";
            return text;
        };
        auto attributes = [](int count, const std::string& value) {
            std::string text = "<r><e";
            for (int i = 0; i < count; ++i)
                text += " a" + std::to_string(i) + "='" + value + "'";
            return text + "/></r>";
        };
        // 256 levels pass and 257 fail. Self-closing elements add no depth. Tags inside quoted
        // values, comments and CDATA are text, so 255 levels plus that inner part pass. The
        // closing tags inside r's value do not lower the count, so <r> over 256 e is 257 levels
        // and fails. An element takes 256 attributes but not 257.
        const struct
        {
            const char* what;
            std::string text;
            // The isParsed value the row expects.
            bool whole;
        } rows[] = {
            {"at the limit", nested(256, ""), true},
            {"one past it", nested(257, ""), false},
            {"empty elements do not nest", "<r>" + std::string(1000, ' ') + nested(100, "<x/><x/><x/>") + "</r>", true},
            {"markup inside values, comments and sections is text",
             nested(255, "<a v='<b><b>' w=\"<c>\"/><!-- <d><d> --><![CDATA[<f><f>]]>"), true},
            {"closing tags inside a value do not unwind", "<r v='</r></r>'>" + nested(256, "") + "</r>", false},
            {"attributes at the limit", attributes(256, "x=y"), true},
            {"one attribute past it", attributes(257, ""), false},
        };
        for (const auto& row : rows)
        {
            document("deep.xml", row.text);
            EXPECT_EQ(row.whole, m_held.back()->isParsed()) << row.what;
            m_held.clear();
            cXmlManager::getSingleton().removeAll();
        }
    }

    TEST_F(XmlTest, ManySiblingsAreReadInTurnAndByIndex)
    {
        // 40000 siblings with one tag still parse whole.
        const cXml* root = document("siblings.xml", test::fuzzCase("settings/siblings40k.xml"));
        EXPECT_TRUE(m_held.back()->isParsed());
        EXPECT_EQ(40000u, root->countChildren("p"));

        const cXml* mixed = document("mixed.xml", "<r><b i='0'/><a i='1'/><b i='2'/><a i='3'/></r>");
        const char* expected[] = {"1", "3", "0", "2"};
        // Asking for indexes out of order, and asking for 3 twice, returns the same child for each
        // index. In tag-then-document order these are i=1, 3, 0, 2.
        for (UInt index : {3u, 1u, 2u, 0u, 3u})
        {
            iXml* child = nullptr;
            ASSERT_TRUE(mixed->getChildAt(index, child, nullptr));
            EXPECT_EQ(expected[index], child->getAttribute("i")) << "index " << index;
        }
    }

    TEST(XmlEscape, SpecialCharactersBecomeReferences)
    {
        // Ampersand, angle brackets, both quotes and the newline become references, while the
        // bytes at or above 0x80 pass through unchanged.
        EXPECT_EQ("a&amp;b&lt;c&gt;&quot;d&apos;&#xA;\xC3\xA9", escapeXml("a&b<c>\"d'\n\xC3\xA9"));
    }
}
