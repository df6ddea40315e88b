/*
 * Spreads keyboard, mouse and touch events from the engine's input manager to the views that bound
 * callbacks for them. Each dispatch first copies the bindings into a list of view and callback
 * pairs, then calls them in turn while a cDispatching guard counts the dispatches running. Views
 * reported to viewDeleted during that time are skipped for the rest of it. Mouse and touch
 * positions are converted to UI space before any callback sees them and kept as the last pointer
 * position. initialize() must come before any event, and shutdown() expects every key and mouse
 * binding to be gone.
 */
#include "uiInputManager.h"
#include "ui/utils/uiSpriteManager.h"
#include "ui/views/uiControl.h"
#include "vrxCallStack.h"
#include "vrxEngine.h"
#include "vrxInputManager.h"

#include <OgreException.h>

#include <algorithm>
#include <type_traits>
#include <utility>

namespace vrx
{
    namespace
    {
        // The pairs bound when a dispatch begins are the ones it calls, so callbacks may bind and
        // unbind freely while it runs.
        template <class F>
        std::vector<std::pair<cView*, F>> snapshot(const cInputManagerUI::tBindings<F>& map)
        {
            std::vector<std::pair<cView*, F>> pairs;
            // Pairs come in the map's iteration order and, within one view, in the order of its
            // callbacks.
            for (const auto& entry : map)
                for (F callback : entry.second)
                    pairs.emplace_back(entry.first, callback);
            return pairs;
        }

        // Casts toward zero: 7.9 gives 7 and -7.9 gives -7.
        int truncated(Float value) { return static_cast<int>(value); }
    }

    // Counts the dispatches running (a callback may raise another event) and, once the outermost
    // ends, forgets the views deleted meanwhile.
    class cInputManagerUI::cDispatching
    {
    public:
        explicit cDispatching(cInputManagerUI& manager) : m_manager(manager) { ++m_manager.m_dispatching; }
        ~cDispatching()
        {
            // Only the outermost guard clears the set, so a nested dispatch that ends does not
            // forget deletions the outer one still has to skip.
            if (--m_manager.m_dispatching == 0)
                m_manager.m_deleted.clear();
        }

    private:
        cInputManagerUI& m_manager;
    };

    void cInputManagerUI::viewDeleted(cView* view)
    {
        // Outside a dispatch there is no pair list left to skip, so nothing is recorded.
        if (cInputManagerUI* manager = getSingletonPtr())
            if (manager->m_dispatching > 0)
                manager->m_deleted.insert(view);
    }

    template <class F, class... Args>
    bool cInputManagerUI::callPairs(const std::vector<std::pair<cView*, F>>& pairs, const Args&... args)
    {
        cDispatching running(*this);
        bool handled = false;
        for (const auto& pair : pairs)
        {
            // A view an earlier callback of this event deleted (the level, when the exit question's
            // Yes ends it) hears nothing more.
            if (m_deleted.count(pair.first))
                continue;
            // The call comes before ||, so every callback runs even after one has handled the
            // event; the result is true when any callback returned true.
            handled = pair.second(pair.first, args...) || handled;
        }
        return handled;
    }

    template <class F, class... Args>
    bool cInputManagerUI::dispatch(const tBindings<F>& map, const Args&... args)
    {
        // The snapshot is taken before any callback runs, so a binding made during the dispatch
        // waits for the next event.
        return callPairs(snapshot(map), args...);
    }

    cInputManagerUI::~cInputManagerUI()
    {
        m_mouse_move.clear();
        m_mouse_press.clear();
        m_mouse_release.clear();
        m_touch_moved.clear();
        m_touch_pressed.clear();
        m_touch_released.clear();
        m_touch_cancelled.clear();
        m_key_press.clear();
        m_key_release.clear();
    }

    void cInputManagerUI::initialize()
    {
        iInputManager& input = iInputManager::getSingleton();
        // Until this runs, no key or mouse event reaches the views.
        input.registerKeyListener(this);
        input.registerMouseListener(this);
    }

    void cInputManagerUI::shutdown()
    {
        if (iInputManager* input = iInputManager::getSingletonPtr())
        {
            input->unregisterKeyListener(this);
            input->unregisterMouseListener(this);
        }
        const char* const source = "void cInputManagerUI::shutdown()";
        // Throws when any key or mouse binding is left; the dialogs release theirs in disabled()
        // and in their destructors.
        if (!m_key_press.empty())
            OGRE_EXCEPT(Ogre::Exception::ERR_INTERNAL_ERROR, "There are binded key press events", source);
        if (!m_key_release.empty())
            OGRE_EXCEPT(Ogre::Exception::ERR_INTERNAL_ERROR, "There are binded key release events", source);
        if (!m_mouse_move.empty())
            OGRE_EXCEPT(Ogre::Exception::ERR_INTERNAL_ERROR, "There are binded mouse move events", source);
        if (!m_mouse_press.empty())
            OGRE_EXCEPT(Ogre::Exception::ERR_INTERNAL_ERROR, "There are binded mouse press events", source);
        if (!m_mouse_release.empty())
            OGRE_EXCEPT(Ogre::Exception::ERR_INTERNAL_ERROR, "There are binded mouse release events", source);
    }

    void cInputManagerUI::toUISpace(OIS::MouseState& state) const
    {
        // With a UI scale of 2, an absolute X of 801 becomes 400.
        const Float scale = cEngine::getUIScale();
        state.X.abs = truncated(static_cast<Float>(state.X.abs) / scale);
        state.X.rel = truncated(static_cast<Float>(state.X.rel) / scale);
        state.Y.abs = truncated(static_cast<Float>(state.Y.abs) / scale);
        state.Y.rel = truncated(static_cast<Float>(state.Y.rel) / scale);
        cEngine* engine = cEngine::getSingletonPtr();
        cSpriteManager* sprites = cSpriteManager::getSingletonPtr();
        // Outside full screen, only the UI scale applies.
        if (!engine || !sprites || !engine->isFullScreen())
            return;
        const Float* offset = sprites->getScreenOffset();
        const Float* screenScale = sprites->getScreenScale();
        // Absolute positions lose the screen offset first and are then divided by the screen
        // scale: with an offset of 40 and a scale of 1.5, 400 becomes 360 and then 240. Relative
        // moves are only scaled.
        state.X.abs = truncated(static_cast<Float>(truncated(static_cast<Float>(state.X.abs) - offset[0])) / screenScale[0]);
        state.Y.abs = truncated(static_cast<Float>(truncated(static_cast<Float>(state.Y.abs) - offset[1])) / screenScale[1]);
        state.X.rel = truncated(static_cast<Float>(state.X.rel) / screenScale[0]);
        state.Y.rel = truncated(static_cast<Float>(state.Y.rel) / screenScale[1]);
    }

    template <class F, class... Extra>
    bool cInputManagerUI::dispatchMouse(const tBindings<F>& map, const OIS::MouseEvent& evt, Extra... extra)
    {
        // Taken before any conversion or callback, so only the pairs bound now hear this event.
        auto pairs = snapshot(map);
        OIS::MouseState state = evt.state;
        toUISpace(state);
        // Updated before any callback runs; the partition below tests against it.
        m_mouse_position = Vector2(static_cast<Float>(state.X.abs), static_cast<Float>(state.Y.abs));
        // The event only refers to the state, which lives until the dispatch ends.
        const OIS::MouseEvent converted(nullptr, state);
        if constexpr (std::is_same<F, fOnMouseMove>::value)
        {
            // A move that leaves one control for another reaches the control left first: what the
            // control entered starts (its tip) is then not undone by the other one's leaving.
            std::stable_partition(pairs.begin(), pairs.end(), [this](const auto& pair) {
                // A view that is not a cControl always goes to the first group.
                const cControl* control = dynamic_cast<const cControl*>(pair.first);
                // The partition is stable, so each group keeps its order. When the pointer moves
                // from control A into control B, A's rect no longer holds the point, so A is
                // called before B.
                return !control || !control->pointInRect(m_mouse_position);
            });
        }
        return callPairs(pairs, converted, extra...);
    }

    bool cInputManagerUI::dispatchTouch(const tBindings<fOnTouchEvent>& map, const OIS::MultiTouchEvent& evt)
    {
        const auto pairs = snapshot(map);
        OIS::MultiTouchState state = evt.state;
        // Only the UI scale is applied here, with no full-screen offset or screen scale; touch
        // also moves m_mouse_position.
        const Float scale = cEngine::getUIScale();
        state.X.abs = truncated(static_cast<Float>(state.X.abs) / scale);
        state.X.rel = truncated(static_cast<Float>(state.X.rel) / scale);
        state.Y.abs = truncated(static_cast<Float>(state.Y.abs) / scale);
        state.Y.rel = truncated(static_cast<Float>(state.Y.rel) / scale);
        m_mouse_position = Vector2(static_cast<Float>(state.X.abs), static_cast<Float>(state.Y.abs));
        const OIS::MultiTouchEvent converted(nullptr, state);
        return callPairs(pairs, converted);
    }

    // Key events need no conversion and go straight to dispatch.
    bool cInputManagerUI::keyPressed(const OIS::KeyEvent& evt) { return dispatch(m_key_press, evt); }

    bool cInputManagerUI::keyReleased(const OIS::KeyEvent& evt) { return dispatch(m_key_release, evt); }

    bool cInputManagerUI::mouseMoved(const OIS::MouseEvent& evt) { return dispatchMouse(m_mouse_move, evt); }

    bool cInputManagerUI::mousePressed(const OIS::MouseEvent& evt, OIS::MouseButtonID id)
    {
        return dispatchMouse(m_mouse_press, evt, id);
    }

    bool cInputManagerUI::mouseReleased(const OIS::MouseEvent& evt, OIS::MouseButtonID id)
    {
        VRX_TRY
        return dispatchMouse(m_mouse_release, evt, id);
        VRX_CATCH("cInputManagerUI::mouseReleased")
    }

    bool cInputManagerUI::touchMoved(const OIS::MultiTouchEvent& evt) { return dispatchTouch(m_touch_moved, evt); }
    bool cInputManagerUI::touchPressed(const OIS::MultiTouchEvent& evt) { return dispatchTouch(m_touch_pressed, evt); }
    bool cInputManagerUI::touchReleased(const OIS::MultiTouchEvent& evt) { return dispatchTouch(m_touch_released, evt); }
    bool cInputManagerUI::touchCancelled(const OIS::MultiTouchEvent& evt) { return dispatchTouch(m_touch_cancelled, evt); }
}
