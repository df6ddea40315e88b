/*
 * Keeps the list of fuzz targets: each sRegistration, made by VRX_FUZZ_TARGET during static
 * initialisation, appends its target and sorts the list by name again, and targets() reads it.
 * splitFiles cuts one input into at most `most` files.
 */
#include "FuzzTarget.h"

#include <algorithm>
#include <cstring>

namespace vrx::fuzz
{
    namespace
    {
        std::vector<sTarget>& registry()
        {
            // A function-local static, so registrations from other files' static initialisers find
            // it built, whatever their order.
            static std::vector<sTarget> all;
            return all;
        }
    }

    const std::vector<sTarget>& targets() { return registry(); }

    sRegistration::sRegistration(const char* name, tFuzzFunction function)
    {
        std::vector<sTarget>& all = registry();
        all.push_back({name, function});
        std::sort(all.begin(), all.end(), [](const sTarget& a, const sTarget& b) { return a.name < b.name; });
    }

    std::vector<std::string> splitFiles(const std::uint8_t* data, size_t size, size_t most)
    {
        static const std::string kSeparator = "\n--- next file ---\n";
        const std::string text(reinterpret_cast<const char*>(data), size);
        std::vector<std::string> files;
        size_t from = 0;
        // Stops one short of most so the rest becomes the last file: with most 2 and two
        // separators, the second file holds everything after the first, separator included; with
        // most 0 or 1, or empty input, one file is returned.
        while (files.size() + 1 < most)
        {
            const size_t at = text.find(kSeparator, from);
            if (at == std::string::npos)
                break;
            files.push_back(text.substr(from, at - from));
            from = at + kSeparator.size();
        }
        files.push_back(text.substr(from));
        return files;
    }
}
