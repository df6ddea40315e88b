/*
 * Owns the OpenAL device and context, every sound by name, a pool of sources capped at a maximum,
 * and a cache of decoded static buffers shared per file and counted by user. One mutex guards the
 * sounds, sources, buffers, queues and reports that the streaming thread shares. That thread wakes
 * every 20 ms to service each sound and lists those that finished. Sound files are read whole into
 * memory on the main thread and decoded there. update, on the main thread, logs queued reports,
 * tells listeners of finished sounds and destroys temporary ones. init must succeed before any
 * sound is created.
 */
#include "OggSoundManager.h"
#include "AudioDecoder.h"
#include "Log.h"
#include "OggSound.h"
#include "OggSoundListener.h"

#include <OgreDataStream.h>
#include <OgreException.h>
#include <OgreResourceGroupManager.h>

#include <algorithm>
#include <chrono>
#include <pthread.h>
#include <string>
#include <vector>

namespace oggsound
{
    namespace
    {
        // How often the thread looks at the streams; far shorter than the audio queued ahead.
        const std::chrono::milliseconds kServicePeriod(20);

        // The file of a sound, or none (logged): a name the data left empty, or one the resource
        // system refuses, costs that sound only.
        Ogre::DataStreamPtr openSoundFile(const Ogre::String& file, const Ogre::String& group)
        {
            Ogre::DataStreamPtr data;
            if (!file.empty())
            {
                try
                {
                    // Asked not to throw when the file is missing, so a null result is also
                    // possible; it is handled below.
                    data = Ogre::ResourceGroupManager::getSingleton().openResource(file, group, nullptr, false);
                }
                catch (...)
                {
                    logLine("Can't open sound file '" + file + "': " + currentExceptionReason());
                    return Ogre::DataStreamPtr();
                }
            }
            // An empty name skips the open and is logged here, with empty quotes.
            if (!data)
                logLine("Can't open sound file '" + file + "'");
            return data;
        }

        // The whole file of a sound, read on the calling (main) thread into memory of its own, or
        // none (logged). All the files of a pack share one reader and its place in the pack, so
        // the streaming thread must never read a pack while the main thread does: decoders read
        // only this copy. Sounds.pack holds about 1.4 MB in all.
        Ogre::DataStreamPtr readSoundFile(const Ogre::String& file, const Ogre::String& group)
        {
            Ogre::DataStreamPtr packed = openSoundFile(file, group);
            if (!packed)
                return packed;
            const size_t size = packed->size();
            // A file that is too large is refused before any memory is taken for its copy.
            if (size > kMaxSoundFileBytes)
            {
                logLine("Can't read sound file '" + file + "': it holds " + std::to_string(size) +
                        " bytes, more than a sound may");
                return Ogre::DataStreamPtr();
            }
            try
            {
                Ogre::MemoryDataStreamPtr copy(new Ogre::MemoryDataStream(file, size, true, true));
                size_t got = 0;
                // Reads in a loop, since one read may return fewer bytes than asked; a read of
                // zero means the pack ended early.
                while (got < size)
                {
                    const size_t more = packed->read(copy->getPtr() + got, size - got);
                    if (more == 0)
                        break;
                    got += more;
                }
                if (got < size)
                {
                    logLine("Can't read sound file '" + file + "': it ends after " + std::to_string(got) + " of its " +
                            std::to_string(size) + " bytes");
                    return Ogre::DataStreamPtr();
                }
                return copy;
            }
            catch (...)
            {
                logLine("Can't read sound file '" + file + "': " + currentExceptionReason());
                return Ogre::DataStreamPtr();
            }
        }
    }

    cOggSoundManager* cOggSoundManager::ms_instance = nullptr;

    cOggSoundManager::cOggSoundManager()
    {
        // Only one manager may exist at a time; the destructor clears ms_instance.
        if (ms_instance)
            OGRE_EXCEPT(Ogre::Exception::ERR_DUPLICATE_ITEM, "Object already exist.", "cOggSoundManager::cOggSoundManager()");
        ms_instance = this;
    }

    cOggSoundManager::~cOggSoundManager()
    {
        // Sounds are destroyed first, while the thread still runs; destroySound takes the lock for
        // each sound, so the thread cannot be in service at the same moment.
        destroyAllSounds();
        if (m_thread.joinable())
        {
            {
                std::lock_guard<std::mutex> guard(m_mutex);
                // Set under the lock, since the thread checks it with the lock held; the notify
                // then cuts its wait short.
                m_quit = true;
            }
            m_wake.notify_all();
            m_thread.join();
        }
        // Reports that the thread queued since the last update are logged here.
        logReports();
        if (m_context)
        {
            // Sources are deleted while their context still exists, then the context is released
            // and destroyed before the device closes.
            if (!m_all_sources.empty())
                alDeleteSources(static_cast<ALsizei>(m_all_sources.size()), m_all_sources.data());
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(m_context);
        }
        if (m_device)
            alcCloseDevice(m_device);
        ms_instance = nullptr;
    }

    bool cOggSoundManager::init(const Ogre::String& deviceName, unsigned maxSources)
    {
        // After one success, further calls do nothing and keep the first device and source limit.
        if (m_context)
            return true;
        // An empty name asks OpenAL for its default device.
        m_device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
        if (!m_device)
        {
            logLine("Can't open the audio device");
            return false;
        }
        m_context = alcCreateContext(m_device, nullptr);
        // If either step fails, everything made so far is undone, so a later init can try again
        // from scratch.
        if (!m_context || !alcMakeContextCurrent(m_context))
        {
            logLine("Can't create an audio context");
            if (m_context)
                alcDestroyContext(m_context);
            m_context = nullptr;
            alcCloseDevice(m_device);
            m_device = nullptr;
            return false;
        }
        m_max_sources = maxSources;
        logLine(Ogre::String("Audio device: ") + alcGetString(m_device, ALC_DEVICE_SPECIFIER));
        // The thread starts only after the context is current, and it runs until the destructor
        // sets m_quit.
        m_thread = std::thread(&cOggSoundManager::threadMain, this);
        // Named, so that profilers and the CPU measure can tell it from OpenAL's own threads.
        pthread_setname_np(m_thread.native_handle(), "oggsound");
        return true;
    }

    void cOggSoundManager::setDistanceModel(ALenum model)
    {
        if (m_context)
            alDistanceModel(model);
    }

    cOggSound* cOggSoundManager::createSound(const Ogre::String& name, const Ogre::String& file, bool stream, bool loop)
    {
        // Without init, nothing is made. A duplicate name is refused and the existing sound is
        // kept.
        if (!m_context)
            return nullptr;
        if (hasSound(name))
        {
            logLine("A sound named '" + name + "' already exists");
            return nullptr;
        }
        std::unique_ptr<cOggSound> sound(new cOggSound(*this, name, file, stream));
        // Set before loading, since openStream and loadStatic read no looping state but the sound
        // must carry it once it is registered.
        sound->m_loop = loop;
        // Decoded outside the lock, so that a long effect never makes the music stall. What the
        // decoding throws costs this sound only.
        try
        {
            // On failure, the unique_ptr deletes the half-made sound, and the stream buffers with
            // it if any were made.
            if (!(stream ? openStream(*sound) : loadStatic(*sound)))
                return nullptr;
        }
        catch (...)
        {
            logLine("Can't decode sound file '" + file + "': " + currentExceptionReason());
            return nullptr;
        }
        // A sound is registered only once it is fully made, so the streaming thread never services
        // one that is still loading.
        cOggSound* made = sound.release();
        std::lock_guard<std::mutex> guard(m_mutex);
        m_sounds[name] = made;
        return made;
    }

    bool cOggSoundManager::openStream(cOggSound& sound)
    {
        Ogre::DataStreamPtr data = readSoundFile(sound.m_file, m_group);
        if (!data)
            return false;
        sound.m_decoder = openDecoder(data, sound.m_file);
        if (!sound.m_decoder)
            return false;
        // Any channel count other than two is treated as mono.
        sound.m_format = sound.m_decoder->getChannels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        sound.m_length = static_cast<float>(sound.m_decoder->getLength());
        // The error flag is the context's: the streaming thread must not touch it meanwhile.
        std::lock_guard<std::mutex> guard(m_mutex);
        // Clears any stale error, so that the check below sees only the buffer creation's.
        alGetError();
        alGenBuffers(4, sound.m_stream_buffers);
        if (alGetError() != AL_NO_ERROR)
        {
            logLine("Can't make stream buffers for '" + sound.m_file + "'");
            // Zeroed, so that the sound's destructor does not delete buffers that were never made.
            sound.m_stream_buffers[0] = 0;
            return false;
        }
        return true;
    }

    cOggSound* cOggSoundManager::getSound(const Ogre::String& name) const
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        auto found = m_sounds.find(name);
        return found == m_sounds.end() ? nullptr : found->second;
    }

    Ogre::StringVector cOggSoundManager::getSoundNameList() const
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        Ogre::StringVector names;
        for (const auto& entry : m_sounds)
            names.push_back(entry.first);
        return names;
    }

    void cOggSoundManager::destroySound(cOggSound* sound)
    {
        if (!sound)
            return;
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            auto found = m_sounds.find(sound->getName());
            // The pointer must be the one registered under its name; a stale or foreign pointer is
            // ignored.
            if (found == m_sounds.end() || found->second != sound)
                return;
            m_sounds.erase(found);
            // Stopped and removed from the pause set and the finished list under the lock, so that
            // neither the thread, resumeAllSounds nor update reaches it once it is deleted.
            sound->stopLocked();
            m_paused_by_all.erase(sound);
            m_finished.erase(std::remove(m_finished.begin(), m_finished.end(), sound), m_finished.end());
            if (!sound->m_streamed)
                releaseStatic(*sound);
        }
        // The listener hears of the destruction after the lock is released, so it may call back
        // into the manager.
        if (iOggSoundListener* listener = sound->getListener())
            listener->soundDestroyed(sound);
        delete sound;
    }

    void cOggSoundManager::destroyAllSounds()
    {
        // The pointers are copied first, because destroySound takes the lock itself and erases
        // entries from m_sounds.
        std::vector<cOggSound*> all;
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            for (const auto& entry : m_sounds)
                all.push_back(entry.second);
        }
        for (cOggSound* sound : all)
            destroySound(sound);
    }

    void cOggSoundManager::pauseAllSounds()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        for (const auto& entry : m_sounds)
        {
            // Only sounds playing right now are remembered, so resumeAllSounds will not start
            // sounds the game had paused on its own.
            if (entry.second->m_state != cOggSound::STATE_PLAYING)
                continue;
            entry.second->pauseLocked();
            m_paused_by_all.insert(entry.second);
        }
    }

    void cOggSoundManager::resumeAllSounds()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        for (cOggSound* sound : m_paused_by_all)
        {
            // A sound that was stopped or played again on its own since the pause is left alone.
            if (sound->m_state == cOggSound::STATE_PAUSED)
                sound->playLocked();
        }
        m_paused_by_all.clear();
    }

    void cOggSoundManager::stopAllSounds()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        for (const auto& entry : m_sounds)
            entry.second->stopLocked();
        m_paused_by_all.clear();
    }

    void cOggSoundManager::update(float dt)
    {
        (void)dt;
        logReports();
        std::vector<cOggSound*> finished;
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            // The list is swapped out under the lock, so the notices go out without it and
            // listeners can call into sounds or the manager.
            finished.swap(m_finished);
        }
        // Only this thread destroys sounds, so the pointers stay valid while the notices go out.
        for (cOggSound* sound : finished)
        {
            if (iOggSoundListener* listener = sound->getListener())
                listener->soundFinished(sound);
            // A listener may have started the sound again, so a temporary sound is destroyed only
            // if it is still stopped.
            if (sound->isTemporary() && sound->isStopped())
                destroySound(sound);
        }
    }

    size_t cOggSoundManager::getSourceCount() const
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_all_sources.size();
    }

    size_t cOggSoundManager::getFreeSourceCount() const
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_free_sources.size();
    }

    void cOggSoundManager::setDecodeTap(DecodeTap tap)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_tap = std::move(tap);
    }

    bool cOggSoundManager::acquireSource(ALuint& source)
    {
        // Free sources are reused first, the last one returned going out first; a new source is
        // made only while the total is under m_max_sources.
        if (!m_free_sources.empty())
        {
            source = m_free_sources.back();
            m_free_sources.pop_back();
            return true;
        }
        if (m_all_sources.size() >= m_max_sources)
        {
            logLine("All audio sources are busy");
            return false;
        }
        // Clears any stale error, so that a failure of this call alone refuses the source.
        alGetError();
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR)
        {
            logLine("Can't make another audio source");
            return false;
        }
        m_all_sources.push_back(source);
        return true;
    }

    void cOggSoundManager::releaseSource(ALuint source)
    {
        // The source is stopped and emptied before it is pooled; the next sound sets its settings
        // again through applySourceSettings.
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
        m_free_sources.push_back(source);
    }

    bool cOggSoundManager::loadStatic(cOggSound& sound)
    {
        // Sounds that name the same file share one buffer, and only the first of them decodes the
        // file.
        auto cached = m_buffers.find(sound.m_file);
        if (cached == m_buffers.end())
        {
            Ogre::DataStreamPtr data = readSoundFile(sound.m_file, m_group);
            if (!data)
                return false;
            std::unique_ptr<iAudioDecoder> decoder = openDecoder(data, sound.m_file);
            if (!decoder)
                return false;
            // A sound decoded whole is an effect: a small file that decodes to more than a few
            // minutes is refused rather than allowed to fill the memory.
            const size_t kMaxBytes = 64u << 20;
            // 64 MiB of 16-bit stereo at 44.1 kHz is 67108864 / 176400 bytes per second, about 380
            // s.
            std::vector<char> pcm;
            std::vector<char> piece(1 << 16);
            // Reads in 64 KiB pieces until the decoder returns zero at the end of the file.
            while (const size_t got = decoder->read(piece.data(), piece.size()))
            {
                if (pcm.size() + got > kMaxBytes)
                {
                    logLine("Can't decode sound file '" + sound.m_file + "': it is longer than an effect may be");
                    return false;
                }
                pcm.insert(pcm.end(), piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(got));
            }
            // The tap sees the whole decoded sound once, when it first enters the cache, on the
            // calling thread.
            if (m_tap)
                m_tap(sound, pcm.data(), pcm.size());
            sSharedBuffer shared;
            // The lock is held only for the OpenAL calls and the cache entry, as in openStream;
            // the decoding above ran without it.
            std::lock_guard<std::mutex> guard(m_mutex);
            alGetError();
            alGenBuffers(1, &shared.buffer);
            alBufferData(shared.buffer, decoder->getChannels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                         static_cast<ALsizei>(pcm.size()), decoder->getRate());
            if (alGetError() != AL_NO_ERROR)
            {
                logLine("Can't hand sound file '" + sound.m_file + "' to the audio device");
                alDeleteBuffers(1, &shared.buffer);
                return false;
            }
            // The length is counted from whole frames; for example, 176400 bytes of 16-bit stereo
            // are 44100 frames, which is 1 s at 44.1 kHz.
            shared.length = static_cast<float>(pcm.size() / decoder->getFrameBytes()) / static_cast<float>(decoder->getRate());
            cached = m_buffers.emplace(sound.m_file, shared).first;
        }
        // Each sound that uses the buffer adds one user; releaseStatic takes one away.
        ++cached->second.users;
        sound.m_buffer = cached->second.buffer;
        sound.m_length = cached->second.length;
        return true;
    }

    void cOggSoundManager::releaseStatic(cOggSound& sound)
    {
        auto cached = m_buffers.find(sound.m_file);
        if (cached == m_buffers.end())
            return;
        // The buffer goes with its last user; destroySound has already stopped this sound, so its
        // source no longer holds the buffer.
        if (--cached->second.users == 0)
        {
            alDeleteBuffers(1, &cached->second.buffer);
            m_buffers.erase(cached);
        }
        sound.m_buffer = 0;
    }

    // Called with the mutex held, from either thread; the lines wait for logReports on the main
    // thread.
    void cOggSoundManager::reportLocked(const Ogre::String& line) { m_reports.push_back(line); }

    void cOggSoundManager::logReports()
    {
        std::vector<Ogre::String> lines;
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            // The reports are swapped out under the lock and logged without it, since logLine must
            // not hold up the streaming thread.
            lines.swap(m_reports);
        }
        for (const Ogre::String& line : lines)
            logLine(line);
    }

    void cOggSoundManager::threadMain()
    {
        // The thread holds the lock except while it waits, so main-thread changes to sounds happen
        // only between service passes.
        std::unique_lock<std::mutex> guard(m_mutex);
        while (!m_quit)
        {
            for (const auto& entry : m_sounds)
            {
                // Nothing above this thread would catch: a stream that fails stops alone.
                try
                {
                    // A sound that stopped by itself goes on the finished list for update to
                    // report and perhaps destroy.
                    if (entry.second->service())
                        m_finished.push_back(entry.second);
                }
                catch (...)
                {
                    entry.second->failLocked(currentExceptionReason());
                }
            }
            // Wakes after 20 ms or when the destructor notifies, and holds the lock again before
            // m_quit is checked.
            m_wake.wait_for(guard, kServicePeriod);
        }
    }
}
