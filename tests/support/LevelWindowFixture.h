// A bare level in the running engine's window: the game's data, and beside it files a test writes
// into the per-user folder before the start (the level "Levels/n1.xml", a "Game.xml" with cells one
// pixel apart, looks); the game configuration and unit types from the data or from given texts.
// A test may ask for another size of the private display, a player profile and another level
// number, and drives the window with xdotool (pointer moves, clicks, drags and keys reach the game
// through the whole input path) and screenshots.
#pragma once

#include "Game.h"
#include "GameConfig.h"
#include "SpriteWindow.h"
#include "TestApplication.h"
#include "XmlText.h"
#include "Units/UnitsConfig.h"
#include "ui/utils/uiComponentUI.h"
#include "ui/utils/uiScavenger.h"
#include "vrxEngine.h"
#include "vrxProfile.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <unistd.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vrx::test
{
    class LevelWindowFixture : public ::testing::Test
    {
    protected:
        explicit LevelWindowFixture(int display_width = 1280, int display_height = 1024)
            : m_app(display_width, display_height)
        {
        }

        // files: name in the per-user folder → text. An empty config or types text takes the game's.
        // before_level runs once the engine is up, before the level is built (a profile, the watcher).
        void startLevel(const std::map<std::string, std::string>& files = {}, const String& config = "",
                        const String& types = "", Int level = 1, const std::function<void()>& before_level = {})
        {
            m_app.delegate().onCreateComponents = [this] {
                m_component.reset(new cComponentUI());
                cEngine::getSingleton().installComponent(m_component.get());
            };
            std::map<std::string, std::string> all = {
                {"Game.xml", "<Game cell_offset_right='1 0' cell_offset_down='0 1'/>"},
                {"Levels/n" + std::to_string(level) + ".xml", "<Level/>"}};
            for (const auto& file : files)
                all[file.first] = file.second;
            const std::string folder = m_app.sharedDir();
            for (const auto& file : all)
            {
                const std::string path = folder + file.first;
                ASSERT_EQ(0, std::system(("mkdir -p \"$(dirname '" + path + "')\"").c_str()));
                std::ofstream(path) << file.second;
            }
            m_app.start();
            m_config.reset(config.empty() ? new cGameConfig() : new cGameConfig(element(config)));
            m_units.reset(types.empty() ? new cUnitsConfig() : new cUnitsConfig(element(types)));
            if (before_level)
                before_level();
            sLevelInfo info;
            info.m_level = level;
            m_game.reset(new cGame(info));
        }

        // A shipped street with the game's layout, configuration and unit types, for a player who has
        // seen the comics, loaded and started until it is ready for the first deed.
        void startShippedLevel(Int level)
        {
            const std::string file = "Levels/n" + std::to_string(level) + ".xml";
            const std::string packed = readFile(std::string(VRX_TEST_BINARY_DIR) + "/data-stage/Data.pack/" + file);
            ASSERT_FALSE(packed.empty()) << file;
            const std::string data = std::string(VRX_TEST_SOURCE_DIR) + "/data/game/";
            const std::string config = readFile(data + "GameConfig.xml");
            startLevel({{"Game.xml", readFile(data + "Game.xml")}, {file, packed}}, config.substr(config.find("<GameConfig")),
                       "", level, [] {
                           new cProfile(UTFString("Tester"));
                           for (Int comics = 1; comics <= 5; ++comics)
                               cProfile::setIntProperty("comics" + std::to_string(comics), 1);
                       });
            for (int step = 0; step < 100000 && !gameCall("a loading step", [this] { return m_game->processLoad(); });
                 ++step)
            {
            }
            gameCall("the level's start", [this] { m_game->start(); });
            framesUntil([&] { return m_game->m_game_state >= READY; });
            ASSERT_LE(READY, m_game->m_game_state);
        }

        // Moves the pointer there in a frame of its own (a button hovers first), then clicks and
        // renders frames until done holds (bounded).
        void click(const Vector2& at, const std::function<bool()>& done)
        {
            const std::string place = std::to_string(static_cast<int>(at.x)) + " " + std::to_string(static_cast<int>(at.y));
            ASSERT_TRUE(m_app.xdotool("mousemove --window W " + place));
            ASSERT_TRUE(m_app.frames(5));
            ASSERT_TRUE(m_app.xdotool("click --window W 1"));
            framesUntil(done);
        }

        // Presses a key combination ("alt+Return") on the window and renders frames until done holds.
        void key(const std::string& keys, const std::function<bool()>& done)
        {
            ASSERT_TRUE(m_app.xdotool("key --window W " + keys));
            framesUntil(done);
        }

        // Frames until done holds, at most 300, and then a few more for late events.
        void framesUntil(const std::function<bool()>& done, Float dt = 1.0f / 60.0f)
        {
            for (int i = 0; i < 300 && !done(); ++i)
            {
                ASSERT_TRUE(m_app.frames(1, dt));
                usleep(2000);
            }
            ASSERT_TRUE(m_app.frames(3, dt));
        }

        void TearDown() override
        {
            m_game.reset();
            cScavenger::freeAll();
            m_units.reset();
            m_config.reset();
            // A player a test made goes with it, as the game's shutdown takes the game's own.
            delete cProfile::getSingletonPtr();
            if (m_component)
                cEngine::getSingleton().uninstallComponent(m_component.get());
            m_component.reset();
            m_app.shutdown();
        }

        // An element parsed from text, kept until the test ends.
        iXml* element(const String& text) { return parseElement(m_documents, text); }

        // The window's pixel once two frames have drawn what is set now.
        Ogre::ColourValue pixel(const Vector2& at)
        {
            EXPECT_TRUE(m_app.frames(2, 0.0f));
            const std::string file = std::string(::testing::UnitTest::GetInstance()->current_test_suite()->name()) + ".png";
            return m_app.windowImage(file)
                .getColourAt(static_cast<size_t>(at.x), static_cast<size_t>(at.y), 0);
        }

        TestApplication m_app;
        std::unique_ptr<cComponentUI> m_component;
        std::unique_ptr<cGameConfig> m_config;
        std::unique_ptr<cUnitsConfig> m_units;
        std::unique_ptr<cGame> m_game;
        std::vector<std::unique_ptr<cXml>> m_documents;
    };
}
