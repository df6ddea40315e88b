// Runs a piece of a test, or the game itself, as a user without privileges: "nobody" (65534), in a
// forked child that drops root's user, group and supplementary groups first. Permissions mean
// nothing to root, and only root can plant a file of another user, so the tests that need either
// run the game's code there while the machine (CI among them) runs them as root.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace vrx::test
{
    // The unprivileged user and group the child becomes.
    const uid_t kAnotherUser = 65534;
    const gid_t kAnotherGroup = 65534;

    // Why this process can't become another user (it does not run as root); empty when it can.
    std::string whyNoOtherUser();

    // For a forked child: drops to kAnotherUser for good; whether it did, and root can't come back.
    bool becomeAnotherUser();

    // Makes the child, drops to kAnotherUser there and runs body, which answers what went wrong or
    // what it saw. The answer comes back whole; "skip: ..." when no other user can be had here, and
    // a fault of its own when the child ends other than by answering.
    std::string asAnotherUser(const std::function<std::string()>& body);

    // Gives the path and everything below it (links themselves, not what they lead to) to
    // kAnotherUser; whether all of it could be given.
    bool giveToAnotherUser(const std::string& path);

    // Runs body as a player whose folder has mode (permissions bind only him): run as root, the
    // folders in given (those on the way to folder, and any the body reads or writes) are given to
    // kAnotherUser and body runs as him; unprivileged, it runs here. Answers what body found wrong,
    // or why it could not run; the folder has mode 0700 back afterwards.
    std::string withFolderMode(const std::vector<std::string>& given, const std::string& folder, mode_t mode,
                               const std::function<std::string()>& body);
}
