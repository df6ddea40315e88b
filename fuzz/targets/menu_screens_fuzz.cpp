// The layouts of the screens around the levels as those screens read them: the same bytes laid out
// as the dimming layer, the main menu and its fixed back, the options, the player chooser, the new
// player's question, the question box, the town map and the loading screen. Each screen is opened
// from its file, faded in and run for a few frames, its buttons hovered and pressed where that
// keeps it up, then closed. Nothing a layout says may stop the program.
#include "FuzzTarget.h"
#include "FuzzWorld.h"

#include "Menus/FadeScreen.h"
#include "UI/GCSelectProfile.h"
#include "UI/GCYesNo.h"
#include "UI/MainMenu.h"
#include "UI/Map/MapView.h"
#include "UI/Options.h"
#include "UI/Preloader.h"
#include "ui/dialogs/uiNewProfile.h"
#include "ui/utils/uiScavenger.h"
#include "ui/views/uiCheckButton.h"
#include "ui/views/uiScrollBox.h"
#include "ui/views/uiTextAnimButton.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
    const std::vector<std::string> kLayouts = {"UI/FadeScreen.xml", "UI/MainMenu.xml", "UI/FixedBack.xml", "UI/Options.xml",
                                    "UI/SelectUser.xml", "UI/NewUser.xml", "UI/YesNo.xml", "UI/Map.xml",
                                    "UI/Preloader.xml"};

    void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            vrx::fuzz::frame(0.25f);
    }

    void playMainMenu()
    {
        std::unique_ptr<cMainMenu> menu(new cMainMenu());
        menu->alphaShow();
        frames(4);
        for (vrx::cTextAnimButton* button : {menu->startButton(), menu->optionsButton(), menu->awardsButton(),
                                             menu->creditsButton(), menu->changeUserButton(), menu->exitButton()})
            vrx::fuzz::pass(button);
        // Long enough for the clouds to come.
        menu->processClouds(menu->cloudsPeriod() + 1.0f);
        frames(2);
        menu->unbindHandlers();
    }

    void playOptions()
    {
        std::unique_ptr<cOptions> options(new cOptions());
        showOverFadeScreen(options.get());
        frames(3);
        cOptions::onSoundChange(options->soundVolume(), 0.25f);
        cOptions::onMusicChange(options->musicVolume(), 2.0f);
        options->update();
        vrx::fuzz::pass(options->okButton());
        frames(2);
    }

    void playChooser()
    {
        std::unique_ptr<cGCSelectProfile> chooser(new cGCSelectProfile());
        frames(3);
        chooser->onScrollChange(1.0f);
        chooser->onScrollChange(-3.0f);
        frames(2);
    }

    void playQuestion()
    {
        std::unique_ptr<cGCYesNo> question(new cGCYesNo(""));
        question->setText(vrx::UTFString("A question?"));
        showOverFadeScreen(question.get());
        frames(3);
        vrx::fuzz::pass(question->m_yes_button);
        vrx::fuzz::pass(question->m_no_button);
        frames(6);
        question->setOnNo(nullptr);
        cGCYesNo::onNo(question->m_no_button);
        frames(1);
    }

    void playMap()
    {
        std::unique_ptr<cMapView> map(new cMapView());
        if (map->isUsable())
        {
            map->alphaShow();
            frames(4);
            map->showGrid(false);
            frames(1);
            map->showGrid(true);
            for (vrx::Int district = 0; district < static_cast<vrx::Int>(map->districts().size()); ++district)
                map->openDistrict(district);
            map->checkPuzzleTutor();
            frames(4);
        }
        frames(1);
    }

    void playLoadingScreen()
    {
        std::unique_ptr<cPreloader> loading(new cPreloader(2));
        loading->alphaShow();
        frames(6);
    }
}

VRX_FUZZ_TARGET(menu_screens)
{
    vrx::fuzz::cFuzzWorld& world = vrx::fuzz::cFuzzWorld::get();
    vrx::fuzz::makeViewWorld();
    vrx::fuzz::makeGameConfig();
    world.writeAll(kLayouts, std::string(reinterpret_cast<const char*>(data), size));
    {
        // The dimming layer lives under every screen that follows, as in the game.
        std::unique_ptr<cFadeScreen> fade(new cFadeScreen());
        fade->show(nullptr, 0.5f);
        frames(2);
        fade->hide();
        playMainMenu();
        playOptions();
        playChooser();
        {
            std::unique_ptr<vrx::cNewProfile> question(new vrx::cNewProfile("UI/NewUser.xml"));
            frames(3);
        }
        playQuestion();
        playMap();
        playLoadingScreen();
        vrx::cScavenger::freeAll();
        frames(1);
    }
    vrx::cScavenger::freeAll();
    world.restoreAll(kLayouts);
}
