// RAW pictures decoded by the engine's codec, from a stream that knows its length.
#include "FuzzTarget.h"
#include "FuzzWorld.h"

#include <OgreDataStream.h>
#include <OgreException.h>
#include <OgreImage.h>

VRX_FUZZ_TARGET(raw)
{
    vrx::fuzz::cFuzzWorld::get();
    Ogre::DataStreamPtr stream(new Ogre::MemoryDataStream("fuzz.raw", const_cast<std::uint8_t*>(data), size, false, true));
    Ogre::Image image;
    try
    {
        image.load(stream, "rawimage");
    }
    catch (const Ogre::Exception&)
    {
        // A picture that does not decode is refused with the rendering library's error.
    }
}
