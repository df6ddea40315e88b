// A timed action: a group of view tweens run together on a tweener of the action's own, with a
// callback when the last of them has arrived. Actions run inside an action controller.
#pragma once

#include "ui/views/uiPyroEffect.h"
#include "vrxTypes.h"

#include <list>

namespace tween
{
    class Tweener;
    class TweenAutoParam;
}

enum eActionState
{
    INIT = 0,
    WORK = 1,
    PAUSE = 2,
    DONE = 3
};

class cAction
{
public:
    cAction();
    // Leaves the parameters alone: destroy deletes them.
    virtual ~cAction();

    // Joins the parameter to the action's tweener; its forward run starts from the values it finds now.
    virtual void addParam(tween::TweenAutoParam* param);
    virtual void start();
    // Sets every parameter up to run back to where it was made; the next start runs it.
    virtual void reverse();
    virtual void pause();
    virtual void resume();
    // Deletes every parameter; the action is not updated afterwards.
    virtual void destroy();
    virtual void update(vrx::Float dt);
    virtual vrx::Bool isInit() const { return m_state == INIT; }
    virtual vrx::Bool isPaused() const { return m_state == PAUSE; }
    virtual vrx::Bool isWorking() const { return m_state == WORK; }
    virtual vrx::Bool isDone() const { return m_state == DONE; }
    virtual void onParamCompleted();

    void setCallback(vrx::fOnFinish callback, void* data)
    {
        m_callback = callback;
        m_callback_data = data;
    }
    eActionState getState() const { return m_state; }
    const std::list<tween::TweenAutoParam*>& getParams() const { return m_params; }

private:
    cAction(const cAction&) = delete;
    cAction& operator=(const cAction&) = delete;

    eActionState m_state = INIT;
    std::list<tween::TweenAutoParam*> m_params;
    tween::Tweener* m_tweener;
    vrx::Int m_completed = 0;
    vrx::fOnFinish m_callback = nullptr;
    void* m_callback_data = nullptr;
};
