// The one exception the particle kit throws: a malformed effect file, an unknown emitter name or a
// device that refused a buffer. The caller decides what to log.
#pragma once

#include <stdexcept>
#include <string>

namespace PyroParticles
{
    class CPyroException : public std::runtime_error
    {
    public:
        explicit CPyroException(const std::string& what) : std::runtime_error(what) {}
    };
}
