// The game's side of the engine: its folders and packs, its components and first screen, and what
// happens when the player closes the window or the game loses focus. Closing asks first: the screen
// that is current pauses, the profile and a level being played are saved, and the exit question
// tells what those saves keep; Yes saves the level again and quits, No resumes that screen and
// leaves the dimming as it stood before the close.
#pragma once

#include "Menus/FadeScreen.h"
#include "vrxAppDelegate.h"
#include "vrxSingleton.h"

namespace vrx
{
    class cView;

    class cAppDelegate : public iAppDelegate, public cSingleton<cAppDelegate>
    {
    public:
        cAppDelegate() = default;
        ~cAppDelegate() override = default;

        void createComponents() override;
        // Shows the exit question (once) and always answers false: the window stays until Yes.
        Bool onClose() override;
        void onShutdown() override;
        void onFocusChanged(Bool active) override;
        void onBackgroundChange(Bool background) override;
        void onUpdate() override {}
        const String& getDataFolder() override;
        StringVectorPtr getPackList() override;
        const String& getSharedFolder() override;
        Int getIconId() override { return 101; }
        Bool useEngineDebug() override { return false; }

        // The game's version as the build names it ("0.1.0"), shown on the credits.
        static const UTFString& getVersionText();

        // The exit question's answers.
        static void onExitConfirm(cView* _yesno);

        Bool isExitDialogShown() const { return m_exit_dialog != nullptr; }
        // The screen that pauses while the exit question is up; never deleted by the delegate.
        cView* getCurrentScreen() const { return m_current_screen; }
        void setCurrentScreen(cView* screen) { m_current_screen = screen; }
        // The delegate's current screen becomes this one, when there is a delegate.
        static void makeCurrent(cView* screen);
        // A screen that goes away while it is current is forgotten.
        void forgetScreen(cView* screen);

    private:
        friend void onExitDecline(cView* _yesno);
        void pauseCurrentScreen(Bool pause);
        // The exit question that was answered: the sender, or the one up when an answer came
        // without it. The delegate forgets it.
        cView* answeredQuestion(cView* sender);

        // The exit question while it is up.
        cView* m_exit_dialog = nullptr;
        // The dimming as it stood before the question took it: No gives it back, so that a box
        // that was open over the screen keeps its dimming and a screen without one comes back clear.
        cFadeScreen::sState m_fade_before_exit;
        cView* m_current_screen = nullptr;
    };

    void onExitDecline(cView* _yesno);
}
