// Where the session's log lines go as they come: the log file in the per-user folder, or standard
// error where the folder can't take a log. A write the file refuses (a full disk, the file size
// limit) ends the file there: standard error says so once, and takes the lines after it.
#pragma once

#include "vrxTypes.h"

#include <OgreLog.h>

#include <mutex>

namespace vrx
{
    class cLogOutput : public Ogre::LogListener
    {
    public:
        // Appends to the file at path, which the start has readied (startLogFile). With an empty
        // path, or a file that can't be opened as the player's own writable file, the lines go to
        // standard error; the second says why first.
        explicit cLogOutput(const String& path);
        ~cLogOutput() override;

        // The log file's path; empty when the lines go to standard error from the start.
        const String& path() const { return m_path; }

        void messageLogged(const String& message, Ogre::LogMessageLevel level, bool maskDebug, const String& logName,
                           bool& skipThisMessage) override;

    private:
        std::mutex m_lock;
        int m_fd = -1;
        String m_path;
    };
}
