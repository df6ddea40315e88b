// The program's entry: runs the application and logs the call stack when an exception reaches it.
// The exit status is 0, or 1 when the per-user folder was refused (the reason goes to standard error).
#pragma once

namespace vrx
{
    int runApplication();
}
