// The effects' files as the effects read them: the same bytes laid out as each flying text (the
// resources' icons with texts, the figures a building changes, the rent and its eco bonus), the
// tutorial's building flash and the map's puzzle sparkle and tail; each effect made as the game
// makes it and played out over a few seconds of frames. Nothing an effect's file says may stop the
// program; the world's own files come back after it.
#include "FuzzTarget.h"
#include "FuzzWorld.h"

#include "Effects/FlashEffect.h"
#include "Effects/FlyingIconText.h"
#include "Effects/FlyingIconTextExt.h"
#include "Effects/MeltingText.h"
#include "ui/utils/uiScavenger.h"
#include "ui/views/uiPicture.h"
#include "ui/views/uiPyroEffect.h"
#include "vrxResourceManager.h"
#include "vrxXml.h"
#include "vrxXmlResource.h"

#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{
    const char* const kFlyingIconText = "Effects/FlyingIconText.xml";
    const char* const kFiguresTexts[] = {"Effects/FlyEcoText.xml", "Effects/FlyPplText.xml", "Effects/FlyPowerText.xml",
                                         "Effects/FlyEcoRentText.xml"};
    const char* const kRentText = "Effects/FlyRentText.xml";
    const char* const kBuildTutorFlash = "Effects/BuildTutorFlash.xml";
    const char* const kPyros[] = {"Effects/PyroPuzzle.xml", "Effects/PyroPuzzleTail.xml"};
}

VRX_FUZZ_TARGET(effects)
{
    vrx::fuzz::cFuzzWorld& world = vrx::fuzz::cFuzzWorld::get();
    vrx::fuzz::makeViewWorld();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> files = {kFlyingIconText, kRentText, kBuildTutorFlash};
    files.insert(files.end(), std::begin(kFiguresTexts), std::end(kFiguresTexts));
    files.insert(files.end(), std::begin(kPyros), std::end(kPyros));
    for (const std::string& file : files)
        world.write(world.dataPath(file), bytes);
    world.forgetResources();
    {
        std::unique_ptr<vrx::cView> screen(new vrx::cView(nullptr));
        const vrx::Vector2 at(300.0f, 200.0f);
        // The icon of a resource's text is the resource's number.
        for (vrx::Int icon = 0; icon < 4; ++icon)
        {
            auto* fly = new cFlyingIconText(screen.get(), at, vrx::UTFString("+12"), icon, icon % 2 == 1, kFlyingIconText);
            if (icon % 2 == 0)
                fly->setBadColor();
        }
        vrx::Float delay = 0.0f;
        for (const char* file : kFiguresTexts)
        {
            auto* fly = new cFlyingIconTextExt(screen.get(), at, vrx::UTFString("-3"), delay, file);
            fly->changeFont(delay > 0.0f);
            delay += 0.2f;
        }
        auto* rent = new cMeltingText(screen.get(), kRentText);
        rent->setPosition(at);
        rent->setText(vrx::UTFString("+25"));

        // The tutorial's flash over a building, read as the level reads it.
        auto* building = new vrx::cPicture(screen.get());
        auto* flash = new cFlashEffect(screen.get());
        vrx::XmlResourcePtr file = vrx::iResourceManager::getSingleton().getXml(kBuildTutorFlash);
        if (file && file->isParsed())
            flash->loadXML(file->getXml());
        flash->setLinkedView(building);
        flash->start();

        for (const char* pyro : kPyros)
        {
            auto* effect = new vrx::cPyroEffect(screen.get(), pyro);
            effect->setOffset(at);
            effect->start(true, 0.0f, nullptr, nullptr);
            effect->show();
        }
        for (int i = 0; i < 40; ++i)
            vrx::fuzz::frame(0.1f);
        flash->stop();
        vrx::fuzz::frame(0.1f);
    }
    vrx::cScavenger::freeAll();
    vrx::fuzz::frame(0.1f);
    for (const std::string& file : files)
        world.restoreData(file);
    world.forgetResources();
}
