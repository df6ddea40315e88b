// The template every button of the game's own screens is built on, over an engine button. A button
// can be made inactive: it plays no sound, and a press on it only asks the level for the workers
// hint. No game button follows the mouse while a new building is dragged, and a top-most button
// under a resting pointer repeats its hover callback on every move.
#pragma once

#include "Game.h"
#include "ui/input/uiInputManager.h"
#include "ui/views/uiButtonPrototype.h"
#include "vrxCallStack.h"
#include "vrxParsers.h"
#include "vrxXml.h"

template <class Base>
class cButtonT : public Base
{
public:
    typedef vrx::cButtonPrototype::eButtonState eButtonState;

    explicit cButtonT(vrx::cView* parent) : Base(parent), m_active(true) {}

    // The copy takes the prototype's active flag, and with it its sounds and look.
    cButtonT(const cButtonT& proto) : Base(proto), m_active(true) { active(proto.m_active); }

    ~cButtonT() override
    {
        VRX_TRY
        unbindHandlers();
        VRX_CATCH("cButtonT<Base>::~cButtonT()")
    }

    void loadXML(vrx::iXml* xml_doc) override
    {
        VRX_TRY
        Base::loadXML(xml_doc);
        vrx::parseValue(m_active, xml_doc->getAttribute("Active"));
        active(m_active);
        VRX_CATCH("void cButtonT<Base>::loadXML(iXml *xml_doc)")
    }

    // The engine button's own mouse-move handler is never bound: the game's takes its place.
    void enabled() override
    {
        VRX_TRY
        vrx::cView::enabled();
        if (vrx::cInputManagerUI* input = vrx::cInputManagerUI::getSingletonPtr())
        {
            if (!input->isMousePressBound(this, &vrx::cButtonPrototype::onMousePress))
                input->bindMousePress(this, &vrx::cButtonPrototype::onMousePress);
            if (!input->isMouseReleaseBound(this, &vrx::cButtonPrototype::mouseReleased))
                input->bindMouseRelease(this, &vrx::cButtonPrototype::mouseReleased);
            if (!input->isMouseMoveBound(this, &cButtonT::mouseMoved))
                input->bindMouseMove(this, &cButtonT::mouseMoved);
        }
        // A button shown under a resting pointer hovers at once.
        OIS::MouseState state;
        mouseMoved(this, OIS::MouseEvent(nullptr, state));
        if (!this->pointInRect(mousePosition()))
            this->setState(vrx::cButtonPrototype::BS_NORMAL);
        VRX_CATCH("void cButtonT<Base>::enabled()")
    }

    void disabled() override
    {
        VRX_TRY
        vrx::cView::disabled();
        unbindHandlers();
        this->setState(vrx::cButtonPrototype::BS_DISABLED);
        VRX_CATCH("void cButtonT<Base>::disabled()")
    }

    void clicked() override
    {
        VRX_TRY
        if (m_active)
            Base::clicked();
        else if (cGame* game = cGame::getSingletonPtr())
            game->checkWorkersTutorial();
        VRX_CATCH("void cButtonT<Base>::clicked()")
    }

    void unclicked() override
    {
        VRX_TRY
        if (m_active)
            Base::unclicked();
        VRX_CATCH("void cButtonT<Base>::unclicked()")
    }

    // Hover again without the hover sound: the pointer moved inside a button still on top.
    virtual void hoveredEx()
    {
        VRX_TRY
        if (this->isFrozen())
            return;
        this->setState(vrx::cButtonPrototype::BS_HOVER);
        if (this->m_on_hover)
            this->m_on_hover(this);
        VRX_CATCH("void cButtonT<Base>::hoveredEx()")
    }

    // Back to normal without the unhover callback: another button covers this one.
    virtual void unhoveredEx()
    {
        VRX_TRY
        if (this->isFrozen())
            return;
        this->setState(vrx::cButtonPrototype::BS_NORMAL);
        VRX_CATCH("void cButtonT<Base>::unhoveredEx()")
    }

    // Switches sounds and look at once; the level interface and the map switch their buttons so.
    void active(vrx::Bool flag)
    {
        VRX_TRY
        m_active = flag;
        this->setSoundsEnabled(flag);
        this->setStatePicture(this->getState());
        VRX_CATCH("void cButtonT<Base>::active(Bool flag)")
    }

    vrx::Bool isActive() const { return m_active; }

    static vrx::Bool mouseMoved(vrx::cView* view, const OIS::MouseEvent&)
    {
        VRX_TRY
        cGame* game = cGame::getSingletonPtr();
        if (game && game->isDragging())
            return false;
        cButtonT* button = static_cast<cButtonT*>(view);
        const vrx::Vector2 point = mousePosition();
        const vrx::Bool deep = button->isDeepProcessing();
        if (button->pointInRect(point))
        {
            switch (button->getState())
            {
            case vrx::cButtonPrototype::BS_HOVER:
                if (deep)
                {
                    if (vrx::cButtonPrototype::isTopButton(button, point))
                        button->hoveredEx();
                    else
                        button->unhovered();
                }
                break;
            case vrx::cButtonPrototype::BS_PRESSED:
                break;
            default:
                if (deep && !vrx::cButtonPrototype::isTopButton(button, point))
                    button->unhoveredEx();
                else
                    button->hovered();
                break;
            }
        }
        else if (button->getState() == vrx::cButtonPrototype::BS_HOVER)
            button->unhovered();
        return true;
        VRX_CATCH("Bool cButtonT<Base>::mouseMoved(cView *view, const OIS::MouseEvent &evt)")
    }

protected:
    vrx::Bool m_active;

private:
    static vrx::Vector2 mousePosition()
    {
        vrx::cInputManagerUI* input = vrx::cInputManagerUI::getSingletonPtr();
        return input ? input->getMousePosition() : vrx::Vector2(-1000000.0f, -1000000.0f);
    }

    void unbindHandlers()
    {
        vrx::cInputManagerUI* input = vrx::cInputManagerUI::getSingletonPtr();
        if (!input)
            return;
        if (input->isMousePressBound(this, &vrx::cButtonPrototype::onMousePress))
            input->unbindMousePress(this, &vrx::cButtonPrototype::onMousePress);
        if (input->isMouseReleaseBound(this, &vrx::cButtonPrototype::mouseReleased))
            input->unbindMouseRelease(this, &vrx::cButtonPrototype::mouseReleased);
        if (input->isMouseMoveBound(this, &cButtonT::mouseMoved))
            input->unbindMouseMove(this, &cButtonT::mouseMoved);
    }
};
