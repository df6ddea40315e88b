// What stands in a folder, name by name, for tests that check a file the game must leave alone
// stands as it stood: its kind and mode, its owner, its inode, a link's target, a file's bytes.
#pragma once

#include <map>
#include <ostream>
#include <string>

#include <sys/types.h>

namespace vrx::test
{
    struct sStanding
    {
        mode_t mode = 0;
        uid_t owner = 0;
        // A file written afresh and moved to the name is another file, whatever its bytes.
        ino_t inode = 0;
        std::string target; // a link's
        std::string bytes;  // a regular file's

        bool operator==(const sStanding& other) const
        {
            return mode == other.mode && owner == other.owner && inode == other.inode && target == other.target &&
                   bytes == other.bytes;
        }
        bool operator!=(const sStanding& other) const { return !(*this == other); }
    };

    std::ostream& operator<<(std::ostream& out, const sStanding& entry);

    typedef std::map<std::string, sStanding> tSnapshot;

    // Everything below root, by its path below it; links are not followed and pipes not opened.
    tSnapshot snapshot(const std::string& root);
}
