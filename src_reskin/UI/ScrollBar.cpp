/*
 * Adds arrow buttons and wheel input to the engine's scroll box. The arrows come from the layout,
 * and their click handlers and the wheel binding are attached while the bar is enabled and removed
 * while it is disabled. Each click or wheel notch moves the value by one, then places the slider
 * and calls the change callback. Fades are passed on to the slider and both arrows.
 */
#include "ScrollBar.h"
#include "UIButton.h"
#include "ui/input/uiInputManager.h"
#include "vrxCallStack.h"
#include "vrxXml.h"

#include <algorithm>

cScrollBar::cScrollBar(vrx::cView* parent) : vrx::cScrollBox(parent) {}

cScrollBar::~cScrollBar()
{
    VRX_TRY
    vrx::cInputManagerUI* input = vrx::cInputManagerUI::getSingletonPtr();
    // The wheel is bound only between enabled and disabled, so the binding is checked before
    // unbinding.
    if (input && input->isMouseMoveBound(this, &cScrollBar::s_mouseWheelScroll))
        input->unbindMouseMove(this, &cScrollBar::s_mouseWheelScroll);
    VRX_CATCH("cScrollBar::~cScrollBar()")
}

void cScrollBar::loadXML(vrx::iXml* xml_doc)
{
    VRX_TRY
    vrx::cScrollBox::loadXML(xml_doc);
    vrx::iXml* element = nullptr;
    // An arrow is created only when the layout names it; without LeftBtn or RightBtn that arrow
    // stays null and every use below checks for it.
    if (xml_doc->getChild("LeftBtn", element))
    {
        m_left_btn = new cUIButton(this);
        m_left_btn->loadXML(element);
    }
    if (xml_doc->getChild("RightBtn", element))
    {
        m_right_btn = new cUIButton(this);
        m_right_btn->loadXML(element);
    }
    // The file may have enabled the bar before its arrows existed.
    if (isEnabled())
    {
        if (m_left_btn)
            m_left_btn->setOnClick(&cScrollBar::s_onLeftClick);
        if (m_right_btn)
            m_right_btn->setOnClick(&cScrollBar::s_onRightClick);
    }
    VRX_CATCH("void cScrollBar::loadXML(iXml *xml_doc)")
}

void cScrollBar::enabled()
{
    VRX_TRY
    vrx::cScrollBox::enabled();
    if (m_left_btn)
        m_left_btn->setOnClick(&cScrollBar::s_onLeftClick);
    if (m_right_btn)
        m_right_btn->setOnClick(&cScrollBar::s_onRightClick);
    vrx::cInputManagerUI* input = vrx::cInputManagerUI::getSingletonPtr();
    // Checked first so that enabling twice binds the wheel once.
    if (input && !input->isMouseMoveBound(this, &cScrollBar::s_mouseWheelScroll))
        input->bindMouseMove(this, &cScrollBar::s_mouseWheelScroll);
    VRX_CATCH("void cScrollBar::enabled()")
}

void cScrollBar::disabled()
{
    VRX_TRY
    vrx::cScrollBox::disabled();
    // With no handler the arrows stay on screen but their clicks do nothing.
    if (m_left_btn)
        m_left_btn->setOnClick(nullptr);
    if (m_right_btn)
        m_right_btn->setOnClick(nullptr);
    vrx::cInputManagerUI* input = vrx::cInputManagerUI::getSingletonPtr();
    if (input && input->isMouseMoveBound(this, &cScrollBar::s_mouseWheelScroll))
        input->unbindMouseMove(this, &cScrollBar::s_mouseWheelScroll);
    VRX_CATCH("void cScrollBar::disabled()")
}

void cScrollBar::setAlpha(vrx::Float v)
{
    VRX_TRY
    vrx::cScrollBox::setAlpha(v);
    if (m_slider)
        m_slider->setAlpha(v);
    if (m_left_btn)
        m_left_btn->setAlpha(v);
    if (m_right_btn)
        m_right_btn->setAlpha(v);
    VRX_CATCH("void cScrollBar::setAlpha(const Float &v)")
}

void cScrollBar::changed()
{
    // The slider moves before the callback runs, so the callback sees it already at the new value.
    placeSlider();
    // Called on every step, also when the value stood at its bound already.
    if (m_on_scroll_change)
        m_on_scroll_change(this, m_value);
}

void cScrollBar::onScrollLeft()
{
    VRX_TRY
    m_value = std::max(0.0f, m_value - 1);
    changed();
    VRX_CATCH("void cScrollBar::onScrollLeft()")
}

void cScrollBar::onScrollRight()
{
    VRX_TRY
    m_value = std::min(m_max, m_value + 1);
    changed();
    VRX_CATCH("void cScrollBar::onScrollRight()")
}

void cScrollBar::s_onLeftClick(vrx::cView* btn)
{
    VRX_TRY
    static_cast<cScrollBar*>(btn->getParent())->onScrollLeft();
    VRX_CATCH("void cScrollBar::s_onLeftClick(cView *btn)")
}

void cScrollBar::s_onRightClick(vrx::cView* btn)
{
    VRX_TRY
    static_cast<cScrollBar*>(btn->getParent())->onScrollRight();
    VRX_CATCH("void cScrollBar::s_onRightClick(cView *btn)")
}

vrx::Bool cScrollBar::s_mouseWheelScroll(vrx::cView* view, const OIS::MouseEvent& evt)
{
    VRX_TRY
    cScrollBar* bar = static_cast<cScrollBar*>(view);
    // Z.rel is the wheel's motion in this event: positive steps left, negative steps right, and 0,
    // as in a plain move, changes nothing; true is returned in every case.
    if (evt.state.Z.rel > 0)
        bar->onScrollLeft();
    else if (evt.state.Z.rel < 0)
        bar->onScrollRight();
    return true;
    VRX_CATCH("Bool cScrollBar::s_mouseWheelScroll(cView *view, const OIS::MouseEvent &evt)")
}
