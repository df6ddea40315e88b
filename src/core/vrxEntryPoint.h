// The program's entry: runs the application and logs the call stack when an exception reaches it.
// The exit status is 0 when the game ran and ended, 1 when it could not start or stopped on an error:
// one line on standard error then says why. Every end, an error's too, runs the shutdown.
#pragma once

namespace vrx
{
    int runApplication();
}
