// The exit question a closed window brings up, as the tests find it among the views.
#pragma once

#include "UI/YesNoExit.h"
#include "ui/utils/uiUI.h"

namespace vrx::test
{
    // The exit question that is up, or null; one answered fades away meanwhile.
    inline cYesNoExit* exitQuestion()
    {
        for (cView* view : cUI::getProcessSet())
            if (cYesNoExit* box = dynamic_cast<cYesNoExit*>(view); box && box->getFadeState() != FS_DISCARDING)
                return box;
        return nullptr;
    }
}
