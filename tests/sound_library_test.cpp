// Our sound library on OpenAL's silent backend: playing, pausing and stopping static and streamed
// sounds, temporary sounds that go when they end, the pool of audio sources, and the files it
// refuses.
#include "SoundTestSupport.h"

#include <OggSound.h>
#include <OggSoundListener.h>
#include <OggSoundManager.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace vrx::test
{
    namespace
    {
        class cRecordingListener : public oggsound::iOggSoundListener
        {
        public:
            void soundFinished(oggsound::cOggSound*) override { events.push_back("finished"); }
            void soundDestroyed(oggsound::cOggSound*) override { events.push_back("destroyed"); }
            std::vector<std::string> events;
        };

        struct sBadFile
        {
            const char* name;
            std::string bytes;
            const char* fault;
        };

        std::string withByte(std::string bytes, size_t at, char value)
        {
            bytes[at] = value;
            return bytes;
        }

        const std::string kTone = toneWav(0.2, 440.0, 0.5);

        const std::vector<sBadFile> kBadFiles = {
            {"Sounds/empty.wav", "", "unknown sound format"},
            {"Sounds/text.wav", "just some text, not a sound", "unknown sound format"},
            {"Sounds/riff_avi.wav", withByte(kTone, 8, 'A'), "not a RIFF WAVE file"},
            {"Sounds/short_fmt.wav", kTone.substr(0, 30), "format chunk too short"},
            {"Sounds/float.wav", withByte(kTone, 20, 3), "only 8- and 16-bit PCM is played"},
            {"Sounds/24bit.wav", withByte(kTone, 34, 24), "only 8- and 16-bit PCM is played"},
            {"Sounds/six_channels.wav", withByte(kTone, 22, 6), "unsupported channel count or sample rate"},
            {"Sounds/no_data.wav", kTone.substr(0, 36), "no data chunk"},
            {"Sounds/fake.ogg", "OggS" + std::string(200, 'x'), "not an Ogg Vorbis stream"},
        };
    }

    class SoundLibrary : public SoundFixture
    {
    protected:
        static void SetUpTestSuite() { setenv("ALSOFT_DRIVERS", "null", 1); }

        void SetUp() override
        {
            SoundFixture::SetUp();
            m_library.reset(new oggsound::cOggSoundManager());
            ASSERT_TRUE(m_library->init("", 2));
            m_library->setResourceGroupName("GameData");
        }

        void TearDown() override
        {
            m_library.reset();
            SoundFixture::TearDown();
        }

        void writeSounds() override
        {
            for (const sBadFile& bad : kBadFiles)
                writeSound(bad.name, bad.bytes);
            // A data chunk that claims more than the file holds plays what is there.
            std::string cut = toneWav(0.5, 440.0, 0.5);
            writeSound("Sounds/cut.wav", cut.substr(0, cut.size() / 2));
            writeSound("Sounds/stereo8.wav", toneWav(0.25, 440.0, 0.5, 2, 8, 22050));
        }

        void update() { m_library->update(0.01f); }

        std::unique_ptr<oggsound::cOggSoundManager> m_library;
    };

    TEST_F(SoundLibrary, PauseKeepsThePlaceAndStopRewindsAndFreesTheSource)
    {
        for (bool streamed : {false, true})
        {
            SCOPED_TRACE(streamed ? "streamed" : "static");
            oggsound::cOggSound* sound = m_library->createSound("tone", "Sounds/tone.wav", streamed, true);
            ASSERT_NE(nullptr, sound);
            sound->play();
            EXPECT_TRUE(sound->isPlaying());
            ASSERT_TRUE(waitUntil([&] { return sound->getPlayPosition() > 0.05f; }));

            sound->pause();
            EXPECT_TRUE(sound->isPaused());
            const float paused = sound->getPlayPosition();
            playFor(std::chrono::milliseconds(100));
            EXPECT_FLOAT_EQ(paused, sound->getPlayPosition());

            sound->play();
            EXPECT_TRUE(sound->isPlaying());
            EXPECT_TRUE(waitUntil([&] { return sound->getPlayPosition() > paused + 0.05f; }));

            sound->stop();
            EXPECT_TRUE(sound->isStopped());
            EXPECT_EQ(0.0f, sound->getPlayPosition());
            EXPECT_EQ(m_library->getSourceCount(), m_library->getFreeSourceCount());
            m_library->destroySound(sound);
        }
    }

    TEST_F(SoundLibrary, TemporarySoundIsFreedWhenItEndsAfterItsNotices)
    {
        for (bool streamed : {false, true})
        {
            SCOPED_TRACE(streamed ? "streamed" : "static");
            cRecordingListener listener;
            oggsound::cOggSound* sound = m_library->createSound("blip", "Sounds/short.wav", streamed, false);
            ASSERT_NE(nullptr, sound);
            sound->setListener(&listener);
            sound->markTemporary();
            sound->play();
            EXPECT_TRUE(waitUntil([&] { return !m_library->hasSound("blip"); }, [&] { update(); }));
            EXPECT_EQ((std::vector<std::string>{"finished", "destroyed"}), listener.events);
            EXPECT_EQ(m_library->getSourceCount(), m_library->getFreeSourceCount());
        }
    }

    TEST_F(SoundLibrary, FinishedSoundThatIsNotTemporaryStaysAndPlaysAgain)
    {
        cRecordingListener listener;
        oggsound::cOggSound* sound = m_library->createSound("blip", "Sounds/short.wav", false, false);
        ASSERT_NE(nullptr, sound);
        sound->setListener(&listener);
        sound->play();
        ASSERT_TRUE(waitUntil([&] { return !listener.events.empty(); }, [&] { update(); }));
        EXPECT_EQ(std::vector<std::string>{"finished"}, listener.events);
        EXPECT_TRUE(sound->isStopped());
        sound->play();
        EXPECT_TRUE(sound->isPlaying());
        m_library->destroySound(sound);
        EXPECT_EQ((std::vector<std::string>{"finished", "destroyed"}), listener.events);
    }

    TEST_F(SoundLibrary, LoopingStreamGoesRoundWithoutStopping)
    {
        oggsound::cOggSound* sound = m_library->createSound("loop", "Sounds/short.wav", true, true);
        ASSERT_NE(nullptr, sound);
        sound->play();
        // The 50 ms file comes round many times while the stream plays on.
        int wraps = 0;
        float last = 0.0f;
        waitUntil(
            [&] {
                const float now = sound->getPlayPosition();
                if (now < last)
                    ++wraps;
                last = now;
                return wraps >= 3 || !sound->isPlaying();
            },
            [&] { update(); });
        EXPECT_GE(wraps, 3);
        EXPECT_TRUE(sound->isPlaying());
    }

    TEST_F(SoundLibrary, MusicFromThePackSeeksAndGoesRoundToItsStart)
    {
        oggsound::cOggSound* music = m_library->createSound("music", "Sounds/music.ogg", true, true);
        ASSERT_NE(nullptr, music);
        music->setPlayPosition(23.8f);
        music->play();
        EXPECT_GE(music->getPlayPosition(), 23.7f);
        EXPECT_TRUE(waitUntil([&] { return music->getPlayPosition() < 1.0f; }, [&] { update(); }));
        EXPECT_TRUE(music->isPlaying());
    }

    TEST_F(SoundLibrary, PauseAllResumesExactlyWhatWasPlaying)
    {
        oggsound::cOggSound* playing = m_library->createSound("playing", "Sounds/tone.wav", false, true);
        oggsound::cOggSound* paused = m_library->createSound("paused", "Sounds/tone.wav", true, true);
        oggsound::cOggSound* stopped = m_library->createSound("stopped", "Sounds/short.wav", false, false);
        ASSERT_TRUE(playing && paused && stopped);
        playing->play();
        paused->play();
        paused->pause();

        m_library->pauseAllSounds();
        EXPECT_TRUE(playing->isPaused());
        m_library->resumeAllSounds();
        EXPECT_TRUE(playing->isPlaying());
        EXPECT_TRUE(paused->isPaused());
        EXPECT_TRUE(stopped->isStopped());

        m_library->stopAllSounds();
        EXPECT_TRUE(playing->isStopped());
        EXPECT_TRUE(paused->isStopped());
    }

    TEST_F(SoundLibrary, PoolLimitsHowManyPlayAtOnce)
    {
        oggsound::cOggSound* first = m_library->createSound("first", "Sounds/tone.wav", false, true);
        oggsound::cOggSound* second = m_library->createSound("second", "Sounds/tone.wav", true, true);
        oggsound::cOggSound* third = m_library->createSound("third", "Sounds/tone.wav", false, true);
        ASSERT_TRUE(first && second && third);
        first->play();
        second->play();
        third->play();
        EXPECT_TRUE(third->isStopped());
        EXPECT_EQ(2u, m_library->getSourceCount());

        first->stop();
        third->play();
        EXPECT_TRUE(third->isPlaying());
        EXPECT_EQ(2u, m_library->getSourceCount());
    }

    TEST_F(SoundLibrary, FilesThatCannotBePlayedAreLoggedAndGiveNoSound)
    {
        for (bool streamed : {false, true})
        {
            for (const sBadFile& bad : kBadFiles)
            {
                SCOPED_TRACE(bad.name);
                m_lines.clear();
                EXPECT_EQ(nullptr, m_library->createSound("bad", bad.name, streamed, false));
                EXPECT_EQ(1u, linesWith(std::string("'") + bad.name + "': " + bad.fault).size());
            }
            m_lines.clear();
            EXPECT_EQ(nullptr, m_library->createSound("bad", "Sounds/missing.wav", streamed, false));
            EXPECT_EQ(1u, linesWith("Can't open sound file 'Sounds/missing.wav'").size());
        }
        EXPECT_TRUE(m_library->getSoundNameList().empty());
    }

    TEST_F(SoundLibrary, DecodedLengthFollowsTheData)
    {
        struct sCase
        {
            const char* file;
            float seconds;
        };
        const sCase cases[] = {
            {"Sounds/tone.wav", 1.0f},
            {"Sounds/cut.wav", 0.25f},
            {"Sounds/stereo8.wav", 0.25f},
            {"Sounds/music.ogg", 24.0f},
        };
        for (bool streamed : {false, true})
        {
            for (const sCase& c : cases)
            {
                SCOPED_TRACE(c.file);
                oggsound::cOggSound* sound = m_library->createSound("sound", c.file, streamed, false);
                ASSERT_NE(nullptr, sound);
                EXPECT_NEAR(c.seconds, sound->getLength(), 0.01f);
                m_library->destroySound(sound);
            }
        }
    }

    TEST_F(SoundLibrary, NamesAreUnique)
    {
        ASSERT_NE(nullptr, m_library->createSound("name", "Sounds/tone.wav", false, false));
        EXPECT_EQ(nullptr, m_library->createSound("name", "Sounds/short.wav", false, false));
        EXPECT_EQ(1u, linesWith("A sound named 'name' already exists").size());
    }
}
