// The program's entry: runs the application and logs the call stack when an exception reaches it.
#pragma once

namespace vrx
{
    int runApplication();
}
