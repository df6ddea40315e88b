// Counts the opens and closes of a file by name, as the kernel reports them, whatever did them: a
// test tells how many times the game opened a file without the game's help.
#pragma once

#include <string>

namespace vrx::test
{
    struct sOpens
    {
        int opens = 0;
        int closes = 0;
    };

    class OpenWatch
    {
    public:
        // Watches whatever stands at names in the folder.
        explicit OpenWatch(const std::string& folder);
        ~OpenWatch();

        OpenWatch(const OpenWatch&) = delete;
        OpenWatch& operator=(const OpenWatch&) = delete;

        bool isWatching() const { return m_watch >= 0; }
        // The opens and closes at the name since the last call; those of other names are dropped.
        sOpens take(const std::string& name);

    private:
        int m_fd = -1;
        int m_watch = -1;
    };
}
