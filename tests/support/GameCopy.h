// The game program and its data where the unprivileged user of AnotherUser.h can reach them. The
// build folder may lie below a folder only its owner enters (a home folder, a private temporary
// folder), and a game run as that user must fail for its own faults only, never for where the
// checkout lies.
#pragma once

#include <string>

#include <sys/types.h>

namespace vrx::test
{
    class GameCopy
    {
    public:
        // The one copy of this test process, made at the first call below /tmp, readable and
        // enterable by every user, and removed when the process ends.
        static const GameCopy& forAnotherUser();
        ~GameCopy();
        GameCopy(const GameCopy&) = delete;
        GameCopy& operator=(const GameCopy&) = delete;

        // The folder that holds the program and its "Data": the game starts there.
        const std::string& folder() const { return m_folder; }
        const std::string& program() const { return m_program; }
        // Why the copy can't be had; empty when it can.
        const std::string& fault() const { return m_fault; }

    private:
        GameCopy();
        // Links the file at from to to, or copies it when others may not read (run) it there; why it
        // could not, empty when it did.
        static std::string place(const std::string& from, const std::string& to, bool program);

        std::string m_folder;
        std::string m_program;
        std::string m_fault;
        // Forked children share the copy; only the process that made it removes it.
        pid_t m_maker;
    };
}
