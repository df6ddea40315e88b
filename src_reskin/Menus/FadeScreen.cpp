/*
 * The game's dimming layer reads its look, fade-in time and full alpha from the layout file, and
 * is placed by depth just behind the view it is shown under. The timed show starts at alpha 0, and
 * process raises the alpha each frame while the fade timer runs down; the plain show sets full
 * dimming at once. state and restore pass the whole standing (shown, depth, alpha, timer) to a box
 * that covers another and back again. showOverFadeScreen ties the layer to the app's current
 * screen.
 */
#include "FadeScreen.h"
#include "AppDelegate.h"
#include "UI/LayoutFile.h"
#include "vrxCallStack.h"
#include "vrxLog.h"
#include "vrxParsers.h"
#include "vrxTime.h"
#include "vrxXml.h"
#include "vrxXmlResource.h"

#include <algorithm>

const vrx::String cFadeScreen::LAYOUT_FILE = "UI/FadeScreen.xml";

namespace
{
    // The depth of a view that is drawn, and whether it has one.
    vrx::Bool drawnDeep(const vrx::cView* view, vrx::Float& deep)
    {
        // Only controls, pictures and buttons count as drawn; any other view, or one that is not a
        // cControl, gives false and leaves deep untouched.
        const vrx::Int type = view->getType();
        if (type != vrx::VT_CONTROL && type != vrx::VT_PICTURE && type != vrx::VT_BUTTON)
            return false;
        const vrx::cControl* control = dynamic_cast<const vrx::cControl*>(view);
        if (!control)
            return false;
        deep = control->getDeep();
        return true;
    }
}

cFadeScreen::cFadeScreen() : vrx::cControl(nullptr)
{
    VRX_TRY
    vrx::XmlResourcePtr file;
    if (vrx::iXml* root = openLayoutFile(LAYOUT_FILE, file))
        loadXML(root);
    VRX_CATCH("cFadeScreen::cFadeScreen()")
}

cFadeScreen::~cFadeScreen() = default;

void cFadeScreen::loadXML(vrx::iXml* xml_doc)
{
    VRX_TRY
    vrx::cControl::loadXML(xml_doc);
    vrx::parseValue(m_show_time, xml_doc->getAttribute("ShowTime"));
    vrx::parseValue(m_hide_time, xml_doc->getAttribute("HideTime"));
    vrx::parseValue(m_alpha, xml_doc->getAttribute("Alpha"));
    setAlpha(m_alpha);
    VRX_CATCH("void cFadeScreen::loadXML(iXml* xml_doc)")
}

void cFadeScreen::process()
{
    VRX_TRY
    vrx::cControl::process();
    if (m_fade_timer <= 0.0f)
        return;
    const vrx::iTime* time = vrx::iTime::getSingletonPtr();
    // The timer never goes below 0, so the last frame lands on exactly the full alpha. Example:
    // show_time 0.3, full alpha 0.5, timer 0.2 after 0.1 s: alpha = 0.5 × (1 − 0.2/0.3) ≈ 0.17.
    m_fade_timer = std::max(0.0f, m_fade_timer - (time ? time->getFrameTime() : 0.0f));
    setAlpha(m_alpha * (1.0f - m_fade_timer / m_show_time));
    VRX_CATCH("void cFadeScreen::process()")
}

void cFadeScreen::show(vrx::cView* under_view)
{
    VRX_TRY
    calcFadeDeep(under_view);
    // The fade timer is not reset here, so a fade-in still running goes on overriding this alpha.
    setAlpha(m_alpha);
    vrx::cView::show();
    VRX_CATCH("void cFadeScreen::show(cView* under_view)")
}

void cFadeScreen::show(vrx::cView* under_view, vrx::Float show_time)
{
    VRX_TRY
    calcFadeDeep(under_view);
    // The show time set here is the divisor process uses, so it also becomes the time for later
    // fades.
    setShowTime(show_time);
    vrx::cView::show();
    setAlpha(0.0f);
    // A show_time of 0 leaves the timer at 0, and process then never touches the alpha, which
    // stays at 0.
    m_fade_timer = show_time;
    VRX_CATCH("void cFadeScreen::show(cView* under_view, Float show_time)")
}

void cFadeScreen::hide()
{
    VRX_TRY
    vrx::cView::hide();
    VRX_CATCH("void cFadeScreen::hide()")
}

cFadeScreen::sState cFadeScreen::state() const
{
    return sState{isOwnVisible(), getDeep(), getAlpha(), m_fade_timer};
}

void cFadeScreen::restore(const sState& state)
{
    VRX_TRY
    setDeep(state.deep);
    setAlpha(state.alpha);
    m_fade_timer = state.fade_timer;
    if (state.shown)
        vrx::cView::show();
    else
        vrx::cView::hide();
    VRX_CATCH("void cFadeScreen::restore(const sState& state)")
}

void cFadeScreen::calcFadeDeep(vrx::cView* under_view)
{
    VRX_TRY
    vrx::Float deep = getDeep();
    if (under_view)
    {
        vrx::Float own = 0.0f;
        if (drawnDeep(under_view, own))
            deep = own - 0.01f;
        else if (under_view->getType() == vrx::VT_VIEW)
        {
            vrx::Float lowest = 100000.0f;
            for (const vrx::cView* child : under_view->getChildren())
            {
                vrx::Float child_deep = 0.0f;
                if (drawnDeep(child, child_deep) && child_deep != 0.0f)
                    lowest = std::min(lowest, child_deep);
            }
            // Example: children at depths 5, 3 and 0 give lowest 3 and a layer at 2.99. A
            // container with no drawn child of nonzero depth leaves lowest at 100000, so the layer
            // goes to 99999.99.
            deep = lowest - 0.01f;
        }
    }
    setDeep(deep);
    VRX_CATCH("void cFadeScreen::calcFadeDeep(cView* under_view)")
}

void showOverFadeScreen(vrx::cView* dialog)
{
    VRX_TRY
    dialog->hide();
    dialog->showTransparently();
    dialog->enable();
    // The layer is placed after the dialog is shown, so it goes behind the dialog's current depth.
    if (cFadeScreen* fade = cFadeScreen::getSingletonPtr())
        fade->show(dialog);
    vrx::cAppDelegate::makeCurrent(dialog);
    VRX_CATCH("void showOverFadeScreen(cView* dialog)")
}
