/*
 * Gives the calling process private mounts and fills disks for tests. ownMountsHere and
 * mountReadOnly change the mounts of the process that calls them, while inOwnMounts runs body in a
 * child through answerFromChild, with ownMountsHere as its setup. Each failure answers with "skip:
 * " and the system's reason.
 */
#include "OwnMounts.h"
#include "ChildAnswer.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace vrx::test
{
    // errno is read here, so this must be called straight after the failing call.
    std::string mountFault(const std::string& what) { return "skip: " + what + ": " + std::strerror(errno); }

    std::string ownMountsHere()
    {
        // Private, recursively, so that later mounts stay in this namespace.
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return mountFault("no mount namespace of its own here");
        return std::string();
    }

    std::string mountReadOnly(const std::string& path)
    {
        // Binding the path onto itself, then remounting that bind, is the way to make it
        // read-only.
        if (mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
            mount(nullptr, path.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            return mountFault("no read-only mount of '" + path + "' here");
        return std::string();
    }

    std::string inOwnMounts(const std::function<std::string()>& body) { return answerFromChild(ownMountsHere, body); }

    bool fillDisk(const std::string& folder, off_t pagesLeft)
    {
        const int filler = open((folder + "filler").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (filler < 0)
            return false;
        const std::string block(4096, 'x');
        off_t size = 0;
        for (ssize_t written; (written = ::write(filler, block.data(), block.size())) > 0;)
            size += written;
        // Filled only when the writes stopped for lack of space. Truncating then frees pagesLeft
        // pages: with 2, the file shrinks by 8192 bytes.
        const bool filled = errno == ENOSPC && ftruncate(filler, size - 4096 * pagesLeft) == 0;
        close(filler);
        return filled;
    }
}
