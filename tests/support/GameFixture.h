// The whole game under a running engine with the game's data, as the player meets it: the game's
// delegate makes its components (and its first screen) and takes them down; the logos are left
// out, so the main menu comes at once; levels start from the menu's Start and through the loading
// screen, whose buttons a test presses as the player would, and a new player's comics, which a
// test skips as the player may.
#pragma once

#include "AppDelegate.h"
#include "TestApplication.h"
#include "UI/Comics.h"
#include "UI/MainMenu.h"
#include "UI/Preload.h"
#include "UI/Preloader.h"
#include "UI/UIButton.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

namespace vrx::test
{
    // The loading screen that is the current screen, if any.
    inline cPreloader* currentPreloader()
    {
        cAppDelegate* delegate = cAppDelegate::getSingletonPtr();
        return delegate ? dynamic_cast<cPreloader*>(delegate->getCurrentScreen()) : nullptr;
    }

    // Presses Continue as soon as the loading screen offers it; true when it did.
    inline bool continueWhenLoaded()
    {
        cPreloader* preloader = currentPreloader();
        if (!preloader || !preloader->m_button->isEnabled() || !preloader->m_button->getOnClick())
            return false;
        preloader->m_button->getOnClick()(preloader->m_button);
        return true;
    }

    // Skips the comics while it shows; true when it did.
    inline bool skipComicsWhenShown()
    {
        cComics* comics = cComics::getSingletonPtr();
        if (!comics || !comics->isVisible() || !comics->getSkipButton())
            return false;
        cComics::onSkipButton(comics->getSkipButton());
        return true;
    }

    // Cuts the logo that shows short, as a key does; true when it did.
    inline bool skipLogoWhenShown()
    {
        cPreload* logos = cPreload::getSingletonPtr();
        if (!logos || logos->isSkippingLogos() || logos->isMenuCreated())
            return false;
        cPreload::onAnyKey(logos, OIS::KeyEvent(nullptr, OIS::KC_SPACE, ' '));
        return true;
    }

    // Presses Start as soon as the main menu's buttons act; true when it did.
    inline bool startWhenOffered()
    {
        cMainMenu* menu = cMainMenu::getSingletonPtr();
        if (!menu || !menu->isVisible() || !menu->startButton()->getOnClick())
            return false;
        menu->startButton()->getOnClick()(menu->startButton());
        return true;
    }

    // The game's constants with the logos off, laid in the per-user folder before the game starts.
    inline void withoutLogos(TestApplication& app)
    {
        std::string constants = readFile(std::string(VRX_TEST_SOURCE_DIR) + "/data/game/common/constants.xml");
        const std::string on = "Logo=\"true\"";
        ASSERT_NE(std::string::npos, constants.find(on));
        constants.replace(constants.find(on), on.size(), "Logo=\"false\"");
        const std::string folder = app.sharedDir() + "common";
        ASSERT_EQ(0, std::system(("mkdir -p '" + folder + "'").c_str()));
        std::ofstream(folder + "/constants.xml") << constants;
    }

    class GameFixture : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            setenv("ALSOFT_DRIVERS", "null", 1);
            withoutLogos(m_app);
            m_app.delegate().onCreateComponents = [this] { m_game.createComponents(); };
            m_app.delegate().onShutdownCall = [this] { m_game.onShutdown(); };
            m_app.start();
        }

        // Frames until the condition holds, at most `most`; the player presses Start on the menu
        // and Continue on the loading screen as soon as they are offered, unless press_continue is
        // off.
        Bool framesUntil(const std::function<Bool()>& condition, int most = 600, Bool press_continue = true)
        {
            for (int i = 0; i < most && !condition(); ++i)
            {
                if (press_continue)
                {
                    startWhenOffered();
                    continueWhenLoaded();
                }
                if (!m_app.frames(1))
                    return false;
            }
            return condition();
        }

        TestApplication m_app;
        cAppDelegate m_game;
    };
}
