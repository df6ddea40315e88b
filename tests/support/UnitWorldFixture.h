// Units on a bare level without a window: the game's sounds over a stand-in that records what it is
// asked to play, the game configuration and the unit types given as text, and a bare cGame.
#pragma once

#include "EffectsFixture.h"
#include "Game.h"
#include "GameConfig.h"
#include "GameSounds.h"
#include "RecordingSoundManager.h"
#include "Units/UnitsConfig.h"
#include "ui/utils/uiScavenger.h"

#include <memory>

namespace vrx::test
{
    class UnitWorldFixture : public EffectsFixture
    {
    protected:
        // Builds the world from "GameSounds.xml", "GameConfig.xml" and the types file, given as text.
        void makeWorld(const std::string& sounds, const String& config, const String& types)
        {
            writeGameFile("GameSounds.xml", sounds);
            m_sound_manager.reset(new cRecordingSoundManager());
            m_sounds.reset(new cGameSounds());
            m_config.reset(new cGameConfig(element(config)));
            m_units.reset(new cUnitsConfig(element(types)));
            m_game.reset(bareLevel());
        }

        void TearDown() override
        {
            m_game.reset();
            cScavenger::freeAll();
            m_units.reset();
            m_config.reset();
            m_sounds.reset();
            m_sound_manager.reset();
            EffectsFixture::TearDown();
        }

        std::unique_ptr<cRecordingSoundManager> m_sound_manager;
        std::unique_ptr<cGameSounds> m_sounds;
        std::unique_ptr<cGameConfig> m_config;
        std::unique_ptr<cUnitsConfig> m_units;
        std::unique_ptr<cGame> m_game;
    };
}
