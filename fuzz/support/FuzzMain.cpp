// The libFuzzer entry of a fuzzing program: it holds exactly one target and runs it.
#include "FuzzTarget.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const std::vector<vrx::fuzz::sTarget>& all = vrx::fuzz::targets();
    if (all.size() != 1)
    {
        std::fprintf(stderr, "a fuzzing program holds one target, this one holds %zu\n", all.size());
        std::abort();
    }
    all.front().function(data, size);
    return 0;
}
