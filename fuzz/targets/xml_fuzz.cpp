// XML documents as the engine loads them: up to three files a.xml, b.xml and c.xml whose elements
// may copy from each other (and from the folder "folder" or files that are not there), loaded as
// resources and then read through every kind of lookup.
#include "FuzzTarget.h"
#include "FuzzWorld.h"

#include "vrxXml.h"
#include "vrxXmlManager.h"

#include <OgreException.h>

#include <cstdlib>

namespace
{
    // Reads the tree the way screens and stores do, with a bound on how much is visited.
    void readTree(const vrx::cXml& element, unsigned& budget)
    {
        vrx::Int number = 0;
        vrx::Color colour;
        vrx::FloatRect rect;
        vrx::String text;
        vrx::WString wide;
        for (auto child = element.childrenBegin(); child != element.childrenEnd() && budget > 0; ++child, --budget)
        {
            element.getChildValue(child->first, number);
            element.getChildValue(child->first, colour);
            element.getChildValue(child->first, rect);
            element.getChildValue(child->first, text);
            element.getChildValue(child->first, wide);
            readTree(*static_cast<const vrx::cXml*>(child->second), budget);
        }
        for (auto attribute = element.attributesBegin(); attribute != element.attributesEnd(); ++attribute)
            vrx::parseValue(colour, element.getAttribute(attribute->first));
        vrx::iXml* at = nullptr;
        for (vrx::UInt i = 0; budget > 0 && element.getChildAt(i, at, &text); ++i, --budget)
            if (text.empty())
                std::abort();
    }
}

VRX_FUZZ_TARGET(xml)
{
    vrx::fuzz::cFuzzWorld& world = vrx::fuzz::cFuzzWorld::get();
    const std::vector<std::string> files = vrx::fuzz::splitFiles(data, size, 3);
    const char* const names[] = {"a.xml", "b.xml", "c.xml"};
    for (size_t i = 0; i < 3; ++i)
        world.write(world.dataPath(names[i]), i < files.size() ? files[i] : std::string());

    {
        vrx::XmlResourcePtr document = vrx::cXmlManager::loadDocument("a.xml");
        unsigned budget = 20000;
        readTree(*document->getXml(), budget);
        vrx::tXmlList all;
        document->getXml()->getChildrenDeep("a", all);
    }
    world.forgetResources();
}
