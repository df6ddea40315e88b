// A screen's layout as the game's boxes read it: the same bytes laid out as the system message, the
// exit question and the credits, each box opened from its file and shown for a few frames, the exit
// question's poses changed as the player's pointer would and its No pressed, then closed. Nothing a
// layout says may stop the program.
#include "FuzzTarget.h"
#include "FuzzWorld.h"

#include "UI/Credits.h"
#include "UI/SystemMessage.h"
#include "UI/YesNoExit.h"
#include "ui/views/uiTextAnimButton.h"

#include <memory>

VRX_FUZZ_TARGET(layouts)
{
    vrx::fuzz::cFuzzWorld& world = vrx::fuzz::cFuzzWorld::get();
    vrx::fuzz::makeViewWorld();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (const vrx::String& file : {cSystemMessage::LAYOUT_FILE, cYesNoExit::LAYOUT_FILE, cCredits::LAYOUT_FILE})
        world.write(world.dataPath(file), bytes);
    world.forgetResources();
    {
        std::unique_ptr<cSystemMessage> message(new cSystemMessage());
        vrx::fuzz::frame(0.1f);
        std::unique_ptr<cYesNoExit> question(new cYesNoExit());
        cYesNoExit::onYesButtonHower(question->yesButton());
        vrx::fuzz::frame(0.1f);
        cYesNoExit::onNoButtonHower(question->noButton());
        vrx::fuzz::frame(0.1f);
        cYesNoExit::onUnButtonHower(question->noButton());
        cYesNoExit::onNoButton(question->noButton());
        vrx::fuzz::frame(0.1f);
        std::unique_ptr<cCredits> credits(new cCredits());
        vrx::fuzz::frame(0.1f);
    }
    vrx::fuzz::frame(0.1f);
    world.forgetResources();
}
