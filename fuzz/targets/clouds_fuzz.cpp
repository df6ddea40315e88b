// The clouds file as the main menu's sky reads it: a cloud of each variant the game's generator
// draws, made from the file and flown across the screen for a while of frames. Nothing the file
// says may stop the program; the sky and any cloud still flying go at the end of the input.
#include "FuzzTarget.h"
#include "FuzzWorld.h"

#include "Effects/Clouds.h"
#include "ui/views/uiView.h"

#include <memory>

namespace
{
    const char* const kCloudsFile = "Effects/Clouds/Clouds.xml";
}

VRX_FUZZ_TARGET(clouds)
{
    vrx::fuzz::cFuzzWorld& world = vrx::fuzz::cFuzzWorld::get();
    vrx::fuzz::makeViewWorld();
    world.write(world.dataPath(kCloudsFile), std::string(reinterpret_cast<const char*>(data), size));
    world.forgetResources();
    {
        std::unique_ptr<vrx::cView> sky(new vrx::cView(nullptr));
        for (int cloud = 0; cloud < 6; ++cloud)
            new cClouds(sky.get());
        for (int i = 0; i < 40; ++i)
            vrx::fuzz::frame(0.5f);
    }
    vrx::fuzz::frame(0.1f);
    world.forgetResources();
}
