// Routes keyboard and mouse events to views. A view binds a plain callback for one kind of event
// to itself, and every bound callback is called with the view first. Mouse positions reach the
// callbacks in interface coordinates, and the last one is kept for everyone to read.
#pragma once

#include "ui/utils/uiPrerequisites.h"
#include "vrxSingleton.h"
#include "vrxTypes.h"

#include <OIS/OISKeyboard.h>
#include <OIS/OISMouse.h>
#include <OIS/OISMultiTouch.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace vrx
{
    typedef Bool (*fOnMouseMove)(cView* view, const OIS::MouseEvent& evt);
    typedef Bool (*fOnMouseButton)(cView* view, const OIS::MouseEvent& evt, OIS::MouseButtonID id);
    typedef Bool (*fOnKeyEvent)(cView* view, const OIS::KeyEvent& evt);
    typedef Bool (*fOnTouchEvent)(cView* view, const OIS::MultiTouchEvent& evt);

    class cInputManagerUI : public cSingleton<cInputManagerUI>,
                            public OIS::KeyListener,
                            public OIS::MouseListener,
                            public OIS::MultiTouchListener
    {
    public:
        // Per view, its callbacks in binding order, each at most once.
        template <class F>
        using tBindings = std::map<cView*, std::vector<F>>;

        cInputManagerUI() = default;
        ~cInputManagerUI() override;

        // Registers with the engine's input as key and mouse listener.
        void initialize();
        // Unregisters, then refuses to go quietly while a view still holds a key or mouse binding.
        void shutdown();

        void bindMouseMove(cView* view, fOnMouseMove callback) { bind(m_mouse_move, view, callback); }
        void unbindMouseMove(cView* view, fOnMouseMove callback) { unbind(m_mouse_move, view, callback); }
        Bool isMouseMoveBound(cView* view, fOnMouseMove callback) const { return isBound(m_mouse_move, view, callback); }
        void bindMousePress(cView* view, fOnMouseButton callback) { bind(m_mouse_press, view, callback); }
        void unbindMousePress(cView* view, fOnMouseButton callback) { unbind(m_mouse_press, view, callback); }
        Bool isMousePressBound(cView* view, fOnMouseButton callback) const { return isBound(m_mouse_press, view, callback); }
        void bindMouseRelease(cView* view, fOnMouseButton callback) { bind(m_mouse_release, view, callback); }
        void unbindMouseRelease(cView* view, fOnMouseButton callback) { unbind(m_mouse_release, view, callback); }
        Bool isMouseReleaseBound(cView* view, fOnMouseButton callback) const { return isBound(m_mouse_release, view, callback); }
        void bindKeyPress(cView* view, fOnKeyEvent callback) { bind(m_key_press, view, callback); }
        void unbindKeyPress(cView* view, fOnKeyEvent callback) { unbind(m_key_press, view, callback); }
        Bool isKeyPressBound(cView* view, fOnKeyEvent callback) const { return isBound(m_key_press, view, callback); }
        void bindKeyRelease(cView* view, fOnKeyEvent callback) { bind(m_key_release, view, callback); }
        void unbindKeyRelease(cView* view, fOnKeyEvent callback) { unbind(m_key_release, view, callback); }
        Bool isKeyReleaseBound(cView* view, fOnKeyEvent callback) const { return isBound(m_key_release, view, callback); }
        void unbindTouch(cView* view, fOnTouchEvent callback) { unbind(m_touch_moved, view, callback); }
        Bool isTouchMovedBound(cView* view, fOnTouchEvent callback) const { return isBound(m_touch_moved, view, callback); }
        void unbindTouchPressed(cView* view, fOnTouchEvent callback) { unbind(m_touch_pressed, view, callback); }
        Bool isTouchPressedBound(cView* view, fOnTouchEvent callback) const { return isBound(m_touch_pressed, view, callback); }
        void unbindTouchReleased(cView* view, fOnTouchEvent callback) { unbind(m_touch_released, view, callback); }
        Bool isTouchReleasedBound(cView* view, fOnTouchEvent callback) const { return isBound(m_touch_released, view, callback); }
        void unbindTouchCancelled(cView* view, fOnTouchEvent callback) { unbind(m_touch_cancelled, view, callback); }
        Bool isTouchCancelledBound(cView* view, fOnTouchEvent callback) const { return isBound(m_touch_cancelled, view, callback); }

        // Told by every view as it is deleted: a dispatch that is running skips the view's pairs
        // from then on, so a callback may delete another view (or its own) that the same event
        // would still reach.
        static void viewDeleted(cView* view);

        const Vector2& getMousePosition() const { return m_mouse_position; }
        // Window pixels to interface units, in place.
        void toUISpace(OIS::MouseState& state) const;

        bool keyPressed(const OIS::KeyEvent& evt) override;
        bool keyReleased(const OIS::KeyEvent& evt) override;
        bool mouseMoved(const OIS::MouseEvent& evt) override;
        bool mousePressed(const OIS::MouseEvent& evt, OIS::MouseButtonID id) override;
        bool mouseReleased(const OIS::MouseEvent& evt, OIS::MouseButtonID id) override;
        bool touchMoved(const OIS::MultiTouchEvent& evt) override;
        bool touchPressed(const OIS::MultiTouchEvent& evt) override;
        bool touchReleased(const OIS::MultiTouchEvent& evt) override;
        bool touchCancelled(const OIS::MultiTouchEvent& evt) override;

    private:
        template <class F>
        static void bind(tBindings<F>& map, cView* view, F callback);
        template <class F>
        static void unbind(tBindings<F>& map, cView* view, F callback);
        template <class F>
        static Bool isBound(const tBindings<F>& map, cView* view, F callback);

        class cDispatching;

        // Calls every pair whose view still exists, and answers the OR of their results.
        template <class F, class... Args>
        bool callPairs(const std::vector<std::pair<cView*, F>>& pairs, const Args&... args);
        template <class F, class... Args>
        bool dispatch(const tBindings<F>& map, const Args&... args);
        // Converts the event into interface coordinates, keeps the position and calls every pair.
        template <class F, class... Extra>
        bool dispatchMouse(const tBindings<F>& map, const OIS::MouseEvent& evt, Extra... extra);
        bool dispatchTouch(const tBindings<fOnTouchEvent>& map, const OIS::MultiTouchEvent& evt);

        tBindings<fOnMouseMove> m_mouse_move;
        tBindings<fOnMouseButton> m_mouse_press;
        tBindings<fOnMouseButton> m_mouse_release;
        tBindings<fOnTouchEvent> m_touch_moved;
        tBindings<fOnTouchEvent> m_touch_pressed;
        tBindings<fOnTouchEvent> m_touch_released;
        tBindings<fOnTouchEvent> m_touch_cancelled;
        tBindings<fOnKeyEvent> m_key_press;
        tBindings<fOnKeyEvent> m_key_release;
        Vector2 m_mouse_position = Vector2::ZERO;
        // Dispatches running, and the views deleted since the outermost began.
        Int m_dispatching = 0;
        std::set<cView*> m_deleted;
    };

    template <class F>
    inline void cInputManagerUI::bind(tBindings<F>& map, cView* view, F callback)
    {
        std::vector<F>& callbacks = map[view];
        if (std::find(callbacks.begin(), callbacks.end(), callback) == callbacks.end())
            callbacks.push_back(callback);
    }

    template <class F>
    inline void cInputManagerUI::unbind(tBindings<F>& map, cView* view, F callback)
    {
        auto found = map.find(view);
        if (found == map.end())
            return;
        std::vector<F>& callbacks = found->second;
        callbacks.erase(std::remove(callbacks.begin(), callbacks.end(), callback), callbacks.end());
        if (callbacks.empty())
            map.erase(found);
    }

    template <class F>
    inline Bool cInputManagerUI::isBound(const tBindings<F>& map, cView* view, F callback)
    {
        auto found = map.find(view);
        return found != map.end() && std::find(found->second.begin(), found->second.end(), callback) != found->second.end();
    }
}
