// The tutorial's help tips: the parts of the game that know when a tip is relevant ask for it by
// number, and each tip is shown once. What is here so far is the bookkeeping of the tip on screen
// and of the tips done; the tip window and the tutorial file come with the level interface.
#pragma once

#include "vrxSingleton.h"
#include "vrxTypes.h"

#include <set>

namespace vrx
{
    class cControl;
}

// The tip the workers hint asks for when the player has no free workers.
const vrx::Int TIP_NO_WORKERS = 18;

enum eTipType
{
    TIP_TYPE_TIMED = 0,
    TIP_TYPE_OK = 1,
    TIP_TYPE_ACTION = 2
};

class cTutorialManager : public vrx::cSingleton<cTutorialManager>
{
public:
    cTutorialManager() = default;
    ~cTutorialManager() override = default;

    // True when the tip was shown by this call: it is not done and no other tip is on screen.
    vrx::Bool checkAndShow(vrx::Int tip, vrx::Int type, vrx::Bool pause, vrx::cControl* control);
    // The tip on screen, -1 when none.
    vrx::Int currentTip() const { return m_current; }
    vrx::Bool isDone(vrx::Int tip) const { return m_done.count(tip) != 0; }
    // Closes the tip on screen and marks it done.
    void stopCurrentTip();
    // Marks the tip done, whether or not it was ever shown.
    void setDone(vrx::Int tip) { m_done.insert(tip); }

private:
    vrx::Int m_current = -1;
    std::set<vrx::Int> m_done;
};
