// Hit masks read from MASK files, asked for every pixel they say they have.
#include "FuzzTarget.h"
#include "FuzzWorld.h"

#include "vrxMask.h"
#include "vrxMaskResourceManager.h"

VRX_FUZZ_TARGET(mask)
{
    vrx::fuzz::cFuzzWorld& world = vrx::fuzz::cFuzzWorld::get();
    world.write(world.dataPath("fuzz.mask"), std::string(reinterpret_cast<const char*>(data), size));
    {
        vrx::MaskPtr mask = Ogre::static_pointer_cast<vrx::cMask>(
            vrx::cMaskResourceManager::getSingleton().load("fuzz.mask", "GameData"));
        unsigned hits = 0;
        for (vrx::UInt y = 0; y < mask->getHeight(); ++y)
            for (vrx::UInt x = 0; x < mask->getWidth(); ++x)
                hits += mask->isSet(x, y);
        (void)hits;
    }
    world.forgetResources();
}
