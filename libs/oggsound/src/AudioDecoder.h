// Turns an Ogg Vorbis or WAV file into 16-bit little-endian PCM, a piece at a time, so that effects
// can be decoded whole and music streamed.
#pragma once

#include <OgreDataStream.h>

#include <cstddef>
#include <memory>

namespace oggsound
{
    class iAudioDecoder
    {
    public:
        virtual ~iAudioDecoder() = default;

        int getChannels() const { return m_channels; }
        int getRate() const { return m_rate; }
        int getFrameBytes() const { return m_channels * 2; }

        // Fills up to bytes bytes (whole frames) and returns how many; 0 at the end of the file.
        virtual size_t read(char* out, size_t bytes) = 0;
        virtual bool seek(double seconds) = 0;
        virtual double tell() const = 0;
        virtual double getLength() const = 0;

    protected:
        int m_channels = 0;
        int m_rate = 0;
    };

    // The decoder the file's first bytes call for; null, with a log line naming the file and the
    // fault, when the file is neither a readable Ogg Vorbis nor a PCM WAV file.
    std::unique_ptr<iAudioDecoder> openDecoder(const Ogre::DataStreamPtr& stream, const Ogre::String& name);
}
