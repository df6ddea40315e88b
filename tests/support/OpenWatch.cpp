#include "OpenWatch.h"

#include <sys/inotify.h>
#include <unistd.h>

namespace vrx::test
{
    OpenWatch::OpenWatch(const std::string& folder)
    {
        m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        // The kernel folds an event into an identical one just before it: reads and closes watched
        // too keep two opens of the file apart.
        if (m_fd >= 0)
            m_watch = inotify_add_watch(m_fd, folder.c_str(), IN_OPEN | IN_ACCESS | IN_MODIFY | IN_CLOSE);
    }

    OpenWatch::~OpenWatch()
    {
        if (m_fd >= 0)
            close(m_fd);
    }

    sOpens OpenWatch::take(const std::string& name)
    {
        sOpens counts;
        // Events are queued as the call that makes them runs: whatever the test did is in by now.
        alignas(inotify_event) char buffer[64 * 1024];
        for (;;)
        {
            const ssize_t got = read(m_fd, buffer, sizeof(buffer));
            if (got <= 0)
                break;
            for (ssize_t at = 0; at < got;)
            {
                const inotify_event* event = reinterpret_cast<const inotify_event*>(buffer + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                if (event->len == 0 || name != event->name)
                    continue;
                if (event->mask & IN_OPEN)
                    ++counts.opens;
                if (event->mask & IN_CLOSE)
                    ++counts.closes;
            }
        }
        return counts;
    }
}
