#include "ViewTreeAlpha.h"
#include "ui/views/uiControl.h"
#include "vrxCallStack.h"

namespace
{
    void setTreeAlpha(vrx::cView* view, vrx::Float alpha)
    {
        // Trees under controls hold only controls; a plain view passes the value on unchanged.
        if (vrx::cControl* control = dynamic_cast<vrx::cControl*>(view))
            control->setAlpha(alpha);
        for (vrx::cView* child : view->getChildren())
            setTreeAlpha(child, alpha);
    }
}

void setViewTreeAlpha(vrx::cControl* control, const vrx::Float& alpha)
{
    VRX_TRY
    if (control)
        setTreeAlpha(control, alpha);
    VRX_CATCH("void setViewTreeAlpha(cControl *control, const Float &alpha)")
}
