// The engine's sound service on OpenAL's silent backend: volumes from and back to the settings,
// the play switch from the constants, the gain each sound plays at, the kind-wide operations and
// enable switches, missing files, a library that cannot start, and the game pausing all sound
// while it lacks focus.
#include "AppDelegate.h"
#include "SoundTestSupport.h"
#include "vrxConstants.h"
#include "vrxMusicResourceManager.h"
#include "vrxSettings.h"
#include "vrxSound.h"
#include "vrxSoundManager.h"
#include "vrxSoundResourceManager.h"

#include <OggSound.h>
#include <OggSoundManager.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace vrx::test
{
    namespace
    {
        // An empty key string leaves out the sound element entirely, so the service uses its
        // defaults.
        String settingsXml(const String& soundKeys)
        {
            return "<main><graph vsync=\"1\"/>" + (soundKeys.empty() ? String() : "<sound " + soundKeys + "/>") + "</main>";
        }

        String constantsXml(const String& soundKeys)
        {
            return "<constants>" + (soundKeys.empty() ? String() : "<sound " + soundKeys + "/>") + "</constants>";
        }

        // The gain the library plays a sound at.
        Float libraryGain(const SoundPtr& sound) { return sound->getLibrarySound()->getVolume(); }

        UInt storedVolume(iSettings& settings, const String& key)
        {
            // Reads back what the service wrote to the settings' sound section.
            UInt value = 12345;
            settings.getProperty("sound", key, value);
            return value;
        }
    }

    class SoundManager : public SoundFixture
    {
    protected:
        // Selects the silent null driver before any library starts.
        static void SetUpTestSuite() { setenv("ALSOFT_DRIVERS", "null", 1); }

        void writeSounds() override
        {
            // Folders: absent has no sound keys, stored29 and full hold volumes, and play and
            // silent set the constants' no_play switch.
            writeSound("absent/settings.xml", settingsXml(""));
            writeSound("absent/constants.xml", constantsXml(""));
            writeSound("stored29/settings.xml", settingsXml("music_volume=\"29\" sound_volume=\"28\""));
            writeSound("full/settings.xml", settingsXml("music_volume=\"100\" sound_volume=\"0\""));
            writeSound("play/constants.xml", constantsXml("no_play=\"true\""));
            writeSound("silent/constants.xml", constantsXml("no_play=\"false\""));
        }

        void TearDown() override
        {
            // The service shuts down before the settings and constants it reads are destroyed.
            if (m_sound)
                m_sound->shutdown();
            m_sound.reset();
            m_constants.reset();
            m_settings.reset();
            SoundFixture::TearDown();
        }

        // Starts the service with the settings and constants of the given folders.
        void start(const String& settingsFolder = "absent", const String& constantsFolder = "absent")
        {
            // The old settings and constants are released before new ones load. An ASSERT failure
            // here returns only from this helper, not from the test.
            m_settings.reset();
            m_constants.reset();
            m_settings.reset(new cSettings(settingsFolder + "/settings.xml", m_dir + "/user"));
            m_settings->load();
            m_constants.reset(new cConstants());
            m_constants->load(constantsFolder + "/constants.xml");
            m_sound.reset(new cSoundManager());
            m_sound->initialize();
            ASSERT_TRUE(m_sound->isInitialized());
        }

        void stopService()
        {
            // The volume test reads the stored values only after this call, which writes them
            // back.
            m_sound->shutdown();
            m_sound.reset();
        }

        // Valid only while the service runs: after shutdown the singleton pointer is null.
        oggsound::cOggSoundManager& library() { return *oggsound::cOggSoundManager::getSingletonPtr(); }

        // The library sounds of one kind, by name.
        std::vector<oggsound::cOggSound*> librarySounds(Bool music)
        {
            std::vector<oggsound::cOggSound*> found;
            for (const String& name : library().getSoundNameList())
            {
                // Sorts by isStreamed, so the tests that use it make their effects non-streamed.
                if (library().getSound(name)->isStreamed() == music)
                    found.push_back(library().getSound(name));
            }
            return found;
        }

        std::unique_ptr<cSettings> m_settings;
        std::unique_ptr<cConstants> m_constants;
        std::unique_ptr<cSoundManager> m_sound;
    };

    TEST_F(SoundManager, VolumesComeFromTheSettingsAndGoBackCutTowardZero)
    {
        struct sCase
        {
            const char* folder;
            Float music;
            Float sound;
            UInt musicStored;
            UInt soundStored;
        };
        // A stored 29 is held as a float just below 0.29 and so goes back as 28, which then stays.
        const sCase cases[] = {
            {"absent", 0.5f, 0.5f, 50, 50},
            {"stored29", 0.29f, 0.28f, 28, 28},
            {"full", 1.0f, 0.0f, 100, 0},
        };
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(c.folder);
            start(c.folder);
            EXPECT_FLOAT_EQ(c.music, m_sound->getMusicVolume());
            EXPECT_FLOAT_EQ(c.sound, m_sound->getSoundVolume());
            stopService();
            EXPECT_EQ(c.musicStored, storedVolume(*m_settings, "music_volume"));
            EXPECT_EQ(c.soundStored, storedVolume(*m_settings, "sound_volume"));
        }
    }

    TEST_F(SoundManager, PlaySwitchComesFromTheConstants)
    {
        struct sCase
        {
            const char* folder;
            Bool enabled;
        };
        const sCase cases[] = {{"absent", true}, {"play", true}, {"silent", false}};
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(c.folder);
            start("absent", c.folder);
            EXPECT_EQ(c.enabled, m_sound->isSoundEnabled());
            EXPECT_EQ(c.enabled, m_sound->isMusicEnabled());
            SoundPtr effect = m_sound->createSound("Sounds/tone.wav", true, false);
            SoundPtr music = m_sound->createMusic("Sounds/tone.wav", true, false);
            EXPECT_EQ(c.enabled, bool(effect));
            EXPECT_EQ(c.enabled, bool(music));
            m_sound->playSound("Sounds/short.wav");
            // When enabled, the library holds the effect, the music and the fire-and-forget sound.
            EXPECT_EQ(c.enabled ? 3u : 0u, library().getSoundNameList().size());
            stopService();
        }
    }

    TEST_F(SoundManager, SoundPlaysAtItsOwnVolumeTimesItsKindsVolume)
    {
        start();
        m_sound->setSoundVolume(0.8f);
        m_sound->setMusicVolume(0.3f);
        SoundPtr effect = m_sound->createSound("Sounds/tone.wav", false, true);
        SoundPtr music = m_sound->createMusic("Sounds/tone.wav", false, true);
        ASSERT_TRUE(effect && music);
        EXPECT_FALSE(effect->isMusic());
        EXPECT_TRUE(music->isMusic());
        // A new sound's own volume leaves the library gain at its kind's volume: 0.8 and 0.3.
        EXPECT_FLOAT_EQ(0.8f, libraryGain(effect));
        EXPECT_FLOAT_EQ(0.3f, libraryGain(music));

        effect->setVolume(0.5f);
        music->setVolume(0.5f);
        // Gains multiply: 0.8 × 0.5 = 0.4 and 0.3 × 0.5 = 0.15.
        EXPECT_FLOAT_EQ(0.4f, libraryGain(effect));
        EXPECT_FLOAT_EQ(0.15f, libraryGain(music));

        m_sound->setSoundVolume(0.5f);
        m_sound->playSound("Sounds/tone.wav");
        // Changing the effects volume recomputes existing effects, 0.5 × 0.5 = 0.25, and leaves
        // music alone.
        EXPECT_FLOAT_EQ(0.25f, libraryGain(effect));
        EXPECT_FLOAT_EQ(0.15f, libraryGain(music));
        for (oggsound::cOggSound* sound : librarySounds(false))
        {
            if (sound != effect->getLibrarySound())
            {
                // The fire-and-forget effect plays at the effects volume alone, 0.5.
                EXPECT_FLOAT_EQ(0.5f, sound->getVolume()) << "the fire-and-forget effect";
            }
        }
    }

    TEST_F(SoundManager, KindWideOperationsReachOnlyTheirKindIncludingResources)
    {
        start();
        cMusicResourceManager musicResources;
        // Music loaded through the resource manager must count as music for the kind-wide calls.
        Ogre::ResourcePtr declared = musicResources.createResource("Sounds/music.ogg", "GameData");
        declared->load();
        SoundPtr resourceMusic = Ogre::static_pointer_cast<cSound>(declared);
        ASSERT_NE(nullptr, resourceMusic->getLibrarySound());
        resourceMusic->play();
        SoundPtr music = m_sound->createMusic("Sounds/tone.wav", true, true);
        SoundPtr effect = m_sound->createSound("Sounds/tone.wav", true, true);
        ASSERT_TRUE(music && effect);

        m_sound->pauseMusic();
        EXPECT_TRUE(resourceMusic->isPaused());
        EXPECT_TRUE(music->isPaused());
        EXPECT_TRUE(effect->isPlaying());
        m_sound->resumeMusic();
        EXPECT_TRUE(resourceMusic->isPlaying());
        EXPECT_TRUE(music->isPlaying());

        // Resuming effects starts the stopped ones again.
        m_sound->stopSounds();
        EXPECT_FALSE(effect->isPlaying());
        EXPECT_TRUE(music->isPlaying());
        m_sound->resumeSounds();
        EXPECT_TRUE(effect->isPlaying());

        m_sound->enableMusic(false);
        EXPECT_FALSE(resourceMusic->isPlaying());
        EXPECT_FALSE(music->isPlaying());
        EXPECT_TRUE(effect->isPlaying());
        EXPECT_FALSE(m_sound->createMusic("Sounds/tone.wav", true, true));
        EXPECT_TRUE(m_sound->createSound("Sounds/tone.wav", false, false));

        m_sound->enableSound(false);
        EXPECT_FALSE(effect->isPlaying());
        EXPECT_FALSE(m_sound->createSound("Sounds/tone.wav", false, false));
        // Disabling stops new sounds, not the resuming of existing ones.
        m_sound->resumeSounds();
        EXPECT_TRUE(effect->isPlaying());

        // Releases the handle and unloads before removeAll, so the manager drops the resource with
        // no other holders.
        resourceMusic.reset();
        declared->unload();
        declared.reset();
        musicResources.removeAll();
    }

    TEST_F(SoundManager, NamesCountOnAcrossEveryKindOfSound)
    {
        start();
        cSoundResourceManager soundResources;
        const String before = cSoundManager::generateSoundName();
        // generateSoundName uses up one number, so the next three sounds take the three numbers
        // after it, whichever way they are made.
        const unsigned long first = std::stoul(before.substr(6)) + 1;
        EXPECT_EQ("Sound_", before.substr(0, 6));

        m_sound->playSound("Sounds/tone.wav");
        SoundPtr effect = m_sound->createSound("Sounds/tone.wav", false, false);
        Ogre::ResourcePtr declared = soundResources.createResource("Sounds/short.wav", "GameData");
        declared->load();

        const Ogre::StringVector names = library().getSoundNameList();
        for (unsigned long n = first; n < first + 3; ++n)
            EXPECT_NE(names.end(), std::find(names.begin(), names.end(), "Sound_" + std::to_string(n))) << n;
        EXPECT_FALSE(Ogre::static_pointer_cast<cSound>(declared)->isMusic());
        declared.reset();
        soundResources.removeAll();
    }

    TEST_F(SoundManager, MissingFileIsLoggedAndPlaysNothing)
    {
        start();
        m_sound->playSound("Sounds/none.wav");
        EXPECT_FALSE(m_sound->createSound("Sounds/none.wav", true, false));
        EXPECT_FALSE(m_sound->createMusic("Sounds/none.ogg", true, true));
        EXPECT_TRUE(library().getSoundNameList().empty());
        // The WAV is logged twice, once by playSound and once by createSound; the Ogg file once.
        EXPECT_EQ(2u, linesWith("Can't open sound file 'Sounds/none.wav'").size());
        EXPECT_EQ(1u, linesWith("Can't open sound file 'Sounds/none.ogg'").size());
    }

    TEST_F(SoundManager, FireAndForgetEffectGoesWhenItEnds)
    {
        start();
        m_sound->playSound("Sounds/short.wav");
        ASSERT_EQ(1u, library().getSoundNameList().size());
        // Only the service's update lets the library free the finished effect.
        EXPECT_TRUE(waitUntil([&] { return library().getSoundNameList().empty(); }, [&] { m_sound->update(0.01f); }));
    }

    TEST_F(SoundManager, ShutdownTakesTheLibrarySoundsAndLeavesHandlesHarmless)
    {
        start();
        SoundPtr music = m_sound->createMusic("Sounds/tone.wav", true, true);
        ASSERT_TRUE(music);
        stopService();
        // Shutdown detaches handles from library sounds and removes the library.
        EXPECT_EQ(nullptr, music->getLibrarySound());
        EXPECT_EQ(nullptr, oggsound::cOggSoundManager::getSingletonPtr());
        music->play();
        EXPECT_FALSE(music->isPlaying());
        music->setVolume(0.5f);
        // A detached handle still keeps its own volume and kind.
        EXPECT_FLOAT_EQ(0.5f, music->getVolume());
        EXPECT_TRUE(music->isMusic());
    }

    TEST_F(SoundManager, LibraryThatCannotStartLeavesTheGameSilent)
    {
        // OpenAL reads its backend list once per process, so the failing start runs in a fresh one.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // The child process exits with 0 only if every check holds. Before it starts, the volumes
        // read 1.0.
        EXPECT_EXIT(
            {
                setenv("ALSOFT_DRIVERS", "no_such_backend", 1);
                m_settings.reset(new cSettings("stored29/settings.xml", m_dir + "/user"));
                m_settings->load();
                cSoundManager sound;
                sound.initialize();
                bool silent = !sound.isInitialized() && linesWith("Error: Sound system not initialized").size() == 1;
                silent = silent && sound.getMusicVolume() == 1.0f && sound.getSoundVolume() == 1.0f;
                sound.playSound("Sounds/tone.wav");
                silent = silent && !sound.createSound("Sounds/tone.wav", true, false) &&
                         !sound.createMusic("Sounds/tone.wav", true, false);
                sound.pauseAll();
                sound.stopMusic();
                sound.update(0.1f);
                sound.shutdown();
                // The player's stored volumes are not replaced by the silent run's.
                silent = silent && storedVolume(*m_settings, "music_volume") == 29;
                std::exit(silent ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }

    TEST_F(SoundManager, GamePausesAllSoundWhileItLacksFocus)
    {
        start();
        cAppDelegate game;
        SoundPtr music = m_sound->createMusic("Sounds/tone.wav", true, true);
        SoundPtr effect = m_sound->createSound("Sounds/tone.wav", true, true);
        SoundPtr pausedBefore = m_sound->createSound("Sounds/tone.wav", true, true);
        pausedBefore->pause();

        // Losing focus pauses everything playing, and regaining it resumes only what it paused.
        game.onFocusChanged(false);
        EXPECT_TRUE(music->isPaused());
        EXPECT_TRUE(effect->isPaused());
        game.onFocusChanged(true);
        EXPECT_TRUE(music->isPlaying());
        EXPECT_TRUE(effect->isPlaying());
        EXPECT_TRUE(pausedBefore->isPaused());

        // Going to the background pauses music the same way.
        game.onBackgroundChange(true);
        EXPECT_TRUE(music->isPaused());
        game.onBackgroundChange(false);
        EXPECT_TRUE(music->isPlaying());
    }
}
