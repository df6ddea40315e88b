// The tutorial file as the tutorial reads it, with the player profile it reads the done tips of and
// a tip window without pictures; then every tip asked for in turn as each kind of tip, its waiting
// time run down, shown, and done or cancelled. Nothing the file says may stop the program.
#include "FuzzTarget.h"
#include "FuzzTutorial.h"
#include "FuzzWorld.h"

#include "Tutorial/TutorialManager.h"
#include "TutorialFiles.h"

VRX_FUZZ_TARGET(tutorial)
{
    vrx::fuzz::cFuzzWorld& world = vrx::fuzz::cFuzzWorld::get();
    vrx::fuzz::makeViewWorld();
    world.write(world.dataPath(cTutorialManager::TUTORIAL_FILE), std::string(reinterpret_cast<const char*>(data), size));
    world.write(world.dataPath("Tutorial/BriefTip.xml"), vrx::test::kBriefTipXml);
    world.forgetResources();
    {
        cTutorialManager tutorial;
        vrx::fuzz::showEveryTip(tutorial);
    }
    vrx::fuzz::frame(0.25f);
    world.forgetResources();
}
