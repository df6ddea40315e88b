/*
 * Turns mouse input into button states and callbacks. While enabled, each button binds three
 * static mouse handlers; these test the pointer against the button's rectangle or mask and call
 * hovered, clicked, unclicked or unhovered. Those methods set the state, which passes the picture
 * to setStatePicture, and fire callbacks and sounds. Buttons with deep processing join a shared
 * registry while shown. Among them, isTopButton picks the deepest one under the pointer and caches
 * it until resetTopButton, and only one of them may take a press between resets.
 */
#include "uiButtonPrototype.h"
#include "ui/input/uiInputManager.h"
#include "vrxCallStack.h"
#include "vrxLog.h"
#include "vrxParsers.h"
#include "vrxResourceManager.h"
#include "vrxSoundManager.h"
#include "vrxXml.h"

#include <OgreException.h>

#include <cmath>

namespace vrx
{
    // Shown buttons that have deep processing; the top-button searches look only here.
    std::set<cButtonPrototype*> cButtonPrototype::s_registry;
    // s_top_valid and s_top_button hold the answer of isTopButton until resetTopButton clears
    // them; s_pressed_this_frame lets a single deep-processing button take a press between resets.
    Bool cButtonPrototype::s_top_valid = false;
    Bool cButtonPrototype::s_pressed_this_frame = false;
    cButtonPrototype* cButtonPrototype::s_top_button = nullptr;

    namespace
    {
        // The floor for the depth searches: a button at this depth or below never wins isTopButton
        // or findDeepestButtonAt. It also makes up the pointer position reported when there is no
        // input manager.
        const Float kNoDepth = -1000000.0f;

        cInputManagerUI* inputUI() { return cInputManagerUI::getSingletonPtr(); }
    }

    cButtonPrototype::cButtonPrototype(cView* parent) : cPicture(parent) {}

    cButtonPrototype::cButtonPrototype(const cButtonPrototype& prototype)
        : cPicture(prototype),
          m_state(prototype.m_state),
          m_on_click(prototype.m_on_click),
          m_on_hover(prototype.m_on_hover),
          m_on_unhover(prototype.m_on_unhover),
          m_on_press(prototype.m_on_press),
          m_on_release(prototype.m_on_release),
          m_click_sound(prototype.m_click_sound),
          m_hover_sound(prototype.m_hover_sound),
          m_mask(prototype.m_mask),
          m_sound_on_unclick(prototype.m_sound_on_unclick),
          m_deep_processing(false),
          m_inactive(prototype.m_inactive)
    {
        // The field starts false above, so this call sees a change and registers the copy if it is
        // already visible.
        setDeepProcessing(prototype.m_deep_processing);
    }

    cButtonPrototype::~cButtonPrototype()
    {
        // Unbinding the handlers keeps the input manager from calling into a destroyed button.
        // Inside the destructor, the setStatePicture that disabled reaches is this class's empty
        // one.
        VRX_TRY
        cButtonPrototype::disabled();
        m_click_sound.clear();
        m_hover_sound.clear();
        // The cached top button is cleared too, so the cache keeps no pointer to this button.
        s_registry.erase(this);
        if (s_top_button == this)
            s_top_button = nullptr;
        VRX_CATCH("cButtonPrototype::~cButtonPrototype()")
    }

    void cButtonPrototype::process()
    {
        VRX_TRY
        cPicture::process();
        VRX_CATCH("void cButtonPrototype::process()")
    }

    void cButtonPrototype::loadXML(iXml* xml)
    {
        VRX_TRY
        cPicture::loadXML(xml);
        // Read into a copy, so setDeepProcessing compares against the old value and updates the
        // registry.
        Bool deep = m_deep_processing;
        parseValue(deep, xml->getAttribute("IsDeepProcessing"));
        setDeepProcessing(deep);
        parseValue(m_sound_on_unclick, xml->getAttribute("SoundOnUnclick"));
        setTextureMask(xml->getAttribute("TextureMask"));
        // Sounds is optional; without it the sound names keep their earlier values.
        iXml* sounds = nullptr;
        if (xml->getChild("Sounds", sounds) && sounds)
        {
            m_click_sound = sounds->getAttribute("Click");
            m_hover_sound = sounds->getAttribute("Hover");
        }
        VRX_CATCH("void cButtonPrototype::loadXML(iXML* xml_doc)")
    }

    void cButtonPrototype::showed()
    {
        cPicture::showed();
        // Registry membership follows visibility only for deep-processing buttons; the others
        // answer the pointer on their own.
        if (m_deep_processing)
            s_registry.insert(this);
    }

    void cButtonPrototype::hid()
    {
        cPicture::hid();
        if (m_deep_processing)
            s_registry.erase(this);
    }

    void cButtonPrototype::enabled()
    {
        cPicture::enabled();
        // setState does nothing if the state is already normal.
        setState(BS_NORMAL);
        if (cInputManagerUI* input = inputUI())
        {
            // Each binding is checked first, so a button enabled twice is not called twice per
            // event.
            if (!input->isMouseMoveBound(this, &cButtonPrototype::onMouseMove))
                input->bindMouseMove(this, &cButtonPrototype::onMouseMove);
            if (!input->isMousePressBound(this, &cButtonPrototype::onMousePress))
                input->bindMousePress(this, &cButtonPrototype::onMousePress);
            if (!input->isMouseReleaseBound(this, &cButtonPrototype::mouseReleased))
                input->bindMouseRelease(this, &cButtonPrototype::mouseReleased);
        }
        // A pointer already resting on the button hovers it at once.
        OIS::MouseState state;
        // The handler reads the position from the input manager, so an empty event is enough.
        onMouseMove(this, OIS::MouseEvent(nullptr, state));
        // Outside the button, the state settles on normal, and an inactive button keeps the
        // disabled picture.
        if (!pointInRect(mousePosition()))
        {
            setState(BS_NORMAL);
            if (m_inactive)
                setStatePicture(BS_DISABLED);
        }
    }

    void cButtonPrototype::disabled()
    {
        VRX_TRY
        cPicture::disabled();
        // Without an input manager there is nothing to unbind, and only the state changes.
        if (cInputManagerUI* input = inputUI())
        {
            if (input->isMouseMoveBound(this, &cButtonPrototype::onMouseMove))
                input->unbindMouseMove(this, &cButtonPrototype::onMouseMove);
            if (input->isMousePressBound(this, &cButtonPrototype::onMousePress))
                input->unbindMousePress(this, &cButtonPrototype::onMousePress);
            if (input->isMouseReleaseBound(this, &cButtonPrototype::mouseReleased))
                input->unbindMouseRelease(this, &cButtonPrototype::mouseReleased);
        }
        setState(BS_DISABLED);
        VRX_CATCH("void cButtonPrototype::disabled()")
    }

    Bool cButtonPrototype::pointInRect(const Vector2& point) const
    {
        VRX_TRY
        if (!m_mask)
            return cPicture::pointInRect(point);
        // The plain rectangle test runs first, so the mask is sampled only for points inside the
        // box.
        if (!cPicture::pointInRect(point))
            return false;
        // The offset is mirrored for a flipped picture and then turned by the angle, as the base
        // test turns it, so it lands in the picture's own frame.
        Vector2 d = point - m_position;
        if (m_inverce_x)
            d.x = -d.x;
        if (m_inverce_y)
            d.y = -d.y;
        if (m_angle != 0.0f)
        {
            const Float c = std::cos(m_angle), s = std::sin(m_angle);
            d = Vector2(d.x * c - d.y * s, d.x * s + d.y * c);
        }
        // Shifted so that (0,0) is the top-left corner of the box.
        const Vector2 local = d + m_size / 2;
        const Float width = static_cast<Float>(m_mask->getWidth()), height = static_cast<Float>(m_mask->getHeight());
        // An empty mask, or a box with no size, takes no clicks.
        if (width < 1 || height < 1 || m_size.x <= 0 || m_size.y <= 0)
            return false;
        // Scaled to mask pixels. With size 100 and a 64-wide mask, local.x 50 gives 50*63/100 =
        // 31.5, which is column 31; negative values clamp to 0.
        const UInt column = static_cast<UInt>(std::max(0.0f, local.x * (width - 1) / m_size.x));
        const UInt row = static_cast<UInt>(std::max(0.0f, local.y * (height - 1) / m_size.y));
        return m_mask->isSet(column, row);
        VRX_CATCH("Bool cButtonPrototype::pointInRect(const Vector2& pnt)")
    }

    void cButtonPrototype::setState(eButtonState state)
    {
        VRX_TRY
        if (state == m_state)
            return;
        // An inactive button keeps its logical state but shows the disabled picture.
        setStatePicture(m_inactive ? BS_DISABLED : state);
        m_state = state;
        VRX_CATCH("cButtonPrototype::setState")
    }

    void cButtonPrototype::setInactive(const Bool& inactive)
    {
        VRX_TRY
        m_inactive = inactive;
        // The picture is refreshed even when the flag does not change.
        setStatePicture(inactive ? BS_DISABLED : m_state);
        VRX_CATCH("void cButtonPrototype::setInactive(const Bool& v)")
    }

    void cButtonPrototype::setDeepProcessing(Bool on)
    {
        if (on == m_deep_processing)
            return;
        m_deep_processing = on;
        // A hidden button only records the flag; showed adds it to the registry later.
        if (!isVisible())
            return;
        if (on)
            s_registry.insert(this);
        else
            s_registry.erase(this);
    }

    void cButtonPrototype::setTextureMask(const String& name)
    {
        if (name.empty())
        {
            m_mask.reset();
            return;
        }
        // The same name keeps the loaded mask without asking the resource manager again.
        if (m_mask && m_mask->getName() == name)
            return;
        try
        {
            m_mask = Ogre::static_pointer_cast<cMask>(iResourceManager::getSingleton().getMask(name));
        }
        catch (const Ogre::Exception& e)
        {
            // A mask the data names wrongly costs only the shape: the whole picture takes clicks.
            logError("Can't load mask '" + name + "': " + e.getDescription());
            m_mask.reset();
        }
    }

    Vector2 cButtonPrototype::mousePosition()
    {
        cInputManagerUI* input = inputUI();
        // Without an input manager the answer is the point (kNoDepth, kNoDepth).
        return input ? input->getMousePosition() : Vector2(kNoDepth, kNoDepth);
    }

    void cButtonPrototype::playSound(const String& name) const
    {
        // Sounds switched off or an empty name stay silent, and so does a missing sound manager.
        if (!m_sounds_enabled || name.empty())
            return;
        if (iSoundManager* sounds = iSoundManager::getSingletonPtr())
            sounds->playSound(name);
    }

    Bool cButtonPrototype::isTopButton(cButtonPrototype* button, const Vector2& point)
    {
        // Once worked out, the answer stands for any point until resetTopButton, so the first
        // query after a reset fixes it.
        if (s_top_valid)
            return button == s_top_button;
        cButtonPrototype* best = nullptr;
        Float bestDeep = kNoDepth;
        // With a strict comparison, the first in set order wins among equal depths. If nothing is
        // hit, the cache holds null and every button gets false.
        for (cButtonPrototype* candidate : s_registry)
            if (candidate->getDeep() > bestDeep && candidate->isVisible() && candidate->pointInRect(point))
            {
                best = candidate;
                bestDeep = candidate->getDeep();
            }
        s_top_button = best;
        s_top_valid = true;
        return button == best;
    }

    void cButtonPrototype::resetTopButton()
    {
        // Clears the top-button cache and the one-press latch.
        s_top_valid = false;
        s_pressed_this_frame = false;
        s_top_button = nullptr;
    }

    cButtonPrototype* cButtonPrototype::findTopButton(Float x, Float y)
    {
        // Uncached and with no depth floor: the first hit is taken, and any deeper hit after it
        // replaces it.
        cButtonPrototype* best = nullptr;
        for (cButtonPrototype* candidate : s_registry)
            if (candidate->isVisible() && candidate->pointInRect(Vector2(x, y)) &&
                (!best || candidate->getDeep() > best->getDeep()))
                best = candidate;
        return best;
    }

    cButtonPrototype* cButtonPrototype::findDeepestButtonAt(const Vector2& point)
    {
        cButtonPrototype* best = nullptr;
        Float bestDeep = kNoDepth;
        // Like the search in isTopButton, but uncached and without the visibility test.
        for (cButtonPrototype* candidate : s_registry)
            if (candidate->getDeep() > bestDeep && candidate->pointInRect(point))
            {
                best = candidate;
                bestDeep = candidate->getDeep();
            }
        return best;
    }

    Bool cButtonPrototype::isTopmost(cButtonPrototype* button)
    {
        // Ignores the pointer and compares depth across the whole registry; with an empty
        // registry, only nullptr counts as topmost.
        cButtonPrototype* best = nullptr;
        for (cButtonPrototype* candidate : s_registry)
            if (!best || candidate->getDeep() > best->getDeep())
                best = candidate;
        return best == button;
    }

    Bool cButtonPrototype::onMouseMove(cView* view, const OIS::MouseEvent&)
    {
        // Each binding is made with the button itself, so view is that button. The event is
        // unused; the position comes from mousePosition.
        cButtonPrototype* button = static_cast<cButtonPrototype*>(view);
        const Vector2 point = mousePosition();
        if (button->pointInRect(point))
        {
            // A hovered deep-processing button loses hover once another button is on top. A
            // pressed button is left alone until release.
            if (button->m_state == BS_HOVER)
            {
                if (button->m_deep_processing && !isTopButton(button, point))
                    button->unhovered();
            }
            else if (button->m_state != BS_PRESSED)
            {
                if (!button->m_deep_processing || isTopButton(button, point))
                    button->hovered();
                else
                    button->unhovered();
            }
        }
        else if (button->m_state == BS_HOVER)
            button->unhovered();
        return true;
    }

    Bool cButtonPrototype::onMousePress(cView* view, const OIS::MouseEvent&, OIS::MouseButtonID id)
    {
        // Other mouse buttons return false; left presses report true whether or not they hit.
        if (id != OIS::MB_Left)
            return false;
        cButtonPrototype* button = static_cast<cButtonPrototype*>(view);
        const Vector2 point = mousePosition();
        if (!button->pointInRect(point))
            return true;
        if (button->m_deep_processing)
        {
            // Only the top deep-processing button takes a press, and at most one between resets.
            // Buttons without deep processing are clicked whenever they are hit.
            if (s_pressed_this_frame || !isTopButton(button, point))
                return true;
            s_pressed_this_frame = true;
        }
        button->clicked();
        return true;
    }

    Bool cButtonPrototype::mouseReleased(cView* view, const OIS::MouseEvent&, OIS::MouseButtonID id)
    {
        VRX_TRY
        if (id != OIS::MB_Left)
            return false;
        cButtonPrototype* button = static_cast<cButtonPrototype*>(view);
        // A release anywhere ends a press; unclicked uses the pointer to decide whether it counts
        // as a click.
        if (button->m_state == BS_PRESSED)
            button->unclicked();
        return true;
        VRX_CATCH("cButtonPrototype::mouseReleased")
    }

    void cButtonPrototype::hovered()
    {
        VRX_TRY
        if (isFrozen())
            return;
        setState(BS_HOVER);
        if (m_inactive)
            setStatePicture(BS_DISABLED);
        if (m_on_hover)
            m_on_hover(this);
        // The callback may change the state, so the sound plays only if the button is still
        // hovered.
        if (m_state == BS_HOVER)
            playSound(m_hover_sound);
        VRX_CATCH("void cButtonPrototype::hovered()")
    }

    void cButtonPrototype::unhovered()
    {
        VRX_TRY
        if (isFrozen())
            return;
        setState(BS_NORMAL);
        if (m_on_unhover)
            m_on_unhover(this);
        if (m_inactive)
            setStatePicture(BS_DISABLED);
        VRX_CATCH("void cButtonPrototype::unhovered()")
    }

    void cButtonPrototype::clicked()
    {
        VRX_TRY
        if (isFrozen())
            return;
        // An inactive button only shows its disabled picture: no sound, no state change and no
        // callbacks.
        if (m_inactive)
        {
            setStatePicture(BS_DISABLED);
            return;
        }
        // The click sound plays here, on press, unless it is set to play on release.
        if (!m_sound_on_unclick)
            playSound(m_click_sound);
        // A button that is not enabled goes to the disabled state instead of pressed.
        if (isEnabled())
        {
            setState(BS_PRESSED);
            // Pressing also fires the unhover callback, since pressed replaces hover.
            if (m_on_unhover)
                m_on_unhover(this);
            if (m_on_press)
                m_on_press(this);
        }
        else
            setState(BS_DISABLED);
        VRX_CATCH("void cButtonPrototype::clicked()")
    }

    void cButtonPrototype::unclicked()
    {
        VRX_TRY
        if (isFrozen())
            return;
        // The release callback fires even for an inactive button.
        if (m_on_release)
            m_on_release(this);
        if (m_inactive)
        {
            setStatePicture(BS_DISABLED);
            return;
        }
        if (m_sound_on_unclick)
            playSound(m_click_sound);
        // Released over the button, it goes back to hover, then the hover and click callbacks
        // fire. Released elsewhere, the press is dropped and the button unhovers.
        if (pointInRect(mousePosition()))
        {
            setState(BS_HOVER);
            if (m_on_hover)
                m_on_hover(this);
            if (m_on_click)
                m_on_click(this);
        }
        else
            unhovered();
        VRX_CATCH("void cButtonPrototype::unclicked()")
    }
}
