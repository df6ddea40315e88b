// The game's sounds and music: effects by id with their silence times, ids the data does not know,
// the three music tracks as the screens switch them, and the fade of the level music, on a sound
// service that records what it is asked; then the shipped data on the real service, where every id
// has a file that decodes and the level music is heard until its fade ends.
#include "EffectsFixture.h"
#include "GameConstants.h"
#include "GameSounds.h"
#include "RecordingSoundManager.h"
#include "SoundTestSupport.h"
#include "ui/utils/uiUI.h"
#include "vrxSound.h"
#include "vrxSoundManager.h"

#include <OggSound.h>
#include <OggSoundManager.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace vrx::test
{
    namespace
    {
        const char* const kSoundsXml = "<GameSounds><Sounds>"
                                       "<Sound id='main_menu_music' path='menu.ogg'/>"
                                       "<Sound id='map_music' path='map.ogg'/>"
                                       "<Sound id='game_music' path='level.ogg'/>"
                                       "<Sound id='buy_sell' path='coins.wav'/>"
                                       "<Sound id='rent_cycle' path='rent.wav'/>"
                                       "<Sound id='buy_sell' path='second.wav'/>"
                                       "</Sounds></GameSounds>";
    }

    class GameSounds : public EffectsFixture
    {
    protected:
        void SetUp() override
        {
            EffectsFixture::SetUp();
            m_service.reset(new cRecordingSoundManager());
            writeGameFile("GameSounds.xml", kSoundsXml);
            m_sounds.reset(new cGameSounds());
        }

        void TearDown() override
        {
            m_sounds.reset();
            m_service.reset();
            EffectsFixture::TearDown();
        }

        // Frames of dt seconds adding up to seconds.
        void frames(Float seconds, Float dt)
        {
            for (Float done = 0.0f; done + dt / 2 < seconds; done += dt)
                frame(dt);
        }

        size_t plays() const { return m_service->played.size(); }

        // What the screens do when they start their music.
        void startMenu()
        {
            m_sounds->playMenuMusic(false);
            m_sounds->playLevelMusic(false);
            m_sounds->playMapMusic(false);
            m_sounds->playMenuMusic(true);
        }
        void startMap()
        {
            m_sounds->playMapMusic(false);
            m_sounds->playLevelMusic(false);
            m_sounds->playMenuMusic(false);
            m_sounds->playMapMusic(true);
        }
        void startLevel()
        {
            m_sounds->playMapMusic(false);
            m_sounds->playMenuMusic(false);
            m_sounds->playLevelMusic(false);
            m_sounds->playLevelMusic(true);
        }

        std::unique_ptr<cRecordingSoundManager> m_service;
        std::unique_ptr<cGameSounds> m_sounds;
    };

    TEST_F(GameSounds, RunsEveryFrameThoughHiddenAndDisabled)
    {
        EXPECT_FALSE(m_sounds->isVisible());
        EXPECT_FALSE(m_sounds->isEnabled());
        EXPECT_TRUE(m_sounds->isAbsoluteEnabled());
        EXPECT_EQ(1u, cUI::getAbsoluteSet().count(m_sounds.get()));
    }

    TEST_F(GameSounds, AnEffectRepeatsOnlyAfterItsSilence)
    {
        // Once in one frame; still silent after half the silence; again once it has passed.
        m_sounds->playSingle("buy_sell", 0.1f, 0.0f);
        m_sounds->playSingle("buy_sell", 0.1f, 0.0f);
        EXPECT_EQ((std::vector<String>{"coins.wav"}), m_service->played);
        frame(0.05f);
        m_sounds->playSingle("buy_sell", 0.1f, 0.0f);
        EXPECT_EQ(1u, plays());
        // Another id keeps its own silence.
        m_sounds->playSingle("rent_cycle", 0.1f, 0.0f);
        EXPECT_EQ(2u, plays());
        frame(0.05f);
        m_sounds->playSingle("buy_sell", 0.1f, 0.0f);
        m_sounds->playSingle("rent_cycle", 0.1f, 0.0f);
        EXPECT_EQ((std::vector<String>{"coins.wav", "rent.wav", "coins.wav"}), m_service->played);

        // Without any silence every call plays, and playImmediately never waits.
        frames(0.2f, 0.05f);
        m_service->played.clear();
        for (int i = 0; i < 3; ++i)
        {
            m_sounds->playSingle("buy_sell", 0.0f, 0.0f);
            m_sounds->playImmediately("rent_cycle");
        }
        EXPECT_EQ(6u, plays());
    }

    TEST_F(GameSounds, TheRandomSilenceComesFromTheGamesGenerator)
    {
        for (UInt seed : {3u, 11u, 2024u})
        {
            SCOPED_TRACE(seed);
            frames(1.5f, 0.1f);
            m_service->played.clear();
            seedRandom(seed);
            const Float expected = 0.2f + 1.0f * static_cast<Float>(random()) / RANDOM_MAX;
            seedRandom(seed);
            m_sounds->playSingle("buy_sell", 0.2f, 1.0f);
            Float waited = 0.0f;
            while (plays() < 2 && waited < 2.0f)
            {
                frame(0.01f);
                waited += 0.01f;
                m_sounds->playSingle("buy_sell", 0.2f, 1.0f);
            }
            EXPECT_NEAR(expected, waited, 0.011f);
        }
    }

    TEST_F(GameSounds, AnIdTheDataDoesNotKnowPlaysNothingAndIsLogged)
    {
        m_sounds->playSingle("nope", 0.1f, 0.0f);
        m_sounds->playImmediately("nope");
        EXPECT_FALSE(m_sounds->playMusic("nope"));
        EXPECT_EQ(0u, plays());
        EXPECT_TRUE(m_service->tracks.empty());
        EXPECT_EQ(3u, linesWith("Unknown sound id: nope").size());
        try
        {
            m_sounds->getSound("nope");
            ADD_FAILURE() << "no exception";
        }
        catch (const String& e)
        {
            EXPECT_EQ("Unknown sound id: nope", e);
        }
        // An id given twice keeps its first file.
        EXPECT_EQ("coins.wav", m_sounds->getSound("buy_sell"));
        EXPECT_EQ(1u, linesWith("GameSounds.xml: the sound id \"buy_sell\" is given twice").size());
    }

    TEST_F(GameSounds, EachScreenPlaysItsOwnTrackAlone)
    {
        startMenu();
        EXPECT_EQ((std::vector<String>{"menu.ogg"}), m_service->liveTracks());
        startMap();
        EXPECT_EQ((std::vector<String>{"map.ogg"}), m_service->liveTracks());
        startLevel();
        EXPECT_EQ((std::vector<String>{"level.ogg"}), m_service->liveTracks());
        // Switching on a track that plays goes on with it; the level starting again restarts it.
        const std::weak_ptr<cSound> level = m_service->liveTrack("level.ogg");
        m_sounds->playLevelMusic(true);
        EXPECT_EQ(3u, m_service->tracks.size());
        EXPECT_FALSE(level.expired());
        startLevel();
        EXPECT_EQ(4u, m_service->tracks.size());
        EXPECT_TRUE(level.expired());
        EXPECT_EQ((std::vector<String>{"level.ogg"}), m_service->liveTracks());
        startMenu();
        EXPECT_EQ((std::vector<String>{"menu.ogg"}), m_service->liveTracks());
    }

    TEST_F(GameSounds, TheLevelMusicFadesInAStraightLineAndStops)
    {
        startLevel();
        m_service->liveTrack("level.ogg")->setVolume(0.8f);
        m_sounds->fadeLevelMusic(2.0f);
        frames(1.0f, 0.25f);
        EXPECT_NEAR(0.4f, m_service->liveTrack("level.ogg")->getVolume(), 1e-5f);
        frames(0.75f, 0.25f);
        EXPECT_NEAR(0.1f, m_service->liveTrack("level.ogg")->getVolume(), 1e-5f);
        frame(0.25f);
        EXPECT_TRUE(m_service->liveTracks().empty());
        // The handle is empty: switching the music on starts it anew, at its own volume.
        m_sounds->playLevelMusic(true);
        frame(0.25f);
        EXPECT_FLOAT_EQ(1.0f, m_service->liveTrack("level.ogg")->getVolume());
    }

    TEST_F(GameSounds, AFadeWithoutMusicOrTimeChangesNothing)
    {
        // Without music the countdown runs out with no effect.
        m_sounds->fadeLevelMusic(1.0f);
        frames(1.5f, 0.25f);
        startLevel();
        frames(1.0f, 0.25f);
        EXPECT_FLOAT_EQ(1.0f, m_service->liveTrack("level.ogg")->getVolume());

        // A fade of no time starts nothing.
        m_service->liveTrack("level.ogg")->setVolume(0.8f);
        m_sounds->fadeLevelMusic(0.0f);
        frames(1.0f, 0.25f);
        ASSERT_TRUE(m_service->liveTrack("level.ogg"));
        EXPECT_FLOAT_EQ(0.8f, m_service->liveTrack("level.ogg")->getVolume());
    }

    TEST_F(GameSounds, ALevelTrackStartedDuringAFadeEndsWithIt)
    {
        startLevel();
        m_service->liveTrack("level.ogg")->setVolume(0.8f);
        m_sounds->fadeLevelMusic(2.0f);
        frames(1.0f, 0.25f);
        startLevel();
        frame(0.5f);
        EXPECT_NEAR(0.2f, m_service->liveTrack("level.ogg")->getVolume(), 1e-5f);
        frame(0.5f);
        EXPECT_TRUE(m_service->liveTracks().empty());
    }

    namespace
    {
        // One file per process: the test runner starts the cases side by side.
        const std::string kWaveFile =
            std::string(VRX_TEST_BINARY_DIR) + "/game_sounds_test." + std::to_string(getpid()) + ".wav";
    }

    // The shipped "GameSounds.xml" and sounds on the real sound service, which writes what it mixes
    // into a wave file.
    class GameSoundsHeard : public EffectsFixture
    {
    protected:
        static void SetUpTestSuite()
        {
            mixIntoWaveFile(kWaveFile);
        }

        static void TearDownTestSuite()
        {
            std::remove((kWaveFile + ".conf").c_str());
            std::remove(kWaveFile.c_str());
        }

        void SetUp() override
        {
            EffectsFixture::SetUp();
            for (const char* pack : {"/Data.pack", "/Sounds.pack"})
                Ogre::ResourceGroupManager::getSingleton().addResourceLocation(std::string(VRX_TEST_DATA_DIR) + pack,
                                                                               "Zip", "GameData", true);
            std::remove(kWaveFile.c_str());
            m_service.reset(new cSoundManager());
            m_service->initialize();
            ASSERT_TRUE(m_service->isInitialized());
            m_sounds.reset(new cGameSounds());
        }

        void TearDown() override
        {
            m_sounds.reset();
            if (m_service)
                m_service->shutdown();
            m_service.reset();
            EffectsFixture::TearDown();
        }

        std::unique_ptr<cSoundManager> m_service;
        std::unique_ptr<cGameSounds> m_sounds;
    };

    TEST_F(GameSoundsHeard, EveryIdTheGameNamesHasAFileThatDecodes)
    {
        std::vector<String> ids = {
            SOUND_MAIN_MENU_MUSIC, SOUND_MAP_MUSIC,    SOUND_GAME_MUSIC,  SOUND_BTN_HOVERED,   SOUND_BTN_CLICKED,
            SOUND_UNIT_UPGRADED,   SOUND_UNIT_POWER_OFF, SOUND_POWER_UPGRADE, SOUND_ECO_UPGRADE, SOUND_REPAIR_UNIT,
            SOUND_RENT_CYCLE,      SOUND_BUY_SELL,     SOUND_GAME_GOAL,   SOUND_GOLD_TIME,     SOUND_SILVER_TIME,
            SOUND_BRIEF_PAGE,      SOUND_FANFARE_AWARD, SOUND_FINISH_LEVEL, SOUND_TUTOR_ARROW,
        };
        ids.insert(ids.end(), GOOD_ECO_SOUNDS, GOOD_ECO_SOUNDS + DISTRICTS_COUNT);
        ids.insert(ids.end(), BAD_ECO_SOUNDS, BAD_ECO_SOUNDS + DISTRICTS_COUNT);
        // The suburbs share their ambience.
        EXPECT_EQ(GOOD_ECO_SOUNDS[1], GOOD_ECO_SOUNDS[3]);
        EXPECT_EQ(GOOD_ECO_SOUNDS[1], GOOD_ECO_SOUNDS[4]);
        EXPECT_EQ(BAD_ECO_SOUNDS[1], BAD_ECO_SOUNDS[3]);
        EXPECT_EQ(BAD_ECO_SOUNDS[1], BAD_ECO_SOUNDS[4]);

        oggsound::cOggSoundManager& library = *oggsound::cOggSoundManager::getSingletonPtr();
        for (const String& id : ids)
        {
            SCOPED_TRACE(id);
            String file;
            ASSERT_NO_THROW(file = m_sounds->getSound(id));
            oggsound::cOggSound* sound = library.createSound("decoded", file, false, false);
            ASSERT_NE(nullptr, sound);
            EXPECT_GT(sound->getLength(), 0.03f);
            library.destroySound(sound);
        }
        EXPECT_TRUE(linesWith("GameSounds.xml: ").empty());
    }

    TEST_F(GameSoundsHeard, TheLevelMusicIsHeardUntilItsFadeEnds)
    {
        m_service->setMusicVolume(1.0f);
        // The mixer writes at its own pace, slower on a busy machine: wait for what it has written.
        const long second = 44100 * 2 * 4;
        auto waitFor = [&](long bytes) {
            const long until = fileSize(kWaveFile) + bytes;
            EXPECT_TRUE(waitUntil([&] { return fileSize(kWaveFile) >= until; }, [&] { m_service->update(0.005f); },
                                  std::chrono::milliseconds(20000)));
        };
        waitFor(second / 10);
        const long started = fileSize(kWaveFile);
        m_sounds->playLevelMusic(true);
        waitFor(second / 2);
        const long fading = fileSize(kWaveFile);
        m_sounds->fadeLevelMusic(0.3f);
        for (int i = 0; i < 4; ++i)
        {
            frame(0.1f);
            waitFor(second / 10);
        }
        const long stopped = fileSize(kWaveFile);
        waitFor(second / 2);
        m_sounds.reset();
        m_service->shutdown();
        m_service.reset();

        const std::vector<float> samples = readWaveSamples(kWaveFile);
        const long header = fileSize(kWaveFile) - static_cast<long>(samples.size() * sizeof(float));
        auto part = [&](long from, long to) {
            const size_t first = static_cast<size_t>(std::max(0L, from - header)) / sizeof(float);
            const size_t last = std::min(samples.size(), static_cast<size_t>(std::max(0L, to - header)) / sizeof(float));
            return std::vector<float>(samples.begin() + std::min(first, last), samples.begin() + last);
        };
        EXPECT_GT(peakOf(part(started, fading)), 0.05f);
        // What the mixer had queued when the track stopped has been written a tenth of a second later.
        EXPECT_LT(peakOf(part(stopped + second / 10, fileSize(kWaveFile))), 0.001f);
    }
}
