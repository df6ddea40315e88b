// The configuration stores: typed reads and writes of the settings, the text they save (escaped,
// in name order), the per-user copy over the shipped one, a broken per-user copy, what counts as a
// change of the player's since the start, what stops the settings from being saved (a session that
// keeps nothing among it), the constants, and the string table's lookups and its errors for entries
// without text or translation.
#include "ConfigFixture.h"
#include "FuzzCases.h"
#include "ProfileFixture.h"
#include "vrxCallStack.h"
#include "vrxConstants.h"
#include "vrxSettings.h"
#include "vrxStringManager.h"
#include "vrxUserFiles.h"
#include "vrxXml.h"
#include "vrxXmlManager.h"

#include <OgreResourceGroupManager.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

namespace vrx
{
    namespace
    {
        // The shipped settings hold the values the tests fall back to: vsync 1, resolution 1024 by
        // 768 and music volume 50.
        const char* const kShipped = "<main><graph vsync='1' resolution='1024 768'/><sound music_volume='50'/></main>";

        class SettingsTest : public test::ConfigFixture
        {
        protected:
            // The per-user folder first: the first location holding a name wins, as the engine
            // arranges it.
            void setUpData(const std::string& userCopy)
            {
                writeData("shipped/common/settings.xml", kShipped);
                // An empty userCopy writes no per-user file at all, so load finds only the shipped
                // copy and logs that the per-user one is missing.
                if (!userCopy.empty())
                    writeData("user/common/settings.xml", userCopy);
                addLocations({"user", "shipped"});
            }

            // The trailing slash matters: cSettings is given this folder and the log lines
            // expected below name the file as userFolder() + "common/settings.xml".
            std::string userFolder() const { return m_dir + "/user/"; }

            // Reads back what save wrote to the per-user file. An absent file yields an empty
            // string.
            std::string savedText() const
            {
                std::ifstream in(m_dir + "/user/common/settings.xml", std::ios::binary);
                std::stringstream bytes;
                bytes << in.rdbuf();
                return bytes.str();
            }
        };

        // Builds text from code points, including 0x1F33C, which lies beyond sixteen bits and
        // needs a pair of UTF-16 units.
        UTFString unicode(std::initializer_list<UTFString::unicode_char> chars)
        {
            UTFString text;
            for (UTFString::unicode_char c : chars)
                text.push_back(c);
            return text;
        }
    }

    TEST_F(SettingsTest, TypedReadsAndWrites)
    {
        setUpData("");
        cSettings settings("common/settings.xml", userFolder());
        settings.load();

        Bool vsync = false;
        EXPECT_TRUE(settings.getProperty("graph", "vsync", vsync));
        EXPECT_TRUE(vsync);
        Vector2 resolution;
        EXPECT_TRUE(settings.getProperty("graph", "resolution", resolution));
        EXPECT_EQ(Vector2(1024, 768), resolution);

        // 77 is a sentinel: a read that fails must leave the variable exactly as it was.
        UInt missing = 77;
        EXPECT_FALSE(settings.getProperty("graph", "fsaa", missing));
        EXPECT_FALSE(settings.getProperty("nowhere", "fsaa", missing));
        EXPECT_EQ(77u, missing) << "a missing key leaves the value alone";
        // "1024 768" has two parts, so a Vector3 read finds the key and returns true but leaves
        // the value untouched.
        Vector3 unparsable(1, 2, 3);
        EXPECT_TRUE(settings.getProperty("graph", "resolution", unparsable)) << "found, but not three numbers";
        EXPECT_EQ(Vector3(1, 2, 3), unparsable);

        // A Bool is written and read back as an Int 1. The saved text shows it stored as "1".
        settings.setProperty("graph", "full_screen", true);
        Int asInt = 0;
        EXPECT_TRUE(settings.getProperty("graph", "full_screen", asInt));
        EXPECT_EQ(1, asInt);
        // Floats are written with six significant digits, so 0.123456789 is saved as "0.123457".
        settings.setProperty("a", "f", 0.123456789f);
        Float f = 0;
        settings.getProperty("a", "f", f);
        EXPECT_FLOAT_EQ(0.123457f, f) << "six significant digits";
        // Colours are saved as hex without leading zeros: white becomes 0xffffffff and all
        // channels at zero become 0x0.
        settings.setProperty("a", "white", Color::White);
        settings.setProperty("a", "clear", Color(0, 0, 0, 0));
        settings.setProperty("a", "n", -5);
        settings.setProperty("a", "v", Vector2(0.5f, 100));

        // The saved text orders sections by name (a, graph, sound) and attributes by name within
        // each, such as clear, f, n, v, white in section a.
        settings.save();
        EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\"?><main>"
                  "<a clear=\"0x0\" f=\"0.123457\" n=\"-5\" v=\"0.5 100\" white=\"0xffffffff\" />"
                  "<graph full_screen=\"1\" resolution=\"1024 768\" vsync=\"1\" />"
                  "<sound music_volume=\"50\" />"
                  "</main>",
                  savedText());
        // With no per-user copy, load logs exactly one line naming the per-user path it looked
        // for.
        EXPECT_EQ(1u, linesWith("No per-user settings '" + userFolder() + "common/settings.xml'").size());
    }

    TEST_F(SettingsTest, RoundTripOfTextThatXmlMustEscape)
    {
        setUpData("");
        // The text holds each character that XML escapes in attributes: quote, ampersand, both
        // angle brackets and apostrophe. It also holds UTF-8 characters of two, three and four
        // bytes, plus a newline.
        const UTFString awkward = unicode({'"', 'a', '&', 'b', '<', '>', '\'', ' ', 0x00E9, 0x4E2D, 0x1F33C, '\n', 'z'});
        {
            // The first settings object is destroyed at the end of this inner scope, before the
            // second one reads the file.
            cSettings settings("common/settings.xml", userFolder());
            settings.load();
            settings.setProperty("profile", "name", awkward);
            settings.setProperty("profile", "plain", String("Tom & Jerry's \"house\""));
            settings.save();
        }
        // The next start reads the per-user copy just written.
        Ogre::ResourceGroupManager::getSingleton().clearResourceGroup("GameData");
        // The group is cleared and both locations are added again, so the per-user file that save
        // just created is found, as on a new start.
        Ogre::ResourceGroupManager::getSingleton().removeResourceLocation(m_dir + "/user", "GameData");
        Ogre::ResourceGroupManager::getSingleton().removeResourceLocation(m_dir + "/shipped", "GameData");
        addLocations({"user", "shipped"});
        cSettings again("common/settings.xml", userFolder());
        again.load();
        UTFString name;
        EXPECT_TRUE(again.getProperty("profile", "name", name));
        EXPECT_EQ(awkward, name);
        String plain;
        EXPECT_TRUE(again.getProperty("profile", "plain", plain));
        EXPECT_EQ("Tom & Jerry's \"house\"", plain);
        UInt volume = 0;
        EXPECT_TRUE(again.getProperty("sound", "music_volume", volume)) << "keys never touched travel along";
        EXPECT_EQ(50u, volume);
        // Escaping and re-reading must log no error line at all.
        EXPECT_TRUE(linesWith("Error").empty());
    }

    TEST_F(SettingsTest, PerUserCopyOverridesTheShippedOne)
    {
        // The root is named settings, not main, and that copy still reads. The two graph elements
        // are read in order, so the second element's resolution replaces the first's.
        setUpData("<settings><graph resolution='800 600'/><graph vsync='0' resolution='640 480'/></settings>");
        cSettings settings("common/settings.xml", userFolder());
        settings.load();
        Vector2 resolution;
        settings.getProperty("graph", "resolution", resolution);
        EXPECT_EQ(Vector2(640, 480), resolution) << "a later element of the same section wins";
        Bool vsync = true;
        settings.getProperty("graph", "vsync", vsync);
        EXPECT_FALSE(vsync);
        UInt volume = 0;
        // A per-user copy that reads whole is used alone: the shipped music volume is not merged
        // in.
        EXPECT_FALSE(settings.getProperty("sound", "music_volume", volume)) << "only the per-user copy is read";
        EXPECT_TRUE(linesWith("No per-user settings").empty());
    }

    TEST_F(SettingsTest, BrokenPerUserCopyFallsBackToTheShippedOne)
    {
        // The copy is cut inside an attribute name. vsync='0' comes before the cut and still
        // reads; the shipped copy supplies the resolution.
        setUpData("<main><graph vsync='0' resolu");
        cSettings settings("common/settings.xml", userFolder());
        settings.load();
        Vector2 resolution;
        EXPECT_TRUE(settings.getProperty("graph", "resolution", resolution));
        EXPECT_EQ(Vector2(1024, 768), resolution);
        Bool vsync = true;
        settings.getProperty("graph", "vsync", vsync);
        EXPECT_FALSE(vsync) << "the player's value before the cut still reads";
        // A damaged copy logs two errors: the parser's own, and one naming the .bad copy and the
        // count of values kept, here 1.
        EXPECT_EQ(1u, linesWith("Error: Error while parsing 'common/settings.xml' xml: ").size());
        EXPECT_EQ(1u, linesWith("Error: The per-user settings '" + userFolder() + "common/settings.xml' are damaged (kept as '" +
                                userFolder() + "common/settings.xml.bad'): 1 values that still read are kept, the "
                                "shipped settings give the rest")
                          .size());
    }

    TEST_F(SettingsTest, DamagedPerUserCopiesNeverStopTheGameAndAreReplacedWhole)
    {
        const struct
        {
            const char* file;   // in tests/fuzz_cases/settings
            bool shipped;       // whether the shipped settings give what the file lacks
            Vector2 resolution; // the player's where it still reads, else the shipped one
        } rows[] = {
            {"bad_utf8_text.xml", true, Vector2(800, 600)}, {"copy_missing.xml", true, Vector2(800, 600)},
            {"copy_dir.xml", true, Vector2(800, 600)},      {"nested40k.xml", true, Vector2(1024, 768)},
            {"copy_bomb24.xml", true, Vector2(800, 600)},   {"siblings40k.xml", false, Vector2(1, 1)},
            {"name_starts_with_colon.xml", true, Vector2(800, 600)},
        };
        // A per-user file exists from the start, and each row then overwrites it with its case.
        setUpData("<main/>");
        for (const auto& row : rows)
        {
            SCOPED_TRACE(row.file);
            writeData("user/common/settings.xml", test::fuzzCase(std::string("settings/") + row.file));
            // Clears what the XML manager holds, so each row's load starts from that row's bytes.
            cXmlManager::getSingleton().removeAll();
            // Cleared so that the count of "give the rest" lines below belongs to this row alone.
            m_lines.clear();
            {
                cSettings settings("common/settings.xml", userFolder());
                ASSERT_NO_THROW(settings.load());
                // Preset to 1 by 1. The siblings40k row expects that untouched value and no line
                // about the shipped settings.
                Vector2 resolution(1, 1);
                settings.getProperty("graph", "resolution", resolution);
                EXPECT_EQ(row.resolution, resolution);
                EXPECT_EQ(row.shipped ? 1u : 0u, linesWith("the shipped settings give the rest").size());
                settings.save();
            }
            const std::string saved = savedText();
            // The saved bytes are lent to the stream by pointer, and saved outlives the stream
            // within this loop body. The same XML loader then checks that the whole file parses.
            Ogre::DataStreamPtr stream(new Ogre::MemoryDataStream("saved.xml", const_cast<char*>(saved.data()), saved.size()));
            cXml reread;
            EXPECT_TRUE(reread.load(stream, TIXML_ENCODING_UTF8)) << "what is saved reads back whole";
        }
    }

    TEST_F(SettingsTest, ADamagedPerUserCopyKeepsWhatStillReadsAndIsKeptAside)
    {
        const struct
        {
            const char* what;
            std::string file;
            // An expected volume of 50 means the player's volume did not read and the shipped one
            // was used.
            UInt music; // 50 is the shipped volume
            Vector2 resolution;
        } rows[] = {
            {"one bad byte for an equals sign",
             "<main><graph resolution=\"800 600\" vsync=\"0\" /><sound sound_volume=\"30\" music_volume?\"20\" /></main>", 50,
             Vector2(800, 600)},
            {"one bad byte in markup",
             "<main><graph resolution=\"800 600\" vsync=\"0\" /><sound music_volume=\"20\" sound_volume=\"30\" /\xff</main>", 20,
             Vector2(800, 600)},
            {"cut inside a section", "<main><graph resolution=\"800 600\" vsync=\"0\" /><sound music_volume=\"20\" sou", 20,
             Vector2(800, 600)},
            {"escaped values", "<main><graph resolution=\"640&#32;480\" vsync=\"&amp;0\" ><sound music_volume='7'/>", 7,
             Vector2(1024, 768)},
        };
        for (const auto& row : rows)
        {
            SCOPED_TRACE(row.what);
            // Each row writes both copies and adds the locations. The end of the loop removes the
            // locations so the next row can add them again.
            setUpData(row.file);
            cXmlManager::getSingleton().removeAll();
            {
                cSettings settings("common/settings.xml", userFolder());
                settings.load();
                UInt music = 0;
                EXPECT_TRUE(settings.getProperty("sound", "music_volume", music));
                EXPECT_EQ(row.music, music);
                Vector2 resolution;
                settings.getProperty("graph", "resolution", resolution);
                EXPECT_EQ(row.resolution, resolution);
                settings.save();
            }
            std::ifstream aside(userFolder() + "common/settings.xml.bad", std::ios::binary);
            std::stringstream kept;
            kept << aside.rdbuf();
            // The .bad file must hold the damaged bytes unchanged.
            EXPECT_EQ(row.file, kept.str()) << "the damaged file is kept beside, as it was";
            // After save, the per-user file is whole and holds the volume that was read.
            EXPECT_NE(std::string::npos, savedText().find("music_volume=\"" + std::to_string(row.music) + "\""))
                << "and a whole file takes its place at the next save";
            // The .bad file is removed, so the next row's copy is kept as .bad again; the next
            // test shows that a taken name gets a numbered one.
            std::remove((userFolder() + "common/settings.xml.bad").c_str());
            Ogre::ResourceGroupManager::getSingleton().removeResourceLocation(m_dir + "/user", "GameData");
            Ogre::ResourceGroupManager::getSingleton().removeResourceLocation(m_dir + "/shipped", "GameData");
        }
    }

    // Every damaged copy the player had is kept under a name of its own, never over an earlier one;
    // and settings that were never read whole are never saved over the player's file.
    TEST_F(SettingsTest, KeptCopiesAreNeverWrittenOverNorAreSettingsThatWereNotRead)
    {
        const std::string path = userFolder() + "common/settings.xml";
        // Three kinds of damage: a cut document, text that is no XML, and an empty file.
        const char* const damaged[] = {"<main><graph vsync='0' res", "garbage", ""};
        // The first damaged copy takes .bad, and later ones are numbered from 2 onward.
        const char* const keptAs[] = {".bad", ".bad-2", ".bad-3"};
        setUpData(damaged[0]);
        for (size_t i = 0; i < 3; ++i)
        {
            SCOPED_TRACE(keptAs[i]);
            writeData("user/common/settings.xml", damaged[i]);
            cXmlManager::getSingleton().removeAll();
            m_lines.clear();
            cSettings settings("common/settings.xml", userFolder());
            settings.load();
            // Each load keeps its damaged copy under the next free name, never over an earlier
            // one.
            EXPECT_EQ(1u, linesWith("are damaged (kept as '" + path + keptAs[i] + "')").size());
            // save writes a whole file, which the next pass replaces with its own damaged bytes.
            settings.save();
        }
        for (size_t i = 0; i < 3; ++i)
        {
            std::ifstream in(path + keptAs[i], std::ios::binary);
            std::stringstream kept;
            kept << in.rdbuf();
            EXPECT_EQ(damaged[i], kept.str()) << keptAs[i];
        }

        // A load that fails (no copy anywhere) leaves nothing to save: the player's file stays.
        const std::string before = savedText();
        // common/none.xml exists in no location, so load throws.
        cSettings unread("common/none.xml", userFolder());
        EXPECT_ANY_THROW(unread.load());
        // A change is made, so that save would have something to write.
        unread.setProperty("graph", "vsync", true);
        // The player's file is moved to the very name these unread settings would save to.
        // Comparing it afterwards shows that save left it alone.
        std::rename(path.c_str(), (userFolder() + "common/none.xml").c_str());
        m_lines.clear();
        unread.save();
        std::ifstream in(userFolder() + "common/none.xml", std::ios::binary);
        std::stringstream after;
        after << in.rdbuf();
        EXPECT_EQ(before, after.str()) << "nothing is written over a file the settings never read";
        EXPECT_EQ(1u, linesWith("The settings are not saved: they were not read").size());
    }

    // Only what the player changed since the start counts: the volumes are his profile's to keep,
    // a flag set and set back is no change, and a value the start put right (then marked as the
    // start) is none either.
    TEST_F(SettingsTest, OnlyAChangeOfThePlayersSinceTheStartCounts)
    {
        const struct
        {
            const char* change;
            std::function<void(cSettings&)> make;
            bool changed;
        } cases[] = {
            {"nothing", [](cSettings&) {}, false},
            {"the volumes",
             [](cSettings& settings) {
                 // Both volumes are in "sound", the section passed to changedSinceStart as not
                 // counting.
                 settings.setProperty("sound", "music_volume", 20u);
                 settings.setProperty("sound", "sound_volume", 30u);
             },
             false},
            {"full screen", [](cSettings& settings) { settings.setProperty("graph", "full_screen", true); }, true},
            {"full screen on and off again",
             [](cSettings& settings) {
                 settings.setProperty("graph", "full_screen", true);
                 // Setting the flag back to the file's 0 leaves it as it was at the start.
                 settings.setProperty("graph", "full_screen", false);
             },
             false},
            {"a size the start put right",
             [](cSettings& settings) {
                 settings.setProperty("graph", "resolution", Vector2(1024, 768));
                 // markStart takes the current values as the new start, so the resolution changed
                 // just before no longer counts.
                 settings.markStart();
             },
             false},
            {"a value the file did not hold", [](cSettings& settings) { settings.setProperty("graph", "fsaa", 2u); }, true},
        };
        // The file holds a resolution of 1 by 1 and full_screen 0, so the resolution case really
        // does change a value before markStart.
        setUpData("<main><graph vsync='1' resolution='1 1' full_screen='0'/><sound music_volume='50'/></main>");
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.change);
            cSettings settings("common/settings.xml", userFolder());
            settings.load();
            c.make(settings);
            EXPECT_EQ(c.changed, settings.changedSinceStart({"sound"}));
        }
    }

    namespace
    {
        // The settings of the per-user folder "user" beside a player's profile, which decides
        // whether the session keeps anything.
        class KeptSettingsTest : public test::ProfileFixture
        {
        protected:
            void SetUp() override
            {
                test::ProfileFixture::SetUp();
                writeData("shipped/common/settings.xml", kShipped);
                addLocations({"user", "shipped"});
            }

            void TearDown() override
            {
                // The next case meets a session that keeps what it saves, as a new start does.
                keepNothingInUserFolder("");
                // profiles.xml is made writable again, undoing the case that sets it read-only.
                chmod((dir() + "profiles.xml").c_str(), 0600);
                delete new cProfile(UTFString("Next"));
                test::ProfileFixture::TearDown();
            }

            // The same file that cSettings saves to when given the user folder below.
            std::string settingsPath() const { return m_dir + "/user/common/settings.xml"; }

            // What stands at the settings' name: its kind, mode and bytes.
            std::string standing() const
            {
                // lstat rather than stat: a link or pipe at the name is described itself, not
                // whatever it points to.
                struct stat info{};
                if (lstat(settingsPath().c_str(), &info) != 0)
                    return "nothing";
                // A pipe is never opened: it would wait for a writer.
                std::stringstream bytes;
                // Only a regular file is read. For a pipe or an absent file, only the mode and the
                // word "nothing" are compared.
                if (S_ISREG(info.st_mode))
                    bytes << std::ifstream(settingsPath(), std::ios::binary).rdbuf();
                // st_mode holds both the type and the permission bits, so a chmod or a replacement
                // of the file changes this string.
                return std::to_string(info.st_mode) + ":" + bytes.str();
            }
        };
    }

    // What stops the settings from being saved is what their look finds, and a session that keeps
    // nothing of the player's (his progress not kept, the per-user folder keeping nothing) keeps
    // no option either: the file stands as it stood, and the log says why.
    TEST_F(KeptSettingsTest, WhatStopsTheSaveLeavesTheFileAsItStands)
    {
        const std::string folder = m_dir + "/user/common";
        const struct
        {
            const char* what;
            std::function<void()> lay; // before the settings are read
            std::function<void()> undo;
            std::string logged; // empty: saved
        } cases[] = {
            {"nothing in the way", [] {}, [] {}, ""},
            {"settings.xml at 0444", [&] { chmod(settingsPath().c_str(), 0444); },
             [&] { chmod(settingsPath().c_str(), 0600); },
             "The settings are not saved: '" + settingsPath() + "' can't be saved: it is a read-only file"},
            {"its folder at 0500", [&] { chmod(folder.c_str(), 0500); }, [&] { chmod(folder.c_str(), 0700); },
             "The settings are not saved: '" + settingsPath() + "' can't be saved: its folder '" + folder +
                 "' is read-only"},
            {"a pipe at its name, left as it is",
             [&] {
                 std::remove(settingsPath().c_str());
                 // The regular file is removed first so that the pipe can take its exact name.
                 mkfifo(settingsPath().c_str(), 0600);
             },
             [&] { std::remove(settingsPath().c_str()); },
             "The settings are not saved: the per-user settings '" + settingsPath() + "' are left as they are: it is a pipe"},
            {"the player's progress not kept (profiles.xml at 0444)",
             [&] {
                 // A first switch to Kim happens while profiles.xml can be written. The second,
                 // after it is made read-only, is expected not to keep progress.
                 delete &switchTo("Kim");
                 chmod((dir() + "profiles.xml").c_str(), 0444);
                 ASSERT_FALSE(switchTo("Kim").keepsProgress());
                 // The profile goes before the settings are saved, as at shutdown.
                 delete cProfile::getSingletonPtr();
             },
             [&] {
                 chmod((dir() + "profiles.xml").c_str(), 0600);
                 delete &switchTo("Kim");
             },
             "The settings are not saved: this session's progress is not kept"},
            {"the per-user folder keeping nothing", [] { keepNothingInUserFolder("the test keeps nothing there"); },
             [] { keepNothingInUserFolder(""); },
             "The settings are not saved: '" + settingsPath() + "' can't be saved: the test keeps nothing there"},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.what);
            // Every case starts from the same file, with full_screen 0.
            writeData("user/common/settings.xml", "<main><graph full_screen='0'/></main>");
            c.lay();
            // Taken after lay, so that before shows the state each case laid down.
            const std::string before = standing();
            cXmlManager::getSingleton().removeAll();
            m_lines.clear();
            {
                cSettings settings("common/settings.xml", m_dir + "/user/");
                settings.load();
                settings.setProperty("graph", "full_screen", true);
                // whatStopsSaving is empty exactly when a save is expected. On a mismatch its text
                // is printed.
                EXPECT_EQ(c.logged.empty(), settings.whatStopsSaving().empty()) << settings.whatStopsSaving();
                settings.save();
            }
            const std::string after = standing();
            // undo runs after the file is measured. It also restores permissions so the next case
            // can write its data.
            c.undo();
            if (c.logged.empty())
            {
                // A save that goes through writes the change as full_screen="1".
                EXPECT_NE(std::string::npos, after.find("full_screen=\"1\"")) << after;
                EXPECT_TRUE(linesWith("The settings are not saved").empty());
            }
            else
            {
                EXPECT_EQ(before, after) << "the file stands as it stood";
                EXPECT_EQ(1u, linesWith(c.logged).size());
            }
        }
    }

    TEST_F(SettingsTest, ConstantsReadOnly)
    {
        // The test expects a red of 16/255, which is 0x10, the second byte of FF102030.
        writeData("shipped/common/constants.xml",
                  "<c><graph back_color='FF102030' color_depth='16'/><game window_title='Tessaly Bloom' Logo='true' "
                  "size='a b'/></c>");
        addLocations({"shipped"});
        cConstants constants;
        constants.load("common/constants.xml");
        Color back;
        EXPECT_TRUE(constants.getProperty("graph", "back_color", back));
        EXPECT_FLOAT_EQ(16 / 255.0f, back.r);
        UInt depth = 32;
        EXPECT_TRUE(constants.getProperty("graph", "color_depth", depth));
        EXPECT_EQ(16u, depth);
        UTFString title;
        EXPECT_TRUE(constants.getProperty("game", "window_title", title));
        EXPECT_EQ("Tessaly Bloom", title.asUTF8());
        Bool logo = false;
        EXPECT_FALSE(constants.getProperty("game", "logo", logo)) << "names are case-sensitive";
        EXPECT_TRUE(constants.getProperty("game", "Logo", logo));
        EXPECT_TRUE(logo);
        Vector2 size(3, 4);
        EXPECT_TRUE(constants.getProperty("game", "size", size));
        // Here the part count is right but neither part is a number, so both read as 0. The
        // Vector3 read earlier, with the wrong count of parts, left its value untouched.
        EXPECT_EQ(Vector2(0, 0), size) << "two parts that are not numbers read as 0";
        Bool showFps = true;
        EXPECT_FALSE(constants.getProperty("debug", "show_fps", showFps));
        EXPECT_TRUE(showFps);
        // Cleared so that the thrown text holds only this constructor's frame.
        callStack().clear();
        try
        {
            // A second cConstants while constants still lives throws the call stack as a String.
            cConstants second;
            ADD_FAILURE() << "one constants store at a time";
        }
        catch (const String& stack)
        {
            // The first line holds the message, and what follows is exactly one frame.
            EXPECT_NE(String::npos, stack.substr(0, stack.find('\n')).find("Object already exist.")) << stack;
            EXPECT_EQ("\ncConstants::cConstants()", stack.substr(stack.find('\n'))) << stack;
        }
    }

    TEST_F(SettingsTest, StringTable)
    {
        // Child names are not checked: the t element counts like s. The second child has no text,
        // the third no translation, and the fourth an empty text.
        writeData("shipped/common/strings.xml",
                  "<strings>"
                  "<s><text>Quit?</text><translation>Leave?</translation></s>"
                  "<s><translation>orphan</translation></s>"
                  "<s><text>No translation</text></s>"
                  "<s><text></text><translation>was empty</translation></s>"
                  "<t><text>Quit?</text><translation>Leave now?</translation></t>"
                  "</strings>");
        addLocations({"shipped"});
        cStringManager strings;
        strings.load();
        const UTFString quit("Quit?");
        EXPECT_EQ("Leave now?", strings.getString(quit).asUTF8()) << "the later entry in child order wins";
        // An empty text is a valid key with its own translation.
        EXPECT_EQ("was empty", strings.getString(UTFString()).asUTF8());
        const UTFString other("quit?");
        // Compared by address: text with no translation comes back as the very object that was
        // passed in.
        EXPECT_EQ(&other, &strings.getString(other)) << "no translation gives back the very text passed";
        const UTFString trailing("Quit? ");
        // No trimming: a trailing space makes a different key.
        EXPECT_EQ(&trailing, &strings.getString(trailing));
        // Errors name an entry without text by its zero-based position among the children, here 1,
        // and an entry without translation by its text.
        EXPECT_EQ(1u, linesWith("Error: Can't get text tag for string number 1").size());
        EXPECT_EQ(1u, linesWith("Error: Can't get translation tag for string No translation").size());
    }
}
