// Every fuzz target on its seeds and on the damaged files kept under tests/fuzz_cases: whatever
// the bytes, a loader logs and goes on. Run under tools/sanitize.sh, a memory fault or undefined
// behaviour in any of them fails the test. And what tools/fuzz.sh says a target's run came to.
#include "FuzzTarget.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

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

    // A run that did not go its whole time is never passed over, and a fault is said only where a
    // kept input shows it: a target ended by a signal, or stopped, with nothing kept, says so.
    TEST(FuzzOutcome, SaysWhatEndedTheRun)
    {
        const fs::path folder = fs::temp_directory_path() / ("vrx-fuzz-outcome-" + std::to_string(getpid()));
        fs::create_directories(folder);
        const fs::path kept = folder / "crash-0123abcd";
        std::ofstream(kept) << "the input";
        struct sCase
        {
            const char* what;
            int status;
            std::string log;
            std::string said; // "" where the run went its whole time
        };
        const std::string logPath = (folder / "profile.log").string();
        const sCase cases[] = {
            {"the whole time", 0, "Done 6000 runs in 300 second(s)\n", ""},
            {"a crash with its input kept", 1,
             "==1== ERROR: AddressSanitizer\nartifact_prefix='x'; Test unit written to " + kept.string() + "\n",
             "fuzzing profile found a fault: the input is kept in " + kept.string() + "; see " + logPath},
            {"ended by a signal, an older find in the folder", 128 + 9, "#4096 pulse cov: 812\n",
             "fuzzing profile was ended by signal 9 with nothing found: see " + logPath},
            {"interrupted", 72, "==1== libFuzzer: run interrupted; exiting\n",
             "fuzzing profile was interrupted by a signal with nothing found: see " + logPath},
            {"stopped, its input not kept", 1, "Test unit written to " + (folder / "gone").string() + "\n",
             "fuzzing profile stopped with exit status 1 with nothing found: see " + logPath},
        };
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(c.what);
            std::ofstream(logPath) << c.log;
            const std::string line = ". '" VRX_TEST_SOURCE_DIR "/tools/fuzz_outcome.sh' && fuzz_outcome profile " +
                                     std::to_string(c.status) + " '" + logPath + "'";
            FILE* shell = popen(("sh -c \"" + line + "\"").c_str(), "r");
            ASSERT_NE(nullptr, shell);
            std::string said;
            char buffer[512];
            while (std::fgets(buffer, sizeof(buffer), shell))
                said += buffer;
            const int status = pclose(shell);
            EXPECT_EQ(c.said.empty() ? "" : c.said + "\n", said);
            EXPECT_TRUE(WIFEXITED(status));
            EXPECT_EQ(c.said.empty(), WEXITSTATUS(status) == 0) << "a run cut short fails the script";
        }
        fs::remove_all(folder);
    }
}
