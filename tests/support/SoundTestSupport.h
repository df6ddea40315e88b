// What the sound tests share: test tones written as WAV bytes, a data folder in "GameData" holding
// them beside the game's "Sounds.pack", a bounded wait that keeps the sound service updated, and
// OpenAL's wave backend with the samples it wrote.
#pragma once

#include "ConfigFixture.h"

#include <OgreResourceGroupManager.h>

#include <chrono>
#include <cstdlib>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

namespace vrx::test
{
    inline void putLE(std::string& out, std::uint32_t value, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            out += static_cast<char>((value >> (8 * i)) & 0xFF);
    }

    // A PCM WAV file of a sine tone; every channel carries the same tone.
    inline std::string toneWav(double seconds, double frequency, double amplitude, int channels = 1, int bits = 16,
                               int rate = 44100)
    {
        const std::uint32_t frames = static_cast<std::uint32_t>(seconds * rate);
        const std::uint32_t dataBytes = frames * channels * (bits / 8);
        std::string out = "RIFF";
        putLE(out, 36 + dataBytes, 4);
        out += "WAVEfmt ";
        putLE(out, 16, 4);
        putLE(out, 1, 2);
        putLE(out, channels, 2);
        putLE(out, rate, 4);
        putLE(out, rate * channels * (bits / 8), 4);
        putLE(out, channels * (bits / 8), 2);
        putLE(out, bits, 2);
        out += "data";
        putLE(out, dataBytes, 4);
        for (std::uint32_t i = 0; i < frames; ++i)
        {
            const double v = amplitude * std::sin(2.0 * M_PI * frequency * i / rate);
            for (int c = 0; c < channels; ++c)
            {
                if (bits == 8)
                    putLE(out, static_cast<std::uint32_t>(128 + std::lround(v * 127)), 1);
                else
                    putLE(out, static_cast<std::uint32_t>(static_cast<std::int16_t>(std::lround(v * 32767))), 2);
            }
        }
        return out;
    }

    // Calls update until done() holds, at most for limit; the answer is done() at the end. The
    // limit only keeps a broken build from hanging: nothing is asserted about speed.
    inline bool waitUntil(const std::function<bool()>& done, const std::function<void()>& update = {},
                          std::chrono::milliseconds limit = std::chrono::milliseconds(10000))
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done() && std::chrono::steady_clock::now() < end)
        {
            if (update)
                update();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }

    // Plays on for a while (the backends mix in real time), keeping the service updated.
    inline void playFor(std::chrono::milliseconds time, const std::function<void()>& update = {})
    {
        waitUntil([] { return false; }, update, time);
    }

    // The 32-bit float samples of a WAVE file written by OpenAL's wave backend, all channels.
    inline std::vector<float> readWaveSamples(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<float> samples;
        size_t at = 12;
        while (at + 8 <= bytes.size())
        {
            std::uint32_t size = 0;
            std::memcpy(&size, bytes.data() + at + 4, 4);
            if (bytes.compare(at, 4, "data") == 0)
            {
                const size_t count = std::min<size_t>(size, bytes.size() - at - 8) / sizeof(float);
                samples.resize(count);
                std::memcpy(samples.data(), bytes.data() + at + 8, count * sizeof(float));
                break;
            }
            at += 8 + size;
        }
        return samples;
    }

    // Sends what OpenAL mixes into the wave file from now on. Call it before OpenAL first starts in
    // the process: it reads its configuration once. The configuration file lies beside the wave file.
    inline void mixIntoWaveFile(const std::string& waveFile)
    {
        const std::string conf = waveFile + ".conf";
        std::ofstream(conf) << "[general]\ndrivers = wave\n[wave]\nfile = " << waveFile << "\n";
        unsetenv("ALSOFT_DRIVERS");
        setenv("ALSOFT_CONF", conf.c_str(), 1);
    }

    // 0 for a file that is not there (yet).
    inline long fileSize(const std::string& path)
    {
        struct stat info;
        return stat(path.c_str(), &info) == 0 ? static_cast<long>(info.st_size) : 0;
    }

    inline float peakOf(const std::vector<float>& samples)
    {
        float peak = 0.0f;
        for (float s : samples)
            peak = std::max(peak, std::fabs(s));
        return peak;
    }

    // A rendering root with "GameData" holding the folder "sounds" of this test's files and the
    // game's own "Sounds.pack".
    class SoundFixture : public ConfigFixture
    {
    protected:
        void SetUp() override
        {
            ConfigFixture::SetUp();
            writeSound("Sounds/tone.wav", toneWav(1.0, 440.0, 0.5));
            writeSound("Sounds/short.wav", toneWav(0.05, 660.0, 0.5));
            writeSounds();
            // Files are written first: a location lists its files when it is added.
            addLocations({"sounds"});
            Ogre::ResourceGroupManager::getSingleton().addResourceLocation(std::string(VRX_TEST_DATA_DIR) + "/Sounds.pack",
                                                                           "Zip", "GameData", true);
        }

        // A test's own files, written before the folder joins the group.
        virtual void writeSounds() {}

        // Writes a file that the sound service finds by the name relative.
        void writeSound(const std::string& relative, const std::string& bytes) { writeData("sounds/" + relative, bytes); }
    };
}
