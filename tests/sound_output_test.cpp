// What the player would hear: the sound service plays through OpenAL's wave backend, which writes
// the mix into a file, and the samples there must carry the sound at the volume that was asked.
#include "SoundTestSupport.h"
#include "vrxSoundManager.h"
#include "vrxSound.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace vrx::test
{
    namespace
    {
        // One file per process: the test runner starts the cases side by side.
        const std::string kWaveFile =
            std::string(VRX_TEST_BINARY_DIR) + "/sound_output_test." + std::to_string(getpid()) + ".wav";

        struct sCase
        {
            const char* what;
            const char* file;
            Bool music;
            Float kindVolume;
            Float ownVolume;
            // The peak against the same tone played as an effect at full volume.
            Float ratio;
        };
    }

    class SoundOutput : public SoundFixture
    {
    protected:
        static void SetUpTestSuite()
        {
            mixIntoWaveFile(kWaveFile);
        }

        // Starts the service, lets play() start sounds, mixes for a while, stops the service (which
        // closes the device and finishes the file) and returns the samples written.
        std::vector<float> record(const std::function<void(cSoundManager&)>& play)
        {
            std::remove(kWaveFile.c_str());
            std::unique_ptr<cSoundManager> sound(new cSoundManager());
            sound->initialize();
            EXPECT_TRUE(sound->isInitialized());
            const long before = fileSize(kWaveFile);
            play(*sound);
            // The wave backend mixes at its own pace, slower on a busy machine: wait until it has
            // written 0.4 s of the mix since the sounds started, however long that takes.
            const long wanted = before + static_cast<long>(0.4 * 44100) * 2 * 4;
            EXPECT_TRUE(waitUntil([&] { return fileSize(kWaveFile) >= wanted; }, [&] { sound->update(0.005f); },
                                  std::chrono::milliseconds(20000)));
            sound->shutdown();
            m_playing.clear();
            const std::vector<float> samples = readWaveSamples(kWaveFile);
            std::remove(kWaveFile.c_str());
            return samples;
        }

        static void TearDownTestSuite() { std::remove((kWaveFile + ".conf").c_str()); }

        // Handles of the sounds a recording plays, kept until it ends.
        std::vector<SoundPtr> m_playing;

    };

    TEST_F(SoundOutput, ToneAndMusicAreHeardAtTheirVolume)
    {
        const std::vector<float> reference = record([&](cSoundManager& sound) {
            sound.setSoundVolume(1.0f);
            m_playing.push_back(sound.createSound("Sounds/tone.wav", true, true));
        });
        const float full = peakOf(reference);
        // A 0.5 tone from the centre: clearly there and not clipped.
        ASSERT_GT(full, 0.2f);
        ASSERT_LT(full, 0.6f);

        const sCase cases[] = {
            {"effect at a quarter of the effects volume", "Sounds/tone.wav", false, 0.25f, 1.0f, 0.25f},
            {"effect at half its own volume, half the effects volume", "Sounds/tone.wav", false, 0.5f, 0.5f, 0.25f},
            {"streamed music at full volume", "Sounds/tone.wav", true, 1.0f, 1.0f, 1.0f},
            {"streamed music at half the music volume", "Sounds/tone.wav", true, 0.5f, 1.0f, 0.5f},
            {"streamed music at a tenth", "Sounds/tone.wav", true, 0.1f, 1.0f, 0.1f},
        };
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(c.what);
            const std::vector<float> samples = record([&](cSoundManager& sound) {
                c.music ? sound.setMusicVolume(c.kindVolume) : sound.setSoundVolume(c.kindVolume);
                SoundPtr played = c.music ? sound.createMusic(c.file, true, true) : sound.createSound(c.file, true, true);
                ASSERT_TRUE(played);
                played->setVolume(c.ownVolume);
                m_playing.push_back(played);
            });
            EXPECT_NEAR(c.ratio, peakOf(samples) / full, 0.02f);
        }
    }

    TEST_F(SoundOutput, FireAndForgetEffectIsHeardAtTheEffectsVolume)
    {
        const float full = peakOf(record([](cSoundManager& sound) {
            sound.setSoundVolume(1.0f);
            sound.playSound("Sounds/tone.wav");
        }));
        ASSERT_GT(full, 0.2f);
        const float half = peakOf(record([](cSoundManager& sound) {
            sound.setSoundVolume(0.5f);
            sound.playSound("Sounds/tone.wav");
        }));
        EXPECT_NEAR(0.5f, half / full, 0.02f);
    }

    TEST_F(SoundOutput, GameMusicStreamsFromThePack)
    {
        const std::vector<float> samples = record([&](cSoundManager& sound) {
            sound.setMusicVolume(1.0f);
            m_playing.push_back(sound.createMusic("Sounds/music.ogg", true, true));
        });
        EXPECT_GT(peakOf(samples), 0.05f);
        // Stereo: the melody and the chords sit a little apart, so the two channels differ.
        bool channelsDiffer = false;
        for (size_t i = 0; i + 1 < samples.size() && !channelsDiffer; i += 2)
            channelsDiffer = std::fabs(samples[i] - samples[i + 1]) > 0.01f;
        EXPECT_TRUE(channelsDiffer);
    }

    TEST_F(SoundOutput, NothingIsHeardOfAPausedOrStoppedSound)
    {
        for (bool stop : {false, true})
        {
            SCOPED_TRACE(stop ? "stopped" : "paused");
            const std::vector<float> samples = record([&](cSoundManager& sound) {
                SoundPtr music = sound.createMusic("Sounds/tone.wav", false, true);
                ASSERT_TRUE(music);
                m_playing.push_back(music);
                music->play();
                stop ? music->stop() : music->pause();
                // What might have been mixed between the two calls is far less than the tone's run.
            });
            size_t loud = 0;
            for (float s : samples)
                loud += std::fabs(s) > 0.01f ? 1 : 0;
            EXPECT_LT(loud, samples.size() / 10);
        }
    }
}
