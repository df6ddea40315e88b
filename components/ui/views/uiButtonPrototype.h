// The base of every button: a picture with a disabled, normal, hover and pressed state, five
// callbacks, click and hover sounds and an optional hit mask. Where buttons overlap, only the
// deepest shown one under the pointer reacts; that answer is worked out once a frame.
#pragma once

#include "uiPicture.h"
#include "vrxMask.h"

#include <OIS/OISMouse.h>

#include <set>

namespace vrx
{
    typedef void (*fOnButtonEvent)(cView* button);

    class cButtonPrototype : public cPicture
    {
    public:
        enum eButtonState
        {
            BS_NONE = -1,
            BS_DISABLED = 0,
            BS_NORMAL = 1,
            BS_HOVER = 2,
            BS_PRESSED = 3
        };

        explicit cButtonPrototype(cView* parent);
        // The copy registers itself for the top-button rule when it is shown; its sounds are on.
        cButtonPrototype(const cButtonPrototype& prototype);
        ~cButtonPrototype() override;

        Int getType() const override { return VT_BUTTON; }
        void process() override;
        void loadXML(iXml* xml) override;
        void showed() override;
        void hid() override;
        void enabled() override;
        void disabled() override;
        Bool pointInRect(const Vector2& point) const override;

        virtual void setState(eButtonState state);
        // Shows the picture of a state; the kinds of button fill it in.
        virtual void setStatePicture(eButtonState) {}
        virtual const fOnButtonEvent& getOnClick() const { return m_on_click; }
        virtual void setOnClick(const fOnButtonEvent& callback) { m_on_click = callback; }
        virtual const fOnButtonEvent& getOnPress() const { return m_on_press; }
        virtual void setOnPress(const fOnButtonEvent& callback) { m_on_press = callback; }
        virtual const fOnButtonEvent& getOnRelease() const { return m_on_release; }
        virtual void setOnRelease(const fOnButtonEvent& callback) { m_on_release = callback; }
        virtual const fOnButtonEvent& getOnHover() const { return m_on_hover; }
        virtual void setOnHover(const fOnButtonEvent& callback) { m_on_hover = callback; }
        virtual const fOnButtonEvent& getOnUnhover() const { return m_on_unhover; }
        virtual void setOnUnhover(const fOnButtonEvent& callback) { m_on_unhover = callback; }
        virtual const Bool& getSoundOnUnclick() const { return m_sound_on_unclick; }
        virtual void setSoundOnUnclick(const Bool& on) { m_sound_on_unclick = on; }
        virtual const Bool& getSoundsEnabled() const { return m_sounds_enabled; }
        virtual void setSoundsEnabled(const Bool& on) { m_sounds_enabled = on; }
        virtual void clicked();
        virtual void unclicked();
        virtual void hovered();
        virtual void unhovered();

        eButtonState getState() const { return m_state; }
        void setInactive(const Bool& inactive);
        Bool isInactive() const { return m_inactive; }
        void setDeepProcessing(Bool on);
        Bool isDeepProcessing() const { return m_deep_processing; }
        // An empty name releases the mask; a name the resources cannot give fails there.
        void setTextureMask(const String& name);
        const MaskPtr& getMask() const { return m_mask; }
        const String& getClickSound() const { return m_click_sound; }
        const String& getHoverSound() const { return m_hover_sound; }

        static Bool isTopButton(cButtonPrototype* button, const Vector2& point);
        static void resetTopButton();
        static cButtonPrototype* findTopButton(Float x, Float y);
        static cButtonPrototype* findDeepestButtonAt(const Vector2& point);
        static Bool isTopmost(cButtonPrototype* button);

        static Bool onMouseMove(cView* view, const OIS::MouseEvent& evt);
        static Bool onMousePress(cView* view, const OIS::MouseEvent& evt, OIS::MouseButtonID id);
        static Bool mouseReleased(cView* view, const OIS::MouseEvent& evt, OIS::MouseButtonID id);

    protected:
        void playSound(const String& name) const;
        static Vector2 mousePosition();

        eButtonState m_state = BS_NONE;
        fOnButtonEvent m_on_click = nullptr;
        fOnButtonEvent m_on_hover = nullptr;
        fOnButtonEvent m_on_unhover = nullptr;
        fOnButtonEvent m_on_press = nullptr;
        fOnButtonEvent m_on_release = nullptr;
        String m_click_sound;
        String m_hover_sound;
        MaskPtr m_mask;
        Bool m_sounds_enabled = true;
        Bool m_sound_on_unclick = false;
        Bool m_deep_processing = true;
        Bool m_inactive = false;

    private:
        static std::set<cButtonPrototype*> s_registry;
        static Bool s_top_valid;
        static Bool s_pressed_this_frame;
        static cButtonPrototype* s_top_button;
    };
}
