// The constants file as the engine reads it at start-up, and every constant the engine and the game
// ask for, as each type they ask it in. The program's own constants are put back afterwards.
#include "FuzzTarget.h"
#include "FuzzWorld.h"

#include "vrxConstants.h"

namespace
{
    const char* const kFile = "fuzz/constants.xml";
}

VRX_FUZZ_TARGET(constants)
{
    vrx::fuzz::cFuzzWorld& world = vrx::fuzz::cFuzzWorld::get();
    world.write(world.dataPath(kFile), std::string(reinterpret_cast<const char*>(data), size));
    world.forgetResources();
    delete vrx::iConstants::getSingletonPtr();
    {
        vrx::cConstants constants;
        constants.load(kFile);
        vrx::UInt number = 0;
        vrx::Bool flag = false;
        vrx::Color colour;
        vrx::UTFString text;
        vrx::String name;
        vrx::Vector2 pair;
        for (const char* key : {"vsync_interval", "color_depth", "default_mip_maps"})
            constants.getProperty("graph", key, number);
        for (const char* key : {"depth_buffer", "outer_dimension"})
            constants.getProperty("graph", key, flag);
        constants.getProperty("graph", "back_color", colour);
        constants.getProperty("game", "window_title", text);
        constants.getProperty("game", "profiles", name);
        for (const char* key : {"right_side_roads", "traffic"})
            constants.getProperty("game", key, flag);
        constants.getProperty("debug", "show_fps", flag);
        constants.getProperty("ui", "no_pyro", flag);
        constants.getProperty("graph", "back_color", pair);
    }
    world.forgetResources();
    (new vrx::cConstants())->load("common/constants.xml");
}
