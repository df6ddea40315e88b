/*
 * Runs a group of tweens on a tweener of its own. addParam attaches each parameter, start moves
 * the action from INIT to WORK, and update steps the tweener by the given time. Each parameter
 * reports its arrival through onParamCompleted; when the count reaches the number of parameters,
 * the callback fires. reverse rearms every parameter and returns the action to INIT.
 */
#include "Action.h"
#include "TweenAutoParam.h"
#include "Tweener.h"
#include "vrxCallStack.h"

#include <cassert>

cAction::cAction() : m_tweener(new tween::Tweener()) {}

cAction::~cAction()
{
    m_params.clear();
    delete m_tweener;
}

void cAction::addParam(tween::TweenAutoParam* param)
{
    VRX_TRY
    m_params.push_back(param);
    param->attachTo(m_tweener);
    VRX_CATCH("void cAction::addParam(tween::TweenAutoParam *param)")
}

void cAction::start()
{
    assert(m_state == INIT);
    m_state = WORK;
    m_completed = 0;
}

void cAction::reverse()
{
    VRX_TRY
    for (tween::TweenAutoParam* param : m_params)
    {
        param->properties.clear();
        // setupReverse refills the properties just cleared. The tweener dropped the parameter when
        // it completed, so it is added back here.
        param->setupReverse();
        m_tweener->addParam(param);
        param->elapsed = 0.0f;
        // With started cleared, the tweener sends a start event again, so the value is applied on
        // the first step back. A parameter that finished has delayFinished set; with no delay it
        // stays set, so the run back moves from its first step.
        param->started = false;
        if (param->delay > 0)
            param->delayFinished = false;
        for (tween::TweenerProperty& property : param->properties)
        {
            if (property.target)
                property.initial = *property.target;
        }
    }
    m_state = INIT;
    m_completed = 0;
    VRX_CATCH("void cAction::reverse()")
}

void cAction::pause() { m_state = PAUSE; }

void cAction::resume()
{
    assert(m_state == PAUSE);
    m_state = WORK;
}

void cAction::destroy()
{
    VRX_TRY
    for (tween::TweenAutoParam* param : m_params)
        delete param;
    m_params.clear();
    VRX_CATCH("void cAction::destroy()")
}

void cAction::update(vrx::Float dt)
{
    VRX_TRY
    assert(m_state == WORK);
    m_tweener->step(dt);
    VRX_CATCH("void cAction::update(Float dt)")
}

void cAction::onParamCompleted()
{
    VRX_TRY
    ++m_completed;
    // With no parameters the count never matches, and the action stays in WORK.
    if (m_completed == static_cast<vrx::Int>(m_params.size()))
    {
        m_state = DONE;
        if (m_callback)
            m_callback(m_callback_data);
    }
    VRX_CATCH("void cAction::onParamCompleted()")
}
