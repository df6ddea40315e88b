/*
 * Turns a sound file, already held in a data stream, into 16-bit PCM through one decoder
 * interface. openDecoder looks at the first four bytes, picks a WAV or an Ogg Vorbis decoder, and
 * returns it only if its open accepted the header. Each decoder then reads whole frames, seeks by
 * seconds and reports its position and length. The Vorbis one reaches the stream through callbacks
 * that read, seek and tell on the same stream, which the decoder keeps alive. Every refusal ends
 * in one log line naming the file and the reason, and a null result.
 */
#include "AudioDecoder.h"
#include "LittleEndian.h"
#include "Log.h"
#include "OggPageCheck.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace oggsound
{
    namespace
    {
        // PCM WAV, 8 or 16 bits, mono or stereo; the extensible header is read for its sub-format.
        class cWavDecoder : public iAudioDecoder
        {
        public:
            explicit cWavDecoder(const Ogre::DataStreamPtr& stream) : m_stream(stream) {}

            // False with the reason when the header is not one we play.
            bool open(Ogre::String& fault)
            {
                // The file's size bounds the chunk walk and caps a data chunk that claims more
                // bytes than the file holds.
                const size_t fileSize = m_stream->size();
                unsigned char head[12];
                if (m_stream->read(head, 12) != 12 || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0)
                {
                    fault = "not a RIFF WAVE file";
                    return false;
                }
                bool haveFormat = false;
                int bits = 0;
                size_t at = 12;
                // Each chunk moves at least 8 bytes on, so the walk ends at the end of the file.
                while (at + 8 <= fileSize)
                {
                    unsigned char chunk[8];
                    m_stream->seek(at);
                    if (m_stream->read(chunk, 8) != 8)
                        break;
                    // A chunk size is a little-endian 32-bit count of the body alone, not counting
                    // the 8-byte header.
                    const size_t size = readLE32(chunk + 4);
                    const size_t body = at + 8;
                    if (std::memcmp(chunk, "fmt ", 4) == 0)
                    {
                        unsigned char fmt[40] = {};
                        // At most 40 bytes are read, which is enough to reach the extensible
                        // header's sub-format. A body shorter than the 16 bytes that every PCM
                        // format chunk carries is refused.
                        if (size < 16 || m_stream->read(fmt, std::min<size_t>(size, sizeof fmt)) < 16)
                        {
                            fault = "format chunk too short";
                            return false;
                        }
                        std::uint16_t tag = readLE16(fmt);
                        // In the extensible header (tag 0xFFFE), the real format code is the first
                        // two bytes of the sub-format at offset 24, which only a body of 26 bytes
                        // or more holds.
                        if (tag == 0xFFFE && size >= 26)
                            tag = readLE16(fmt + 24);
                        // The channel count is at offset 2, the sample rate at 4 and the bits per
                        // sample at 14, as the WAVE format chunk lays them out; tag 1 is plain
                        // PCM.
                        m_channels = readLE16(fmt + 2);
                        m_rate = static_cast<int>(readLE32(fmt + 4));
                        bits = readLE16(fmt + 14);
                        if (tag != 1 || (bits != 8 && bits != 16))
                        {
                            fault = "only 8- and 16-bit PCM is played";
                            return false;
                        }
                        if (m_channels < 1 || m_channels > 2 || m_rate < 1000 || m_rate > 192000)
                        {
                            fault = "unsupported channel count or sample rate";
                            return false;
                        }
                        haveFormat = true;
                    }
                    else if (std::memcmp(chunk, "data", 4) == 0)
                    {
                        if (!haveFormat)
                        {
                            fault = "data before format";
                            return false;
                        }
                        m_bits = bits;
                        m_data_start = body;
                        // A size that claims more than the file holds plays what is there.
                        const size_t frame = static_cast<size_t>(m_channels) * (bits / 8);
                        // Stereo 16-bit makes a frame of 4 bytes. A chunk that claims 1000 bytes
                        // with only 600 left in the file gives 150 frames.
                        m_frames = std::min(size, fileSize - body) / frame;
                        m_stream->seek(m_data_start);
                        return true;
                    }
                    // A body of odd size is followed by one pad byte, as RIFF requires, so the
                    // next chunk starts on an even offset.
                    at = body + size + (size & 1);
                }
                fault = haveFormat ? "no data chunk" : "no format chunk";
                return false;
            }

            size_t read(char* out, size_t bytes) override
            {
                const size_t inFrame = static_cast<size_t>(m_channels) * (m_bits / 8);
                // The request is counted in frames of getFrameBytes size and capped at the frames
                // left in the data. Input frames are counted separately because the 8-bit path
                // widens every sample to two bytes.
                size_t frames = std::min(bytes / getFrameBytes(), m_frames - m_frame);
                if (frames == 0)
                    return 0;
                if (m_bits == 16)
                {
                    // 16-bit data is copied straight into the caller's buffer, and only the whole
                    // frames read are counted.
                    const size_t got = m_stream->read(out, frames * inFrame) / inFrame;
                    m_frame += got;
                    return got * getFrameBytes();
                }
                std::vector<unsigned char> raw(frames * inFrame);
                frames = m_stream->read(raw.data(), raw.size()) / inFrame;
                for (size_t i = 0; i < frames * m_channels; ++i)
                {
                    // Unsigned 8-bit samples centre on 128 and are widened to signed 16-bit: 0
                    // becomes −32768, 128 becomes 0 and 255 becomes 32512.
                    const std::int16_t s = static_cast<std::int16_t>((raw[i] - 128) * 256);
                    std::memcpy(out + i * 2, &s, 2);
                }
                m_frame += frames;
                return frames * getFrameBytes();
            }

            bool seek(double seconds) override
            {
                // Negative times clamp to the start and times past the end clamp to the frame
                // count. For example, 1.5 s at 22050 Hz lands on frame 33075, and the stream then
                // moves to that frame's byte in the data.
                m_frame = std::min(m_frames, static_cast<size_t>(std::max(0.0, seconds) * m_rate));
                m_stream->seek(m_data_start + m_frame * m_channels * (m_bits / 8));
                return true;
            }

            double tell() const override { return static_cast<double>(m_frame) / m_rate; }
            double getLength() const override { return static_cast<double>(m_frames) / m_rate; }

        private:
            Ogre::DataStreamPtr m_stream;
            int m_bits = 0;
            size_t m_data_start = 0;
            size_t m_frames = 0;
            size_t m_frame = 0;
        };

        // Returns a count of whole items of the given size, as the Vorbis library's read callback
        // expects; a zero size reads nothing rather than dividing by zero.
        size_t vorbisRead(void* ptr, size_t size, size_t count, void* source)
        {
            if (size == 0)
                return 0;
            return static_cast<Ogre::DataStream*>(source)->read(ptr, size * count) / size;
        }

        int vorbisSeek(void* source, ogg_int64_t offset, int whence)
        {
            Ogre::DataStream* stream = static_cast<Ogre::DataStream*>(source);
            const long long size = static_cast<long long>(stream->size());
            long long target = offset;
            if (whence == SEEK_CUR)
                target += static_cast<long long>(stream->tell());
            else if (whence == SEEK_END)
                target += size;
            // A target outside the stream is refused with -1 and leaves the position where it was.
            if (target < 0 || target > size)
                return -1;
            stream->seek(static_cast<size_t>(target));
            return 0;
        }

        long vorbisTell(void* source) { return static_cast<long>(static_cast<Ogre::DataStream*>(source)->tell()); }

        class cVorbisDecoder : public iAudioDecoder
        {
        public:
            explicit cVorbisDecoder(const Ogre::DataStreamPtr& stream) : m_stream(stream) {}

            ~cVorbisDecoder() override
            {
                if (m_open)
                    ov_clear(&m_file);
            }

            bool open(Ogre::String& fault)
            {
                // No close callback is given, so the stream's life stays with the decoder's
                // m_stream rather than with the Vorbis library.
                const ov_callbacks callbacks = {vorbisRead, vorbisSeek, nullptr, vorbisTell};
                if (ov_open_callbacks(m_stream.get(), &m_file, nullptr, 0, callbacks) < 0)
                {
                    fault = "not an Ogg Vorbis stream";
                    return false;
                }
                // This is set as soon as the library holds the file, so the destructor clears it
                // even when the channel check below refuses the file.
                m_open = true;
                const vorbis_info* info = ov_info(&m_file, -1);
                if (!info || info->channels < 1 || info->channels > 2)
                {
                    fault = "only mono and stereo are played";
                    return false;
                }
                m_channels = info->channels;
                m_rate = static_cast<int>(info->rate);
                m_length = ov_time_total(&m_file, -1);
                return true;
            }

            size_t read(char* out, size_t bytes) override
            {
                bytes -= bytes % getFrameBytes();
                size_t got = 0;
                // A damaged page gives a hole; a run of them is taken as the end.
                int holes = 0;
                while (got < bytes && holes < 16)
                {
                    int section = 0;
                    // ov_read takes an int length, so each call asks for at most 1 MiB. The
                    // arguments 0, 2 and 1 ask for little-endian, 16-bit, signed samples.
                    const long n = ov_read(&m_file, out + got, static_cast<int>(std::min<size_t>(bytes - got, 1 << 20)), 0, 2, 1, &section);
                    if (n == 0)
                        break;
                    if (n < 0)
                    {
                        // The hole count is not reset within a call, so sixteen damaged pages in
                        // one read end it even when good data lies between them.
                        ++holes;
                        continue;
                    }
                    got += static_cast<size_t>(n);
                }
                // Only whole frames are returned, so the tail of a read that stopped mid-frame is
                // not counted.
                return got - got % getFrameBytes();
            }

            bool seek(double seconds) override { return ov_time_seek(&m_file, std::max(0.0, seconds)) == 0; }
            // ov_time_tell takes a non-const pointer, hence the cast.
            double tell() const override { return ov_time_tell(const_cast<OggVorbis_File*>(&m_file)); }
            double getLength() const override { return m_length; }

        private:
            Ogre::DataStreamPtr m_stream;
            OggVorbis_File m_file;
            bool m_open = false;
            double m_length = 0.0;
        };
    }

    std::unique_ptr<iAudioDecoder> openDecoder(const Ogre::DataStreamPtr& stream, const Ogre::String& name)
    {
        char magic[4] = {};
        // The first four bytes choose the decoder, and the stream is then rewound so that each
        // decoder reads its header from the start.
        const size_t got = stream->read(magic, 4);
        stream->seek(0);
        Ogre::String fault = "unknown sound format";
        if (got == 4 && std::memcmp(magic, "OggS", 4) == 0)
        {
            // The Vorbis library is handed only files whose framing it cannot misread.
            const bool framed = checkOggPages(*stream, fault);
            stream->seek(0);
            std::unique_ptr<cVorbisDecoder> decoder(new cVorbisDecoder(stream));
            // An Ogg file that fails the page check or its open is not tried as any other format;
            // it falls through to the log line with whatever reason fault holds.
            if (framed && decoder->open(fault))
                return decoder;
        }
        else if (got == 4 && std::memcmp(magic, "RIFF", 4) == 0)
        {
            std::unique_ptr<cWavDecoder> decoder(new cWavDecoder(stream));
            if (decoder->open(fault))
                return decoder;
        }
        logLine("Can't decode sound file '" + name + "': " + fault);
        return nullptr;
    }
}
