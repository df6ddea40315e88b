// The sound library's streaming thread beside the main thread, on the engine's sound service. The
// game's music and ambience stream from Sounds.pack while effects from the same pack are opened and
// decoded again and again, and every byte decoded is the one a quiet decode gives; a stream that
// fails part way stops alone and the main thread logs why; an effect or track that a pack cannot
// give is logged and skipped, and the game plays on.
#include "EffectsFixture.h"
#include "GameSounds.h"
#include "SoundTestSupport.h"
#include "vrxSound.h"
#include "vrxSoundManager.h"

#include <OggSound.h>
#include <OggSoundManager.h>
#include <OgreResourceGroupManager.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace vrx::test
{
    namespace
    {
        std::uint32_t zipCrc(const std::string& bytes)
        {
            std::uint32_t crc = 0xFFFFFFFFu;
            for (unsigned char c : bytes)
            {
                crc ^= c;
                for (int bit = 0; bit < 8; ++bit)
                    crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
            }
            return ~crc;
        }

        // Deflated data that gives the first good bytes of the file (as stored blocks) and then a
        // block of the reserved type, which the inflater refuses: a pack damaged part way through.
        std::string deflatedThenBroken(const std::string& bytes, size_t good)
        {
            std::string out;
            for (size_t at = 0; at < good; at += 65535)
            {
                const std::uint32_t size = static_cast<std::uint32_t>(std::min<size_t>(65535, good - at));
                out += '\0';
                putLE(out, size, 2);
                putLE(out, ~size & 0xFFFFu, 2);
                out += bytes.substr(at, size);
            }
            out += '\x07';
            return out;
        }

        struct sPackEntry
        {
            std::string name;
            std::string bytes;
            size_t good;
        };

        // A zip file whose deflated entries break where each entry says.
        std::string brokenPack(const std::vector<sPackEntry>& entries)
        {
            std::string out;
            std::string directory;
            for (const sPackEntry& entry : entries)
            {
                const std::string data = deflatedThenBroken(entry.bytes, entry.good);
                const std::uint32_t offset = static_cast<std::uint32_t>(out.size());
                std::string common;
                putLE(common, 20, 2);
                putLE(common, 0, 2);
                putLE(common, 8, 2);
                putLE(common, 0, 2);
                putLE(common, 0x21, 2);
                putLE(common, zipCrc(entry.bytes), 4);
                putLE(common, static_cast<std::uint32_t>(data.size()), 4);
                putLE(common, static_cast<std::uint32_t>(entry.bytes.size()), 4);
                putLE(common, static_cast<std::uint32_t>(entry.name.size()), 2);
                putLE(common, 0, 2);
                out += "PK\x03\x04" + common + entry.name + data;
                directory += "PK\x01\x02";
                putLE(directory, 20, 2);
                directory += common;
                putLE(directory, 0, 2);
                putLE(directory, 0, 2);
                putLE(directory, 0, 2);
                putLE(directory, 0, 4);
                putLE(directory, offset, 4);
                directory += entry.name;
            }
            const std::uint32_t at = static_cast<std::uint32_t>(out.size());
            out += directory + "PK\x05\x06";
            putLE(out, 0, 4);
            putLE(out, static_cast<std::uint32_t>(entries.size()), 2);
            putLE(out, static_cast<std::uint32_t>(entries.size()), 2);
            putLE(out, static_cast<std::uint32_t>(directory.size()), 4);
            putLE(out, at, 4);
            putLE(out, 0, 2);
            return out;
        }

        const char* const kSoundsXml = "<GameSounds><Sounds>"
                                       "<Sound id='main_menu_music' path='Sounds/broken_late.ogg'/>"
                                       "<Sound id='repair_unit' path='Sounds/broken_late.wav'/>"
                                       "<Sound id='unit_upgraded' path='Sounds/broken_start.wav'/>"
                                       "<Sound id='buy_sell' path='Sounds/coin.wav'/>"
                                       "<Sound id='map_music' path='Sounds/map.ogg'/>"
                                       "</Sounds></GameSounds>";
    }

    class SoundStreaming : public EffectsFixture
    {
    protected:
        static void SetUpTestSuite() { setenv("ALSOFT_DRIVERS", "null", 1); }

        void SetUp() override
        {
            EffectsFixture::SetUp();
            writeGameFile("GameSounds.xml", kSoundsXml);
            Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
            groups.addResourceLocation(std::string(VRX_TEST_DATA_DIR) + "/Sounds.pack", "Zip", "GameData", true);
            const std::string wav = groups.openResource("Sounds/repair_unit.wav", "GameData")->getAsString();
            const std::string ogg = groups.openResource("Sounds/bad_eco_suburb.ogg", "GameData")->getAsString();
            ASSERT_GT(wav.size(), 4000u);
            ASSERT_GT(ogg.size(), 9000u);
            writeData("packs/Broken.pack", brokenPack({{"Sounds/broken_start.wav", wav, 0},
                                                        {"Sounds/broken_late.wav", wav, 3000},
                                                        {"Sounds/broken_late.ogg", ogg, 8000}}));
            groups.addResourceLocation(m_dir + "/packs/Broken.pack", "Zip", "GameData", true);

            m_service.reset(new cSoundManager());
            m_service->initialize();
            ASSERT_TRUE(m_service->isInitialized());
            library().setDecodeTap([this](const oggsound::cOggSound& sound, const char* pcm, size_t bytes) {
                decoded(sound, pcm, bytes);
            });
        }

        void TearDown() override
        {
            m_game_sounds.reset();
            if (m_service)
                m_service->shutdown();
            m_service.reset();
            EffectsFixture::TearDown();
        }

        // A line said on another thread is counted, not kept: the log is the main thread's.
        void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel level, bool debug, const Ogre::String& log,
                           bool& skip) override
        {
            if (std::this_thread::get_id() != m_main)
                ++m_lines_off_main;
            else
                EffectsFixture::messageLogged(message, level, debug, log, skip);
        }

        oggsound::cOggSoundManager& library() { return *oggsound::cOggSoundManager::getSingletonPtr(); }

        // The shipped sounds of Sounds.pack that match the pattern.
        std::vector<String> shipped(const String& pattern)
        {
            Ogre::StringVectorPtr found = Ogre::ResourceGroupManager::getSingleton().findResourceNames("GameData", "Sounds/" + pattern);
            std::vector<String> names;
            for (const String& name : *found)
            {
                if (name.find("broken") == String::npos)
                    names.push_back(name);
            }
            std::sort(names.begin(), names.end());
            names.erase(std::unique(names.begin(), names.end()), names.end());
            return names;
        }

        // What the library's tap sees, on either thread. The first whole decode of a file is the
        // one every later decode of it must give; streams keep all their bytes in order.
        void decoded(const oggsound::cOggSound& sound, const char* pcm, size_t bytes)
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            if (sound.isStreamed())
            {
                m_streams[sound.getName()].append(pcm, bytes);
                ++m_stream_buffers[sound.getName()];
                if (sound.getName() == m_fail_name && m_stream_buffers[sound.getName()] > m_fail_after)
                    throw std::runtime_error("the test's disk went away");
                return;
            }
            if (sound.getFileName() == m_fail_file)
                throw std::runtime_error("the test's decoder gave up");
            auto first = m_alone.emplace(sound.getFileName(), std::string(pcm, bytes));
            if (!first.second)
            {
                ++m_effect_decodes;
                if (first.first->second != std::string(pcm, bytes))
                    ++m_wrong_effects;
            }
        }

        size_t streamBuffers(const SoundPtr& sound)
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            return m_stream_buffers[static_cast<cSound&>(*sound).getLibrarySound()->getName()];
        }

        // From its next buffer on, after count buffers in all, the stream's decoding throws.
        void failStream(const SoundPtr& sound, size_t count)
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            m_fail_name = static_cast<cSound&>(*sound).getLibrarySound()->getName();
            m_fail_after = count;
        }

        void update() { m_service->update(0.01f); }

        std::unique_ptr<cSoundManager> m_service;
        std::unique_ptr<cGameSounds> m_game_sounds;
        const std::thread::id m_main = std::this_thread::get_id();
        std::atomic<int> m_lines_off_main{0};

        std::mutex m_mutex;
        std::map<String, std::string> m_alone;
        std::map<String, std::string> m_streams;
        std::map<String, size_t> m_stream_buffers;
        size_t m_effect_decodes = 0;
        size_t m_wrong_effects = 0;
        String m_fail_name;
        size_t m_fail_after = 0;
        String m_fail_file;
    };

    TEST_F(SoundStreaming, EffectsDecodedWhileMusicStreamsFromTheSamePackGetTheirOwnBytes)
    {
        const std::vector<String> effects = shipped("*.wav");
        const std::vector<String> tracks = shipped("*.ogg");
        ASSERT_GE(effects.size(), 10u);
        ASSERT_GE(tracks.size(), 5u);
        // Each file decoded whole once, with nothing streaming.
        for (const std::vector<String>* files : {&effects, &tracks})
        {
            for (const String& file : *files)
                ASSERT_TRUE(m_service->createSound(file, false, false)) << file;
        }
        ASSERT_EQ(effects.size() + tracks.size(), m_alone.size());

        // Every track streams at once while the main thread opens and decodes effects, each one
        // anew (the last handle of an effect takes its decoded buffer with it).
        std::vector<SoundPtr> playing;
        std::map<String, String> trackOf;
        for (const String& track : tracks)
        {
            playing.push_back(m_service->createMusic(track, true, true));
            ASSERT_TRUE(playing.back()) << track;
            trackOf[static_cast<cSound&>(*playing.back()).getLibrarySound()->getName()] = track;
        }
        const size_t startingBuffers = 4 * tracks.size();
        size_t refills = 0;
        size_t opened = 0;
        size_t missing = 0;
        size_t thrown = 0;
        String firstError;
        // The streams are fed as the device plays them, in real time: a few seconds of it. The
        // limit only keeps a broken build from hanging.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        for (size_t i = 0; (opened < 2000 || refills < 200) && std::chrono::steady_clock::now() < limit; ++i)
        {
            try
            {
                SoundPtr effect = m_service->createSound(effects[i % effects.size()], false, false);
                missing += effect ? 0 : 1;
            }
            catch (const std::exception& e)
            {
                if (thrown++ == 0)
                    firstError = e.what();
            }
            ++opened;
            update();
            std::lock_guard<std::mutex> guard(m_mutex);
            refills = 0;
            for (const auto& stream : m_stream_buffers)
                refills += stream.second;
            refills -= std::min(refills, startingBuffers);
        }
        EXPECT_GE(refills, 200u);
        for (const SoundPtr& track : playing)
            EXPECT_TRUE(track->isPlaying()) << track->getName();
        playing.clear();

        EXPECT_EQ(0u, thrown) << "of " << opened << " effects opened; the first: " << firstError;
        EXPECT_EQ(0u, missing) << "of " << opened << " effects opened";
        std::lock_guard<std::mutex> guard(m_mutex);
        EXPECT_EQ(0u, m_wrong_effects) << "of " << m_effect_decodes << " effects decoded";
        EXPECT_EQ(tracks.size(), m_streams.size());
        // A looping stream gives its file's bytes over and over.
        for (const auto& stream : m_streams)
        {
            const String& track = trackOf[stream.first];
            const std::string& alone = m_alone[track];
            ASSERT_FALSE(alone.empty()) << track;
            size_t wrong = 0;
            for (size_t at = 0; at < stream.second.size(); at += alone.size())
            {
                const size_t size = std::min(alone.size(), stream.second.size() - at);
                wrong += stream.second.compare(at, size, alone, 0, size) != 0;
            }
            EXPECT_EQ(0u, wrong) << track << ": rounds that differ from its file's bytes, of "
                                 << (stream.second.size() + alone.size() - 1) / alone.size();
        }
        EXPECT_TRUE(linesWith("Can't").empty()) << linesWith("Can't").front();
        EXPECT_EQ(0, m_lines_off_main.load());
    }

    TEST_F(SoundStreaming, AStreamThatFailsPartWayStopsAloneAndTheMainThreadLogsWhy)
    {
        SoundPtr failing = m_service->createMusic("Sounds/map.ogg", true, true);
        SoundPtr other = m_service->createMusic("Sounds/music.ogg", true, true);
        SoundPtr effect = m_service->createSound("Sounds/coin.wav", true, true);
        ASSERT_TRUE(failing && other && effect);
        // The four buffers queued at the start come from the main thread; the third after them
        // from the streaming thread.
        failStream(failing, 6);
        ASSERT_TRUE(waitUntil([&] { return !failing->isPlaying(); }, [&] { update(); }));
        const size_t before = streamBuffers(other);
        EXPECT_TRUE(waitUntil([&] { return streamBuffers(other) >= before + 3; }, [&] { update(); }));
        EXPECT_TRUE(other->isPlaying());
        EXPECT_TRUE(effect->isPlaying());
        EXPECT_EQ(1u, linesWith("Stream 'Sounds/map.ogg' stopped: the test's disk went away").size());
        EXPECT_EQ(0, m_lines_off_main.load());

        // Played again, the stream starts over, and it fails and stops again in the same way: the
        // main thread's first fill is what throws now.
        failStream(failing, 0);
        EXPECT_NO_THROW(failing->play());
        EXPECT_FALSE(failing->isPlaying());
        update();
        EXPECT_EQ(2u, linesWith("Stream 'Sounds/map.ogg' stopped: the test's disk went away").size());
        failStream(failing, 1000);
        failing->play();
        EXPECT_TRUE(failing->isPlaying());
        EXPECT_TRUE(other->isPlaying());
        // The pool has its sources back: only the three sounds hold one.
        EXPECT_EQ(library().getSourceCount() - 3, library().getFreeSourceCount());
    }

    TEST_F(SoundStreaming, SoundsThatCannotBeReadAreLoggedAndSkipped)
    {
        struct sCase
        {
            const char* file;
            Bool music;
            const char* line;
            const char* reason;
        };
        m_fail_file = "Sounds/error.wav";
        const sCase cases[] = {
            {"Sounds/broken_start.wav", false, "Can't read sound file 'Sounds/broken_start.wav': ", "zziplib"},
            {"Sounds/broken_start.wav", true, "Can't read sound file 'Sounds/broken_start.wav': ", "zziplib"},
            {"Sounds/broken_late.wav", false, "Can't read sound file 'Sounds/broken_late.wav': ", "zziplib"},
            {"Sounds/broken_late.wav", true, "Can't read sound file 'Sounds/broken_late.wav': ", "zziplib"},
            {"Sounds/broken_late.ogg", false, "Can't read sound file 'Sounds/broken_late.ogg': ", "zziplib"},
            {"Sounds/broken_late.ogg", true, "Can't read sound file 'Sounds/broken_late.ogg': ", "zziplib"},
            {"Sounds/error.wav", false, "Can't decode sound file 'Sounds/error.wav': ", "the test's decoder gave up"},
        };
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(std::string(c.file) + (c.music ? " as music" : " as an effect"));
            m_lines.clear();
            SoundPtr sound;
            EXPECT_NO_THROW(sound = c.music ? m_service->createMusic(c.file, true, true) : m_service->createSound(c.file, true, false));
            EXPECT_FALSE(sound);
            if (!c.music)
            {
                EXPECT_NO_THROW(m_service->playSound(c.file));
            }
            const std::vector<std::string> lines = linesWith(c.line);
            EXPECT_EQ(c.music ? 1u : 2u, lines.size());
            for (const std::string& line : lines)
                EXPECT_NE(std::string::npos, line.find(c.reason)) << line;
        }
        EXPECT_TRUE(library().getSoundNameList().empty());
    }

    TEST_F(SoundStreaming, TheGamePlaysOnPastSoundsItCannotRead)
    {
        m_game_sounds.reset(new cGameSounds());
        EXPECT_NO_THROW(m_game_sounds->playImmediately("repair_unit"));
        EXPECT_NO_THROW(m_game_sounds->playSingle("unit_upgraded", 1.0f, 0.0f));
        EXPECT_NO_THROW(m_game_sounds->playMenuMusic(true));
        EXPECT_TRUE(library().getSoundNameList().empty());
        EXPECT_EQ(1u, linesWith("Can't read sound file 'Sounds/broken_late.wav'").size());
        EXPECT_EQ(1u, linesWith("Can't read sound file 'Sounds/broken_start.wav'").size());
        EXPECT_EQ(1u, linesWith("Can't read sound file 'Sounds/broken_late.ogg'").size());

        m_game_sounds->playImmediately("buy_sell");
        m_game_sounds->playMapMusic(true);
        EXPECT_EQ(2u, library().getSoundNameList().size());
    }
}
