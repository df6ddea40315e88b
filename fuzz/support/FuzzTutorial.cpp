/*
 * Plays every tutorial tip through the manager in a fixed order. All tips are cleared first; then
 * each one is enabled, asked for twice across frames, and then cancelled or marked done, with the
 * view world's frame stepping time between.
 */
#include "FuzzTutorial.h"
#include "FuzzWorld.h"

#include "Tutorial/CommonHelpTip.h"
#include "Tutorial/TutorialManager.h"

namespace vrx::fuzz
{
    void showEveryTip(cTutorialManager& tutorial)
    {
        for (eTips tip = 0; tip < TIPS_COUNT; ++tip)
        {
            // Every tip starts open, whatever an input before this one did.
            tutorial.clearDone(tip);
        }
        for (eTips tip = 0; tip < TIPS_COUNT; ++tip)
        {
            // The tip number cycles through the types from TIP_TYPE_TIMED to TIP_TYPE_ACTION
            // inclusive, so tip 0 always takes TIP_TYPE_TIMED.
            const Int type = TIP_TYPE_TIMED + tip % (TIP_TYPE_ACTION - TIP_TYPE_TIMED + 1);
            // The 0.25 second frame that follows outlasts the 0.2 seconds given to enableTip.
            tutorial.enableTip(tip, 0.2f);
            tutorial.checkAndShow(tip, type, tip % 2 == 0, nullptr);
            frame(0.25f);
            tutorial.checkAndShow(tip, type, tip % 2 == 0, nullptr);
            frame(0.25f);
            tutorial.isAnyTipVisible();
            // Every third tip, counting from tip 0, is cancelled; the others are marked done and
            // stopped.
            if (tip % 3 == 0)
                tutorial.cancelActiveTip();
            else
            {
                tutorial.setDone(tip);
                tutorial.stopCurrentTip();
            }
            frame(0.25f);
        }
        tutorial.clearTipsForLevel(1);
    }
}
