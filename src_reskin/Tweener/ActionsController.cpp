/*
 * Drives a list of actions from the view's per-frame process. In sequential mode only the first
 * action not yet done is started or stepped each frame; in parallel mode every one is. When none
 * is busy, the controller finishes, disables and hides itself and calls its finish callback. clear
 * and the sProcessing guard together keep actions alive while process walks them and delete them
 * when it returns.
 */
#include "ActionsController.h"
#include "Action.h"
#include "vrxCallStack.h"
#include "vrxTime.h"

cActionsController::cActionsController(vrx::cView* parent) : vrx::cView(parent) {}

cActionsController::~cActionsController() { clear(); }

void cActionsController::addAction(cAction* action) { m_actions.push_back(action); }

void cActionsController::start()
{
    VRX_TRY
    m_state = ACS_WORKING;
    enable();
    show();
    VRX_CATCH("void cActionsController::start()")
}

void cActionsController::startReverse()
{
    VRX_TRY
    for (cAction* action : m_actions)
        action->reverse();
    // Reversing the list makes a sequential run begin with the last action.
    m_actions.reverse();
    start();
    VRX_CATCH("void cActionsController::startReverse()")
}

// Only the controller stops: process returns early, so no action's tweener is stepped.
void cActionsController::pause() { m_state = ACS_PAUSED; }

void cActionsController::resume() { m_state = ACS_WORKING; }

void cActionsController::deleteActions(std::list<cAction*>& actions)
{
    for (cAction* action : actions)
    {
        action->destroy();
        delete action;
    }
    actions.clear();
}

void cActionsController::clear()
{
    VRX_TRY
    // An action's finish callback may clear its own controller while that action's tweener is
    // still stepping it: its actions must outlive the step.
    if (m_processing)
        m_retired.splice(m_retired.end(), m_actions);
    else
        deleteActions(m_actions);
    ++m_clears;
    m_state = ACS_IDLE;
    VRX_CATCH("void cActionsController::clear()")
}

void cActionsController::process()
{
    VRX_TRY
    if (m_state != ACS_WORKING)
        return;
    // The guard's destructor runs on every return path, so retired actions are deleted only after
    // the walk is over.
    struct sProcessing
    {
        explicit sProcessing(cActionsController& controller) : m_controller(controller) { controller.m_processing = true; }
        ~sProcessing()
        {
            m_controller.m_processing = false;
            deleteActions(m_controller.m_retired);
        }
        cActionsController& m_controller;
    } processing(*this);
    const vrx::UInt clears = m_clears;
    const vrx::Float dt = vrx::iTime::getSingleton().getFrameTime();
    vrx::Bool busy = false;
    for (cAction* action : m_actions)
    {
        if (action->isInit())
        {
            busy = true;
            action->start();
            // A sequential action is started on one frame and first stepped on the next. In
            // parallel mode it falls through to the working branch and is stepped in the same
            // frame.
            if (!m_parallel)
                break;
        }
        if (action->isPaused())
        {
            busy = true;
            if (!m_parallel)
                break;
        }
        else if (action->isWorking())
        {
            busy = true;
            action->update(dt);
            // A callback cleared the list under this walk: the new actions start next frame.
            if (clears != m_clears)
                return;
            if (!m_parallel)
                break;
        }
    }
    if (busy)
        return;
    m_state = ACS_FINISHED;
    disable();
    hide();
    if (m_finish)
        m_finish(m_finish_data);
    VRX_CATCH("void cActionsController::process()")
}
