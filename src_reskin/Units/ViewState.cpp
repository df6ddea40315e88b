/*
 * Builds one look of a unit from its XML item and then drives the effects shown on it. loadXml
 * reads the state's own attributes and makes one element per XML child according to its "type". It
 * places each element relative to the state and wires the buttons' callbacks back through the
 * parent. setForUnit runs each time the view shows the state: it picks the visible feature
 * elements, restarts animations and moves the state onto the view. The other methods apply effects
 * over the same element list, skipping null controls. startShaking records base positions that
 * process and stopShaking rely on.
 */
#include "ViewState.h"
#include "GameConfig.h"
#include "UI/UIAnimButton.h"
#include "Unit.h"
#include "UnitView.h"
#include "ui/views/uiProgressFloat.h"
#include "ui/views/uiPyroEffect.h"
#include "vrxCallStack.h"
#include "vrxLog.h"
#include "vrxParsers.h"
#include "vrxTime.h"
#include "vrxXml.h"

#include <cassert>
#include <cmath>

cViewState::cViewState(cUnitView* unit_view, vrx::iXml* state_xml, const vrx::String& file)
    : vrx::cPicture(unit_view), m_unit_view(unit_view), m_file(file)
{
    VRX_TRY
    loadXml(state_xml);
    // Without a game config the shake amplitude and frequency stay 0, so shaking moves nothing.
    if (const cGameConfig* config = cGameConfig::getSingletonPtr())
    {
        m_shake_amp = config->m_shake_amp;
        m_shake_freq = config->m_shake_freq;
    }
    VRX_CATCH("cViewState::cViewState(cUnitView* unit_view, iXml* state_xml)")
}

cViewState::~cViewState() = default;

void cViewState::loadXml(vrx::iXml* state_xml)
{
    VRX_TRY
    vrx::cPicture::loadXML(state_xml);
    setSoundId(state_xml->getAttribute("SoundId"));
    vrx::parseValue(m_state_size, state_xml->getAttribute("size"));
    m_texture_mask = state_xml->getAttribute("texture_mask");
    vrx::parseValue(m_enable_key, state_xml->getAttribute("Enable"));
    m_picture_key = state_xml->getAttribute("Picture");
    vrx::parseValue(m_first_state_angle, state_xml->getAttribute("FirstStateAngle"));
    vrx::parseValue(m_end_state_angle, state_xml->getAttribute("EndStateAngle"));

    // One slot per XML child keeps element indices equal to child indices; a child that cannot be
    // fetched or has an unknown type leaves a default slot whose control is null.
    m_elements.assign(state_xml->getChildrenCount(), sViewStateElement());
    for (vrx::UInt i = 0; i < m_elements.size(); ++i)
    {
        vrx::iXml* child = nullptr;
        if (!state_xml->getChildAt(i, child, nullptr) || !child)
            continue;
        sViewStateElement& element = m_elements[i];
        vrx::String type = child->getAttribute("type");
        // An element with no type attribute is a picture.
        if (type.empty() || type == "pic")
        {
            element.kind = sViewStateElement::KIND_PIC;
            element.control = new vrx::cPicture(this);
        }
        else if (type == "abtn")
        {
            element.kind = sViewStateElement::KIND_ABTN;
            cUIAnimButton* button = new cUIAnimButton(this);
            element.control = button;
        }
        else if (type == "pyro")
        {
            element.kind = sViewStateElement::KIND_PYRO;
            element.control = new vrx::cPyroEffect(this, vrx::String());
        }
        else if (type == "progress")
        {
            element.kind = sViewStateElement::KIND_PROGRESS;
            element.control = new vrx::cProgressFloat(this);
        }
        else
        {
            // A kind the look does not know: logged, and the element has no control.
            vrx::logError("\"" + m_file + "\": view state \"" + state_xml->getAttribute("Name") +
                          "\": element " + std::to_string(i) + " has the unknown type \"" + type + "\"");
            continue;
        }
        // The child's own settings load first; the position set just below then replaces any
        // position the child read, so an element sits at the state's position plus pos_offset,
        // e.g. a state at (100, 50) with offset (0, -20) puts it at (100, 30).
        element.control->loadXML(child);
        vrx::parseValue(element.eco_up, child->getAttribute("eco_up"));
        vrx::parseValue(element.power_up, child->getAttribute("power_up"));
        vrx::parseValue(element.shake, child->getAttribute("shake"));
        vrx::Float deep_offset = 0.0f;
        vrx::Vector2 pos_offset = vrx::Vector2::ZERO;
        vrx::parseValue(deep_offset, child->getAttribute("deep_offset"));
        vrx::parseValue(pos_offset, child->getAttribute("pos_offset"));
        element.control->setPosition(getPosition() + pos_offset);
        // Depth is relative the same way: the state's depth plus deep_offset.
        element.control->setDeep(getDeep() + deep_offset);
        if (element.kind == sViewStateElement::KIND_ABTN)
        {
            cUIAnimButton* button = static_cast<cUIAnimButton*>(element.control);
            // The callbacks are static; they find this state as the button's parent, since every
            // element control is made with this state as its parent.
            button->setOnHover(&cViewState::onHover);
            button->setOnUnhover(&cViewState::onUnHover);
            button->setOnClick(&cViewState::onClick);
        }
    }
    VRX_CATCH("void cViewState::loadXml(iXml* state_xml)")
}

void cViewState::setForUnit(cUnitView* unit_view, vrx::Bool reset_anim)
{
    VRX_TRY
    cUnitPtr unit = unit_view->unit();
    assert(unit);
    // Levels are counted from 0, hence the +1: an element with eco_up 2 shows once ecoUpLevel()
    // reaches 1.
    const vrx::Int eco = unit->ecoUpLevel() + 1;
    const vrx::Int power = unit->powerUpLevel() + 1;
    const vrx::Bool use_pyro = cGameConfig::getSingletonPtr() && cGameConfig::getSingleton().m_use_pyro;
    if (reset_anim)
        setAnimPosition(0.0f);
    for (sViewStateElement& element : m_elements)
    {
        if (!element.control)
            continue;
        if (reset_anim)
            element.control->setAnimPosition(0.0f);
        if (element.eco_up > 0)
            element.control->setVisible(eco >= element.eco_up);
        // When an element sets both thresholds, the power check runs last, so its result decides
        // visibility.
        if (element.power_up > 0)
            element.control->setVisible(power >= element.power_up);
        // Particles restart on every call while the config enables them, whether or not reset_anim
        // is set.
        if (element.kind == sViewStateElement::KIND_PYRO && use_pyro)
        {
            vrx::cPyroEffect* pyro = static_cast<vrx::cPyroEffect*>(element.control);
            pyro->restart();
            pyro->start(false, pyro->getLiveTime(), nullptr, nullptr);
        }
    }
    // The state copies the view's position and depth only at this call; later moves of the view
    // need another call.
    setPosition(unit_view->getPosition());
    setDeep(unit_view->getDeep());
    show();
    VRX_CATCH("void cViewState::setForUnit(cUnitView* unit_view, Bool reset_anim)")
}

void cViewState::setAngle(const vrx::Float& v) { vrx::cPicture::setAngle(v); }

namespace
{
    // The state whose element button calls; its unit view gets the event.
    cViewState* callingState(vrx::cView* self)
    {
        // A button whose parent is not a cViewState yields null here, which the assert catches in
        // debug builds.
        cViewState* state = dynamic_cast<cViewState*>(self ? self->getParent() : nullptr);
        assert(state);
        return state;
    }
}

void cViewState::onHover(vrx::cView* self)
{
    VRX_TRY
    cViewState* state = callingState(self);
    if (state->m_unit_view)
        state->m_unit_view->hovered();
    VRX_CATCH("void cViewState::onHover(cView* _self)")
}

void cViewState::onUnHover(vrx::cView* self)
{
    VRX_TRY
    cViewState* state = callingState(self);
    const vrx::cButtonPrototype* button = dynamic_cast<const vrx::cButtonPrototype*>(self);
    // While the button is held down, an unhover is ignored, so dragging off a pressed button keeps
    // the unit view hovered.
    if (button && button->getState() == vrx::cButtonPrototype::BS_PRESSED)
        return;
    if (state->m_unit_view)
        state->m_unit_view->unhovered();
    VRX_CATCH("void cViewState::onUnHover(cView* _self)")
}

void cViewState::onClick(vrx::cView* self)
{
    VRX_TRY
    cViewState* state = callingState(self);
    if (state->m_unit_view)
        state->m_unit_view->clicked();
    VRX_CATCH("void cViewState::onClick(cView* _self)")
}

void cViewState::setDimmish(vrx::Bool is_dim)
{
    VRX_TRY
    if (!is_dim)
    {
        // White goes through setControlColor too, so undimming keeps each control's alpha.
        setControlColor(vrx::Color(1.0f, 1.0f, 1.0f, 1.0f));
        return;
    }
    cUnitPtr unit = m_unit_view->unit();
    assert(unit);
    const cGameConfig& config = cGameConfig::getSingleton();
    setControlColor(unit->isPlayer() ? config.m_dimmish_color : config.m_enemy_color);
    VRX_CATCH("void cViewState::setDimmish(Bool is_dim)")
}

void cViewState::setControlColor(const vrx::Color& v)
{
    VRX_TRY
    // A tint changes the colour only: a look faded to let what lies behind it show stays faded.
    const auto tint = [&v](const vrx::Color& was) { return vrx::Color(v.r, v.g, v.b, was.a); };
    setColor(tint(getColor()));
    for (sViewStateElement& element : m_elements)
        if (element.control)
            element.control->setColor(tint(element.control->getColor()));
    VRX_CATCH("void cViewState::setControlColor(const Color& v)")
}

void cViewState::playAnimations(vrx::Bool flag)
{
    VRX_TRY
    setPlayAnimation(flag);
    // Buttons and particle effects are left out, so their own playback is untouched.
    for (sViewStateElement& element : m_elements)
        if (element.control &&
            (element.kind == sViewStateElement::KIND_PIC || element.kind == sViewStateElement::KIND_PROGRESS))
            element.control->setPlayAnimation(flag);
    VRX_CATCH("void cViewState::playAnimations(Bool flag)")
}

void cViewState::startShaking()
{
    m_shaking = true;
    m_shake_time = 0.0f;
    // Base positions are taken at this moment; stopShaking restores exactly these, and process
    // offsets from them.
    for (sViewStateElement& element : m_elements)
        if (element.control)
            element.base_position = element.control->getPosition();
}

void cViewState::stopShaking()
{
    VRX_TRY
    m_shaking = false;
    for (sViewStateElement& element : m_elements)
        if (element.control)
            element.control->setPosition(element.base_position);
    VRX_CATCH("void cViewState::stopShaking()")
}

void cViewState::process()
{
    VRX_TRY
    vrx::cPicture::process();
    if (!m_shaking)
        return;
    const vrx::iTime* time = vrx::iTime::getSingletonPtr();
    // Without a time singleton the clock does not advance, so the offset stays fixed.
    m_shake_time += time ? time->getFrameTime() : 0.0f;
    // A horizontal square wave.
    const vrx::Float s = std::sin(m_shake_time * m_shake_freq);
    // At s exactly 0, e.g. the first frame with zero frame time, the offset is 0.
    const vrx::Float offset = s > 0.0f ? m_shake_amp : (s < 0.0f ? -m_shake_amp : 0.0f);
    for (sViewStateElement& element : m_elements)
        if (element.control && element.shake)
            element.control->setPosition(
                vrx::Vector2(element.base_position.x + offset, element.control->getPosition().y));
    VRX_CATCH("void cViewState::process()")
}

void cViewState::setFeaturesAlpha(const vrx::Float& v)
{
    VRX_TRY
    for (sViewStateElement& element : m_elements)
        if (element.control && (element.eco_up > 0 || element.power_up > 0) && element.control->isVisible())
            element.control->setAlpha(v);
    VRX_CATCH("void cViewState::setFeaturesAlpha(const Float& v)")
}

void cViewState::updateProgressPics(const vrx::Float& cur_value, const vrx::Float& max_value)
{
    VRX_TRY
    for (sViewStateElement& element : m_elements)
    {
        if (!element.control || element.kind != sViewStateElement::KIND_PROGRESS || !element.control->isVisible())
            continue;
        vrx::cProgressFloat* progress = static_cast<vrx::cProgressFloat*>(element.control);
        // Max goes in before the current value here, with a redraw after each of the two
        // assignments.
        progress->m_maxValue = max_value;
        progress->progressChanged();
        progress->m_currentValue = cur_value;
        progress->progressChanged();
    }
    VRX_CATCH("void cViewState::updateProgressPics(const Float& cur_value, const Float& max_value)")
}

void cViewState::processDestroyUnitEffect(const vrx::Float& cur_value, const vrx::Float& max_value)
{
    VRX_TRY
    const vrx::Float ratio = max_value != 0.0f ? cur_value / max_value : 0.0f;
    const vrx::Float move_k = cGameConfig::getSingleton().m_destroy_move_down_k;
    for (sViewStateElement& element : m_elements)
    {
        if (!element.control || element.kind != sViewStateElement::KIND_PROGRESS || !element.control->isVisible())
            continue;
        vrx::cProgressFloat* progress = static_cast<vrx::cProgressFloat*>(element.control);
        // The move grows with the drop in value: height 64, value 100 to 90 and k 0.01 give dy
        // 6.4; a rising value gives a negative dy.
        const vrx::Float dy = progress->getSize().y * (progress->m_currentValue - cur_value) * move_k;
        progress->m_currentValue = cur_value;
        progress->progressChanged();
        progress->m_maxValue = max_value;
        progress->progressChanged();
        progress->setPosition(progress->getPosition() + vrx::Vector2(0.0f, dy));
        // Within the look's own alpha, which a fade lowers.
        progress->setAlpha(ratio * getAlpha());
    }
    VRX_CATCH("void cViewState::processDestroyUnitEffect(const Float& cur_value, const Float& max_value)")
}

// Only button elements answer hits; the state's own picture and the other kinds never do.
vrx::Bool cViewState::pointInRect(const vrx::Vector2& pnt) const
{
    for (const sViewStateElement& element : m_elements)
        if (element.control && element.kind == sViewStateElement::KIND_ABTN && element.control->pointInRect(pnt))
            return true;
    return false;
}
