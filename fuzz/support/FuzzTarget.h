// Fuzz targets: each loader the game has is fed arbitrary bytes by one small function. A target
// registers itself by name; libFuzzer runs one target per program (FuzzMain.cpp), and the replay
// test runs every registered target on its seeds and on the damaged files kept under tests/.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vrx::fuzz
{
    typedef void (*tFuzzFunction)(const std::uint8_t* data, size_t size);

    struct sTarget
    {
        std::string name;
        tFuzzFunction function;
    };

    // Every target linked into the program, in name order.
    const std::vector<sTarget>& targets();

    struct sRegistration
    {
        sRegistration(const char* name, tFuzzFunction function);
    };

    // Parts of one input that stand for several files: split at each "\n--- next file ---\n".
    std::vector<std::string> splitFiles(const std::uint8_t* data, size_t size, size_t most);
}

// Defines the target's function: VRX_FUZZ_TARGET(xml) { ...data, size... }
#define VRX_FUZZ_TARGET(name)                                                                 \
    static void fuzz_##name(const std::uint8_t* data, size_t size);                         \
    static const ::vrx::fuzz::sRegistration fuzz_registration_##name(#name, fuzz_##name);   \
    static void fuzz_##name(const std::uint8_t* data, size_t size)
