// Player profiles on disk: the list file and its backup, property files by ID, creating, switching
// and deleting profiles, repair of damaged files from their backups, the players' files set aside
// whole when no list reads, names that need escaping, and sound volumes that must come back
// unchanged however often they are saved.
#include "AnotherUser.h"
#include "FuzzCases.h"
#include "OwnMounts.h"
#include "ProfileFixture.h"
#include "vrxCallStack.h"
#include "vrxUserFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <map>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vrx
{
    namespace
    {
        using test::ProfileFixture;

        const char* const kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

        // A player's properties as a save writes them, with the save's stamp or (as before the stamps)
        // without one.
        std::string propsText(const char* stamp, int level)
        {
            return std::string(kDeclaration) + "<Props" + (stamp ? std::string(" Saved=\"") + stamp + "\"" : "") +
                   "><prop Name=\"Level\" Val=\"" + std::to_string(level) + "\" Type=\"Int\" /></Props>";
        }

        // The list naming players by ID, with the save's stamp or without one.
        std::string listText(const char* stamp, const std::vector<std::pair<std::string, int>>& players,
                             const std::string& current)
        {
            std::string text = std::string(kDeclaration) + "<Profiles" +
                               (stamp ? std::string(" Saved=\"") + stamp + "\"" : "") + " NextID=\"9\" CurrentUser=\"" +
                               current + "\" NowPlaying=\"0\" >\n";
            for (const auto& player : players)
                text += "<Profile Name=\"" + player.first + "\" ID=\"" + std::to_string(player.second) + "\" />\n";
            return text + "</Profiles>";
        }

        // Dates the file's last write secondsAgo back.
        void writtenAgo(const std::string& path, int secondsAgo)
        {
            struct timespec times[2];
            times[0].tv_sec = 0;
            times[0].tv_nsec = UTIME_OMIT;
            times[1].tv_sec = std::time(nullptr) - secondsAgo;
            times[1].tv_nsec = 0;
            ASSERT_EQ(0, utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW)) << path;
        }


        // The clock as a save's stamp reads it, moved by the given seconds.
        std::string stampFromNow(long long seconds)
        {
            const long long now =
                std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
            return std::to_string(now + seconds * 1000000LL);
        }

        // The peak of the process's resident memory since the last resetPeakMemory, in KiB.
        long peakMemoryKiB()
        {
            std::ifstream status("/proc/self/status");
            std::string line;
            while (std::getline(status, line))
                if (line.rfind("VmHWM:", 0) == 0)
                    return std::strtol(line.c_str() + 6, nullptr, 10);
            return -1;
        }

        bool resetPeakMemory() { return static_cast<bool>(std::ofstream("/proc/self/clear_refs") << "5"); }

        class ProfileLifeCycleTest : public ProfileFixture
        {
        protected:
            // The plain files of the profiles folder with their bytes.
            std::map<std::string, std::string> contents() const
            {
                std::map<std::string, std::string> taken;
                for (const std::string& name : files())
                    taken[name] = read(name);
                return taken;
            }

            // Anna (00000001) and Bob (00000002, at level 3), with Anna the current player when the
            // game was left.
            void annaAndBob()
            {
                startOver();
                switchTo("Anna");
                switchTo("Bob");
                cProfile::setIntProperty("Level", 3);
                switchTo("Anna");
                delete cProfile::getSingletonPtr();
            }

            // Runs body as a player whose profiles folder has mode, and answers what it found wrong.
            std::string withFolderMode(mode_t mode, const std::function<std::string()>& body)
            {
                return test::withFolderMode({m_user->path(), m_dir}, dir(), mode, body);
            }
        };
    }

    TEST_F(ProfileLifeCycleTest, FirstRunWritesTheListThenThePropertiesWhenTheProfileIsLeft)
    {
        m_sound->setMusicVolume(0.5f);
        m_sound->setSoundVolume(1.0f);
        switchTo("Anna");
        const std::string list = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<Profiles NextID=\"2\" CurrentUser=\"Anna\" NowPlaying=\"1\" >\n"
                                 "<Profile Name=\"Anna\" ID=\"1\" />\n"
                                 "</Profiles>";
        EXPECT_EQ(list, test::withoutStamp(read("profiles.xml")));
        EXPECT_EQ(read("profiles.xml"), read("b_profiles.xml")) << "one save, one stamp in both";
        EXPECT_EQ((std::vector<std::string>{"b_profiles.xml", "profiles.xml"}), files()) << "no property file before a save";

        delete cProfile::getSingletonPtr();
        const std::string props = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Props>"
                                  "<prop Name=\"MusicVolume\" Val=\"50\" Type=\"UInt\" />"
                                  "<prop Name=\"SoundVolume\" Val=\"100\" Type=\"UInt\" />"
                                  "<prop Name=\"SaveSettings\" Val=\"true\" Type=\"Bool\" />"
                                  "</Props>";
        EXPECT_EQ(props, test::withoutStamp(read("00000001.xml")));
        EXPECT_EQ(read("00000001.xml"), read("00000001_b.xml"));
        EXPECT_NE(std::string::npos, read("profiles.xml").find("NowPlaying=\"0\"")) << "a clean exit";
        EXPECT_FALSE(cProfile::hasIntProperty("Level")) << "the tables are emptied with the object";
    }

    TEST_F(ProfileLifeCycleTest, CreateThreeSwitchDeleteTheMiddleOneAndReload)
    {
        for (const char* name : {"Anna", "Bob", "Carl"})
        {
            switchTo(name);
            cProfile::setIntProperty("Level", static_cast<Int>(std::string(name).size()));
            cProfile::setUTFStringProperty("Owner", name);
        }
        switchTo("Bob");
        EXPECT_EQ(3, cProfile::getIntProperty("Level"));
        EXPECT_EQ("Bob", cProfile::getUTFStringProperty("Owner").asUTF8());
        EXPECT_EQ("00000002", cProfile::getSingleton().getProfileID()) << "a known name keeps its ID";
        write("00000002.save", "level in progress");
        write("00000003.save", "Carl's level");

        cProfile::getSingleton().deleteProfile("Bob");
        EXPECT_EQ("Anna", cProfile::getSingleton().m_name.asUTF8()) << "the first remaining name becomes current";
        EXPECT_EQ((std::vector<std::string>{"00000001.xml", "00000001_b.xml", "00000003.save", "00000003.xml",
                                            "00000003_b.xml", "b_profiles.xml", "profiles.xml"}),
                  files());
        EXPECT_EQ("Anna", cProfile::readCurrentUser().asUTF8());

        const UTFString next = cProfile::getSingleton().m_name;
        switchTo(next);
        EXPECT_EQ(4, cProfile::getIntProperty("Level"));
        EXPECT_EQ((std::vector<std::string>{"Anna", "Carl"}), test::names(cProfile::getSingleton()));

        switchTo("Bob");
        EXPECT_EQ("00000004", cProfile::getSingleton().getProfileID()) << "IDs are never reused";
        EXPECT_FALSE(cProfile::hasIntProperty("Level")) << "a new Bob starts empty";
    }

    TEST_F(ProfileLifeCycleTest, NamesAreHeldInCodeUnitOrder)
    {
        switchTo("adam");
        switchTo("Zoe");
        switchTo("Ölaf");
        EXPECT_EQ((std::vector<std::string>{"Zoe", "adam", "Ölaf"}), test::names(cProfile::getSingleton()));
        const std::string list = read("profiles.xml");
        EXPECT_LT(list.find("Name=\"Zoe\""), list.find("Name=\"adam\""));
    }

    // Only the files of the deleted ID go: with prefix matching, "10000000" would take
    // "100000000.xml" with it.
    TEST_F(ProfileLifeCycleTest, DeletingAProfileLeavesOtherIDsThatShareItsDigits)
    {
        write("profiles.xml", "<Profiles NextID=\"100000001\"><Profile Name=\"Anna\" ID=\"10000000\"/>"
                              "<Profile Name=\"Bob\" ID=\"100000000\"/></Profiles>");
        write("100000000.xml", "<Props><prop Name=\"Level\" Val=\"9\" Type=\"Int\"/></Props>");
        write("100000000.save", "Bob's level");
        switchTo("Anna").deleteProfile("Anna");
        EXPECT_EQ((std::vector<std::string>{"100000000.save", "100000000.xml", "b_profiles.xml", "profiles.xml"}), files());
        switchTo("Bob");
        EXPECT_EQ(9, cProfile::getIntProperty("Level"));
        EXPECT_EQ("100000000", cProfile::getSingleton().getProfileID());
    }

    TEST_F(ProfileLifeCycleTest, DeletingTheOnlyProfileRemovesTheListAndWritesNothingMore)
    {
        switchTo("Anna");
        cProfile::getSingleton().save();
        cProfile::getSingleton().deleteProfile("Anna");
        EXPECT_TRUE(cProfile::getSingleton().m_name.empty());
        delete cProfile::getSingletonPtr();
        EXPECT_TRUE(files().empty());
        EXPECT_FALSE(cProfile::hasCurrentUser());
    }

    TEST_F(ProfileLifeCycleTest, ReadCurrentUserFallsBackToTheBackup)
    {
        EXPECT_FALSE(cProfile::hasCurrentUser()) << "no list at all";
        write("profiles.xml", "<Profiles CurrentUser=\"\"/>");
        write("b_profiles.xml", "<Profiles CurrentUser=\"Carl\"/>");
        EXPECT_EQ("Carl", cProfile::readCurrentUser().asUTF8());
        write("profiles.xml", "<Profiles CurrentUser=\"Anna\"/>");
        EXPECT_EQ("Anna", cProfile::readCurrentUser().asUTF8());
        EXPECT_TRUE(files() == (std::vector<std::string>{"b_profiles.xml", "profiles.xml"})) << "reading changes nothing";
    }

    TEST_F(ProfileLifeCycleTest, ANameWithXmlSpecialCharactersSurvivesTheFiles)
    {
        const UTFString name("Ann & \"Bo\" <3> 'Zoë'");
        switchTo(name);
        cProfile::setStringProperty("Motto <&>", "\"quoted\" & 'apostrophes'\nsecond line");
        switchTo("Other");
        EXPECT_EQ(UTFString("Other"), cProfile::readCurrentUser());
        switchTo(name);
        EXPECT_EQ("00000001", cProfile::getSingleton().getProfileID());
        EXPECT_EQ("\"quoted\" & 'apostrophes'\nsecond line", cProfile::getStringProperty("Motto <&>"));
        EXPECT_EQ(name, cProfile::readCurrentUser());
        EXPECT_EQ((std::vector<std::string>{"Ann & \"Bo\" <3> 'Zoë'", "Other"}), test::names(cProfile::getSingleton()));
        EXPECT_TRUE(linesWith("Error").empty()) << linesWith("Error").front();
    }

    // Control characters in a list that someone else wrote, raw or as references: the names come
    // without them, and the list written back is one that reads again.
    TEST_F(ProfileLifeCycleTest, ControlCharactersInAWrittenListAreDroppedAndNeverWritten)
    {
        const std::string hostile = "<Profiles NextID=\"5\" CurrentUser=\"A&#1;da\" NowPlaying=\"0\">"
                                    "<Profile Name=\"A&#1;da\" ID=\"1\"/>"
                                    "<Profile Name=\"B&#x7F;ob&#9;&#xA;\" ID=\"2\"/>"
                                    "<Profile Name=\"C\x1b[1marl\" ID=\"3\"/>"
                                    "<Profile Name=\"&#2;&#x85;\" ID=\"4\"/>"
                                    "</Profiles>";
        write("profiles.xml", hostile);
        write("b_profiles.xml", hostile);
        EXPECT_EQ("Ada", cProfile::readCurrentUser().asUTF8());
        switchTo(cProfile::readCurrentUser());
        EXPECT_EQ("00000001", cProfile::getSingleton().getProfileID()) << "the player is the one the list names";
        EXPECT_EQ((std::vector<std::string>{"Ada", "Bob", "C[1marl"}), test::names(cProfile::getSingleton()))
            << "a name of control characters only is no name";
        for (const char* file : {"profiles.xml", "b_profiles.xml"})
        {
            const std::string written = read(file);
            EXPECT_TRUE(std::none_of(written.begin(), written.end(),
                                     [](char c) { return c != '\n' && static_cast<unsigned char>(c) < 32; }))
                << written;
            EXPECT_EQ(std::string::npos, written.find("&#")) << written;
            EXPECT_EQ(std::string::npos, written.find('\x7f')) << written;
        }
        switchTo(UTFString("Eve\x01\x1f"));
        EXPECT_EQ("Eve", cProfile::readCurrentUser().asUTF8()) << "nor does a name made in the game take them";
    }

    // Each case starts from Anna (ID 1, Level 7) and Bob (ID 2), then damages the list files. A list
    // that no file gives back starts anew, and the players' files are set aside, never deleted.
    TEST_F(ProfileLifeCycleTest, ADamagedListIsRepairedFromItsBackup)
    {
        struct sCase
        {
            const char* what;
            const char* list;   // null: no file
            const char* backup; // null: no file
            bool kept;          // the profiles stay in the list; otherwise their files are set aside
            bool lostMessage;   // both list files are logged as unread
        };
        const char* const truncated = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Profiles NextID=\"3\" Curr";
        const std::string nested = test::fuzzCase("settings/nested40k.xml");
        const sCase cases[] = {
            {"truncated list, good backup", truncated, "", true, false},
            {"list nested too deep, good backup", nested.c_str(), "", true, false},
            {"a name that is not UTF-8, good backup", "<Profiles CurrentUser=\"Anna\"><Profile Name=\"\xff\" ID=\"9\"/></Profiles>",
             "", true, false},
            {"list not XML, good backup", "profiles of Anna and Bob", "", true, false},
            {"list missing, good backup", nullptr, "", true, false},
            {"both damaged", truncated, "garbage", false, true},
            {"list damaged, no backup", truncated, nullptr, false, true},
            {"both missing", nullptr, nullptr, false, false},
        };
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(c.what);
            startOver();
            switchTo("Anna");
            cProfile::setIntProperty("Level", 7);
            switchTo("Bob");
            delete cProfile::getSingletonPtr();
            const std::string anna = read("00000001.xml");
            write("vrx.log", "not a profile file");
            c.list ? write("profiles.xml", c.list) : remove("profiles.xml");
            if (!c.backup)
                remove("b_profiles.xml");
            else if (*c.backup)
                write("b_profiles.xml", c.backup);
            m_lines.clear();

            switchTo("Anna");
            EXPECT_EQ(c.kept ? 7 : 0, cProfile::getIntProperty("Level"));
            EXPECT_EQ("00000001", cProfile::getSingleton().getProfileID()) << "kept, or the first of a new list";
            const std::vector<std::string> expectedNames = c.kept ? std::vector<std::string>{"Anna", "Bob"}
                                                                  : std::vector<std::string>{"Anna"};
            EXPECT_EQ(expectedNames, test::names(cProfile::getSingleton()));
            EXPECT_EQ(c.kept ? 1u : 0u, linesWith("is restored from").size());
            if (c.kept && c.list)
            {
                EXPECT_EQ(c.list, read("profiles.xml.damaged-1")) << "a damaged list the backup stands in for is kept beside";
                EXPECT_EQ(1u, linesWith("The profile list '" + dir() + "profiles.xml' is damaged: it is kept as '" + dir() +
                                        "profiles.xml.damaged-1'; it is restored from '" + dir() + "b_profiles.xml'")
                                  .size());
            }
            EXPECT_EQ(c.lostMessage ? 1u : 0u, linesWith("nor its backup '" + dir() + "b_profiles.xml' can be read").size());
            EXPECT_TRUE(linesWith("lost").size() == (c.kept ? 0u : 1u) && linesWith("All profiles are lost").empty())
                << "only the list is lost, never the profiles";
            EXPECT_EQ(read("profiles.xml"), read("b_profiles.xml")) << "both list files are rewritten";
            EXPECT_TRUE(exists("vrx.log")) << "only profile files are set aside";
            EXPECT_EQ(c.kept, exists("00000002.xml"));
            EXPECT_EQ(c.kept ? 0u : 1u, linesWith("set aside in '" + dir() + "set-aside-1/'").size());
            if (!c.kept)
            {
                EXPECT_EQ(anna, read("set-aside-1/00000001.xml")) << "Anna's level 7, whole";
                EXPECT_TRUE(exists("set-aside-1/00000002.xml"));
                EXPECT_EQ(c.list ? c.list : "", read("set-aside-1/profiles.xml")) << "the damaged list too";
            }
        }
    }

    // Each case starts from Anna (ID 1, Level 7) beside Bob (ID 2), then damages Anna's files.
    TEST_F(ProfileLifeCycleTest, ADamagedPropertyFileIsRepairedFromItsBackup)
    {
        struct sCase
        {
            const char* what;
            const char* props;  // null: no file
            const char* backup; // null: no file, "": left as saved
            Int level;
            const char* id;
            const char* message; // null: nothing said beyond the parse error
        };
        const char* const truncated = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Props><prop Name=\"Level\" Val=\"7\" Ty";
        const sCase cases[] = {
            {"truncated file, good backup", truncated, "", 7, "00000001", "is restored from"},
            {"file missing, good backup", nullptr, "", 7, "00000001", "is restored from"},
            {"a copy of a missing file, good backup", "<Props><prop copy='gone.xml|x'/></Props>", "", 7, "00000001",
             "is restored from"},
            {"a value that is not UTF-8, good backup", "<Props><prop Name=\"Level\" Val=\"\xff\" Type=\"Int\"/></Props>", "", 7,
             "00000001", "is restored from"},
            {"both damaged", truncated, "{}", 0, "00000003", "It is impossible to load profile. Profile is damaged"},
            {"file damaged, no backup", truncated, nullptr, 0, "00000003", "is damaged and its backup"},
            {"file missing, no backup", nullptr, nullptr, 0, "00000001", nullptr},
        };
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(c.what);
            startOver();
            m_sound->setMusicVolume(0.3f);
            switchTo("Anna");
            cProfile::setIntProperty("Level", 7);
            switchTo("Bob");
            delete cProfile::getSingletonPtr();
            c.props ? write("00000001.xml", c.props) : remove("00000001.xml");
            if (!c.backup)
                remove("00000001_b.xml");
            else if (*c.backup)
                write("00000001_b.xml", c.backup);
            m_lines.clear();
            m_sound->setMusicVolume(0.9f);

            switchTo("Anna");
            EXPECT_EQ(c.level, cProfile::getIntProperty("Level"));
            EXPECT_EQ(c.id, cProfile::getSingleton().getProfileID());
            if (c.message)
                EXPECT_EQ(1u, linesWith(c.message).size());
            else
                EXPECT_TRUE(linesWith("restored").empty() && linesWith("impossible").empty());
            if (c.level == 7 && c.props)
            {
                EXPECT_EQ(c.props, read("00000001.xml.damaged-1")) << "the damaged file is kept beside";
            }
            EXPECT_EQ((std::vector<std::string>{"Anna", "Bob"}), test::names(cProfile::getSingleton()));
            EXPECT_TRUE(exists("00000002.xml")) << "Bob keeps his files";
            // A recreated profile takes the volumes that are playing; a kept one brings its own.
            EXPECT_NEAR(c.level == 7 ? 0.3f : 0.9f, m_sound->getMusicVolume(), 1e-6f);
        }
    }

    // The profile files of a folder without a list that reads (the players' files, their saves and
    // the damaged list) go whole into a new folder of their own, named in the log; anything else
    // stays. A second time they go into another new folder, past a name that is taken.
    TEST_F(ProfileLifeCycleTest, AFolderWithoutAListSetsItsProfileFilesAsideAndNeverOverwritesThem)
    {
        const std::vector<std::pair<std::string, std::string>> first = {
            {"00000001.xml", "<Props><prop Name=\"Level\" Val=\"2\" Type=\"Int\"/></Props>"},
            {"00000007_b.xml", "<Props/>"},
            {"00000007.save", "a level"},
            {"00000007.xml.tmp", "half a file"},
            {"profiles.xml", "<Profiles NextID=\"8\" Curr"}};
        for (const auto& file : first)
            write(file.first, file.second);
        write("notes.txt", "the player's own");
        m_files->createDirectories(dir() + "sub");
        write("sub/00000001.xml", "<Props/>");
        switchTo("Anna");
        EXPECT_EQ((std::vector<std::string>{"b_profiles.xml", "notes.txt", "profiles.xml"}), files());
        for (const auto& file : first)
            EXPECT_EQ(file.second, read("set-aside-1/" + file.first)) << file.first;
        EXPECT_EQ(1u, linesWith("the players' 5 files are set aside in '" + dir() + "set-aside-1/'").size());
        EXPECT_TRUE(exists("sub/00000001.xml")) << "sub-folders stay";
        EXPECT_EQ("00000001", cProfile::getSingleton().getProfileID()) << "the IDs start over";

        // The list lost again, with "set-aside-2" a file of the player's.
        cProfile::setIntProperty("Level", 3);
        delete cProfile::getSingletonPtr();
        const std::string anna = read("00000001.xml");
        write("set-aside-2", "the player's own");
        remove("profiles.xml");
        remove("b_profiles.xml");
        switchTo("Bob");
        EXPECT_EQ(anna, read("set-aside-3/00000001.xml"));
        EXPECT_EQ(first[0].second, read("set-aside-1/00000001.xml")) << "the first folder as it was";
        EXPECT_EQ("the player's own", read("set-aside-2"));
        EXPECT_EQ("00000001", cProfile::getSingleton().getProfileID());
    }

    // Files that cannot be set aside (here every name for a folder is taken) stay where they are,
    // and the new list gives no player an ID whose files are there. The damaged list files are kept
    // beside under names of their own, never written over.
    TEST_F(ProfileLifeCycleTest, FilesThatCannotBeSetAsideStayAndTheirIDsAreNotGivenAgain)
    {
        for (int number = 1; number <= 1000; ++number)
            write("set-aside-" + std::to_string(number), "");
        const std::vector<std::pair<std::string, std::string>> stay = {
            {"00000001.xml", "<Props><prop Name=\"Level\" Val=\"2\" Type=\"Int\"/></Props>"},
            {"00000007.save", "a level"}};
        for (const auto& file : stay)
            write(file.first, file.second);
        const std::string list = "<Profiles NextID=\"2\" Curr";
        write("profiles.xml", list);
        write("b_profiles.xml", "");
        ASSERT_NO_THROW(switchTo("Anna"));
        EXPECT_EQ("00000008", cProfile::getSingleton().getProfileID());
        EXPECT_TRUE(cProfile::getSingleton().keepsProgress());
        EXPECT_FALSE(cProfile::hasIntProperty("Level"));
        EXPECT_EQ(1u, linesWith("'" + dir() + "00000007.save' can't be set aside (every name from set-aside-1 to "
                                "set-aside-1000 is taken)").size());
        EXPECT_EQ(list, read("profiles.xml.damaged-1"));
        EXPECT_EQ("", read("b_profiles.xml.damaged-1"));
        const std::string taken = "(every name from set-aside-1 to set-aside-1000 is taken)";
        EXPECT_EQ(1u, linesWith("'" + dir() + "profiles.xml' can't be set aside " + taken + " and is kept as '" + dir() +
                                "profiles.xml.damaged-1'").size());
        EXPECT_TRUE(linesWith("profiles.xml' can't be set aside " + taken + ": it stays where it is").empty())
            << "the list does not stay";
        delete cProfile::getSingletonPtr();
        for (const auto& file : stay)
            EXPECT_EQ(file.second, read(file.first)) << file.first;
        EXPECT_NE(std::string::npos, read("profiles.xml").find("<Profile Name=\"Anna\" ID=\"8\" />"));

        // Damaged again: the second list is kept beside the first, never over it.
        const std::string again = "<Profiles NextID=\"9\" Curr";
        write("profiles.xml", again);
        write("b_profiles.xml", "{}");
        m_lines.clear();
        switchTo("Bob");
        EXPECT_EQ(list, read("profiles.xml.damaged-1"));
        EXPECT_EQ("", read("b_profiles.xml.damaged-1"));
        EXPECT_EQ(again, read("profiles.xml.damaged-2"));
        EXPECT_EQ("{}", read("b_profiles.xml.damaged-2"));
        EXPECT_EQ(1u, linesWith("'" + dir() + "b_profiles.xml' can't be set aside " + taken + " and is kept as '" +
                                dir() + "b_profiles.xml.damaged-2'").size());
    }

    // A profiles folder the game may not write (a read-only mount, which stops root as well): the
    // rescue moves nothing and says why, the player is made and plays, the log says that the
    // progress is not kept, and every file stays as it was.
    TEST_F(ProfileLifeCycleTest, AFolderThatCannotBeWrittenKeepsItsFilesAndThePlayGoesOn)
    {
        const std::vector<std::pair<std::string, std::string>> stay = {
            {"profiles.xml", "<Profiles NextID=\"2\" Curr"},
            {"00000001.xml", "<Props><prop Name=\"Level\" Val=\"2\" Type=\"Int\"/></Props>"},
            {"00000001_b.xml", "<Props/>"},
            {"00000001.save", "a level"}};
        for (const auto& file : stay)
            write(file.first, file.second);
        const std::string fault = test::inOwnMounts([&]() -> std::string {
            const std::string readOnly = test::mountReadOnly(dir().substr(0, dir().size() - 1));
            if (!readOnly.empty())
                return readOnly;
            std::string answer;
            cProfile& profile = switchTo("Anna");
            cProfile::setIntProperty("Level", 5);
            if (profile.keepsProgress())
                answer += "the profile claims to keep the progress; ";
            if (test::names(profile) != std::vector<std::string>{"Anna"})
                answer += "the player is not made; ";
            if (linesWith("'" + dir() + "00000001.save' can't be set aside (the folder '" + dir() +
                          "set-aside-1' can't be made: Read-only file system)").size() != 1)
                answer += "no reason for the file that stays; ";
            if (linesWith("progress").empty())
                answer += "nothing says that the progress is not kept; ";
            delete cProfile::getSingletonPtr();
            return answer;
        });
        if (fault.rfind("skip: ", 0) == 0)
            GTEST_SKIP() << fault;
        EXPECT_EQ("", fault);
        for (const auto& file : stay)
            EXPECT_EQ(file.second, read(file.first)) << file.first;
        EXPECT_EQ((std::vector<std::string>{"00000001.save", "00000001.xml", "00000001_b.xml", "profiles.xml"}), files());
    }

    // The same in a folder the game could write but that keeps nothing this session (one others may
    // write, whose mode can't be changed): nothing is set aside or kept apart there either, and the
    // log says why.
    TEST_F(ProfileLifeCycleTest, AFolderThatKeepsNothingHasNothingSetAsideThoughItCouldBe)
    {
        const std::vector<std::pair<std::string, std::string>> stay = {
            {"profiles.xml", "<Profiles NextID=\"2\" Curr"},
            {"00000001.xml", "<Props><prop Name=\"Level\" Val=\"2\" Type=\"Int\"/></Props>"},
            {"00000001.save", "a level"}};
        for (const auto& file : stay)
            write(file.first, file.second);
        const String why = "the per-user folder '/x/' is open to other users to write";
        keepNothingInUserFolder(why);
        cProfile& profile = switchTo("Anna");
        cProfile::setIntProperty("Level", 5);
        EXPECT_FALSE(profile.keepsProgress());
        EXPECT_EQ(std::vector<std::string>{"Anna"}, test::names(profile)) << "the player is made";
        delete cProfile::getSingletonPtr();
        keepNothingInUserFolder("");
        EXPECT_EQ(1u, linesWith("'" + dir() + "00000001.save' can't be set aside (" + why + ")").size());
        EXPECT_EQ(1u, linesWith("The damaged profile list '" + dir() + "profiles.xml' can't be set aside (" + why +
                                ") and can't be kept apart (" + why + ")").size());
        for (const auto& file : stay)
            EXPECT_EQ(file.second, read(file.first)) << file.first;
        EXPECT_EQ((std::vector<std::string>{"00000001.save", "00000001.xml", "profiles.xml"}), files());
        EXPECT_FALSE(exists("set-aside-1"));
    }

    // IDs are 32-bit. A new player gets an ID above every one in use while there is one, then the
    // lowest that neither the list nor a file of the folder holds: no player is made over another
    // one's files, the list is never counted back to 0, and he is the current player at the next
    // start. Only a name the game gives a player's file holds an ID.
    TEST_F(ProfileLifeCycleTest, ANewPlayerGetsAFreeIDAndIDsNeverWrap)
    {
        const char* const anna = "<Profiles NextID=\"2\"><Profile Name=\"Anna\" ID=\"1\"/></Profiles>";
        struct sCase
        {
            const char* what;
            const char* list;                   // null: none
            std::vector<const char*> planted;   // files of a player's that stay
            bool asideTaken;                    // every set-aside name is taken
            const char* id;                     // the new player's
            const char* counter = nullptr;      // the list's NextID once he is made, at every start; null: any
        };
        const sCase cases[] = {
            {"the last ID's file beside a good list", anna, {"4294967295.xml"}, false, "00000002"},
            {"the last ID in the list", "<Profiles NextID=\"2\"><Profile Name=\"Anna\" ID=\"4294967295\"/></Profiles>", {},
             false, "00000001"},
            {"the last ID and the lowest ones held", anna, {"4294967295.save", "00000002_b.xml", "00000003.xml.tmp"}, false,
             "00000004"},
            {"the last ID's file beside a damaged list that cannot be set aside", "<Profiles NextID=\"2\" Curr",
             {"00000001.xml", "4294967295.xml"}, true, "00000002"},
            {"a counter of 0", "<Profiles NextID=\"0\"><Profile Name=\"Anna\" ID=\"1\"/></Profiles>", {}, false, "00000002"},
            {"a counter below a file's ID", anna, {"00000009.save"}, false, "00000010"},
            {"an ID too long for any player", anna, {"99999999999.xml"}, false, "00000002"},
            {"a name that begins with the last ID", anna, {"4294967295_notes"}, false, "00000002"},
            {"a name that begins with an ID", anna, {"00000009.xml.old"}, false, "00000002"},
            {"an ID padded past eight digits", anna, {"000000009.xml"}, false, "00000002"},
            {"an ID not padded", anna, {"9.save"}, false, "00000002"},
            {"names one digit short or long of an ID, and names that begin with one", anna,
             {"0000002.xml", "000000002.xml", "0123456789.xml", "00000002_notes.txt", "00000002.xml.orig",
              "00000002.xml.damaged-1", "00000002.save.bad"},
             false, "00000002", "3"},
            {"eight digits without padding", anna, {"12345678.xml"}, false, "12345679", "12345680"},
            {"IDs of nine and ten digits", anna, {"123456789.save", "1234567890_b.xml.tmp"}, false, "1234567891",
             "1234567892"},
            {"the counter at an ID of nine digits", "<Profiles NextID=\"123456789\"><Profile Name=\"Anna\" ID=\"1\"/></Profiles>",
             {}, false, "123456789", "123456790"},
            {"the counter at an ID of ten digits", "<Profiles NextID=\"1234567890\"><Profile Name=\"Anna\" ID=\"1\"/></Profiles>",
             {}, false, "1234567890", "1234567891"},
            {"a counter past the last ID, the lowest IDs held",
             "<Profiles NextID=\"4294967296\"><Profile Name=\"Anna\" ID=\"1\"/></Profiles>", {"00000002.save"}, false,
             "00000003", "4294967296"},
            // Last: the player who gets the last ID comes back below.
            {"the counter at the last ID", "<Profiles NextID=\"4294967295\"><Profile Name=\"Anna\" ID=\"1\"/></Profiles>", {},
             false, "4294967295"},
        };
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(c.what);
            startOver();
            m_lines.clear();
            for (int number = 1; c.asideTaken && number <= 1000; ++number)
                write("set-aside-" + std::to_string(number), "");
            if (c.list)
                write("profiles.xml", c.list);
            for (const char* planted : c.planted)
                write(planted, "a player's own");
            cProfile& profile = switchTo("Bob");
            EXPECT_TRUE(profile.keepsProgress());
            EXPECT_TRUE(linesWith("No ID is left").empty());
            EXPECT_EQ(c.id, profile.getProfileID());
            cProfile::setIntProperty("Level", 3);
            delete cProfile::getSingletonPtr();
            for (const char* planted : c.planted)
                EXPECT_EQ("a player's own", read(planted)) << planted;
            if (c.counter)
            {
                EXPECT_NE(std::string::npos, read("profiles.xml").find(std::string("NextID=\"") + c.counter + "\""));
                // Read back at the next start, and written back as it was.
                EXPECT_EQ(c.id, switchTo("Bob").getProfileID());
                delete cProfile::getSingletonPtr();
                EXPECT_NE(std::string::npos, read("profiles.xml").find(std::string("NextID=\"") + c.counter + "\""))
                    << read("profiles.xml");
            }
            EXPECT_EQ("Bob", cProfile::readCurrentUser().asUTF8()) << "no name is asked for at the next start";
            EXPECT_EQ(std::string::npos, read("profiles.xml").find("NextID=\"0\""));
            EXPECT_EQ(std::string::npos, read("b_profiles.xml").find("NextID=\"0\""));
        }
        // A player who got the last ID comes back with it; the next new ones get the lowest free
        // IDs.
        cProfile& back = switchTo("Bob");
        EXPECT_EQ("4294967295", back.getProfileID());
        EXPECT_EQ(3, cProfile::getIntProperty("Level"));
        EXPECT_EQ("00000002", switchTo("Carl").getProfileID());
        EXPECT_EQ("00000003", switchTo("Dan").getProfileID());
        delete cProfile::getSingletonPtr();
        EXPECT_EQ(std::string::npos, read("profiles.xml").find("NextID=\"0\""));
    }

    // A player's files are the names his ID gives in the game's own forms: the ID padded to eight
    // digits (a longer one as it is) and ".xml", "_b.xml" or ".save", each also with ".tmp". Names one
    // digit short or long, names that only begin with his ID, kept copies and other players' IDs are
    // not his: they stay where they are when his files are set aside and when he is deleted.
    TEST_F(ProfileLifeCycleTest, OnlyTheNamesHisIDGivesInTheGamesFormsAreAPlayersFiles)
    {
        const struct
        {
            const char* counter; // the list's NextID, which gives Anna her ID
            const char* id;
            std::vector<std::string> others;
        } cases[] = {
            {"2", "00000002",
             {"0000002.xml", "000000002.xml", "00000002_notes.txt", "00000002.xml.orig", "00000002.xml.damaged-1",
              "00000002.save.bad", "2.save"}},
            {"12345678", "12345678", {"012345678.xml", "1234567.xml", "12345678_notes.txt", "12345678.save.orig"}},
            {"123456789", "123456789", {"0123456789.xml", "12345678.xml", "123456789_b.xml.orig", "123456789.tmp"}},
            {"1234567890", "1234567890",
             {"01234567890.xml", "123456789.xml", "1234567890.xml.damaged-1", "1234567890.save.bad"}},
        };
        auto sorted = [](std::vector<std::string> names) {
            std::sort(names.begin(), names.end());
            return names;
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.id);
            const std::string id = c.id;
            const std::vector<std::string> his = {id + ".save", id + ".xml.tmp", id + "_b.xml.tmp", id + ".save.tmp"};
            for (bool aside : {true, false})
            {
                startOver();
                write("profiles.xml", std::string("<Profiles NextID=\"") + c.counter + "\"/>");
                for (const std::string& other : c.others)
                    write(other, "not Anna's");
                ASSERT_EQ(id, switchTo("Anna").getProfileID());
                cProfile::setIntProperty("Level", 7);
                delete cProfile::getSingletonPtr();
                for (const std::string& name : his)
                    write(name, "Anna's " + name);
                if (aside)
                {
                    // Her properties damaged, no backup: her files, and hers only, go.
                    write(id + ".xml", "<Props><prop Name=\"Level\" Val=\"7\" Ty");
                    remove(id + "_b.xml");
                    switchTo("Anna");
                    std::vector<std::string> moved;
                    for (const auto& entry : std::filesystem::directory_iterator(dir() + "set-aside-1"))
                        moved.push_back(entry.path().filename().string());
                    std::vector<std::string> expected = his;
                    expected.push_back(id + ".xml");
                    EXPECT_EQ(sorted(expected), sorted(moved));
                    EXPECT_NE(id, cProfile::getSingleton().getProfileID()) << "she starts anew under a new ID";
                    cProfile::getSingleton().deleteProfile("Anna");
                }
                else
                {
                    switchTo("Anna").deleteProfile("Anna");
                }
                delete cProfile::getSingletonPtr();
                EXPECT_EQ(sorted(c.others), files()) << (aside ? "set aside, then deleted" : "deleted");
                for (const std::string& other : c.others)
                    EXPECT_EQ("not Anna's", read(other)) << other;
            }
        }
    }

    // A player's property file that does not read, with a backup that does not either or with none:
    // his files, the level save among them, go whole into a set-aside folder the log names with the
    // count of those that went, and he starts anew under a new ID. Where they cannot be set aside
    // (a link can't be read, and is no file of his) they stay, and are never written over.
    TEST_F(ProfileLifeCycleTest, APlayerWhosePropertiesAreLostHasHisFilesSetAside)
    {
        struct sCase
        {
            const char* what;
            const char* backup; // null: none
            bool asideTaken;    // every set-aside name is taken
            bool linkAtSave;    // a link stands at his save's name: it can't be read, and stays
            const char* said;   // the log's words for the damage
            const char* where;  // the log's words for what became of his files
        };
        const sCase cases[] = {
            {"both damaged", "{}", false, false, "It is impossible to load profile. Profile is damaged",
             "(3, the ID 00000001) are set aside in 'DIR/set-aside-1/'"},
            {"file damaged, no backup", nullptr, false, false,
             "The profile file 'DIR/00000001.xml' is damaged and its backup 'DIR/00000001_b.xml' is missing",
             "(2, the ID 00000001) are set aside in 'DIR/set-aside-1/'"},
            {"file damaged, no backup, a link at his save", nullptr, false, true,
             "The profile file 'DIR/00000001.xml' is damaged and its backup 'DIR/00000001_b.xml' is missing",
             "(1, the ID 00000001) are set aside in 'DIR/set-aside-1/'"},
            {"file damaged, no backup, no set-aside folder left", nullptr, true, false,
             "The profile file 'DIR/00000001.xml' is damaged and its backup 'DIR/00000001_b.xml' is missing",
             "'DIR/00000001.xml' can't be set aside (every name from set-aside-1 to set-aside-1000 is taken): it "
             "stays where it is"},
        };
        auto inDir = [this](std::string text) {
            for (size_t at; (at = text.find("DIR/")) != std::string::npos;)
                text.replace(at, 4, dir());
            return text;
        };
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(c.what);
            startOver();
            switchTo("Anna");
            switchTo("Bob");
            delete cProfile::getSingletonPtr();
            for (int number = 1; c.asideTaken && number <= 1000; ++number)
                write("set-aside-" + std::to_string(number), "");
            std::vector<std::pair<std::string, std::string>> lost = {
                {"00000001.xml", "<Props><prop Name=\"Level\" Val=\"7\" Ty"}};
            if (!c.linkAtSave)
                lost.push_back({"00000001.save", std::string("a level\0with a zero", 19)});
            remove("00000001_b.xml");
            if (c.backup)
                lost.push_back({"00000001_b.xml", c.backup});
            for (const auto& file : lost)
                write(file.first, file.second);
            if (c.linkAtSave)
            {
                ASSERT_EQ(0, symlink("elsewhere.save", (dir() + "00000001.save").c_str()));
            }
            const std::string bob = read("00000002.xml");
            m_lines.clear();

            switchTo("Anna");
            EXPECT_EQ("00000003", cProfile::getSingleton().getProfileID());
            EXPECT_EQ(1u, linesWith(inDir(c.said)).size());
            EXPECT_EQ(1u, linesWith(inDir(c.where)).size());
            cProfile::setIntProperty("Level", 5);
            delete cProfile::getSingletonPtr();
            for (const auto& file : lost)
                EXPECT_EQ(file.second, read((c.asideTaken ? "" : "set-aside-1/") + file.first)) << file.first;
            const auto save = std::filesystem::symlink_status(dir() + "00000001.save");
            EXPECT_EQ(c.asideTaken || c.linkAtSave, std::filesystem::exists(save));
            EXPECT_EQ(c.linkAtSave, std::filesystem::is_symlink(save)) << "the link stays where it is";
            EXPECT_EQ(c.linkAtSave ? 1u : 0u, linesWith("'" + dir() + "00000001.save' can't be set aside (it is a link").size());
            EXPECT_NE(std::string::npos, read("00000003.xml").find("Name=\"Level\" Val=\"5\"")) << "her new files";
            EXPECT_EQ(bob, read("00000002.xml")) << "Bob's files stay";
        }
    }

    // A link or a pipe where a profile file belongs is the player's: the game neither reads it nor
    // writes over it, and the log says what is done with it. The backup is read in its place, and
    // goes on being saved with every change.
    TEST_F(ProfileLifeCycleTest, ALinkOrAPipeAtAProfileFileIsNeverWrittenOver)
    {
        switchTo("Anna");
        cProfile::setIntProperty("Level", 4);
        delete cProfile::getSingletonPtr();
        write("elsewhere.xml", "<Props/>");
        struct sCase
        {
            const char* kind;
            const char* file;   // what stands at the player's name: his properties or the list
            const char* backup;
        };
        const sCase cases[] = {
            {"a link", "00000001.xml", "00000001_b.xml"},
            {"a pipe", "00000001.xml", "00000001_b.xml"},
            {"a link", "profiles.xml", "b_profiles.xml"},
            {"a pipe", "profiles.xml", "b_profiles.xml"},
        };
        Int level = 4;
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(std::string(c.kind) + " at " + c.file);
            remove(c.file);
            const bool link = std::string(c.kind) == "a link";
            if (link)
                ASSERT_EQ(0, symlink("elsewhere.xml", (dir() + c.file).c_str()));
            else
                ASSERT_EQ(0, mkfifo((dir() + c.file).c_str(), 0600));
            const std::string kind = link ? "a link to 'elsewhere.xml'" : c.kind;
            m_lines.clear();
            switchTo("Anna");
            EXPECT_EQ(level, cProfile::getIntProperty("Level")) << "the backup is read";
            EXPECT_EQ(1u, linesWith("'" + dir() + c.file + "' is " + kind + ", which can't be read and is left as it is: it "
                                    "is read from its backup '" + dir() + c.backup +
                                    "', and only the backup is saved while it stands there").size());
            EXPECT_TRUE(linesWith("damaged").empty()) << "nothing is damaged";
            // Changes made while it stands there reach the backup.
            cProfile::setIntProperty("Level", ++level);
            switchTo("Carl");
            delete cProfile::getSingletonPtr();
            struct stat info{};
            ASSERT_EQ(0, lstat((dir() + c.file).c_str(), &info));
            EXPECT_FALSE(S_ISREG(info.st_mode)) << "left alone";
            EXPECT_EQ("<Props/>", read("elsewhere.xml"));
            EXPECT_FALSE(linesWith("The profile file " + dir() + c.file + " is not saved: it is " + kind +
                                   ", which is left as it is").empty());
            EXPECT_TRUE(linesWith("is not a regular file").empty());
            EXPECT_NE(std::string::npos, read("00000001_b.xml").find("Name=\"Level\" Val=\"" + std::to_string(level) + "\""));
            EXPECT_NE(std::string::npos, read("b_profiles.xml").find("Name=\"Carl\"")) << "the list's backup is saved";
            remove(c.file);
            write(c.file, read(c.backup));
            m_lines.clear();
            switchTo("Anna");
            EXPECT_EQ(level, cProfile::getIntProperty("Level")) << "and read back once the way is free";
            cProfile::getSingleton().deleteProfile("Carl");
            delete cProfile::getSingletonPtr();
        }

        // At the list's name with no backup: the list can't be read, so it is not lost. Nothing is
        // set aside, the link stays, and the session is held in memory.
        remove("00000001.xml");
        remove("profiles.xml");
        remove("b_profiles.xml");
        ASSERT_EQ(0, symlink("elsewhere.xml", (dir() + "profiles.xml").c_str()));
        m_lines.clear();
        switchTo("Anna");
        EXPECT_FALSE(cProfile::getSingleton().keepsProgress());
        delete cProfile::getSingletonPtr();
        struct stat info{};
        EXPECT_EQ(0, lstat((dir() + "profiles.xml").c_str(), &info));
        EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link stays where it is";
        EXPECT_NE(0, lstat((dir() + "set-aside-1").c_str(), &info)) << "nothing is set aside";
        EXPECT_EQ("<Props/>", read("elsewhere.xml"));
        EXPECT_TRUE(exists("00000001_b.xml")) << "Anna's files stay";
        EXPECT_FALSE(exists("b_profiles.xml")) << "no list is written in its place";
        EXPECT_EQ(1u, linesWith("The player list can't be read: '" + dir() + "profiles.xml' is a link to 'elsewhere.xml', "
                                "which can't be read, and its backup '" + dir() + "b_profiles.xml' is missing").size());
    }

    // A profiles folder the player may not enter can't be read: the list is not lost. A new name plays
    // in memory under the ID no file carries, the log says what stands in the way, and the players'
    // files stay as they are for a start that can read them.
    TEST_F(ProfileLifeCycleTest, AProfilesFolderThatCantBeEnteredIsLeftAsItIs)
    {
        const bool root = geteuid() == 0;
        if (root && !test::whyNoOtherUser().empty())
            GTEST_SKIP() << test::whyNoOtherUser();
        switchTo("Anna");
        cProfile::setIntProperty("Level", 7);
        delete cProfile::getSingletonPtr();
        const auto before = contents();
        auto ben = [this]() {
            m_lines.clear();
            cProfile& profile = switchTo("Ben");
            std::string fault;
            if (profile.keepsProgress())
                fault += "Ben's progress is kept; ";
            if (profile.getProfileID() != "00000000")
                fault += "Ben has the ID " + profile.getProfileID() + "; ";
            delete cProfile::getSingletonPtr();
            if (linesWith("The player list can't be read: '" + dir() + "profiles.xml' is a name that can't be reached "
                          "(Permission denied), which can't be read")
                    .size() != 1)
                fault += "the log does not say why the list can't be read";
            return fault;
        };
        EXPECT_EQ("", withFolderMode(0, ben));
        EXPECT_EQ(before, contents()) << "nothing is set aside, nothing is added";
    }

    // A profiles folder that can be entered but not listed (0300, 0100), or listed but not written
    // (0500), with the list files or without them, beside Nob's files. A new player, Zoe, is never
    // given an ID from a folder that can't be listed: she plays in memory under the ID no file
    // carries, and the log says why. Nothing is set aside, written or removed, and no ID is taken
    // twice.
    TEST_F(ProfileLifeCycleTest, AFolderThatCantBeListedGivesNoIDAndChangesNoFile)
    {
        const bool root = geteuid() == 0;
        if (root && !test::whyNoOtherUser().empty())
            GTEST_SKIP() << test::whyNoOtherUser();
        const struct
        {
            mode_t mode;
            bool lists;
            bool listed; // the folder can be listed
        } cases[] = {
            {0300, true, false}, {0300, false, false}, {0500, true, true},
            {0500, false, true}, {0100, true, false},  {0100, false, false},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE("mode " + std::to_string(c.mode) + (c.lists ? " with the list files" : " without them"));
            startOver();
            switchTo("Nob");
            cProfile::setIntProperty("Level", 4);
            delete cProfile::getSingletonPtr();
            write("00000001.save", "Nob's street");
            write("notes.txt", "the player's own");
            if (!c.lists)
            {
                remove("profiles.xml");
                remove("b_profiles.xml");
            }
            const auto before = contents();
            const bool listed = c.listed;
            auto zoe = [this, listed]() {
                m_lines.clear();
                cProfile& profile = switchTo("Zoe");
                cProfile::setIntProperty("Level", 2);
                std::string fault;
                const std::string id = profile.getProfileID();
                if (id == "00000001")
                    fault += "Zoe has Nob's ID; ";
                if (!listed && (profile.keepsProgress() || id != "00000000"))
                    fault += "Zoe has the ID " + id + " from a folder that can't be listed; ";
                delete cProfile::getSingletonPtr();
                if (!listed && linesWith("'" + dir() + "' can't be listed (Permission denied)").size() != 1)
                    fault += "the log does not say once that the folder can't be listed; ";
                if (!linesWith("set aside in").empty())
                    fault += "something is said to be set aside; ";
                return fault;
            };
            EXPECT_EQ("", withFolderMode(c.mode, zoe));
            EXPECT_EQ(before, contents()) << "nothing is set aside, added or removed";
            EXPECT_EQ(static_cast<long>(before.size()), std::distance(std::filesystem::directory_iterator(dir()),
                                                                      std::filesystem::directory_iterator()))
                << "nor is a folder made";
        }
    }

    // A folder that can be written but not listed can't be synced either: the list and the player's
    // files are saved all the same, and the log says what was not synced instead of calling the
    // files not saved.
    TEST_F(ProfileLifeCycleTest, AFileSavedIntoAFolderThatCantBeSyncedIsNotCalledUnsaved)
    {
        const bool root = geteuid() == 0;
        if (root && !test::whyNoOtherUser().empty())
            GTEST_SKIP() << test::whyNoOtherUser();
        switchTo("Nob");
        delete cProfile::getSingletonPtr();
        auto nob = [this]() {
            m_lines.clear();
            switchTo("Nob");
            cProfile::setIntProperty("Level", 5);
            delete cProfile::getSingletonPtr();
            std::string fault;
            if (!linesWith("not saved").empty())
                fault += "a file is called not saved; ";
            for (const char* name : {"profiles.xml", "00000001.xml"})
            {
                if (linesWith("'" + dir() + name + "' is saved, but the folder '" + dir().substr(0, dir().size() - 1) +
                              "' can't be synced (Permission denied)")
                        .empty())
                    fault += std::string("no line says that ") + name + " is saved but not synced; ";
            }
            return fault;
        };
        EXPECT_EQ("", withFolderMode(0300, nob));
        EXPECT_NE(std::string::npos, read("00000001.xml").find("Name=\"Level\" Val=\"5\""));
    }

    // A file of a lost list that can't be read (a link, a pipe, another user's file) is not known to
    // be a player's file: it stays at its name, and the log says what stands there, while the
    // player's own files are set aside.
    TEST_F(ProfileLifeCycleTest, FilesThatCantBeReadStayWhenTheListIsLost)
    {
        write("00000001.xml", "<Props/>");
        write("00000001.save", "a street");
        std::filesystem::create_directories(dir() + "../elsewhere");
        write("../elsewhere/props.xml", "<Props/>");
        ASSERT_EQ(0, symlink((dir() + "../elsewhere/props.xml").c_str(), (dir() + "00000002.xml").c_str()));
        ASSERT_EQ(0, mkfifo((dir() + "00000003.save").c_str(), 0600));
        std::vector<std::string> stay = {"00000002.xml", "00000003.save"};
        if (test::whyNoOtherUser().empty())
        {
            write("00000004.xml", "<Props/>");
            ASSERT_EQ(0, chown((dir() + "00000004.xml").c_str(), test::kAnotherUser, test::kAnotherGroup));
            stay.push_back("00000004.xml");
        }
        switchTo("Anna");
        EXPECT_EQ("a street", read("set-aside-1/00000001.save"));
        EXPECT_EQ(1u, linesWith("the players' 2 files are set aside in '" + dir() + "set-aside-1/'").size())
            << "the files that went are counted, not those that stay";
        for (const std::string& name : stay)
        {
            struct stat info;
            EXPECT_EQ(0, lstat((dir() + name).c_str(), &info)) << name << " stays at its name";
            EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dir() + "set-aside-1/" + name)))
                << name << " is not set aside";
            EXPECT_EQ(1u, linesWith("'" + dir() + name + "' can't be set aside (it is a").size()) << name;
        }
        EXPECT_EQ(0u, cProfile::getSingleton().getProfileID().rfind("0000000", 0)) << "no ID of a file that stays";
        EXPECT_GT(cProfile::getSingleton().getProfileID(), stay.back().substr(0, 8)) << "past the IDs of the files that stay";
    }

    // A player held in memory writes no list, so a delete of another player would come undone at the
    // next start: it is refused, and the other player's name and files stay.
    TEST_F(ProfileLifeCycleTest, APlayerHeldInMemoryDeletesNobody)
    {
        switchTo("Bob");
        cProfile::setIntProperty("Level", 3);
        write("00000001.save", "Bob's street");
        switchTo("Anna");
        delete cProfile::getSingletonPtr();
        remove("00000002.xml");
        remove("00000002_b.xml");
        ASSERT_EQ(0, mkfifo((dir() + "00000002.xml").c_str(), 0600));
        const std::vector<std::string> before = files();
        std::vector<std::string> bytes;
        for (const std::string& name : before)
            bytes.push_back(read(name));

        cProfile& anna = switchTo("Anna");
        ASSERT_FALSE(anna.keepsProgress());
        EXPECT_FALSE(anna.deleteProfile("Bob"));
        EXPECT_EQ((std::vector<std::string>{"Anna", "Bob"}), test::names(anna)) << "Bob stays in the list";
        delete cProfile::getSingletonPtr();
        EXPECT_EQ(before, files());
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(bytes[i], read(before[i])) << before[i];
        EXPECT_EQ(3, switchTo("Bob").getIntProperty("Level")) << "Bob is there at the next start";
    }

    // A file the next start reads first that can't be written: the change would not be found
    // there. Either the look before the save sees it (here a folder at its temporary's name, which
    // stops root as well) and nothing is written, or only the write finds out (here a lowered file
    // size limit, which holds for root too, as a full disk does). Nothing is thrown, the reason is
    // logged, no backup is written ahead of the file, and the session keeps nothing from then on:
    // the files stay as they were, even once the way is free, and the next start finds them so.
    TEST_F(ProfileLifeCycleTest, AWriteThatFailsIsLoggedAndTheSessionKeepsNothingMore)
    {
        struct sCase
        {
            std::string name;
            std::function<void()> block, unblock;
            std::vector<std::string> told; // the log's lines, in their order
            // The list is written before the player's file fails on its own: only his files then
            // stay as they were.
            bool listWritten = false;
        };
        struct rlimit unlimited;
        ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &unlimited));
        const auto folderAt = [this](const char* file) {
            const std::string temporary = dir() + file + ".tmp";
            return sCase{std::string("a folder at ") + file + ".tmp",
                         [temporary] { ASSERT_EQ(0, mkdir(temporary.c_str(), 0700)); },
                         [temporary] { rmdir(temporary.c_str()); },
                         {"This session's progress is not kept from now on, as '" + dir() + file +
                          "' can't be saved: its temporary '" + temporary + "' is a folder, which is left as it is"}};
        };
        const sCase cases[] = {
            folderAt("00000001.xml"),
            folderAt("profiles.xml"),
            {"a write past the file size limit",
             [&unlimited] {
                 signal(SIGXFSZ, SIG_IGN);
                 const struct rlimit small = {8, unlimited.rlim_max};
                 ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
             },
             [&unlimited] {
                 setrlimit(RLIMIT_FSIZE, &unlimited);
                 signal(SIGXFSZ, SIG_DFL);
             },
             {"The profile file " + dir() + "profiles.xml is not saved",
              "This session's progress is not kept from now on, as the player list '" + dir() +
                  "profiles.xml' can't be saved"}},
            // A limit the list fits under and the player's file, which holds more, does not.
            {"a player's file past the file size limit, the list within it",
             [this, &unlimited] {
                 signal(SIGXFSZ, SIG_IGN);
                 const struct rlimit small = {read("profiles.xml").size() + 16, unlimited.rlim_max};
                 ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
             },
             [&unlimited] {
                 setrlimit(RLIMIT_FSIZE, &unlimited);
                 signal(SIGXFSZ, SIG_DFL);
             },
             {"The profile file " + dir() + "00000001.xml is not saved",
              "This session's progress is not kept from now on, as the profile of the player \"Anna\" can't be saved"},
             true},
        };
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(c.name);
            startOver();
            cProfile& anna = switchTo("Anna");
            cProfile::setIntProperty("Level", 1);
            // Enough to make the player's file the longer one by far.
            cProfile::setStringProperty("Notes", std::string(400, 'n'));
            anna.save();
            auto before = contents();
            c.block();
            cProfile::setIntProperty("Level", 2);
            m_lines.clear();
            EXPECT_NO_THROW(anna.save());
            c.unblock();
            std::string log;
            for (const std::string& line : m_lines)
                log += line + "\n";
            EXPECT_TRUE(test::containsInOrder(log, c.told)) << log;
            EXPECT_EQ(1u, linesWith("This session's progress is not kept").size()) << log;
            EXPECT_FALSE(anna.keepsProgress());
            EXPECT_NE("", anna.whatStopsKeeping());
            EXPECT_EQ(2, cProfile::getIntProperty("Level")) << "the game goes on with the profile it holds";
            if (c.listWritten)
            {
                EXPECT_NE(before["profiles.xml"], read("profiles.xml")) << "the list went first";
                before["profiles.xml"] = read("profiles.xml");
                before["b_profiles.xml"] = read("b_profiles.xml");
            }
            EXPECT_EQ(before, contents()) << "no backup is written ahead of its file";

            anna.save();
            delete cProfile::getSingletonPtr();
            EXPECT_EQ(before, contents()) << "nothing more is written in that session";
            EXPECT_EQ(1, switchTo("Anna").getIntProperty("Level")) << "the next start finds the files as they were";
        }
    }

    TEST_F(ProfileLifeCycleTest, VolumesComeBackUnchangedAfterManySaves)
    {
        for (Float volume : {0.7f, 0.5f, 1.0f, 0.29f, 0.0f})
        {
            SCOPED_TRACE(volume);
            startOver();
            m_sound->setMusicVolume(volume);
            m_sound->setSoundVolume(volume);
            const UInt percent = static_cast<UInt>(volume * 100.0f + 0.5f);
            for (int round = 0; round < 5; ++round)
            {
                switchTo("Anna");
                EXPECT_EQ(percent, cProfile::getUIntProperty("MusicVolume"));
                EXPECT_EQ(percent, cProfile::getUIntProperty("SoundVolume"));
                EXPECT_FLOAT_EQ(static_cast<Float>(percent) / 100.0f, m_sound->getMusicVolume());
            }
        }
    }

    TEST_F(ProfileLifeCycleTest, SavedSettingsWithoutAVolumeSilenceThatChannel)
    {
        write("profiles.xml", "<Profiles NextID=\"2\"><Profile Name=\"Anna\" ID=\"1\"/></Profiles>");
        write("00000001.xml", "<Props><prop Name=\"SaveSettings\" Val=\"true\" Type=\"Bool\"/>"
                              "<prop Name=\"SoundVolume\" Val=\"40\" Type=\"UInt\"/></Props>");
        m_sound->setMusicVolume(0.8f);
        switchTo("Anna");
        EXPECT_EQ(0.0f, m_sound->getMusicVolume());
        EXPECT_FLOAT_EQ(0.4f, m_sound->getSoundVolume());
    }

    TEST_F(ProfileLifeCycleTest, IdTextsAndUnknownNames)
    {
        const std::pair<ULong, const char*> ids[] = {
            {1, "00000001"}, {123, "00000123"}, {99999999, "99999999"}, {100000000, "100000000"}, {4294967295u, "4294967295"}};
        for (const auto& id : ids)
            EXPECT_EQ(id.second, cProfile::formatProfileID(id.first));

        cProfile& profile = switchTo("Anna");
        profile.m_name = "Nobody";
        try
        {
            profile.getProfileID();
            ADD_FAILURE() << "an unknown name has no ID";
        }
        catch (const String& stack)
        {
            EXPECT_NE(String::npos, stack.find("String cProfile::getProfileID() const"));
        }
        profile.m_name = "Anna";
    }

    TEST_F(ProfileLifeCycleTest, OneProfileObjectAtATime)
    {
        switchTo("Anna");
        try
        {
            cProfile second("Bob");
            ADD_FAILURE() << "a second object must be refused";
        }
        catch (const String& stack)
        {
            EXPECT_NE(String::npos, stack.find("cProfile::cProfile()"));
        }
        EXPECT_EQ("Anna", cProfile::getSingleton().m_name.asUTF8());
    }
}

namespace vrx
{
    // Every save of a file and its backup writes one stamp into both, past every stamp before it. A
    // load takes the newer of the two that parse, whichever that is and whatever the dates on disk
    // say; files written before the stamps carry none, and the later write decides. The next save
    // writes what was read into both, under a stamp past both.
    TEST_F(ProfileLifeCycleTest, TheNewerOfAPlayersFileAndItsBackupIsRead)
    {
        struct sCase
        {
            const char* name;
            std::string file, backup;
            int fileAge, backupAge; // seconds since each was written
            int level;              // the one read
            std::string told;       // a line of the log, or empty for none that tells of the backup
        };
        const std::string older = "holds older progress than its backup";
        const sCase cases[] = {
            {"a newer backup by its stamp, an older date", propsText("3", 1), propsText("4", 2), 10, 20, 2, older},
            {"a newer file by its stamp, an older date", propsText("5", 1), propsText("4", 2), 20, 10, 1, ""},
            {"equal stamps", propsText("4", 1), propsText("4", 2), 20, 10, 1, ""},
            {"no stamps, the backup written last", propsText(nullptr, 1), propsText(nullptr, 2), 20, 10, 2, older},
            {"no stamps, the file written last", propsText(nullptr, 1), propsText(nullptr, 2), 10, 20, 1, ""},
            // As every save before the stamps left them: the backup a moment after the file.
            {"no stamps, the same bytes, the backup written last", propsText(nullptr, 1), propsText(nullptr, 1), 20, 10, 1,
             ""},
            {"a stamp on the backup only, written last", propsText(nullptr, 1), propsText("7", 2), 20, 10, 2, older},
            {"a stamp that is no number, on the file written last", propsText("x", 1), propsText("7", 2), 10, 20, 1, ""},
            // Stamps are microseconds: the low 32 bits wrap every 72 minutes, so only the whole
            // number orders two saves. The dates say the other way.
            {"a newer file whose low 32 bits are the smaller", propsText("1765003925389317", 1),
             propsText("1765003925389307", 2), 20, 10, 1, ""},
            {"a backup newer by one, both past 32 bits", propsText("1765000000000000", 1),
             propsText("1765000000000001", 2), 10, 20, 2, older},
            {"a damaged backup beside the file", propsText("4", 1), "<Props><prop Na", 20, 10, 1,
             "b.xml' is damaged: it is kept as '" + dir() + "00000001_b.xml.damaged-1'"},
            {"a damaged file beside the backup", "<Props><prop Na", propsText("4", 2), 10, 20, 2,
             "is damaged: it is kept as '" + dir() + "00000001.xml.damaged-1'; it is restored from"},
        };
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(c.name);
            startOver();
            write("profiles.xml", listText("1", {{"Anna", 1}}, "Anna"));
            write("00000001.xml", c.file);
            write("00000001_b.xml", c.backup);
            writtenAgo(dir() + "00000001.xml", c.fileAge);
            writtenAgo(dir() + "00000001_b.xml", c.backupAge);
            const unsigned long long highest = std::max(test::stampIn(c.file), test::stampIn(c.backup));
            m_lines.clear();
            cProfile& anna = switchTo("Anna");
            EXPECT_TRUE(anna.keepsProgress());
            EXPECT_EQ(c.level, cProfile::getIntProperty("Level"));
            EXPECT_EQ(c.told.empty() ? 0u : 1u, linesWith(c.told.empty() ? older : c.told).size());

            anna.save();
            const std::string file = read("00000001.xml");
            EXPECT_EQ(file, read("00000001_b.xml")) << "a save writes what was read into both";
            EXPECT_GT(test::stampIn(file), highest) << file;
            delete cProfile::getSingletonPtr();
            EXPECT_EQ(c.level, switchTo("Anna").getIntProperty("Level")) << "the next start finds it again";
        }
    }

    // The list the same way: the newer of the two names the players and the current one.
    TEST_F(ProfileLifeCycleTest, TheNewerOfTheListAndItsBackupNamesThePlayers)
    {
        write("00000001.xml", propsText("1", 1));
        write("00000002.xml", propsText("1", 4));
        write("profiles.xml", listText("3", {{"Anna", 1}}, "Anna"));
        write("b_profiles.xml", listText("4", {{"Anna", 1}, {"Carl", 2}}, "Carl"));
        writtenAgo(dir() + "b_profiles.xml", 20);
        EXPECT_EQ("Carl", cProfile::readCurrentUser().asUTF8());
        m_lines.clear();
        cProfile& carl = switchTo("Carl");
        EXPECT_EQ((std::vector<std::string>{"Anna", "Carl"}), test::names(carl));
        EXPECT_EQ(4, cProfile::getIntProperty("Level")) << "Carl is the player of his own ID, not a new one";
        EXPECT_EQ(1u, linesWith("The profile list '" + dir() + "profiles.xml' holds older progress than its backup").size());
        delete cProfile::getSingletonPtr();
        EXPECT_EQ(read("profiles.xml"), read("b_profiles.xml"));
        EXPECT_GT(test::stampIn(read("profiles.xml")), 4u);

        // As the previous version wrote them: no stamps. They load, and the next save adds one.
        startOver();
        write("00000001.xml", propsText(nullptr, 5));
        write("00000001_b.xml", propsText(nullptr, 5));
        write("profiles.xml", listText(nullptr, {{"Anna", 1}}, "Anna"));
        write("b_profiles.xml", listText(nullptr, {{"Anna", 1}}, "Anna"));
        m_lines.clear();
        EXPECT_EQ(5, switchTo("Anna").getIntProperty("Level"));
        EXPECT_TRUE(linesWith("Error").empty());
        delete cProfile::getSingletonPtr();
        for (const char* name : {"profiles.xml", "b_profiles.xml", "00000001.xml", "00000001_b.xml"})
            EXPECT_NE(0u, test::stampIn(read(name))) << name;
    }

    // A save made while the file can't be read reaches only the backup, and the file reads again one
    // day with the stamp it had: the backup must win then. Its stamp is past the one it carried,
    // and past the clock, which is past the stamp of any earlier save the file alone took. A file
    // stamped in the future (the clock set back since) is passed by its own stamp.
    TEST_F(ProfileLifeCycleTest, ASaveOnlyTheBackupTookBeatsTheFileWhenItReadsAgain)
    {
        struct sCase
        {
            const char* name;
            std::string fileStamp, backupStamp;
            int fileLevel;
        };
        const std::string earlier = stampFromNow(-10);
        const std::string later = stampFromNow(3600);
        const sCase cases[] = {
            {"the file newer, from a save its backup missed",  earlier,
             std::to_string(std::stoull(earlier) - 1000), 2},
            {"both alike, stamped an hour ahead of the clock", later, later, 1},
        };
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(c.name);
            startOver();
            write("profiles.xml", listText("1", {{"Anna", 1}}, "Anna"));
            const std::string file = propsText(c.fileStamp.c_str(), c.fileLevel);
            write("00000001.xml", file);
            write("00000001_b.xml", propsText(c.backupStamp.c_str(), 1));

            // A pipe at the file's name: it can't be read, and only the backup takes the save.
            remove("00000001.xml");
            ASSERT_EQ(0, mkfifo((dir() + "00000001.xml").c_str(), 0600));
            m_lines.clear();
            cProfile& anna = switchTo("Anna");
            ASSERT_TRUE(anna.keepsProgress());
            EXPECT_EQ(1, cProfile::getIntProperty("Level")) << "the backup is read";
            cProfile::setIntProperty("Level", 7);
            delete cProfile::getSingletonPtr();
            EXPECT_EQ(1u, linesWith("The profile file " + dir() + "00000001_b.xml is saved in place of").size());

            remove("00000001.xml");
            write("00000001.xml", file);
            EXPECT_EQ(7, switchTo("Anna").getIntProperty("Level")) << "the save the backup took is found";
        }
    }

    // Whatever stamp a file carries, the stamp the next save writes reads back, and never goes
    // below it: a backup written later with the stamp the file had does not win over the save.
    TEST_F(ProfileLifeCycleTest, EveryStampASaveWritesReadsBack)
    {
        for (const char* seen : {"4294967295", "9223372036854775807", "9999999999999999999", "18446744073709551614",
                                 "18446744073709551615"})
        {
            SCOPED_TRACE(seen);
            startOver();
            write("profiles.xml", listText(seen, {{"Anna", 1}}, "Anna"));
            write("b_profiles.xml", listText(seen, {{"Anna", 1}}, "Anna"));
            write("00000001.xml", propsText(seen, 3));
            write("00000001_b.xml", propsText(seen, 3));
            writtenAgo(dir() + "00000001.xml", 20);
            cProfile& anna = switchTo("Anna");
            EXPECT_EQ(3, anna.getIntProperty("Level"));
            cProfile::setIntProperty("Level", 4);
            delete cProfile::getSingletonPtr();

            // The save's file, older on disk than a backup that holds the stamp seen before.
            writtenAgo(dir() + "00000001.xml", 20);
            write("00000001_b.xml", propsText(seen, 9));
            m_lines.clear();
            EXPECT_EQ(4, switchTo("Anna").getIntProperty("Level")) << read("00000001.xml");
            EXPECT_TRUE(linesWith("holds older progress").empty());
        }
    }

    // The file and its backup are each read only up to the bound of a per-user read: a gibibyte at
    // either name costs no more memory than the bound, is told as too large and kept apart, and the
    // other of the two gives the profile.
    TEST_F(ProfileLifeCycleTest, AProfileFilePastTheReadBoundIsNotReadWhole)
    {
        const size_t gibibyte = size_t(1) << 30;
        for (const char* large : {"00000001_b.xml", "00000001.xml"})
        {
            SCOPED_TRACE(large);
            startOver();
            write("profiles.xml", listText("1", {{"Anna", 1}}, "Anna"));
            write("00000001.xml", propsText("5", 2));
            write("00000001_b.xml", propsText("5", 2));
            ASSERT_EQ(0, truncate((dir() + large).c_str(), static_cast<off_t>(gibibyte)));
            ASSERT_TRUE(resetPeakMemory());
            const long before = peakMemoryKiB();
            m_lines.clear();
            EXPECT_EQ(2, switchTo("Anna").getIntProperty("Level"));
            const long grown = peakMemoryKiB() - before;
            EXPECT_LT(grown, static_cast<long>((kMostUserFileBytes * 4) >> 10)) << "KiB more at the peak";
            EXPECT_EQ(1u, linesWith("'" + dir() + large + "' is too large (" + std::to_string(gibibyte) +
                                    " bytes; at most " + std::to_string(kMostUserFileBytes) + " are read)")
                              .size());
            EXPECT_TRUE(exists(std::string(large) + ".damaged-1"));
        }
    }

    // A delete that the list can't take, found only when it is written, is refused whole: the
    // player stays listed and the current one stays current, his files stay, and the next start
    // finds him as he was.
    TEST_F(ProfileLifeCycleTest, ADeleteTheListCantTakeIsRefusedWhole)
    {
        struct sCase
        {
            const char* name;
            std::function<void()> block, unblock;
        };
        const std::string list = dir() + "profiles.xml";
        const sCase cases[] = {
            {"the list at 0444", [list] { chmod(list.c_str(), 0444); }, [list] { chmod(list.c_str(), 0600); }},
            {"the profiles folder at 0500", [this] { chmod(dir().c_str(), 0500); }, [this] { chmod(dir().c_str(), 0700); }},
            {"a folder at the list's temporary", [list] { mkdir((list + ".tmp").c_str(), 0700); },
             [list] { rmdir((list + ".tmp").c_str()); }},
        };
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(c.name);
            annaAndBob();
            cProfile& anna = switchTo("Anna");
            const auto before = contents();
            c.block();
            EXPECT_FALSE(anna.deleteProfile("Bob"));
            EXPECT_EQ((std::vector<std::string>{"Anna", "Bob"}), test::names(anna));
            EXPECT_EQ("Anna", anna.m_name.asUTF8());
            EXPECT_FALSE(anna.keepsProgress()) << "the list can't take this session's changes";
            delete cProfile::getSingletonPtr();
            c.unblock();
            EXPECT_EQ(before, contents());
            EXPECT_EQ(3, switchTo("Bob").getIntProperty("Level")) << "Bob is there at the next start";
        }
    }

    // A deleted player's files go only once no list that a later start may read names him: not
    // while the list can't be read (it may name him, and reads again one day), nor while a list file
    // the delete could not write still does. The list that is read does not name him.
    TEST_F(ProfileLifeCycleTest, APlayersFilesStayWhileAListThatMayBeReadNamesHim)
    {
        struct sCase
        {
            const char* name;
            std::function<void()> block, unblock;
            bool filesGo;
        };
        const std::string list = dir() + "profiles.xml";
        const std::string backup = dir() + "b_profiles.xml";
        std::string listBytes;
        const sCase cases[] = {
            {"nothing in the way", [] {}, [] {}, true},
            {"a pipe at the list",
             [&] {
                 listBytes = read("profiles.xml");
                 std::remove(list.c_str());
                 ASSERT_EQ(0, mkfifo(list.c_str(), 0600));
             },
             [&] {
                 std::remove(list.c_str());
                 write("profiles.xml", listBytes);
             },
             false},
            {"a folder at the backup's temporary", [backup] { mkdir((backup + ".tmp").c_str(), 0700); },
             [backup] { rmdir((backup + ".tmp").c_str()); }, false},
        };
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(c.name);
            annaAndBob();
            ASSERT_TRUE(exists("00000002.xml"));
            c.block();
            m_lines.clear();
            cProfile& anna = switchTo("Anna");
            ASSERT_TRUE(anna.keepsProgress());
            EXPECT_TRUE(anna.deleteProfile("Bob"));
            delete cProfile::getSingletonPtr();
            EXPECT_EQ(c.filesGo, !exists("00000002.xml") && !exists("00000002_b.xml"));
            EXPECT_EQ(c.filesGo ? 0u : 1u, linesWith("The files of the player \"Bob\" stay, as the list '").size());
            c.unblock();
            // Whichever list the next start reads names Bob only where his files are.
            cProfile& next = switchTo("Anna");
            EXPECT_EQ((std::vector<std::string>{"Anna"}), test::names(next)) << "the newer list is read";
            delete cProfile::getSingletonPtr();
            for (const char* name : {"profiles.xml", "b_profiles.xml"})
            {
                if (read(name).find("Name=\"Bob\"") != std::string::npos)
                {
                    EXPECT_TRUE(exists("00000002.xml")) << name << " names Bob, whose files are gone";
                }
            }
        }
    }
}
