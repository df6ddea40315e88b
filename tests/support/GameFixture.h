// The whole game under a running engine with the game's data, as the player meets it: the game's
// delegate makes its components (and its first screen) and takes them down; levels start through
// the loading screen, whose Continue a test presses as the player would, and a new player's comics,
// which a test skips as the player may.
#pragma once

#include "AppDelegate.h"
#include "TestApplication.h"
#include "UI/Comics.h"
#include "UI/Preloader.h"
#include "UI/UIButton.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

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

    class GameFixture : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            setenv("ALSOFT_DRIVERS", "null", 1);
            m_app.delegate().onCreateComponents = [this] { m_game.createComponents(); };
            m_app.delegate().onShutdownCall = [this] { m_game.onShutdown(); };
            m_app.start();
        }

        // Frames until the condition holds, at most `most`; the player presses Continue on the
        // loading screen as soon as it is offered, unless press_continue is off.
        Bool framesUntil(const std::function<Bool()>& condition, int most = 600, Bool press_continue = true)
        {
            for (int i = 0; i < most && !condition(); ++i)
            {
                if (press_continue)
                    continueWhenLoaded();
                if (!m_app.frames(1))
                    return false;
            }
            return condition();
        }

        TestApplication m_app;
        cAppDelegate m_game;
    };
}
