// A queue of child actions run one after another as one registered action: the front child runs,
// a finished child is dropped and the next started, the sequence finishes when the queue is empty
// and is cancelled with its child. Only a save makes one.
#pragma once

#include "ActionItem.h"

#include <deque>

class BaseActionsItem : public ActionItem
{
public:
    BaseActionsItem();
    ~BaseActionsItem() override;

    void start() override;
    void Update() override;
    void cancel() override;
    void destroy() override;
    void save(Ogre::DataStream& saver, const tUnitsIDs& unitsIDs) override;
    vrx::Bool read(cRecordReader& reader, const tUnitsPtrVector& units, vrx::Int depth) override;
    void restore() override;
    // A sequence holds what its children hold.
    void heldUnits(std::set<cUnitPtr>& units) const override;

    void startNextAction();
    void onActionFinish(ActionItemPtr action);
    void removeActions();

    const std::deque<ActionItemPtr>& actions() const { return m_actions; }
    ActionItemPtr currentAction() const { return m_currentAction; }
    // Appends a child to the queue (the reader's filler, and tests).
    void addAction(ActionItemPtr action) { m_actions.push_back(action); }

private:
    std::deque<ActionItemPtr> m_actions;
    ActionItemPtr m_currentAction;
};
