// The damaged files kept under tests/fuzz_cases (found by reviews and fuzzing), read whole.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace vrx::test
{
    // relative is "TARGET/FILE", such as "settings/nested40k.xml".
    inline std::string fuzzCase(const std::string& relative)
    {
        std::ifstream in(std::string(VRX_TEST_SOURCE_DIR) + "/tests/fuzz_cases/" + relative, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
}
