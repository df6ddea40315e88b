// Our sound library on OpenAL's silent backend: playing, pausing and stopping static and streamed
// sounds, temporary sounds that go when they end, the pool of audio sources, and the files it
// refuses.
#include "DamagedCopy.h"
#include "FuzzCases.h"
#include "SoundTestSupport.h"
#include "TestApplication.h"

#include <OggSound.h>
#include <OggSoundListener.h>
#include <OggSoundManager.h>

#include <gtest/gtest.h>
#include <ogg/ogg.h>

#include <cstdlib>
#include <filesystem>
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
            std::string name;
            std::string bytes;
            std::string fault;
            // The whole sound this file is a damaged copy of, if it is one.
            std::shared_ptr<const std::string> damages = nullptr;
        };

        // Takes the bytes by value, so the shared tone it is given stays unchanged. The index must
        // lie inside the string, because operator[] does no bounds check.
        std::string withByte(std::string bytes, size_t at, char value)
        {
            bytes[at] = value;
            return bytes;
        }

        // One tone shared by each damaged WAV below. Its pointer goes into sBadFile::damages, so
        // the refusal test can confirm that every copy really differs from it.
        const auto kTone = std::make_shared<const std::string>(toneWav(0.2, 440.0, 0.5));

        // In the standard WAV header, offset 8 holds "WAVE", 20 the format tag, 22 the channel
        // count and 34 the bits per sample. Each damaged copy changes one of these, or cuts the
        // file before its 16-byte format chunk ends (30 bytes) or before any data chunk (36
        // bytes). The fake Ogg file has the page capture pattern but nothing readable after it.
        const std::vector<sBadFile> kBadFiles = {
            {"Sounds/empty.wav", "", "unknown sound format"},
            {"Sounds/text.wav", "just some text, not a sound", "unknown sound format"},
            {"Sounds/riff_avi.wav", withByte(*kTone, 8, 'A'), "not a RIFF WAVE file", kTone},
            {"Sounds/short_fmt.wav", kTone->substr(0, 30), "format chunk too short", kTone},
            {"Sounds/float.wav", withByte(*kTone, 20, 3), "only 8- and 16-bit PCM is played", kTone},
            {"Sounds/24bit.wav", withByte(*kTone, 34, 24), "only 8- and 16-bit PCM is played", kTone},
            {"Sounds/six_channels.wav", withByte(*kTone, 22, 6), "unsupported channel count or sample rate", kTone},
            {"Sounds/no_data.wav", kTone->substr(0, 36), "no data chunk", kTone},
            {"Sounds/fake.ogg", "OggS" + std::string(200, 'x'), "page 1 at byte 0 is cut short"},
        };

        // The staged pack folder. EveryShippedOggFilePassesThePageCheckAndPlays scans it for .ogg
        // files, and wholeSounds reads its base sound from here.
        const std::string kShippedSounds = std::string(VRX_TEST_BINARY_DIR) + "/data-stage/Sounds.pack/Sounds/";

        // The pages of a whole, undamaged Ogg file.
        std::vector<std::string> oggPages(const std::string& file)
        {
            // Each page is 27 header bytes, then a lacing table whose length is header byte 26,
            // then a body whose size is the sum of the lacing values. Bytes after the last full
            // header are dropped, and a page cut short comes back shorter than its header claims,
            // because substr stops at the end of the file.
            std::vector<std::string> pages;
            for (size_t at = 0; at + 27 <= file.size();)
            {
                const size_t segments = static_cast<unsigned char>(file[at + 26]);
                // For example, 3 segments with lacing values 255, 255 and 10 give 27 + 3 + 520 =
                // 550 bytes.
                size_t size = 27 + segments;
                for (size_t i = 0; i < segments; ++i)
                    size += static_cast<unsigned char>(file[at + 27 + i]);
                pages.push_back(file.substr(at, size));
                at += size;
            }
            return pages;
        }

        // The little-endian header field of bytes bytes at at.
        std::uint64_t fieldOf(const std::string& page, size_t at, int bytes)
        {
            std::uint64_t value = 0;
            // Works from the highest byte down, shifting each one in, so the first byte ends up
            // least significant. For example, bytes 0x01 0x02 read with bytes = 2 give 0x0201 =
            // 513.
            for (int i = bytes - 1; i >= 0; --i)
                value = (value << 8) | static_cast<unsigned char>(page[at + static_cast<size_t>(i)]);
            return value;
        }

        // The page with its checksum made right again by the Ogg library.
        std::string checksummed(std::string page)
        {
            ogg_page og;
            // The header and body point into the string's own buffer, so ogg_page_checksum_set
            // writes the new CRC into page itself. The string must not grow between here and the
            // return.
            og.header = reinterpret_cast<unsigned char*>(&page[0]);
            og.header_len = 27 + static_cast<unsigned char>(page[26]);
            og.body = og.header + og.header_len;
            og.body_len = static_cast<long>(page.size()) - og.header_len;
            ogg_page_checksum_set(&og);
            return page;
        }

        // The page with the little-endian header field of bytes bytes at at set to value.
        std::string withField(std::string page, size_t at, std::uint64_t value, int bytes)
        {
            std::string field;
            // The value goes in as a low 32-bit part and, only for the 8-byte granule position, a
            // high 32-bit part.
            putLE(field, static_cast<std::uint32_t>(value), std::min(bytes, 4));
            if (bytes == 8)
                putLE(field, static_cast<std::uint32_t>(value >> 32), 4);
            // The page is checksummed again after the change, so the reader meets the intended
            // fault rather than a checksum failure.
            return checksummed(page.replace(at, bytes, field));
        }

        // The page's last packet left open: its last segment made full, so that the packet goes on.
        std::string withPacketLeftOpen(std::string page)
        {
            // Index of the page's last lacing value: the table starts at byte 27 and holds
            // page[26] entries.
            const size_t last = 26 + static_cast<unsigned char>(page[26]);
            // Pads the body with zeros so that it still matches the lacing once that value becomes
            // 255. For example, a last value of 40 adds 215 zero bytes. In Ogg, a lacing value of
            // 255 means the packet continues on the next page.
            page += std::string(255 - static_cast<unsigned char>(page[last]), '\0');
            page[last] = static_cast<char>(255);
            return checksummed(page);
        }

        std::string joined(const std::vector<std::string>& pages)
        {
            std::string out;
            for (const std::string& page : pages)
                out += page;
            return out;
        }

        // A whole sound, and the ending its files' names take ("Sounds/intact" + ending + ".ogg").
        struct sWholeSound
        {
            std::string ending;
            std::shared_ptr<const std::string> bytes;
        };

        // The shipped sound, and whole sounds made from it whose bytes already hold what a careless
        // damage would set: one with "x" ten bytes from its end (its last page checksummed again), and
        // one whose stream has the serial number 1234.
        std::vector<sWholeSound> wholeSounds()
        {
            // All three whole sounds come from the same shipped file, so their damaged copies line
            // up page for page.
            const std::vector<std::string> pages = oggPages(readFile(kShippedSounds + "bad_eco_suburb.ogg"));
            std::vector<std::string> endingInX = pages;
            // Sets the byte that the bad_checksum damage touches. A damage that simply wrote "x"
            // there would then change nothing, and the refusal test would catch it.
            endingInX.back()[endingInX.back().size() - 10] = 'x';
            endingInX.back() = checksummed(endingInX.back());
            std::vector<std::string> serial1234;
            for (const std::string& page : pages)
                serial1234.push_back(withField(page, 14, 1234, 4));
            return {
                {"", std::make_shared<const std::string>(joined(pages))},
                {"_ending_in_x", std::make_shared<const std::string>(joined(endingInX))},
                {"_serial_1234", std::make_shared<const std::string>(joined(serial1234))},
            };
        }

        // A whole sound damaged in each way the page check refuses, with the fault it logs. A copy
        // changes what it damages whatever it held, so that no copy is the sound itself.
        std::vector<sBadFile> damagedOggFiles(const sWholeSound& sound)
        {
            // The file is split and joined again here, so intact holds only whole pages.
            const std::vector<std::string> pages = oggPages(*sound.bytes);
            const std::string intact = joined(pages);
            // The page count, which is also the 1-based number of the final page.
            const size_t last = pages.size();
            // Where page n (counted from 1) starts, in the file or in a damaged copy of its pages.
            const auto offset = [](const std::vector<std::string>& in, size_t page) {
                // Adds up the sizes of the pages before this one. For example, pages of 58, 3200
                // and 4000 bytes put page 3 at byte 3258.
                size_t bytes = 0;
                for (size_t i = 0; i + 1 < page; ++i)
                    bytes += in[i].size();
                return std::to_string(bytes);
            };
            const auto at = [&](const std::vector<std::string>& in, size_t page) {
                return "page " + std::to_string(page) + " at byte " + offset(in, page);
            };
            const auto with = [&](size_t page, const std::string& replacement) {
                // Page numbers count from 1. An empty replacement drops the page, which is how
                // sequence_gap is made.
                std::vector<std::string> copy = pages;
                copy[page - 1] = replacement;
                return copy;
            };
            // Page 3 grows here, so faults reported at page 4 of this copy use offsets counted in
            // openPacket, not in pages.
            const std::vector<std::string> openPacket = with(3, withPacketLeftOpen(pages[2]));
            // The granule position is the 8-byte field at header byte 6. granule_back gives page 4
            // one less than page 3, and back holds the matching text.
            const std::uint64_t granule = fieldOf(pages[2], 6, 8);
            const std::string back = std::to_string(granule - 1) + " from " + std::to_string(granule);
            // The complement of page 4's own serial, kept to 32 bits, can never equal it, so the
            // changed page always claims a different stream.
            const std::uint64_t otherSerial = ~fieldOf(pages[3], 14, 4) & 0xffffffffu;
            // The setup header's first codebook, byte-aligned after the packet type, "vorbis" and the
            // codebook count, begins with its sync pattern, 16-bit dimensions and 24-bit entry count;
            // then, in this sound, a flag for neither ordered nor sparse lengths and the first entry's
            // codeword length less one in five bits.
            const size_t setup = pages[1].find("\x05vorbis");
            // Checks the layout before damaging it: setup + 8 skips the packet type byte, "vorbis"
            // and the one-byte codebook count. The dimensions are at setup + 11 and the entry
            // count at setup + 13.
            EXPECT_EQ("BCV", pages[1].substr(setup + 8, 3));
            // Bits are read from the low end, so both flags are zero and the five-bit length field
            // starts at bit 2.
            EXPECT_EQ(0, pages[1][setup + 16] & 3);
            const std::string noDimensions = withField(pages[1], setup + 11, 0, 2);
            // Adding 4 adds 1 to the length field at bit 2, so the first codeword is one bit
            // longer and the lengths no longer fill the code.
            const std::string longerFirstCode = withField(pages[1], setup + 16, static_cast<unsigned char>(pages[1][setup + 16]) + 4, 1);
            // The header flags at byte 5 are 1 for continued, 2 for begins the stream and 4 for
            // ends the stream, so 8 is unknown. Only cut_header keeps 20 bytes of the last page,
            // which is fewer than its 27-byte header. sequence_gap moves page 4, sequence 3, into
            // third place after sequence 1.
            std::vector<sBadFile> files = {
                {"bad_checksum", withBytesFlipped(intact, intact.size() - 10), at(pages, last) + " fails its checksum"},
                {"version", joined(with(2, withField(pages[1], 4, 1, 1))), at(pages, 2) + " has the unknown version 1"},
                {"flags", joined(with(3, withField(pages[2], 5, 8, 1))), at(pages, 3) + " has unknown header flags 8"},
                {"sequence_gap", joined(with(3, "")), at(pages, 3) + " has sequence number 3 after 1"},
                {"second_serial", joined(with(4, withField(pages[3], 14, otherSerial, 4))), at(pages, 4) + " belongs to a second logical stream"},
                {"cut_body", intact.substr(0, intact.size() - 100), at(pages, last) + " is cut short"},
                {"cut_header", intact.substr(0, intact.size() - pages.back().size() + 20), at(pages, last) + " is cut short"},
                {"junk_between", joined(with(3, "junk" + pages[2])), "no Ogg page at byte " + offset(pages, 3)},
                {"junk_after", intact + "junk", "no Ogg page at byte " + std::to_string(intact.size())},
                {"continued_wrong", joined(with(3, withField(pages[2], 5, 1, 1))), at(pages, 3) + " goes on with a packet that was finished"},
                {"open_packet_dropped", joined(openPacket), at(openPacket, 4) + " does not go on with the packet left open"},
                {"first_not_begin", joined(with(1, withField(pages[0], 5, 0, 1))), at(pages, 1) + " does not begin the stream"},
                {"begins_again", joined(with(3, withField(pages[2], 5, 2, 1))), at(pages, 3) + " begins a stream again"},
                {"ends_early", joined(with(3, withField(pages[2], 5, 4, 1))), at(pages, 4) + " follows the page that ends the stream"},
                {"granule_back", joined(with(4, withField(pages[3], 6, granule - 1, 8))), at(pages, 4) + " goes back to granule position " + back},
                {"no_dimensions", joined(with(2, noDimensions)), "the Vorbis setup header's codebook 1 has no dimensions"},
                {"code_not_filled", joined(with(2, longerFirstCode)), "the Vorbis setup header's codebook 1 has codeword lengths that make no whole code"},
            };
            // Names get the sound's ending, so each whole sound writes its own set of files.
            // damages points at that sound, for the identity check.
            for (sBadFile& file : files)
            {
                file.name = "Sounds/" + file.name + sound.ending + ".ogg";
                file.damages = sound.bytes;
            }
            return files;
        }

        // The damaged files fuzzing found, which sent the Vorbis library's seeking off to stale pages
        // or had it divide by the zero dimensions of a codebook it left half made.
        const std::vector<sBadFile> kFuzzedOggFiles = {
            {"Sounds/second_stream_inside_and_junk.ogg", fuzzCase("sound_ogg/second_stream_inside_and_junk.ogg"), "page 3 at byte 3272 fails its checksum"},
            {"Sounds/foreign_pages_and_gap.ogg", fuzzCase("sound_ogg/foreign_pages_and_gap.ogg"), "page 3 at byte 4030 fails its checksum"},
            {"Sounds/repeated_first_pages.ogg", fuzzCase("sound_ogg/repeated_first_pages.ogg"), "page 3 at byte 3272 fails its checksum"},
            {"Sounds/codebook_overfilled.ogg", fuzzCase("sound_ogg/codebook_overfilled.ogg"), "the Vorbis setup header's codebook 19 has codeword lengths that make no whole code"},
        };
    }

    // Gives each test a fresh library with two sources and writes every test file first.
    class SoundLibrary : public SoundFixture
    {
    protected:
        // Runs before any library starts, so OpenAL Soft picks its silent null driver.
        static void SetUpTestSuite() { setenv("ALSOFT_DRIVERS", "null", 1); }

        void SetUp() override
        {
            SoundFixture::SetUp();
            m_library.reset(new oggsound::cOggSoundManager());
            // The 2 is the pool size: PoolLimitsHowManyPlayAtOnce expects exactly two sources.
            ASSERT_TRUE(m_library->init("", 2));
            m_library->setResourceGroupName("GameData");
        }

        void TearDown() override
        {
            // Destroys the library before the base fixture tears down.
            m_library.reset();
            SoundFixture::TearDown();
        }

        void writeSounds() override
        {
            // Order of the list: the fixed WAV and fake Ogg files, the fuzzed files, then the
            // damaged copies of each whole sound. Only the intact whole sounds go into
            // m_wholeSounds.
            m_badFiles = kBadFiles;
            m_badFiles.insert(m_badFiles.end(), kFuzzedOggFiles.begin(), kFuzzedOggFiles.end());
            for (const sWholeSound& sound : wholeSounds())
            {
                writeSound("Sounds/intact" + sound.ending + ".ogg", *sound.bytes);
                m_wholeSounds.push_back("Sounds/intact" + sound.ending + ".ogg");
                for (sBadFile& bad : damagedOggFiles(sound))
                    m_badFiles.push_back(std::move(bad));
            }
            for (const sBadFile& bad : m_badFiles)
                writeSound(bad.name, bad.bytes);
            // A data chunk that claims more than the file holds plays what is there.
            std::string cut = toneWav(0.5, 440.0, 0.5);
            writeSound("Sounds/cut.wav", cut.substr(0, cut.size() / 2));
            writeSound("Sounds/stereo8.wav", toneWav(0.25, 440.0, 0.5, 2, 8, 22050));
        }

        // One 10 ms step. The tests pass it as waitUntil's second argument, so the library notices
        // sounds that end and can free temporary ones.
        void update() { m_library->update(0.01f); }

        std::unique_ptr<oggsound::cOggSoundManager> m_library;
        std::vector<sBadFile> m_badFiles;
        std::vector<std::string> m_wholeSounds;
    };

    TEST_F(SoundLibrary, PauseKeepsThePlaceAndStopRewindsAndFreesTheSource)
    {
        // Both loading modes must behave the same way.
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
            // Lets 100 ms pass while paused, to prove the position stays frozen.
            playFor(std::chrono::milliseconds(100));
            EXPECT_FLOAT_EQ(paused, sound->getPlayPosition());

            sound->play();
            EXPECT_TRUE(sound->isPlaying());
            EXPECT_TRUE(waitUntil([&] { return sound->getPlayPosition() > paused + 0.05f; }));

            sound->stop();
            EXPECT_TRUE(sound->isStopped());
            EXPECT_EQ(0.0f, sound->getPlayPosition());
            // After stop, every pooled source is free again.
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
            // Only update() lets the library see the end, so it is driven on each poll.
            EXPECT_TRUE(waitUntil([&] { return !m_library->hasSound("blip"); }, [&] { update(); }));
            // The listener hears "finished" before "destroyed" and nothing else.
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
        // Waits for the first notice, which for a sound that is not temporary is "finished" alone.
        ASSERT_TRUE(waitUntil([&] { return !listener.events.empty(); }, [&] { update(); }));
        EXPECT_EQ(std::vector<std::string>{"finished"}, listener.events);
        EXPECT_TRUE(sound->isStopped());
        sound->play();
        EXPECT_TRUE(sound->isPlaying());
        // Destroying the sound explicitly is what sends "destroyed".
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
        // Counts a wrap each time the position drops below the previous reading.
        waitUntil(
            [&] {
                const float now = sound->getPlayPosition();
                if (now < last)
                    ++wraps;
                last = now;
                // Stops early if playback ends, so a stream that fails to loop fails the test at
                // once.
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
        // 23.8 s lies near the end of the 24-second track, so looping must soon bring the position
        // back under 1 s.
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

        // Only the sound that was playing becomes paused. Resuming brings back just that one, and
        // stopAllSounds also stops the paused one.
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
        // With both sources taken, the third sound stays stopped and the pool does not grow.
        third->play();
        EXPECT_TRUE(third->isStopped());
        EXPECT_EQ(2u, m_library->getSourceCount());

        first->stop();
        // Stopping the first sound frees a source for the third.
        third->play();
        EXPECT_TRUE(third->isPlaying());
        EXPECT_EQ(2u, m_library->getSourceCount());
    }

    TEST_F(SoundLibrary, FilesThatCannotBePlayedAreLoggedAndGiveNoSound)
    {
        for (bool streamed : {false, true})
        {
            for (const sBadFile& bad : m_badFiles)
            {
                SCOPED_TRACE(bad.name);
                if (bad.damages)
                {
                    // A damaged copy equal to its source would test nothing.
                    EXPECT_TRUE(bad.bytes != *bad.damages) << "the damaged copy is the whole sound itself";
                }
                m_lines.clear();
                // Each refused file gives no sound and exactly one log line naming it, in both
                // modes.
                EXPECT_EQ(nullptr, m_library->createSound("bad", bad.name, streamed, false));
                EXPECT_EQ(1u, linesWith(std::string("'") + bad.name + "': " + bad.fault).size());
            }
            m_lines.clear();
            EXPECT_EQ(nullptr, m_library->createSound("bad", "Sounds/missing.wav", streamed, false));
            EXPECT_EQ(1u, linesWith("Can't open sound file 'Sounds/missing.wav'").size());
        }
        // No refused or missing file leaves a sound registered.
        EXPECT_TRUE(m_library->getSoundNameList().empty());
    }

    TEST_F(SoundLibrary, EveryShippedOggFilePassesThePageCheckAndPlays)
    {
        std::vector<std::string> files = m_wholeSounds;
        for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(kShippedSounds))
        {
            if (entry.path().extension() == ".ogg")
                files.push_back("Sounds/" + entry.path().filename().string());
        }
        // Fails if the folder held no shipped .ogg file.
        ASSERT_GT(files.size(), m_wholeSounds.size());
        for (const std::string& file : files)
        {
            SCOPED_TRACE(file);
            oggsound::cOggSound* sound = m_library->createSound("sound", file, true, false);
            ASSERT_NE(nullptr, sound);
            sound->play();
            EXPECT_TRUE(waitUntil([&] { return sound->getPlayPosition() > 0.0f; }));
            m_library->destroySound(sound);
        }
        // None of the files may log a decode error while playing.
        EXPECT_TRUE(linesWith("Can't decode").empty());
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
        // The duplicate name is refused and logged exactly once.
        EXPECT_EQ(nullptr, m_library->createSound("name", "Sounds/short.wav", false, false));
        EXPECT_EQ(1u, linesWith("A sound named 'name' already exists").size());
    }
}
