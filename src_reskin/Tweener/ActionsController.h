// An invisible view that runs timed actions one after another, or all at once, from the interface's
// frame, and calls back when every action is done. Each animated element owns one controller.
#pragma once

#include "ui/views/uiPyroEffect.h"
#include "ui/views/uiView.h"

#include <list>

class cAction;

enum eActionsControllerState
{
    ACS_IDLE = 0,
    ACS_WORKING = 1,
    ACS_PAUSED = 2,
    ACS_FINISHED = 3
};

class cActionsController : public vrx::cView
{
public:
    explicit cActionsController(vrx::cView* parent);
    ~cActionsController() override;

    void process() override;

    // The controller owns the action from now on.
    virtual void addAction(cAction* action);
    virtual void start();
    // Runs every action back, the last one first.
    virtual void startReverse();
    virtual void pause();
    virtual void resume();
    // Stops and deletes every action at once, without callbacks. Called from a callback inside
    // process (an action's or the controller's own), the actions are deleted once process is
    // done with them; the new actions run from the next frame.
    virtual void clear();
    virtual vrx::Bool isWorking() const { return m_state == ACS_WORKING; }
    virtual vrx::Bool isDone() const { return m_state == ACS_FINISHED; }
    virtual const vrx::Bool& getParallel() const { return m_parallel; }
    virtual void setParallel(const vrx::Bool& parallel) { m_parallel = parallel; }

    void setFinishCallback(vrx::fOnFinish callback, void* data)
    {
        m_finish = callback;
        m_finish_data = data;
    }
    eActionsControllerState getState() const { return m_state; }
    const std::list<cAction*>& getActions() const { return m_actions; }

private:
    eActionsControllerState m_state = ACS_IDLE;
    std::list<cAction*> m_actions;
    vrx::fOnFinish m_finish = nullptr;
    void* m_finish_data = nullptr;
    vrx::Bool m_parallel = false;
    // Set while process runs; actions cleared meanwhile wait in the retired list.
    vrx::Bool m_processing = false;
    std::list<cAction*> m_retired;
    vrx::UInt m_clears = 0;

    static void deleteActions(std::list<cAction*>& actions);
};
