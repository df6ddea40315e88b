// A private X display for tests that open a window: starts Xvfb on a free display number, points
// DISPLAY at it, and stops it again when the object goes.
#pragma once

#include <string>
#include <vector>
#include <sys/types.h>

namespace vrx::test
{
    class XvfbDisplay
    {
    public:
        explicit XvfbDisplay(int width = 1280, int height = 1024);
        ~XvfbDisplay();

        XvfbDisplay(const XvfbDisplay&) = delete;
        XvfbDisplay& operator=(const XvfbDisplay&) = delete;

        bool isRunning() const { return m_pid > 0; }
        const std::string& name() const { return m_name; }
        // Lays the symbols (X key symbols) on keys that had none, each with its capital on Shift, as
        // a keyboard whose layout has those letters; true when every one found a key.
        bool addKeys(const std::vector<unsigned long>& symbols) const;

    private:
        pid_t m_pid = -1;
        std::string m_name;
        std::string m_previous;
        bool m_had_previous = false;
    };
}
