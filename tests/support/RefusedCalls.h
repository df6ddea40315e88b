// Calls that some disks refuse, refused here by the kernel itself: for a forked child (a piece of a
// test, or the game before it runs), and whatever it runs after.
#pragma once

#include <string>

namespace vrx::test
{
    // From now on no file's mode can be changed: chmod and its kin fail with "Operation not
    // permitted", as on a FAT disk mounted with a umask. "" once it holds, else why it can't.
    std::string refuseModeChanges();
}
