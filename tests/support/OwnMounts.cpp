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

    std::string inOwnMounts(const std::function<std::string()>& body)
    {
        const auto ownMounts = []() {
            if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
                return mountFault("no mount namespace of its own here");
            return std::string();
        };
        return answerFromChild(ownMounts, body);
    }
}
