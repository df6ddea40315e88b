// The tutorial file as the tutorial reads it, with the player profile it reads the done tips of and
// a tip window without pictures; then every tip asked for in turn as each kind of tip, its waiting
// time run down, shown, and done or cancelled. Nothing the file says may stop the program.
#include "FuzzTarget.h"
#include "FuzzWorld.h"

#include "Tutorial/CommonHelpTip.h"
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
        for (eTips tip = 0; tip < TIPS_COUNT; ++tip)
        {
            // Every tip starts open, whatever an input before this one did.
            tutorial.clearDone(tip);
        }
        for (eTips tip = 0; tip < TIPS_COUNT; ++tip)
        {
            const vrx::Int type = TIP_TYPE_TIMED + tip % (TIP_TYPE_ACTION - TIP_TYPE_TIMED + 1);
            tutorial.enableTip(tip, 0.2f);
            tutorial.checkAndShow(tip, type, tip % 2 == 0, nullptr);
            vrx::fuzz::frame(0.25f);
            tutorial.checkAndShow(tip, type, tip % 2 == 0, nullptr);
            vrx::fuzz::frame(0.25f);
            tutorial.isAnyTipVisible();
            if (tip % 3 == 0)
                tutorial.cancelActiveTip();
            else
            {
                tutorial.setDone(tip);
                tutorial.stopCurrentTip();
            }
            vrx::fuzz::frame(0.25f);
        }
        tutorial.clearTipsForLevel(1);
    }
    vrx::fuzz::frame(0.25f);
    world.forgetResources();
}
