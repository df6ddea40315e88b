// A shipped level in the running game: the data build's packs, the game's configuration, unit types
// and sounds, a player profile "Tester" that has seen every comics, and the level "Levels/n<number>.xml"
// loaded step by step with recording stand-ins for the screens around it (RecordingScreens). The
// test steps the game clock itself: frame(dt) runs the engine's logic for one frame (clock, input,
// sound and the interface's pass that runs the level), without drawing it. Every line the game logs
// as an error or a warning is kept in m_warnings. A level may also be met as a new player meets it:
// with its own interface (build menu, figures, tool panel) and the game's tutorial on its shipped
// tips.
#pragma once

#include "DialogFixture.h"
#include "GameCalls.h"
#include "GameConfig.h"
#include "GameSounds.h"
#include "LevelCommands.h"
#include "RecordingScreens.h"
#include "Tutorial/TutorialManager.h"
#include "UI/LevelUI.h"
#include "Units/UnitsConfig.h"

#include <OgreLogManager.h>

#include <memory>
#include <string>
#include <vector>

namespace vrx::test
{
    class ShippedLevelFixture : public DialogFixture, public Ogre::LogListener
    {
    public:
        static constexpr Int kShippedLevels = 40;

    protected:
        // The harness's window, 1280 by 1024 unless a test asks for the game's own size.
        explicit ShippedLevelFixture(int width = 1280, int height = 1024) : DialogFixture(width, height) {}

        void SetUp() override
        {
            DialogFixture::SetUp();
            Ogre::LogManager::getSingleton().getDefaultLog()->addListener(this);
            new cProfile(UTFString("Tester"));
            for (Int comics = 1; comics <= 5; ++comics)
                cProfile::setIntProperty("comics" + std::to_string(comics), 1);
            m_config.reset(new cGameConfig());
            m_units.reset(new cUnitsConfig());
            m_sounds.reset(new cGameSounds());
        }

        void TearDown() override
        {
            m_game.reset();
            cScavenger::freeAll();
            m_tutorial.reset();
            clearTutorAllowedViews();
            clearTutorAllowedUnits();
            m_sounds.reset();
            m_units.reset();
            m_config.reset();
            Ogre::LogManager::getSingleton().getDefaultLog()->removeListener(this);
            DialogFixture::TearDown();
        }

        // Loads level `number` of its district (ten levels a district), replacing a level loaded before.
        // With m_award_manager set the level reports its deeds to it instead of the recording stand-in.
        void loadShippedLevel(Int number)
        {
            m_game.reset();
            cScavenger::freeAll();
            m_screens = RecordingScreens();
            sLevelInfo info;
            info.m_level = number;
            info.m_district = (number - 1) / 10;
            info.m_last_level = kShippedLevels;
            m_game.reset(new cGame(info));
            iLevelAwards* awards = m_award_manager ? static_cast<iLevelAwards*>(m_award_manager) : &m_screens;
            m_game->setInterfaces({&m_screens, &m_screens, &m_screens, awards, &m_screens, &m_screens, &m_screens});
            for (Int step = 0; step < 100000 && !gameCall("a loading step", [this] { return m_game->processLoad(); }); ++step)
            {
            }
        }

        // Level `number` for a player who has finished the levels before it and read no tip: the
        // level reports to its own interface and to a tutorial made afresh for the profile.
        void loadShippedLevelWithTutorial(Int number)
        {
            m_game.reset();
            cScavenger::freeAll();
            m_tutorial.reset();
            clearTutorAllowedViews();
            clearTutorAllowedUnits();
            for (Int tip = 0; tip < TIPS_COUNT; ++tip)
                cProfile::setIntProperty("tut_" + std::to_string(tip), 0);
            cProfile::setIntProperty("MaxLaunchedLvl", number - 1);
            cProfile::setIntProperty("MaxFinishedLvl", number - 1);
            cProfile::setIntProperty("OpenedLevel", number);
            m_tutorial.reset(new cTutorialManager());
            loadShippedLevel(number);
            iLevelAwards* awards = m_award_manager ? static_cast<iLevelAwards*>(m_award_manager) : &m_screens;
            m_game->setInterfaces({m_game->m_level_ui, &m_screens, nullptr, awards, &m_screens, &m_screens, &m_screens});
        }

        // start(), then frames until the level is ready to be played (bounded).
        Bool startLevel(Float dt = 1.0f / 60.0f)
        {
            gameCall("the level's start", [this] { m_game->start(); });
            for (Int i = 0; i < 100 && m_game->m_game_state < READY; ++i)
                frame(dt);
            return m_game->m_game_state >= READY;
        }

        void frame(Float dt)
        {
            gameCall("a frame", [dt] { cEngine::getSingleton().update(dt); });
        }

        // The recorded win played on the loaded level; at a player's pace it follows the tutorial.
        sSolutionRun playSolution(const sSolution& solution, Float most, Float dt, Bool follow_tutorial = false,
                                  Bool at_players_pace = false)
        {
            cSolutionPlayer player(*m_game, [this](Float step) { frame(step); });
            if (follow_tutorial)
                player.followTutorial();
            if (at_players_pace)
                player.atPlayersPace();
            return player.play(solution, most, dt);
        }

        void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel level, bool, const Ogre::String&,
                           bool&) override
        {
            if (level == Ogre::LML_CRITICAL || message.find("WARNING") != std::string::npos)
                m_warnings.push_back(message);
        }

        std::unique_ptr<cGameConfig> m_config;
        std::unique_ptr<cUnitsConfig> m_units;
        std::unique_ptr<cGameSounds> m_sounds;
        std::unique_ptr<cGame> m_game;
        std::unique_ptr<cTutorialManager> m_tutorial;
        RecordingScreens m_screens;
        iLevelAwards* m_award_manager = nullptr;
        std::vector<std::string> m_warnings;
    };
}
