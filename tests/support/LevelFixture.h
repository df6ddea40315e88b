// A level played without a window, from its level file to its results.
//
// What it gives a test:
// - a world built from texts: "GameSounds.xml", the game configuration, the unit types, "Game.xml"
//   and the level file "Levels/n<number>.xml" (loadLevel writes them and loads the level step by
//   step, as the loading screen does);
// - a temporary player profile "Tester" in a temporary per-user folder (the profile keys the level
//   writes are read back with profileInt), and engine constants with the traffic switched off unless
//   the test asks for it;
// - the game's generator seeded with 1 (seedRandom again for another seed) and the game clock
//   stepped by the test: frame(dt) runs one frame (clock, then the interface's passes, which run
//   the level's frame process); runFrames(n, dt) and runUntil(condition, most, dt) run several,
//   the latter at most `most` frames and true when the condition held;
// - no tutorial: no tip is ever shown or done;
// - recording stand-ins for the screens the level reports to (interface, tooltips, tutorial,
//   awards, comics, results, in-level menu): m_screens.calls lists their calls in order, as
//   "name" or "name value"; awards answer their threshold from m_screens.thresholds and a test may
//   queue waiting awards in m_screens.waiting_awards;
// - commands through the level's GameController (controller()) and the player's other commands
//   (buyUnit, buyBuilders, collectRent: LevelCommands.h), input through the engine's
//   cInputManagerUI (input(), one made by the fixture, fed events by the test: pressKey), and the
//   level's figures, goals, state and stock read straight from m_game;
// - the flying texts' files, so that actions and purchases show their texts.
// startLevel() runs the level from start() to READY (or PLAYING, for a level that starts play at
// once), through the fade-in and the opening, within a bounded number of frames.
#pragma once

#include "EffectsFixture.h"
#include "Controllers/GameController.h"
#include "Game.h"
#include "GameConfig.h"
#include "GameSounds.h"
#include "LevelCommands.h"
#include "RecordingScreens.h"
#include "RecordingSoundManager.h"
#include "TestApplication.h"
#include "Units/Unit.h"
#include "Units/UnitsConfig.h"
#include "ui/input/uiInputManager.h"
#include "vrxConstants.h"
#include "vrxProfile.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vrx::test
{
    class LevelFixture : public EffectsFixture
    {
    protected:
        static constexpr const char* kGameXml = "<Game cell_offset_right='1 0' cell_offset_down='0 1'/>";

        void SetUp() override
        {
            EffectsFixture::SetUp();
            m_user.reset(new TemporaryUserFolder());
            setConstants(false);
            m_profile = new cProfile(UTFString("Tester"));
            m_input.reset(new cInputManagerUI());
        }

        void TearDown() override
        {
            m_game.reset();
            cScavenger::freeAll();
            m_input.reset();
            delete cProfile::getSingletonPtr();
            m_units.reset();
            m_config.reset();
            m_sounds.reset();
            m_sound_manager.reset();
            m_constants.reset();
            m_user.reset();
            EffectsFixture::TearDown();
        }

        // The engine constants: the profiles folder and the traffic switch.
        void setConstants(Bool traffic)
        {
            m_constants.reset();
            writeGameFile("common/constants.xml", std::string("<constants><game profiles='Profiles' traffic='") +
                                                      (traffic ? "true" : "false") + "'/></constants>");
            m_constants.reset(new cConstants());
            m_constants->load("common/constants.xml");
        }

        // Builds the world and loads the level file's text as level `number` step by step; the level
        // is loaded, not started. sounds may be empty. A second call replaces the first level.
        void loadLevel(const String& config, const String& types, const std::string& level, Int number = 1,
                       const std::string& game_xml = kGameXml, const std::string& sounds = "")
        {
            m_game.reset();
            cScavenger::freeAll();
            m_units.reset();
            m_config.reset();
            m_sounds.reset();
            m_sound_manager.reset();
            writeGameFile("GameSounds.xml", sounds.empty() ? "<GameSounds><Sounds/></GameSounds>" : sounds);
            m_sound_manager.reset(new cRecordingSoundManager());
            m_sounds.reset(new cGameSounds());
            m_config.reset(new cGameConfig(element(config)));
            m_units.reset(new cUnitsConfig(element(types)));
            writeGameFile("Game.xml", game_xml);
            writeFlyingTextFiles();
            writeGameFile("Levels/n" + std::to_string(number) + ".xml", level);
            m_info.m_level = number;
            m_game.reset(new cGame(m_info));
            m_game->setInterfaces({&m_screens, &m_screens, &m_screens, &m_screens, &m_screens, &m_screens,
                                   &m_screens});
            for (Int step = 0; step < 100000 && !gameCall("a loading step", [this] { return m_game->processLoad(); }); ++step)
            {
            }
        }

        // start(), then frames until the level is ready to be played (bounded).
        Bool startLevel(Float dt = 1.0f / 60.0f)
        {
            gameCall("the level's start", [this] { m_game->start(); });
            return runUntil([&] { return m_game->m_game_state >= READY; }, 100, dt);
        }

        void runFrames(Int frames, Float dt = 1.0f / 60.0f)
        {
            for (Int i = 0; i < frames; ++i)
                frame(dt);
        }

        // At most `most` frames; true when the condition held before or after one of them.
        Bool runUntil(const std::function<Bool()>& condition, Int most, Float dt = 1.0f / 60.0f)
        {
            for (Int i = 0; i < most; ++i)
            {
                if (condition())
                    return true;
                frame(dt);
            }
            return condition();
        }

        GameController& controller() { return m_game->gameController(); }
        cInputManagerUI* input() { return m_input.get(); }
        // A key pressed as the engine's input reports it.
        void pressKey(OIS::KeyCode key)
        {
            gameCall("a key", [this, key] { m_input->keyPressed(OIS::KeyEvent(nullptr, key, 0)); });
        }
        // A left click at a point through the engine's input, a frame of dt after each of press and
        // release.
        void clickAt(const Vector2& at, Float dt = 0.01f)
        {
            moveMouse(at);
            gameCall("a mouse press", [this, at] {
                m_input->mousePressed(OIS::MouseEvent(nullptr, mouseState(at)), OIS::MB_Left);
            });
            frame(dt);
            gameCall("a mouse release", [this, at] {
                m_input->mouseReleased(OIS::MouseEvent(nullptr, mouseState(at)), OIS::MB_Left);
            });
            frame(dt);
        }
        // The pointer moved to a point through the engine's input.
        void moveMouse(const Vector2& at)
        {
            gameCall("a mouse move", [this, at] { m_input->mouseMoved(OIS::MouseEvent(nullptr, mouseState(at))); });
        }
        // The mouse at a point of the 1024 by 768 window.
        static OIS::MouseState mouseState(const Vector2& at)
        {
            OIS::MouseState state;
            state.width = 1024;
            state.height = 768;
            state.X.abs = static_cast<int>(at.x);
            state.Y.abs = static_cast<int>(at.y);
            return state;
        }
        Int profileInt(const String& key) const
        {
            return cProfile::hasIntProperty(key) ? cProfile::getIntProperty(key) : 0;
        }
        // The level's unit with the id the level file gave it.
        cUnitPtr unit(const String& id) { return m_game->getUnitById(id); }

        // The player's commands that are not the controller's (see LevelCommands.h).
        Bool buyUnit(const cUnitPtr& unit) { return vrx::test::buyUnit(unit); }
        Bool buyBuilders() { return vrx::test::buyBuilders(*m_game); }
        Int collectRent() { return vrx::test::collectRent(*m_game); }

        std::unique_ptr<TemporaryUserFolder> m_user;
        std::unique_ptr<cInputManagerUI> m_input;
        std::unique_ptr<cConstants> m_constants;
        cProfile* m_profile = nullptr;
        std::unique_ptr<cRecordingSoundManager> m_sound_manager;
        std::unique_ptr<cGameSounds> m_sounds;
        std::unique_ptr<cGameConfig> m_config;
        std::unique_ptr<cUnitsConfig> m_units;
        std::unique_ptr<cGame> m_game;
        sLevelInfo m_info;
        RecordingScreens m_screens;
    };
}
