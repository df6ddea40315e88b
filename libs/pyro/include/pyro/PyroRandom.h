// The kit's random draws: a seedable generator running from 0 to 32767, like the rand() the game's
// arithmetic was made for, so that a seeded effect plays the same every time.
#pragma once

#include <cstdint>

namespace PyroParticles
{
    class CPyroRandom
    {
    public:
        static const int MAX = 32767;

        explicit CPyroRandom(std::uint32_t seed = 1) : m_state(seed) {}

        void Seed(std::uint32_t seed) { m_state = seed; }

        int Next()
        {
            m_state = m_state * 214013u + 2531011u;
            return static_cast<int>((m_state >> 16) & 0x7fff);
        }

        int operator()() { return Next(); }

    private:
        std::uint32_t m_state;
    };
}
