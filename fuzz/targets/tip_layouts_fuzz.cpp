// The tip windows' layouts ("Tutorial/CommonHelpTip.xml", "ArrowHelpTip.xml", "ActionTip.xml" and
// "BriefTip.xml") as the windows read them: the same bytes laid out as each, each window loaded,
// shown and run for a few frames; then the tutorial with a tip of every level shows every tip in
// the brief tip laid out so. Nothing a layout says may stop the program.
#include "FuzzTarget.h"
#include "FuzzTutorial.h"
#include "FuzzWorld.h"

#include "Tutorial/ActionTip.h"
#include "Tutorial/ArrowHelpTip.h"
#include "Tutorial/CommonHelpTip.h"
#include "Tutorial/TutorialManager.h"
#include "TutorialFiles.h"

#include <memory>

namespace
{
    const char* const kLayouts[] = {"Tutorial/CommonHelpTip.xml", "Tutorial/ArrowHelpTip.xml",
                                    "Tutorial/ActionTip.xml", "Tutorial/BriefTip.xml"};

    void showFor(cCommonHelpTip& tip)
    {
        tip.loadXML();
        tip.setTextMultiplier(2.0f);
        tip.setTextInterlinear(4.0f);
        tip.updateStopBtn();
        tip.isSkipTutor();
        tip.show();
        tip.updatePosition();
        for (int i = 0; i < 4; ++i)
            vrx::fuzz::frame(0.2f);
        tip.setTextMultiplier(-1.0f);
        tip.stop();
        vrx::fuzz::frame(0.2f);
    }
}

VRX_FUZZ_TARGET(tip_layouts)
{
    vrx::fuzz::cFuzzWorld& world = vrx::fuzz::cFuzzWorld::get();
    vrx::fuzz::makeViewWorld();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (const char* layout : kLayouts)
        world.write(world.dataPath(layout), bytes);
    world.write(world.dataPath(cTutorialManager::TUTORIAL_FILE), vrx::test::tutorialXml());
    world.forgetResources();
    {
        std::unique_ptr<cCommonHelpTip> common(new cCommonHelpTip(nullptr));
        showFor(*common);
        std::unique_ptr<cArrowHelpTip> arrow(new cArrowHelpTip(nullptr));
        showFor(*arrow);
        std::unique_ptr<cActionTip> action(new cActionTip(nullptr));
        showFor(*action);
    }
    {
        cTutorialManager tutorial;
        vrx::fuzz::showEveryTip(tutorial);
    }
    vrx::fuzz::frame(0.25f);
    for (const char* layout : kLayouts)
        world.restoreData(layout);
    world.restoreData(cTutorialManager::TUTORIAL_FILE);
    world.forgetResources();
}
