// The data build's packs made twice from the same sources, as two builds of one commit would make
// them: from copies of the sources in other folders and with other file modes, under another umask,
// time zone, locale and sox setting, some seconds apart. Both packs hold the same bytes.
// Drawing the game's four hundred SVG pictures takes minutes, and each is drawn on its own; so
// the game's pack is made here with the first picture of each folder, and every other step whole.
#include "TestApplication.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <stdlib.h>
#include <sys/wait.h>

namespace vrx::test
{
    namespace
    {
        namespace fs = std::filesystem;

        struct sPack
        {
            const char* name;   // as the build names it in its Data folder
            const char* source; // below the source tree
            bool somePictures;  // the first SVG of each folder, not all of them

            friend void PrintTo(const sPack& pack, std::ostream* os) { *os << pack.name; }
        };

        const sPack kPacks[] = {
            {"engine.pack", "data/engine", false},
            {"Sounds.pack", "data/sounds", false},
            {"Data.pack", "data/game", true},
        };

        // One build: where its copy of the sources lies and the mode its files were checked out
        // with (unknown: as in the source tree), and the shell settings of its user.
        struct sBuild
        {
            const char* folder;
            fs::perms files;
            const char* settings;
        };

        const sBuild kBuilds[] = {
            {"first", fs::perms::unknown, "umask 022; unset TZ LC_ALL SOX_OPTS;"},
            {"second", fs::perms::owner_read | fs::perms::owner_write,
             "umask 077; export TZ=XYZ-13:45 LC_ALL=C.UTF-8 SOX_OPTS=--no-dither;"},
        };

        // The source files of a pack, below its folder, in name order.
        std::vector<fs::path> sourceFiles(const sPack& pack)
        {
            const fs::path root = fs::path(VRX_TEST_SOURCE_DIR) / pack.source;
            std::vector<fs::path> files;
            for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root))
                if (entry.is_regular_file())
                    files.push_back(entry.path().lexically_relative(root));
            std::sort(files.begin(), files.end());
            if (!pack.somePictures)
                return files;
            std::vector<fs::path> kept;
            std::set<fs::path> drawn;
            for (const fs::path& file : files)
                if (file.extension() != ".svg" || drawn.insert(file.parent_path()).second)
                    kept.push_back(file);
            return kept;
        }

        // Every file below root with its bytes, by its path below root.
        std::map<std::string, std::string> contents(const fs::path& root)
        {
            std::map<std::string, std::string> files;
            for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root))
                if (entry.is_regular_file())
                    files[entry.path().lexically_relative(root).generic_string()] = readFile(entry.path().string());
            return files;
        }

        // The files that two stage folders do not hold alike, one a line.
        std::string differences(const fs::path& first, const fs::path& second)
        {
            const std::map<std::string, std::string> a = contents(first), b = contents(second);
            std::string found;
            for (const auto& file : a)
            {
                const auto other = b.find(file.first);
                if (other == b.end())
                    found += file.first + " is made by the first build only\n";
                else if (other->second != file.second)
                    found += file.first + " differs\n";
            }
            for (const auto& file : b)
                if (!a.count(file.first))
                    found += file.first + " is made by the second build only\n";
            return found.empty() ? "every file is the same; their times, modes or order in the pack differ\n" : found;
        }

        class DataPacks : public ::testing::TestWithParam<sPack>
        {
        protected:
            void SetUp() override
            {
                char pattern[] = "/tmp/vrx-packs-XXXXXX";
                ASSERT_TRUE(mkdtemp(pattern));
                m_dir = pattern;
            }
            void TearDown() override
            {
                std::error_code ignored;
                fs::remove_all(m_dir, ignored);
            }

            // Makes the pack as the build does, from a copy of its sources; false when that fails.
            bool make(const sBuild& build, const std::vector<fs::path>& files)
            {
                const fs::path root = m_dir / build.folder;
                const fs::path source = root / "source";
                for (const fs::path& file : files)
                {
                    fs::create_directories((source / file).parent_path());
                    fs::copy_file(fs::path(VRX_TEST_SOURCE_DIR) / GetParam().source / file, source / file);
                    if (build.files != fs::perms::unknown)
                        fs::permissions(source / file, build.files);
                }
                const std::string command = std::string(build.settings) + " PATH='" VRX_DATA_TOOL_PATH ":'\"$PATH\" VRX_SOURCE_DIR='" +
                                            VRX_TEST_SOURCE_DIR + "' sh '" VRX_PACK_TOOL "' '" + source.string() + "' '" +
                                            (root / "stage").string() + "' '" + (root / GetParam().name).string() +
                                            "' >'" + (root / "log").string() + "' 2>&1";
                const int status = std::system(command.c_str());
                return WIFEXITED(status) && WEXITSTATUS(status) == 0;
            }

            fs::path m_dir;
        };

        std::string packCaseName(const ::testing::TestParamInfo<sPack>& info)
        {
            const std::string name = info.param.name;
            return name.substr(0, name.find('.'));
        }
    }

    TEST_P(DataPacks, TwoBuildsOfOneCommitMakeTheSameBytes)
    {
        const std::vector<fs::path> files = sourceFiles(GetParam());
        ASSERT_FALSE(files.empty());
        for (const sBuild& build : kBuilds)
            ASSERT_TRUE(make(build, files)) << build.folder << " build:\n" << readFile((m_dir / build.folder / "log").string());

        const std::string first = readFile((m_dir / kBuilds[0].folder / GetParam().name).string());
        const std::string second = readFile((m_dir / kBuilds[1].folder / GetParam().name).string());
        ASSERT_FALSE(first.empty());
        EXPECT_TRUE(first == second) << differences(m_dir / kBuilds[0].folder / "stage", m_dir / kBuilds[1].folder / "stage");
    }

    INSTANTIATE_TEST_SUITE_P(Packs, DataPacks, ::testing::ValuesIn(kPacks), packCaseName);

    TEST(DataPackList, EveryPackTheBuildMakesIsMadeTwiceHere)
    {
        std::set<std::string> built, here;
        for (const fs::directory_entry& entry : fs::directory_iterator(VRX_TEST_DATA_DIR))
            if (entry.path().extension() == ".pack")
                built.insert(entry.path().filename().string());
        for (const sPack& pack : kPacks)
            here.insert(pack.name);
        EXPECT_EQ(built, here);
    }
}
