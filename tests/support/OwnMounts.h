// Runs a piece of a test in a forked child with a mount namespace of its own, where it may mount
// what it needs (a read-only folder, a file system with few inodes) without touching the machine's.
#pragma once

#include <functional>
#include <string>
#include <sys/types.h>

namespace vrx::test
{
    // Makes the child, turns its mounts private and runs body there, which mounts what it needs
    // (mountFault: the system's reason when that fails) and answers what went wrong, "" for nothing.
    // The answer comes back whole; "skip: ..." when no namespace or mount can be made here (no root),
    // and a fault of its own when the child ends other than by answering.
    std::string inOwnMounts(const std::function<std::string()>& body);

    // For body: a mount that failed, given as the answer that makes the test skip.
    std::string mountFault(const std::string& what);

    // For a forked child of its own (the game's, before it runs): gives this process private
    // mounts, as inOwnMounts does; "" once it has them, else mountFault's answer.
    std::string ownMountsHere();

    // With private mounts: the folder at path, as it stands, becomes read-only, as on a disk
    // mounted read-only; "" once it is, else mountFault's answer.
    std::string mountReadOnly(const std::string& path);

    // Fills the disk that holds the folder (a small one mounted for the test) with a file "filler"
    // there, but for pages of 4096 bytes left free; whether it could.
    bool fillDisk(const std::string& folder, off_t pagesLeft = 0);
}
