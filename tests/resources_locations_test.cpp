// Which copy of a file the game gets when the packs, the data folder and the per-user folder hold
// the same name, and that names are found whatever their case, in packs and folders alike. The
// per-user folder is listed without following its links.
#include "vrxCaselessArchive.h"
#include "vrxResourceLocations.h"
#include "vrxResourceManager.h"

#include <OgreArchive.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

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
            const Ogre::Archive* user = nullptr;
            for (const auto& location : Ogre::ResourceGroupManager::getSingleton().getResourceLocationList(kGameDataGroup))
                if (Ogre::StringUtil::endsWith(location.archive->getName(), "/user", false))
                    user = location.archive;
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
    }
}
