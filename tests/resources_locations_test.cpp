// Which copy of a file the game gets when the packs, the data folder and the per-user folder hold
// the same name, and that names are found whatever their case, in packs and folders alike. The
// per-user folder is listed without following its links, and a file of it is opened once: the
// bytes read are the ones the game gets, and never more than its loader takes.
#include "LogLines.h"
#include "OpenWatch.h"
#include "vrxCaselessArchive.h"
#include "vrxResourceLocations.h"
#include "vrxResourceManager.h"
#include "vrxUserFiles.h"
#include "vrxXml.h"
#include "vrxXmlManager.h"
#include "vrxXmlResource.h"

#include <OggSoundManager.h>
#include <OgreArchive.h>
#include <OgreArchiveManager.h>
#include <OgreFileSystem.h>
#include <OgreLogManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <map>
#include <pyro/PyroEffectDesc.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vrx
{
    namespace
    {
        namespace fs = std::filesystem;

        void writeFile(const fs::path& path, const std::string& text)
        {
            fs::create_directories(path.parent_path());
            std::ofstream(path, std::ios::binary) << text;
        }

        // A file of that many bytes that costs no disk: the bytes are a hole.
        void writeSparse(const fs::path& path, size_t size)
        {
            fs::create_directories(path.parent_path());
            std::ofstream(path, std::ios::binary | std::ios::trunc);
            ASSERT_EQ(0, ::truncate(path.c_str(), static_cast<off_t>(size))) << path;
        }

        // The bytes this process has read from any file so far, as the kernel counts them.
        long long bytesReadSoFar()
        {
            std::ifstream io("/proc/self/io");
            std::string key;
            long long value = -1;
            while (io >> key >> value)
                if (key == "rchar:")
                    return value;
            ADD_FAILURE() << "/proc/self/io tells no rchar";
            return -1;
        }

        // What else a case reads: the game's own copies, the kernel's counts and the watch's events.
        const long long kOtherReads = 1 << 20;

        // The default log's lines for as long as this lives, so that a case that stops early leaves
        // no listener behind.
        class cLoggedLines : public test::LogLines
        {
        public:
            cLoggedLines() { Ogre::LogManager::getSingleton().getDefaultLog()->addListener(this); }
            ~cLoggedLines() override { Ogre::LogManager::getSingleton().getDefaultLog()->removeListener(this); }
        };

        // Packs are plain zip files, made here from a stage folder.
        void makePack(const fs::path& stage, const fs::path& pack)
        {
            const std::string command = "cd '" + stage.string() + "' && zip -q -r '" + pack.string() + "' .";
            ASSERT_EQ(0, std::system(command.c_str())) << command;
        }

        class ResourceLocations : public ::testing::Test
        {
        protected:
            static void SetUpTestSuite()
            {
                s_top = fs::temp_directory_path() / ("vrx_locations_" + std::to_string(::getpid()));
                fs::remove_all(s_top);
                const fs::path data = s_top / "Data";
                writeFile(s_top / "stage1/UI/Button.xml", "data pack");
                writeFile(s_top / "stage1/UI/Both.txt", "data pack");
                writeFile(s_top / "stage1/UI/PackOnly.xml", "pack only");
                writeFile(s_top / "stage1/common/settings.xml", "data pack");
                writeFile(s_top / "stage1/UI/PackFolder.png/inside.txt", "inside a pack's folder");
                writeFile(s_top / "stage2/UI/Both.txt", "sounds pack");
                writeFile(s_top / "stage2/Sounds/Click.wav", "click");
                fs::create_directories(data);
                makePack(s_top / "stage1", data / "Data.pack");
                makePack(s_top / "stage2", data / "Sounds.pack");
                writeFile(data / "UI/Button.xml", "data folder");
                writeFile(data / "UI/FolderOnly.xml", "folder only");
                writeFile(data / "common/settings.xml", "data folder");
                writeFile(s_top / "user/common/settings.xml", "per-user folder");
                // Folders where the player's files would be: one over a file of the data folder,
                // one over a pack's file, one over nothing.
                fs::create_directories(s_top / "user/UI/Button.xml");
                fs::create_directories(s_top / "user/ui/PACKONLY.xml");
                fs::create_directories(s_top / "user/UI/UserFolder.png");
                // Links in the per-user folder: back to the folder itself, and out to a folder of
                // the data. Followed, the first lists the folder again below itself, forty times deep.
                fs::create_directory_symlink(".", s_top / "user/loop");
                fs::create_directory_symlink(data, s_top / "user/out");
                fs::create_symlink(data / "UI/FolderOnly.xml", s_top / "user/UI/Linked.xml");
                // Real folders deeper than the walk goes.
                fs::path deep = s_top / "user";
                for (UInt i = 0; i <= kMostFolderDepth; ++i)
                    deep /= "d";
                writeFile(deep / "Deep.xml", "too deep");
                // Hidden names, which an editor or a file manager leaves behind.
                writeFile(s_top / "user/common/.x.xml", "hidden file");
                writeFile(s_top / "user/.hidden/Inside.xml", "in a hidden folder");

                s_root = new Ogre::Root("", "", (s_top / "ogre.log").string());
                s_manager = new cResourceManager();
                s_manager->initialize();
                // The engine's order: the packs, the data folder, the per-user folder.
                addResourceLocationsLastWins({{(data / "Data.pack").string(), "Zip"},
                                              {(data / "Sounds.pack").string(), "Zip"},
                                              {data.string(), "FileSystem"},
                                              {(s_top / "user").string(), "UserFolder"}},
                                             kGameDataGroup);
                Ogre::ResourceGroupManager::getSingleton().initialiseResourceGroup(kGameDataGroup);
            }

            static void TearDownTestSuite()
            {
                s_manager->shutdown();
                delete s_manager;
                delete s_root;
                fs::remove_all(s_top);
            }

            static std::string contentOf(const String& name)
            {
                return Ogre::ResourceGroupManager::getSingleton().openResource(name, kGameDataGroup)->getAsString();
            }

            static Ogre::Archive* userFolder()
            {
                for (const auto& location : Ogre::ResourceGroupManager::getSingleton().getResourceLocationList(kGameDataGroup))
                    if (Ogre::StringUtil::endsWith(location.archive->getName(), "/user", false))
                        return location.archive;
                return nullptr;
            }

            static inline fs::path s_top;
            static inline Ogre::Root* s_root = nullptr;
            static inline cResourceManager* s_manager = nullptr;
        };

        TEST_F(ResourceLocations, TheLocationAddedLastWinsWhateverTheCase)
        {
            const struct
            {
                const char* name;
                const char* expected;
            } cases[] = {
                {"UI/Button.xml", "data folder"},          // the data folder over a pack
                {"ui/button.XML", "data folder"},
                {"UI/Both.txt", "sounds pack"},            // the later pack over the earlier
                {"ui/BOTH.txt", "sounds pack"},
                {"common/settings.xml", "per-user folder"}, // the per-user folder over everything
                {"Common/Settings.XML", "per-user folder"},
                {"Ui/packonly.xml", "pack only"},
                {"ui/folderonly.xml", "folder only"},
                {"SOUNDS/click.WAV", "click"},
            };
            for (const auto& c : cases)
            {
                SCOPED_TRACE(c.name);
                EXPECT_TRUE(s_manager->resourceExists(c.name, kGameDataGroup));
                EXPECT_EQ(c.expected, contentOf(c.name));
            }
        }

        // A folder read as a file gives a stream that never ends: only regular files are found, so a
        // folder in the per-user folder leaves the game's own file of that name in use.
        TEST_F(ResourceLocations, AFolderAtAFilesNameIsPassedOver)
        {
            const struct
            {
                const char* name;
                const char* place; // the end of the path of the place that gives it; "" for none
            } cases[] = {
                {"UI/Button.xml", "/Data"},
                {"ui/packonly.xml", "/Data/Data.pack"},
                {"UI/UserFolder.png", ""},
                {"UI/PackFolder.png", ""},
                {"ui/packfolder.PNG", ""},
                {"UI/PackFolder.png/inside.txt", "/Data/Data.pack"},
            };
            for (const auto& c : cases)
            {
                SCOPED_TRACE(c.name);
                const Ogre::Archive* archive = findResourceArchive(c.name, kGameDataGroup);
                const std::string place = archive ? archive->getName() : std::string();
                // Reading a folder as a file would not come back.
                ASSERT_TRUE(*c.place ? Ogre::StringUtil::endsWith(place, c.place, false) : place.empty()) << place;
                EXPECT_EQ(*c.place != 0, s_manager->resourceExists(c.name, kGameDataGroup));
            }
            EXPECT_EQ("data folder", contentOf("UI/Button.xml"));
            EXPECT_THROW(contentOf("UI/UserFolder.png"), Ogre::FileNotFoundException);
        }

        TEST_F(ResourceLocations, AMissingNameIsNotFoundInAnyCase)
        {
            EXPECT_FALSE(s_manager->resourceExists("UI/Missing.xml", kGameDataGroup));
            EXPECT_FALSE(s_manager->resourceExists("UI/Button.xm", kGameDataGroup));
            EXPECT_THROW(contentOf("ui/missing.xml"), Ogre::FileNotFoundException);
        }

        // The per-user folder's names are its own regular files and folders: no link is listed or
        // entered, no hidden name is listed, and folders deeper than the walk goes are left out. Nor is
        // a file read through a link when asked for by name: the link is left as it is, and only the
        // game's own copy of that name would be read.
        TEST_F(ResourceLocations, ThePerUserFolderIsListedWithoutFollowingLinks)
        {
            const Ogre::Archive* user = userFolder();
            ASSERT_NE(nullptr, user);
            // "d", "d/d" and so on down to the deepest folder the walk enters.
            StringVector folders = {"UI", "UI/Button.xml", "UI/UserFolder.png", "common"};
            for (String chain = "d"; folders.size() < 4 + kMostFolderDepth; chain += "/d")
                folders.push_back(chain);
            folders.insert(folders.end(), {"ui", "ui/PACKONLY.xml"});
            for (bool dirs : {false, true})
            {
                SCOPED_TRACE(dirs ? "folders" : "files");
                StringVectorPtr names = user->list(true, dirs);
                std::sort(names->begin(), names->end());
                EXPECT_EQ(dirs ? folders : StringVector{"common/settings.xml"}, *names);
                EXPECT_EQ(dirs ? 2u : 1u, user->find("*.xml", true, dirs)->size()) << "a file and two folders end in .xml";
            }
            Ogre::FileInfoListPtr infos = user->findFileInfo("common/*.xml", true, false);
            ASSERT_EQ(1u, infos->size());
            EXPECT_EQ("common/settings.xml", infos->front().filename);
            EXPECT_EQ("common/", infos->front().path);
            EXPECT_EQ("settings.xml", infos->front().basename);
            EXPECT_EQ(std::string("per-user folder").size(), infos->front().uncompressedSize);
            StringVectorPtr all = s_manager->listResourceNames();
            for (const String& name : *all)
            {
                EXPECT_EQ(String::npos, name.find("loop/")) << name;
                EXPECT_EQ(String::npos, name.find("out/")) << name;
                EXPECT_EQ(String::npos, name.find("Deep.xml")) << name;
                EXPECT_EQ(String::npos, name.find(".x.xml")) << name;
                EXPECT_EQ(String::npos, name.find("Inside.xml")) << name;
            }
            EXPECT_THROW(contentOf("UI/Linked.xml"), Ogre::FileNotFoundException);
            EXPECT_TRUE(fs::is_symlink(s_top / "user/UI/Linked.xml"));
        }

        // The player's file is opened once, by the per-user reader, from the look at it to the last
        // byte the game gets: the look opens nothing, the file is read whole and closed before the
        // game gets it, and what the game gets is what was read, whatever is written at the name
        // afterwards. Opened again by name (by the rendering library's folder, say), it would be
        // read late or twice.
        TEST_F(ResourceLocations, APlayersFileIsOpenedOnceAndWhatWasReadIsWhatTheGameGets)
        {
            const struct
            {
                const char* how;
                const char* name;
                bool theGamesToo; // whether the data folder holds the name as well
                bool byTheGame;   // asked of the resource groups, as the game asks; else of the folder
            } cases[] = {
                {"of the folder itself", "common/Once.xml", false, false},
                {"as the game asks for it", "common/Once.xml", false, true},
                {"over the game's own copy", "common/Both.xml", true, true},
                // Each copy is tried as a picture, and the player's handed on when none is one.
                {"a picture no copy of which decodes", "UI/Broken.rawimage", true, true},
            };
            Ogre::Archive* user = userFolder();
            ASSERT_NE(nullptr, user);
            for (const auto& c : cases)
            {
                SCOPED_TRACE(c.how);
                const fs::path players = s_top / "user" / c.name;
                const fs::path games = s_top / "Data" / c.name;
                const std::string name = players.filename().string();
                writeFile(players, "the player's");
                if (c.theGamesToo)
                    writeFile(games, "the game's");
                test::OpenWatch watch(players.parent_path().string());
                ASSERT_TRUE(watch.isWatching());

                EXPECT_TRUE(user->exists(c.name));
                EXPECT_EQ(1u, user->find(c.name)->size());
                EXPECT_EQ(0, watch.take(name).opens) << "the look opens nothing";
                Ogre::DataStreamPtr stream =
                    c.byTheGame ? Ogre::ResourceGroupManager::getSingleton().openResource(c.name, kGameDataGroup)
                                : user->open(c.name);
                const test::sOpens read = watch.take(name);
                EXPECT_EQ(1, read.opens);
                EXPECT_EQ(1, read.closes) << "the file is read whole before the game gets it";

                // The same file, written over where it stands.
                std::ofstream(players, std::ios::binary | std::ios::trunc) << "written later";
                watch.take(name);
                EXPECT_EQ("the player's", stream->getAsString());
                stream.reset();
                EXPECT_EQ(0, watch.take(name).opens) << "nothing opens it again";
                fs::remove(players);
                fs::remove(games);
            }
        }

        // What is put at a player's name after the look, in the file's place, is not read: a link
        // is not followed, a pipe does not hold the game up. It is left as it stands, the game's
        // own copy serves, and the log names it once.
        TEST_F(ResourceLocations, WhatIsPutAtAPlayersNameAfterTheLookIsNotRead)
        {
            test::LogLines log;
            const fs::path elsewhere = s_top / "not the player's.xml";
            writeFile(elsewhere, "not the player's");
            const struct
            {
                const char* name;
                std::function<bool(const fs::path&)> put;
                std::string what;
            } cases[] = {
                {"common/Linked.xml", [&](const fs::path& at) { return symlink(elsewhere.c_str(), at.c_str()) == 0; },
                 "a link to '" + elsewhere.string() + "'"},
                {"common/Piped.xml", [](const fs::path& at) { return mkfifo(at.c_str(), 0600) == 0; }, "a pipe"},
                {"common/Folder.xml", [](const fs::path& at) { return fs::create_directory(at); }, "a folder"},
            };
            Ogre::Archive* user = userFolder();
            ASSERT_NE(nullptr, user);
            Ogre::LogManager::getSingleton().getDefaultLog()->addListener(&log);
            for (const auto& c : cases)
            {
                SCOPED_TRACE(c.what);
                const fs::path players = s_top / "user" / c.name;
                writeFile(players, "the player's");
                writeFile(s_top / "Data" / c.name, "the game's");
                ASSERT_TRUE(user->exists(c.name));
                fs::remove(players);
                ASSERT_TRUE(c.put(players));
                // Held open for writing by the test, a pipe would not hold up a reader that opened
                // it: such a reader gets its bytes and fails here rather than waiting.
                const int pipe = fs::is_fifo(fs::symlink_status(players)) ? ::open(players.c_str(), O_RDWR | O_NONBLOCK) : -1;
                if (pipe >= 0)
                {
                    ASSERT_EQ(11, ::write(pipe, "from a pipe", 11));
                }
                log.lines.clear();

                for (int twice = 0; twice < 2; ++twice)
                    EXPECT_THROW(user->open(c.name), Ogre::FileNotFoundException);
                EXPECT_EQ("the game's", contentOf(c.name));
                const std::string line = "Error: '" + players.string() + "' is " + c.what +
                                         ": it is left as it is, and the game reads its own copy, if any";
                EXPECT_EQ(1, std::count(log.lines.begin(), log.lines.end(), line)) << "the log names it once";
                EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(players))) << "what stands there stays";
                if (pipe >= 0)
                    close(pipe);
                fs::remove(players);
                fs::remove(s_top / "Data" / c.name);
            }
            Ogre::LogManager::getSingleton().getDefaultLog()->removeListener(&log);
        }

        // How long a file of the per-user folder may be, by its kind: what its loader takes (an XML
        // document, a sound, an effect), or what the per-user reader takes for anything else.
        const struct
        {
            const char* name;
            size_t most;
        } kBounds[] = {
            {"common/Long.xml", cXml::kMaxFileBytes},
            {"common/Long.ogg", oggsound::kMaxSoundFileBytes},
            {"common/Long.WAV", oggsound::kMaxSoundFileBytes},
            {"common/Long.pyro", PyroParticles::Limits::MAX_FILE_BYTES},
            {"common/Long.txt", kMostUserFileBytes},
        };

        std::string tooLargeLine(const fs::path& path, size_t size, size_t most)
        {
            return "Error: '" + path.string() + "' is too large (" + std::to_string(size) + " bytes; at most " +
                   std::to_string(most) + " are read): it is left as it is, and the game reads its own copy, if any";
        }

        // A file as long as its loader takes is the player's; one byte more and the look tells it by
        // its size: it is neither found nor opened, the game's own copy serves and the log names it
        // once.
        TEST_F(ResourceLocations, AFileLongerThanItsLoaderTakesIsLeftAsItIsAndTheGamesCopyIsRead)
        {
            cLoggedLines log;
            Ogre::Archive* user = userFolder();
            ASSERT_NE(nullptr, user);
            const std::string games = "the game's";
            for (const auto& bound : kBounds)
            {
                for (const size_t size : {bound.most, bound.most + 1})
                {
                    SCOPED_TRACE(std::string(bound.name) + ", " + std::to_string(size) + " bytes");
                    const bool players = size <= bound.most;
                    const fs::path path = s_top / "user" / bound.name;
                    writeFile(s_top / "Data" / bound.name, games);
                    writeSparse(path, size);
                    test::OpenWatch watch(path.parent_path().string());
                    ASSERT_TRUE(watch.isWatching());
                    log.lines.clear();
                    const long long before = bytesReadSoFar();

                    EXPECT_EQ(players ? 1u : 0u, user->find(bound.name)->size());
                    EXPECT_EQ(players, user->exists(bound.name));
                    Ogre::DataStreamPtr stream =
                        Ogre::ResourceGroupManager::getSingleton().openResource(bound.name, kGameDataGroup);
                    EXPECT_EQ(players ? size : games.size(), stream->size());
                    stream.reset();
                    EXPECT_LE(bytesReadSoFar() - before, static_cast<long long>(players ? size + 1 : 0) + kOtherReads);
                    EXPECT_EQ(players ? 1 : 0, watch.take(path.filename().string()).opens);
                    EXPECT_EQ(players ? 0 : 1, std::count(log.lines.begin(), log.lines.end(),
                                                          tooLargeLine(path, size, bound.most)))
                        << "the log names it once";
                    EXPECT_EQ(size, fs::file_size(path)) << "it stays as it is";
                    fs::remove(path);
                    fs::remove(s_top / "Data" / bound.name);
                }
            }
        }

        // The per-user folder as the look found it: each name is looked at once, and later asks get
        // that answer, as when a file grows between the look and the open.
        class cLookedEarlier : public cCaselessArchive
        {
        public:
            cLookedEarlier(const String& name, Ogre::ArchiveFactory& inner)
                : cCaselessArchive(name, "LookedEarlierUserFolder", inner, true, true)
            {
            }

            bool exists(const String& name) const override
            {
                const auto looked = m_looked.find(name);
                if (looked != m_looked.end())
                    return looked->second;
                return m_looked[name] = cCaselessArchive::exists(name);
            }

        private:
            mutable std::map<String, bool> m_looked;
        };

        class cLookedEarlierFactory : public Ogre::ArchiveFactory
        {
        public:
            const String& getType() const override
            {
                static const String type = "LookedEarlierUserFolder";
                return type;
            }
            using Ogre::ArchiveFactory::createInstance;
            Ogre::Archive* createInstance(const String& name, bool) override { return new cLookedEarlier(name, m_folders); }
            void destroyInstance(Ogre::Archive* archive) override { delete archive; }

        private:
            Ogre::FileSystemArchiveFactory m_folders;
        };

        // A file the look found short holds a gibibyte by the open: the read stops one byte past
        // what its loader takes, the open refuses it as the look would have, with the same log line,
        // once, and a loader that asks for it by name gets the game's own copy.
        TEST_F(ResourceLocations, AFileThatGrowsAfterTheLookIsReadNoFurtherThanItsLoaderTakes)
        {
            const size_t grown = size_t(1) << 30;
            cLoggedLines log;
            static cLookedEarlierFactory looked;
            Ogre::ArchiveManager::getSingleton().addArchiveFactory(&looked);
            const String group = "LookedEarlier";
            // Spelt with a slash at its end: the rendering library keeps one archive per path, and the
            // per-user folder's own is there under the plain path.
            addResourceLocationsLastWins({{(s_top / "Data").string(), "FileSystem"},
                                          {(s_top / "user").string() + "/", looked.getType()}},
                                         group);
            Ogre::Archive* user = nullptr;
            for (const auto& location : Ogre::ResourceGroupManager::getSingleton().getResourceLocationList(group))
                if (location.archive->getType() == looked.getType())
                    user = location.archive;
            ASSERT_NE(nullptr, user);
            cXmlManager documents;
            for (const auto& bound : kBounds)
            {
                SCOPED_TRACE(bound.name);
                const fs::path path = s_top / "user" / bound.name;
                writeFile(s_top / "Data" / bound.name, "<Copy Whose=\"the game's\"/>");
                writeFile(path, "<Copy Whose=\"the player's\"/>");
                ASSERT_EQ(2u, findResourceArchives(bound.name, group).size()) << "the look finds both copies";
                ASSERT_EQ(0, ::truncate(path.c_str(), static_cast<off_t>(grown)));
                log.lines.clear();
                const long long before = bytesReadSoFar();

                EXPECT_THROW(user->open(bound.name), Ogre::FileNotFoundException);
                EXPECT_LE(bytesReadSoFar() - before, static_cast<long long>(bound.most + 1) + kOtherReads);
                Ogre::DataStreamPtr stream = Ogre::ResourceGroupManager::getSingleton().openResource(bound.name, group);
                EXPECT_EQ("<Copy Whose=\"the game's\"/>", stream->getAsString());
                EXPECT_EQ(1, std::count(log.lines.begin(), log.lines.end(), tooLargeLine(path, grown, bound.most)))
                    << "the log names it once";
                EXPECT_EQ(grown, fs::file_size(path)) << "it stays as it is";
                fs::remove(path);
                fs::remove(s_top / "Data" / bound.name);
            }
            // The XML loader, which reads a lower copy in place of one that does not parse, reads it
            // in place of one it can't open.
            const fs::path path = s_top / "user/common/Grown.xml";
            writeFile(s_top / "Data/common/Grown.xml", "<Copy Whose=\"the game's\"/>");
            writeFile(path, "<Copy Whose=\"the player's\"/>");
            ASSERT_EQ(2u, findResourceArchives("common/Grown.xml", group).size());
            ASSERT_EQ(0, ::truncate(path.c_str(), static_cast<off_t>(grown)));
            const XmlResourcePtr document = documents.load("common/Grown.xml", group);
            ASSERT_TRUE(document && document->isParsed());
            EXPECT_EQ("the game's", document->getXml()->getAttribute("Whose"));
            documents.removeAll();
            fs::remove(path);
            fs::remove(s_top / "Data/common/Grown.xml");
            Ogre::ResourceGroupManager::getSingleton().destroyResourceGroup(group);
        }
    }
}
