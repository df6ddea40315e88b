// Files in the per-user folder override the game's data under the same name, so one stray file
// there is read at every start. Each XML file the game ships is placed there empty and cut in half,
// and the files a start reads first also as garbage, nested too deep and (the unit types and the
// level's configuration) 50 MB large: every start of a new player still reaches level 1 past the
// logos, the main menu's Start, the loading screen and the comics (or, when the level itself
// cannot be had, the logos, the menu or the map), the log names the file when the start read it,
// and a copy that does not parse gives way to the game's own, so the level has its street and its
// buttons; a copy larger than the XML loader takes is passed over unread, and the log names it. Other damage (a folder where a picture is read, a main-menu layout that cannot be read)
// leaves the game on its own copy.
#include "AppDelegate.h"
#include "Game.h"
#include "GameFixture.h"
#include "TestApplication.h"
#include "UI/Comics.h"
#include "UI/MainMenu.h"
#include "UI/Map/MapView.h"
#include "UI/Preload.h"
#include "vrxProfile.h"
#include "vrxXmlManager.h"
#include "vrxXmlResource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace vrx::test
{
    namespace
    {
        enum eDamage
        {
            EMPTY,
            CUT,     // in half
            GARBAGE, // no XML at all
            NESTED,  // elements nested far deeper than any file of the game
            HUGE     // 50 MB
        };

        struct sDamage
        {
            std::string name;               // of the case
            std::vector<std::string> files; // relative to the data, as the game asks for them
            eDamage damage;

            friend void PrintTo(const sDamage& d, std::ostream* os)
            {
                const char* kinds[] = {"empty", "cut", "garbage", "nested", "50 MB"};
                *os << d.name << " " << kinds[d.damage];
            }
        };

        // The file's damaged copy.
        std::string damaged(const std::string& whole, eDamage damage)
        {
            switch (damage)
            {
            case EMPTY:
                return std::string();
            case CUT:
                return whole.substr(0, whole.size() / 2);
            case GARBAGE:
            {
                std::string garbage(4096, '\0');
                for (size_t i = 0; i < garbage.size(); ++i)
                    garbage[i] = static_cast<char>((i * 2654435761u) >> 13);
                return garbage;
            }
            case NESTED:
            {
                std::string nested;
                for (int i = 0; i < 100000; ++i)
                    nested += "<a>";
                return nested;
            }
            case HUGE:
                return whole.substr(0, whole.find('>') + 1) + std::string(50u << 20, ' ') + whole.substr(whole.find('>') + 1);
            }
            return whole;
        }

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
            // The files read first, one at a time, are damaged in every way; 50 MB only where a
            // level start needs the file.
            const std::vector<std::string> huge = {"Units/Units.xml", "Game.xml"};
            std::vector<sDamage> all;
            for (const auto& group : groups)
            {
                const bool single = group.second.size() == 1;
                for (eDamage damage : {EMPTY, CUT, GARBAGE, NESTED, HUGE})
                {
                    const bool isHuge = std::find(huge.begin(), huge.end(), group.first) != huge.end();
                    if ((damage == GARBAGE || damage == NESTED) && !single)
                        continue;
                    if (damage == HUGE && !isHuge)
                        continue;
                    all.push_back({group.first, group.second, damage});
                }
            }
            return all;
        }

        std::string caseName(const ::testing::TestParamInfo<sDamage>& info)
        {
            std::string name = info.param.name;
            for (char& c : name)
                if (!std::isalnum(static_cast<unsigned char>(c)))
                    c = '_';
            const char* kinds[] = {"_empty", "_cut", "_garbage", "_nested", "_50MB"};
            return name + kinds[info.param.damage];
        }

        class DamagedData : public ::testing::TestWithParam<sDamage>
        {
        };
    }

    namespace
    {
        // Starts the game as a new player with the given files placed in the per-user folder (a
        // name ending in "/" is placed as a folder), goes to level 1 as a player does and plays a
        // few frames of it (or of the first screen, when the level cannot be had); then hands the
        // log of the start to check, before the game shuts down. atMenu, when given, looks at the
        // main menu once its buttons act, before Start is pressed.
        void startWithPlacedFiles(const std::vector<std::pair<std::string, std::string>>& placed,
                                  const std::function<void(const std::string& log)>& check,
                                  const std::function<void()>& atMenu = nullptr)
        {
            setenv("ALSOFT_DRIVERS", "null", 1);
            TestApplication app;
            cAppDelegate game;
            app.delegate().onCreateComponents = [&game] { game.createComponents(); };
            app.delegate().onShutdownCall = [&game] { game.onShutdown(); };
            // The logos are left out, unless the damaged files are the constants that leave them out.
            withoutLogos(app);
            for (const auto& file : placed)
            {
                const std::string path = app.sharedDir() + file.first;
                std::filesystem::create_directories(std::filesystem::path(path).parent_path());
                if (path.back() != '/')
                    std::ofstream(path, std::ios::binary) << file.second;
            }

            app.start();
            if (!cProfile::getSingletonPtr())
                new cProfile(UTFString("Tester"));
            auto played = [] { return cGame::getSingletonPtr() && cGame::getSingleton().m_game_state >= READY; };
            // The player goes through the logos, the menu's Start, the loading screen and the opening
            // comics as a player does.
            bool running = true;
            bool menuSeen = false;
            for (int i = 0; i < 900 && !played() && running; ++i)
            {
                const cMainMenu* menu = cMainMenu::getSingletonPtr();
                if (atMenu && !menuSeen && menu && menu->isVisible() && menu->startButton()->getOnClick())
                {
                    atMenu();
                    menuSeen = true;
                }
                pressWhatIsOffered();
                running = app.frames(1);
            }
            EXPECT_TRUE(running) << app.readLog();
            EXPECT_TRUE(menuSeen || !atMenu) << "the main menu came up";
            cView* screen = game.getCurrentScreen();
            // A level file that cannot be played is refused by the loading screen, which opens the map.
            const bool onFirstScreen = screen && (screen == cPreload::getSingletonPtr() ||
                                                  screen == cMainMenu::getSingletonPtr() || screen == cMapView::current());
            EXPECT_TRUE(played() || onFirstScreen) << app.readLog();
            // A few more frames of the level, or of the screen that waits.
            EXPECT_TRUE(running && app.frames(30)) << app.readLog();
            check(app.readLog());
            app.shutdown();
        }

        std::string shippedFile(const std::string& file)
        {
            std::ifstream in(shippedFolder() + file, std::ios::binary);
            return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        }
    }

    TEST_P(DamagedData, TheGameStillReachesLevelOneOrTheMenuAndNamesTheFile)
    {
        const sDamage& damage = GetParam();
        std::vector<std::pair<std::string, std::string>> placed;
        for (const std::string& file : damage.files)
        {
            const std::string whole = shippedFile(file);
            ASSERT_FALSE(whole.empty()) << file;
            placed.push_back({file, damaged(whole, damage.damage)});
        }
        // A file this start read is read whole: a damaged copy that does not parse gives way to the
        // game's own, and the log names it. Some are read only when first needed (most effects, the
        // other levels), and a cut that leaves only missing closing tags still parses.
        startWithPlacedFiles(placed, [&damage](const std::string& log) {
            for (const std::string& file : damage.files)
            {
                SCOPED_TRACE(file);
                const XmlResourcePtr read = cXmlManager::getSingleton().getResourceByName(file, "GameData");
                if (!read)
                    continue;
                EXPECT_TRUE(read->isParsed()) << "the game's own copy is read";
                if (damage.damage == HUGE)
                {
                    EXPECT_TRUE(read->passedOver().empty()) << "the large copy is never opened";
                    EXPECT_NE(std::string::npos, log.find(file + "' is too large (")) << log;
                }
                else if (damage.damage != CUT)
                {
                    EXPECT_FALSE(read->passedOver().empty()) << "the damaged copy is passed over";
                }
                if (!read->passedOver().empty())
                {
                    EXPECT_NE(std::string::npos, log.find("\"" + file + "\" in '")) << log;
                }
            }
            // The level plays as shipped: its street has its units, and its menu button is there.
            if (const cGame* game = cGame::getSingletonPtr())
            {
                EXPECT_FALSE(game->m_units.empty()) << "the street has its units";
                ASSERT_NE(nullptr, game->m_menu_button);
                EXPECT_GT(game->m_menu_button->getSize().x, 0) << "the menu button has its picture";
            }
        });
    }

    INSTANTIATE_TEST_SUITE_P(PerUserFolder, DamagedData, ::testing::ValuesIn(damages()), caseName);

    // Damage of the per-user folder that no empty or cut copy of a shipped file shows: a folder
    // where the game reads a picture, the main menu's board that does not decode, and a main-menu
    // layout that cannot be read. The game goes on
    // with its own copy: it reaches level 1, the menu on the way has its six buttons as the game's
    // own layout places them, and the log names what it passed over.
    struct sPlacedDamage
    {
        std::string name;
        std::string file;                     // relative to the data, as the game asks for it
        std::function<std::string()> content; // of the file; none places a folder at its name
        std::string logged;                   // a piece of the log

        friend void PrintTo(const sPlacedDamage& d, std::ostream* os) { *os << d.name << " (" << d.file << ")"; }
    };

    class PlacedDamage : public ::testing::TestWithParam<sPlacedDamage>
    {
    };

    TEST_P(PlacedDamage, TheGameGoesOnWithItsOwnCopy)
    {
        const sPlacedDamage& damage = GetParam();
        const std::string path = damage.content ? damage.file : damage.file + "/";
        const auto check = [&damage](const std::string& log) {
            EXPECT_NE(std::string::npos, log.find(damage.logged)) << log;
        };
        const auto menuHasItsButtons = [] {
            const cMainMenu& menu = cMainMenu::getSingleton();
            const cControl* buttons[] = {menu.startButton(),   menu.optionsButton(),    menu.awardsButton(),
                                         menu.creditsButton(), menu.changeUserButton(), menu.exitButton()};
            for (const cControl* button : buttons)
                EXPECT_TRUE(button->isVisible() && button->getSize().x > 0 && button->getSize().y > 0)
                    << "a button of the menu is missing";
        };
        startWithPlacedFiles({{path, damage.content ? damage.content() : std::string()}}, check, menuHasItsButtons);
    }

    namespace
    {
        const char* const kMenuLayout = "UI/MainMenu.xml";
        const char* const kMenuLayoutPassedOver = "\"UI/MainMenu.xml\" in '";
        const char* const kMenuPicture = "UI/MainMenu/Board.png";
        const char* const kMenuPicturePassedOver = "is no picture the game reads";
    }

    INSTANTIATE_TEST_SUITE_P(
        PerUserFolder, PlacedDamage,
        ::testing::Values(
            sPlacedDamage{"FolderAtMenuPicture", "UI/MainMenu/Board.png", nullptr,
                          "MainMenu/Board.png' is a folder: it is left as it is"},
            sPlacedDamage{"FolderAtComicsPicture", "Comics/Hills.png", nullptr,
                          "Comics/Hills.png' is a folder: it is left as it is"},
            sPlacedDamage{"MenuPictureEmpty", kMenuPicture, [] { return ""; }, kMenuPicturePassedOver},
            sPlacedDamage{"MenuPictureCut", kMenuPicture,
                          [] { return shippedFile(kMenuPicture).substr(0, shippedFile(kMenuPicture).size() / 2); },
                          kMenuPicturePassedOver},
            sPlacedDamage{"MenuPictureOf50MB", kMenuPicture, [] { return std::string(50u << 20, '\x5a'); },
                          kMenuPicturePassedOver},
            sPlacedDamage{"MenuLayoutEmpty", kMenuLayout, [] { return ""; }, kMenuLayoutPassedOver},
            sPlacedDamage{"MenuLayoutCut", kMenuLayout,
                          [] { return shippedFile(kMenuLayout).substr(0, shippedFile(kMenuLayout).size() / 2); },
                          kMenuLayoutPassedOver},
            sPlacedDamage{"MenuLayoutNotXml", kMenuLayout, [] { return "Start Options Awards Credits Exit"; },
                          kMenuLayoutPassedOver},
            sPlacedDamage{"MenuLayoutOf50MB", kMenuLayout,
                          [] { return "<MainMenu>" + std::string(50u << 20, ' ') + "</MainMenu>"; },
                          "MainMenu.xml' is too large (52428821 bytes; at most 33554432 are read)"},
            sPlacedDamage{"MenuLayoutNestedDeep", kMenuLayout,
                          [] {
                              std::string nested;
                              for (int i = 0; i < 1000; ++i)
                                  nested += "<MainMenu>";
                              return nested;
                          },
                          kMenuLayoutPassedOver},
            sPlacedDamage{"FolderAtMenuLayout", kMenuLayout, nullptr, "MainMenu.xml' is a folder: it is left as it is"}),
        [](const ::testing::TestParamInfo<sPlacedDamage>& info) { return info.param.name; });

    // A sounds file that parses but names its sounds' files wrongly: every sound of the shipped file
    // gets the same bad path (the music of the menu and the level, the buttons' clicks on the way).
    // The game plays on without those sounds, and the log names the file and the sound; a path the
    // reader must leave out makes the file one not read whole, which gives way to the game's own.
    struct sDamagedSound
    {
        std::string name;
        std::string path;   // the attribute as written, path="..." included, or nothing
        std::string logged; // a piece of the log line

        friend void PrintTo(const sDamagedSound& d, std::ostream* os) { *os << d.name; }
    };

    class DamagedSounds : public ::testing::TestWithParam<sDamagedSound>
    {
    };

    TEST_P(DamagedSounds, TheGameStillReachesLevelOneWithoutThemAndNamesThem)
    {
        const sDamagedSound& damage = GetParam();
        std::string sounds = shippedFile("GameSounds.xml");
        ASSERT_FALSE(sounds.empty());
        std::string damaged;
        size_t from = 0;
        for (size_t at = sounds.find("path=\""); at != std::string::npos; at = sounds.find("path=\"", from))
        {
            const size_t end = sounds.find('"', at + 6);
            ASSERT_NE(std::string::npos, end);
            damaged += sounds.substr(from, at - from) + damage.path;
            from = end + 1;
        }
        damaged += sounds.substr(from);
        startWithPlacedFiles({{"GameSounds.xml", damaged}}, [&damage](const std::string& log) {
            EXPECT_NE(std::string::npos, log.find(damage.logged)) << log;
        });
    }

    INSTANTIATE_TEST_SUITE_P(
        PerUserFolder, DamagedSounds,
        ::testing::Values(
            sDamagedSound{"EmptyPath", "path=\"\"", "GameSounds.xml: the sound id \"main_menu_music\" names no file"},
            sDamagedSound{"NoPath", "", "GameSounds.xml: the sound id \"btn_clicked\" names no file"},
            // Invalid UTF-8 in the path, as fuzzing found: the reader leaves the value out, so the file
            // is not read whole and the game's own copy, with its sounds, is read in its stead.
            sDamagedSound{"PathNotUtf8", "path=\"Sound\xff\xff\xff\xffod.ogg\"",
                          "\"GameSounds.xml\" in '"},
            sDamagedSound{"PathOfAFolder", "path=\"Levels\"", "sound file 'Levels'"},
            sDamagedSound{"PathOfNoSound", "path=\"Game.xml\"", "sound file 'Game.xml'"},
            sDamagedSound{"PathOfNothing", "path=\"Sounds/none.ogg\"", "sound file 'Sounds/none.ogg'"}),
        [](const ::testing::TestParamInfo<sDamagedSound>& info) { return info.param.name; });

    // A level file of the per-user folder that does not parse (empty, not XML) gives way to the
    // game's own, which plays. One that parses but cannot be played (without goals) is refused by
    // the loading screen, which names the file and opens the map: the level is never played, and
    // nothing of it (a result, a count of starts) reaches the profile. A level without units still
    // plays.
    struct sDamagedLevel
    {
        std::string name;
        std::string text; // of "Levels/n1.xml"
        bool plays;
        std::string logged; // a piece of the log line

        friend void PrintTo(const sDamagedLevel& d, std::ostream* os) { *os << d.name; }
    };

    class DamagedLevel : public ::testing::TestWithParam<sDamagedLevel>
    {
    };

    namespace
    {
        // The shipped level 1 without the element of that name.
        std::string levelOneWithout(const std::string& element)
        {
            std::string text = shippedFile("Levels/n1.xml");
            const size_t from = text.find("<" + element);
            const std::string close = "</" + element + ">";
            const size_t to = text.find(close, from);
            if (from == std::string::npos || to == std::string::npos)
                return std::string();
            return text.erase(from, to + close.size() - from);
        }

        const char* kRefused = "Levels/n1.xml: the level file ";
        const char* kPassedOver = "\"Levels/n1.xml\" in '";
    }

    TEST_P(DamagedLevel, IsRefusedOnTheWayToTheMapOrPlays)
    {
        const sDamagedLevel& damage = GetParam();
        ASSERT_FALSE(damage.plays && damage.text.empty() && damage.logged != kPassedOver)
            << "the shipped level has that element";
        startWithPlacedFiles({{"Levels/n1.xml", damage.text}}, [&damage](const std::string& log) {
            EXPECT_NE(std::string::npos, log.find(damage.logged)) << log;
            const bool played = log.find("Levels/n1.xml: the level is played") != std::string::npos ||
                                (cGame::getSingletonPtr() && cGame::getSingleton().m_game_state >= READY);
            EXPECT_EQ(damage.plays, played) << log;
            if (damage.plays)
                return;
            EXPECT_EQ(nullptr, cGame::getSingletonPtr());
            ASSERT_NE(nullptr, cMapView::current()) << "the map opens";
            EXPECT_EQ(cMapView::current(), cAppDelegate::getSingleton().getCurrentScreen());
            const String result = cGame::uniqueLvlId(0, 1);
            EXPECT_LE(cProfile::hasIntProperty(result) ? cProfile::getIntProperty(result) : 0, Int(LEVEL_OPENED));
            EXPECT_FALSE(cProfile::hasIntProperty("Counter") && cProfile::getIntProperty("Counter") > 0);
        });
    }

    INSTANTIATE_TEST_SUITE_P(
        PerUserFolder, DamagedLevel,
        ::testing::Values(sDamagedLevel{"Empty", "", true, kPassedOver},
                          sDamagedLevel{"NotXml", "no level at all", true, kPassedOver},
                          sDamagedLevel{"NoGoals", levelOneWithout("Goals"), false, std::string(kRefused) + "has no goals"},
                          sDamagedLevel{"NoUnits", levelOneWithout("Units"), true, "Levels/n1.xml"}),
        [](const ::testing::TestParamInfo<sDamagedLevel>& info) { return info.param.name; });
}
