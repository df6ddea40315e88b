#include "OwnMounts.h"
#include "ChildAnswer.h"

#include <cerrno>
#include <cstring>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace vrx::test
{
    std::string mountFault(const std::string& what) { return "skip: " + what + ": " + std::strerror(errno); }

    std::string ownMountsHere()
    {
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return mountFault("no mount namespace of its own here");
        return std::string();
    }

    std::string mountReadOnly(const std::string& path)
    {
        if (mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
            mount(nullptr, path.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            return mountFault("no read-only mount of '" + path + "' here");
        return std::string();
    }

    std::string inOwnMounts(const std::function<std::string()>& body) { return answerFromChild(ownMountsHere, body); }
}
