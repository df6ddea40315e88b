// A bare level to run actions on, headless: the game configuration and the unit types the test
// gives (or small defaults), the level's prototypes that actions copy ("UnitProgress" with a cancel
// button (its icon pictures need a renderer, so it has none), "DustEffect", "FireworksEffect"), a controlled clock through frame(),
// the seeded generator, and a recording sound manager. The level is ready to be played.
#pragma once

#include "EffectsFixture.h"
#include "Controllers/ActionItem.h"
#include "Controllers/GameController.h"
#include "Game.h"
#include "GameConfig.h"
#include "GameSounds.h"
#include "RecordingSoundManager.h"
#include "UI/UIButton.h"
#include "UI/UnitProgress.h"
#include "Units/Unit.h"
#include "Units/UnitsConfig.h"

#include <OgreDataStream.h>

#include <memory>
#include <string>

namespace vrx::test
{
    class ActionsFixture : public EffectsFixture
    {
    protected:
        static constexpr const char* kGameFile = R"(<Game cell_offset_right='1 0' cell_offset_down='0 1'>
            <UnitProgress Size="40 6" ProgressMaxValue="1" ProgressCurrentValue="0">
                <Icon Size="16 16"/><Text Localized="false"/><CancelBtn Size="12 12" Visible="false"/>
                <RoundProgress Size="24 24" AnimColumns="8" FramesCount="8"/>
            </UnitProgress>
            <DustEffect Size="10 10"/>
            <FireworksEffect Size="10 10"/>
        </Game>)";

        static constexpr const char* kDefaultConfig =
            R"(<GameConfig auto_rent_time="0"><UI feature_show_time="0.5" UsePyro="false"/></GameConfig>)";

        static constexpr const char* kDefaultTypes = R"(<Units><U Name="Money"/><U Name="Men"/>
            <U Name="Hut" Category="house" Size="1 1"><Upgrades><L UpgradeTime="4"/></Upgrades></U>
            </Units>)";

        // config and types are the texts of "GameConfig.xml" and the unit types file.
        void SetUpLevel(const char* config = kDefaultConfig, const char* types = kDefaultTypes)
        {
            EffectsFixture::SetUp();
            writeGameFile("GameSounds.xml", "<GameSounds><Sounds/></GameSounds>");
            m_sound_manager.reset(new cRecordingSoundManager());
            m_sounds.reset(new cGameSounds());
            m_config.reset(new cGameConfig(element(config)));
            m_units.reset(new cUnitsConfig(element(types)));
            writeGameFile("Game.xml", kGameFile);
            writeGameFile("Levels/n1.xml", "<Level/>");
            writeFlyingTextFiles();
            sLevelInfo info;
            info.m_level = 1;
            m_game.reset(new cGame(info));
            m_game->show();
            m_game->enable();
            m_game->m_game_state = READY;
        }

        void SetUp() override { SetUpLevel(); }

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

        GameController& controller() { return m_game->gameController(); }

        // One frame of a level being played: the clock, the controller, the views.
        void play(Float dt)
        {
            gameCall("a frame", [this, dt] {
                m_time->update(dt);
                controller().Update();
                m_logic->update(dt);
            });
        }

        // A unit of the type on the level's unit list.
        cUnitPtr place(const String& type, Bool player = true, Vector2 cell = Vector2::ZERO)
        {
            cUnitPtr unit = cUnit::createUnit("", m_units->unitIntType(type), 0, m_game->cellCenterPoint(cell));
            unit->setCellPos(cell);
            unit->setPlayer(player);
            unit->setState(US_IDLE, true);
            m_game->m_units.push_back(unit);
            return unit;
        }

        // The bytes a writer puts into a memory stream.
        template <class Writer>
        static std::string bytesOf(Writer write)
        {
            Ogre::MemoryDataStream stream(1 << 16);
            write(stream);
            return std::string(static_cast<const char*>(static_cast<const void*>(stream.getPtr())), stream.tell());
        }

        // A stream over bytes, named as a save is in the log.
        static Ogre::MemoryDataStream streamOf(std::string& bytes)
        {
            return Ogre::MemoryDataStream("test.sav", &bytes[0], bytes.size(), false, true);
        }

        // Clicks the cancel button of an action's display the way the button calls back.
        static void clickCancel(const ActionItemPtr& action)
        {
            cUIButton* button = action->progress()->cancelButton();
            gameCall("a click on Cancel", [button] { button->getOnClick()(button); });
        }

        std::unique_ptr<cRecordingSoundManager> m_sound_manager;
        std::unique_ptr<cGameSounds> m_sounds;
        std::unique_ptr<cGameConfig> m_config;
        std::unique_ptr<cUnitsConfig> m_units;
        std::unique_ptr<cGame> m_game;
    };
}
