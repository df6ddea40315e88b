/*
 * Keeps the running child at the front of m_actions while m_currentAction also points at it, so
 * saving, restoring and teardown reach it along with the queued children. Update drives only that
 * child, then reads its started and cancelled flags to decide whether to wait, cancel the whole
 * sequence or move on. onActionFinish pops the finished child and starts the next one. Reading
 * fills the queue and points m_currentAction at its front without starting anything.
 */
#include "BaseActionsItem.h"
#include "SaveRecord.h"
#include "vrxCallStack.h"

#include <OgreDataStream.h>

#include <cassert>

BaseActionsItem::BaseActionsItem() : ActionItem(BaseActionsItemType)
{
}

BaseActionsItem::~BaseActionsItem() = default;

void BaseActionsItem::startNextAction()
{
    // Returns without effect while a child runs or when nothing is queued, so a second call cannot
    // start the front child twice.
    VRX_TRY
    if (m_currentAction || m_actions.empty())
        return;
    m_currentAction = m_actions.front();
    m_currentAction->start();
    m_started = true;
    VRX_CATCH("void BaseActionsItem::startNextAction()")
}

void BaseActionsItem::start()
{
    VRX_TRY
    startNextAction();
    // An empty queue starts no child, so the sequence finishes at once instead of being marked
    // started.
    if (m_currentAction)
        ActionItem::start();
    else
        ActionItem::finish();
    VRX_CATCH("void BaseActionsItem::start()")
}

void BaseActionsItem::Update()
{
    VRX_TRY
    if (m_paused)
        return;
    // A loaded sequence whose queue is empty has nothing left to run.
    if (!m_currentAction)
    {
        ActionItem::finish();
        return;
    }
    // The local copy keeps the child alive while the steps below may clear m_currentAction and the
    // queue.
    const ActionItemPtr child = m_currentAction;
    // A child cancelled from its own button since the last update is not updated again.
    if (child->isStarted())
        child->Update();
    if (child->isStarted())
        return;
    // A child that is no longer started after its update either was cancelled, which cancels the
    // sequence and its queue, or has ended, which counts as finished; both paths leave
    // m_currentAction empty.
    if (child->isCancelled())
    {
        m_currentAction.reset();
        cancel();
        return;
    }
    onActionFinish(child);
    VRX_CATCH("void BaseActionsItem::Update()")
}

void BaseActionsItem::onActionFinish(ActionItemPtr action)
{
    VRX_TRY
    assert(action == m_currentAction && "only the running child finishes");
    action->destroy();
    m_currentAction.reset();
    // The finished child is the front entry, so popping drops it; the guard covers a queue already
    // emptied by teardown.
    if (!m_actions.empty())
        m_actions.pop_front();
    if (m_actions.empty())
        finish();
    else
        startNextAction();
    VRX_CATCH("void BaseActionsItem::onActionFinish(ActionItemPtr action)")
}

void BaseActionsItem::removeActions()
{
    VRX_TRY
    const std::deque<ActionItemPtr> actions = m_actions;
    m_actions.clear();
    for (const ActionItemPtr& action : actions)
        action->destroy();
    VRX_CATCH("void BaseActionsItem::removeActions()")
}

void BaseActionsItem::cancel()
{
    VRX_TRY
    if (m_currentAction)
    {
        const ActionItemPtr child = m_currentAction;
        m_currentAction.reset();
        // Only a started child is cancelled; removeActions then destroys every queued child,
        // including this one, which is still at the front.
        if (child->isStarted())
            child->cancel();
    }
    removeActions();
    ActionItem::cancel();
    VRX_CATCH("void BaseActionsItem::cancel()")
}

void BaseActionsItem::destroy()
{
    VRX_TRY
    if (m_currentAction)
    {
        const ActionItemPtr child = m_currentAction;
        m_currentAction.reset();
        child->destroy();
    }
    removeActions();
    ActionItem::destroy();
    VRX_CATCH("void BaseActionsItem::destroy()")
}

void BaseActionsItem::save(Ogre::DataStream& saver, const tUnitsIDs& unitsIDs)
{
    VRX_TRY
    ActionItem::save(saver, unitsIDs);
    // Example: a sequence of two builds writes its common record, then 2, then each build's full
    // record starting with its kind.
    writeValue<vrx::Int>(saver, static_cast<vrx::Int>(m_actions.size()));
    for (const ActionItemPtr& action : m_actions)
        action->save(saver, unitsIDs);
    VRX_CATCH("void BaseActionsItem::save(DataStream& saver, const tUnitsIDs& unitsIDs)")
}

vrx::Bool BaseActionsItem::read(cRecordReader& reader, const tUnitsPtrVector& units, vrx::Int depth)
{
    VRX_TRY
    vrx::Int count = 0;
    if (!ActionItem::read(reader, units, depth) || !reader.readInRange(count, 0, 0x7fffffff, "child count"))
        return false;
    // Children are parsed into a local deque and swapped in only when every one was accepted, so a
    // refused child leaves the queue as it was.
    std::deque<ActionItemPtr> actions;
    // Each child takes at least its common record, so the stream bounds the count.
    for (vrx::Int k = 0; k < count; ++k)
    {
        ActionItemPtr child = readActionRecord(reader, units, depth + 1);
        if (!child)
            return false;
        actions.push_back(child);
    }
    m_actions.swap(actions);
    m_currentAction = m_actions.empty() ? ActionItemPtr() : m_actions.front();
    return true;
    VRX_CATCH("Bool BaseActionsItem::read(cRecordReader& reader, const tUnitsPtrVector& units, Int depth)")
}

void BaseActionsItem::restore()
{
    VRX_TRY
    for (const ActionItemPtr& action : m_actions)
        action->restore();
    VRX_CATCH("void BaseActionsItem::restore()")
}

void BaseActionsItem::heldUnits(std::set<cUnitPtr>& units) const
{
    for (const ActionItemPtr& action : m_actions)
        action->heldUnits(units);
}
