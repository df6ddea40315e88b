// Every fuzz target on its seeds and on the damaged files kept under tests/fuzz_cases: whatever
// the bytes, a loader logs and goes on. Run under tools/sanitize.sh, a memory fault or undefined
// behaviour in any of them fails the test.
#include "FuzzTarget.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace vrx::test
{
    namespace
    {
        namespace fs = std::filesystem;

        // The files a line of the seed list names: "folder/*.ext" (every file below the folder
        // whose name ends so), "folder/*" or one file; "source" lines are in the source tree,
        // "staged" lines in the data the build makes.
        void addFiles(const std::string& where, const std::string& pattern, std::vector<fs::path>& out)
        {
            const fs::path root = where == "staged" ? fs::path(VRX_TEST_BINARY_DIR) / "data-stage" : fs::path(VRX_TEST_SOURCE_DIR);
            const size_t star = pattern.find('*');
            if (star == std::string::npos)
            {
                if (fs::is_regular_file(root / pattern))
                    out.push_back(root / pattern);
                return;
            }
            const fs::path folder = root / pattern.substr(0, star);
            const std::string ending = pattern.substr(star + 1);
            if (!fs::is_directory(folder))
                return;
            for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
            {
                const std::string name = entry.path().filename().string();
                if (entry.is_regular_file() && name.size() >= ending.size() &&
                    name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
                    out.push_back(entry.path());
            }
        }

        std::vector<fs::path> filesOf(const std::string& target)
        {
            std::ifstream list(VRX_TEST_BINARY_DIR "/fuzz/fuzz_seeds.txt");
            std::vector<fs::path> files;
            std::string name, where, pattern;
            while (list >> name >> where >> pattern)
            {
                if (name == target)
                    addFiles(where, pattern, files);
            }
            return files;
        }

        std::vector<std::string> targetNames()
        {
            std::vector<std::string> names;
            for (const fuzz::sTarget& target : fuzz::targets())
                names.push_back(target.name);
            return names;
        }
    }

    class FuzzReplay : public ::testing::TestWithParam<std::string>
    {
    };

    TEST_P(FuzzReplay, SeedsAndDamagedFiles)
    {
        const fuzz::sTarget* target = nullptr;
        for (const fuzz::sTarget& t : fuzz::targets())
            if (t.name == GetParam())
                target = &t;
        ASSERT_NE(nullptr, target);
        const std::vector<fs::path> files = filesOf(target->name);
        EXPECT_FALSE(files.empty()) << "a target without seeds fuzzes blind";
        for (const fs::path& file : files)
        {
            SCOPED_TRACE(file.string());
            std::ifstream in(file, std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            const std::string input = bytes.str();
            target->function(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
        }
    }

    INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(targetNames()),
                             [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });
}
