/*
 * Parses text into a document that the caller's vector keeps, so the returned root lives as long
 * as that entry does.
 */
#include "XmlText.h"

#include <OgreDataStream.h>
#include <gtest/gtest.h>

namespace vrx::test
{
    iXml* parseElement(std::vector<std::unique_ptr<cXml>>& documents, const String& text)
    {
        documents.emplace_back(new cXml());
        Ogre::DataStreamPtr stream(new Ogre::MemoryDataStream("element.xml", const_cast<char*>(text.data()), text.size()));
        // A failed parse fails the test without stopping it and shows the text.
        EXPECT_TRUE(documents.back()->load(stream, TIXML_ENCODING_UTF8)) << text;
        return documents.back().get();
    }
}
