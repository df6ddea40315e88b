#include "TutorialManager.h"
#include "vrxCallStack.h"

#include <OgreException.h>

vrx::Bool cTutorialManager::checkAndShow(vrx::Int tip, vrx::Int type, vrx::Bool, vrx::cControl*)
{
    VRX_TRY
    if (m_current != -1 || isDone(tip))
        return false;
    if (type < TIP_TYPE_TIMED || type > TIP_TYPE_ACTION)
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, "cTutorialManager::checkAndShow(): unknown type of tip",
                    "cTutorialManager::checkAndShow");
    m_current = tip;
    return true;
    VRX_CATCH("Bool cTutorialManager::checkAndShow(eTips tip, eTipType type, Bool pause, cControl *control)")
}

void cTutorialManager::stopCurrentTip()
{
    VRX_TRY
    if (m_current == -1)
        return;
    m_done.insert(m_current);
    m_current = -1;
    VRX_CATCH("void cTutorialManager::stopCurrentTip()")
}
