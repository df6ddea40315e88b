// The game's static initialiser: the delegate and the one application object exist before the
// entry point runs, and live until the process ends.
#include "AppDelegate.h"
#include "vrxApplication.h"

namespace
{
    vrx::cAppDelegate g_delegate;
    vrx::cApplication g_application(&g_delegate);
}
