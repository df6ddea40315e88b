// The localised strings as the string table reads them at start-up, then looked up: each text the
// file gives, and one it does not.
#include "FuzzTarget.h"
#include "FuzzWorld.h"

#include "vrxStringManager.h"
#include "vrxXml.h"

#include <OgreDataStream.h>

VRX_FUZZ_TARGET(strings)
{
    vrx::fuzz::cFuzzWorld& world = vrx::fuzz::cFuzzWorld::get();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    world.write(world.dataPath("common/strings.xml"), bytes);
    world.forgetResources();
    vrx::cStringManager strings;
    strings.load();
    // The texts the file names, as a plain parse finds them.
    vrx::cXml document;
    document.load(Ogre::DataStreamPtr(new Ogre::MemoryDataStream("strings.xml", const_cast<char*>(bytes.data()),
                                                                  bytes.size())),
                  TIXML_ENCODING_UTF8);
    for (vrx::UInt i = 0; i < document.getElementsCount(); ++i)
    {
        vrx::iXml* entry = nullptr;
        vrx::iXml* text = nullptr;
        if (document.getChildAt(i, entry, nullptr) && entry && entry->getChild("text", text) && text)
            strings.getString(text->getValue());
    }
    strings.getString(vrx::UTFString("no such text"));
    world.forgetResources();
}
