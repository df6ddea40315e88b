/*
 * Answers the engine's questions by asking the game's delegate, and gives fixed answers when there
 * is no delegate. It also drives the engine from start to end. run merges the folders with the
 * caller's parameters, creates and initialises the engine, and then registers for keys, window
 * events and frames. With autoLoop it then runs the loop: it pumps window messages, runs a frame,
 * checks for stop signals and the frame limit, and sleeps for as long as the pacer says. shutdown
 * undoes those registrations, runs the delegate's shutdown, and deletes the engine; it also copes
 * with an engine that is missing or only half started.
 */
#include "vrxApplication.h"
#include "vrxEngine.h"
#include "vrxFrameChanges.h"
#include "vrxFramePacer.h"
#include "vrxInputManager.h"
#include "vrxLog.h"
#include "vrxPlatform.h"

#include <OgreRenderWindow.h>
#include <OgreRoot.h>

#include <chrono>
#include <cstdlib>

namespace vrx
{
    cApplication::cApplication(iAppDelegate* delegate) : m_delegate(delegate) {}

    cApplication::~cApplication() = default;

    void cApplication::createComponents()
    {
        if (m_delegate)
            m_delegate->createComponents();
    }

    // With no delegate the window may always close.
    Bool cApplication::onClose() { return m_delegate ? m_delegate->onClose() : true; }

    void cApplication::onShutdown()
    {
        if (m_delegate)
            m_delegate->onShutdown();
    }

    const String& cApplication::getDataFolder()
    {
        // This is static so that the reference returned outlives the call; with no delegate the
        // name is empty.
        static const String none;
        return m_delegate ? m_delegate->getDataFolder() : none;
    }

    const String& cApplication::getSharedFolder()
    {
        // This is static for the same reason: the returned reference must outlive the call.
        static const String fallback = "vrxApplication";
        return m_delegate ? m_delegate->getSharedFolder() : fallback;
    }

    StringVectorPtr cApplication::getPackList()
    {
        // Each call builds a fresh list, so the delegate's list is copied and never changed, and a
        // null list counts as no packs. For example, {"a.pack"} becomes {"a.pack", "."}, and with
        // no delegate the result is just {"."}.
        StringVectorPtr list(new StringVector());
        if (m_delegate)
        {
            if (StringVectorPtr packs = m_delegate->getPackList())
                *list = *packs;
        }
        list->push_back(".");
        return list;
    }

    // The icon id is -1 when there is no delegate.
    Int cApplication::getIconId() { return m_delegate ? m_delegate->getIconId() : -1; }

    Bool cApplication::useEngineDebug() { return m_delegate ? m_delegate->useEngineDebug() : true; }

    std::uint64_t cApplication::framesToRun()
    {
        const char* text = std::getenv("VRX_STOP_AFTER_FRAMES");
        if (!text || !*text)
            return 0;
        char* end = nullptr;
        const unsigned long long frames = std::strtoull(text, &end, 10);
        // For example, "120" gives 120. "12x" leaves end at 'x' and is refused, and "0" is
        // refused. A leading '-' is refused explicitly, because strtoull would otherwise wrap a
        // negative number into a huge count.
        if (*end || frames == 0 || text[0] == '-')
        {
            logMessage(String("VRX_STOP_AFTER_FRAMES=") + text + " is not a number of frames: the game runs on");
            return 0;
        }
        return frames;
    }

    void cApplication::run(const Ogre::NameValuePairList* params, Bool autoLoop)
    {
        // Logout, kill and Ctrl+C end the game through its shutdown, so nothing the player
        // changed is lost; one that comes while the game starts ends it after the start.
        if (autoLoop)
            catchStopSignals();
        // The delegate's folders are written first, so a caller's parameter of the same name
        // overrides them when the pairs are copied in below.
        Ogre::NameValuePairList local;
        local["gameData"] = getDataFolder();
        local["sharedDir"] = getSharedFolder();

        // When the game is already running, run returns before any engine exists. shutdown then
        // finds m_engine null and only releases the stop signals caught above.
        if (isAnotherInstanceRunning(getSharedFolder()))
            return;

        if (params)
            for (const auto& pair : *params)
                local[pair.first] = pair.second;

        // The engine must exist before the registrations below, because they need its window and
        // root. If initialize throws, m_engine is still set, and shutdown has to take down a
        // partial engine.
        m_engine = new cEngine();
        m_engine->initialize(&local);

        // The key listener is what makes Alt+Enter switch full screen, in keyPressed.
        iInputManager::getSingleton().registerKeyListener(this);

        cWindowEventUtilities::addWindowEventListener(m_engine->getRenderWindow(), this);
        m_engine->getRoot()->addFrameListener(this);

        createComponents();

        logInitialize("main loop");

        m_running = true;
        // m_auto_loop stays false when the host drives the frames, and that is the only case in
        // which processFrame is allowed.
        m_auto_loop = autoLoop;
        if (!autoLoop)
            return;
        // A check that the game starts (as continuous integration makes) ends it after so many drawn
        // frames, through the same shutdown as a player's exit.
        const std::uint64_t framesToStop = framesToRun();
        // Counted from here: frames the start drew (or an earlier session of the same process) are
        // not the loop's.
        const std::uint64_t drawnAtStart = cFrameChanges::drawnFrames();
        cFramePacer pacer(m_engine->getFramePeriod());
        const auto clockStart = std::chrono::steady_clock::now();
        for (;;)
        {
            cWindowEventUtilities::messagePump();
            // The count taken before the frame tells the pacer below whether this frame was
            // actually drawn.
            const std::uint64_t drawnBefore = cFrameChanges::drawnFrames();
            // m_running can be cleared during a frame by windowClosed, by stop, or by the delegate
            // through any of them; the loop then ends here.
            if (!runFrame(nullptr) || !m_running)
                break;
            if (const Int signal = stopSignal())
            {
                logMessage("Signal " + std::to_string(signal) + " received: the game ends");
                m_running = false;
                break;
            }
            // Only drawn frames count toward the limit. For example, with framesToStop 100 and
            // drawnAtStart 3, the loop ends once drawnFrames reaches 103.
            if (framesToStop && cFrameChanges::drawnFrames() - drawnAtStart >= framesToStop)
            {
                logMessage("Stopping after " + std::to_string(framesToStop) + " drawn frames, as VRX_STOP_AFTER_FRAMES asks");
                m_running = false;
                break;
            }
            const double now = std::chrono::duration<double>(std::chrono::steady_clock::now() - clockStart).count();
            // The pacer gets the seconds since the loop began and whether a frame was drawn, and
            // returns how long to sleep.
            sleepSeconds(pacer.frameEnded(now, cFrameChanges::drawnFrames() != drawnBefore));
        }
    }

    Bool cApplication::processFrame(Float dt)
    {
        if (m_auto_loop)
            OGRE_EXCEPT(Ogre::Exception::ERR_INVALID_STATE,
                        "You can't call this function if engine started with autoLoop=true flag",
                        "void cApplication::processFrame(Float dt)");
        // Window messages are pumped before the frame, as the automatic loop does.
        cWindowEventUtilities::messagePump();
        return runFrame(&dt);
    }

    Bool cApplication::runFrame(const Float* dt)
    {
        Ogre::Root* root = m_engine->getRoot();
        // When cFrameChanges::takeDraw answers true, the frame is rendered and shown, using the
        // given dt or the root's own timing.
        if (cFrameChanges::takeDraw())
            return dt ? root->renderOneFrame(*dt) : root->renderOneFrame();
        // Nothing the window shows changed since the last drawn frame: the frame's events run as
        // a drawn frame's do, so time, input and logic go on, but nothing is drawn or shown.
        if (!dt)
            return root->_fireFrameStarted() && root->_fireFrameRenderingQueued() && root->_fireFrameEnded();
        Ogre::FrameEvent event;
        // With a given dt, both time fields carry that dt, so the listeners see the step the host
        // asked for.
        event.timeSinceLastFrame = event.timeSinceLastEvent = *dt;
        return root->_fireFrameStarted(event) && root->_fireFrameRenderingQueued(event) && root->_fireFrameEnded(event);
    }

    void cApplication::shutdown()
    {
        // There is no engine when run returned early or never ran; only the signal handling set up
        // in run is left to undo.
        if (!m_engine)
        {
            releaseStopSignals();
            return;
        }
        // A start-up that failed part way may have left no input manager, or one that never
        // heard of the application.
        iInputManager* input = iInputManager::getSingletonPtr();
        if (input && input->hasKeyListener(this))
            input->unregisterKeyListener(this);
        logShutdown("main loop");
        // A refused per-user folder stops start-up before the rendering root exists.
        if (Ogre::Root* root = m_engine->getRoot())
            root->removeFrameListener(this);
        // The window and frame listeners are removed before the delegate and the engine shut down,
        // so no callback reaches the engine while it is being taken down.
        cWindowEventUtilities::removeWindowEventListener(m_engine->getRenderWindow(), this);
        // The delegate's shutdown runs while the engine still exists.
        onShutdown();
        m_engine->shutdown();
        delete m_engine;
        m_engine = nullptr;
        releaseStopSignals();
    }

    void cApplication::onFocusChanged(Bool active)
    {
        m_focused = active;
        if (m_delegate)
            m_delegate->onFocusChanged(active);
    }

    void cApplication::onBackgroundChange(Bool background)
    {
        m_background = background;
        if (m_delegate)
            m_delegate->onBackgroundChange(background);
    }

    void cApplication::onUpdate()
    {
        if (m_delegate)
            m_delegate->onUpdate();
    }

    void cApplication::update(Float dt)
    {
        // This is called from frameRenderingQueued on every frame, drawn or not.
        m_engine->update(dt);
        if (!cWindowEventUtilities::isFocused(m_engine->getRenderWindow()))
        {
            // While the window is out of focus, the root's record of frame times is cleared and
            // the thread sleeps, which slows the loop.
            m_engine->getRoot()->clearEventTimes();
            sleep(100);
        }
    }

    // Without an engine a null window is passed; windowClosing ignores it and asks only onClose.
    Bool cApplication::canClose() { return windowClosing(m_engine ? m_engine->getRenderWindow() : nullptr); }

    bool cApplication::frameRenderingQueued(const Ogre::FrameEvent& event)
    {
        update(event.timeSinceLastFrame);
        // Returning m_running makes the root end the frame as soon as something has stopped the
        // game.
        return m_running;
    }

    void cApplication::windowResized(Ogre::RenderWindow*)
    {
        // A resize marks the picture as changed, so the next frame is drawn.
        cFrameChanges::mark();
        if (m_engine)
            m_engine->windowMovedOrResized();
    }

    Bool cApplication::windowClosing(Ogre::RenderWindow*) { return onClose(); }

    // Closing the window ends the loop after the frame in progress.
    void cApplication::windowClosed(Ogre::RenderWindow*) { m_running = false; }

    void cApplication::windowFocusChange(Ogre::RenderWindow* window)
    {
        if (m_delegate)
            m_delegate->onFocusChanged(cWindowEventUtilities::isFocused(window));
    }

    void cApplication::windowExposed(Ogre::RenderWindow*) { cFrameChanges::mark(); }

    void cApplication::windowMaximize(Ogre::RenderWindow*)
    {
        // Maximising means full screen; an engine that is already full screen is left alone.
        if (m_engine && !m_engine->isFullScreen())
            m_engine->setFullScreen(true);
    }

    bool cApplication::keyPressed(const OIS::KeyEvent& event)
    {
        const iInputManager& input = iInputManager::getSingleton();
        // Either Alt key together with Enter toggles full screen; returning true marks the key as
        // handled.
        if ((input.isKeyDown(OIS::KC_LMENU) || input.isKeyDown(OIS::KC_RMENU)) && event.key == OIS::KC_RETURN)
        {
            m_engine->toggleFullScreen();
            return true;
        }
        return false;
    }
}
