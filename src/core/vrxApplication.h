// The engine's outermost object: holds the game's delegate, creates and initialises the engine,
// runs the main loop, reacts to frames, keys and window events, and takes everything down.
#pragma once

#include "vrxAppDelegate.h"
#include "vrxSingleton.h"
#include "vrxTypes.h"
#include "vrxWindowEvents.h"

#include <OgreCommon.h>
#include <OgreFrameListener.h>
#include <OIS/OISKeyboard.h>

#include <cstdint>

namespace vrx
{
    class cEngine;

    class cApplication : public cSingleton<cApplication>,
                         public cWindowEventListener,
                         public Ogre::FrameListener,
                         public OIS::KeyListener
    {
    public:
        explicit cApplication(iAppDelegate* delegate);
        ~cApplication() override;

        virtual void createComponents();
        virtual Bool onClose();
        virtual void onShutdown();

        // Starts everything. With autoLoop true it returns once the main loop has ended; with
        // autoLoop false the host calls processFrame for each frame.
        void run(const Ogre::NameValuePairList* params, Bool autoLoop);
        Bool processFrame(Float dt);
        // The loop ends after the frame in progress.
        void stop() { m_running = false; }
        Bool isRunning() const { return m_running; }
        void shutdown();

        const String& getDataFolder();
        const String& getSharedFolder();
        // The delegate's packs followed by "." (the data folder itself).
        StringVectorPtr getPackList();
        Int getIconId();
        Bool useEngineDebug();

        void onFocusChanged(Bool active);
        void onBackgroundChange(Bool background);
        void onUpdate();
        void update(Float dt);
        Bool canClose();

        cEngine* getEngine() const { return m_engine; }

        void windowResized(Ogre::RenderWindow* window) override;
        Bool windowClosing(Ogre::RenderWindow* window) override;
        void windowClosed(Ogre::RenderWindow* window) override;
        void windowFocusChange(Ogre::RenderWindow* window) override;
        void windowMaximize(Ogre::RenderWindow* window) override;
        void windowExposed(Ogre::RenderWindow* window) override;

        bool frameStarted(const Ogre::FrameEvent&) override { return true; }
        bool frameRenderingQueued(const Ogre::FrameEvent& event) override;
        bool frameEnded(const Ogre::FrameEvent&) override { return true; }

        bool keyPressed(const OIS::KeyEvent& event) override;
        bool keyReleased(const OIS::KeyEvent&) override { return false; }

    private:
        // One frame of the loop, of dt seconds or, without dt, of the time since the last one: drawn
        // and shown when something it shows changed, otherwise run without drawing. False when
        // the rendering root reports failure or a listener ends the loop.
        Bool runFrame(const Float* dt);
        // The drawn frames after which the main loop ends, from VRX_STOP_AFTER_FRAMES; 0 runs on.
        static std::uint64_t framesToRun();

        Bool m_running = false;
        Bool m_auto_loop = false;
        cEngine* m_engine = nullptr;
        iAppDelegate* m_delegate = nullptr;
        Bool m_focused = false;
        Bool m_background = false;
    };
}
