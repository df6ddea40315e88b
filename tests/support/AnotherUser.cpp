#include "AnotherUser.h"
#include "ChildAnswer.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <grp.h>
#include <unistd.h>

namespace vrx::test
{
    std::string whyNoOtherUser()
    {
        return geteuid() == 0 ? std::string() : "the tests run unprivileged, and may not become another user";
    }

    bool becomeAnotherUser()
    {
        if (setgroups(0, nullptr) != 0 || setgid(kAnotherGroup) != 0 || setuid(kAnotherUser) != 0)
            return false;
        return getuid() == kAnotherUser && geteuid() == kAnotherUser && getegid() == kAnotherGroup && setuid(0) != 0;
    }

    std::string asAnotherUser(const std::function<std::string()>& body)
    {
        const std::string why = whyNoOtherUser();
        if (!why.empty())
            return "skip: " + why;
        const auto drop = []() {
            if (becomeAnotherUser())
                return std::string();
            return "the child can't become the user " + std::to_string(kAnotherUser) + ": " + std::strerror(errno);
        };
        return answerFromChild(drop, body);
    }

    bool giveToAnotherUser(const std::string& path)
    {
        bool given = lchown(path.c_str(), kAnotherUser, kAnotherGroup) == 0;
        std::error_code error;
        if (!std::filesystem::is_directory(std::filesystem::symlink_status(path, error)))
            return given;
        for (auto entry = std::filesystem::recursive_directory_iterator(path, error);
             !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error))
            given = lchown(entry->path().c_str(), kAnotherUser, kAnotherGroup) == 0 && given;
        return given && !error;
    }
}
