// Times one fuzz target on given inputs in the plain build, without the sanitizers and the fuzzer's
// instrumentation: the CPU time each file costs its loader, so that an input the fuzzer found slow
// can be told apart from the instrumentation's own cost. Run from the build folder:
//   ./tools/fuzz_input_timing TARGET FILE...
// Each file runs three times; the line gives the fastest run in CPU milliseconds.
#include "FuzzTarget.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: %s TARGET FILE...\n", argv[0]);
        return 2;
    }
    const vrx::fuzz::sTarget* target = nullptr;
    for (const vrx::fuzz::sTarget& t : vrx::fuzz::targets())
        if (t.name == argv[1])
            target = &t;
    if (!target)
    {
        std::fprintf(stderr, "no fuzz target named %s\n", argv[1]);
        return 2;
    }
    for (int i = 2; i < argc; ++i)
    {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in)
        {
            std::fprintf(stderr, "can't read %s\n", argv[i]);
            return 1;
        }
        std::stringstream bytes;
        bytes << in.rdbuf();
        const std::string input = bytes.str();
        double fastest = 1e30;
        for (int run = 0; run < 3; ++run)
        {
            const std::clock_t start = std::clock();
            target->function(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
            fastest = std::min(fastest, 1000.0 * static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC);
        }
        std::printf("%10.1f ms  %7zu bytes  %s\n", fastest, input.size(), argv[i]);
    }
    return 0;
}
