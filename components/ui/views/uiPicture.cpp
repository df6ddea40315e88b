/*
 * Each frame a picture runs its onProcess callback, advances its animation by the frame time while
 * m_play_animation is set, and runs its tasks before the control's own processing. onShowed and
 * onHid fire after the base class has shown or hidden it.
 */
#include "uiPicture.h"
#include "vrxCallStack.h"
#include "vrxTime.h"

namespace vrx
{
    cPicture::cPicture(cView* parent) : cControl(parent) {}

    // A copy keeps the prototype's three callbacks.
    cPicture::cPicture(const cPicture& prototype)
        : cControl(prototype), onHid(prototype.onHid), onShowed(prototype.onShowed), onProcess(prototype.onProcess)
    {
    }

    void cPicture::process()
    {
        VRX_TRY
        if (onProcess)
            onProcess(this);
        if (m_play_animation)
            rollAnimation(iTime::getSingleton().getFrameTime());
        runTasks();
        cControl::process();
        VRX_CATCH("void cPicture::process()")
    }

    void cPicture::loadXML(iXml* xml)
    {
        VRX_TRY
        cControl::loadXML(xml);
        VRX_CATCH("void cPicture::loadXML(iXml *xml_doc)")
    }

    void cPicture::showed()
    {
        VRX_TRY
        cControl::showed();
        if (onShowed)
            onShowed(this);
        VRX_CATCH("void cPicture::showed()")
    }

    void cPicture::hid()
    {
        VRX_TRY
        cControl::hid();
        if (onHid)
            onHid(this);
        VRX_CATCH("void cPicture::hid()")
    }
}
