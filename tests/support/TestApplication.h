// A running engine for tests: a private X display, a temporary per-user folder, a delegate that
// points at the built data, and the application started with the loop driven by the test.
#pragma once

#include "GameCalls.h"
#include "XvfbDisplay.h"
#include "vrxAppDelegate.h"
#include "vrxApplication.h"

#include <OIS/OISMouse.h>
#include <OgreImage.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vrx::test
{
    // A delegate with the game's folders and packs whose answers a test can change.
    class TestDelegate : public iAppDelegate
    {
    public:
        void createComponents() override
        {
            ++createCalls;
            if (onCreateComponents)
                onCreateComponents();
        }
        Bool onClose() override
        {
            ++closeCalls;
            return onCloseCall ? onCloseCall() : allowClose;
        }
        void onShutdown() override
        {
            ++shutdownCalls;
            if (onShutdownCall)
                onShutdownCall();
        }
        void onFocusChanged(Bool active) override { focusChanges.push_back(active); }
        void onBackgroundChange(Bool) override {}
        void onUpdate() override {}
        const String& getDataFolder() override { return dataFolder; }
        StringVectorPtr getPackList() override { return StringVectorPtr(new StringVector(packs)); }
        const String& getSharedFolder() override { return sharedFolder; }
        Int getIconId() override { return 101; }
        Bool useEngineDebug() override { return engineDebug; }

        String dataFolder = "Data";
        StringVector packs{"Data.pack", "Sounds.pack"};
        String sharedFolder = "Sorvane/TessalyBloomTest";
        Bool allowClose = true;
        // What a close of the window asks, in place of allowClose: the game's own question, say.
        std::function<Bool()> onCloseCall;
        Bool engineDebug = false;
        std::function<void()> onCreateComponents;
        std::function<void()> onShutdownCall;
        int createCalls = 0;
        int closeCalls = 0;
        int shutdownCalls = 0;
        std::vector<Bool> focusChanges;
    };

    // Makes a fresh temporary folder and points XDG_DATA_HOME at it; removes it afterwards.
    class TemporaryUserFolder
    {
    public:
        TemporaryUserFolder();
        ~TemporaryUserFolder();
        const std::string& path() const { return m_path; }

    private:
        std::string m_path;
        std::string m_previous;
        bool m_had_previous = false;
    };

    // Runs the engine from the build folder (where the data folder "Data" lies) on a private
    // display. start() runs the application with autoLoop false; the destructor shuts it down.
    class TestApplication
    {
    public:
        // The private X display is width × height pixels.
        explicit TestApplication(int width = 1280, int height = 1024);
        // On a display that outlives this start: a case that starts the engine many times starts
        // its X server once.
        explicit TestApplication(const XvfbDisplay& shared);
        ~TestApplication();

        // A failure the game's code throws in either goes on as a std::runtime_error that holds
        // its reason, its call stack and the log.
        void start(const Ogre::NameValuePairList* params = nullptr);
        // Renders frames, each dt seconds long; false when a frame reported failure.
        bool frames(int count, Float dt = 1.0f / 60.0f);
        void shutdown();

        TestDelegate& delegate() { return m_delegate; }
        cApplication& application() { return *m_application; }
        const TemporaryUserFolder& userFolder() const { return m_user_folder; }
        // The per-user folder of the delegate, ending in "/".
        std::string sharedDir() const;
        std::string readLog() const;
        // What the window shows, read back through a picture file of that name in the build folder.
        // The window shows the frame drawn before the last.
        Ogre::Image windowImage(const std::string& file) const;
        // Runs xdotool with the arguments, every "W" standing for the game's window; true when it ran.
        bool xdotool(std::string arguments) const;
        // Gives the display's keyboard keys for the symbols (X key symbols), as a layout with those
        // letters has; true when it did.
        bool addKeys(const std::vector<unsigned long>& symbols) const { return m_display && m_display->addKeys(symbols); }
        // Writes a file into the per-user folder, where the resources find it first once the game
        // starts; its folders are made.
        void writeUserFile(const std::string& name, const std::string& text) const;

    private:
        [[noreturn]] void failWith(const std::string& what, const String& stack) const;
        // Owns the display it is given, or none when the display is shared.
        explicit TestApplication(std::unique_ptr<XvfbDisplay> own_display);
        std::unique_ptr<XvfbDisplay> m_own_display;
        // The display the game runs on: its own, or the shared one.
        const XvfbDisplay* m_display = nullptr;
        TemporaryUserFolder m_user_folder;
        std::string m_previous_dir;
        TestDelegate m_delegate;
        std::unique_ptr<cApplication> m_application;
        bool m_shut_down = false;
    };

    std::string readFile(const std::string& path);

    // A mouse event at a point of the 1024 x 768 window, the state kept in state.
    OIS::MouseEvent mouseAt(OIS::MouseState& state, int x, int y);

    // The X11 display connection and window behind a render window.
    struct sNativeWindow
    {
        void* display = nullptr; // Display*
        unsigned long handle = 0;
    };
    sNativeWindow nativeWindow(Ogre::RenderWindow* window);

    // Whether every line of expected appears in text, in this order (other lines may stand between).
    ::testing::AssertionResult containsInOrder(const std::string& text, const std::vector<std::string>& expected);
}
