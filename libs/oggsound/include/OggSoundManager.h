// The sound library's one manager: opens the OpenAL device, keeps the named sounds and the pool of
// audio sources, and runs the thread that keeps music streams fed and notices sounds that end.
// Every call comes from the main thread; the lock inside guards what the streaming thread shares.
// Sound files are read whole on the main thread when a sound is made, so the streaming thread
// never reads a file, nor touches the rendering library's resources or its log.
#pragma once

#include "OggSoundPrerequisites.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <OgreString.h>
#include <OgreStringVector.h>

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace oggsound
{
    // A sound file read whole is an effect or a piece of music: one larger than this is refused
    // rather than allowed to fill the memory.
    const size_t kMaxSoundFileBytes = 64u << 20;

    class cOggSoundManager
    {
    public:
        cOggSoundManager();
        ~cOggSoundManager();
        cOggSoundManager(const cOggSoundManager&) = delete;
        cOggSoundManager& operator=(const cOggSoundManager&) = delete;

        // Null while no manager exists.
        static cOggSoundManager* getSingletonPtr() { return ms_instance; }

        // Opens the device (the default one when the name is empty) and starts the streaming
        // thread; at most maxSources sounds play at once. False, with a log line, when no device
        // opens; the manager then makes no sounds.
        bool init(const Ogre::String& deviceName, unsigned maxSources);
        bool isInitialised() const { return m_context != nullptr; }

        // Sound files are opened by name from this resource group.
        void setResourceGroupName(const Ogre::String& group) { m_group = group; }
        const Ogre::String& getResourceGroupName() const { return m_group; }
        void setDistanceModel(ALenum model);

        // A new sound called name, decoded from file. Null, with a log line, when the file cannot
        // be opened or decoded, when the name is taken, or before init.
        cOggSound* createSound(const Ogre::String& name, const Ogre::String& file, bool stream, bool loop);
        cOggSound* getSound(const Ogre::String& name) const;
        bool hasSound(const Ogre::String& name) const { return getSound(name) != nullptr; }
        Ogre::StringVector getSoundNameList() const;
        // Tells the sound's listener, then deletes the sound.
        void destroySound(cOggSound* sound);
        void destroyAllSounds();

        // Pauses every playing sound; resumeAllSounds plays again exactly those.
        void pauseAllSounds();
        void resumeAllSounds();
        void stopAllSounds();

        // Once a frame on the main thread: logs what the streaming thread reported, tells listeners
        // of the sounds that ended (or failed) since the last call and destroys the temporary ones
        // among them.
        void update(float dt);

        // The number of audio sources made so far and how many of them are free.
        size_t getSourceCount() const;
        size_t getFreeSourceCount() const;

        // Sees every piece of decoded sound on its way to the device: the whole of an effect when
        // its file is decoded (on the main thread), and each buffer of a stream as it is filled
        // (on the streaming thread too, with the lock held). What it throws is taken as a failed
        // read of that sound. Tests watch the decoded bytes with it; the game sets none.
        using DecodeTap = std::function<void(const cOggSound& sound, const char* pcm, size_t bytes)>;
        void setDecodeTap(DecodeTap tap);

    private:
        friend class cOggSound;

        struct sSharedBuffer
        {
            ALuint buffer = 0;
            float length = 0.0f;
            unsigned users = 0;
        };

        // These run with the lock held.
        bool acquireSource(ALuint& source);
        void releaseSource(ALuint source);
        // A line for the log, written by the main thread at its next logReports.
        void reportLocked(const Ogre::String& line);
        void logReports();
        // Reads and opens the file of a new stream, and makes its buffers.
        bool openStream(cOggSound& sound);
        // The shared buffers are the main thread's alone: the streaming thread never looks at them.
        bool loadStatic(cOggSound& sound);
        void releaseStatic(cOggSound& sound);
        void threadMain();

        static cOggSoundManager* ms_instance;

        mutable std::mutex m_mutex;
        std::condition_variable m_wake;
        std::thread m_thread;
        bool m_quit = false;

        ALCdevice* m_device = nullptr;
        ALCcontext* m_context = nullptr;
        Ogre::String m_group = "General";
        unsigned m_max_sources = 0;
        std::vector<ALuint> m_all_sources;
        std::vector<ALuint> m_free_sources;

        std::map<Ogre::String, cOggSound*> m_sounds;
        std::map<Ogre::String, sSharedBuffer> m_buffers;
        std::set<cOggSound*> m_paused_by_all;
        std::vector<cOggSound*> m_finished;
        std::vector<Ogre::String> m_reports;
        DecodeTap m_tap;
    };
}
