/*
 * Drives one sound on an OpenAL source. The public calls take the manager's mutex and forward to
 * the Locked variants, which the manager also calls while it holds that mutex. A source is
 * borrowed from the manager on play and returned on stop, so a position set without a source is
 * kept for the next play. A static sound plays one shared buffer. A streamed sound cycles its four
 * buffers: fillStream fills them from the decoder, and service, run by the streaming thread,
 * unqueues and refills each one as it finishes. Failures stop the sound and queue a report that is
 * logged outside the lock.
 */
#include "OggSound.h"
#include "AudioDecoder.h"
#include "Log.h"
#include "OggSoundManager.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace oggsound
{
    namespace
    {
        // Four buffers of this many frames keep about 0.7 s of a 44.1 kHz stream queued.
        const size_t kStreamBufferFrames = 8192;
    }

    cOggSound::cOggSound(cOggSoundManager& manager, const Ogre::String& name, const Ogre::String& file, bool streamed)
        : m_manager(manager), m_name(name), m_file(file), m_streamed(streamed)
    {
    }

    cOggSound::~cOggSound()
    {
        // A zero first entry means there are no stream buffers to delete; openStream leaves it
        // zero when making them fails.
        if (m_stream_buffers[0])
            alDeleteBuffers(4, m_stream_buffers);
    }

    void cOggSound::play()
    {
        {
            // The lock is released before logReports, which takes the same non-recursive mutex
            // itself and would deadlock if it were still held.
            std::lock_guard<std::mutex> guard(m_manager.m_mutex);
            try
            {
                playLocked();
            }
            catch (...)
            {
                failLocked(currentExceptionReason());
            }
        }
        m_manager.logReports();
    }

    void cOggSound::pause()
    {
        std::lock_guard<std::mutex> guard(m_manager.m_mutex);
        pauseLocked();
    }

    void cOggSound::stop()
    {
        std::lock_guard<std::mutex> guard(m_manager.m_mutex);
        stopLocked();
    }

    bool cOggSound::isPlaying() const
    {
        std::lock_guard<std::mutex> guard(m_manager.m_mutex);
        return m_state == STATE_PLAYING;
    }

    bool cOggSound::isPaused() const
    {
        std::lock_guard<std::mutex> guard(m_manager.m_mutex);
        return m_state == STATE_PAUSED;
    }

    bool cOggSound::isStopped() const
    {
        std::lock_guard<std::mutex> guard(m_manager.m_mutex);
        return m_state == STATE_STOPPED;
    }

    void cOggSound::loop(bool loop)
    {
        std::lock_guard<std::mutex> guard(m_manager.m_mutex);
        m_loop = loop;
        // Static sounds loop inside OpenAL. Streams loop in fillStream by seeking back to the
        // start, so a stream only has to forget that it ended.
        if (m_streamed)
            m_stream_ended = false; // a stream that ran out goes round again once looping
        else if (m_has_source)
            alSourcei(m_source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }

    bool cOggSound::isLooping() const
    {
        std::lock_guard<std::mutex> guard(m_manager.m_mutex);
        return m_loop;
    }

    void cOggSound::setVolume(float gain)
    {
        std::lock_guard<std::mutex> guard(m_manager.m_mutex);
        // Negative gains are clamped to zero.
        m_gain = std::max(0.0f, gain);
        if (m_has_source)
            alSourcef(m_source, AL_GAIN, m_gain);
    }

    float cOggSound::getVolume() const
    {
        std::lock_guard<std::mutex> guard(m_manager.m_mutex);
        return m_gain;
    }

    void cOggSound::setPlayPosition(float seconds)
    {
        {
            std::lock_guard<std::mutex> guard(m_manager.m_mutex);
            try
            {
                setPlayPositionLocked(std::max(0.0f, seconds));
            }
            catch (...)
            {
                failLocked(currentExceptionReason());
            }
        }
        m_manager.logReports();
    }

    void cOggSound::setPlayPositionLocked(float seconds)
    {
        if (!m_has_source)
        {
            // Without a source, the position is only remembered and then applied by the next play.
            m_start_offset = seconds;
            return;
        }
        if (!m_streamed)
        {
            alSourcef(m_source, AL_SEC_OFFSET, seconds);
            return;
        }
        // A stream is moved by dropping its whole queue and refilling it from the new time. The
        // source restarts only if the sound was playing; a paused stream waits, with its source
        // stopped, until play resumes it.
        clearStream();
        startStream(seconds);
        if (m_state == STATE_PLAYING)
            alSourcePlay(m_source);
    }

    float cOggSound::getPlayPosition() const
    {
        std::lock_guard<std::mutex> guard(m_manager.m_mutex);
        return playPositionLocked();
    }

    float cOggSound::playPositionLocked() const
    {
        if (!m_has_source)
            return m_start_offset;
        ALfloat offset = 0.0f;
        alGetSourcef(m_source, AL_SEC_OFFSET, &offset);
        if (!m_streamed)
            return offset;
        if (m_queued.empty())
            return 0.0f;
        // The stream position is the start time of the oldest queued buffer plus the source's
        // offset into the queue. It is wrapped by the length because a looping buffer can run past
        // the end; for example, a start of 9.5 s plus an offset of 1.0 s in a 10 s file gives 0.5
        // s.
        const double position = m_queued.front().second + offset;
        return static_cast<float>(m_length > 0.0f ? std::fmod(position, static_cast<double>(m_length)) : position);
    }

    void cOggSound::playLocked()
    {
        if (m_state == STATE_PLAYING)
            return;
        // A paused sound that still has its source resumes where it was. Otherwise a source is
        // taken, and when none can be had the call does nothing and the sound stays stopped.
        if (m_state == STATE_PAUSED && m_has_source)
        {
            alSourcePlay(m_source);
            m_state = STATE_PLAYING;
            return;
        }
        if (!m_manager.acquireSource(m_source))
            return;
        m_has_source = true;
        // applySourceSettings turns looping off. The static branch below turns it back on; streams
        // loop by refilling instead.
        applySourceSettings();
        if (m_streamed)
        {
            startStream(m_start_offset);
            // An empty queue means the decoder gave nothing from the start offset, for example an
            // offset past the end, so the source goes straight back.
            if (m_queued.empty())
            {
                stopLocked();
                return;
            }
        }
        else
        {
            alSourcei(m_source, AL_BUFFER, static_cast<ALint>(m_buffer));
            alSourcei(m_source, AL_LOOPING, m_loop ? AL_TRUE : AL_FALSE);
            if (m_start_offset > 0.0f)
                alSourcef(m_source, AL_SEC_OFFSET, m_start_offset);
        }
        alSourcePlay(m_source);
        m_state = STATE_PLAYING;
    }

    void cOggSound::pauseLocked()
    {
        if (m_state != STATE_PLAYING)
            return;
        alSourcePause(m_source);
        m_state = STATE_PAUSED;
    }

    void cOggSound::stopLocked()
    {
        if (m_has_source)
        {
            // Returning the source stops it and detaches its buffers, and the offset is reset, so
            // the next play starts from the beginning.
            m_manager.releaseSource(m_source);
            m_has_source = false;
        }
        m_queued.clear();
        m_stream_ended = false;
        m_start_offset = 0.0f;
        m_state = STATE_STOPPED;
    }

    void cOggSound::failLocked(const Ogre::String& reason)
    {
        stopLocked();
        // Listed as finished, so that the main thread's update can tell the listener and destroy
        // the sound if it is temporary.
        m_manager.m_finished.push_back(this);
        m_manager.reportLocked((m_streamed ? "Stream '" : "Sound '") + m_file + "' stopped: " + reason);
    }

    void cOggSound::applySourceSettings()
    {
        // Our sounds are not placed in the scene: each plays at the listener, at its own gain.
        alSourcei(m_source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(m_source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcef(m_source, AL_GAIN, m_gain);
        alSourcei(m_source, AL_LOOPING, AL_FALSE);
    }

    void cOggSound::fillStream(ALuint buffer)
    {
        // One buffer's worth of frames; with 16-bit stereo, 8192 frames are 32768 bytes.
        std::vector<char> pcm(kStreamBufferFrames * static_cast<size_t>(m_decoder->getFrameBytes()));
        // The decoder time before the read becomes this buffer's start time, which
        // playPositionLocked uses.
        const double start = m_decoder->tell();
        size_t got = m_decoder->read(pcm.data(), pcm.size());
        // At the end a looping stream goes on from the start; a file too short to fill the buffer
        // goes round at most twice here, the rest comes with the next buffer.
        for (int wraps = 0; m_loop && got < pcm.size() && wraps < 2; ++wraps)
        {
            // If the seek fails, whatever was already read is still queued; the buffer just comes
            // out short.
            if (!m_decoder->seek(0.0))
                break;
            const size_t more = m_decoder->read(pcm.data() + got, pcm.size() - got);
            if (more == 0)
                break;
            got += more;
        }
        // When nothing is read, the stream is marked ended, and startStream and service stop
        // refilling. service then sees the source stop once the queue drains.
        if (got == 0)
        {
            m_stream_ended = true;
            return;
        }
        // The tap sees each buffer's PCM before OpenAL does; when service calls this, that happens
        // on the streaming thread with the lock held.
        if (m_manager.m_tap)
            m_manager.m_tap(*this, pcm.data(), got);
        alBufferData(buffer, m_format, pcm.data(), static_cast<ALsizei>(got), m_decoder->getRate());
        alSourceQueueBuffers(m_source, 1, &buffer);
        m_queued.emplace_back(buffer, start);
    }

    void cOggSound::startStream(double seconds)
    {
        m_stream_ended = false;
        m_decoder->seek(seconds);
        // Fills the buffers in turn and stops early once the file runs out, so a short,
        // non-looping file may queue fewer than four.
        for (ALuint buffer : m_stream_buffers)
        {
            if (m_stream_ended)
                break;
            fillStream(buffer);
        }
    }

    void cOggSound::clearStream()
    {
        // Stopping first lets the whole queue be detached at once; the buffers themselves are kept
        // for reuse.
        alSourceStop(m_source);
        alSourcei(m_source, AL_BUFFER, 0);
        m_queued.clear();
    }

    bool cOggSound::service()
    {
        // Runs with the mutex held and returns true only when a playing sound has just stopped by
        // itself; the caller then lists that sound as finished.
        if (m_state != STATE_PLAYING || !m_has_source)
            return false;
        ALint state = AL_STOPPED;
        if (m_streamed)
        {
            ALint processed = 0;
            alGetSourcei(m_source, AL_BUFFERS_PROCESSED, &processed);
            // Each finished buffer is unqueued and dropped from the front of m_queued, so that the
            // position stays right. Unless the stream has ended, the same buffer is refilled and
            // queued again at the back.
            for (; processed > 0; --processed)
            {
                ALuint buffer = 0;
                alSourceUnqueueBuffers(m_source, 1, &buffer);
                if (!m_queued.empty())
                    m_queued.pop_front();
                if (!m_stream_ended)
                    fillStream(buffer);
            }
            alGetSourcei(m_source, AL_SOURCE_STATE, &state);
            if (state != AL_PLAYING && !m_queued.empty())
            {
                // The queue ran dry for a moment (a slow disk): carry on where it stopped.
                alSourcePlay(m_source);
                return false;
            }
        }
        else
        {
            alGetSourcei(m_source, AL_SOURCE_STATE, &state);
        }
        // Any other state means the sound ran out: a static sound that does not loop, or a stream
        // whose queue drained after its end.
        if (state == AL_PLAYING || state == AL_PAUSED)
            return false;
        stopLocked();
        return true;
    }
}
