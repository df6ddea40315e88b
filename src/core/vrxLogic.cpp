/*
 * Updates the registered sub-logics each frame in the order they were added. All of them are
 * skipped while the logic is paused, and each one is skipped while it reports itself paused. The
 * logic also keeps the last mouse position from the input manager's events. initialize must run
 * before any position arrives, and shutdown unhooks the listener.
 */
#include "vrxLogic.h"
#include "vrxInputManager.h"
#include "vrxLog.h"

#include <algorithm>

namespace vrx
{
    void cLogic::initialize() { iInputManager::getSingleton().registerMouseListener(this); }

    void cLogic::shutdown() { iInputManager::getSingleton().unregisterMouseListener(this); }

    void cLogic::update(Float dt)
    {
        if (m_paused)
            return;
        for (iSubLogic* subLogic : m_sub_logics)
            if (!subLogic->isPaused())
                subLogic->update(dt);
    }

    void cLogic::addSubLogic(iSubLogic* subLogic)
    {
        // A duplicate throws before anything is added or onRegister is called.
        if (hasSubLogic(subLogic))
            OGRE_EXCEPT(Ogre::Exception::ERR_DUPLICATE_ITEM, "Sub-logic '" + subLogic->getName() + "' already exist",
                        "cLogic::addSubLogic(iSubLogic *subLogic)");
        m_sub_logics.push_back(subLogic);
        logMessage("Register: " + subLogic->getName());
        subLogic->onRegister();
    }

    void cLogic::removeSubLogic(iSubLogic* subLogic)
    {
        // onUnregister runs before the lookup, so a sub-logic that was never added still gets it
        // before the throw.
        logMessage("Unregister: " + subLogic->getName());
        subLogic->onUnregister();
        auto found = std::find(m_sub_logics.begin(), m_sub_logics.end(), subLogic);
        if (found == m_sub_logics.end())
            OGRE_EXCEPT(Ogre::Exception::ERR_DUPLICATE_ITEM, "Can't find sub-logic '" + subLogic->getName() + "'",
                        "cLogic::removeSubLogic(iSubLogic *subLogic)");
        m_sub_logics.erase(found);
    }

    Bool cLogic::hasSubLogic(iSubLogic* subLogic) const
    {
        return std::find(m_sub_logics.begin(), m_sub_logics.end(), subLogic) != m_sub_logics.end();
    }

    bool cLogic::mouseMoved(const OIS::MouseEvent& e)
    {
        m_mouse_position = Vector2(static_cast<Float>(e.state.X.abs), static_cast<Float>(e.state.Y.abs));
        return true;
    }

    bool cLogic::mousePressed(const OIS::MouseEvent& e, OIS::MouseButtonID)
    {
        // Presses and releases carry the absolute position as well, so they update it the same
        // way; the button is ignored.
        return mouseMoved(e);
    }

    bool cLogic::mouseReleased(const OIS::MouseEvent& e, OIS::MouseButtonID)
    {
        return mouseMoved(e);
    }
}
