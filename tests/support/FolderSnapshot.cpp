/*
 * Records a folder tree without following links, so that a test can compare it before and after
 * code runs. snapshot walks it depth first through takeSnapshot, keying each entry by its path
 * relative to the root. operator<< prints an entry's mode in octal, its owner and inode, and then
 * the link's target or the file's byte count.
 */
#include "FolderSnapshot.h"

#include <fstream>
#include <sstream>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vrx::test
{
    std::ostream& operator<<(std::ostream& out, const sStanding& entry)
    {
        // std::dec switches back after the mode, so the owner and inode print in decimal.
        out << std::oct << "mode " << entry.mode << std::dec << " owner " << entry.owner << " inode " << entry.inode;
        if (S_ISLNK(entry.mode))
            out << " to '" << entry.target << "'";
        if (S_ISREG(entry.mode))
            out << " " << entry.bytes.size() << " bytes";
        return out;
    }

    namespace
    {
        void takeSnapshot(const std::string& root, const std::string& below, tSnapshot& into)
        {
            DIR* folder = opendir((root + below).c_str());
            // A folder that can't be opened adds nothing.
            if (!folder)
                return;
            while (const dirent* item = readdir(folder))
            {
                const std::string name = item->d_name;
                if (name == "." || name == "..")
                    continue;
                const std::string relative = below + name;
                const std::string path = root + relative;
                struct stat info;
                // lstat describes a link itself; an entry that can't be examined is left out.
                if (lstat(path.c_str(), &info) != 0)
                    continue;
                sStanding& entry = into[relative];
                entry.mode = info.st_mode;
                entry.owner = info.st_uid;
                entry.inode = info.st_ino;
                if (S_ISLNK(info.st_mode))
                {
                    char target[4096];
                    const ssize_t length = readlink(path.c_str(), target, sizeof(target));
                    // readlink doesn't end the text with a zero byte, so only length bytes are
                    // taken, and a failure leaves the target empty.
                    entry.target.assign(target, length > 0 ? static_cast<size_t>(length) : 0);
                }
                else if (S_ISREG(info.st_mode))
                {
                    std::ifstream in(path, std::ios::binary);
                    std::stringstream bytes;
                    bytes << in.rdbuf();
                    // A file the test can't read is recorded as a marker text instead of its
                    // bytes.
                    entry.bytes = in ? bytes.str() : "(not readable by the test)";
                }
                else if (S_ISDIR(info.st_mode))
                {
                    // Walks a subfolder with a trailing slash on its path: folder "a" gives
                    // entries such as "a/x".
                    takeSnapshot(root, relative + "/", into);
                }
            }
            closedir(folder);
        }
    }

    tSnapshot snapshot(const std::string& root)
    {
        tSnapshot taken;
        takeSnapshot(root, "", taken);
        return taken;
    }
}
