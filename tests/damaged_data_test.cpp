// Files in the per-user folder override the game's data under the same name, so one stray file
// there is read at every start. Each XML file the game ships is placed there empty and cut in half:
// every start of a new player still reaches level 1 past the logos, the main menu's Start, the
// loading screen and the comics (or, when the level itself cannot be had, the logos or the menu),
// and the log names the file when the start read it.
#include "AppDelegate.h"
#include "Game.h"
#include "GameFixture.h"
#include "TestApplication.h"
#include "UI/Comics.h"
#include "UI/MainMenu.h"
#include "UI/Preload.h"
#include "vrxProfile.h"
#include "vrxXmlManager.h"
#include "vrxXmlResource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace vrx::test
{
    namespace
    {
        struct sDamage
        {
            std::string name;               // of the case
            std::vector<std::string> files; // relative to the data, as the game asks for them
            bool empty;                     // else cut in half
        };

        std::string shippedFolder() { return std::string(VRX_TEST_BINARY_DIR) + "/data-stage/Data.pack/"; }

        // Every XML file of the game's data, each empty, then cut in half. The files a level start
        // reads first are damaged one at a time (the unit types, level 1, the tutorial, the
        // configuration); the others of a folder together, so that the table stays a few starts.
        std::vector<sDamage> damages()
        {
            std::vector<std::string> files;
            std::error_code error;
            for (std::filesystem::recursive_directory_iterator it(shippedFolder(), error), end; !error && it != end;
                 it.increment(error))
                if (it->is_regular_file() && it->path().extension() == ".xml")
                    files.push_back(it->path().lexically_relative(shippedFolder()).generic_string());
            std::sort(files.begin(), files.end());
            const std::vector<std::string> alone = {"Units/Units.xml", "Levels/n1.xml", "Tutorial/Tutorial.xml"};
            std::vector<std::pair<std::string, std::vector<std::string>>> groups;
            for (const std::string& file : files)
            {
                const size_t slash = file.find('/');
                const bool single = slash == std::string::npos || file.compare(0, 7, "common/") == 0 ||
                                    std::find(alone.begin(), alone.end(), file) != alone.end();
                const std::string group = single ? file : file.substr(0, slash) + "/others";
                if (groups.empty() || groups.back().first != group)
                {
                    auto found = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == group; });
                    if (found == groups.end())
                        groups.push_back({group, {}});
                    else
                        std::rotate(found, found + 1, groups.end());
                }
                groups.back().second.push_back(file);
            }
            std::vector<sDamage> all;
            for (const auto& group : groups)
                for (bool empty : {true, false})
                    all.push_back({group.first, group.second, empty});
            return all;
        }

        std::string caseName(const ::testing::TestParamInfo<sDamage>& info)
        {
            std::string name = info.param.name;
            for (char& c : name)
                if (!std::isalnum(static_cast<unsigned char>(c)))
                    c = '_';
            return name + (info.param.empty ? "_empty" : "_cut");
        }

        class DamagedData : public ::testing::TestWithParam<sDamage>
        {
        };
    }

    TEST_P(DamagedData, TheGameStillReachesLevelOneOrTheMenuAndNamesTheFile)
    {
        const sDamage& damage = GetParam();
        setenv("ALSOFT_DRIVERS", "null", 1);
        TestApplication app;
        cAppDelegate game;
        app.delegate().onCreateComponents = [&game] { game.createComponents(); };
        app.delegate().onShutdownCall = [&game] { game.onShutdown(); };
        // The logos are left out, unless the damaged files are the constants that leave them out.
        withoutLogos(app);
        for (const std::string& file : damage.files)
        {
            std::ifstream in(shippedFolder() + file, std::ios::binary);
            const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            ASSERT_FALSE(whole.empty()) << file;
            const std::string placed = app.sharedDir() + file;
            std::filesystem::create_directories(std::filesystem::path(placed).parent_path());
            std::ofstream(placed, std::ios::binary) << (damage.empty ? std::string() : whole.substr(0, whole.size() / 2));
        }

        app.start();
        if (!cProfile::getSingletonPtr())
            new cProfile(UTFString("Tester"));
        auto played = [] { return cGame::getSingletonPtr() && cGame::getSingleton().m_game_state >= READY; };
        for (int i = 0; i < 900 && !played(); ++i)
        {
            if (cPreload* logos = cPreload::getSingletonPtr())
                cPreload::onAnyKey(logos, OIS::KeyEvent(nullptr, OIS::KC_SPACE, ' '));
            startWhenOffered();
            continueWhenLoaded();
            if (cComics::getSingletonPtr() && cComics::getSingleton().isVisible())
                cComics::onSkipButton(cComics::getSingleton().getSkipButton());
            ASSERT_TRUE(app.frames(1)) << app.readLog();
        }
        cView* screen = game.getCurrentScreen();
        const bool onFirstScreen = screen && (screen == cPreload::getSingletonPtr() || screen == cMainMenu::getSingletonPtr());
        EXPECT_TRUE(played() || onFirstScreen) << app.readLog();
        // A few more frames of the level, or of the screen that waits.
        ASSERT_TRUE(app.frames(30)) << app.readLog();
        // A file this start read and could not parse is named in the log. Some are read only when
        // first needed (most effects, the other levels), and a cut that leaves only missing closing
        // tags still parses.
        const std::string log = app.readLog();
        for (const std::string& file : damage.files)
        {
            const XmlResourcePtr read = cXmlManager::getSingleton().getResourceByName(file, "GameData");
            if (read && !read->isParsed())
            {
                EXPECT_NE(std::string::npos, log.find(file)) << file << "\n" << log;
            }
        }
        app.shutdown();
    }

    INSTANTIATE_TEST_SUITE_P(PerUserFolder, DamagedData, ::testing::ValuesIn(damages()), caseName);
}
