// What a player presses on the way from the logos to a level, each as soon as it is offered: for
// the tests and the measuring tools that play the game as the player meets it.
#pragma once

#include "AppDelegate.h"
#include "GameCalls.h"
#include "UI/Comics.h"
#include "UI/MainMenu.h"
#include "UI/Preload.h"
#include "UI/Preloader.h"
#include "UI/UIButton.h"
#include "ui/views/uiTextAnimButton.h"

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
        gameCall("a click on Continue", [preloader] { preloader->m_button->getOnClick()(preloader->m_button); });
        return true;
    }

    // Skips the comics while it shows; true when it did.
    inline bool skipComicsWhenShown()
    {
        cComics* comics = cComics::getSingletonPtr();
        if (!comics || !comics->isVisible() || !comics->getSkipButton())
            return false;
        gameCall("a click on the comics' Skip", [comics] { cComics::onSkipButton(comics->getSkipButton()); });
        return true;
    }

    // Cuts the logo that shows short, as a key does; true when it did.
    inline bool skipLogoWhenShown()
    {
        cPreload* logos = cPreload::getSingletonPtr();
        if (!logos || logos->isSkippingLogos() || logos->isMenuCreated())
            return false;
        gameCall("a key on the logos", [logos] { cPreload::onAnyKey(logos, OIS::KeyEvent(nullptr, OIS::KC_SPACE, ' ')); });
        return true;
    }

    // Presses Start as soon as the main menu's buttons act; true when it did.
    inline bool startWhenOffered()
    {
        cMainMenu* menu = cMainMenu::getSingletonPtr();
        if (!menu || !menu->isVisible() || !menu->startButton()->getOnClick())
            return false;
        gameCall("a click on Start", [menu] { menu->startButton()->getOnClick()(menu->startButton()); });
        return true;
    }

    // Each of the above that is offered now: the way from the logos to a level played.
    inline void pressWhatIsOffered()
    {
        skipLogoWhenShown();
        startWhenOffered();
        continueWhenLoaded();
        skipComicsWhenShown();
    }
}
